// Decimal digit generation and the fixed and exponent layouts of floating-point text.
#include "kiv/base/floattext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kiv/base/numtext.h"

namespace kiv {
namespace {

// Entry k is 10 to the power 2^(k-1), after 1.0.
constexpr double kPowers[10] = {1.0, 1e1, 1e2, 1e4, 1e8, 1e16, 1e32, 1e64, 1e128, 1e256};
constexpr int kPowerExp[10] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 256};
constexpr int kMaxSignificant = 17;

// Digits of a double beyond the 16th carry the noise of the scaling divisions: the
// 18-digit string is rounded to 16 digits before it is laid out, and a carry out of the first
// digit (0.999... becoming 1.000...) raises the exponent.
constexpr int kCleanDigits = 16;

int rounddigits(char* digits, int count) {
  bool up = digits[kCleanDigits] >= '5';
  for (int i = kCleanDigits; i < count; ++i) digits[i] = '0';
  if (!up) return 0;
  for (int i = kCleanDigits - 1; i >= 0; --i) {
    if (digits[i] != '9') {
      ++digits[i];
      return 0;
    }
    digits[i] = '0';
  }
  digits[0] = '1';
  return 1;
}

std::string nonfinite(double x) {
  if (std::isnan(x)) return "nan";
  return x < 0 ? "-inf" : "inf";
}

}  // namespace

int gendigits(char* digits, double x, int n) {
  x = std::fabs(x);
  int e = 0;
  if (x != 0) {
    if (x >= 1) {
      for (int k = 9; k >= 1; --k)
        if (x >= kPowers[k]) {
          x /= kPowers[k];
          e += kPowerExp[k];
        }
      if (x >= 1) {
        x /= 10;
        e += 1;
      }
    } else if (x * 10 < 1) {
      for (int k = 9; k >= 1; --k)
        if (x * kPowers[k] < 1) {
          x *= kPowers[k];
          e -= kPowerExp[k];
        }
    }
  }
  for (int i = 0; i < n; ++i) {
    double t = x * 10;
    int d = static_cast<int>(t);
    x = t - d;
    if (d > 9) {
      d -= 10;
      for (int j = i - 1; j >= 0; --j) {  // carry into the digits already written
        if (digits[j] != '9') {
          ++digits[j];
          break;
        }
        digits[j] = '0';
      }
    }
    digits[i] = static_cast<char>('0' + std::clamp(d, 0, 9));
  }
  return e;
}

namespace {

// The sign, the digits (rounded to 16) and the decimal exponent of a finite value, read out
// one digit at a time; digits past `limit` read as '0'.
struct DigitString {
  explicit DigitString(double x) : negative(!(x >= 0)) {
    e = gendigits(digits, x, 18);
    e += rounddigits(digits, 18);
  }
  char take(int limit) {
    char d = next < limit ? digits[next] : '0';
    ++next;
    return d;
  }
  bool negative;
  char digits[18];
  int e = 0;
  int next = 0;
};

}  // namespace

std::string dtofix(double x, int maxint, int decimals) {
  if (!std::isfinite(x)) return nonfinite(x);
  DigitString d(x);
  std::string out = d.negative ? "-" : "";
  int e = d.e;
  int used = std::min(e + decimals, kMaxSignificant);
  if (e > maxint) {
    d.next = e - maxint;
    e = maxint;
  }
  if (e > 0) {
    for (int i = 0; i < e; ++i) out += d.take(used);
  } else {
    out += '0';
  }
  if (decimals > 0) out += '.';
  int left = decimals;
  for (; e < 0 && left > 0; ++e, --left) out += '0';
  for (; left > 0; --left) out += d.take(used);
  return out;
}

std::string dtoexp(double x, int intdigits, int decimals) {
  if (!std::isfinite(x)) return nonfinite(x);
  DigitString d(x);
  std::string out = d.negative ? "-" : "";
  int n = std::min(intdigits + decimals, kMaxSignificant);
  int e = d.e;
  for (int i = 0; i < intdigits; ++i) {
    out += d.take(n);
    --e;
  }
  if (decimals > 0) {
    out += '.';
    for (int i = 0; i < decimals; ++i) out += d.take(n);
  }
  if (x == 0) e = 0;
  out += 'e';
  out += e >= 0 ? '+' : '-';
  int magnitude = std::abs(e);
  if (magnitude >= 100) out += static_cast<char>('0' + magnitude / 100 % 10);
  out += static_cast<char>('0' + magnitude / 10 % 10);
  out += static_cast<char>('0' + magnitude % 10);
  return out;
}

double dscale10(double x, int e) {
  bool up = e > 0;
  unsigned m = static_cast<unsigned>(up ? e : -e);
  for (int bit = 0; bit < 9; ++bit)
    if (m & (1u << bit)) x = up ? x * kPowers[bit + 1] : x / kPowers[bit + 1];
  // Every further 512 is two steps of 10^256; stop once the value cannot change any more.
  for (unsigned k = m >> 9; k > 0 && x != 0 && std::isfinite(x); --k)
    x = up ? x * kPowers[9] * kPowers[9] : x / kPowers[9] / kPowers[9];
  return x;
}

// real = blanks [sign] digits ["." digits] [("e" | "E") integer]
std::size_t buftod(std::string_view text, double& value) {
  std::size_t i = 0;
  while (i < text.size() &&
         (static_cast<unsigned char>(text[i]) <= 32 || static_cast<unsigned char>(text[i]) == 127))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  double v = 0;
  int exponent = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10 + (text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      v = v * 10 + (text[i] - '0');
      --exponent;
    }
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::int16_t e = 0;
    i += 1 + buftos(text.substr(i + 1), e, 10);
    exponent += e;
  }
  v = dscale10(v, exponent);
  value = negative ? -v : v;
  return i;
}

int normhalf(double& x) {
  if (!(x > 0) || !std::isfinite(x)) return 0;
  int count = 0;
  while (x >= 1) {
    x /= 2;
    ++count;
  }
  while (x < 0.5) {
    x *= 2;
    --count;
  }
  return count;
}

double scale2(double x, int e) { return std::ldexp(x, e); }

}  // namespace kiv
