// The interrupt list: a text file of at most 128 entries, one a line, a number in C notation
// ("0x" hexadecimal, a leading 0 octal, else decimal), blanks or tabs, and a description;
// lines beginning with ';' and empty lines are left out. Lines are read in pieces of at most
// 254 characters, each piece taken as a line. The Windows layer (kiv/views/lists.cpp) reads
// the file, keeps the list and shows it in the "Interrupt Vectors" dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::views {

inline constexpr std::size_t kMaxInterrupts = 128;
inline constexpr std::size_t kInterruptPiece = 254;

struct InterruptEntry {
  std::uint32_t number = 0;
  std::string description;
  bool operator==(const InterruptEntry&) const = default;
};

// The entries of a file's bytes, or none when it has more than 128 of them.
std::optional<std::vector<InterruptEntry>> parseinterrupts(std::string_view bytes);
// The dialog's line of an entry: the number in lowercase hexadecimal and the description.
std::string interruptline(const InterruptEntry& e);

}  // namespace kiv::views
