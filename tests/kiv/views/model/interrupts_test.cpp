// The interrupt list file: numbers in C notation, descriptions after blanks and tabs,
// comments and empty lines not counted, the limit of 128 entries, long lines read in pieces.
#include "kiv/views/model/interrupts.h"

#include <gtest/gtest.h>

namespace {

using namespace kiv::views;
using Entries = std::vector<InterruptEntry>;

TEST(Interrupts, EntriesOfAFile) {
  struct Case {
    const char* name;
    std::string bytes;
    Entries entries;
  };
  // The prefix sets the base, so "010" is 8, and "-1" wraps to 0xFFFFFFFF in 32 bits. Blanks
  // before a description are dropped but those after it stay, and a line without a number gets 0.
  const Case cases[] = {
      {"notations", "0x1FFE Reset\n12\tTimer overflow\n010 octal\n-1 minus\n",
       {{0x1FFE, "Reset"}, {12, "Timer overflow"}, {8, "octal"}, {0xFFFFFFFF, "minus"}}},
      {"comments and empty lines", "; vectors\n\n\r\n0x10\n  7 \t  spaced  \n",
       {{0x10, ""}, {7, "spaced  "}}},
      {"carriage returns cut", "0x20 SWI\r\n0x22 IRQ", {{0x20, "SWI"}, {0x22, "IRQ"}}},
      {"no number", "Reset\n", {{0, "Reset"}}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseinterrupts(c.bytes), std::optional<Entries>(c.entries));
  }
}

// The first piece is 254 characters: the four of "0x1 " and 250 of the description. The other 50
// are parsed as a line of their own and so become a second entry.
TEST(Interrupts, LongLinesReadInPieces) {
  std::string line = "0x1 " + std::string(300, 'd') + "\n";
  std::optional<Entries> e = parseinterrupts(line);
  ASSERT_TRUE(e);
  ASSERT_EQ(e->size(), 2u);
  EXPECT_EQ((*e)[0].description, std::string(250, 'd'));
  EXPECT_EQ((*e)[1], (InterruptEntry{0, std::string(50, 'd')}));  // the rest: no number
}

// The header lines come first so that counting them would break the limit. A 129th entry fails the
// whole parse instead of being cut off.
TEST(Interrupts, AtMost128Entries) {
  std::string bytes = "; header\n\n";
  for (int i = 0; i < 128; ++i) bytes += std::to_string(i) + " v\n";
  std::optional<Entries> full = parseinterrupts(bytes);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->size(), 128u);
  EXPECT_EQ(full->back(), (InterruptEntry{127, "v"}));
  EXPECT_FALSE(parseinterrupts(bytes + "128 one too many\n"));
  EXPECT_TRUE(parseinterrupts(bytes + ";comment\n\n"));
}

// The number is written in lower-case hexadecimal, and its blank stays even without a description.
TEST(Interrupts, DialogLines) {
  EXPECT_EQ(interruptline({0x1FFE, "Reset"}), "0x1ffe Reset");
  EXPECT_EQ(interruptline({0x10, ""}), "0x10 ");
}

}  // namespace
