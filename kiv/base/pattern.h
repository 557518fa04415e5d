// The debugger's search patterns: compiled once into byte code, then matched against text.
//
// The language: '*' any run of characters and '?' any one (newlines excluded), '^' first as
// a start anchor and after an element as "any number of it", '$' last as an end anchor,
// bracketed sets ("[!" negated), backslash escapes and up to nine groups written with
// backslash-parentheses. The byte code (`PatternCode`) is a sequence of elements ended by
// code 10; a closure (code 5) is matched greedily with backtracking.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kiv {

using PatternCode = std::vector<std::uint8_t>;

// Position and length of one group in the text; group 0 is the whole match.
struct PatternGroup {
  int start = 0;
  int length = 0;
};
using PatternGroups = std::array<PatternGroup, 10>;

// Compiles the pattern up to `delimiter` (or its end when the delimiter is '\0') into `code`.
// Returns the position of the delimiter (the pattern's length for '\0'), or nothing when the
// pattern did not end at the delimiter or its groups do not balance.
std::optional<std::size_t> compilepat(PatternCode& code, char delimiter, std::string_view pattern);

// True when the pattern matches somewhere in the text.
bool matchany(std::string_view text, const PatternCode& code);

// The end of a match that starts at `position`, or -1; records groups when given.
int matchhere(std::string_view text, int position, const std::uint8_t* code,
              PatternGroups* groups = nullptr);

}  // namespace kiv
