// The numbered messages of the assembler, one row per number.
#include "asm/messages.h"

#include <iterator>

namespace ca05 {

namespace {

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
static_assert(std::size(kMessages) == static_cast<std::size_t>(AsmMsg::pathtoolong) + 1);

}  // namespace

std::string asmmsg(AsmMsg message) { return kMessages[static_cast<int>(message)]; }

std::string asmmsg(AsmMsg message, std::string_view argument) {
  std::string text = kMessages[static_cast<int>(message)];
  for (std::string_view conversion : {"%.*s", "%s"}) {
    if (auto at = text.find(conversion); at != std::string::npos) {
      text.replace(at, conversion.size(), argument);
      break;
    }
  }
  return text;
}

}  // namespace ca05
