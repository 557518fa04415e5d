// Preprocessing (-e): golden outputs of directives, conditionals, includes, #line, #asm,
// pragmas, comments and macros, the input rules of physical and logical lines, and the faults
// that fixed buffers and sentinel values once caused.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tests/common/golden.h"
#include "tests/parser/cptest.h"

namespace {

namespace fs = std::filesystem;
using cptest::runcp05;

struct GoldenCase {
  const char* folder;  // under data/: t.c and the files beside it
  std::vector<std::string> options;
  const char* golden;  // under golden/
};

class Preprocess : public testing::TestWithParam<GoldenCase> {};

// The whole outcome as one text: status, output, diagnostics. A header found along the
// include path is named with the system's separator: the Windows build's reads as '/' here.
std::string outcome(const cptest::Result& r) {
  std::string text = "== status " + std::to_string(r.status) + "\n== out\n" + r.out + "== err\n" + r.err;
  for (const auto& [name, content] : r.files) text += "== file " + name + "\n" + content;
#ifdef _WIN32
  for (const char* from : {"inc\\\\", "inc\\"})
    for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, std::strlen(from), "inc/");
#endif
  return text;
}

// A case's source, t.c, and the other files of its folder by their names there.
std::pair<std::string, std::map<std::string, std::string>> casefiles(const GoldenCase& c) {
  std::string folder = cptest::datadir() + "/data/" + c.folder;
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).generic_string()] = testing_support::readtext(entry.path().string());
  std::string source = files["t.c"];
  files.erase("t.c");
  return {source, files};
}

TEST_P(Preprocess, MatchesGolden) {
  const GoldenCase& c = GetParam();
  auto [source, files] = casefiles(c);
  testing_support::expectgolden(outcome(runcp05(source, c.options, files)), cptest::datadir() + "/golden/" + c.golden);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Preprocess,
    testing::Values(GoldenCase{"directives", {"-e"}, "directives.e"}, GoldenCase{"conditionals", {"-e"}, "conditionals.e"},
                    GoldenCase{"includes", {"-e", "-iinc"}, "includes.e"}, GoldenCase{"includes", {"-e", "-cr", "-iinc"}, "includes-cr.e"},
                    GoldenCase{"includes", {"-e", "-ge", "-iinc"}, "includes-ge.e"}, GoldenCase{"line", {"-e"}, "line.e"},
                    GoldenCase{"line", {"-e", "-cr"}, "line-cr.e"}, GoldenCase{"asm", {"-e"}, "asm.e"},
                    GoldenCase{"asm", {"-e", "-ad"}, "asm-ad.e"}, GoldenCase{"pragmas", {"-e"}, "pragmas.e"},
                    GoldenCase{"macros", {"-e"}, "macros.e"}, GoldenCase{"macros", {"-e", "-cr"}, "macros-cr.e"},
                    GoldenCase{"comments", {"-e"}, "comments.e"}, GoldenCase{"comments", {"-e", "-cr"}, "comments-cr.e"},
                    GoldenCase{"strict", {"-e", "-sa"}, "strict.e"}, GoldenCase{"strict", {"-e", "-sa", "-c99"}, "strict-c99.e"},
                    GoldenCase{"strict", {"-e"}, "strict-not.e"}),
    [](const testing::TestParamInfo<GoldenCase>& info) {
      std::string name = info.param.golden;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// Under -e a line's expansion writes what is finished of it while it goes on. Written ahead at
// every name it can be, the output is the golden one still.
TEST_P(Preprocess, WrittenAheadAtEveryName) {
  const GoldenCase& c = GetParam();
  auto [source, files] = casefiles(c);
  cp05::RunEnvironment env;
  env.writeahead = 0;
  EXPECT_EQ(outcome(runcp05(source, c.options, files, env)), outcome(runcp05(source, c.options, files)));
}

// ---- physical and logical lines ------------------------------------------------------------

TEST(Lines, SplicingTrigraphsAndLineEnds) {
  struct Case {
    const char* source;
    const char* out;
  };
  const Case cases[] = {
      {"?\?=define X 1\nX\n", "1\n"},                         // the trigraph of '#'
      {"ab?\?/\ncd\n", "abcd\n"},                             // the trigraph of a backslash joins lines
      {"ab\\\r\ncd\r\nX\r\n", "abcd\nX\n"},                  // backslash CR LF still splices
      {"?\?( ?\?) ?\?< ?\?> ?\?' ?\?! ?\?- ?\??\n", "[ ] { } ^ | ~ ?\??\n"},
      {"no newline at the end", "no newline at the end\n"},
      {"#define L(x) x\nL(1\\\n+2)\n", "1+2\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(runcp05(c.source).out, c.out) << c.source;
}

TEST(Lines, LineTooLongAndLogicalLineTooLong) {
  std::string longline(20478, 'a');
  auto r = runcp05(longline + "\nnext\n");
  EXPECT_EQ(r.err, "#error cp05 t.c:1 line too long\n");
  EXPECT_EQ(r.out, longline + "\nnext\n");  // what fits, then the next line
  r = runcp05(std::string(20477, 'a') + "\n");
  EXPECT_EQ(r.err, "#error cp05 t.c:1 logical line too long\n");
  r = runcp05(std::string(16383, 'a') + "\n");
  EXPECT_EQ(r.err, "");
  r = runcp05(std::string(16384, 'a') + "\n");
  EXPECT_EQ(r.err, "#error cp05 t.c:1 logical line too long\n");
}

TEST(Lines, LongOutputLinesBreakAtATokenBoundary) {
  std::string line;
  for (int i = 0; i < 600; ++i) line += "abc ";
  auto r = runcp05(line + "\n");
  std::size_t cut = r.out.find('\n');
  ASSERT_NE(cut, std::string::npos);
  EXPECT_GT(cut, 2048u);
  EXPECT_LT(cut, 2056u);
  EXPECT_EQ(r.out[cut - 1], 'c');
}

// -e writes a file in large pieces and standard output line by line: the same text, the last
// piece included.
TEST(Lines, OutputToAFileIsTheTextOfStandardOutput) {
  std::string source = "#define R(n) (n + BASE)\n#define BASE 0x40u\n";
  for (int i = 0; i < 10000; ++i) source += "int v" + std::to_string(i) + " = R(" + std::to_string(i) + ");\n";
  auto out = runcp05(source);
  auto file = runcp05(source, {"-e", "-o", "t.i"});
  ASSERT_EQ(out.status, 0);
  ASSERT_EQ(file.status, 0);
  EXPECT_GT(out.out.size(), 3 * 65536u);
  EXPECT_EQ(file.files["t.i"], out.out);
}

// A header set defines tens of thousands of macros: their records fill the table's first block
// and several big ones, the table of names grows past a big block, and the header is read
// whole into one. Names removed, defined again and never defined read right throughout.
TEST(Lines, ManyMacrosAcrossTheTablesBlocks) {
  constexpr int kMacros = 60000;
  auto name = [](int i) { return "M" + std::to_string(i) + std::string(i % 5 * 4, 'q'); };
  std::string header, source = "#include \"h.h\"\n", expected;
  for (int i = 0; i < kMacros; ++i) {
    header += "#define " + name(i) + " " + std::to_string(i * 3) + "   /* value */\n";
    if (i % 1000 == 0) header += "#define F" + std::to_string(i) + "(a) ((a) + " + name(i) + ")\n";
  }
  for (int i = 1; i < kMacros; i += 3) header += "#undef " + name(i) + "\n";
  for (int i = 1; i < kMacros; i += 9) header += "#define " + name(i) + " -" + std::to_string(i) + "\n";
  auto value = [&](int k) {
    return k % 3 != 1 ? std::to_string(k * 3) : k % 9 == 1 ? "-" + std::to_string(k) : name(k);
  };
  for (int i = 0; i < kMacros; i += 97) {
    source += name(i) + " F" + std::to_string(i / 1000 * 1000) + "(" + name(i + 1) + ");\n";
    expected += value(i) + " ((" + value(i + 1) + ") + " + value(i / 1000 * 1000) + ");\n";
  }
  ASSERT_GT(header.size(), 2u << 20);
  auto r = runcp05(source, {"-e"}, {{"h.h", header}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find(expected), std::string::npos);
}

// A #define's replacement list without quotes, comments or backslashes is kept as its text
// until the macro is used or defined again: it compares with a later definition, expands,
// pastes and stringizes as the tokens it stands for.
TEST(Lines, DefinitionListsKeptAsTextActAsTheirTokens) {
  struct Case {
    const char* source;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {"#define B 2\n#define A (1 + B)\n#define A (1 + B)\n#define A (1  +  B)  \nA;\n", "(1 + 2);\n", ""},
      {"#define A (1 + B)\n#define A (1+B)\nA;\n", "(1 + B);\n", "#error cp05 t.c:2 can't redefine macro A\n"},
      {"#define F(x)(x*2)\n#define F(x) (x*2)\nF(3);\n", "(3*2);\n", ""},
      {"#define F(x) x##1 + #x\nF(a);\n", "a1 + \"a\";\n", ""},
      {"#define A  7  \n#define E\nA E A;\n", "7 7;\n", ""},
      {"# /* c */ define X 1\n#define Y /**/ 2\n#define Z(a) a /* z */\nX Y Z(3);\n", "1 2 3;\n", ""},
      {"#asm\n#define W 1 ; note\n#endasm\nW;\n", "#asm\n#endasm\n1 ; note;\n", ""},
  };
  for (const Case& c : cases) {
    auto r = runcp05(c.source);
    EXPECT_EQ(r.out, c.out) << c.source;
    EXPECT_EQ(r.err, c.err) << c.source;
  }
}

TEST(Lines, UnbalancedQuotesAndUnclosedComments) {
  auto r = runcp05("a 'b\nc \"d\n#if 0\n\"skipped\n#endif\n/* open\n");
  EXPECT_EQ(r.err, "#error cp05 t.c:1 unbalanced '\n#error cp05 t.c:2 unbalanced \"\n"
                   "#error cp05 t.c:6 unclosed comment at end of file\n");
  r = runcp05("#include \"h.h\"\nafter\n", {"-e"}, {{"h.h", "x /* open in header\n"}});
  EXPECT_EQ(r.err, "#error cp05 h.h:1 unclosed comment at end of file\n");
  EXPECT_EQ(r.out, "x /* open in header\nafter\n");
}

TEST(Lines, MissingEndifNamesTheInnermostGroup) {
  auto r = runcp05("#if 1\n#include \"h.h\"\nx\n", {"-e"}, {{"h.h", "#ifdef A\n#else\n"}});
  EXPECT_EQ(r.err, "#error cp05 h.h:2 missing #endif directive\n");
  EXPECT_EQ(r.status, 1);
}

// A header that includes itself is opened again down to the depth limit, which stands in for
// the system's refusal of a further file: one message, the levels unwind, and the pass reads
// on to the end, reporting what comes later. Twice per level: while the levels unwind an
// include of a file that is open already is refused, else the work would double with each
// level on the way back. A file that is not open is read at each level as usual.
TEST(Lines, AHeaderThatIncludesItselfUnwindsAndThePassGoesOn) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    std::string out;
    const char* err;
  };
  std::string others;
  for (int i = 0; i < 198; ++i) others += "other\n";  // each level but the deepest
  const Case cases[] = {
      {"itself twice", {{"self.h", "#include \"self.h\"\n#include \"self.h\"\n"}}, "end\n",
       "#error cp05 self.h:1 #include nested too deeply: self.h\n#error cp05 t.c:3 later\n"},
      {"by another name", {{"self.h", "#include \"./self.h\"\n#include \"././self.h\"\n"}}, "end\n",
       "#error cp05 ./self.h:1 #include nested too deeply: ./self.h\n#error cp05 t.c:3 later\n"},
      {"two headers in turn", {{"a.h", "#include \"b.h\"\n#include \"b.h\"\n"}, {"b.h", "#include \"a.h\"\n#include \"a.h\"\n"}},
       "end\n", "#error cp05 a.h:1 #include nested too deeply: b.h\n#error cp05 t.c:3 later\n"},
      {"and another file", {{"self.h", "#include \"self.h\"\n#include \"self.h\"\n#include \"other.h\"\n"}, {"other.h", "other\n"}},
       others + "end\n", "#error cp05 self.h:1 #include nested too deeply: self.h\n#error cp05 t.c:3 later\n"},
  };
  for (const Case& c : cases) {
    std::string first = c.files.count("a.h") ? "a.h" : "self.h";
    auto r = runcp05("#include \"" + first + "\"\nend\n#error later\n", {"-e"}, c.files);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
  }
  // Compiled, the C after it is parsed and its errors reported; once unwound, the source may
  // include the header again (and is refused again, once).
  auto r = runcp05("#include \"self.h\"\nint x = ;\n#include \"self.h\"\n", {"-o", "t.ir"},
                   {{"self.h", "#include \"self.h\"\n#include \"self.h\"\n"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error cp05 self.h:1 #include nested too deeply: self.h\n#error cp05 t.c:2(6) missing initializer\n"
                   "#error cp05 self.h:1 #include nested too deeply: self.h\n");
  EXPECT_FALSE(r.files.count("t.ir"));
}

// ---- mended faults ---------------------------------------------------------------------------

// A stringized argument is a string literal C can read: white space holding a line break or a
// comment becomes one blank (a raw line break went into the literal, a comment stayed in it);
// blanks and tabs stay as written.
TEST(Mended, StringizedArgumentHoldsNoLineBreakNorComment) {
  auto r = runcp05("#define str(x) #x\nconst char *s = str(a\nb);\nconst char *t = str(a /* c */ b);\n"
                   "const char *u = str(a   b), *v = str( a\t/**/b ), *w = str(a/**/b), *x = str(a\t\tb);\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "const char *s = \"a b\";\nconst char *t = \"a b\";\n"
                   "const char *u = \"a   b\", *v = \"a b\", *w = \"a b\", *x = \"a\t\tb\";\n");
}

// A physical line longer than the line buffer is one line: one message at its own number,
// what fits is read and the rest read after it, and the lines after it keep their numbers.
// Each case is cheap whatever the line's length.
TEST(Mended, OneMessageForALongLineAtItsNumber) {
  struct Case {
    const char* name;
    std::string source;
    const char* err;
  };
  const Case cases[] = {
      {"long text", "int a;\nc" + std::string(3000000, 'c') + "\n#error here\n",
       "#error cp05 t.c:2 line too long\n#error cp05 t.c:3 here\n"},
      // The rest is read: a comment it closes is closed, and what follows it is compiled.
      {"long comment", "int a;\n/*" + std::string(3000000, 'c') + "*/\n#error here\n",
       "#error cp05 t.c:2 line too long\n#error cp05 t.c:3 here\n"},
      {"long comment and its end", "int a;\n/*" + std::string(20476, 'c') + "*/\n#error here\n",
       "#error cp05 t.c:2 line too long\n#error cp05 t.c:3 here\n"},
      {"long expression", "x = 0" + [] {
         std::string t;
         for (int i = 0; i < 500000; ++i) t += "+1";
         return t;
       }() + ";\n#error here\n",
       "#error cp05 t.c:1 line too long\n#error cp05 t.c:2 here\n"},
      {"without a newline at the end", "\n\n" + std::string(50000, 'z'), "#error cp05 t.c:3 line too long\n"},
      {"two long lines", std::string(30000, 'a') + "\n" + std::string(30000, 'b') + "\n#error here\n",
       "#error cp05 t.c:1 line too long\n#error cp05 t.c:2 line too long\n#error cp05 t.c:3 here\n"},
  };
  for (const Case& c : cases) {
    auto r = runcp05(c.source);
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.status, 1) << c.name;
  }
  // What follows the comment on its line is compiled.
  auto r = runcp05("int a;\n/*" + std::string(1000000, 'c') + "*/ int b = ;\n#error here\n", {"-o", "t.ir"});
  EXPECT_NE(r.err.find("#error cp05 t.c:2 line too long\n#error cp05 t.c:2("), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(") missing initializer\n#error cp05 t.c:3 here\n"), std::string::npos) << r.err;
}

// An #asm block must be closed: left open, the rest of the file would be taken as assembly.
TEST(Mended, AsmBlockWithoutEndasm) {
  for (const std::vector<std::string>& options : {std::vector<std::string>{"-e"}, std::vector<std::string>{"-o", "t.ir"}}) {
    auto r = runcp05("int a;\n#asm\n nop\nint b;\n", options);
    EXPECT_EQ(r.status, 1) << options[0];
    EXPECT_EQ(r.err.substr(0, 17), "#error cp05 t.c:4") << options[0];
    EXPECT_NE(r.err.find(" missing #endasm directive\n"), std::string::npos) << options[0];
    EXPECT_FALSE(r.files.count("t.ir"));
  }
  EXPECT_EQ(runcp05("#asm\n nop\n#endasm\n", {"-o", "t.ir"}).status, 0);
}

// A NUL byte is shown by its code, and its message still ends its line.
TEST(Mended, BadCharacterOfAControlCode) {
  auto r = runcp05(std::string("int a;\nint b\0;\nint c;\n", 22), {"-o", "t.ir"});
  EXPECT_EQ(r.err, "#error cp05 t.c:2(5) bad character \\x00\n");
}

TEST(Mended, LongTextsInWorkBuffers) {
  std::string name(200, 'n');
  std::string text(2000, 'e');
  auto r = runcp05("#error " + text + "\n#include \"" + name + ".h\"\n#pragma message " + text + "\n", {"-o", "t.out"},
                   {{name + ".h", "#error in header\n"}});
  EXPECT_EQ(r.err, "#error cp05 t.c:1 " + text + "\n#error cp05 " + name + ".h:1 in header\n#message " + text + "\n");
  std::string body(3000, 'x');
  r = runcp05("#define S(a) #a\nS(" + body + ")\n", {"-e", "-d" + std::string(100, 'D') + "=1"});
  EXPECT_EQ(r.out, "\"" + body + "\"\n");
}

TEST(Mended, LineOneIsHonoured) {
  EXPECT_EQ(runcp05("a\nb\n#line 1\n__LINE__\n__LINE__\n").out, "a\nb\n1\n2\n");
}

TEST(Mended, StringizingSeesTheDefinitionAsWritten) {
  // The lexer converts strings of an expansion; the macro's own text must stay as defined.
  auto r = runcp05("#define S \"a\\tb\"\nchar *p = S;\n#define S \"a\\tb\"\n", {"-o", "t.out"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// A macro expanded within one part of a line (here OP0, whose name '##' makes) expands again in
// a later part: what holds back a name on rescanning is its own expansion in progress or one
// made within the expansion being rescanned, not one of an earlier part of the line.
TEST(Mended, MacroExpandsAgainInALaterPartOfTheLine) {
  const char* paste =
      "#define PASTE(a,b) a##b\n#define XPASTE(a,b) PASTE(a,b)\n#define OP0(a,b) ((a)+(b))\n"
      "#define N1(x) XPASTE(OP, 0)(x, 1)\n#define INIT(v) N1(v),\n#define LIST(X) X(10) X(20)\n";
  EXPECT_EQ(runcp05(std::string(paste) + "int t[] = { LIST(INIT) };\n").out,
            "int t[] = { ((10)+(1)), ((20)+(1)), };\n");
  // Still held back: a name within its own expansion, also when the call is completed from
  // the rest of the line, and a name its own rescans left.
  EXPECT_EQ(runcp05("#define f(x) x f\nf(1)(2)\n").out, "1 f(2)\n");
  EXPECT_EQ(runcp05("#define g(x) x\n#define h() g(h)()\nh()\n").out, "h()\n");
}

// A macro call spread over more lines than the 20 KB logical-line buffer holds cannot be
// expanded: "line too long" once, and the call's macro is named; the call stays as written and
// the pass reads on with the lines after what the buffer took, to the end of the input (it
// once ended there, and before that reported "line too long" without end). A later call of the
// macro expands.
TEST(Limits, CallLongerThanTheLineBufferIsLeftAndThePassGoesOn) {
  struct Case {
    const char* name;
    std::string source;
    const char* err;
  };
  std::string ones;
  for (int i = 0; i < 12000; ++i) ones += "1+\n";
  std::string lines;
  for (int i = 0; i < 250; ++i) lines += std::string(100, 'a') + "\n";
  const Case cases[] = {
      {"12,000 lines of arguments", "#define F(x) x\nint v = F(\n" + ones + "1);\n#error after\nint w = F(2);\n",
       "#error cp05 t.c:6825 line too long\n#error cp05 t.c:6825 bad invocation of macro F\n#error cp05 t.c:12004 after\n"},
      {"a stringized argument of 25,000 characters", "#define F(x) #x\nint v = F(" + std::string(25000, 'a') + ");\n#error after\nint w = F(2);\n",
       "#error cp05 t.c:2 line too long\n#error cp05 t.c:2 bad invocation of macro F\n#error cp05 t.c:3 after\n"},
      {"the same over 250 lines", "#define F(x) #x\nint v = F(\n" + lines + ");\n#error after\nint w = F(2);\n",
       "#error cp05 t.c:205 line too long\n#error cp05 t.c:205 bad invocation of macro F\n#error cp05 t.c:254 after\n"},
  };
  for (const Case& c : cases) {
    auto r = runcp05(c.source);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_TRUE(r.out.starts_with("int v = F(")) << c.name;
    EXPECT_TRUE(r.out.ends_with(");\nint w = " + std::string(c.source[13] == '#' ? "\"2\"" : "2") + ";\n")) << c.name;
  }
  // Calls nested deeper than the buffer holds; compiled, the C after them is parsed.
  std::string call = "#define FF(x) x\nint v = \n";
  for (int i = 0; i < 3413; ++i) call += "FF(\n";
  call += "1";
  for (int i = 0; i < 3413; ++i) call += "\n)";
  call += ";\nint w = ;\n";
  for (const std::vector<std::string>& options : {std::vector<std::string>{"-e", "-o", "t.out"}, std::vector<std::string>{"-o", "t.out"}}) {
    auto r = runcp05(call, options);
    EXPECT_TRUE(r.err.starts_with("#error cp05 t.c:6828 line too long\n#error cp05 t.c:6828 bad invocation of macro FF\n")) << r.err;
    EXPECT_EQ(r.status, 1) << options[0];
    EXPECT_FALSE(r.files.count("t.out")) << options[0];
    if (options[0] == "-o") {
      EXPECT_TRUE(r.err.ends_with("#error cp05 t.c:6830(6) missing initializer\n")) << r.err;
    }
  }
  // A comment of a directive that runs past the buffer is read on as comment.
  std::string comment = "#define X 1 /*\n" + std::string(5000, 'c') + "\n";
  for (int i = 0; i < 6; ++i) comment += std::string(4000, 'c') + "\n";
  auto r = runcp05(comment + "*/\nX\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(" line too long\n"), std::string::npos);
  EXPECT_TRUE(r.out.ends_with("1\n")) << r.out.substr(r.out.size() - 20);
}

TEST(Mended, DirectoryInPlaceOfAHeaderIsSkipped) {
  auto r = runcp05("#include \"h.h\"\n", {"-e", "-i@DIR@/a", "-i@DIR@/b"}, {{"a/h.h/x", ""}, {"b/h.h", "from b\n"}});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "from b\n");
}

}  // namespace

namespace {

TEST(Limits, MacrosThatMultiplyTheirArgumentsAreGivenUp) {
  auto r = cptest::runcp05(
      "#define A(x) x x x x x x x x\n#define B(x) A(A(A(A(x))))\n#define C(x) B(B(B(x)))\nC(1)\nafter\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error cp05 t.c:4 macro expansion too large\n");
  EXPECT_NE(r.out.find("after"), std::string::npos);
}

// One limit for every expansion, the tokens the line holds: 2^17 groups of 16 tokens (2.2 MB)
// pass whether object-like or function-like macros make them, and 2^18 (4.4 MB) are refused
// with the message. A chain of function-like macros was refused at half the size, as the
// tokens of arguments counted again at each level; and nested calls whose arguments were cut
// at the limit gave an empty expansion without a word.
TEST(Limits, OneLimitForObjectAndFunctionLikeExpansions) {
  const std::string seed = "1+1+1+1+1+1+1+1+";
  auto objectlike = [&](int k) {
    std::string s = "#define B0 " + seed + "\n";
    for (int i = 1; i <= k; ++i) s += "#define B" + std::to_string(i) + " B" + std::to_string(i - 1) + " B" + std::to_string(i - 1) + "\n";
    return s + "int v = B" + std::to_string(k) + " 1;\n#error after\n";
  };
  auto chain = [&](int k) {
    std::string s = "#define H0(x) x x\n";
    for (int i = 1; i < k; ++i) s += "#define H" + std::to_string(i) + "(x) H" + std::to_string(i - 1) + "(x) H" + std::to_string(i - 1) + "(x)\n";
    return s + "int v = H" + std::to_string(k - 1) + "(" + seed + ") 1;\n#error after\n";
  };
  auto nested = [&](int k) {
    std::string calls, closes;
    for (int i = 0; i < k; ++i) calls += "H(", closes += ")";
    return "#define H(x) x x\nint v = " + calls + seed + closes + " 1;\n#error after\n";
  };
  // The text with no white space (the output breaks its lines past column 2048).
  std::string whole = "intv=";
  for (int i = 0; i < 1 << 17; ++i) whole += seed;
  whole += "1;";
  auto nospace = [](std::string text) {
    std::erase_if(text, [](char ch) { return ch == ' ' || ch == '\n'; });
    return text;
  };
  struct Case {
    const char* name;
    std::string source;
    bool refused;
  };
  const Case cases[] = {
      {"object-like, 2.2 MB", objectlike(17), false},
      {"function-like chain, 2.2 MB", chain(17), false},
      {"object-like, 4.4 MB", objectlike(18), true},
      {"nested function-like calls, 4.4 MB", nested(18), true},
  };
  for (const Case& c : cases) {
    auto r = runcp05(c.source);
    EXPECT_EQ(r.status, 1) << c.name;
    std::size_t lines = static_cast<std::size_t>(std::count(c.source.begin(), c.source.end(), '\n'));
    std::string after = "#error cp05 t.c:" + std::to_string(lines) + " after\n";
    if (c.refused) {
      EXPECT_EQ(r.err, "#error cp05 t.c:" + std::to_string(lines - 1) + " macro expansion too large\n" + after) << c.name;
    } else {
      EXPECT_EQ(r.err, after) << c.name;
      EXPECT_TRUE(nospace(r.out) == whole) << c.name << ": " << r.out.size() << " characters";
    }
  }
}

// A line's expansion writes its front ahead under -e, to hold the text of a long expansion
// rather than its tokens: the tokens before the name each walk is at, from the line down
// through the first passes over the expansions inside one another, while nothing calls for a
// further pass. Written ahead at every name it can be (and at none), each source gives the
// same text, messages and files: the white space a nested expansion's first token takes, a
// line that an expansion makes a directive ('\#' first), names completed into calls by a
// later pass, predefined names and `defined` at an expansion's end, rescans and self
// references, calls over several lines, '#' and '##' ("//" too), empty expansions, the break
// past column 2048, #line marks (-cr), #asm text (-ad), calls that are not whole, and lines
// refused at the limit (whose output the error run keeps here), into a file and to the
// standard output.
TEST(WriteAhead, SameTextAtEveryNameAsAtNone) {
  const std::string levels =
      "#define A a b c\n#define B0 x y z\n#define B1 B0 B0\n#define B2 B1 B1\n#define B3 B2 B2\n";
  auto refused = [](bool nested) {
    const std::string seed = "1+1+1+1+1+1+1+1+";
    std::string s = nested ? "#define H(x) x x\n" : "#define B0 " + seed + "\n";
    if (nested) {
      std::string calls, closes;
      for (int i = 0; i < 18; ++i) calls += "H(", closes += ")";
      return s + "int v = " + calls + seed + closes + " 1;\nafter\n";
    }
    for (int i = 1; i <= 18; ++i) s += "#define B" + std::to_string(i) + " B" + std::to_string(i - 1) + " B" + std::to_string(i - 1) + "\n";
    return s + "int v = B18 1;\nafter\n";
  };
  struct Case {
    const char* name;
    std::string source;
    std::vector<std::string> options;
    bool ahead;  // tokens go ahead of their line's end
    std::map<std::string, std::string> files = {};
  };
  const Case cases[] = {
      {"white space of nested first tokens",
       "#define L1 /* a */ one   two\n#define L2\tL1  mid\t\tL1\n#define L3 L2 \tend\n#define F(x)  [ x ]  x\n"
       "start L3 F( L3 ) stop\n   L3\n\tL3 L3\n",
       {}, true},
      {"a directive made by an expansion",
       levels + "#define HASH \\#\n#define DEF HASH define\n#define P DEF\nP Z B3 5\nZ\n#define Q A \\# x\nQ Q\n#define R \\# x\nB3 R\n",
       {}, true},
      {"names completed into calls by a later pass",
       levels + "#define F(x) <x>\n#define G (1)\n#define LP (\n#define H F G\n#define I A A F G A\nH I\n"
                "#define C F\nA C(2) A C (3)\n#define D A F\nD(4) D (5)\n#define LATE B3 B3 F LP 9 ) B3\nLATE LATE\n",
       {}, true},
      {"predefined names and defined",
       levels + "#define W B2 __LINE__ B2\n#define X B2 defined\n#define Y X Q A\n#define Q 1\nW Y __FILE__ A X(Q) X\n", {}, true},
      {"rescans and self references",
       levels + "#define foo foo B2 bar\n#define f(x) g(x) B2\n#define g(x) f(x) x\nfoo foo f(1) f(f(2)) B3\n", {}, true},
      {"calls over several lines", levels + "#define F2(a,b) a B2 b\nA B3 F2(1,\n  2) B3 F2\n(3, 4) B3\n", {}, true},
      {"'#' and '##'",
       levels + "#define CAT(a,b) a##b\n#define STR(x) #x\n#define AA B2 CAT(x,1) STR( A \"q\\\\\" ) B2 CAT(/,/) tail\nAA AA\nB3 AA\n",
       {}, true},
      {"empty expansions", levels + "#define N\n#define M2 N N\na N M2 N b M2 B2 N B3 M2\n", {}, true},
      {"the break past column 2048", levels + "#define B4 B3 B3\n#define B5 B4 B4\n#define B6 B5 B5\nB6 B6 B6\nB6\n", {}, true},
      {"line marks", levels + "#define B4 B3 B3\n#define B5 B4 B4\n\n\nB5 /* c */ B5\nx\n\n B5\n", {"-cr"}, true},
      {"line marks of a call completed after the end of a header",
       levels + "#define F2(a,b) a B2 b\n#include \"h.h\"\n 2) tail B2\nnext B2\n", {"-cr"}, true, {{"h.h", "start B2 F2(1,\n"}}},
      {"#asm text", levels + "#define B4 B3 B3\n#define B5 B4 B4\n#define B6 B5 B5\n#asm\n  B6 B6\n  B3\n#endasm\nB6\n", {"-ad"}, true},
      {"calls that are not whole",
       levels + "#define T(a) a\n#define U B3 T(1,2) B3 T() B3\nU\n#define V B3 T(\nV 1) B3\n#define E0() e\nB3 E0(1) B3 T\n", {}, true},
      {"object-like expansion refused", refused(false), {}, true},
      {"nested calls refused", refused(true), {}, true},
  };
  for (const Case& c : cases) {
    for (bool tofile : {false, true}) {
      std::vector<std::string> options = {"-e"};
      options.insert(options.end(), c.options.begin(), c.options.end());
      if (tofile) options.insert(options.end(), {"-o", "t.i"});
      std::string outcomes[2];
      long written[2] = {-1, -1};
      for (int every = 0; every < 2; ++every) {
        cp05::RunEnvironment env;
        env.keepfailed = true;
        env.writeahead = every ? 0 : 1L << 30;  // past the line limit: never
        env.writtenahead = &written[every];
        outcomes[every] = outcome(runcp05(c.source, options, c.files, env));
      }
      EXPECT_EQ(outcomes[1], outcomes[0]) << c.name << (tofile ? " into a file" : "");
      EXPECT_EQ(written[0], 0) << c.name;
      EXPECT_EQ(written[1] > 0, c.ahead) << c.name;
    }
  }
}

TEST(Limits, DeeplyNestedIfExpressionIsBad) {
  std::string deep(5000, '(');
  auto r = cptest::runcp05("#if " + deep + "1\n#endif\n");
  EXPECT_EQ(r.err, "#error cp05 t.c:1 bad #if expression\n");
}

}  // namespace
