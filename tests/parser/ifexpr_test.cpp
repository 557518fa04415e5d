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
