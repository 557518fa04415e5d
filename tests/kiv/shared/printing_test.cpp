// The print loop over a device that records pages and lines: pagination, line clean-up,
// every line inside the printable area, and the failures (a job that cannot start, a page
// that cannot end, a cancel) that must not report success.
#include "kiv/shared/printing.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace kiv::shell;

struct Recorder : PrintDevice {
  struct Line {
    int y;
    std::string text;
  };
  std::vector<std::vector<Line>> pages;
  bool started = false, ended = false, pageopen = false;
  bool refuseStart = false;
  int failEndOfPage = 0;  // the page (from 1) whose end fails
  int cancelAfterPage = 0;

  bool startdocument() override { return started = !refuseStart; }
  bool startpage() override {
    EXPECT_FALSE(pageopen);
    pageopen = true;
    pages.emplace_back();
    return true;
  }
  void line(int y, std::string_view text) override {
    EXPECT_TRUE(pageopen);
    pages.back().push_back({y, std::string(text)});
  }
  bool endpage() override {
    pageopen = false;
    return static_cast<int>(pages.size()) != failEndOfPage;
  }
  void enddocument() override { ended = true; }
  bool cancelled() override { return cancelAfterPage && static_cast<int>(pages.size()) >= cancelAfterPage; }
};

PrintLineSource linesOf(std::vector<std::string> lines) {
  auto at = std::make_shared<std::size_t>(0);
  auto held = std::make_shared<std::vector<std::string>>(std::move(lines));
  return [at, held](bool first) -> const char* {
    if (first) *at = 0;
    return *at < held->size() ? (*held)[(*at)++].c_str() : nullptr;
  };
}

std::vector<std::string> numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i) + "\n");
  return lines;
}

constexpr PageMetrics k55{20, 55 * 20 + 19};  // 55 lines fit, the 56th would not

TEST(Printing, PagesAndPositions) {
  Recorder r;
  ASSERT_EQ(printlines(r, k55, linesOf(numbered(60))), PrintResult::printed);
  ASSERT_EQ(r.pages.size(), 2u);
  EXPECT_EQ(r.pages[0].size(), 55u);
  EXPECT_EQ(r.pages[1].size(), 5u);
  EXPECT_EQ(r.pages[0].front().y, 0);
  EXPECT_EQ(r.pages[1].front().text, "line 56");
  for (const auto& page : r.pages)
    for (const auto& l : page) EXPECT_LE(l.y + k55.lineheight, k55.printableheight) << l.text;
  EXPECT_TRUE(r.ended);
  EXPECT_FALSE(r.pageopen);
}

TEST(Printing, ExactlyFullPageAndEmptySource) {
  Recorder full;
  ASSERT_EQ(printlines(full, k55, linesOf(numbered(55))), PrintResult::printed);
  EXPECT_EQ(full.pages.size(), 1u);  // no empty page after a full one
  Recorder empty;
  ASSERT_EQ(printlines(empty, k55, linesOf({})), PrintResult::printed);
  EXPECT_TRUE(empty.pages.empty());
  EXPECT_TRUE(empty.ended);
}

TEST(Printing, LineCleanUp) {
  Recorder r;
  std::vector<std::string> lines = {"a\tb\r\n", "\n", "c\n\n\n", "\x01\x05int\x01\x01 \x15" "Fmain.c\x1A", "\x0F" "on"};
  ASSERT_EQ(printlines(r, k55, linesOf(lines)), PrintResult::printed);
  ASSERT_EQ(r.pages.size(), 1u);
  const auto& page = r.pages[0];
  ASSERT_EQ(page.size(), 4u);  // the empty line is not drawn but keeps its place
  EXPECT_EQ(page[0].text, "a\tb");
  EXPECT_EQ(page[1].text, "c\n");  // only two line ends go
  EXPECT_EQ(page[1].y, 2 * k55.lineheight);
  EXPECT_EQ(page[2].text, "int main.c");
  EXPECT_EQ(page[3].text, "on");
}

TEST(Printing, FailuresNeverReportSuccess) {
  Recorder refused;
  refused.refuseStart = true;
  EXPECT_EQ(printlines(refused, k55, linesOf(numbered(3))), PrintResult::notstarted);
  EXPECT_TRUE(refused.pages.empty());

  Recorder tiny;  // not one line fits on the page
  EXPECT_EQ(printlines(tiny, {20, 19}, linesOf(numbered(3))), PrintResult::notstarted);
  EXPECT_FALSE(tiny.started);
  Recorder noFont;
  EXPECT_EQ(printlines(noFont, {0, 1000}, linesOf(numbered(3))), PrintResult::notstarted);

  Recorder badEnd;
  badEnd.failEndOfPage = 1;
  EXPECT_EQ(printlines(badEnd, k55, linesOf(numbered(60))), PrintResult::failed);
  EXPECT_EQ(badEnd.pages.size(), 1u);
  EXPECT_FALSE(badEnd.ended);

  Recorder lastPageFails;
  lastPageFails.failEndOfPage = 2;
  EXPECT_EQ(printlines(lastPageFails, k55, linesOf(numbered(60))), PrintResult::failed);

  Recorder cancel;
  cancel.cancelAfterPage = 1;
  EXPECT_EQ(printlines(cancel, k55, linesOf(numbered(200))), PrintResult::failed);
  EXPECT_EQ(cancel.pages.size(), 1u);  // stops after the current page
  EXPECT_FALSE(cancel.ended);
}

TEST(Printing, DocumentName) {
  EXPECT_EQ(printdocumentname(nullptr), "MF.C");
  EXPECT_EQ(printdocumentname("main.c"), "main.c");
}

}  // namespace
