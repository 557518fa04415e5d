// Integer reading and writing and escape decoding for the debugger's own number syntax.
//
// `readcnumber` reads every C-style number of the debugger (its commands, its expressions and
// the windows' fields) and tells an overflow; the buftol family keeps the low bits of its width,
// as the debugger has always done. Writers build digits from the least significant end.
#include "kiv/base/numtext.h"

#include <algorithm>

namespace kiv {
namespace {

// Converts integers between text and 16- or 32-bit values and decodes backslash escapes. The
// readers go through readinteger, which skips leading control characters, takes the sign and
// leaves prefix and digits to readcnumber. The writers go through writeinteger, which settles
// signedness before writeunsigned makes the digits. No state is kept between calls; a caller moves
// on by the returned count, or by the position escchar advances.
std::size_t skipcontrol(std::string_view text, std::size_t i) {
  while (i < text.size() &&
         (static_cast<unsigned char>(text[i]) <= 32 || static_cast<unsigned char>(text[i]) == 127))
    ++i;
  return i;
}

// number = blanks [sign] [prefix] digits ["l" | "L"]
template <typename Unsigned>
std::size_t readinteger(std::string_view text, Unsigned& out, int base) {
  // readcnumber takes neither blanks nor a sign, so both are consumed here and counted in the
  // result. With base 1, "-0x10" uses five characters and gives -16.
  std::size_t i = skipcontrol(text, 0);
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  CNumber number = readcnumber(text.substr(std::min(i, text.size())), base);
  i += number.used;
  // The cast drops the bits above the target width without an error: "70000" read into 16 bits
  // gives 4464.
  auto value = static_cast<Unsigned>(number.value);
  out = negative ? static_cast<Unsigned>(0 - value) : value;
  // The suffix is looked for only after the digits stop; in bases from 22 up an 'l' is itself a
  // digit and has already been read.
  if (i < text.size() && (text[i] == 'l' || text[i] == 'L')) ++i;
  return i;
}

std::string writeunsigned(std::uint32_t value, int base) {
  if (base < 2 || base > 36) base = 10;
  // Base 2 needs the most room, 32 digits for a 32-bit value.
  char digits[33];
  int n = 0;
  // The test comes after the first digit so that zero is written as "0" and not as an empty text.
  do {
    int d = static_cast<int>(value % static_cast<std::uint32_t>(base));
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    value /= static_cast<std::uint32_t>(base);
  } while (value != 0);
  std::reverse(digits, digits + n);
  return std::string(digits, static_cast<std::size_t>(n));
}

template <typename Signed, typename Unsigned>
std::string writeinteger(Unsigned value, int base) {
  if (base >= 1) return writeunsigned(value, base);
  base = base == 0 ? 10 : -base;
  // Signed selects which bit is the sign: 0xFFFF in base 0 gives "-1" through itobuf but "65535"
  // through ltobuf. Negating in the unsigned type also handles the lowest value, so 0x8000 on 16
  // bits gives "-32768".
  if (static_cast<Signed>(value) < 0) {
    std::string out(1, '-');
    out += writeunsigned(static_cast<Unsigned>(0 - value), base);
    return out;
  }
  return writeunsigned(value, base);
}

}  // namespace

int digitvalue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // 99 is above every accepted base, so the single test against the base in readcnumber stops at
  // foreign characters and at digits too large for the base alike.
  return 99;
}

CNumber readcnumber(std::string_view text, int base) {
  auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
  const bool hexprefix = at(0) == '0' && (at(1) == 'x' || at(1) == 'X');
  CNumber number;
  std::size_t i = 0;
  if (base == 1) {
    if (hexprefix) {
      base = 16;
      // The prefix counts as used even when no hexadecimal digit follows: "0x" alone gives used 2,
      // digits 0 and value 0, so a caller must look at digits to know whether a number was there.
      i = 2;
    } else if (at(0) == '0' && (at(1) == 'b' || at(1) == 'B') && (at(2) == '0' || at(2) == '1')) {
      base = 2;
      i = 2;
    } else {
      // The leading 0 is not skipped but read as a digit. "0b2" also lands here, reads only the
      // "0" and stops at the 'b'.
      base = at(0) == '0' ? 8 : 10;
    }
  } else if (base == 16 && hexprefix) {
    i = 2;
  }
  if (base < 2 || base > 36) base = 10;
  number.base = base;
  // At most 36 times a 32-bit value plus a digit: the sum fits 64 bits before it is cut.
  std::uint64_t value = 0;
  for (int d; i < text.size() && (d = digitvalue(text[i])) < base; ++i, ++number.digits) {
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    // Once set, the flag stays set while the remaining digits are still consumed: "4294967296"
    // ends with value 0, overflow true and all ten characters used.
    if (value > 0xFFFFFFFFu) number.overflow = true;
    value &= 0xFFFFFFFFu;
  }
  number.value = static_cast<std::uint32_t>(value);
  number.used = i;
  return number;
}

std::size_t buftos(std::string_view text, std::int16_t& value, int base) {
  std::uint16_t v = 0;
  std::size_t used = readinteger(text, v, base);
  value = static_cast<std::int16_t>(v);
  return used;
}

std::size_t buftol(std::string_view text, std::int32_t& value, int base) {
  std::uint32_t v = 0;
  std::size_t used = readinteger(text, v, base);
  value = static_cast<std::int32_t>(v);
  return used;
}

std::string ltobuf(std::uint32_t value, int base) {
  return writeinteger<std::int32_t, std::uint32_t>(value, base);
}

std::string itobuf(std::uint16_t value, int base) {
  return writeinteger<std::int16_t, std::uint16_t>(value, base);
}

std::int16_t escchar(std::string_view text, std::size_t& pos, std::string_view extra) {
  // A backslash that ends the text stands for itself, and pos stays on it.
  if (pos + 1 >= text.size()) return '\\';
  char c = text[pos + 1];
  if (c >= '0' && c <= '9') {
    int value = 0;
    // Up to three digits are taken with weight 8, so "\101" gives 65. The digits 8 and 9 are
    // accepted too. pos stops on the last digit, which lets a caller's own loop increment step
    // past the sequence.
    for (int n = 0; n < 3 && pos + 1 < text.size() && text[pos + 1] >= '0' && text[pos + 1] <= '9';
         ++n)
      value = value * 8 + (text[++pos] - '0');
    return static_cast<std::int16_t>(value);
  }
  ++pos;
  static constexpr std::string_view kLetters = "bfnrtv";
  static constexpr char kCodes[] = {8, 12, 10, 13, 9, 11};
  // The letters match in either case, so "\N" is a newline as well; kCodes runs parallel to
  // kLetters. Characters of extra are compared exactly, and only after these letters, so one of
  // "bfnrtv" in extra is not reached.
  char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  if (std::size_t k = kLetters.find(lower); k != std::string_view::npos) return kCodes[k];
  if (std::size_t k = extra.find(c); k != std::string_view::npos)
    return static_cast<std::int16_t>(-1 - static_cast<int>(k));
  return static_cast<std::int16_t>(static_cast<signed char>(c));
}

}  // namespace kiv
