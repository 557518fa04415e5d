// Settings keys and value forms: colours, fonts, window rectangles and choices read from
// and written to the settings file through a Profile.
#include "kiv/shared/settings.h"

#include <cstdio>

#include "kiv/base/numtext.h"

namespace kiv::shell {

namespace {

constexpr char kColors[] = "Colors";
constexpr char kFonts[] = "Fonts";

}  // namespace

// ---- Plain keys -----------------------------------------------------------------------

const SettingKey& settingkey(Setting s) { return kSettingKeys[static_cast<int>(s)]; }

std::string readsetting(const Profile& p, Setting s) {
  const SettingKey& k = settingkey(s);
  if (!k.isname) return p.get(k.section, k.key, k.fallback, k.limit);
  if (!p.has(k.section, k.key)) return k.fallback;
  return p.name(k.section, k.key, k.limit).value_or(k.fallback);
}

bool writesetting(Profile& p, Setting s, std::string_view value) {
  const SettingKey& k = settingkey(s);
  return p.set(k.section, k.key, value);
}

std::string recentfile(const Profile& p, int n) {
  // A missing key and a name over the limit end alike in "ERROR.C", and `n` is not checked against
  // kRecentFiles.
  return p.name("Files", std::to_string(n), kRecentFileText).value_or("ERROR.C");
}

SplitPath splitchosenpath(std::string_view path) {
  // The separator goes into neither part: "D:\RUN\A.CMD" gives "D:\RUN" and "A.CMD". Without a
  // separator the whole text is the name.
  std::size_t cut = path.find_last_of("\\:");
  if (cut == std::string_view::npos) return {{}, std::string(path)};
  return {std::string(path.substr(0, cut)), std::string(path.substr(cut + 1))};
}

std::string initialfolder(std::string_view dir) {
  // An empty folder stays empty, since a lone backslash would name the root directory.
  if (dir.empty() || dir.back() == '\\') return std::string(dir);
  return std::string(dir) + '\\';
}

// ---- Colours ------------------------------------------------------------------------

ColorRef Colors::of(const ColorKey& k) const {
  // The index must be tested first: rows with a table entry also carry Highlight::source, which
  // has no meaning for them.
  return k.tableindex >= 0 ? table[k.tableindex] : highlight[static_cast<int>(k.highlight)];
}

void Colors::setdisplay(int index, ColorRef color) {
  if (index >= 0 && index < kDisplayColors) table[index] = color;
}

ColorRef Colors::display(int code) const {
  return code >= 0 && code < kDisplayColors ? table[code] : table[1];
}

const ColorKey& colorkeyforchooser(int id) {
  for (const ColorKey& k : kColorKeys)
    if (k.chooserid == id) return k;
  // The index depends on the row order of kColorKeys, so a row inserted before Source must move it
  // too.
  return kColorKeys[3];  // Source: 411 and the items without a key of their own
}

// 0xFF gives "0xff" and three blanks, 0xFF0000 gives "0xff0000" and four. The digit test also
// keeps the unsigned 7 - text.size() from wrapping, as six digits already make eight characters.
std::string colorvaluetext(ColorRef color) {
  std::string digits = kiv::ltobuf(color, 16);
  std::string text = "0x" + digits;
  // Up to five digits are padded to seven characters in all; longer numbers get four blanks.
  text += digits.size() <= 5 ? std::string(7 - text.size(), ' ') : std::string(4, ' ');
  return text;
}

void readcolors(const Profile& p, Colors& c) {
  for (const ColorKey& k : kColorKeys) {
    // The colour already held is the default, so a missing key changes nothing. The number ends at
    // the first blank, which keeps the written comment out of the value.
    ColorRef value = static_cast<ColorRef>(p.number(kColors, k.key, static_cast<std::int32_t>(c.of(k))));
    if (k.tableindex >= 0)
      c.setdisplay(k.tableindex, value);
    else
      c.at(k.highlight) = value;
  }
}

bool writecolors(Profile& p, const Colors& c) {
  Profile::Batch batch(p);
  bool ok = true;
  // `&=` does not short-circuit, so the remaining keys are still set after one fails.
  for (const ColorKey& k : kColorKeys)
    ok &= p.set(kColors, k.key, colorvaluetext(c.of(k)) + k.comment);
  // The explicit commit lets the caller learn whether the write succeeded, which the destructor
  // could not report. It stands on the left so that it runs whatever `ok` holds.
  return batch.commit() && ok;
}

// ---- Fonts --------------------------------------------------------------------------

const FontKey& fontkey(FontKind kind) { return kFontKeys[static_cast<int>(kind)]; }

// font value = 13 × (number ",") face
std::optional<LogFont> parsefontvalue(std::string_view value) {
  std::int32_t n[13];
  for (std::int32_t& v : n) {
    // In "-13,0,..." three characters are used and the comma must stand at index 3; four are then
    // removed. The size test comes first because value[used] would otherwise read past a text that
    // ends after its number.
    std::size_t used = kiv::txttol(value, v, 1);
    if (used >= value.size() || value[used] != ',') return std::nullopt;
    value.remove_prefix(used + 1);
  }
  // The face field holds 31 characters: a longer name is refused, not cut, so no font is
  // made under a name the user did not write.
  if (value.size() > kFaceNameMax) return std::nullopt;
  LogFont f;
  f.height = n[0];
  f.width = n[1];
  f.escapement = n[2];
  f.orientation = n[3];
  f.weight = n[4];
  // This order is the file format and must match the one in fontvaluetext; exchanging two entries
  // would misread fonts already saved.
  std::uint8_t* bytes[] = {&f.italic, &f.underline, &f.strikeout, &f.charset,
                           &f.outprecision, &f.clipprecision, &f.quality, &f.pitchandfamily};
  // Only the low eight bits are kept, so 300 is stored as 44.
  for (int i = 0; i < 8; ++i) *bytes[i] = static_cast<std::uint8_t>(n[5 + i]);
  f.face = std::string(value);
  return f;
}

// The default LogFont gives "-13,0,0,0,400,0,0,0,0,1,2,1,49,Courier". Only the height keeps its
// sign; the next four are written as unsigned, so -1 becomes 4294967295.
std::string fontvaluetext(const LogFont& f) {
  std::string s = std::to_string(f.height);
  for (std::int32_t v : {f.width, f.escapement, f.orientation, f.weight})
    s += "," + std::to_string(static_cast<std::uint32_t>(v));
  for (std::uint8_t v : {f.italic, f.underline, f.strikeout, f.charset, f.outprecision,
                         f.clipprecision, f.quality, f.pitchandfamily})
    s += "," + std::to_string(v);
  // Cutting the face here keeps parsefontvalue from refusing the whole value for its length.
  return s + "," + f.face.substr(0, kFaceNameMax);
}

bool marknewfonts(Profile& p) { return writesetting(p, Setting::newfonts, "YES"); }

std::optional<LogFont> loadfont(Profile& p, FontKind kind) {
  // NEWFONTS defaults to an empty text, so saved fonts are ignored until marknewfonts has run.
  // Neither savefont nor savesettings sets that mark.
  if (!yes(readsetting(p, Setting::newfonts))) return std::nullopt;
  // This load also writes a setting, which is why the profile is not const; a failed write does
  // not stop the font from being read.
  marknewfonts(p);
  // A missing key reads as an empty text, which parsefontvalue refuses for want of a comma.
  return parsefontvalue(p.get(kFonts, fontkey(kind).key, ""));
}

bool savefont(Profile& p, FontKind kind, const LogFont& f) {
  return p.set(kFonts, fontkey(kind).key, fontvaluetext(f));
}

// ---- Window rectangles --------------------------------------------------------------

const RectSection& rectsection(Placed w) { return kRectSections[static_cast<int>(w)]; }

namespace {

struct Side {
  const char* key;
  const char* comment;
  // A pointer to member lets readrect and writerect share one table of sides.
  std::int32_t Rect::*field;
};
constexpr Side kSides[] = {
    {"Left", "Left side", &Rect::left},
    {"Top", "Top", &Rect::top},
    {"Right", "Right side", &Rect::right},
    {"Bottom", "Bottom", &Rect::bottom},
};
// Indexed by leftrightfirst, with positions in kSides as entries: row 1 gives Left, Right, Top,
// Bottom.
constexpr int kSideOrder[2][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}};

}  // namespace

Rect readrect(const Profile& p, Placed w, const Rect& fallback) {
  const RectSection& s = rectsection(w);
  Rect r = fallback;
  for (int i : kSideOrder[s.leftrightfirst]) {
    const Side& side = kSides[i];
    // Each side falls back on its own, so a partly filled section mixes stored and fallback sides;
    // nothing checks that left is below right.
    r.*side.field = p.number(s.section, side.key, fallback.*side.field);
  }
  return r;
}

bool writerect(Profile& p, Placed w, const Rect& r) {
  const RectSection& s = rectsection(w);
  Profile::Batch batch(p);
  bool ok = true;
  for (int i : kSideOrder[s.leftrightfirst]) {
    const Side& side = kSides[i];
    ok &= p.set(s.section, side.key,
                std::to_string(r.*side.field) + "    /* " + side.comment + " of " + s.name + " */");
  }
  return batch.commit() && ok;
}

// ---- Choices ------------------------------------------------------------------------

namespace {

char lowerfirst(std::string_view t) {
  char c = t.empty() ? '\0' : t.front();
  // Only A to Z are folded, independent of the locale.
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// A setting read by its first letter (either case) as a menu command, and the text written
// for a command. The last row is the default: no letter, the command of anything else.
struct Choice {
  char letter;
  int command;
  const char* text;
};
// Each text must begin with its row's letter, and the last row's text with no other row's letter,
// or a saved choice would read back as a different one. The same holds for the two tables below.
constexpr Choice kTileChoices[] = {
    {'h', kTileHorizontal, "HORIZONTAL"},
    {'v', kTileVertical, "VERTICAL"},
    {'f', kTileFree, "FREE"},
    {'\0', kTileCascade, "CASCADE"},
};
constexpr Choice kIntFormatChoices[] = {
    {'o', CM_INTOCTAL, "Octal"},
    {'h', CM_INTHEXADECIMAL, "Hexadecimal"},
    {'b', CM_INTBINARY, "Binary"},
    {'\0', CM_INTDECIMAL, "Decimal"},
};
// The default of the VarFormat setting, "YES", matches neither letter and so selects the last row,
// Standard.
constexpr Choice kVarFormatChoices[] = {
    {'b', CM_VARFORMATBRIEF, "BRIEF"},
    {'f', CM_VARFORMATFULL, "Full"},
    {'\0', CM_VARFORMATSTANDARD, "Standard"},
};

template <std::size_t N>
int chosencommand(const Choice (&rows)[N], std::string_view text) {
  char letter = lowerfirst(text);
  for (const Choice& c : rows)
    if (c.letter == letter && letter != '\0') return c.command;
  // An empty text and an unknown letter both end here, so the default row must stay last in its
  // table.
  return rows[N - 1].command;
}

template <std::size_t N>
const char* choicetext(const Choice (&rows)[N], int command) {
  for (const Choice& c : rows)
    if (c.command == command) return c.text;
  return rows[N - 1].text;
}

}  // namespace

int tilemodefromtext(std::string_view text) { return chosencommand(kTileChoices, text); }
const char* tilemodetext(int mode) { return choicetext(kTileChoices, mode); }
int intformatcommand(std::string_view text) { return chosencommand(kIntFormatChoices, text); }
const char* intformattext(int command) { return choicetext(kIntFormatChoices, command); }
int varformatcommand(std::string_view text) { return chosencommand(kVarFormatChoices, text); }
const char* varformattext(int command) { return choicetext(kVarFormatChoices, command); }

bool yes(std::string_view text) { return lowerfirst(text) == 'y'; }

bool savesettings(Profile& p, const SavedSettings& s) {
  // This outer batch holds back the file writes of the batches inside writecolors and writerect,
  // so the whole group is written by the commit at the end.
  Profile::Batch batch(p);
  bool ok = writecolors(p, s.colors);
  // The arrays in SavedSettings are indexed by enum value, not by the position of a row.
  for (const FontKey& k : kFontKeys) ok &= savefont(p, k.kind, s.fonts[static_cast<int>(k.kind)]);
  for (const RectSection& r : kRectSections) ok &= writerect(p, r.window, s.rects[static_cast<int>(r.window)]);
  ok &= writesetting(p, Setting::sourcepath, s.sourcepath);
  const SettingKey& exten = settingkey(Setting::extensionpath);
  if (s.extensionpath.empty())
    ok &= p.remove(exten.section, exten.key);
  else
    ok &= writesetting(p, Setting::extensionpath, s.extensionpath);
  // The key has the opposite sense of the field: loading code and symbols is stored as "N" for
  // symbols only.
  ok &= writesetting(p, Setting::loadsymbolsonly, s.codeandsymbols ? "N" : "Y");
  return batch.commit() && ok;
}

}  // namespace kiv::shell
