// The typing rules of the dialogs' own edit classes, the mnemonic of a caption, and which
// menu item a letter that several items underline chooses.
//
// Each edit class of the shell (GENEDIT, HEXEDIT, MASKEDIT, NUMEDIT, READEDIT) decides per
// typed character whether the standard edit gets it, whether it is refused with a beep, or
// whether it is swallowed without a sound (the read-only field). The Windows layer
// (kiv/gui/controls.cpp) subclasses EDIT by this table; the rules live here so that they are
// tested without a window.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kiv::shell {

enum class Typed { pass, refuse, swallow };

struct EditClass {
  const char* name;
  const char* extra;  // characters accepted besides control characters and the digits
  bool hexdigits;     // hexadecimal digits, else decimal ones
  bool readonly;      // every character swallowed silently
};
std::span<const EditClass> editclasses();
const EditClass* editclass(std::string_view name);

// What the class does with a typed character (the character tests are the C library's).
Typed typedchar(const EditClass& c, unsigned char ch);

// A caption drawn with its mnemonic: the text without the lone '&' markers ("&&" is one
// '&'), and the index in that text of the underlined character, or -1.
struct Mnemonic {
  std::string text;
  int underline = -1;
};
Mnemonic mnemonicof(std::string_view caption);

// The item of a menu (its texts, in menu order) that the key of a letter chooses when two or
// more items underline that letter (case aside): the one whose letter stands first in its
// text, the first of those in menu order ("L&oad Session" before "Save Lay&out"). None when
// fewer than two items underline it: the menu itself then chooses, or beeps.
std::optional<std::size_t> sharedmnemonic(std::span<const std::string> texts, char key);

}  // namespace kiv::shell
