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
                                         Golden{"debugx", {"-xd"}, "xd"},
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
// file that holds a function group for each of its functions. (The programs of corpus/run
// check what they compute, run on the simulator: the parser_corpus_run test.)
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

// ---- limits --------------------------------------------------------------------------------

// Chains of operators, of commas and of call arguments are read in loops, not by recursion: one
// with more levels than the later passes follow is refused at the expression with one message,
// and no file is written (the code generator once stopped with "PANIC! BAD INPUT" on a
// 2,000-term sum, and cp05 itself overflowed its stack on longer ones); a chain of 1,000
// levels compiles.
TEST(Limits, LongChainsAreRefusedAtTheExpression) {
  auto repeat = [](const std::string& text, int n, const std::string& between) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? between : "") + text;
    return out;
  };
  std::string sum65536 = "int x;\n#define T0 x\n";
  for (int i = 1; i <= 16; ++i) sum65536 += "#define T" + std::to_string(i) + " T" + std::to_string(i - 1) + "+T" + std::to_string(i - 1) + "\n";
  struct Case {
    const char* name;
    std::string source;
    const char* err;
  };
  const Case cases[] = {
      {"sum of 2,000 terms", "int x;\nint f(void) { return " + repeat("x", 2000, "+") + "; }\n",
       "#error cp05 t.c:2(2024) expression too complex\n"},
      {"50,000 lines of x+", "int x;\nint f(void) { return\n" + repeat("x+", 50000, "\n") + "x; }\n",
       "#error cp05 t.c:1004(1) expression too complex\n"},
      {"macro of 65,536 terms", sum65536 + "int f(void) { return T16; }\n", "#error cp05 t.c:19(21) expression too complex\n"},
      {"2,500 arguments", "int g();\nint f(void) { return g(" + repeat("1", 2500, ",") + "); }\n",
       "#error cp05 t.c:2(5022) expression too complex\n"},
      {"3,000 commas", "int x;\nvoid f(void) { " + repeat("x++", 3000, ",") + "; }\n",
       "#error cp05 t.c:2(4016+2) expression too complex\n"},
      {"in an initializer", "int x;\nint f(void) { int a = " + repeat("x", 1500, "*") + "; return a; }\n",
       "#error cp05 t.c:2(2025) expression too complex\n"},
  };
  for (const Case& c : cases) {
    Compiled r = compile(c.source, {});
    EXPECT_EQ(r.messages, std::string("status 1\n") + c.err) << c.name;
    EXPECT_EQ(r.bytes, "") << c.name;
  }
  Compiled ok = compile("int x;\nint f(void) { return " + repeat("x", 1001, "+") + "; }\n", {});
  EXPECT_EQ(ok.messages, "status 0\n");
  EXPECT_NE(ok.bytes, "");
}

// ---- diagnostics ---------------------------------------------------------------------------

struct Diagnostic {
  const char* name;
  const char* source;
  const char* messages;  // every diagnostic, with its file, line and column; "" for none at all
  std::vector<std::string> options;
};

class Diagnostics : public testing::TestWithParam<Diagnostic> {};

TEST_P(Diagnostics, Reported) {
  const Diagnostic& d = GetParam();
  Compiled c = compile(d.source, d.options);
  bool error = std::string_view(d.messages).find("#error") != std::string_view::npos;
  EXPECT_EQ(c.messages, std::string("status ") + (error ? "1" : "0") + "\n" + d.messages);
}

const Diagnostic kDiagnostics[] = {
    {"BreakOutside", "void f(void) { break; }\n", "#error cp05 t.c:1(15+5) invalid break\n", {}},
    {"ContinueInSwitch", "void f(int a) { switch (a) { case 1: continue; } }\n", "#error cp05 t.c:1(37+8) invalid continue\n", {}},
    {"DuplicateCase", "void f(int a) { switch (a) { case 1: case 1: break; } }\n", "#error cp05 t.c:1(42) duplicate case\n", {}},
    {"DuplicateDefault", "void f(int a) { switch (a) { default: default: break; } }\n", "#error cp05 t.c:1(38+7) duplicate default\n", {}},
    {"CaseOutside", "void f(void) { case 2: ; }\n", "#error cp05 t.c:1(20) invalid case\n", {}},
    {"RedefinedLabel", "void f(void) { l: ; l: ; }\n", "#error cp05 t.c:1(20) redefined label l\n", {}},
    {"UndefinedLabel", "void f(void) { goto nowhere; }\n", "#error cp05 t.c:1(20) undefined label nowhere\n", {}},
    {"StrayElse", "void f(void) { else ; }\n", "#error cp05 t.c:1(15+4) unexpected else statement\n", {}},
    {"ReturnInVoid", "void f(void) { return 1; }\n", "#error cp05 t.c:1(22) unexpected return expression\n", {}},
    {"MissingReturnValue", "int f(void) { return; }\n", "#warning cp05 t.c:1(14+6) missing return expression\n", {"-w1"}},
    {"MissingExplicitReturn", "int f(void) { }\n", "#warning cp05 t.c:1(14) missing explicit return\n", {"-w1"}},
    {"VoidEmptyBodySilent", "void f(void) { }\n", "", {"-w1"}},
    {"IncompatibleReturn", "struct s { int a; } v; int f(void) { return v; }\n", "#error cp05 t.c:1(44) incompatible return type\n", {}},
    {"MisplacedDeclaration", "void f(void) { f(); int a; }\n", "#error cp05 t.c:1(20+3) misplaced local declaration\n", {}},
    {"UnreachableAfterReturn", "int g; void f(void) { return; g = 1; g = 2; }\n", "#warning cp05 t.c:1(30) unreachable code\n", {"-w1"}},
    {"UnreachableBeforeCase", "int g; void f(int a) { switch (a) { g = 1; case 1: g = 2; } }\n", "#warning cp05 t.c:1(36) unreachable code\n", {"-w1"}},
    {"LoopForeverMakesUnreachable", "int g; void f(void) { while (1) ; g = 1; }\n", "#warning cp05 t.c:1(34) unreachable code\n", {"-w1"}},
    {"LoopWithBreakReachable", "int g; void f(void) { while (1) { if (g) break; } g = 1; }\n", "", {"-w1"}},
    {"BothBranchesReturn", "int f(int a) { if (a) return 1; else return 2; }\n", "", {"-w1"}},
    {"InvalidSwitchType", "void f(float x) { switch (x) { } }\n", "#error cp05 t.c:1(26) invalid switch test type\n", {}},
    {"InvalidIfType", "struct s { int a; } v; void f(void) { if (v) ; }\n", "#error cp05 t.c:1(42) invalid if test type\n", {}},
    {"MissingWhileTest", "void f(void) { while () ; }\n", "#error cp05 t.c:1(21) missing while test expression\n", {}},
    {"RedefinedFunction", "int f(void) { return 1; }\nint f(void) { return 2; }\n", "#error cp05 t.c:2(10) redeclared function f\n", {}},
    {"NotAnArgument", "int f(a) int c; { return a; }\n", "#error cp05 t.c:1(13) c not an argument\n", {}},
    {"EndOfFileInBody", "void f(void) { if (1) {\n", "#error cp05 t.c:1(0) unexpected end of file\n", {}},
    {"StringTooLong", "char s[2] = \"abc\";\n", "#error cp05 t.c:1(12+5) string too long\n", {}},
    {"TooManyInitializers", "int a[2] = {1, 2, 3};\n", "#error cp05 t.c:1(18) too many initializers\n", {}},
    {"MissingBrace", "int a[2] = 1;\n", "#error cp05 t.c:1(9) missing {\n", {}},
    {"AutoAddressInStatic", "void f(void) { int a; static int *p = &a; }\n", "#error cp05 t.c:1(39) invalid pointer initializer\n", {}},
    {"UsedBeforeSet", "int f(void) { int a; return a; }\n", "#warning cp05 t.c:1(18) a used before set\n", {"-w7"}},
    {"UsedBeforeSetSilencedByNs", "int f(void) { int a; return a; }\n", "", {"-w7", "-ns"}},
    {"ParametersNeverReported", "int f(int a) { return a; }\n", "", {"-w7"}},
    {"ZeroDivide", "int f(void) { return 1 / 0; }\n", "#error cp05 t.c:1(23) zero divide\n", {}},
    {"ZeroModulus", "int f(int a) { return a % 0; }\n", "#error cp05 t.c:1(24) zero modulus\n", {}},
    {"InlineRecursionRefused", "@inline int r(int n) { return n ? r(n - 1) : 0; }\n", "#error cp05 t.c:1(35) invalid recursive inline function\n", {}},
    {"InlineUsedBeforeDefinition", "int r(void);\nint f(void) { return r(); }\n@inline int r(void) { return 1; }\n",
     "#error cp05 t.c:3(20) usage conflict for inline function r\n", {}},
    {"InlineTemporariesSilent", "@inline int sq(int v) { return v * v; }\nint f(int a) { int b; b = sq(a) + sq(a + 1); return b; }\n", "", {"-w7"}},
    {"InlineStatic", "@inline int c(void) { static int n; return ++n; }\nint f(void) { return c() + c(); }\n", "#error cp05 t.c:1(33) invalid static n in inline function\n", {}},
    {"InlineWithoutPrototype", "@inline int c() { return 1; }\nint f(void) { return c(); }\n", "#error cp05 t.c:1(28) missing prototype for inline function c\n", {}},
    {"InlineVariableArguments", "@inline int c(int a, ...) { return a; }\nint f(void) { return c(1); }\n", "#error cp05 t.c:1(38) invalid prototype for inline function c\n", {}},
    {"NostackVariableArguments", "@nostack int c(int a, ...) { return a; }\n", "#error cp05 t.c:1(25) variable arguments not allowed in nostack mode\n", {}},
    {"ArgumentsWithoutBody", "int f(a) int a;\n", "#error cp05 t.c:1(14) bad function declaration\n", {}},
    {"ImplicitIntArgument", "int f(a) register a; { return a; }\n", "#warning cp05 t.c:1(9+8) implicit int type in argument declaration\n", {"-w5"}},
    {"VoidObject", "void v;\nextern void w;\n", "#error cp05 t.c:1(5) invalid void declaration\n", {}},
    {"NothingDeclared", "#define X 1\n", "#error cp05 t.c:1(0) missing object declaration\n", {"-sa"}},
    {"NothingDeclaredAllowed", "#define X 1\n", "", {}},
    {"UndeclaredBeforeSyntaxError", "int x;\nint f(void) {\n  return zz + 1;\n}\nint g(void) { return ) ; }\n", "#error cp05 t.c:3(9) zz undefined\n#error cp05 t.c:5(14+6) missing ;\n", {}},
    {"ZeroDivisorsInDeadStores", "int f(int x) {\n  int a;\n  a = x / 0;\n  a = x % 0;\n  return a;\n}\n", "#error cp05 t.c:3(8) zero divide\n#error cp05 t.c:4(8) zero modulus\n", {}},
    {"StaticFunctionUndefinedAfterError", "static int s(void);\nint f(void) { return s(); }\nint x = ;\n", "#error cp05 t.c:3(6) missing initializer\n#error cp05 t.c:1(11) static function s undefined\n", {}},
    {"ArraySizeUnknownAfterError", "int arr[];\nint x = ;\n", "#error cp05 t.c:2(6) missing initializer\n#error cp05 t.c:1(4) array size unknown arr\n", {}},
    {"BadArrayDimensionOnce", "int az[0];\n", "#error cp05 t.c:1(7) invalid array dimension\n", {}},
    {"AliasOfAlias", "char a1 @ 0x40;\nchar a2 @ a1;\nchar a3 @ &a1 + 1;\n", "", {}},
    {"AliasOfVariable", "int y;\nchar a4 @ y;\n", "#error cp05 t.c:2(10) bad alias expression\n", {}},
    // A loop whose test is false on entry is dropped unread, as an if (0) part is; one that
    // holds a label is still read, since a goto arrives there.
    {"DeadLoopBodiesUnread",
     "int g;\nvoid f(void) {\n  int i;\n  while (0) g = g / 0;\n  for (; 0;) g = g % 0;\n  for (i = 5; i < 3; i++) g = g / 0;\n  if (0) g = g / 0;\n}\n",
     "", {}},
    {"DeadLoopWithLabelRead", "int g;\nvoid f(void) {\n  goto in;\n  while (0) { in: g = g / 0; }\n}\n",
     "#error cp05 t.c:4(24) zero divide\n", {}},
    // x = x / 0 is made x /= 0, which keeps the place of its '/'.
    {"ZeroDivideAtItsOperator", "int x;\nvoid f(void) { x = x / 0; }\n", "#error cp05 t.c:2(21) zero divide\n", {}},
    // The writer meets a bad _asm() call after the body: the message names the call's line.
    {"AsmArgumentAtTheCall", "int g;\nvoid f(void)\n{\n  g = 1;\n  _asm(g);\n  g = 2;\n}\n",
     "#error cp05 t.c:5(6) bad _asm() argument type\n", {}},
    {"AsmMissingArgumentAtTheCall", "void f(void)\n{\n  _asm();\n}\n", "#error cp05 t.c:3(6) missing _asm() argument\n", {}},
    // A label that co05 would take for its function or volatile mark (the object lost what the
    // function defines, with status 0): refused by name in #asm and _asm() text, also with
    // blanks before it and more after it; a longer name that begins so is a label like others.
    {"AsmLabelOfTheFunctionMarkRefused", "void f(void)\n{\n #asm\nFL:\n nop\n #endasm\n}\n #asm\n  VL: nop ; x\nFLAG: nop\n #endasm\n",
     "#error cp05 t.c:4(0+3) reserved label FL in assembly text\n#error cp05 t.c:9(2+7) reserved label VL in assembly text\n", {}},
    {"AsmCallLabelOfTheVolatileMarkRefused", "void f(void)\n{\n  _asm(\"\\tnop\\n VL:\\n\");\n  _asm(\"FLX:\\n\");\n}\n",
     "#error cp05 t.c:3(6) reserved label VL in assembly text\n", {}},
    // An inline function has no code to point at.
    {"InlineAddressRefused", "@inline int inc(int x) { return x + 1; }\nint (*p)(int);\nvoid f(void) {\n  p = inc;\n  p = &inc;\n}\n",
     "#error cp05 t.c:4(6+3) invalid inline function usage\n#error cp05 t.c:5(7+3) invalid inline function usage\n", {}},
    {"InlineCalledNotRefused", "@inline int inc(int x) { return x + 1; }\nint f(void) { return inc(1); }\n", "", {}},
    // An old-style definition after a declaration without parameters.
    {"OldStyleAfterDeclaration", "int k();\nint k(c) char c; { return c + 1; }\n", "", {"-w1"}},
    // A frame lies in page zero: locals and arguments beyond its 256 bytes are refused by name.
    {"FrameTooLarge", "int f(void) { char b[2048]; b[3] = 1; return b[3]; }\n",
     "#error cp05 t.c:1(4) frame of f (2048 bytes) too large for page zero (256 bytes at most)\n", {}},
    // A local larger than the address space is refused at its name, once: not again as a frame.
    {"FrameFarTooLarge", "int f(void);\nint\ng(int n) { char b[80000]; b[n] = 1; return b[3]; }\n",
     "#error cp05 t.c:3(16) b (80000 bytes) too large for the address space (65535 bytes at most)\n", {}},
    {"FrameOfArgumentsTooLarge", "struct B { char b[300]; };\nint f(struct B x) { return x.b[3]; }\n",
     "#error cp05 t.c:2(4) frame of f (300 bytes) too large for page zero (256 bytes at most)\n", {}},
    {"FrameOfAWholePage", "int f(char a) { char b[255]; b[3] = a; return b[3]; }\n", "", {}},
    // A structure result lies in its caller's frame: one beyond page zero's 256 bytes is refused
    // where the function is defined and where it is called (one of 256 bytes is not).
    {"StructureResultTooLarge",
     "struct B { char b[300]; } g;\nstruct B get(void) { return g; }\nstruct B far(void);\n"
     "int f(void) { struct B *p = &g; *p = far(); return get().b[3]; }\n"
     "struct C { char c[256]; } h;\nstruct C page(void) { return h; }\nint k(void) { return page().c[3]; }\n",
     "#error cp05 t.c:2(9) structure result of get (300 bytes) too large for page zero (256 bytes at most)\n"
     "#error cp05 t.c:4(40) structure result of far (300 bytes) too large for page zero (256 bytes at most)\n"
     "#error cp05 t.c:4(54) structure result of get (300 bytes) too large for page zero (256 bytes at most)\n", {}},
    // A function that calls itself has one frame for all its calls: the address of a local or a
    // parameter handed on (to the call, a variable, another function, a result) would name the
    // running call's own place, which the frame's restoring after a self-call undoes. Each such
    // local is refused once, by name; an address read or written through where it is taken, the
    // address of a caller's object handed down, and a function that does not call itself pass.
    {"SelfCallHandsDownALocal",
     "void rec(int *p, unsigned char n) { int loc;\n    if (n) { loc = 5; rec(&loc, n - 1); *p = loc * 2 + 1; } else *p = 100; }\n",
     "#error cp05 t.c:2(25) address of loc in rec: a function that calls itself has one frame for all its calls\n", {}},
    {"SelfCallLocalAddressesHandedOn",
     "struct S { int a; int b; };\nint g(int *p);\nint *keep;\n"
     "int f(unsigned char n, int k) {\n  char buf[4]; struct S s; int *q;\n"
     "  q = &s.b; keep = &k; buf[0] = (char)g(q) + g((int *)buf);\n  q = buf + 1 == 0 ? &s.a : &s.b;\n"
     "  return n ? f(n - 1, *q) + g(&s.a) : 0;\n}\n",
     "#error cp05 t.c:6(17) address of k in f: a function that calls itself has one frame for all its calls\n"
     "#error cp05 t.c:6(39) address of s in f: a function that calls itself has one frame for all its calls\n"
     "#error cp05 t.c:6(46) address of buf in f: a function that calls itself has one frame for all its calls\n", {}},
    {"SelfCallAddressesUsedInPlace",
     "struct S { int a; unsigned char b[3]; };\nint outer;\n"
     "int f(int *p, unsigned char n) {\n  char name[4] = \"abc\"; struct S s[2]; int k; unsigned char i;\n"
     "  for (i = 0; i < 2; i++) s[i].b[i] = name[i];\n  (&s[1])->a = 3; *(&k) = 4; *(unsigned char *)&k = 0;\n"
     "  return n ? f(p, n - 1) + s[n & 1].a + k : *p;\n}\nint g(void) { int x = 1; return f(&x, 2) + f(&outer, 1); }\n",
     "", {}},
};

INSTANTIATE_TEST_SUITE_P(Statements, Diagnostics, testing::ValuesIn(kDiagnostics),
                         [](const testing::TestParamInfo<Diagnostic>& info) { return std::string(info.param.name); });

}  // namespace
