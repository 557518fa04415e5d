// List-window text: measuring with tabs and markup, line access, the first line shown for a
// line and the pulled-back page, what a click hits (tags of kinds F and L run over blanks,
// other tags end at one), and the hexadecimal field.
#include "kiv/gui/model/listtext.h"

#include <gtest/gtest.h>

namespace {

using namespace kiv::shell;

TEST(ListText, Measure) {
  struct Case {
    const char* text;
    TextMeasure m;
  };
  const Case cases[] = {
      {"", {0, 1}},
      {"abc", {3, 1}},
      {"abc\n", {3, 1}},
      {"a\nbcde\nf", {4, 3}},
      {"abc\tx", {5, 1}},   // a tab at column 3 goes to 4
      {"abcd\tx", {9, 1}},  // at column 4 to 8
      {"\x01\x05" "ab\x01\x01\r", {2, 1}},
      {"\x15" "Fa b\x1A\x0E\x0F\x13", {4, 1}},
      {"\n\n", {0, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(measureListText(c.text), c.m) << c.text;
}

TEST(ListText, LinesAndScrollPositions) {
  const char* text = "one\ntwo\n\nfour";
  EXPECT_EQ(listLine(text, 1), "one");
  EXPECT_EQ(listLine(text, 3), "");
  EXPECT_EQ(listLine(text, 4), "four");
  EXPECT_EQ(listLine(text, 5), "");
  EXPECT_EQ(listLine(text, 0), "");
  EXPECT_EQ(firstLineFor(10), 7);  // line 10 becomes the fourth visible line (index 9)
  EXPECT_EQ(firstLineFor(2), 0);
  EXPECT_EQ(firstLineFor(4), 1);
  EXPECT_EQ(pulledBack(95, 100, 20), 80);
  EXPECT_EQ(pulledBack(10, 100, 20), 10);
  EXPECT_EQ(pulledBack(5, 10, 20), 0);
}

TEST(ListText, ClickHits) {
  const std::string fileLine = "\x15" "Fmy file.c\x1A  \x01\x05" "while\x01\x01 x_1$";
  const std::string eventLine = "\x15" "Emain arg\x1A";
  struct Case {
    const std::string* line;
    int first, column;
    ListHit hit;
  };
  const Case cases[] = {
      {&fileLine, 0, 0, {ListHit::tag, 'F', "my file.c"}},
      {&fileLine, 0, 4, {ListHit::tag, 'F', "my file.c"}},  // the second word still acts on an F tag
      {&fileLine, 0, 9, {}},                                // the blank after the tag
      {&fileLine, 0, 13, {ListHit::word, 0, "while"}},
      {&fileLine, 0, 16, {}},
      {&fileLine, 0, 19, {ListHit::word, 0, "x_1$"}},
      {&fileLine, 11, 2, {ListHit::word, 0, "while"}},  // scrolled by 11 columns
      {&fileLine, 0, 40, {}},
      {&eventLine, 0, 1, {ListHit::tag, 'E', "main arg"}},
      {&eventLine, 0, 6, {ListHit::word, 0, "arg"}},  // an E tag ends at the blank
  };
  for (const Case& c : cases) EXPECT_EQ(listHitAt(*c.line, c.first, c.column), c.hit) << c.column;
}

TEST(ListText, HexField) {
  EXPECT_EQ(hexFieldText(0x1A, 4), "0x001A");
  EXPECT_EQ(hexFieldText(0, 4), "0x0000");
  EXPECT_EQ(hexFieldText(0x12345, 4), "0x12345");  // wider values keep every digit
  EXPECT_EQ(hexFieldText(0xFFFFFFFF, 2), "0xFFFFFFFF");
}

}  // namespace
