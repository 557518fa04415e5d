// The pattern matcher: compiling, anchors, closures, sets and groups.
#include <gtest/gtest.h>

#include "kiv/base/pattern.h"

namespace {

using namespace kiv;

struct MatchCase {
  std::string_view pattern;
  std::string_view text;
  bool matches;
};

bool match(std::string_view pattern, std::string_view text) {
  PatternCode code;
  EXPECT_TRUE(compilepat(code, '\0', pattern).has_value()) << pattern;
  return matchany(text, code);
}

TEST(Pattern, MatchesTable) {
  const MatchCase cases[] = {
      {"a^b", "ab", true},     {"a^b", "aab", true},    {"a^b", "b", true},
      {"a*c", "abc", true},    {"a*c", "ac", true},     {"a*", "a", true},
      {"^ab", "ab", true},     {"^ab", "xab", false},   {"ab$", "xab", true},
      {"ab$", "ab\nz", true},  {"ab$", "abz", false},   {"[!a-c]", "\n", false},
      {"[!a-c]", "d", true},   {"[!a-c]", "b", false},  {"[a-]", "a", true},
      {"[a-]", "-", true},     {"[a-]", "b", false},    {"[]]", "]", false},
      {"*$", "", false},       {"^$", "", true},        {"?", "\n", false},
      {"a*c", "a\nc", false},  {"\\n", "\n", true},     {"^^", "^", true},
      {"[a-c-x]", "-", true},  {"[\\]]", "]", true},    {"x$y", "x$y", true},
      {"[a-\x7f]", "\x7f", true}, {"[a-\x7f]", "`", false},
  };
  for (const auto& c : cases) EXPECT_EQ(match(c.pattern, c.text), c.matches) << c.pattern << " on " << c.text;
}

// The first match in the text, searched from each position in turn as the block editor does:
// "@start matched-text (group 1) (group 2)...", or "none".
std::string firstmatch(std::string_view pattern, std::string_view text) {
  PatternCode code;
  EXPECT_TRUE(compilepat(code, '\0', pattern).has_value()) << pattern;
  int groupcount = 0;
  for (auto k = pattern.find("\\("); k != std::string_view::npos; k = pattern.find("\\(", k + 1))
    ++groupcount;
  PatternMatcher matcher(text, code.data());
  PatternGroups groups{};
  for (int start = 0; start <= static_cast<int>(text.size()); ++start) {
    int end = matcher.matchhere(start, &groups);
    if (end < 0) continue;
    std::string found = "@" + std::to_string(start) + " ";
    found += text.substr(start, end - start);
    for (int n = 1; n <= groupcount; ++n)
      found += " (" + std::string(text.substr(groups[n].start, groups[n].length)) + ")";
    return found;
  }
  return "none";
}

// Closures take as much as they can and give back one character at a time; the leftmost start
// wins. These are the matches, ends and groups of the plain backtracking matcher.
TEST(Pattern, ClosuresBacktrackToTheFirstMatch) {
  struct SearchCase {
    std::string_view pattern;
    std::string_view text;
    std::string_view found;
  };
  const SearchCase cases[] = {
      {"*b", "aaabaab", "@0 aaabaab"},
      {"a*b", "xxaxbxb", "@2 axbxb"},
      {"*a*b", "bbab", "@0 bbab"},
      {"a^b", "xaaab", "@1 aaab"},
      {"**b", "abab", "@0 abab"},
      {"*$", "ab\ncd", "@0 ab"},
      {"?*?", "abc", "@0 abc"},
      {"x*y*z", "xyyzxz", "@0 xyyzxz"},
      {"*a*a*b", "aaaaa", "none"},
      {"*a*a*b", "abaab", "@0 abaab"},
      {"\\(*\\)-\\(*\\)", "ab-cd-ef", "@0 ab-cd-ef (ab-cd) (ef)"},
      {"\\(a^\\)\\(a*\\)b", "aaab", "@0 aaab (aa) (a)"},
      {"\\(*\\)\\(*\\)", "abc", "@0 abc (abc) ()"},
      {"[a-c]^x", "dabcx", "@1 abcx"},
      {"[!x]^x*x", "abxcx", "@0 abxcx"},
      {"^*b*", "abcb", "@0 abcb"},
      {"^a*c$", "abc\nc", "@0 abc"},
      {"*\\(b*\\)c", "abbcbc", "@0 abbcbc (b)"},
      {"a^a^a^b", "aaaab", "@0 aaaab"},
      {"?^?^b", "aab", "@0 aab"},
      {"\\(a*\\)*\\(b\\)", "aXbYb", "@0 aXbYb (aXbY) (b)"},
      {"*a?", "aaa", "@0 aaa"},
      {"*\n", "ab", "none"},
      {"a*a*a*a*a*c", "aaaaaaaaaab", "none"},
      {"*a*b*c", "abcabcab", "@0 abcabc"},
      {"*a\\(*b\\)c", "xaybzc ab", "none"},
      {"a*\\(b*c\\)d", "abcbcd acd", "@0 abcbcd acd (bcd ac)"},
      {"b*\\(b\\)*c", "aabbbcbc", "@2 bbbcbc (b)"},
      {"b*b", "ab\nb", "none"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(firstmatch(c.pattern, c.text), c.found) << c.pattern << " on " << c.text;
}

// Several closures on a 500-character line: plain backtracking tries every way of sharing the
// line among them (about 500^4 / 24 for four) from every start before it gives up, minutes
// of work; the matcher remembers which closure failed from which position.
TEST(Pattern, ManyClosuresOnALongTextFailQuickly) {
  std::string text(500, 'a');
  EXPECT_FALSE(match("****b", text));
  EXPECT_FALSE(match("*a*a*a*a*b", text));
  EXPECT_EQ(firstmatch("*a*a*a*a*a", text), "@0 " + text);
  text.back() = 'b';
  EXPECT_EQ(firstmatch("\\(*\\)*\\(a*\\)*b", text),
            "@0 " + text + " (" + text.substr(0, 498) + ") (a)");
}

TEST(Pattern, StartOutsideTheTextFails) {
  PatternCode code;
  ASSERT_TRUE(compilepat(code, '\0', "*"));
  PatternMatcher matcher("ab", code.data());
  EXPECT_EQ(matcher.matchhere(2), 2);
  EXPECT_EQ(matcher.matchhere(3), -1);
  EXPECT_EQ(matcher.matchhere(-1), -1);
}

TEST(Pattern, GroupsRecordTheirSpans) {
  PatternCode code;
  ASSERT_TRUE(compilepat(code, '\0', "\\(x\\)-\\(y\\)"));
  PatternGroups groups{};
  std::string_view text = "x-y";
  EXPECT_EQ(matchhere(text, 0, code.data(), &groups), 3);
  EXPECT_EQ(groups[0].start, 0);
  EXPECT_EQ(groups[0].length, 3);
  EXPECT_EQ(groups[1].start, 0);
  EXPECT_EQ(groups[1].length, 1);
  EXPECT_EQ(groups[2].start, 2);
  EXPECT_EQ(groups[2].length, 1);
}

TEST(Pattern, CompileFailures) {
  PatternCode code;
  EXPECT_FALSE(compilepat(code, '\0', "\\)"));
  EXPECT_FALSE(compilepat(code, '\0', "\\(a"));
  EXPECT_FALSE(compilepat(code, '/', "abc"));  // never reaches its delimiter
  auto end = compilepat(code, '/', "ab/rest");
  ASSERT_TRUE(end);
  EXPECT_EQ(*end, 2u);
}

TEST(Pattern, CodeLayout) {
  PatternCode code;
  ASSERT_TRUE(compilepat(code, '\0', "^a*"));
  EXPECT_EQ(code, (PatternCode{3, 20, 0, 1, 'a', 5, 2, 19, 0, 10, 0}));
  ASSERT_TRUE(compilepat(code, '\0', "a^"));
  EXPECT_EQ(code, (PatternCode{20, 0, 5, 1, 'a', 19, 0, 10, 0}));
}

TEST(Pattern, TenGroupsAndMore) {
  // Groups past the ninth are matched but not recorded.
  std::string pattern;
  for (int i = 0; i < 11; ++i) pattern += "\\(a\\)";
  PatternCode code;
  ASSERT_TRUE(compilepat(code, '\0', pattern));
  EXPECT_TRUE(matchany(std::string(11, 'a'), code));
}

}  // namespace
