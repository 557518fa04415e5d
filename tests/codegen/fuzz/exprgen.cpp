// The expression generator and its model of the target's integer C (see exprgen.h).
#include "tests/codegen/fuzz/exprgen.h"

#include <array>
#include <iterator>

namespace fuzz {

namespace {

// Builds a random C program for a target with 16-bit int and 32-bit long, and computes beside each
// term the value the target should give. The constructor does the generating: each term carries
// its text, type, value and the globals it reads, and wrap() brings values back into a type's
// range. Globals keep their modelled values from one check to the next, so checks must run in the
// order they were generated. Subterms gather in parts_ and move into their check, from which
// narrowed() and reproducer() build smaller programs that start from the values saved in
// check.before.
struct TypeRow {
  Type type;
  const char* name;
  int bits;
  bool issigned;
};
// row() indexes this table with the enumerator's integer value, so the rows must stand in
// enumerator order. Plain char is modelled as signed.
constexpr TypeRow kTypes[] = {
    {Type::schar, "signed char", 8, true},  {Type::uchar, "unsigned char", 8, false},
    {Type::pchar, "char", 8, true},         {Type::sint, "int", 16, true},
    {Type::uint, "unsigned", 16, false},    {Type::slong, "long", 32, true},
    {Type::ulong, "unsigned long", 32, false},
};
// Catches a missing or extra row, but not two rows in the wrong order.
static_assert(std::size(kTypes) == 7);

constexpr const TypeRow& row(Type type) { return kTypes[static_cast<int>(type)]; }
constexpr int bits(Type type) { return row(type).bits; }
constexpr bool issigned(Type type) { return row(type).issigned; }

// Integer promotion: the chars become int; int holds all their values.
Type promote(Type type) { return bits(type) < 16 ? Type::sint : type; }

// The usual arithmetic conversions with 16-bit int and 32-bit long: long holds every
// unsigned int, so long with unsigned is long.
Type common(Type a, Type b) {
  // After promotion four types remain, so testing them from the highest rank down settles the
  // result: signed char with unsigned char gives int, int with unsigned gives unsigned.
  a = promote(a);
  b = promote(b);
  if (a == Type::ulong || b == Type::ulong) return Type::ulong;
  if (a == Type::slong || b == Type::slong) return Type::slong;
  if (a == Type::uint || b == Type::uint) return Type::uint;
  return Type::sint;
}

// The shifts are done in 64 bits, so the 32-bit types' limits fit: signed char gives -128 here,
// and unsigned long gives 4294967295 in greatest().
std::int64_t least(Type type) { return issigned(type) ? -(std::int64_t{1} << (bits(type) - 1)) : 0; }
std::int64_t greatest(Type type) {
  return issigned(type) ? (std::int64_t{1} << (bits(type) - 1)) - 1 : (std::int64_t{1} << bits(type)) - 1;
}

std::string paren(const std::string& text) { return "(" + text + ")"; }

std::set<int> both(const Term& a, const Term& b) {
  std::set<int> uses = a.uses;
  uses.insert(b.uses.begin(), b.uses.end());
  return uses;
}

// The value of `a op b` in the common type `type`; false when C leaves it undefined.
bool arithmetic(const std::string& op, Type type, std::int64_t a, std::int64_t b, std::int64_t& result) {
  // Converting the operands first gives mixed signs their C meaning: in unsigned, -1 becomes
  // 65535, so -1 < 1u yields 0.
  a = wrap(type, a);
  b = wrap(type, b);
  // Unsigned 64-bit arithmetic keeps the host free of signed overflow, as the product of two large
  // unsigned long values can exceed int64. The low bits are still right: 65535u * 65535u is
  // 4294836225, which wraps to 1.
  auto ua = static_cast<std::uint64_t>(a), ub = static_cast<std::uint64_t>(b);
  if (op == "+") result = static_cast<std::int64_t>(ua + ub);
  else if (op == "-") result = static_cast<std::int64_t>(ua - ub);
  else if (op == "*") result = static_cast<std::int64_t>(ua * ub);
  else if (op == "&") result = a & b;
  else if (op == "|") result = a | b;
  else if (op == "^") result = a ^ b;
  else if (op == "/" || op == "%") {
    // Besides a zero divisor, the lowest signed value by -1 is refused, because the quotient does
    // not fit: -32768 / -1 would be 32768. The remainder is refused with it.
    if (b == 0 || (issigned(type) && a == least(type) && b == -1)) return false;
    result = op == "/" ? a / b : a % b;  // both truncate toward zero, as C does
  } else if (op == "<<") {
    if (b < 0 || b >= bits(type)) return false;
    result = static_cast<std::int64_t>(ua << b);
  } else if (op == ">>") {
    if (b < 0 || b >= bits(type)) return false;
    result = a >> b;  // arithmetic for negative values, as the target shifts them
  } else if (op == "<") result = a < b;
  else if (op == "<=") result = a <= b;
  else if (op == ">") result = a > b;
  else if (op == ">=") result = a >= b;
  else if (op == "==") result = a == b;
  else if (op == "!=") result = a != b;
  else return false;
  // Comparison results of 0 and 1 pass through unchanged; binary() is what relabels them as int.
  result = wrap(type, result);
  return true;
}

bool comparison(const std::string& op) {
  return op == "<" || op == "<=" || op == ">" || op == ">=" || op == "==" || op == "!=";
}

}  // namespace

// Keeps the low bits of the value and, for a signed type with the top bit set, subtracts 2 to the
// width. For signed char, 200 has its top bit set and becomes 200 - 255 - 1 = -56.
std::int64_t wrap(Type type, std::int64_t value) {
  auto mask = (std::uint64_t{1} << bits(type)) - 1;
  auto low = static_cast<std::uint64_t>(value) & mask;
  if (issigned(type) && (low >> (bits(type) - 1)) != 0) return static_cast<std::int64_t>(low) - static_cast<std::int64_t>(mask) - 1;
  return static_cast<std::int64_t>(low);
}

// Writes a constant whose C type is the promoted type, so a signed char prints as a plain int
// constant. Negative values are parenthesized so that they can follow any operator.
std::string literal(Type type, std::int64_t value) {
  type = promote(type);
  static const char* const kSuffix[] = {"", "", "", "", "u", "L", "UL"};
  std::string suffix = kSuffix[static_cast<int>(type)];
  // The lowest value cannot be written directly: 32768 does not fit a 16-bit int and would become
  // a long constant. So -32768 is written (-32767-1). The signedness test keeps an unsigned 0,
  // which is also that type's least value, out of this branch.
  if (value == least(type) && issigned(type))
    return "(-" + std::to_string(-value - 1) + suffix + "-1)";
  if (value < 0) return "(-" + std::to_string(-value) + suffix + ")";
  return std::to_string(value) + suffix;
}

ExprGen::ExprGen(unsigned seed, Shapes shapes, int functions, int checksper) : random_(seed), shapes_(shapes) {
  // Three globals of each type.
  for (const auto& t : kTypes)
    for (int n = 0; n < 3 && allowed(t.type); ++n) {
      static const char* const kPrefix[] = {"sc", "uc", "pc", "si", "ui", "sl", "ul"};
      globals_.push_back({kPrefix[static_cast<int>(t.type)] + std::to_string(n), t.type, edge(t.type)});
    }
  // Statements change the globals while the checks are generated, so the starting values for the
  // declarations must be copied first.
  std::vector<std::int64_t> initial;
  for (const auto& g : globals_) initial.push_back(g.value);
  std::string body;
  for (int f = 0; f < functions; ++f) {
    body += "\nint f" + std::to_string(f) + "(void)\n{\n";
    for (int c = 0; c < checksper; ++c) {
      Check check;
      // Saved before the check is generated, since a statement updates its global at once; this
      // lets the check be replayed alone.
      for (const auto& g : globals_) check.before.push_back(g.value);
      parts_.clear();
      bool isstatement = pick(4) == 0;
      Term whole = isstatement ? statement() : expression(0);
      // When assignment values may not be used, the statement stands alone and its global is
      // tested afterwards. statement() has left the index of that global in target_.
      if (isstatement && !shapes_.assignvalue) {
        check.target = globals_[target_].name;
        check.after = globals_[target_].value;
      }
      // The whole term must come last, because checkline() recognizes it by its place. An
      // expression that went through keep() is therefore in the list twice.
      parts_.push_back(whole);
      check.parts = std::move(parts_);
      checks_.push_back(std::move(check));
      // The size is taken after the push, so numbers start at 1 and run on across functions. A
      // return of 0 is left to mean that every check passed.
      body += checkline(checks_.back(), checks_.back().parts.back(), checks_.size());
    }
    body += "\treturn 0;\n}\n";
  }
  program_ = "/* seed " + std::to_string(seed) + " */\n" + declarations(initial, nullptr) + body +
             "\nint main(void)\n{\n\tint r;\n\n";
  for (int f = 0; f < functions; ++f) program_ += "\tr = f" + std::to_string(f) + "();\n\tif (r) return r;\n";
  program_ += "\treturn 0;\n}\n";
}

// With a null set every global is declared, one to a line; with a set, just the members, all on
// one line. The values run parallel to globals_.
std::string ExprGen::declarations(const std::vector<std::int64_t>& values, const std::set<int>* only) const {
  std::string text;
  for (std::size_t g = 0; g < globals_.size(); ++g) {
    if (only && !only->count(static_cast<int>(g))) continue;
    text += std::string(row(globals_[g].type).name) + " " + globals_[g].name + " = " + literal(globals_[g].type, values[g]) + ";";
    text += only ? " " : "\n";
  }
  return text;
}

// `if ((term) != VALUE) return K;`, or for a statement that stands alone the statement and
// the check of its global.
std::string ExprGen::checkline(const Check& check, const Term& term, std::size_t k) const {
  std::string value = literal(term.type, term.value), number = std::to_string(k);
  // The test compares addresses, so the term must be passed as a reference into check.parts; a
  // copy of the whole statement would be treated as an expression. The value tested is the
  // global's after the statement, which for x++ differs from the term's own value.
  if (!check.target.empty() && &term == &check.parts.back())
    return "\t" + term.text + ";\n\tif (" + check.target + " != " + literal(term.type, check.after) + ") return " + number + ";\n";
  return "\tif ((" + term.text + ") != " + value + ") return " + number + ";\n";
}

// Operands are kept before the terms built from them, so the first failing number points to an
// innermost wrong term. The subterms have no side effects; the one part that can change a global
// comes last.
std::string ExprGen::narrowed(const Check& check) const {
  std::string text = declarations(check.before, nullptr) + "\nint main(void)\n{\n";
  for (std::size_t i = 0; i < check.parts.size(); ++i) text += checkline(check, check.parts[i], i + 1);
  return text + "\treturn 0;\n}\n";
}

// Declares just the globals the term uses and turns tabs and newlines into spaces, so the whole
// program fits on one line.
std::string ExprGen::reproducer(const Check& check, const Term& term) const {
  std::string line = checkline(check, term, 1);
  for (char& c : line)
    if (c == '\t' || c == '\n') c = ' ';
  return declarations(check.before, &term.uses) + "int main(void) {" + line + "return 0; }";
}

// Edges of the type's range, bits alone, small numbers and a few at random.
std::int64_t ExprGen::edge(Type type) {
  std::int64_t value;
  switch (pick(9)) {
    case 0: value = 0; break;
    case 1: value = 1; break;
    case 2: value = -1; break;
    case 3: value = least(type); break;
    case 4: value = greatest(type); break;
    case 5: value = std::int64_t{1} << (bits(type) - 1); break;
    case 6: value = std::int64_t{1} << pick(static_cast<unsigned>(bits(type))); break;
    case 7: value = static_cast<std::int64_t>(pick(201)) - 100; break;
    default: value = static_cast<std::int64_t>(random_()); break;
  }
  // The cases ignore the type's range and rely on this: for unsigned, -1 becomes 65535, and for
  // signed char the top bit alone, 128, becomes -128.
  return wrap(type, value);
}

Term ExprGen::keep(Term term) {
  parts_.push_back(term);
  return term;
}

// A non-negative constant of int, unsigned, long or unsigned long.
Term ExprGen::constant() {
  static constexpr Type kTypesOf[] = {Type::sint, Type::uint, Type::slong, Type::ulong};
  Type type = kTypesOf[pick(4)];
  while (!allowed(type)) type = kTypesOf[pick(4)];
  std::int64_t value = edge(type);
  // Maps a negative value to a non-negative one without leaving the range: -1 becomes 0 and -32768
  // becomes 32767, where plain negation would give 32768.
  if (value < 0) value = -(value + 1);
  return {literal(type, value), type, value, {}};
}

Term ExprGen::variable() {
  int g = static_cast<int>(pick(static_cast<unsigned>(globals_.size())));
  return {globals_[static_cast<std::size_t>(g)].name, globals_[static_cast<std::size_t>(g)].type,
          globals_[static_cast<std::size_t>(g)].value, {g}};
}

// expression = variable | constant | unary expression | "(" type ")" expression
//            | expression binary expression | expression "?" expression ":" expression
Term ExprGen::expression(int depth) {
  // From depth 3 on, kind 0 forces a constant or variable, which ends the recursion.
  unsigned kind = depth >= 3 ? 0 : pick(12);
  if (kind < 2) return pick(4) == 0 ? constant() : variable();
  if (kind < 3) {
    Term inner = expression(depth + 1);
    Type type = promote(inner.type);
    switch (pick(3)) {
      case 0: return keep({"-" + paren(inner.text), type, wrap(type, -inner.value), inner.uses});
      case 1: return keep({"~" + paren(inner.text), type, wrap(type, ~inner.value), inner.uses});
      default: return keep({"!" + paren(inner.text), Type::sint, inner.value == 0, inner.uses});
    }
  }
  if (kind < 4) {
    Term inner = expression(depth + 1);
    Type type = kTypes[pick(std::size(kTypes))].type;
    while (!allowed(type)) type = kTypes[pick(std::size(kTypes))].type;
    return keep({paren(std::string(row(type).name)) + paren(inner.text), type, wrap(type, inner.value), inner.uses});
  }
  // With conditionals switched off, this kind falls through to the logical operators below.
  if (kind < 5 && shapes_.conditional) {
    Term test = expression(depth + 1), yes = expression(depth + 1), no = expression(depth + 1);
    Type type = common(yes.type, no.type);
    // A carrier for the merged uses of both branches, since both() takes two terms.
    Term pair{"", Type::sint, 0, both(yes, no)};
    std::set<int> uses = both(test, pair);
    // The chosen branch is converted to the common type of both: 1 ? -1 : 1u has the value 65535.
    return keep({paren(test.text) + " ? " + paren(yes.text) + " : " + paren(no.text), type,
                 wrap(type, test.value ? yes.value : no.value), uses});
  }
  if (kind < 6) {
    Term left = expression(depth + 1), right = expression(depth + 1);
    bool isand = pick(2) == 0;
    // Both operands are evaluated in the model though C may skip the right one; expressions have
    // no side effects, so the result is the same.
    std::int64_t value = isand ? (left.value && right.value) : (left.value || right.value);
    return keep({paren(left.text) + (isand ? " && " : " || ") + paren(right.text), Type::sint, value, both(left, right)});
  }
  if (kind < 7) return shift(depth);
  return binary(depth);
}

// expression binary expression, tried again with other operands when C leaves it undefined.
Term ExprGen::binary(int depth) {
  static const char* const kOperators[] = {"+", "-", "*", "/", "%", "&", "|", "^", "<", "<=", ">", ">=", "==", "!="};
  for (;;) {
    std::string op = kOperators[pick(std::size(kOperators))];
    if (!shapes_.divide && (op == "/" || op == "%")) continue;
    if (!shapes_.multiply && op == "*") continue;
    // A rejected attempt has already added its operands' subterms to parts_; cutting back to this
    // mark keeps them out of the check.
    std::size_t mark = parts_.size();
    Term left = expression(depth + 1), right = expression(depth + 1);
    Type type = common(left.type, right.type);
    std::int64_t value;
    if (!arithmetic(op, type, left.value, right.value, value)) {
      parts_.resize(mark);
      continue;
    }
    return keep({paren(left.text) + " " + op + " " + paren(right.text), comparison(op) ? Type::sint : type, value,
                 both(left, right)});
  }
}

// A shift by a constant below the promoted width, or by an expression masked into it.
Term ExprGen::shift(int depth) {
  Term left = expression(depth + 1);
  Type type = promote(left.type);
  bool isleft = pick(2) == 0;
  Term count;
  if (shapes_.shiftvar && pick(2) == 0) {
    Term inner = expression(depth + 1);
    // The width is a power of two, so the mask brings any value into range: for a 16-bit left
    // operand the mask is 15, and -1 & 15 gives 15.
    std::int64_t mask = bits(type) - 1;
    Type masked = common(inner.type, Type::sint);
    count = keep({paren(inner.text) + " & " + std::to_string(mask), masked, wrap(masked, inner.value) & mask, inner.uses});
  } else {
    std::int64_t n = pick(static_cast<unsigned>(bits(type)));
    count = {std::to_string(n), Type::sint, n, {}};
  }
  std::int64_t value;
  // The result needs no test, because both ways of making the count keep it from 0 to the width
  // less one, which arithmetic() accepts.
  arithmetic(isleft ? "<<" : ">>", type, left.value, count.value, value);
  return keep({paren(left.text) + (isleft ? " << " : " >> ") + paren(count.text), type, value, both(left, count)});
}

// A compound assignment, an assignment or an increment of a global, as an expression whose
// value is checked; the global takes its new value.
Term ExprGen::statement() {
  static const char* const kOperators[] = {"+", "-", "*", "/", "%", "&", "|", "^", "<<", ">>", "=", "++", "--"};
  for (;;) {
    std::string op = kOperators[pick(std::size(kOperators))];
    if (!shapes_.divide && (op == "/" || op == "%")) continue;
    if (!shapes_.multiply && op == "*") continue;
    std::size_t mark = parts_.size();
    Term target = variable();
    // A variable's uses hold exactly one index, its own.
    target_ = static_cast<std::size_t>(*target.uses.begin());
    auto& global = globals_[target_];
    if (op == "++" || op == "--") {
      bool prefix = pick(2) == 0;
      std::int64_t after = wrap(global.type, global.value + (op == "++" ? 1 : -1));
      // The prefix form yields the new value and the postfix form the old one, while the global
      // takes the new value either way.
      Term term{prefix ? op + global.name : global.name + op, global.type, prefix ? after : global.value, target.uses};
      global.value = after;
      return term;
    }
    Term right;
    if (op == "<<" || op == ">>") {
      std::int64_t n = pick(static_cast<unsigned>(bits(promote(global.type))));
      right = {std::to_string(n), Type::sint, n, {}};
    } else {
      right = expression(1);
    }
    std::int64_t value = right.value;
    if (op != "=") {
      // A shift takes its type from the promoted left operand alone; the other operators use the
      // common type of both sides.
      Type type = op == "<<" || op == ">>" ? promote(global.type) : common(global.type, right.type);
      if (!arithmetic(op, type, global.value, right.value, value)) {
        parts_.resize(mark);
        continue;
      }
    }
    // The operation is done in the wider type and then narrowed to the global's: an unsigned char
    // of 200 with += 100 gives 300 in int and stores 44. The global is written after the last
    // possible retry, so a rejected attempt leaves it unchanged.
    value = wrap(global.type, value);
    global.value = value;
    return {global.name + " " + (op == "=" ? "" : op) + "= " + paren(right.text), global.type, value,
            both(target, right)};
  }
}

}  // namespace fuzz
