// The assembler's numbered message table.
//
// Texts outside the table ("bad else", "unknown attribute %.*s", ...) are written where they
// are raised; the numbered ones come from here, by name.
#pragma once

#include <string>
#include <string_view>

namespace ca05 {

enum class AsmMsg : int {
  cantopen,
  cantcreate,
  badcomment,
  unknowninstruction,
  multiplydefined,
  missinglabel,
  relocnotallowed,
  badreloc,
  notdefined,
  badsymbol,
  syntax,
  badconstant,
  zerodivide,
  badindex,
  valuetoolarge,
  missingoperand,
  badmode,
  missingstring,
  badregister,
  missingregister,
  sectionnotassigned,
  sectionassigned,
  badbitnumber,
  badbitdefinition,
  badbitaddress,
  toomanysections,
  pathtoolong,
};

// The text of a message without an argument.
std::string asmmsg(AsmMsg message);
// The text with its one argument in place of its "%s" or "%.*s".
std::string asmmsg(AsmMsg message, std::string_view argument);

}  // namespace ca05
