// Pattern compiler and matcher.
//
// Codes: 1 c literal, 2 any but newline, 3 start of text, 4 newline or end, 5 closure of the
// next element, 6/7 set and negated set (entries 1 c and 8 lo hi, ended by 9), 20 n and
// 19 n group open and close, 10 success. A compiled pattern is [3] 20 0 elements 19 0 10 0.
// The compiler only ever puts a one-character element (literal, any, set) under a closure;
// the matcher's record of how far each runs relies on that.
#include "kiv/base/pattern.h"

#include <algorithm>
#include <limits>

#include "kiv/base/numtext.h"

namespace kiv {
namespace {

enum : std::uint8_t {
  pchar = 1,
  pany = 2,
  pstart = 3,
  pend = 4,
  pclosure = 5,
  pset = 6,
  pnotset = 7,
  prange = 8,
  psetend = 9,
  psuccess = 10,
  pgroupclose = 19,
  pgroupopen = 20,
};

// One character of the pattern, decoding an escape; `i` ends past it.
char patternchar(std::string_view pattern, std::size_t& i) {
  if (pattern[i] != '\\') return pattern[i++];
  char c = static_cast<char>(escchar(pattern, i));
  ++i;
  return c;
}

// set = "[" ["!"] { char ["-" char] } "]"
void compileset(PatternCode& code, std::string_view pattern, std::size_t& i) {
  ++i;  // the '['
  if (i < pattern.size() && pattern[i] == '!') {
    code.push_back(pnotset);
    ++i;
  } else {
    code.push_back(pset);
  }
  // Where the last entry starts while it may still become a range (none: npos). A plain index,
  // not an optional: GCC takes an optional's value here for uninitialised at -O1.
  constexpr std::size_t none = std::string_view::npos;
  std::size_t single = none;
  while (i < pattern.size() && pattern[i] != ']') {
    if (pattern[i] == '-' && single != none && i + 1 < pattern.size() && pattern[i + 1] != ']') {
      ++i;
      char hi = patternchar(pattern, i);
      code[single] = prange;
      code.push_back(static_cast<std::uint8_t>(hi));
      single = none;
      continue;
    }
    char c = patternchar(pattern, i);
    single = code.size();
    code.push_back(pchar);
    code.push_back(static_cast<std::uint8_t>(c));
  }
  if (i < pattern.size()) ++i;  // the ']'
  code.push_back(psetend);
}

// Length in bytes of the element at code[i].
std::size_t elementlength(const std::uint8_t* code) {
  switch (code[0]) {
    case pchar:
    case pgroupopen:
    case pgroupclose: return 2;
    case pset:
    case pnotset: {
      std::size_t n = 1;
      while (code[n] != psetend) n += code[n] == prange ? 3 : 2;
      return n + 1;
    }
    case pclosure: return 1 + elementlength(code + 1);
    default: return 1;
  }
}

bool inset(const std::uint8_t* set, char c) {
  for (std::size_t n = 1; set[n] != psetend; n += set[n] == prange ? 3 : 2) {
    if (set[n] == prange) {
      auto lo = static_cast<signed char>(set[n + 1]), hi = static_cast<signed char>(set[n + 2]);
      if (lo <= static_cast<signed char>(c) && static_cast<signed char>(c) <= hi) return true;
    } else if (static_cast<char>(set[n + 1]) == c) {
      return true;
    }
  }
  return false;
}

// Matches one element at p; the new position, or -1.
int matchstep(std::string_view text, int p, const std::uint8_t* code, PatternGroups* groups) {
  int n = static_cast<int>(text.size());
  switch (code[0]) {
    case pchar: return p < n && text[p] == static_cast<char>(code[1]) ? p + 1 : -1;
    case pany: return p < n && text[p] != '\n' ? p + 1 : -1;
    case pstart: return p == 0 ? p : -1;
    case pend: return p == n || text[p] == '\n' ? p : -1;
    case pset: return p < n && inset(code, text[p]) ? p + 1 : -1;
    case pnotset: return p < n && text[p] != '\n' && !inset(code, text[p]) ? p + 1 : -1;
    case pgroupopen:
      if (groups && code[1] < 10) (*groups)[code[1]] = {p, 0};
      return p;
    case pgroupclose:
      if (groups && code[1] < 10) (*groups)[code[1]].length = p - (*groups)[code[1]].start;
      return p;
    default: return -1;
  }
}

}  // namespace

// pattern = ["^"] { element ["^"] } ["$"]
std::optional<std::size_t> compilepat(PatternCode& code, char delimiter, std::string_view pattern) {
  code.clear();
  std::size_t i = 0;
  if (!pattern.empty() && pattern[0] == '^') {
    code.push_back(pstart);
    ++i;
  }
  code.push_back(pgroupopen);
  code.push_back(0);
  std::optional<std::size_t> last;  // where the last element's code starts
  std::vector<int> open;            // open groups; 0 for those past the ninth
  int opened = 0;
  auto atdelimiter = [&](std::size_t k) {
    return k >= pattern.size() || (delimiter != '\0' && pattern[k] == delimiter);
  };
  while (!atdelimiter(i)) {
    char c = pattern[i];
    if (c == '^') {
      std::uint8_t kind = last ? code[*last] : 0;
      if (kind == pchar || kind == pany || kind == pset || kind == pnotset) {
        code.insert(code.begin() + static_cast<std::ptrdiff_t>(*last), pclosure);
      } else {
        code.push_back(pchar);
        code.push_back('^');
      }
      ++i;
      continue;
    }
    last = code.size();
    if (c == '*') {
      code.push_back(pclosure);
      code.push_back(pany);
      ++i;
    } else if (c == '?') {
      code.push_back(pany);
      ++i;
    } else if (c == '$' && atdelimiter(i + 1)) {
      code.push_back(pend);
      ++i;
    } else if (c == '[') {
      compileset(code, pattern, i);
    } else if (c == '\\' && i + 1 < pattern.size() && pattern[i + 1] == '(') {
      ++opened;
      if (opened < 10) {
        open.push_back(opened);
        code.push_back(pgroupopen);
        code.push_back(static_cast<std::uint8_t>(opened));
      } else {
        open.push_back(0);
      }
      i += 2;
    } else if (c == '\\' && i + 1 < pattern.size() && pattern[i + 1] == ')') {
      if (open.empty()) return std::nullopt;
      int n = open.back();
      open.pop_back();
      if (n == 0) {
        --opened;
      } else {
        code.push_back(pgroupclose);
        code.push_back(static_cast<std::uint8_t>(n));
      }
      i += 2;
    } else {
      code.push_back(pchar);
      code.push_back(static_cast<std::uint8_t>(patternchar(pattern, i)));
    }
  }
  code.insert(code.end(), {pgroupclose, 0, psuccess, 0});
  if (delimiter != '\0' && i >= pattern.size()) return std::nullopt;
  if (!open.empty()) return std::nullopt;
  return i;
}

PatternMatcher::PatternMatcher(std::string_view text, const std::uint8_t* code)
    : text_(text), code_(code) {
  std::size_t length = 0;
  while (code[length] != psuccess) length += elementlength(code + length);
  closures_.assign(length, -1);
  for (std::size_t at = 0; at < length; at += elementlength(code + at))
    if (code[at] == pclosure) closures_[at] = closurecount_++;
}

int PatternMatcher::matchhere(int position, PatternGroups* groups) {
  if (position < 0 || static_cast<std::size_t>(position) > text_.size()) return -1;
  return matchfrom(position, code_, groups);
}

int PatternMatcher::matchfrom(int position, const std::uint8_t* code, PatternGroups* groups) {
  int p = position;
  while (code[0] != psuccess) {
    if (code[0] == pclosure) {
      const std::uint8_t* element = code + 1;
      const std::uint8_t* rest = element + elementlength(element);
      std::size_t row = static_cast<std::size_t>(closures_[static_cast<std::size_t>(code - code_)]) *
                        (text_.size() + 1);
      int far = reach(row, element, p);
      // The closure gives back one character at a time from `far`; the positions it already
      // gave back in an earlier try along this run are known to fail and are not tried again.
      // Nothing in `rest` comes back to this closure, so the entry stays put meanwhile.
      int& failedfrom = failedfrom_[row + static_cast<std::size_t>(far)];
      for (int q = std::min(failedfrom, far + 1) - 1; q >= p; --q) {
        int end = matchfrom(q, rest, groups);
        if (end >= 0) return end;
        failedfrom = q;
      }
      return -1;
    }
    p = matchstep(text_, p, code, groups);
    if (p < 0) return -1;
    code += elementlength(code);
  }
  return p;
}

// How far the closure's element runs from p. The element is one character, so every position
// of a run reaches the run's end: each position is stepped over once per closure.
int PatternMatcher::reach(std::size_t row, const std::uint8_t* element, int p) {
  if (reach_.empty()) {
    std::size_t size = static_cast<std::size_t>(closurecount_) * (text_.size() + 1);
    reach_.assign(size, -1);
    failedfrom_.assign(size, std::numeric_limits<int>::max());
  }
  int q = p;
  while (reach_[row + static_cast<std::size_t>(q)] < 0) {
    int next = matchstep(text_, q, element, nullptr);
    if (next <= q) {
      reach_[row + static_cast<std::size_t>(q)] = q;
      break;
    }
    q = next;
  }
  int far = reach_[row + static_cast<std::size_t>(q)];
  for (int i = p; i < q; ++i) reach_[row + static_cast<std::size_t>(i)] = far;
  return far;
}

int matchhere(std::string_view text, int position, const std::uint8_t* code,
              PatternGroups* groups) {
  return PatternMatcher(text, code).matchhere(position, groups);
}

bool matchany(std::string_view text, const PatternCode& code) {
  if (code.empty()) return false;
  PatternMatcher matcher(text, code.data());
  if (code[0] == pstart) return matcher.matchhere(0) >= 0;
  const std::uint8_t* first = code.data() + 2;  // past the opening of group 0
  int n = static_cast<int>(text.size());
  for (int p = 0; p < n; ++p) {
    if (first[0] == pchar && text[p] != static_cast<char>(first[1])) continue;
    if (matcher.matchhere(p) >= 0) return true;
  }
  return false;
}

}  // namespace kiv
