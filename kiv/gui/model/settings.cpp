// Settings keys and value forms: colours, fonts, window rectangles and choices read from
// and written to the settings file through a Profile.
#include "kiv/gui/model/settings.h"

#include <cstdio>

#include "kiv/base/numtext.h"

namespace kiv::shell {

namespace {

// Each group keeps a text form that its own reader can take back, and the tables from the header
// supply sections, keys and fallbacks. An enum value is cast straight to a table index, so the
// order of an enum and of its table must agree. Readers answer a missing value with a fallback or,
// for fonts, with nothing. Writers return false on failure, and saveSettings runs the colour, font
// and rectangle writers inside one batch.
constexpr char kColors[] = "Colors";
constexpr char kFonts[] = "Fonts";

}  // namespace

// ---- Plain keys -----------------------------------------------------------------------

const SettingKey& settingKey(Setting s) { return kSettingKeys[static_cast<int>(s)]; }

std::string readSetting(const Profile& p, Setting s) {
  const SettingKey& k = settingKey(s);
  // Plain values leave the fallback to get(). Names take the two steps below, so an absent key and
  // a key for which name() yields nothing both end in the fallback.
  if (!k.isName) return p.get(k.section, k.key, k.fallback, k.limit);
  if (!p.has(k.section, k.key)) return k.fallback;
  return p.name(k.section, k.key, k.limit).value_or(k.fallback);
}

bool writeSetting(Profile& p, Setting s, std::string_view value) {
  const SettingKey& k = settingKey(s);
  return p.set(k.section, k.key, value);
}

// The number itself is the key: n = 2 reads key "2" of the "Files" section.
std::string recentFile(const Profile& p, int n) {
  return p.name("Files", std::to_string(n), kRecentFileText).value_or("ERROR.C");
}

SplitPath splitChosenPath(std::string_view path) {
  // The last separator belongs to neither half: "C:\src\a.c" gives "C:\src" and "a.c". Without a
  // separator the folder is empty and the whole text is the file name.
  std::size_t cut = path.find_last_of("\\:");
  if (cut == std::string_view::npos) return {{}, std::string(path)};
  return {std::string(path.substr(0, cut)), std::string(path.substr(cut + 1))};
}

std::string initialFolder(std::string_view dir) {
  // An empty folder stays empty, since adding the backslash would turn it into the root.
  if (dir.empty() || dir.back() == '\\') return std::string(dir);
  return std::string(dir) + '\\';
}

// ---- Colours ------------------------------------------------------------------------

ColorRef Colors::of(const ColorKey& k) const {
  // A negative tableIndex marks a key whose colour lives in the highlight array instead of the
  // display table.
  return k.tableIndex >= 0 ? table[k.tableIndex] : highlight[static_cast<int>(k.highlight)];
}

void Colors::setDisplay(int index, ColorRef color) {
  // An index outside the table is dropped without a sign to the caller, while display() answers
  // such a code with entry 1.
  if (index >= 0 && index < kDisplayColors) table[index] = color;
}

ColorRef Colors::display(int code) const {
  return code >= 0 && code < kDisplayColors ? table[code] : table[1];
}

const ColorKey& colorKeyForChooser(int id) {
  for (const ColorKey& k : kColorKeys)
    if (k.chooserId == id) return k;
  return kColorKeys[3];  // Source: 411 and the items without a key of their own
}

std::string colorValueText(ColorRef color) {
  // Five digits is the longest case for which 7 - text.size() is not below zero; with six the
  // unsigned subtraction would wrap round. So 0x10 gives "0x10" and three blanks, and 0x800000
  // gives its eight characters and four blanks.
  std::string digits = kiv::ltobuf(color, 16);
  std::string text = "0x" + digits;
  // Up to five digits are padded to seven characters in all; longer numbers get four blanks.
  text += digits.size() <= 5 ? std::string(7 - text.size(), ' ') : std::string(4, ' ');
  return text;
}

void readColors(const Profile& p, Colors& c) {
  for (const ColorKey& k : kColorKeys) {
    // The colour already in c is passed as the fallback, so c must hold the defaults before the
    // call.
    ColorRef value = static_cast<ColorRef>(p.number(kColors, k.key, static_cast<std::int32_t>(c.of(k))));
    if (k.tableIndex >= 0)
      c.setDisplay(k.tableIndex, value);
    else
      c.at(k.highlight) = value;
  }
}

bool writeColors(Profile& p, const Colors& c) {
  // The sets below go through one batch. &= does not short-circuit, so a failed key does not keep
  // the later ones from being tried, and commit() runs even when ok is already false.
  Profile::Batch batch(p);
  bool ok = true;
  for (const ColorKey& k : kColorKeys)
    ok &= p.set(kColors, k.key, colorValueText(c.of(k)) + k.comment);
  return batch.commit() && ok;
}

// ---- Fonts --------------------------------------------------------------------------

const FontKey& fontKey(FontKind kind) { return kFontKeys[static_cast<int>(kind)]; }

// font value = 13 × (number ",") face
std::optional<LogFont> parseFontValue(std::string_view value) {
  std::int32_t n[13];
  for (std::int32_t& v : n) {
    std::size_t used = kiv::txttol(value, v, 1);
    // Each of the thirteen numbers needs its own comma, the last one too, because the face follows
    // it. The test also guarantees that used + 1 is within the text. An empty value fails here on
    // the first round.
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
  std::uint8_t* bytes[] = {&f.italic, &f.underline, &f.strikeOut, &f.charSet,
                           &f.outPrecision, &f.clipPrecision, &f.quality, &f.pitchAndFamily};
  // Only the low byte is kept, so 256 becomes 0. The order of the pointers must match the order in
  // which fontValueText writes these fields.
  for (int i = 0; i < 8; ++i) *bytes[i] = static_cast<std::uint8_t>(n[5 + i]);
  f.face = std::string(value);
  return f;
}

std::string fontValueText(const LogFont& f) {
  // Height alone is written with its sign; the next four go through an unsigned type, so a width
  // of -1 is written as 4294967295.
  std::string s = std::to_string(f.height);
  for (std::int32_t v : {f.width, f.escapement, f.orientation, f.weight})
    s += "," + std::to_string(static_cast<std::uint32_t>(v));
  for (std::uint8_t v : {f.italic, f.underline, f.strikeOut, f.charSet, f.outPrecision,
                         f.clipPrecision, f.quality, f.pitchAndFamily})
    s += "," + std::to_string(v);
  // The cut keeps the face within the length that parseFontValue accepts.
  return s + "," + f.face.substr(0, kFaceNameMax);
}

bool markNewFonts(Profile& p) { return writeSetting(p, Setting::newFonts, "YES"); }

std::optional<LogFont> loadFont(Profile& p, FontKind kind) {
  // Stored fonts count only when the newFonts setting begins with y. The flag is then written
  // again as "YES", so loading a font also writes to the profile.
  if (!yes(readSetting(p, Setting::newFonts))) return std::nullopt;
  markNewFonts(p);
  return parseFontValue(p.get(kFonts, fontKey(kind).key, ""));
}

bool saveFont(Profile& p, FontKind kind, const LogFont& f) {
  return p.set(kFonts, fontKey(kind).key, fontValueText(f));
}

// ---- Window rectangles --------------------------------------------------------------

const RectSection& rectSection(Placed w) { return kRectSections[static_cast<int>(w)]; }

namespace {

// The member pointer lets readRect and writeRect share one loop over the sides.
struct Side {
  const char* key;
  const char* comment;
  std::int32_t Rect::*field;
};
constexpr Side kSides[] = {
    {"Left", "Left side", &Rect::left},
    {"Top", "Top", &Rect::top},
    {"Right", "Right side", &Rect::right},
    {"Bottom", "Bottom", &Rect::bottom},
};
// Rows of indexes into kSides, chosen by leftRightFirst: row 0 is Left, Top, Right, Bottom and row
// 1 is Left, Right, Top, Bottom.
constexpr int kSideOrder[2][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}};

}  // namespace

Rect readRect(const Profile& p, Placed w, const Rect& fallback) {
  const RectSection& s = rectSection(w);
  Rect r = fallback;
  for (int i : kSideOrder[s.leftRightFirst]) {
    const Side& side = kSides[i];
    // Each side falls back by itself, so a partly stored rectangle mixes stored and fallback
    // sides.
    r.*side.field = p.number(s.section, side.key, fallback.*side.field);
  }
  return r;
}

bool writeRect(Profile& p, Placed w, const Rect& r) {
  const RectSection& s = rectSection(w);
  Profile::Batch batch(p);
  bool ok = true;
  for (int i : kSideOrder[s.leftRightFirst]) {
    const Side& side = kSides[i];
    ok &= p.set(s.section, side.key,
                std::to_string(r.*side.field) + "    /* " + side.comment + " of " + s.name + " */");
  }
  return batch.commit() && ok;
}

// ---- Choices ------------------------------------------------------------------------

namespace {

char lowerFirst(std::string_view t) {
  char c = t.empty() ? '\0' : t.front();
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// A setting read by its first letter (either case) as a menu command, and the text written
// for a command. The last row is the default: no letter, the command of anything else.
struct Choice {
  // Letters must differ within a table, as the first match wins, and each text must begin with its
  // row's letter to be read back as the same command.
  char letter;
  int command;
  const char* text;
};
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
constexpr Choice kVarFormatChoices[] = {
    {'b', CM_VARFORMATBRIEF, "BRIEF"},
    {'f', CM_VARFORMATFULL, "Full"},
    {'\0', CM_VARFORMATSTANDARD, "Standard"},
};

template <std::size_t N>
int chosenCommand(const Choice (&rows)[N], std::string_view text) {
  // Only the first letter counts: "free" and "F" both give kTileFree. "CASCADE" has no row for its
  // c and reaches the default row, as do empty and unknown texts.
  char letter = lowerFirst(text);
  for (const Choice& c : rows)
    if (c.letter == letter && letter != '\0') return c.command;
  return rows[N - 1].command;
}

template <std::size_t N>
const char* choiceText(const Choice (&rows)[N], int command) {
  for (const Choice& c : rows)
    if (c.command == command) return c.text;
  return rows[N - 1].text;
}

}  // namespace

int tileModeFromText(std::string_view text) { return chosenCommand(kTileChoices, text); }
const char* tileModeText(int mode) { return choiceText(kTileChoices, mode); }
int intFormatCommand(std::string_view text) { return chosenCommand(kIntFormatChoices, text); }
const char* intFormatText(int command) { return choiceText(kIntFormatChoices, command); }
int varFormatCommand(std::string_view text) { return chosenCommand(kVarFormatChoices, text); }
const char* varFormatText(int command) { return choiceText(kVarFormatChoices, command); }

bool yes(std::string_view text) { return lowerFirst(text) == 'y'; }

bool saveSettings(Profile& p, const SavedSettings& s) {
  // writeColors and writeRect open batches of their own while this one is open, so Batch has to
  // allow nesting.
  Profile::Batch batch(p);
  bool ok = writeColors(p, s.colors);
  for (const FontKey& k : kFontKeys) ok &= saveFont(p, k.kind, s.fonts[static_cast<int>(k.kind)]);
  for (const RectSection& r : kRectSections) ok &= writeRect(p, r.window, s.rects[static_cast<int>(r.window)]);
  ok &= writeSetting(p, Setting::sourcePath, s.sourcePath);
  // An empty path removes the key rather than storing an empty text, so a later readSetting gives
  // the fallback.
  const SettingKey& exten = settingKey(Setting::extensionPath);
  if (s.extensionPath.empty())
    ok &= p.remove(exten.section, exten.key);
  else
    ok &= writeSetting(p, Setting::extensionPath, s.extensionPath);
  // The sense is reversed: codeAndSymbols true is stored as "N" for loading symbols only.
  ok &= writeSetting(p, Setting::loadSymbolsOnly, s.codeAndSymbols ? "N" : "Y");
  return batch.commit() && ok;
}

}  // namespace kiv::shell
