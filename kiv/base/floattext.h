// Floating-point text of the debugger, made without the C library's formatted output.
//
// `gendigits` scales a value into [0.1, 1) with a table of powers of ten and takes its
// decimal digits one by one; `dtofix` and `dtoexp` lay those digits out as fixed-point or
// exponent text with at most 17 significant digits: the digits are first rounded to 16 to
// clear the noise of scaling, then cut to the requested count without further rounding.
// Infinities and NaN are written as "inf" and "nan". `buftod` reads a number.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kiv {

// Writes n decimal digits of |x| into digits and returns the decimal exponent e
// (|x| = 0.d1d2... times 10^e); x must be finite.
int gendigits(char* digits, double x, int n);
// Fixed-point text with `decimals` decimals; integer digits beyond `maxint` are dropped.
std::string dtofix(double x, int maxint, int decimals);
// Exponent text with `intdigits` digits before the point and `decimals` after it.
std::string dtoexp(double x, int intdigits, int decimals);
// x times 10^e.
double dscale10(double x, int e);
// Reads a floating-point number; returns the characters used.
std::size_t buftod(std::string_view text, double& value);
// For a positive finite x: scales x into [0.5, 1) and returns the power of two taken out.
// Other values are left as they are and give 0.
int normhalf(double& x);
// x times 2^e.
double scale2(double x, int e);

}  // namespace kiv
