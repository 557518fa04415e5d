// The debugger's search patterns: compiled once into byte code, then matched against text.
//
// The language: '*' any run of characters and '?' any one (newlines excluded), '^' first as
// a start anchor and after an element as "any number of it", '$' last as an end anchor,
// bracketed sets ("[!" negated), backslash escapes and up to nine groups written with
// backslash-parentheses. The byte code (`PatternCode`) is a sequence of elements ended by
// code 10; a closure (code 5) is matched greedily with backtracking. `PatternMatcher` keeps
// that backtracking bounded: see its comment.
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

// Matches one compiled pattern against one text, from as many starting positions as a search
// needs. A closure takes as many characters as it can and gives them back one at a time until
// the rest of the code matches. Whether the rest matches from a position does not depend on
// how the match got there, so the matcher remembers, for each closure, how far its element
// runs from each position and which positions it has already given back in vain; without
// that, a few closures on a long text (*a*a*b on 500 characters) take time growing with the
// length to the power of the closures. With it, a whole search looks at each (element,
// position) pair a bounded number of times. Matches and groups are those of the plain
// backtracking: only tries known to fail are skipped.
class PatternMatcher {
 public:
  PatternMatcher(std::string_view text, const std::uint8_t* code);

  // The end of a match that starts at `position`, or -1 (also for a position outside the
  // text); records groups when given.
  int matchhere(int position, PatternGroups* groups = nullptr);

 private:
  int matchfrom(int position, const std::uint8_t* code, PatternGroups* groups);
  int reach(std::size_t row, const std::uint8_t* element, int position);

  std::string_view text_;
  const std::uint8_t* code_;
  std::vector<int> closures_;  // by code offset: the closure's number, or -1
  int closurecount_ = 0;
  // By closure number × (text length + 1) + position, made on the first closure: where the
  // element's run from the position ends (-1 unknown), and, at a run's end, the lowest
  // position the closure has given back without the rest matching.
  std::vector<int> reach_;
  std::vector<int> failedfrom_;
};

// True when the pattern matches somewhere in the text.
bool matchany(std::string_view text, const PatternCode& code);

// The end of a match that starts at `position`, or -1; records groups when given.
int matchhere(std::string_view text, int position, const std::uint8_t* code,
              PatternGroups* groups = nullptr);

}  // namespace kiv
