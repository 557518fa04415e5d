// Value display (values.cpp): typed values in the command output, the answer of `eval`,
// `updat` and `mess`, through a display-format letter or the automatic format of their type.
// The part owns the automatic integer mode and the nesting of aggregates being printed; the
// debugger reaches it by `Debugger::values`.
#pragma once

#include <cstdint>
#include <string>

namespace kiv {

class Debugger;
struct ExprResult;
struct VarRecord;

class Values {
 public:
  explicit Values(Debugger& d) : d(d) {}
  Values(const Values&) = delete;
  Values& operator=(const Values&) = delete;

  // A result (each element of an element count "#") through a display-format letter, 0 for
  // the automatic format; `line` puts "    text = value" and a new line. An array, structure
  // or union that a structure window takes (see `Services::showaggregate`) prints nothing.
  void put(const ExprResult& r, char letter);
  void line(const ExprResult& r, char letter);
  std::string intformat(std::uint32_t code) const;  // empty for a code without one
  int setintformat(int command);                    // the menu commands 460 to 463
  // A string in target memory, bounded; quoted: with escapes, in double quotes.
  std::string targetstring(std::uint32_t address, bool quoted);
  static std::string ptrformat(const VarRecord& r);
  static std::string escapechar(std::uint8_t ch);
  static std::string floattext(double x);
  static constexpr int maxdepth = 8;                  // nested aggregates printed inline
  static constexpr std::uint32_t maxelements = 4096;  // elements of one '#' form

 private:
  void putvalue(const ExprResult& r, char letter);
  bool towindow(const ExprResult& r, char letter);

  Debugger& d;
  int intmode = 0;  // automatic integers: 0 decimal, 1 octal, 2 hexadecimal, 4 binary
  int depth = 0;
};

}  // namespace kiv
