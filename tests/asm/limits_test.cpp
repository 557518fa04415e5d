// ca05 at its limits: numbers that do not fit, runaway sources (the line limit and the error
// bound), inputs that are not regular files, and where a message points.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "asm/ca05.h"
#include "objfile/objfile.h"
#include "tests/asm/asmtest.h"
#include "tests/common/golden.h"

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
  EXPECT_EQ(r.err, "ca05: bad definition FOO=$100000005: value too large\n");
  EXPECT_FALSE(r.object);
  r = assemble(" dc.l FOO\n", {"-d", "FOO=$FFFFFFFF"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.bytes(), "ff ff ff ff");
}

// Runaway sources under the limits ca05 ships with (asmtest runs with the default
// environment): a cause that would repeat without end is reported once and ends the source,
// and any source stops after 100 errors.
TEST(Runaways, ASelfCallingMacroIsReportedOnce) {
  auto r = assemble("m: macro\n m\n m\n endm\n m\n", {"-l"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error ca05 t.s:5\tmacro nesting too deep\n");
  EXPECT_FALSE(r.object);
}

TEST(Runaways, AFileThatIncludesItselfIsReportedOnce) {
  auto r = assemble(" include \"t.s\"\n include \"t.s\"\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error ca05 t.s:1\tinclude nesting too deep\n");
}

TEST(Runaways, ErrorsAreBounded) {
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += "#error ca05 t.s:3\tvalue too large\n";
  auto r = assemble(" repeat 1000\n dc.b 400\n endr\n nop\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, hundred + "#error ca05 t.s:3\ttoo many errors (100), assembly given up\n");
  EXPECT_FALSE(r.object);
  // The bound counts the errors of every pass: 99 found in the first pass and one after.
  std::string source;
  for (int i = 0; i < 99; ++i) source += " bad\n";
  r = assemble(source + " dc.b 400\n dc.b 400\n");
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 101) << r.err;
  EXPECT_NE(r.err.find("#error ca05 t.s:100\ttoo many errors (100), assembly given up\n"), std::string::npos) << r.err;
}

TEST(Runaways, CSourceThatIsNotARegularFile) {
  // A device would deliver lines for ever, a directory none: both are refused as include is,
  // and the listing shows the code alone, as for a C source that is not there.
  std::vector<std::string> names = {"adir"};
#ifndef _WIN32
  names.push_back("/dev/zero");
#endif
  for (const std::string& name : names) {
    auto r = assemble(" nop\n .source \"" + name + ":1-3\"\n nop\n", {"-l"}, {{"adir/f.c", "int a;\n"}});
    EXPECT_EQ(r.status, 0) << name;
    EXPECT_EQ(r.err, "#warning ca05 t.s:2\tcan't open source " + name + "\n");
    EXPECT_NE(r.listing.find("   3  0001 9d"), std::string::npos) << r.listing;
  }
}

// A source whose name holds quotes, under -x: the debug prologue quotes the name, so one
// kind of quote is taken care of, and a name with both is one file-level error.
TEST(Messages, QuotesInTheSourceNameUnderMinusX) {
  testing_support::TempDir dir;
  ca05::RunEnvironment env;
  env.files["q\"x.s"] = " nop\n";
  env.files["q\"x'.s"] = " nop\n";
  testing::internal::CaptureStderr();
  int status = ca05::runca05({"ca05", "-x", "-o", dir.file("q.o"), "q\"x.s"}, env);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(status, 0);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(objfile::readfilebytes(dir.file("q.o"), bytes));
  std::string error;
  auto object = objfile::decodeobject(bytes, error);
  ASSERT_TRUE(object) << error;
  std::vector<std::string> texts;
  for (const auto& d : object->debug) texts.push_back(d.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "q\"x.s"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "q\"x.s~:1-1"), texts.end());

  testing::internal::CaptureStderr();
  status = ca05::runca05({"ca05", "-x", "-o", dir.file("q.o"), "q\"x'.s"}, env);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "#error ca05 q\"x'.s:0 file name holds both quote characters: debug records cannot quote it\n");
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.file("q.o")));
}

}  // namespace
