// Calls through a function pointer: the byte argument kept in the register cell while the
// pointer goes to c_h:X, the call of c_call with its call-graph lines, and the calls that
// cannot pass their arguments or take their result ("invalid indirect call").
#include <gtest/gtest.h>

#include "tests/codegen/cgtest.h"

namespace {

using cgtest::cg05;
using testing_support::TempDir;

// main's one statement is `statement`; p is a global function pointer.
std::string unit(const std::string& statement) {
  return cgtest::mainstatement("", statement, "object 0 [0 0x81 \"p\"]\nreserve 2\nenddata\n");
}

const std::string callee = "(deref {ptr 0x0000} (leaf {ptr s=0x0800 0x0000} [0 0x81 \"p\"] 0 0 1))";
std::string byte(int n) { return "(leaf {char} [0] " + std::to_string(n) + " 0 0)"; }
std::string word(int n) { return "(leaf {int} [0] " + std::to_string(n) + " 0 0)"; }

struct IndirectCase {
  const char* name;
  std::string statement;
  std::string code;  // the lines between the entry label and the return
  bool valid;
};

const std::string through = "\tsta\tc_reg+1\n\tlda\t_p\n\tsta\tc_h\n\tldx\t_p+1\n\tlda\tc_reg+1\n";
const std::string noargument = "\tlda\t_p\n\tsta\tc_h\n\tldx\t_p+1\n";
const std::string callc = "\tjsr\tc_call\n\t.dcall\t\"_main:c_call\"\n\t.dcall\t\"_main:\"\n";

const IndirectCase kIndirectCases[] = {
    {"no_argument", "(call0 {int} " + callee + ")", noargument + callc, true},
    {"byte_argument", "(call {char} " + callee + " " + byte(5) + ")", "\tlda\t#5\n" + through + callc, true},
    {"word_argument", "(call {int} " + callee + " " + word(5) + ")", noargument + callc, false},
    {"two_arguments", "(call {int} " + callee + " (arg {char} " + byte(1) + " " + byte(2) + "))", noargument + callc, false},
    {"double_result", "(call0 {double} " + callee + ")", noargument + callc, false},
};

class Indirect : public testing::TestWithParam<IndirectCase> {};

TEST_P(Indirect, CallsThroughTheRoutine) {
  const IndirectCase& c = GetParam();
  TempDir dir;
  std::string input = cgtest::put(dir, "in.ir", unit(c.statement));
  auto run = cg05({"-no", "-o", dir.file("out.s"), input});
  std::string out = testing_support::readtext(dir.file("out.s"));
  std::size_t from = out.find("_main:\n") + 7;
  std::size_t to = out.find("\trts\n", from);
  ASSERT_NE(to, std::string::npos) << out;
  EXPECT_EQ(out.substr(from, to - from), c.code);
  EXPECT_NE(out.find("\txref\tc_call\n"), std::string::npos) << out;
  if (c.valid) {
    EXPECT_EQ(run.status, 0) << run.err;
  } else {
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("@main() invalid indirect call\n"), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Calls, Indirect, testing::ValuesIn(kIndirectCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
