// The hash of a name for the tools' name tables (the preprocessor's macros, the assembler's
// symbols): names are short, so the text is taken eight characters at a time, the last piece
// zero-filled, and mixed so that every character reaches the low bits that pick a table slot.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace support {

inline std::uint64_t namehash(std::string_view name) {
  std::uint64_t h = name.size();
  const char* p = name.data();
  std::size_t n = name.size();
  for (;; p += 8, n -= 8) {
    std::uint64_t word = 0;
    if (n >= 8) std::memcpy(&word, p, 8);
    else
      for (std::size_t i = 0; i < n; ++i) word |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    h = (h ^ word) * 0x9E3779B97F4A7C15u;
    h ^= h >> 32;
    if (n <= 8) break;
  }
  h *= 0xC4CEB9FE1A85EC53u;
  return h ^ (h >> 33);
}

}  // namespace support
