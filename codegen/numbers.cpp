// Number texts, label names and the packing of floating constants into the target's format.
#include <bit>
#include <cstdio>

#include "codegen/context.h"
#include "codegen/messages.h"

namespace cg05 {

std::string numtext(std::int64_t value, int radix) {
  bool sign = radix < 0;
  unsigned base = radix == 0 ? 10 : static_cast<unsigned>(sign ? -radix : radix);
  bool negative = sign && value < 0;
  std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string digits;
  do {
    unsigned d = static_cast<unsigned>(u % base);
    digits.insert(digits.begin(), static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10));
    u /= base;
  } while (u);
  return negative ? "-" + digits : digits;
}

std::string labelname(std::uint32_t n) {
  std::string text = ">";
  do {
    text += static_cast<char>('0' + (n & 7));
    n >>= 3;
  } while (n);
  return text;
}

namespace {

constexpr int kDoubleBias = 1023, kFloatBias = 127;
constexpr int kDoubleMantissa = 52, kFloatMantissa = 23;
constexpr std::uint32_t kFloatInfinity = 0x7F800000;

std::vector<std::int16_t> words(std::uint64_t bits, int count) {
  std::vector<std::int16_t> out;
  for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<std::int16_t>(bits >> (16 * i)));
  return out;
}

}  // namespace

// A single keeps the top 23 mantissa bits; the rest is dropped, not rounded. Zeros keep their
// sign; a value too large for a single, or so small that no bit of it is left, is reported
// rather than given a wrapped exponent.
std::vector<std::int16_t> packreal(CgContext& ctx, double value, bool isdouble) {
  auto bits = std::bit_cast<std::uint64_t>(value);
  if (isdouble) return words(bits, 4);
  std::uint32_t sign = static_cast<std::uint32_t>(bits >> 63) << 31;
  int exponent = static_cast<int>((bits >> kDoubleMantissa) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << kDoubleMantissa) - 1);
  constexpr int drop = kDoubleMantissa - kFloatMantissa;
  auto outofrange = [&](std::uint32_t packed) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    reporterr(ctx, CgMsg::realrange, text);
    return words(sign | packed, 2);
  };
  if (exponent == 0 && mantissa == 0) return words(sign, 2);
  if (exponent == 0x7FF) {  // infinity stays infinity, a NaN stays a NaN
    std::uint32_t m = static_cast<std::uint32_t>(mantissa >> drop);
    return words(sign | kFloatInfinity | m | (mantissa && !m ? 1 : 0), 2);
  }
  int e = exponent - kDoubleBias + kFloatBias;
  if (e >= 0xFF) return outofrange(kFloatInfinity);
  if (e <= 0) {
    // Below the normal range: the single's denormal, while any bit of the value is left.
    std::uint64_t significand = mantissa | (std::uint64_t{1} << kDoubleMantissa);
    int shift = drop + 1 - e;
    std::uint64_t m = shift >= 64 ? 0 : significand >> shift;
    if (m == 0) return outofrange(0);
    return words(sign | static_cast<std::uint32_t>(m), 2);
  }
  return words(sign | static_cast<std::uint32_t>(e) << kFloatMantissa | static_cast<std::uint32_t>(mantissa >> drop), 2);
}

}  // namespace cg05
