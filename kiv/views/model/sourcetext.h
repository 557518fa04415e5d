// The text of the code views: a source file turned into display text (C and assembler
// colouring with the view markup), the language a file is read in, one raw line as the run
// loops print it, and the names tried along the source path to open a file. A line without
// its markup, for printing and saving, is the shell's printableline.
//
// Markup bytes are those of the list windows (kiv/shared/listtext.h). A source file may
// itself hold bytes that would read as markup; they are shown as the stand-in character
// kRawControlShown, one column each, so a file never paints colours or tags of its own.
// Opening files and the path editor belong to the Windows layer.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {
struct FileRecord;
}

namespace kiv::views {

// Markup bytes and colour entries written into display text.
inline constexpr char kColour = 0x01;
inline constexpr char kEventOff = 0x0E;
inline constexpr char kEventOn = 0x0F;
inline constexpr char kTagStart = 0x15;
inline constexpr char kTagEnd = 0x1A;
enum ColourEntry : char {
  colplain = 1,
  colkeyword = 5,
  collibrary = 6,
  colcomment = 7,
  coldisasmtext = 10,
  colmnemonic = 11,
  colpreprocessor = 14,
  coldefine = 16,
  coltypedef = 17,
};
// What a markup byte found in a source file is shown as (the middle dot of the ANSI page).
inline constexpr char kRawControlShown = static_cast<char>(0xB7);
// True for the bytes that the painter would read as markup.
bool ismarkupbyte(unsigned char c);

enum SourceLang { langc = 1, langasm = 2, langplain = 4 };
// The language of a file: by the debug information when it knows the file, else by its name.
SourceLang sourcelanguage(std::string_view name, const FileRecord* known);

// The word lookups the colourers need. Empty functions find nothing; the defaults come from
// the shell's help tables (keywords, library, preprocessor, mnemonics, directives).
struct WordTables {
  std::function<bool(std::string_view)> keyword, library, preprocessor, mnemonic, directive;
  std::function<bool(std::string_view)> define, typedefname;  // of the file being coloured
  static WordTables help();
};

// Display text of a source in its language (without the final NUL of the C buffer).
std::string colourasmtext(std::string_view source, const WordTables& words);
std::string colourctext(std::string_view source, const WordTables& words);
std::string colourplaintext(std::string_view source);
std::string coloursourcetext(std::string_view source, SourceLang lang, const WordTables& words);

// One line of a raw source as the run loops print it: tabs as 7 - (column mod 8) blanks,
// '\r' dropped, markup bytes shown as text; with `located`, "file:line | " before it. A
// missing source (`source` null) gives "file:line" located and an empty text otherwise. At
// most kSrcLineMax characters.
inline constexpr std::size_t kSrcLineMax = 511;
std::string sourcelinetext(std::string_view file, int line, const std::string* source, bool located);

// The source path: directory names separated by '|' (the shell keeps and changes it).
// The names tried in order to open `name`: each element up to the first empty one (a
// trailing '\' dropped) + "\" + name, then the name itself when it is absolute ("\x" or
// "d:x"), else ".\" + name. A name that does not fit the 512-byte buffer is not tried.
inline constexpr std::size_t kPathBuffer = 512;
std::vector<std::string> sourcecandidates(std::string_view path, std::string_view name);

}  // namespace kiv::views
