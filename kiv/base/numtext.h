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

}  // namespace kiv
