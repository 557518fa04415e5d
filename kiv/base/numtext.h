// Number and escape texts of the debugger: reading and writing integers in any base.
//
// Texts are read from (pointer, length) views without terminators. Readers skip leading
// control characters and blanks, take a sign, a base prefix in automatic base (base 1:
// "0x" hexadecimal, "0b" binary, a leading 0 octal, else decimal), digits up to the base and
// an optional 'l' or 'L'; they wrap in their width, never fail, and return the number of
// characters used. Writers produce lower-case digits with no prefix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv {

// Reads a 16-bit integer; returns the characters used.
std::size_t buftos(std::string_view text, std::int16_t& value, int base);
// Reads a 32-bit integer; returns the characters used.
std::size_t buftol(std::string_view text, std::int32_t& value, int base);
// Same as buftol (the profile reader's entry).
inline std::size_t txttol(std::string_view text, std::int32_t& value, int base) {
  return buftol(text, value, base);
}

// Writes a 32-bit value: a base below 1 asks for a signed conversion (0 meaning 10, a
// negative base its magnitude); otherwise the value is unsigned. Bases outside 2 to 36
// write decimal.
std::string ltobuf(std::uint32_t value, int base);
// Same on 16 bits.
std::string itobuf(std::uint16_t value, int base);

// Decodes the escape sequence whose backslash stands at `pos`; `pos` ends on its last
// character. A character of `extra` gives -1 - its index there.
std::int16_t escchar(std::string_view text, std::size_t& pos, std::string_view extra = {});

// The value of a digit character in bases up to 36, or 99 for anything else.
int digitvalue(char c);

// An unsigned number at the start of a text, as C and the debugger write it.
struct CNumber {
  std::uint32_t value = 0;  // its low 32 bits
  std::size_t used = 0;     // characters read, prefix and digits
  std::size_t digits = 0;   // digits read (an octal number's leading 0 among them)
  int base = 10;            // the base it was read in
  bool overflow = false;    // the digits passed 32 bits (`value` kept the low ones)
};

// The one reader of C-style numbers. In base 1 (automatic):
//   number = ("0x" | "0X") hex-digits | ("0b" | "0B") binary-digits | "0" octal-digits | decimal-digits
// where "0b" is a prefix only before a binary digit; in base 16 a "0x" prefix is skipped; other
// bases (2 to 36, else 10) read digits alone. Reading stops at the first character that is no
// digit of the base; nothing is skipped before the number and no sign is taken.
CNumber readcnumber(std::string_view text, int base = 1);

}  // namespace kiv
