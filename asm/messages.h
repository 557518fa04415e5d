// The assembler's message tables: the numbered messages (`AsmMsg`) and the texts beside them
// ("bad else", "unknown attribute %.*s", ...: `AsmText`). Every message is raised by name from
// here; a text's "%s", "%.*s" or "%d" takes its argument in order.
#pragma once

#include <initializer_list>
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

// The texts outside the numbered table, in the order of their rows in messages.cpp.
enum class AsmText : int {
  cantopensource,
  badsourcedirective,
  badelse,
  badendif,
  unclosedif,
  badifbalance,
  missingargumentname,
  misplacedmacro,
  toomanyarguments,
  badargumentnumber,
  unknownmacroargument,
  nomacroinexpansion,
  norepeatinexpansion,
  expandedtoolong,
  macronesting,
  includenesting,
  toomanylines,
  badliteraldefinition,
  illegalsize,
  invalidbase,
  failbare,
  failvalue,
  badcharacterconstant,
  badnulcharacter,
  badstringconstant,
  stringtoolong,
  toomanybacktokens,
  toomanyliterals,
  toomanysymbols,
  recursivesymbol,
  unknownattribute,
  sectionnametoolong,
  cannotmovepc,
  illegalalignment,
  illegalfillvalue,
  missingsave,
  toomanyerrors,
  errorsreported,
  doesnotsettle,
  onesourcewitho,
  onesourcewithl,
  onesourcewithv,
  bothquotes,
  wouldoverwrite,
  wouldoverwriteof,
  cantwritestdout,
  count
};

// The text of a message without an argument.
std::string asmmsg(AsmMsg message);
// The text with its one argument in place of its "%s" or "%.*s".
std::string asmmsg(AsmMsg message, std::string_view argument);
// A named text with its arguments, in order, in place of its conversions.
std::string asmmsg(AsmText text, std::initializer_list<std::string_view> arguments = {});

}  // namespace ca05
