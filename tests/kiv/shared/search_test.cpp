// Searching a view's lines: forward and backward from the last match across lines, the
// start after a reset, a search without a match, and the scroll that shows a match.
#include "kiv/shared/search.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace kiv::shell;

struct Lines : SearchLines {
  std::vector<std::string> text;
  explicit Lines(std::vector<std::string> t) : text(std::move(t)) {}
  int linecount() override { return static_cast<int>(text.size()); }
  std::string line(int n) override { return text.at(static_cast<std::size_t>(n - 1)); }
};

TEST(Search, InLine) {
  EXPECT_EQ(searchforwardinline("xabab", "ab", 0), 1);
  EXPECT_EQ(searchforwardinline("xabab", "ab", 2), 3);
  EXPECT_EQ(searchforwardinline("xabab", "ab", 4), -1);
  EXPECT_EQ(searchforwardinline("xabab", "ab", 99), -1);
  EXPECT_EQ(searchforwardinline("xAb", "ab", 0), -1);  // case counts
  EXPECT_EQ(searchbackinline("xabab", "ab", -1), 3);
  EXPECT_EQ(searchbackinline("xabab", "ab", 2), 1);
  EXPECT_EQ(searchbackinline("xabab", "ab", 0), -1);
  EXPECT_EQ(searchbackinline("a", "ab", -1), -1);
  EXPECT_EQ(searchforwardinline("abc", "", 0), -1);
}

TEST(Search, StepsThroughMatchesBothWays) {
  Lines lines({"xabab", "none", "ab\x01\x05" "ab"});
  SearchState s;
  struct Step {
    bool forward;
    int line, column;
  };
  const Step steps[] = {
      {true, 1, 1}, {true, 1, 3}, {true, 3, 0}, {true, 3, 4},  // markup bytes are compared too
      {false, 3, 0}, {false, 1, 3}, {false, 1, 1},
  };
  for (const Step& st : steps) {
    ASSERT_TRUE(searchtext(s, "ab", st.forward, lines)) << st.line << ":" << st.column;
    EXPECT_EQ(s.line, st.line);
    EXPECT_EQ(s.column, st.column);
    EXPECT_EQ(s.end, st.column + 2);
  }
  SearchState before = s;
  EXPECT_FALSE(searchtext(s, "ab", false, lines));  // none before the first
  EXPECT_EQ(s.line, before.line);
  EXPECT_EQ(s.column, before.column);
  s.line = 3, s.column = 4;
  EXPECT_FALSE(searchtext(s, "ab", true, lines));  // none after the last
  EXPECT_EQ(s.column, 4);
}

TEST(Search, AfterResetAndWithoutText) {
  Lines lines({"ab", "ab"});
  SearchState s;
  s.reset();
  EXPECT_FALSE(searchtext(s, "ab", false, lines));  // line 1, column -1: nothing before
  EXPECT_TRUE(searchtext(s, "ab", true, lines));
  EXPECT_EQ(s.line, 1);
  EXPECT_EQ(s.column, 0);
  EXPECT_FALSE(searchtext(s, "", true, lines));
  Lines empty({});
  SearchState e;
  EXPECT_FALSE(searchtext(e, "ab", true, empty));
}

TEST(Search, ScrollToMatch) {
  struct Case {
    int first, visible, column, end, result;
  };
  const Case cases[] = {
      {0, 40, 50, 52, 47},  // beyond the right edge
      {0, 40, 10, 12, 0},   // visible: unchanged
      {0, 40, 38, 41, 35},  // partly visible
      {20, 40, 2, 4, 2},    // left of the view, below 4
      {20, 40, 4, 6, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(searchscrollcolumn(c.first, c.visible, c.column, c.end), c.result) << c.column;
  EXPECT_EQ(searchdisplaycolumn(7, 12, true, 0), 7 + 5 + 2);
  EXPECT_EQ(searchdisplaycolumn(7, 12, false, 6), 7 + 7 + 2);
  EXPECT_EQ(searchdisplaycolumn(7, 5, false, 0), 8);
}

}  // namespace
