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
