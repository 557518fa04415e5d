// The help lookups for words in source and disassembly text: C keywords, preprocessor
// directives, C library functions, assembler directives and 68HC05 mnemonics, each a static
// table searched for the whole word (case counts, except that an assembler directive is
// looked up in lower case), with the help file and context number a hit opens, or the text
// of the box it shows.
//
// The help files lie outside the program: the Windows layer (kiv/gui/keys.cpp) passes a
// HelpTopic to the system's help program, or to the recording seam under test.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kiv::shell {

struct HelpTopic {
  const char* file;
  int context;
  bool popup;  // a popup topic rather than the help window
  bool operator==(const HelpTopic& o) const {
    return std::string_view(file) == o.file && context == o.context && popup == o.popup;
  }
};

// The help files of the Help menu, opened on their contents.
inline constexpr const char* kHelpKiv = "KIVUSE.HLP";
inline constexpr const char* kHelpC = "CHELP.HLP";
inline constexpr const char* kHelpCLib = "CLIB.HLP";
inline constexpr const char* kHelpPopup = "CPOP.HLP";
inline constexpr const char* kHelpCpu = "KIVCPU05.HLP";

// A word's hit in a table: the length of the table's word (0 when it is not there) and the
// topic it opens (none when its context is 0).
struct HelpHit {
  int length = 0;
  std::optional<HelpTopic> topic;
};
HelpHit helpckeyword(std::string_view word);
HelpHit helppreprocessor(std::string_view word);
HelpHit helpinstruction(std::string_view word);

// A C library function: its topic in CLIB.HLP and the text of the "Library Function" box
// (result type, name, argument list and description, with colour markup).
struct LibraryHelp {
  int length = 0;
  HelpTopic topic{kHelpCLib, 0, false};
  std::string boxtext;
};
inline constexpr const char* kLibraryTitle = "Library Function";
LibraryHelp helpclibrary(std::string_view word);

// An assembler directive: the box text (directive and description). The word is copied in
// lower case into a buffer of 540 bytes; a longer word is no directive. The rows are sorted
// by first letter, so the search ends at the first row past the word's letter.
struct DirectiveHelp {
  int length = 0;
  std::string boxtext;
  int rowssearched = 0;
};
inline constexpr const char* kDirectiveTitle = "Assembler Directive";
inline constexpr std::size_t kHelpWordBuffer = 540;
DirectiveHelp helpasmdirective(std::string_view word);

}  // namespace kiv::shell
