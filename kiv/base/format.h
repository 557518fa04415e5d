// The debugger's formatter: its own conversion language for numbers, addresses and values.
//
// A conversion is '%', an optional '-' or '+' with a fill character, a width, a precision,
// a modifier (h hexadecimal, o octal, u unsigned decimal, z binary, a raw bytes) and a
// conversion letter (x b p f d c s i l). `fmtout` walks the format and hands the text in
// pieces to a sink; padding goes one character per piece. Arguments are `FmtArg` slots:
// numbers, text pointers and doubles; a missing or mismatched argument reads as 0 or empty.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace kiv {

struct FmtArg {
  enum class Kind : std::uint8_t { number, text, real };
  Kind kind = Kind::number;
  std::int32_t number = 0;
  const char* text = nullptr;
  double real = 0;

  template <std::integral T>
  FmtArg(T v) : kind(Kind::number), number(static_cast<std::int32_t>(v)) {}
  FmtArg(const char* p) : kind(Kind::text), text(p) {}
  FmtArg(const unsigned char* p) : kind(Kind::text), text(reinterpret_cast<const char*>(p)) {}
  FmtArg(const std::string& s) : kind(Kind::text), text(s.c_str()) {}
  FmtArg(double v) : kind(Kind::real), real(v) {}
};

using FmtSink = std::function<void(std::string_view)>;

// Formats into the sink.
void fmtout(const FmtSink& sink, std::string_view format, std::span<const FmtArg> args);

// Formats into a string.
std::string fmtstring(std::string_view format, std::initializer_list<FmtArg> args = {});

// Formats into a buffer of `size` characters; stores at most size characters, adds no
// terminator and returns the number stored.
std::size_t fmtbuf(char* buffer, std::size_t size, std::string_view format,
                   std::initializer_list<FmtArg> args = {});

}  // namespace kiv
