// List-window text: measuring with tabs and markup, line access, the first line shown for a
// line and the pulled-back page, what a click hits (tags of kinds F and L run over blanks,
// other tags end at one), and the hexadecimal field.
#include "kiv/shared/listtext.h"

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
  for (const Case& c : cases) EXPECT_EQ(measurelisttext(c.text), c.m) << c.text;
}

TEST(ListText, LinesAndScrollPositions) {
  const char* text = "one\ntwo\n\nfour";
  EXPECT_EQ(listline(text, 1), "one");
  EXPECT_EQ(listline(text, 3), "");
  EXPECT_EQ(listline(text, 4), "four");
  EXPECT_EQ(listline(text, 5), "");
  EXPECT_EQ(listline(text, 0), "");
  EXPECT_EQ(firstlinefor(10), 7);  // line 10 becomes the fourth visible line (index 9)
  EXPECT_EQ(firstlinefor(2), 0);
  EXPECT_EQ(firstlinefor(4), 1);
  EXPECT_EQ(pulledback(95, 100, 20), 80);
  EXPECT_EQ(pulledback(10, 100, 20), 10);
  EXPECT_EQ(pulledback(5, 10, 20), 0);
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
  for (const Case& c : cases) EXPECT_EQ(listhitat(*c.line, c.first, c.column), c.hit) << c.column;
}

// In a window whose tags do not act, a click on a tag takes the word under it; 0x16 markup
// (with 'H': 8 bytes after it, else 4) takes no width and is no part of a word.
TEST(ListText, WordsWithoutTagsAndMarkup) {
  const std::string fileLine = "\x15" "Fmy file.c\x1A";
  const std::string marked = "ab\x16" "H1234567cd e\x16" "wxyzf g";
  struct Case {
    const std::string* line;
    int column;
    ListHit hit;
  };
  const Case cases[] = {
      {&fileLine, 0, {ListHit::word, 0, "my"}},
      {&fileLine, 4, {ListHit::word, 0, "file"}},
      {&fileLine, 7, {}},
      {&fileLine, 8, {ListHit::word, 0, "c"}},
      {&marked, 0, {ListHit::word, 0, "abcd"}},
      {&marked, 3, {ListHit::word, 0, "abcd"}},
      {&marked, 4, {}},
      {&marked, 5, {ListHit::word, 0, "ef"}},
      {&marked, 6, {ListHit::word, 0, "ef"}},
      {&marked, 8, {ListHit::word, 0, "g"}},
  };
  for (const Case& c : cases) EXPECT_EQ(listhitat(*c.line, 0, c.column, false), c.hit) << c.column;
}

// Words are tried as program symbols (kind bit 32 only), C keywords, library functions and
// #defines of the window's file, in that order; unset lookups never match.
TEST(ListText, WordKinds) {
  ListWordLookups all;
  all.symbol = [](std::string_view w) { return w == "start" || w == "while"; };
  all.keyword = [](std::string_view w) { return w == "while" || w == "printf"; };
  all.library = [](std::string_view w) { return w == "printf" || w == "SIZE"; };
  all.define = [](std::string_view w) { return w == "SIZE" || w == "LIMIT"; };
  struct Case {
    const char* word;
    int kind;
    ListWord expected;
  };
  const Case cases[] = {
      {"start", 0x21, ListWord::symbol}, {"start", 1, ListWord::none},    {"while", 0x21, ListWord::symbol},
      {"while", 1, ListWord::keyword},   {"printf", 1, ListWord::keyword}, {"SIZE", 1, ListWord::library},
      {"LIMIT", 1, ListWord::define},    {"other", 0x21, ListWord::none},
  };
  for (const Case& c : cases) EXPECT_EQ(listwordkind(c.word, c.kind, all), c.expected) << c.word << " " << c.kind;
  EXPECT_EQ(listwordkind("LIMIT", 0x21, ListWordLookups{}), ListWord::none);
  EXPECT_TRUE(listtagsact(1));
  EXPECT_TRUE(listtagsact(0x21));
  EXPECT_TRUE(listtagsact(4));
  EXPECT_FALSE(listtagsact(0x40));
  for (int id : {920, 939, 941, 943}) EXPECT_TRUE(listaddressitem(id)) << id;
  for (int id : {919, 940, 944, 13005}) EXPECT_FALSE(listaddressitem(id)) << id;
  EXPECT_EQ(defineboxtext("SIZE", "(4 * 8)"), "#define \x01\x10SIZE\x01\x01 (4 * 8)");
}

// The painter's runs: colour pairs pick table entries (19 and beyond give entry 1), tags and
// their kind letters and the other markup are not drawn, tabs become blanks to the next stop,
// and the first columns are skipped after tabs are expanded.
TEST(ListText, PaintRuns) {
  struct Case {
    const char* line;
    int first;
    std::vector<ListRun> runs;
  };
  const Case cases[] = {
      {"plain", 0, {{-1, "plain"}}},
      {"", 0, {}},
      {"a\x01\x04" "bc\x01\x01" "d", 0, {{-1, "a"}, {4, "bc"}, {1, "d"}}},
      {"\x01\x20" "x", 0, {{1, "x"}}},
      {"  \x01\x04\x15" "Ffile.c\x1A\x01\x01  ", 0, {{-1, "  "}, {4, "file.c"}, {1, "  "}}},
      {"ab\tc", 0, {{-1, "ab  c"}}},
      {"ab\tc", 3, {{-1, " c"}}},
      {"abcd\tef", 6, {{-1, "  ef"}}},
      {"\x01\x03" "abc", 2, {{3, "c"}}},  // a colour in the skipped columns still counts
      {"a\r\x0E\x0F\x13\x16" "wxyzb", 0, {{-1, "ab"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(listruns(c.line, c.first), c.runs) << c.line;
}

// The on/off tag of a function line is rewritten in place: the text keeps its length and no
// byte past the line's end is touched.
TEST(ListText, OverwriteInPlace) {
  const std::string on = " (\x01\x0C\x15Son\x1A\x01\x01) ", off = " (\x01\x0D\x15Soff\x1A\x01\x01)";
  struct Case {
    int line;
    std::string bytes, text;
  };
  const std::string text = "head\n" + on + "  int f()\nlast";
  const Case cases[] = {
      {2, off, "head\n" + off + "  int f()\nlast"},
      {1, "HE", "HEad\n" + on + "  int f()\nlast"},
      {1, "123456", "1234\n" + on + "  int f()\nlast"},  // cut at the line's end
      {3, "LA", "head\n" + on + "  int f()\nLAst"},
      {4, "xx", text},
      {0, "xx", text},
  };
  for (const Case& c : cases) {
    std::string t = text;
    overwritelistline(t, c.line, c.bytes);
    EXPECT_EQ(t, c.text) << c.line;
    EXPECT_EQ(t.size(), text.size());
  }
}

TEST(ListText, HexField) {
  EXPECT_EQ(hexfieldtext(0x1A, 4), "0x001A");
  EXPECT_EQ(hexfieldtext(0, 4), "0x0000");
  EXPECT_EQ(hexfieldtext(0x12345, 4), "0x12345");  // wider values keep every digit
  EXPECT_EQ(hexfieldtext(0xFFFFFFFF, 2), "0xFFFFFFFF");
}

}  // namespace
