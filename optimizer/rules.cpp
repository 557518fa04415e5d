// Helpers that the rule files share: counted edits and small questions about instructions.
#include "optimizer/rules.h"

#include <charconv>

#include "optimizer/tables.h"

namespace co05 {

// The line is linked in before its branch reference is added. `modification` is false when the
// caller does not want the insertion counted.
Line* newline(OptContext& ctx, const std::string& text, Line* after, bool modification) {
  Line* line = parseline(ctx, text);
  insertafter(ctx, after, line);
  if (isinsn(line) && (line->set & eBranch)) addref(ctx, line);
  if (modification) ++ctx.modifications;
  return line;
}

// Counts a destruction and passes on what `delline` returns.
Line* destroy(OptContext& ctx, Line* line) {
  ++ctx.destructions;
  return delline(ctx, line);
}

void modified(OptContext& ctx) { ++ctx.modifications; }

// Gives "\tlda\t5" for lda and 5; without an operand no second tab follows.
std::string insntext(std::string_view mnemonic, std::string_view operand) {
  std::string text = "\t" + std::string(mnemonic);
  if (!operand.empty()) text += "\t" + std::string(operand);
  return text;
}

// The new line goes in first, so the old one still marks the place, and it inherits the old one's
// protection. The old line leaves through `delline`, not `destroy`, so a replacement counts as one
// modification and no destruction.
Line* replaceline(OptContext& ctx, Line* line, const std::string& text) {
  bool keep = isprotected(line);
  Line* made = newline(ctx, text, line, true);
  if (keep) made->kind |= kProtected;
  // The current rule id is kept across `delline`.
  const char* id = ctx.ruleid;
  delline(ctx, line);
  ctx.ruleid = id;
  return made;
}

// Goes by the spelling of the mnemonic: tax gives rX and txa gives rA. A result of 0 only means
// that the name does not tell; add gives 0 though it works on A.
int regof(const Line* line) {
  if (!isinsn(line)) return 0;
  std::string_view name = insnname(line);
  if (name == "cpx" || name.back() == 'x') return rX;
  if (name == "cmp" || name.back() == 'a') return rA;
  return 0;
}

Line* nextline(Line* line) {
  Line* p = line->next;
  while (p && (p->kind & kText)) p = p->next;
  return p;
}

// A label directly above, or the head of the unit, also gives false.
bool onlyentry(const Line* label) {
  if (label->refs.size() != 1 || outsideentry(label)) return false;
  const Line* before = label->prev;
  while (before && !isinsn(before) && !islabel(before)) before = before->prev;
  return before && isinsn(before) && !fallsthrough(before);
}

bool isreturn(const Line* line) { return ismnemonic(line, "rts") || ismnemonic(line, "rti"); }

// Expects exactly rA or rX; any other mask gives rA.
std::uint16_t otherreg(std::uint16_t reg) { return reg == rA ? rX : rA; }

// Other bits of `kind`, such as protection, do not count, and operands are compared by spelling.
bool sameinsn(const Line* a, const Line* b) {
  return isinsn(a) && isinsn(b) && (a->kind & (kIndexMask | kBareCall)) == (b->kind & (kIndexMask | kBareCall)) &&
         a->text == b->text;
}

// The digit test refuses a sign, which `from_chars` would take as a minus. The whole text must be
// digits, so "12+3" and a number too large for long give nothing.
std::optional<long> decimalnumber(std::string_view digits) {
  if (digits.empty() || digits[0] < '0' || digits[0] > '9') return std::nullopt;
  long value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

bool isbytenumber(std::string_view operand) {
  std::optional<long> value = decimalnumber(operand);
  return value && *value < 256;
}

// "#-5" gives -5: the first character is dropped, then the sign is taken off because
// `decimalnumber` refuses one.
std::optional<long> immvalue(std::string_view operand) {
  if (!isimmnum(operand)) return std::nullopt;
  std::string_view digits = operand.substr(1);
  bool negative = false;
  if (digits[0] == '+' || digits[0] == '-') {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  std::optional<long> value = decimalnumber(digits);
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

std::string_view memoperand(const Line* line) {
  std::string_view name = insnname(line);
  std::string_view text = line->text;
  if (name == "bset" || name == "bclr" || name == "brset" || name == "brclr" || name == "btst") {
    std::size_t comma = text.find(',');
    // A bit name (an equate of a byte and a bit) stands for both: alone, or before the label.
    if (!text.empty() && (text[0] < '0' || text[0] > '9')) return text.substr(0, comma);
    if (comma == std::string_view::npos) return {};
    text.remove_prefix(comma + 1);
    // For brset "3,flag,L5" this leaves "flag". The view points into the line's text and must not
    // outlive it.
    return text.substr(0, text.find(','));
  }
  return text;
}

namespace {

// The absolute byte an operand names: an equate's name or a number, with an offset added.
std::optional<long> absolutebyte(const OptContext& ctx, std::string_view operand) {
  // The search starts at 1 so that a leading sign stays with the base: "-5+3" splits into -5 and
  // 3.
  std::size_t sign = operand.find_first_of("+-", 1);
  std::string_view base = operand.substr(0, sign);
  long offset = 0;
  if (sign != std::string_view::npos) {
    std::optional<long> digits = decimalnumber(operand.substr(sign + 1));
    if (!digits) return std::nullopt;
    offset = operand[sign] == '-' ? -*digits : *digits;
  }
  long address = 0;
  if (auto it = ctx.absolute.find(base); it != ctx.absolute.end()) {
    address = it->second;
  } else if (std::optional<long> number = decimalnumber(base.starts_with('-') ? base.substr(1) : base)) {
    address = base.starts_with('-') ? -*number : *number;
  } else {
    return std::nullopt;
  }
  // Added as the machine adds, round: two spellings of one byte still meet, and no sum of
  // large numbers overflows.
  return static_cast<long>(static_cast<unsigned long>(address) + static_cast<unsigned long>(offset));
}

}  // namespace

// Equal spelling is enough; otherwise both operands must resolve to one address. With porta
// equated to 0, "porta+1" touches "1".
bool touches(const OptContext& ctx, const Line* line, std::string_view operand) {
  if (!isinsn(line) || operand.empty()) return false;
  std::string_view mine = memoperand(line);
  if (mine == operand) return true;
  if (mine.empty() || ctx.absolute.empty()) return false;
  std::optional<long> a = absolutebyte(ctx, mine), b = absolutebyte(ctx, operand);
  return a && b && *a == *b;
}

bool indexed(const Line* line) {
  if (!isinsn(line) || (line->kind & kBareCall)) return false;
  // Only the operand text is asked, so the X that stx stores does not make it indexed.
  std::uint16_t used = 0, set = 0;
  operandregs(line->text, used, set);
  return used & rX;
}

}  // namespace co05
