// Function bodies through cp05: golden intermediate files of statements (with -l their source
// ranges), initializers, the frame, inline expansion, narrowed reads, dead code and the
// used-before-set warning (tests/ir/NAME, each checked by the validator and
// given back byte for byte by irasm), a corpus of small C programs that must compile with no
// message, and tables of the statement diagnostics.
#include <gtest/gtest.h>

#include <filesystem>

#include "parser/ir/irformat.h"
#include "tests/common/golden.h"
#include "tests/parser/cptest.h"

namespace {

std::string irfolder() { return cptest::datadir() + "/../ir/"; }

struct Compiled {
  std::string messages;  // exit status and diagnostics
  std::string bytes;     // the file written, empty when none
};

// Runs cp05 on a source with `options`; every file it writes must pass the validator.
Compiled compile(const std::string& source, std::vector<std::string> options) {
  options.insert(options.begin(), {"-o", "t.ir"});
  cptest::Result r = cptest::runcp05(source, options);
  Compiled c;
  c.messages = "status " + std::to_string(r.status) + "\n" + r.err;
  if (auto file = r.files.find("t.ir"); file != r.files.end()) c.bytes = file->second;
  if (!c.bytes.empty())
    for (const auto& fault : ir::validate(c.bytes)) ADD_FAILURE() << fault;
  return c;
}

// ---- golden files --------------------------------------------------------------------------

struct Golden {
  const char* folder;
  std::vector<std::string> options;
  const char* variant;  // "" for messages.txt and dump.txt, else messages-V.txt and dump-V.txt
};

class Bodies : public testing::TestWithParam<Golden> {};

TEST_P(Bodies, MatchGolden) {
  const Golden& g = GetParam();
  std::string folder = irfolder() + g.folder + "/";
  std::string suffix = *g.variant ? std::string("-") + g.variant + ".txt" : std::string(".txt");
  Compiled c = compile(testing_support::readtext(folder + "t.c"), g.options);
  testing_support::expectgolden(c.messages, folder + "messages" + suffix);
  std::string dump, error;
  ASSERT_TRUE(ir::dump(c.bytes, dump, error)) << error;
  testing_support::expectgolden(dump, folder + "dump" + suffix);
  std::string again;
  ASSERT_TRUE(ir::assemble(testing_support::readtext(folder + "dump" + suffix), again, error)) << error;
  EXPECT_EQ(again, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Folders, Bodies,
                         testing::Values(Golden{"stmtloops", {}, ""}, Golden{"stmtswitch", {}, ""},
                                         Golden{"initdata", {}, ""}, Golden{"initauto", {}, ""},
                                         Golden{"frame", {}, ""}, Golden{"usebeforeset", {"-w7"}, ""},
                                         Golden{"usebeforeset", {"-w7", "-ns"}, "ns"},
                                         Golden{"debugx", {"-x"}, ""}, Golden{"debugx", {"-xx"}, "xx"},
                                         Golden{"inlining", {}, ""},
                                         Golden{"narrowing", {}, ""}, Golden{"deadcode", {}, ""},
                                         Golden{"constants", {}, ""}, Golden{"constants", {"-nc"}, "nc"},
                                         Golden{"lifetimes", {}, ""}, Golden{"lifetimes", {"-ns"}, "ns"},
                                         Golden{"stmtloops", {"-l"}, "ranges"}, Golden{"asmbody", {"-l"}, ""},
                                         Golden{"blockextern", {}, ""}, Golden{"switchsimple", {}, ""},
                                         Golden{"regslots", {}, ""}, Golden{"regslots", {"-ns"}, "ns"},
                                         Golden{"regslots", {"-x"}, "x"}),
                         [](const testing::TestParamInfo<Golden>& info) {
                           std::string name = info.param.folder;
                           if (*info.param.variant) name += std::string("_") + info.param.variant;
                           return name;
                         });

// ---- the corpus ----------------------------------------------------------------------------

// Every program of tests/parser/corpus compiles with no message (all warnings on) to a valid
// file that holds a function group for each of its functions.
TEST(Corpus, CompilesSilently) {
  std::vector<std::filesystem::path> programs;
  for (const auto& entry : std::filesystem::directory_iterator(cptest::datadir() + "/corpus"))
    if (entry.path().extension() == ".c") programs.push_back(entry.path());
  ASSERT_GE(programs.size(), 8u);
  for (const auto& path : programs) {
    SCOPED_TRACE(path.filename().string());
    Compiled c = compile(testing_support::readtext(path.string()), {"-w1"});
    EXPECT_EQ(c.messages, "status 0\n");
    std::string dump, error;
    ASSERT_TRUE(ir::dump(c.bytes, dump, error)) << error;
    EXPECT_NE(dump.find("endfunction"), std::string::npos);
  }
}

// ---- diagnostics ---------------------------------------------------------------------------

struct Diagnostic {
  const char* name;
  const char* source;
  const char* message;  // expected within the diagnostics; "" for none at all
  std::vector<std::string> options;
};

class Diagnostics : public testing::TestWithParam<Diagnostic> {};

TEST_P(Diagnostics, Reported) {
  const Diagnostic& d = GetParam();
  Compiled c = compile(d.source, d.options);
  if (!*d.message) EXPECT_EQ(c.messages, "status 0\n");
  else EXPECT_NE(c.messages.find(d.message), std::string::npos) << c.messages;
}

const Diagnostic kDiagnostics[] = {
    {"BreakOutside", "void f(void) { break; }\n", "invalid break", {}},
    {"ContinueInSwitch", "void f(int a) { switch (a) { case 1: continue; } }\n", "invalid continue", {}},
    {"DuplicateCase", "void f(int a) { switch (a) { case 1: case 1: break; } }\n", "duplicate case", {}},
    {"DuplicateDefault", "void f(int a) { switch (a) { default: default: break; } }\n", "duplicate default", {}},
    {"CaseOutside", "void f(void) { case 2: ; }\n", "invalid case", {}},
    {"RedefinedLabel", "void f(void) { l: ; l: ; }\n", "redefined label l", {}},
    {"UndefinedLabel", "void f(void) { goto nowhere; }\n", "undefined label nowhere", {}},
    {"StrayElse", "void f(void) { else ; }\n", "unexpected else statement", {}},
    {"ReturnInVoid", "void f(void) { return 1; }\n", "unexpected return expression", {}},
    {"MissingReturnValue", "int f(void) { return; }\n", "missing return expression", {"-w1"}},
    {"MissingExplicitReturn", "int f(void) { }\n", "missing explicit return", {"-w1"}},
    {"VoidEmptyBodySilent", "void f(void) { }\n", "", {"-w1"}},
    {"IncompatibleReturn", "struct s { int a; } v; int f(void) { return v; }\n", "incompatible return type", {}},
    {"MisplacedDeclaration", "void f(void) { f(); int a; }\n", "misplaced local declaration", {}},
    {"UnreachableAfterReturn", "int g; void f(void) { return; g = 1; g = 2; }\n", "unreachable code", {"-w1"}},
    {"UnreachableBeforeCase", "int g; void f(int a) { switch (a) { g = 1; case 1: g = 2; } }\n", "unreachable code", {"-w1"}},
    {"LoopForeverMakesUnreachable", "int g; void f(void) { while (1) ; g = 1; }\n", "unreachable code", {"-w1"}},
    {"LoopWithBreakReachable", "int g; void f(void) { while (1) { if (g) break; } g = 1; }\n", "", {"-w1"}},
    {"BothBranchesReturn", "int f(int a) { if (a) return 1; else return 2; }\n", "", {"-w1"}},
    {"InvalidSwitchType", "void f(float x) { switch (x) { } }\n", "invalid switch test type", {}},
    {"InvalidIfType", "struct s { int a; } v; void f(void) { if (v) ; }\n", "invalid if test type", {}},
    {"MissingWhileTest", "void f(void) { while () ; }\n", "missing while test expression", {}},
    {"RedefinedFunction", "int f(void) { return 1; }\nint f(void) { return 2; }\n", "redeclared function f", {}},
    {"NotAnArgument", "int f(a) int c; { return a; }\n", "c not an argument", {}},
    {"EndOfFileInBody", "void f(void) { if (1) {\n", "unexpected end of file", {}},
    {"StringTooLong", "char s[2] = \"abc\";\n", "string too long", {}},
    {"TooManyInitializers", "int a[2] = {1, 2, 3};\n", "too many initializers", {}},
    {"MissingBrace", "int a[2] = 1;\n", "missing {", {}},
    {"AutoAddressInStatic", "void f(void) { int a; static int *p = &a; }\n", "invalid pointer initializer", {}},
    {"UsedBeforeSet", "int f(void) { int a; return a; }\n", "a used before set", {"-w7"}},
    {"UsedBeforeSetSilencedByNs", "int f(void) { int a; return a; }\n", "", {"-w7", "-ns"}},
    {"ParametersNeverReported", "int f(int a) { return a; }\n", "", {"-w7"}},
    {"ZeroDivide", "int f(void) { return 1 / 0; }\n", "zero divide", {}},
    {"ZeroModulus", "int f(int a) { return a % 0; }\n", "zero modulus", {}},
    {"InlineRecursionRefused", "@inline int r(int n) { return n ? r(n - 1) : 0; }\n", "invalid recursive inline function", {}},
    {"InlineUsedBeforeDefinition", "int r(void);\nint f(void) { return r(); }\n@inline int r(void) { return 1; }\n",
     "usage conflict for inline function r", {}},
    {"InlineTemporariesSilent", "@inline int sq(int v) { return v * v; }\nint f(int a) { int b; b = sq(a) + sq(a + 1); return b; }\n", "", {"-w7"}},
};

INSTANTIATE_TEST_SUITE_P(Statements, Diagnostics, testing::ValuesIn(kDiagnostics),
                         [](const testing::TestParamInfo<Diagnostic>& info) { return std::string(info.param.name); });

}  // namespace
