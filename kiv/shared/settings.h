// The keys of the settings file KIVS05.INI and their value forms: colours, window fonts,
// window rectangles and the one-letter choices, read and written through a Profile.
//
// Each kind of setting is a table here, one key a row, in the order the program reads or
// writes it. The window layers keep the live values in these plain structs and call the
// read and write functions at start-up, at exit and when something changes; nothing here
// knows about windows. Colours are COLORREF values (0x00BBGGRR); a font is the portable
// copy of a logical-font description that the Windows layer turns into a font.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kiv/shared/profile.h"
#include "kiv/res/resource.h"

namespace kiv::shell {

inline constexpr char kSettingsFile[] = "KIVS05.INI";

// Texts whose field is not the usual 510 characters (kProfileText).
inline constexpr std::size_t kPathText = 10238;        // [Options] Path, ExtenPath
inline constexpr std::size_t kShortText = 14;          // [Options] NODUPFILES, [LayOut] keys
inline constexpr std::size_t kRecentFileText = 512;    // [Files] "1" ... "5"
inline constexpr std::size_t kSessionFileText = 1022;  // [Session] File
inline constexpr std::size_t kKeyBindingText = 126;    // [KeyBindings] "<F1>" ...
inline constexpr std::size_t kTargetText = 62;         // [TARGET] keys

// ---- Plain keys -----------------------------------------------------------------------
// The text-valued keys of the file, one a row: section, key, default, the field's limit,
// and whether the value names a file or folder (refused when too long, never cut). Keys of
// the tables below (colours, fonts, rectangles, layout, key bindings) are not repeated here.
enum class Setting {
  tile, varformat, loadsymbolsonly, defintformat, sourcepath, extensionpath, nodupfiles,
  autocommand, startfile, endfile, newfonts,
  commandindir, commandinfile, commandoutdir, commandoutfile,
  loadfile, loaddirectory, loadindex,
  sessionfile, sessiondirectory, layoutfile, layoutdirectory,
};
struct SettingKey {
  Setting setting;
  const char* section;
  const char* key;
  const char* fallback;
  std::size_t limit;
  bool isname;
};
inline constexpr SettingKey kSettingKeys[] = {
    {Setting::tile, "Options", "Tile", "Cascade", kProfileText, false},
    {Setting::varformat, "Options", "VarFormat", "YES", kProfileText, false},
    {Setting::loadsymbolsonly, "Options", "LOAD_SYMB_ONLY", "N", kProfileText, false},
    {Setting::defintformat, "Options", "DefIntFormat", "D", kProfileText, false},
    {Setting::sourcepath, "Options", "Path", "", kPathText, false},
    {Setting::extensionpath, "Options", "ExtenPath", "", kPathText, false},
    {Setting::nodupfiles, "Options", "NODUPFILES", "NO", kShortText, false},
    {Setting::autocommand, "OPTIONS", "AUTOCMD", "NO", kProfileText, false},
    {Setting::startfile, "OPTIONS", "STARTFILE", "", kProfileText, true},
    {Setting::endfile, "OPTIONS", "ENDFILE", "", kProfileText, true},
    {Setting::newfonts, "OPTIONS", "NEWFONTS", "", kProfileText, false},
    {Setting::commandindir, "CommandFile", "InDir", "", kProfileText, true},
    {Setting::commandinfile, "CommandFile", "InFile", "", kProfileText, true},
    {Setting::commandoutdir, "CommandFile", "OutDir", "", kProfileText, true},
    {Setting::commandoutfile, "CommandFile", "OutFile", "", kProfileText, true},
    {Setting::loadfile, "Load", "File", "", kProfileText, true},
    {Setting::loaddirectory, "Load", "Directory", "", kProfileText, true},
    {Setting::loadindex, "Load", "Index", "1", kProfileText, false},
    {Setting::sessionfile, "Session", "File", "", kSessionFileText, true},
    {Setting::sessiondirectory, "Session", "Directory", "", kProfileText, true},
    {Setting::layoutfile, "Layout", "File", "", kSessionFileText, true},
    {Setting::layoutdirectory, "Layout", "Directory", "", kProfileText, true},
};
static_assert(std::size(kSettingKeys) == static_cast<std::size_t>(Setting::layoutdirectory) + 1);

// True when each row of a table stands at the index of its enum value.
template <typename Row, std::size_t N, typename Field>
constexpr bool rowsinenumorder(const Row (&rows)[N], Field field) {
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<std::size_t>(rows[i].*field) != i) return false;
  return true;
}
static_assert(rowsinenumorder(kSettingKeys, &SettingKey::setting));

const SettingKey& settingkey(Setting s);
// The value, or its default when missing; a text cut to its field, a name too long for its
// field read as the default.
std::string readsetting(const Profile& p, Setting s);
bool writesetting(Profile& p, Setting s, std::string_view value);

// [Files] "1" ... "5": the recent program files, newest at 1. A missing key reads as
// "ERROR.C" for the recent-file commands; a name too long for its field reads as missing.
inline constexpr int kRecentFiles = 5;
std::string recentfile(const Profile& p, int n);

// A path chosen in a command file dialog, split at its last backslash or colon into the
// folder ([CommandFile] InDir/OutDir) and the name (InFile/OutFile).
struct SplitPath {
  std::string dir, name;
  bool operator==(const SplitPath&) const = default;
};
SplitPath splitchosenpath(std::string_view path);
// The dialog's initial folder: with a backslash added when missing, empty when empty.
std::string initialfolder(std::string_view dir);

// ---- Colours ------------------------------------------------------------------------
using ColorRef = std::uint32_t;

// The display colour table indexed by the colour code of window text markup.
inline constexpr int kDisplayColors = 19;
inline constexpr std::array<ColorRef, kDisplayColors> kDefaultDisplayColors = {
    0x000000, 0x000000, 0x0000FF, 0xFF0000, 0x008000, 0xFF0000, 0x0000FF,
    0x008000, 0x004080, 0x0080FF, 0x0000FF, 0x0000FF, 0x0000FF, 0x00FF00,
    0x828282, 0x828282, 0x004080, 0x4080FF, 0x00FF00,
};

// The highlight colours kept beside the table.
enum class Highlight { assembler, bkpton, bkptoff, source, instruction };
inline constexpr int kHighlights = 5;

// One [Colors] key: where its colour lives (a table entry or a highlight), its chooser
// item and the comment written after its value. Rows in the order of reading and writing.
struct ColorKey {
  const char* key;
  int tableindex;        // display table entry, or -1 for a highlight colour
  Highlight highlight;   // the highlight colour when tableindex is -1
  int chooserid;         // Setup ▸ Colors menu command
  const char* comment;
};
inline constexpr ColorKey kColorKeys[] = {
    {"Assembler", -1, Highlight::assembler, CM_COLORDISASSEMBLY, "    /* Color for Assembler Highlihgt */"},
    {"BkptOn", -1, Highlight::bkpton, CM_COLORACTIVE, "    /* Color for Active Breakpoints */"},
    {"BkptOff", -1, Highlight::bkptoff, CM_COLORSUSPENDED, "    /* Color for Suspended Breakpoints */"},
    {"Source", -1, Highlight::source, CM_COLORSOURCE, "    /* Color for Source Highlight */"},
    {"Instruction", -1, Highlight::instruction, CM_COLORINSTRUCTION, "    /* Color for Instruction Highlight */"},
    {"C_Keyword", 5, Highlight::source, CM_COLORKEYWORD, "    /* Color for C Keywords */"},
    {"C_Library", 6, Highlight::source, CM_COLORLIBRARY, "    /* Color for C Library functions */"},
    {"Comments", 7, Highlight::source, CM_COLORCOMMENTS, "    /* Color for C Comments */"},
    {"Memory", 10, Highlight::source, CM_COLORMEMORY, "    /* Color for Memory Data Window Highlight */"},
    {"Assembler_Mnemonics", 11, Highlight::source, CM_COLORMNEMONICS, "    /* Color for Instruction Mnemonics Highlight */"},
    {"Preprocessor", 14, Highlight::source, CM_COLORPREPROCESSOR, "    /* Color for Preprocessor Directives */"},
    {"Defines", 16, Highlight::source, CM_COLORDEFINES, "    /* Color for Defines */"},
    {"Typedefs", 17, Highlight::source, CM_COLORTYPEDEFS, "    /* Color for Typedefs */"},
    {"Search", 18, Highlight::source, CM_COLORSEARCH, "    /* Color for Search */"},
};
static_assert(std::size(kColorKeys) == 14);

struct Colors {
  std::array<ColorRef, kDisplayColors> table = kDefaultDisplayColors;
  std::array<ColorRef, kHighlights> highlight = {0x00FFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0xFF0000};

  ColorRef& at(Highlight h) { return highlight[static_cast<int>(h)]; }
  // The colour a [Colors] key stands for.
  ColorRef of(const ColorKey& k) const;
  // Sets table entry `index`; an index outside the table is ignored.
  void setdisplay(int index, ColorRef color);
  // The colour for markup code `code`: entry 1 for a code outside the table.
  ColorRef display(int code) const;
};

// The [Colors] key of a chooser item (411-426); the Source key for the items without one.
const ColorKey& colorkeyforchooser(int id);
// Reads every [Colors] key with the current colour as its default. Entries 12 and 13 keep
// their built-in colours whatever BkptOn and BkptOff hold.
void readcolors(const Profile& p, Colors& c);
// Writes the 14 keys: "0x", lowercase hexadecimal, blanks, the comment.
bool writecolors(Profile& p, const Colors& c);
// The written form of one colour value (without the comment).
std::string colorvaluetext(ColorRef color);

// ---- Fonts --------------------------------------------------------------------------
// The face name field of a logical font holds 31 characters and its terminator.
inline constexpr std::size_t kFaceNameMax = 31;

struct LogFont {
  std::int32_t height = -13, width = 0, escapement = 0, orientation = 0, weight = 400;
  std::uint8_t italic = 0, underline = 0, strikeout = 0, charset = 0;
  std::uint8_t outprecision = 1, clipprecision = 2, quality = 1, pitchandfamily = 49;
  std::string face = "Courier";
  bool operator==(const LogFont&) const = default;
};

enum class FontKind { assembler, browser, command, memory, monitor, reg, source, stack };
inline constexpr int kFontKinds = 8;
struct FontKey {
  FontKind kind;
  const char* key;  // [Fonts] key
  int chooserid;    // Setup ▸ Fonts menu command
};
// In the order the keys are written (and of the enum).
inline constexpr FontKey kFontKeys[] = {
    {FontKind::assembler, "Assembler_Font", CM_FONTDISASSEMBLY}, {FontKind::browser, "Browser_Font", CM_FONTBROWSER},
    {FontKind::command, "Command_Font", CM_FONTCOMMANDS},     {FontKind::memory, "Memory_Font", CM_FONTMEMORY},
    {FontKind::monitor, "Monitor_Font", CM_FONTMONITORS},     {FontKind::reg, "Register_Font", CM_FONTREGISTERS},
    {FontKind::source, "Source_Font", CM_FONTSOURCE},       {FontKind::stack, "Stack_Font", CM_FONTSTACK},
};
static_assert(std::size(kFontKeys) == kFontKinds);
static_assert(rowsinenumorder(kFontKeys, &FontKey::kind));
// The order in which start-up makes the fonts.
inline constexpr FontKind kFontReadOrder[] = {
    FontKind::assembler, FontKind::command, FontKind::memory, FontKind::monitor,
    FontKind::reg,       FontKind::source,  FontKind::stack,  FontKind::browser,
};
static_assert(std::size(kFontReadOrder) == kFontKinds);

const FontKey& fontkey(FontKind kind);
// The [Fonts] value: thirteen numbers each followed by a comma, then the face name. A
// missing comma, or a face name longer than kFaceNameMax, refuses the whole value.
std::optional<LogFont> parsefontvalue(std::string_view value);
std::string fontvaluetext(const LogFont& f);
// The font of a kind when [OPTIONS] NEWFONTS begins with y or Y (which is then written
// "YES" again) and its value is well formed; nothing otherwise.
std::optional<LogFont> loadfont(Profile& p, FontKind kind);
bool savefont(Profile& p, FontKind kind, const LogFont& f);
// Marks the [Fonts] entries valid from the next start on.
bool marknewfonts(Profile& p);

// ---- Window rectangles --------------------------------------------------------------
struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect&) const = default;
};

enum class Placed { frame, source, monitors, stack, command, disassembly, locals, globals, registers };
inline constexpr int kPlacedWindows = 9;
struct RectSection {
  Placed window;
  const char* section;
  const char* name;    // in the comments written after each side
  bool leftrightfirst; // [RegWindow] keeps Left, Right, Top, Bottom
};
// In the order SaveSettings writes them.
inline constexpr RectSection kRectSections[] = {
    {Placed::frame, "KivWindow", "Main Window", false},
    {Placed::source, "SrcWindow", "Source Window", false},
    {Placed::monitors, "MonWindow", "Monitor Window", false},
    {Placed::stack, "StackWindow", "Stack Window", false},
    {Placed::command, "CmdWindow", "Command Window", false},
    {Placed::disassembly, "DisaWindow", "Disa Window", false},
    {Placed::locals, "LocalsWindow", "Locals Window", false},
    {Placed::globals, "GlobalsWindow", "Globals Window", false},
    {Placed::registers, "RegWindow", "Register Window", true},
};
static_assert(std::size(kRectSections) == kPlacedWindows);
static_assert(rowsinenumorder(kRectSections, &RectSection::window));

const RectSection& rectsection(Placed w);
Rect readrect(const Profile& p, Placed w, const Rect& fallback);
bool writerect(Profile& p, Placed w, const Rect& r);

// ---- Choices ------------------------------------------------------------------------
// Menu commands of the window arrangement.
inline constexpr int kTileCascade = CM_CASCADE, kTileHorizontal = CM_TILEHORIZONTAL,
                     kTileVertical = CM_TILEVERTICAL, kTileFree = CM_FREE;
// [Options] Tile read by its first letter (h, v, f in either case; else cascade).
int tilemodefromtext(std::string_view text);
// The written form: "HORIZONTAL", "VERTICAL", "FREE", else "CASCADE".
const char* tilemodetext(int mode);
// [Options] DefIntFormat read by its first letter: the command CM_INTDECIMAL to CM_INTBINARY.
int intformatcommand(std::string_view text);
// The written form of command CM_INTDECIMAL to CM_INTBINARY: "Decimal", "Octal", "Hexadecimal", "Binary".
const char* intformattext(int command);
// [Options] VarFormat: 633 for b/B, 635 for f/F, else 634.
int varformatcommand(std::string_view text);
const char* varformattext(int command);
// A yes flag: the text begins with y or Y.
bool yes(std::string_view text);

// Everything SaveSettings writes, in its order: colours, fonts, rectangles, then the
// source path, the extension path (removed when empty) and the load option; the file is
// written once, at the end.
struct SavedSettings {
  Colors colors;
  std::array<LogFont, kFontKinds> fonts;
  std::array<Rect, kPlacedWindows> rects;
  std::string sourcepath;
  std::string extensionpath;
  bool codeandsymbols = true;
};
bool savesettings(Profile& p, const SavedSettings& s);

}  // namespace kiv::shell
