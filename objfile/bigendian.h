// Big-endian words of the object file, written to and read from byte buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace objfile {

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t w) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(w >> shift));
}

inline void set32(std::span<std::uint8_t> out, std::size_t at, std::uint32_t w) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
}

// The caller has checked that four bytes stand at `at`.
inline std::uint32_t get32(std::span<const std::uint8_t> in, std::size_t at) {
  return std::uint32_t(in[at]) << 24 | std::uint32_t(in[at + 1]) << 16 | std::uint32_t(in[at + 2]) << 8 | in[at + 3];
}

}  // namespace objfile
