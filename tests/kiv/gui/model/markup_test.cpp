// Markup runs and measuring (marks take no room, the scan stops at the text's end, texts
// over 65,535 characters keep their size), the message dialog's layout and the display
// buffer's growth.
#include "kiv/gui/model/markup.h"

#include <gtest/gtest.h>

namespace {

using namespace kiv::shell;

int fixed(unsigned char) { return 8; }

TEST(Markup, ColourMarksSplitRunsAndTakeNoRoom) {
  const std::string text = "\x01\x05int\x01\x01 x\nnext\x14\x07tag";
  const std::vector<TextRun> expected = {
      {0, 5, "int"}, {0, 1, " x"}, {1, 1, "nexttag"},
  };
  EXPECT_EQ(markupruns(text), expected);
  TextExtent e = measuremarkup(text, fixed);
  EXPECT_EQ(e.lines, 2u);
  EXPECT_EQ(e.newlines, 1u);
  EXPECT_EQ(e.width, 7 * 8);  // "nexttag"
  EXPECT_EQ(markupruns("plain")[0].color, -1);  // before the first mark: black
}

TEST(Markup, ScanStopsAtTheEndOfTheText) {
  // A mark as the last byte has no colour byte: the scan ends there, never past the view.
  std::string storage = "ab\x01\x05zz";
  std::string_view cut(storage.data(), 3);
  EXPECT_EQ(measuremarkup(cut, fixed).width, 16);
  ASSERT_EQ(markupruns(cut).size(), 1u);
  EXPECT_EQ(markupruns(cut)[0].text, "ab");
  std::string_view tag(storage.data(), 2);
  EXPECT_EQ(measuremarkup(std::string_view("\x13", 1), fixed).width, 0);
  EXPECT_EQ(measuremarkup(tag, fixed).width, 16);
  // The text ends at its first NUL, also when a mark stands before it.
  const std::string withNul("a\0b\nc", 5);
  EXPECT_EQ(measuremarkup(withNul, fixed).width, 8);
  EXPECT_EQ(measuremarkup(withNul, fixed).lines, 1u);
  const std::string markThenNul("a\x01\0\x01\x05zz", 7);
  EXPECT_EQ(markupruns(markThenNul), (std::vector<TextRun>{{0, -1, "a"}}));
}

TEST(Markup, LongTextsKeepTheirSize) {
  const std::string line(70000, 'w');
  const std::string text = line + "\n" + std::string(10, 'n');
  TextExtent e = measuremarkup(text, fixed);
  EXPECT_EQ(e.width, 70000 * 8);
  EXPECT_EQ(e.lines, 2u);
  MessageMetrics m{150, 0, 40, 4, 0, 13};
  MessageLayout l = layoutmessage(e, m, false);
  EXPECT_GT(l.width, 150);
  EXPECT_GT(l.okleft, 0);
  std::string many;
  for (int i = 0; i < 40000; ++i) many += "x\n";
  TextExtent tall = measuremarkup(many, fixed);
  EXPECT_EQ(tall.newlines, 40000u);
  EXPECT_GT(layoutmessage(tall, m, true).growby, 0);
}

TEST(MessageDialog, LayoutOfButtonsAndText) {
  // Two lines, no icon, no More: one line taller, OK centred.
  TextExtent two = measuremarkup("first\nsecond", fixed);
  MessageMetrics m{225, 219, 60, 4, 0, 13};
  MessageLayout l = layoutmessage(two, m, false);
  EXPECT_EQ(l.width, 225);  // never narrower than the resource
  EXPECT_EQ(l.growby, 13);
  EXPECT_EQ(l.okleft, (225 - 60) / 2 - 5);
  EXPECT_EQ(l.moreleft, -1);
  EXPECT_EQ(l.textleft, (219 - 40 - 48) / 2 + 20);
  // With More and the icon.
  TextExtent wide = measuremarkup(std::string(50, 'x'), fixed);
  MessageMetrics mi{225, 500, 45, 4, 32, 13};
  MessageLayout li = layoutmessage(wide, mi, true);
  EXPECT_EQ(li.width, 400 + 8 + 40 + 32 + 20);
  EXPECT_EQ(li.okleft, (li.width - 90) / 3 - 5);
  EXPECT_EQ(li.moreleft, (li.width - 90) / 6 + li.width / 2 - 5);
  EXPECT_EQ(li.textleft, (500 - 40 - 32 - 400) / 2 + 32 + 20);
}

TEST(DisplayBuffer, GrowsByDoublingUntilTheTextFits) {
  DisplayBuffer b(1024);
  EXPECT_EQ(b.room(), 1023u);
  ASSERT_TRUE(b.append({std::string(1000, 'a'), std::string(2000, 'b')}));
  EXPECT_EQ(b.capacity(), 4096u);
  EXPECT_EQ(b.text().size(), 3000u);
  EXPECT_EQ(b.room(), 4096u - 1 - 3000);
  ASSERT_TRUE(b.append({"x"}));
  EXPECT_EQ(b.text().back(), 'x');
}

TEST(DisplayBuffer, AFailedGrowthEmptiesItForGood) {
  DisplayBuffer b(1024);
  b.setgrowthlimit(2048);
  ASSERT_TRUE(b.append({std::string(1500, 'a')}));
  EXPECT_FALSE(b.append({std::string(1000, 'b')}));
  EXPECT_TRUE(b.dead());
  EXPECT_EQ(b.text(), "");
  EXPECT_FALSE(b.append({"c"}));
  EXPECT_EQ(b.room(), 0u);
}

}  // namespace
