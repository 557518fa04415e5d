// The formatter's conversions, justification and buffer bound.
#include <gtest/gtest.h>

#include "kiv/base/format.h"

namespace {

using kiv::fmtbuf;
using kiv::fmtstring;

TEST(Format, Conversions) {
  // No terminator follows, so %b has to take the length from the argument after the pointer.
  const char bytes[] = {'x', 'y', 'z'};
  struct Case {
    std::string actual;
    std::string expected;
  };
  // The character after + or - is the fill, with + padding on the left and - on the right. Fill
  // goes before a minus sign: -12 in width 5 is 00-12. An n takes the width from the arguments, so
  // {4, 0x1A} gives 001a. Width 3 does not cut abcdef; a precision of 3 does.
  const Case cases[] = {
      {fmtstring("%+0nhl", {4, 0x1A}), "001a"},
      {fmtstring("%-.5x"), "....."},
      {fmtstring("%+02hi", {7}), "07"},
      {fmtstring("%+05i", {-12}), "00-12"},
      {fmtstring("0b%z", {5}), "0b101"},
      {fmtstring("0x%+08hL", {255}), "0x000000ffL"},
      {fmtstring("%hc", {0x1FF}), "ff"},
      {fmtstring("%c", {0x1FF}), "511"},
      {fmtstring("%ac", {0x1FF}), "\xff"},
      {fmtstring("%.3p", {"abcdef"}), "abc"},
      {fmtstring("[%+*4b]", {bytes, 0}), "[****]"},
      {fmtstring("%b", {bytes, 3}), "xyz"},
      {fmtstring("%.2b", {bytes, 3}), "xy"},
      {fmtstring("%%"), "%"},
      {fmtstring("%s", {0xFFFF}), "-1"},
      {fmtstring("%us", {0xFFFF}), "65535"},
      {fmtstring("%os|%zs", {8, 3}), "10|11"},
      {fmtstring("%as", {0x4142}), "AB"},
      {fmtstring("%al", {0x41424344}), "ABCD"},
      {fmtstring("%l", {-5}), "-5"},
      {fmtstring("%- 6p(0x%+02hi)", {"???", 0x9e}), "???   (0x9e)"},
      {fmtstring("%.2f|%f", {3.14159, 2.0}), "3.14|2"},
      {fmtstring("%.3d", {1234.5}), "1.234e+03"},
      {fmtstring("%q"), "q"},
      {fmtstring("%4p|%-*4p|", {"ab", "cd"}), "  ab|cd**|"},
      {fmtstring("%+x3p", {"abcdef"}), "abcdef"},
      {fmtstring("%p%l"), "0"},  // missing arguments read as empty and 0
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(Format, BufferKeepsTheFirstSizeCharacters) {
  char buf[8] = {};
  // The buffer starts zeroed, so a fourth digit would show in buf[3].
  EXPECT_EQ(fmtbuf(buf, 3, "%l", {12345}), 3u);
  EXPECT_EQ(std::string(buf, 3), "123");
  EXPECT_EQ(buf[3], '\0');
}

// Literal text arrives as a run, but each fill character is a separate call: width 3 leaves two
// zeros before the 7.
TEST(Format, PaddingGoesOneCharacterPerPiece) {
  std::vector<std::string> pieces;
  kiv::FmtArg args[] = {7};
  kiv::fmtout([&](std::string_view p) { pieces.emplace_back(p); }, "v=%+03l!", args);
  EXPECT_EQ(pieces, (std::vector<std::string>{"v=", "0", "0", "7", "!"}));
}

}  // namespace
