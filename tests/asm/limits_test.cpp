// ca05 at its limits: numbers that do not fit, runaway sources (the line limit and the error
// bound), inputs that are not regular files, and where a message points.
#include <gtest/gtest.h>

#include <string>

#include "asm/ca05.h"
#include "tests/asm/asmtest.h"

namespace {

using asmtest::assemble;

struct NumberCase {
  const char* expr;
  const char* result;  // the bytes stored, or the message of the line
};

// A number beyond 32 bits is refused in every notation, never wrapped; 32 bits still fit.
const NumberCase kNumbers[] = {
    {"$FFFFFFFF", "ff ff ff ff"},
    {"4294967295", "ff ff ff ff"},
    {"0xFFFFFFFF", "ff ff ff ff"},
    {"$100000005", "value too large"},
    {"4294967296", "value too large"},
    {"0x100000000", "value too large"},
    {"100000000h", "value too large"},
    {"@40000000000", "value too large"},
    {"%1" "00000000" "00000000" "00000000" "00000000", "value too large"},
    {"1" "00000000" "00000000" "00000000" "00000000b", "value too large"},
};

class NumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberTest, FitsOrIsRefused) {
  const NumberCase& c = GetParam();
  auto r = assemble(std::string(" dc.l ") + c.expr + "\n");
  if (std::string(c.result).find(' ') == 2) {
    ASSERT_EQ(r.status, 0) << c.expr << "\n" << r.err;
    EXPECT_EQ(r.bytes(), c.result) << c.expr;
  } else {
    EXPECT_EQ(r.status, 1) << c.expr;
    EXPECT_EQ(r.err, std::string("#error ca05 t.s:1\t") + c.result + "\n") << c.expr;
    EXPECT_FALSE(r.object);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, NumberTest, testing::ValuesIn(kNumbers));

TEST(Numbers, DefinitionThatDoesNotFitIsRefused) {
  auto r = assemble(" dc.l FOO\n", {"-d", "FOO=$100000005"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("bad definition FOO=$100000005"), std::string::npos) << r.err;
  EXPECT_FALSE(r.object);
  r = assemble(" dc.l FOO\n", {"-d", "FOO=$FFFFFFFF"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.bytes(), "ff ff ff ff");
}

}  // namespace
