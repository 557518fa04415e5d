// The calls of #asm text (see asmcalls.h).
#include "codegen/asmcalls.h"

#include <cctype>

#include "codegen/emitcodes.h"
#include "codegen/recursion.h"

namespace cg05 {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }
bool inname(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The function that the start-up code calls: a call of it from assembly is the start-up's.
constexpr std::string_view kMain = "_main";

}  // namespace

// line = [label [":"]] blanks mnemonic blanks operand [blanks | ";" comment]
std::string asmcallee(std::string_view line) {
  if (line.empty() || line[0] == ';' || line[0] == '*') return {};
  std::size_t at = 0;
  if (!blank(line[0])) {  // a label
    while (at < line.size() && !blank(line[at]) && line[at] != ':') ++at;
    if (at < line.size() && line[at] == ':') ++at;
  }
  while (at < line.size() && blank(line[at])) ++at;
  std::size_t from = at;
  while (at < line.size() && std::isalpha(static_cast<unsigned char>(line[at]))) ++at;
  std::string mnemonic(line.substr(from, at - from));
  for (char& c : mnemonic) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if ((mnemonic != "jsr" && mnemonic != "bsr" && mnemonic != "jmp") || at >= line.size() || !blank(line[at])) return {};
  while (at < line.size() && blank(line[at])) ++at;
  from = at;
  while (at < line.size() && inname(line[at])) ++at;
  std::string_view operand = line.substr(from, at - from);
  // An operand that goes on (_tab,x or _f+3) is no call of a function by its name.
  if (at < line.size() && !blank(line[at]) && line[at] != ';' && line[at] != '\r' && line[at] != '\n') return {};
  if (!operand.starts_with("_") && !operand.starts_with("c_")) return {};
  return std::string(operand);
}

std::string asmcalledges(CgContext& ctx, std::string_view text, bool infunction) {
  std::string edges;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.find('\n', at), text.size());
    std::string callee = asmcallee(text.substr(at, end - at));
    at = end + 1;
    if (callee.empty() || callee == kMain) continue;
    if (infunction) {
      // A call made counts as using the cells: an interrupt function saves them all.
      ctx.fncells |= kUsesCall;
      notecall(ctx, ctx.caller, callee);
    } else {
      noteaddress(ctx, callee);
    }
    if (!ctx.opt.nsh) edges += emitcode::calledgeline(infunction ? ctx.caller : std::string(), callee);
  }
  return edges;
}

}  // namespace cg05
