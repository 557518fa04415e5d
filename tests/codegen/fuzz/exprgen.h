// Random C programs of integer expressions over globals, with their values worked out here.
//
// From a seed, `ExprGen` declares globals of the six integer types (and plain char, signed on
// this target) holding edge values (0, 1, -1, the least and greatest, the sign bit alone,
// powers of two), and writes checks `if ((expr) != VALUE) return K;` over them, spread over
// functions that main calls in turn; main returns 0 when every check held, else the number
// of the first that failed. Each value is computed by an exact model of the target's C: char
// 8 bits, int 16, long 32, two's complement wrapping, the usual arithmetic conversions with
// 16-bit int, arithmetic right shifts of negative values. Nothing undefined is written: no
// division by zero, no least value divided by -1, shift counts below the promoted width;
// side effects (compound assignments, ++ and --) stand only at the top of a check.
//
// Each check also keeps its subexpressions (innermost first) and the globals' values before
// it, so that a failing check can be cut down to the smallest subexpression that goes wrong:
// `narrowed` writes one program of those subexpressions' checks, `reproducer` one line of C.
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fuzz {

enum class Type { schar, uchar, pchar, sint, uint, slong, ulong };

// A piece of C with its type, its value (held in the type's range) and the globals it reads.
struct Term {
  std::string text;
  Type type = Type::sint;
  std::int64_t value = 0;
  std::set<int> uses;
};

// What a check needs to be run again alone.
struct Check {
  std::vector<std::int64_t> before;  // every global's value before the check
  std::vector<Term> parts;           // its subexpressions, innermost first; the whole check last
  std::string target;                // the global a statement updates, when it stands alone
  std::int64_t after = 0;            // and that global's value after it
};

// Shapes that can be left out of the programs (a known fault that would hide others).
struct Shapes {
  bool divide = true;     // / % and their compound assignments
  bool multiply = true;   // * and *=
  bool shiftvar = true;   // shift counts that are expressions, not constants
  bool conditional = true;  // ?:
  bool assignvalue = true;  // an assignment's value checked, not the global after it
  unsigned types = 0x7f;    // the types of globals, constants and casts: bit N for Type N
};

class ExprGen {
 public:
  ExprGen(unsigned seed, Shapes shapes = {}, int functions = 5, int checksper = 8);

  // The whole program.
  const std::string& program() const { return program_; }
  // Check K (1-based), as main's value names it.
  const Check& check(int k) const { return checks_.at(static_cast<std::size_t>(k - 1)); }
  int checks() const { return static_cast<int>(checks_.size()); }
  // A program whose main returns the number of the first of `check`'s subexpressions (innermost
  // first) whose value is wrong, with the globals as they were before it.
  std::string narrowed(const Check& check) const;
  // One line of C: the globals `term` reads, and a main returning 1 when its value is wrong.
  std::string reproducer(const Check& check, const Term& term) const;

 private:
  struct Global {
    std::string name;
    Type type;
    std::int64_t value;
  };

  bool allowed(Type type) const { return shapes_.types >> static_cast<int>(type) & 1; }
  unsigned pick(unsigned n) { return static_cast<unsigned>(random_() % n); }
  std::int64_t edge(Type type);
  Term constant();
  Term variable();
  Term expression(int depth);
  Term binary(int depth);
  Term shift(int depth);
  Term statement();
  std::string checkline(const Check& check, const Term& term, std::size_t k) const;
  std::string declarations(const std::vector<std::int64_t>& values, const std::set<int>* only) const;
  Term keep(Term term);

  std::mt19937 random_;
  Shapes shapes_;
  std::vector<Global> globals_;
  std::vector<Check> checks_;
  std::vector<Term> parts_;  // the current check's subexpressions
  std::size_t target_ = 0;   // the global the last statement updated
  std::string program_;
};

// The C spelling of `value` as a constant of `type` (int at least), e.g. 40000u, (-32767-1).
std::string literal(Type type, std::int64_t value);
// `value` converted to `type`: wrapped into its range.
std::int64_t wrap(Type type, std::int64_t value);

}  // namespace fuzz
