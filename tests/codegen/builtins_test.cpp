// Builtin calls: the line each one writes (the macro's name and its quoted arguments, or the
// instructions of carry, irq and imask), the builtins called as functions instead, and the
// messages of the builtins that cannot be written; inline text with arguments.
#include <gtest/gtest.h>

#include "codegen/asmcalls.h"
#include "tests/codegen/cgtest.h"

namespace {

using cgtest::cg05;
using testing_support::TempDir;

// A function main whose one statement is `statement`, with the builtin space declared (its
// space word 0x0080) and a page-zero byte p.
std::string unit(const std::string& statement) {
  return cgtest::mainstatement("space [0 0x00 \"builtin\"]\n", statement, "object 0 [0 0x81 \"p\"]\nreserve 1\nenddata\n");
}

// The callee leaf of a builtin named `name`.
std::string builtin(const std::string& name) { return "(leaf {ptr s=0x0880 0x0880} [0 0x84 \"" + name + "\"] 0 0 1)"; }

const std::string page = "(leaf {uchar s=0x1000} [0 0x81 \"p\"] 0 0 1)";
std::string number(int n) { return "(leaf {char} [0] " + std::to_string(n) + " 0 0)"; }

// A list of arguments (arg first (arg second ... last)).
std::string args(const std::vector<std::string>& list) {
  std::string text = list.back();
  for (std::size_t i = list.size() - 1; i-- > 0;) text = "(arg {char} " + list[i] + " " + text + ")";
  return text;
}

struct BuiltinCase {
  const char* name;
  std::string statement;
  const char* options;
  std::string code;     // the lines between the entry marker and the return, "" for none
  std::string message;  // after "() ", "" for none
};

const BuiltinCase kBuiltinCases[] = {
    {"no_arguments", "(call0 {uchar} " + builtin("nop") + ")", "", "\t_nop\n", ""},
    {"quoted_arguments", "(call {uchar} " + builtin("bset") + " " + args({number(3), page}) + ")", "", "\t_bset\t'3','_p'\n", ""},
    {"carry", "(call0 {uchar} " + builtin("carry") + ")", "", "\tclra\n\trola\n", ""},
    {"irq", "(call0 {uchar} " + builtin("irq") + ")", "", "\tsci\n", ""},
    {"imask", "(call0 {uchar} " + builtin("imask") + ")", "", "\tscm\n", ""},
    // without the optimizer's pseudo-instructions: a call of the function
    {"irq_no", "(call0 {uchar} " + builtin("irq") + ")", "-no", "\tjsr\t_irq\n\t.dcall\t\"_main:_irq\"\n", ""},
    {"computed_argument", "(call {uchar} " + builtin("bset") + " " + args({number(3), "(+ {uchar} " + page + " (leaf {uchar} [0] 1 0 0))"}) + ")", "", "",
     "bad builtin argument"},
    {"ten_arguments", "(call {uchar} " + builtin("many") + " " + args(std::vector<std::string>(10, number(1))) + ")", "", "",
     "too many builtin arguments"},
    // inline text with arguments: %N is the N-th argument as a builtin takes it, %% a '%'; the
    // line is left alone by the optimizer
    {"inline_arguments", "(asmargs {int} (leaf {int s=0x0800} [0 0x84 \"_asm\"] 0 0 0) \"lda #%2+%1 ;100%%\" " + args({page, number(7)}) + ")",
     "", "\tlda #7+_p ;100%\nVL:\n", ""},
    {"inline_computed_argument",
     "(asmargs {int} (leaf {int s=0x0800} [0 0x84 \"_asm\"] 0 0 0) \"sta %1\" (+ {uchar} " + page + " (leaf {uchar} [0] 1 0 0)))", "", "",
     "bad builtin argument"},
};

class Builtin : public testing::TestWithParam<BuiltinCase> {};

TEST_P(Builtin, WritesItsLine) {
  const BuiltinCase& c = GetParam();
  TempDir dir;
  std::string input = cgtest::put(dir, "in.ir", unit(c.statement));
  std::vector<std::string> words;
  if (*c.options) words.push_back(c.options);
  words.push_back(input);
  auto run = cg05(words);
  std::string out = run.out;
  std::string entry = *c.options ? "_main:\n" : "_main:\nFL:\n";
  std::size_t from = out.find(entry) + entry.size();
  std::size_t to = out.find(*c.options ? "\trts\n" : "\tnoa\n", from);
  ASSERT_NE(to, std::string::npos) << out;
  EXPECT_EQ(out.substr(from, to - from), c.code);
  if (c.message.empty()) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("@main() " + c.message + "\n"), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Calls, Builtin, testing::ValuesIn(kBuiltinCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The calls that a line of #asm text makes, as the call graph counts them: a jsr, bsr or jmp to
// a C function or a run-time routine by its name, after a label or none, in either case.
TEST(AsmText, CallsByName) {
  struct Case {
    const char* line;
    const char* callee;
  } cases[] = {
      {"\tjsr\t_helper", "_helper"},      {"    jsr _helper", "_helper"},     {"\tJSR\t_helper ; count", "_helper"},
      {"loop: jsr _f", "_f"},              {"loop\tbsr\t_f", "_f"},           {"\tjmp\tc_lmul", "c_lmul"},
      {"\tjsr\t_f\r", "_f"},              {"\tjsr\t_tab,x", ""},             {"\tjmp\t_f+3", ""},
      {"\tjsr\tlocal", ""},                {"\tlda\t_helper", ""},            {"; jsr _helper", ""},
      {"* jsr _helper", ""},               {"_helper:", ""},                  {"\tjsrx\t_f", ""},
      {"\tjsr", ""},                       {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(cg05::asmcallee(c.line), c.callee) << c.line;
}

}  // namespace

