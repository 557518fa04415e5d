// The parser's message texts, one row per message, in the order of CpMsg.
#include "parser/messages.h"

#include <iterator>

namespace cp05 {

namespace {

constexpr const char* kMessages[] = {
    "missing output file name",                 // missingoutput
    "can't create %s",                          // cantcreate
    "errors reported in %s",                    // errorsreported
    "missing object declaration",               // missingobjectdecl
    "missing input file",                       // missinginput
    "can't open %s",                            // cantopen
    "path too long: %.*s...",                   // pathtoolong
    "line too long",                            // linetoolong
    "logical line too long",                    // loglinetoolong
    "unbalanced %c",                            // unbalanced
    "unclosed comment at end of file",          // unclosedcomment
    "incompatible option for encrypted source", // encrypted
    "bad # directive: %.*s",                    // baddirective
    "bad # syntax",                             // badsyntax
    "missing '>' in #include",                  // missinggt
    "bad #include syntax",                      // badinclude
    "missing file name in #include",            // missingfilename
    "bad #define syntax",                       // baddefine
    "can't redefine macro %.*s",                // cantredefine
    "bad symbol definition",                    // badsymboldef
    "bad #undef syntax",                        // badundef
    "can't undef macro %.*s",                   // cantundef
    "unexpected token",                         // unexpectedtoken
    "bad #ifdef syntax",                        // badifdef
    "bad #ifndef syntax",                       // badifndef
    "bad #if expression",                       // badifexpr
    "incomplete #if expression",                // incompleteif
    "bad #else",                                // badelse
    "bad #elif expression",                     // badelifexpr
    "incomplete #elif expression",              // incompleteelif
    "bad #endif",                               // badendif
    "missing line number",                      // missinglinenumber
    "invalid line number",                      // invalidlinenumber
    "string constant expected",                 // stringexpected
    "bad #asm directive",                       // badasm
    "bad #endasm directive",                    // badendasm
    "bad #pragma space directive",              // badspacepragma
    "bad #pragma section directive",            // badsectionpragma
    "misplaced #pragma section directive",      // misplacedsection
    "bad #pragma attribute directive",          // badattributepragma
    "missing #endif directive",                 // missingendif
    "bad macro argument",                       // badmacroarg
    "redeclared parameter",                     // redeclaredparam
    "bad macro argument syntax",                // badmacroargsyntax
    "bad invocation of macro %.*s",             // badinvocation
    "missing argument for macro %.*s",          // missingargument
    "too many arguments for macro %.*s",        // toomanyarguments
    "bad # argument in macro %.*s",             // badhashargument
    "missing ## argument in macro %.*s",        // missinghashhash
    "bad ## arguments in macro %.*s",           // badpaste
    "unbalanced \" in string constant",         // unbalancedstring
    "bad defined syntax",                       // baddefined
    "missing ) in defined expansion",           // missingdefinedparen
    "macro expansion too large",                // expansiontoolarge
    "token overflow",                           // tokenoverflow
    "missing exponent in real",                 // missingexponent
    "exponent overflow in real",                // exponentoverflow
    "bad real constant %.*s",                   // badreal
    "real constant out of range %.*s",          // realrange
    "invalid binary number",                    // invalidbinary
    "invalid hexadecimal number",               // invalidhex
    "integer constant too large",               // integertoolarge
    "bad integer constant ",                    // badinteger
    "invalid hexadecimal character",            // invalidhexchar
    "hexadecimal constant too large",           // hextoolarge
    "bad character %c",                         // badcharacter
};
static_assert(std::size(kMessages) == static_cast<std::size_t>(CpMsg::badcharacter) + 1);

}  // namespace

std::string cpmsg(CpMsg message, std::string_view argument) {
  std::string text = kMessages[static_cast<int>(message)];
  for (std::string_view conversion : {"%.*s", "%s", "%c"}) {
    if (auto at = text.find(conversion); at != std::string::npos) {
      text.replace(at, conversion.size(), argument);
      break;
    }
  }
  return text;
}

}  // namespace cp05
