// Stack window lines and layout, the saved files and the monitors' child expressions.
#include "kiv/dataviews/model/stacktext.h"

#include <gtest/gtest.h>

#include "kiv/core/tools/dbgsession.h"

namespace {

using namespace kiv::dataviews;

// A shadow stack main -> .helper -> f -> g made by hand: the newest frame first, the one whose
// name begins with '.' never shown, and a listing from an outer frame down.
TEST(StackEntries, NewestFirstWithoutDotNames) {
  kiv::tools::DbgSession session;
  kiv::Debugger& d = *session.dbg;
  std::list<kiv::FuncRecord> funcs;
  for (const char* name : {"main", ".helper", "f", "g"}) {
    funcs.emplace_back().name = name;
    auto frame = std::make_unique<kiv::FrameRecord>();
    frame->func = &funcs.back();
    d.frames.pushback(std::move(frame));
  }
  std::vector<StackEntry> entries = stackentries(d);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].text, "g()");
  EXPECT_EQ(entries[1].text, "f()");
  EXPECT_EQ(entries[2].text, "main()");
  EXPECT_EQ(entries[0].frame, d.frames[3].get());
  std::vector<StackEntry> outer = stackentries(d, d.frames[2].get());
  ASSERT_EQ(outer.size(), 2u);
  EXPECT_EQ(outer[0].text, "f()");
  EXPECT_EQ(stackfile(entries), "\n\t\tStack Layout\n\n\tg()\n\tf()\n\tmain()\n");
  d.frames.clear(false);
  EXPECT_TRUE(stackentries(d).empty());
}

// Bottom-aligned lines: with more frames than fit the oldest show first; the offset moves the
// block down to the range, where the newest is at the top edge.
TEST(StackLayoutTest, BottomAlignedAndScrolled) {
  struct Case {
    int count, height, lineheight, offset, range, top;
  };
  const Case cases[] = {
      {3, 100, 10, 0, 0, 70},  {12, 100, 10, 0, 2, -20}, {12, 100, 10, 2, 2, 0},
      {12, 105, 10, 0, 2, -15}, {0, 100, 10, 0, 0, 100}, {3, 100, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    StackLayout l = stacklayout(c.count, c.height, c.lineheight, c.offset);
    EXPECT_EQ(l.range, c.range) << c.count << "/" << c.height;
    EXPECT_EQ(l.top, c.top) << c.count << "/" << c.height;
  }
  EXPECT_EQ(stackentryat(3, 100, 10, 0, 75), 0);
  EXPECT_EQ(stackentryat(3, 100, 10, 0, 99), 2);
  EXPECT_EQ(stackentryat(3, 100, 10, 0, 69), std::nullopt);
  EXPECT_EQ(stackentryat(12, 100, 10, 0, 0), 2);
  EXPECT_EQ(stackentryat(3, 100, 0, 0, 50), std::nullopt);
}

TEST(StackLayoutTest, ScrollRequestsStayInRange) {
  struct Case {
    StackScroll request;
    int offset, range, page, result;
  };
  const Case cases[] = {
      {StackScroll::lineup, 0, 2, 10, 1},   {StackScroll::lineup, 2, 2, 10, 2},  {StackScroll::linedown, 0, 2, 10, 0},
      {StackScroll::pageup, 0, 25, 10, 10}, {StackScroll::pageup, 20, 25, 10, 25}, {StackScroll::pagedown, 5, 25, 10, 0},
      {StackScroll::top, 0, 7, 3, 7},       {StackScroll::bottom, 7, 7, 3, 0},   {StackScroll::lineup, 0, 0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(stackscroll(c.request, c.offset, c.range, c.page), c.result) << c.offset;
}

// The .var file of a header with two variables, the second an expanded structure, and the
// .mon file of an int and an expanded array: placeholders are left out, long texts cut.
TEST(TreeFiles, DepthsAsTabs) {
  EXPECT_EQ(treefile({{0, "main()"}, {1, "a = 1"}, {1, "s"}, {2, "s.a = 2"}, {2, "s.b = 3"}, {1, "Dummy"}}, false),
            "main()\n\ta = 1\n\ts\n\t\ts.a = 2\n\t\ts.b = 3\n");
  EXPECT_EQ(treefile({{0, "a = 1"}, {0, "arr"}, {1, "arr[0] = 5"}, {1, "arr[1] = 6"}}, true),
            "\n\t\tMonitors\n\na = 1\narr\n\tarr[0] = 5\n\tarr[1] = 6\n");
  std::string text = treefile({{0, std::string(600, 'x')}}, false);
  EXPECT_EQ(text.size(), 512u);
}

TEST(TreeFiles, MonitorChildExpressions) {
  EXPECT_EQ(elementexpr("arr", 2), "arr[2]");
  EXPECT_EQ(memberexpr("s", "a"), "s.a");
  EXPECT_EQ(memberexpr("*p", "a"), "(*p).a");
  EXPECT_EQ(memberexpr(elementexpr("*q", 1), "b"), "(*q[1]).b");
}

}  // namespace
