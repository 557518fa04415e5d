// View arithmetic: lines of a text and the bounded line copy, scrolling, the event band of
// line numbers, coverage widths, the word under the mouse, qualified words and the
// disassembly's lines and step back.
#include "kiv/views/model/viewtext.h"

#include <cstring>
#include <map>

#include <gtest/gtest.h>

#include "kiv/views/model/sourcetext.h"

namespace {

using namespace kiv::views;

TEST(ViewLines, CountAndFetch) {
  struct Case {
    const char* text;
    int lines;
    const char* last;
  };
  const Case cases[] = {{"", 0, ""}, {"a", 1, "a"}, {"a\n", 1, "a"}, {"a\nbc", 2, "bc"}, {"\n\n", 2, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(textlinecount(c.text), c.lines) << c.text;
    EXPECT_EQ(textline(c.text, c.lines), c.last) << c.text;
    EXPECT_EQ(textline(c.text, c.lines + 1), "");
  }
}

TEST(ViewLines, CopyIntoACallersBufferStaysInside) {
  const std::string text = "first\nsecond line\nx";
  char buf[8];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(copytextline(text, 2, buf, 6), 5);
  EXPECT_STREQ(buf, "secon");
  EXPECT_EQ(buf[6], '#');  // nothing written past the given size
  EXPECT_EQ(copytextline(text, 3, buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "x");
  EXPECT_EQ(copytextline(text, 4, buf, sizeof buf), -1);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(copytextline("", 1, buf, sizeof buf), -1);
  buf[0] = '#';
  EXPECT_EQ(copytextline(text, 1, buf, 0), 0);
  EXPECT_EQ(buf[0], '#');
}

TEST(ViewScrolling, Arithmetic) {
  EXPECT_EQ(linesinwindow(100, 16), 7);
  EXPECT_EQ(linesinwindow(96, 16), 6);
  EXPECT_EQ(linesinwindow(0, 16), 0);
  EXPECT_EQ(linesinwindow(100, 0), 0);
  EXPECT_EQ(firstlineshowing(10), 6);  // line 10 shown as the fourth line
  EXPECT_EQ(firstlineshowing(2), 0);
  EXPECT_EQ(firstlinecentring(50, 20), 39);
  EXPECT_EQ(firstlinecentring(3, 20), 0);
  EXPECT_EQ(clampfirstline(90, 100, 20), 80);
  EXPECT_EQ(clampfirstline(5, 10, 20), 0);  // a short text never scrolls
}

TEST(ViewScrolling, EventBandOfLineNumbers) {
  struct Case {
    int first, visible, s, e, hscroll;
    std::optional<LineBand> band;
  };
  const Case cases[] = {
      {0, 20, 5, 5, 0, LineBand{5, 5, 1}},
      {0, 20, 5, 12, 0, LineBand{5, 12, 2}},
      {10, 20, 5, 12, 0, LineBand{5, 12, 2}},  // the end is visible
      {10, 20, 31, 40, 0, std::nullopt},
      {10, 20, 0, 0, 0, LineBand{11, 30, 2}},  // any line: the visible lines
      {0, 20, 5, 12, 2, std::nullopt},         // digits scrolled away
      {0, 200, 100, 120, 1, LineBand{100, 120, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(eventlineband(c.first, c.visible, c.s, c.e, c.hscroll), c.band) << c.s;
}

TEST(ViewScrolling, CoverageWidth) {
  EXPECT_EQ(coveragetextwidth(CoverageMode::none, 40, 6), 40);
  EXPECT_EQ(coveragetextwidth(CoverageMode::iconic, 40, 6), 40);
  EXPECT_EQ(coveragetextwidth(CoverageMode::address, 40, 6), 45);
  EXPECT_EQ(coveragetextwidth(CoverageMode::timing, 40, 6), 47);
  EXPECT_EQ(coveragetextwidth(CoverageMode::executions, 40, 6), 47);
}

// The columns after a line number: the mark only in the iconic mode and only for a line with
// a record; the number column as wide with or without a record, so the text stays aligned.
TEST(ViewScrolling, CoverageColumns) {
  using M = CoverageMode;
  using C = CoverageCells;
  const std::optional<LineCoverage> run = LineCoverage{0x10c, 3, 0x2a}, idle = LineCoverage{0x110, 0, 0}, none;
  struct Case {
    M mode;
    std::optional<LineCoverage> line;
    C cells;
  };
  const Case cases[] = {
      {M::none, run, {C::blank, "", true}},
      {M::iconic, run, {C::markrun, "", true}},
      {M::iconic, idle, {C::marknotrun, "", false}},
      {M::iconic, none, {C::blank, "", false}},
      {M::address, run, {C::blank, "010c ", true}},
      {M::address, none, {C::blank, "     ", false}},
      {M::executions, run, {C::blank, "00003 ", true}},
      {M::executions, idle, {C::blank, "00000 ", false}},
      {M::timing, run, {C::blank, "0002a ", true}},
      {M::timing, none, {C::blank, "      ", false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    C got = coveragecells(c.mode, c.line);
    EXPECT_EQ(got, c.cells);
    EXPECT_EQ(static_cast<int>(got.number.size()), coveragetextwidth(c.mode, 0, kCoverageNumberWidth));
  }
}

TEST(ViewScrolling, CoverageColumnClicks) {
  using M = CoverageMode;
  struct Case {
    M mode;
    int cell;
    bool hit;
  };
  // A line number of two digits: cells 0 and 1; the marker cell 2; the count column 3 to 7.
  const Case cases[] = {
      {M::iconic, 1, false},     {M::iconic, 2, true},      {M::iconic, 3, false},     {M::executions, 2, false},
      {M::executions, 3, true},  {M::executions, 7, true},  {M::executions, 8, false}, {M::timing, 5, true},
      {M::address, 3, false},    {M::none, 2, false},
  };
  for (const Case& c : cases) EXPECT_EQ(coveragecolumnat(c.mode, 2, c.cell), c.hit) << static_cast<int>(c.mode) << " " << c.cell;
  EXPECT_EQ(linecoveragetext({0x10c, 3, 42}), "\x01\x02" "3\x01\x01 Execution(s) \x01\x03" "42\x01\x01 Cycle(s)");
}

TEST(WordFinder, WordUnderTheCell) {
  const std::string coloured = std::string("x = ") + kColour + char{colkeyword} + "sizeof" + kColour + char{colplain} + "(a);";
  struct Case {
    std::string line;
    int cell;
    std::optional<WordHit> hit;
  };
  const Case cases[] = {
      {"  count = 1;", 4, WordHit{2, 6, "count"}},
      {"  count = 1;", 7, std::nullopt},  // a blank
      {"s.inner.x = 0", 0, WordHit{0, 0, "s"}},      // ends at '.' after the point
      {"s.inner.x = 0", 4, WordHit{0, 6, "s.inner"}},
      {"p->next->v", 4, WordHit{0, 6, "p->next"}},   // "->" is one unit of two cells
      {"p->next->v", 2, WordHit{0, 6, "p->next"}},  // on the arrow itself
      {"p->next->v", 9, WordHit{0, 9, "p->next->v"}},
      {"a[i] + b", 2, WordHit{0, 3, "a[i]"}},
      {coloured, 6, WordHit{4, 9, "sizeof"}},        // colour pairs take no cell
      {coloured, 10, std::nullopt},
      {"ab", 9, std::nullopt},
      {"", 0, std::nullopt},
      {"$x_1", 3, WordHit{0, 3, "$x_1"}},
      // A tab is blank cells up to the next multiple of 4, as the view paints it.
      {"\tk = 1;", 4, WordHit{4, 4, "k"}},
      {"\tk = 1;", 1, std::nullopt},           // on the tab's blanks
      {"\t\tflags = k;", 8, WordHit{8, 12, "flags"}},
      {"\t\tflags = k;", 13, std::nullopt},  // the blank after flags
      {"\t\tflags = k;", 16, WordHit{16, 16, "k"}},
      {"ab\tc", 4, WordHit{4, 4, "c"}},        // the tab stops count from the text's start
      {"ab\tc", 3, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(wordatcell(c.line, c.cell), c.hit) << c.line << " @" << c.cell;
}

// The cells of a source line: what the view paints and what a click finds.
std::string chars(const std::vector<ViewCell>& cells) {
  std::string out;
  for (const ViewCell& c : cells) out += c.part == ViewCell::marker ? (c.picture == CoverageCells::markrun ? '*' : c.picture == CoverageCells::marknotrun ? 'o' : '_') : c.ch;
  return out;
}

TEST(SourceLineCells, LayoutOfNumberCoverageAndText) {
  std::string line = std::string("\t") + kColour + char{colkeyword} + "int" + kColour + char{colplain} + "\tk;";
  SourceLineLook look;
  look.number = 9;
  EXPECT_EQ(chars(sourcelinecells(line, look)), "9_    int k;");  // the number not widened
  look.number = 12;
  look.mode = CoverageMode::iconic;
  look.coverage = LineCoverage{0x120, 2, 9};
  EXPECT_EQ(chars(sourcelinecells(line, look)), "12*    int k;");
  look.mode = CoverageMode::executions;
  EXPECT_EQ(chars(sourcelinecells(line, look)), "12_00002     int k;");
  look.mode = CoverageMode::address;
  look.coverage.reset();
  EXPECT_EQ(chars(sourcelinecells(line, look)), "12_         int k;");  // a line without code: blanks
  CellText t = celltext(sourcelinecells(line, look));
  EXPECT_EQ(t.start, 8);
  EXPECT_EQ(t.text, "    int k;");
  EXPECT_EQ(wordatcell(t.text, 8), (WordHit{8, 8, "k"}));
}

TEST(SourceLineCells, Colours) {
  std::string line = std::string("a ") + kColour + char{colkeyword} + "if" + kColour + char{colplain} + " b";
  auto look = [](auto change) {
    SourceLineLook k;
    k.number = 5;
    change(k);
    return k;
  };
  struct Case {
    const char* what;
    SourceLineLook look;
    std::vector<std::pair<int, int>> colours;  // per cell after the marker: fore, back
  };
  const int w = tintwindow, t = tinttext, kw = tintentry + int{colkeyword}, pl = tintentry + int{colplain};
  const Case cases[] = {
      {"coloured", look([](auto&) {}), {{t, w}, {t, w}, {kw, w}, {kw, w}, {pl, w}, {pl, w}}},
      {"syntax colouring off", look([](auto& k) { k.colours = false; }), {{t, w}, {t, w}, {t, w}, {t, w}, {t, w}, {t, w}}},
      {"the whole line", look([](auto& k) { k.position = SourceLineLook::Position::whole; }),
       std::vector<std::pair<int, int>>(6, {tintwhite, tintsource})},
      {"a range", look([](auto& k) {
         k.position = SourceLineLook::Position::range;
         k.posfrom = 2;
         k.posto = 4;
       }),
       {{t, w}, {t, w}, {tintwhite, tintsource}, {tintwhite, tintsource}, {pl, w}, {pl, w}}},
      {"marked", look([](auto& k) { k.marked = true; }), std::vector<std::pair<int, int>>(6, {tintwhite, tintblack})},
      {"a search match", look([](auto& k) {
         k.searchfrom = 0;
         k.searchto = 1;
       }),
       {{t, tintsearch}, {t, w}, {kw, w}, {kw, w}, {pl, w}, {pl, w}}},
  };
  for (const Case& c : cases) {
    std::vector<ViewCell> cells = sourcelinecells(line, c.look);
    ASSERT_EQ(cells.size(), 8u) << c.what;
    for (std::size_t i = 0; i < c.colours.size(); ++i) {
      EXPECT_EQ(cells[i + 2].fore, c.colours[i].first) << c.what << " cell " << i;
      EXPECT_EQ(cells[i + 2].back, c.colours[i].second) << c.what << " cell " << i;
    }
  }
  // The number: grey without code, in the event's colours with one.
  EXPECT_EQ(sourcelinecells("x", look([](auto& k) { k.grey = true; }))[0].fore, tintgrey);
  ViewCell on = sourcelinecells("x", look([](auto& k) { k.event = 1; }))[0];
  EXPECT_EQ(on.fore, tintwhite);
  EXPECT_EQ(on.back, tintbkpton);
  EXPECT_EQ(sourcelinecells("x", look([](auto& k) { k.event = 2; }))[0].back, tintbkptoff);
  // A colour code of 19 or more paints with entry 1.
  std::string odd = std::string(1, kColour) + char{0x40} + "y";
  EXPECT_EQ(sourcelinecells(odd, look([](auto&) {}))[2].fore, tintentry + 1);
}

TEST(WordFinder, QualifiedWord) {
  struct Case {
    WordContext ctx;
    const char* word;
    const char* name;
  };
  const Case cases[] = {
      {{"main", false, true, false, true, "m.c"}, "i", "main():i"},
      {{"main", true, true, false, true, "m.c"}, "main", "main"},
      {{"", false, false, true, false, "m.c"}, "g", "m.c:g"},
      {{"", false, false, true, true, "m.c"}, "g", "g"},  // the first main pane needs no file
      {{"f", false, false, false, false, "m.c"}, "x", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(qualifiedword(c.word, c.ctx), c.name) << c.name;
}

TEST(Disassembly, LineText) {
  const std::uint8_t bytes[] = {0xA6, 0x05, 0xCD, 0x12, 0x34};
  std::string mn{kColour, colmnemonic}, own{kColour, coldisasmtext};
  EXPECT_EQ(disassemblyline(0x0100, bytes, 2, "lda #$05"), "0100 a605        " + mn + "lda " + own + "#$05 ");
  EXPECT_EQ(disassemblyline(0xFFFE, bytes + 2, 3, "jsr $1234"), "fffe cd1234      " + mn + "jsr " + own + "$1234 ");
  EXPECT_EQ(disassemblyline(0x0200, bytes, 1, "rts"), "0200 a6          " + mn + "rts" + own + " ");
}

TEST(Disassembly, StepBackOneInstruction) {
  // Instruction lengths at the addresses before 0x100; others are 5 bytes long.
  std::map<std::uint16_t, int> lengths{{0x0FD, 3}, {0x0FE, 2}, {0x0FF, 2}};
  auto at = [&](std::uint16_t a) {
    auto it = lengths.find(a);
    return it == lengths.end() ? 5 : it->second;
  };
  EXPECT_EQ(disassemblystepback(0x100, at), 2);  // the smallest fit wins
  lengths = {{0x0FD, 3}};
  EXPECT_EQ(disassemblystepback(0x100, at), 3);
  lengths.clear();
  EXPECT_EQ(disassemblystepback(0x100, at), 5);
  lengths = {{0x0FF, 1}, {0x0FE, 2}};
  EXPECT_EQ(disassemblystepback(0x100, at), 1);
  EXPECT_EQ(disassemblystepback(3, [](std::uint16_t) { return 9; }), 3);  // stops at address 0
  EXPECT_EQ(disassemblystepback(0x100, [](std::uint16_t) { return 9; }), 8);
}

}  // namespace
