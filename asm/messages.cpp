// The numbered messages of the assembler, one row per number.
#include "asm/messages.h"

#include <iterator>

#include "support/namedrows.h"

namespace ca05 {

namespace {

// Turns an enumerator, used directly as a row index, into finished message text. Numbered messages
// are bare strings with at most one conversion; named texts carry their own enumerator and may
// take several arguments. The asmmsg overloads share these constant tables and build a fresh
// string per call, so no call order matters. Substitution is plain text replacement, not printf: a
// conversion only marks a place, and arguments arrive as text already.
constexpr const char* kMessages[] = {
    "can't open %s",                       // 0
    "can't create %s",                     // 1
    "bad comment delimiter",               // 2
    "unknown instruction %.*s",            // 3
    "symbol %.*s multiply defined",        // 4
    "missing label",                       // 5
    "relocatable expression not allowed",  // 6
    "bad relocatable expression",          // 7
    "symbol %.*s not defined",             // 8
    "bad symbol name: %.*s",               // 9
    "syntax error",                        // 10
    "bad constant",                        // 11
    "zero divide",                         // 12
    "bad index register",                  // 13
    "value too large",                     // 14
    "missing operand",                     // 15
    "bad addressing mode",                 // 16
    "missing string",                      // 17
    "bad register",                        // 18
    "missing register",                    // 19
    "section number not assigned",         // 20
    "section number already assigned",     // 21
    "invalid bit number",                  // 22
    "invalid bit definition",              // 23
    "invalid bit address",                 // 24
    "too many sections",                   // 25
    "path too long: %.*s...",              // 26
};
// Ties the row count to the last enumerator: pathtoolong is 26, so 27 rows are required. Only the
// count is checked, so two swapped rows would still compile and give wrong texts. An enumerator
// added at the end must take pathtoolong's place here.
static_assert(std::size(kMessages) == static_cast<std::size_t>(AsmMsg::pathtoolong) + 1);

struct TextRow {
  // Not read when a text is fetched; it is there so that the row order can be checked at compile
  // time.
  AsmText name;
  const char* text;
};

// A row's newline is part of its text, since asmmsg adds none; texts without one leave the line
// ending to the caller.
constexpr TextRow kTexts[] = {
    {AsmText::cantopensource, "can't open source %s"},
    {AsmText::badsourcedirective, "bad .source directive"},
    {AsmText::badelse, "bad else"},
    {AsmText::badendif, "bad endif"},
    {AsmText::unclosedif, "unclosed if"},
    {AsmText::badifbalance, "bad if/endif balance"},
    {AsmText::missingargumentname, "missing argument name"},
    {AsmText::misplacedmacro, "misplaced macro directive"},
    {AsmText::toomanyarguments, "too many arguments"},
    {AsmText::badargumentnumber, "bad argument number"},
    {AsmText::unknownmacroargument, "unknown macro argument %.*s"},
    {AsmText::nomacroinexpansion, "no macro in expansion"},
    {AsmText::norepeatinexpansion, "no repeat in expansion"},
    {AsmText::expandedtoolong, "expanded line too long"},
    {AsmText::macronesting, "macro nesting too deep"},
    {AsmText::includenesting, "include nesting too deep"},
    {AsmText::toomanylines, "too many lines"},
    {AsmText::badliteraldefinition, "bad literal definition"},
    {AsmText::illegalsize, "illegal size"},
    {AsmText::invalidbase, "invalid base"},
    {AsmText::failbare, "fail "},
    {AsmText::failvalue, "fail %d"},
    {AsmText::badcharacterconstant, "bad character constant"},
    {AsmText::badnulcharacter, "bad character \\x00"},
    {AsmText::badstringconstant, "bad string constant"},
    {AsmText::stringtoolong, "string constant too long"},
    {AsmText::toomanybacktokens, "too many back tokens"},
    {AsmText::toomanyliterals, "too many embedded literals"},
    {AsmText::toomanysymbols, "too many symbols"},
    {AsmText::recursivesymbol, "recursive definition of symbol %.*s"},
    {AsmText::unknownattribute, "unknown attribute %.*s"},
    {AsmText::sectionnametoolong, "section name %.*s too long"},
    {AsmText::cannotmovepc, "cannot move back current pc"},
    {AsmText::illegalalignment, "illegal alignment"},
    {AsmText::illegalfillvalue, "illegal fill value"},
    {AsmText::missingsave, "missing save directive"},
    {AsmText::toomanyerrors, "too many errors (%d), assembly given up\n"},
    {AsmText::errorsreported, "errors reported in %s\n"},
    {AsmText::doesnotsettle, "assembly does not settle\n"},
    {AsmText::onesourcewitho, "only one source file with -o option\n"},
    {AsmText::onesourcewithl, "only one source file with +l option\n"},
    {AsmText::onesourcewithv, "only one source file with +v option\n"},
    {AsmText::bothquotes, "file name holds both quote characters: debug records cannot quote it\n"},
    {AsmText::wouldoverwrite, "%s %s would overwrite the %s %s\n"},
    {AsmText::wouldoverwriteof, "%s %s would overwrite the %s %s of %s\n"},
    {AsmText::cantwritestdout, "%s: can't write standard output: %s\n"},
};

static_assert(support::rowsinnameorder(kTexts, AsmText::count), "a named text's row must stand at its name's place");

}  // namespace

// No substitution happens here: a message with a conversion would come back with its "%s" or
// "%.*s" still in it.
std::string asmmsg(AsmMsg message) { return kMessages[static_cast<int>(message)]; }

// An argument given to a message without a conversion is dropped.
std::string asmmsg(AsmMsg message, std::string_view argument) {
  std::string text = kMessages[static_cast<int>(message)];
  for (std::string_view conversion : {"%.*s", "%s"}) {
    if (auto at = text.find(conversion); at != std::string::npos) {
      // The whole view goes in, whatever its length, so it needs no terminating null. For "can't
      // open %s" the first search fails and the second finds position 11, where two characters are
      // replaced. Leaving the loop at once matters: after a "%.*s" is filled, the next pass would
      // otherwise replace a "%s" inside the argument itself.
      text.replace(at, conversion.size(), argument);
      break;
    }
  }
  return text;
}

// A "%d" also takes text, so the caller formats the number first. Surplus arguments are ignored.
std::string asmmsg(AsmText name, std::initializer_list<std::string_view> arguments) {
  std::string_view format = kTexts[static_cast<int>(name)].text;
  std::string text;
  const std::string_view* next = arguments.begin();
  // Each conversion takes the next argument; the arguments' own text is never scanned again.
  for (std::size_t i = 0; i < format.size();) {
    std::size_t width = 0;
    // The three conversions differ in their second character, so at most one matches at a given
    // position and their order is free.
    for (std::string_view conversion : {"%.*s", "%s", "%d"})
      if (format.substr(i).starts_with(conversion)) width = conversion.size();
    // Once the arguments run out, a conversion is copied as ordinary characters: failvalue with no
    // argument yields "fail %d", with "7" it yields "fail 7".
    if (width == 0 || next == arguments.end()) {
      text += format[i++];
      continue;
    }
    text += *next++;
    // Skips the conversion in the format, by 4 for "%.*s" and 2 for the others, so its letters are
    // not copied after the argument.
    i += width;
  }
  return text;
}

}  // namespace ca05
