// Calls through a function pointer: the pointer goes to c_h:X, then the first argument to A
// (c_call) or X:A (c_callw, the pointer's low byte beside c_h), a computed argument waiting
// in a frame temporary meanwhile; the call-graph lines; and the calls that cannot pass their
// arguments or take their result ("invalid indirect call").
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
std::string along(int n) { return "(leaf {long} [0] " + std::to_string(n) + " 0 0)"; }

struct IndirectCase {
  const char* name;
  std::string statement;
  std::string code;  // the lines between the entry label and the return
  bool valid;
  const char* routine = "c_call";
};

const std::string noargument = "\tlda\t_p\n\tsta\tc_h\n\tldx\t_p+1\n";
const std::string callc = "\tjsr\tc_call\n\t.dcall\t\"_main:c_call\"\n\t.dcall\t\"_main:\"\n";
const std::string callw = "\tjsr\tc_callw\n\t.dcall\t\"_main:c_callw\"\n\t.dcall\t\"_main:\"\n";
// p(p(5)): the inner call's result waits in a frame temporary while p is loaded again.
const std::string nested = noargument + "\tstx\tc_h+1\n\tclrx\n\tlda\t#5\n" + callw + "\tsta\t_main.L-1\n\tstx\t_main.L-2\n" +
                           noargument + "\tstx\tc_h+1\n\tlda\t_main.L-1\n\tldx\t_main.L-2\n" + callw;

const IndirectCase kIndirectCases[] = {
    {"no_argument", "(call0 {int} " + callee + ")", noargument + callc, true},
    {"byte_argument", "(call {char} " + callee + " " + byte(5) + ")", noargument + "\tlda\t#5\n" + callc, true},
    {"word_argument", "(call {int} " + callee + " " + word(5) + ")", noargument + "\tstx\tc_h+1\n\tclrx\n\tlda\t#5\n" + callw, true, "c_callw"},
    {"computed_argument", "(call {int} " + callee + " (call {int} " + callee + " " + word(5) + "))", nested, true, "c_callw"},
    {"long_argument", "(call {int} " + callee + " " + along(5) + ")", noargument + callc, false},
    {"two_arguments", "(call {int} " + callee + " (arg {char} " + byte(1) + " " + byte(2) + "))", noargument + callc, false},
    {"double_result", "(call0 {double} " + callee + ")", noargument + callc, false},
};

class Indirect : public testing::TestWithParam<IndirectCase> {};

TEST_P(Indirect, CallsThroughTheRoutine) {
  const IndirectCase& c = GetParam();
  TempDir dir;
  std::string input = cgtest::put(dir, "in.ir", unit(c.statement));
  auto run = cg05({"-no", input});
  std::string out = run.out;
  std::size_t from = out.find("_main:\n") + 7;
  std::size_t to = out.find("\trts\n", from);
  ASSERT_NE(to, std::string::npos) << out;
  EXPECT_EQ(out.substr(from, to - from), c.code);
  EXPECT_NE(out.find("\txref\t" + std::string(c.routine) + "\n"), std::string::npos) << out;
  if (c.valid) {
    EXPECT_EQ(run.status, 0) << run.err;
  } else {
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("@main() invalid indirect call\n"), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Calls, Indirect, testing::ValuesIn(kIndirectCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A call through a pointer to a function returning a structure is one error, and generation
// goes on to the next statement's error (each call was reported at every attempt of its
// statement, and the structure result then stopped cg05 with a panic), a member of the result
// read through '.' too (fp().b panicked after its error).
TEST(Invalid, OneErrorEachAndGenerationGoesOn) {
  TempDir dir;
  std::string source = cgtest::put(dir, "unit.c",
                                   "struct S { int a, b; };\n"
                                   "struct S mk(void) { struct S v; v.a = 1; v.b = 2; return v; }\n"
                                   "struct S (*fp)(void) = mk;\n"
                                   "int add(int a, int b) { return a + b; }\n"
                                   "int (*ap)(int, int) = add;\n"
                                   "int main(void) { struct S s; int r; s = fp();\n"
                                   "  r = ap(1, 2);\n"
                                   "  r += fp().b;\n"
                                   "  return s.a + r; }\n");
  EXPECT_EQ(cgtest::runprogram(CC05_PROGRAM, "-s -e -ce\"" + dir.path() + "\" \"" + source + "\""), 1);
  EXPECT_EQ(testing_support::readtext(dir.file("unit.err")),
            "#error cg05 " + source + ":6\t@main() invalid indirect call\n"
            "#error cg05 " + source + ":7\t@main() invalid indirect call\n"
            "#error cg05 " + source + ":8\t@main() invalid indirect call\n");
}

}  // namespace
