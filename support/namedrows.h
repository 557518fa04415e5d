// Tables whose rows are looked up by an enum name's value: each row names itself, and a
// compile-time check keeps every row at its name's place.
#pragma once

#include <cstddef>

namespace support {

// True when `rows` has one row for each name below `count`, each at its name's place.
template <typename Row, std::size_t N, typename Name>
constexpr bool rowsinnameorder(const Row (&rows)[N], Name count) {
  if (N != static_cast<std::size_t>(count)) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<std::size_t>(rows[i].name) != i) return false;
  return true;
}

}  // namespace support
