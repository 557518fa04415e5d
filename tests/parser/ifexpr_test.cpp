// #if and #elif through the expression parser's constant expressions: golden -e outputs of
// every operator family, the target's 16-bit int, comparisons after the usual conversions,
// casts and sizeof, and the messages of expressions that are not constant; strictly (-sa) as
// well.
#include <gtest/gtest.h>

#include "tests/common/golden.h"
#include "tests/parser/cptest.h"

namespace {

struct IfCase {
  const char* name;
  std::vector<std::string> options;
};

class IfExpressions : public testing::TestWithParam<IfCase> {};

TEST_P(IfExpressions, MatchGolden) {
  const IfCase& c = GetParam();
  std::string source = testing_support::readtext(cptest::datadir() + "/data/ifexpr/t.c");
  cptest::Result r = cptest::runcp05(source, c.options);
  std::string text = "== status " + std::to_string(r.status) + "\n== out\n" + r.out + "== err\n" + r.err;
  testing_support::expectgolden(text, cptest::datadir() + "/golden/" + c.name + ".e");
}

INSTANTIATE_TEST_SUITE_P(Cases, IfExpressions,
                         testing::Values(IfCase{"ifexpr", {"-e"}}, IfCase{"ifexpr-sa", {"-e", "-sa"}}),
                         [](const testing::TestParamInfo<IfCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace

namespace {

// An enumeration member declared before an #if is the constant it is in C there: negative,
// zero, at the ends of int, unsigned, declared in a block; under -sa it is a name like any
// other and counts as 0. Each #if that is taken says so by #error.
TEST(IfExpressions, EnumerationMembers) {
  struct Case {
    const char* what;
    std::string source;
    std::vector<std::string> options;
    std::string err;
  } cases[] = {
      {"negative", "enum { NEG = -5 };\n#if NEG < 0 && -NEG == 5\n#error taken\n#endif\n", {}, "#error cp05 t.c:3 taken\n"},
      {"the ends of int", "enum { LO = -32768, HI = 32767 };\n#if LO < 0 && LO == -HI - 1 && LO == 0x8000 && !(LO < 0u)\n#error taken\n#endif\n",
       {}, "#error cp05 t.c:3 taken\n"},
      {"unsigned short", "enum { U = 40000 };\n#if !(U > -1) && U + U == 14464\n#error taken\n#endif\n", {}, "#error cp05 t.c:3 taken\n"},
      {"zero", "enum { Z };\n#if Z\n#error taken\n#elif !Z\n#error elif\n#endif\n", {}, "#error cp05 t.c:5 elif\n"},
      {"in a block", "int f(void) {\n  enum { IN = -1 } v = IN;\n#if IN < 0\n#error taken\n#endif\n  return v;\n}\n", {},
       "#error cp05 t.c:4 taken\n"},
      {"-sa: a name is 0", "enum { NEG = -5 };\n#if NEG < 0 || NEG != 0\n#error taken\n#endif\nint n;\n", {"-sa"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> options = c.options;
    options.push_back("-o");
    options.push_back("t.ir");
    cptest::Result r = cptest::runcp05(c.source, options);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.err.empty() ? 0 : 1);
  }
}

}  // namespace
