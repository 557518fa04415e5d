// The pass as a program: command line, outputs, exit statuses, the error file, -md, -d and
// -h, and the two forms of diagnostics with the warning levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "parser/context.h"
#include "parser/ir/irformat.h"
#include "parser/cp05.h"
#include "support/options.h"
#include "support/process.h"
#include "tests/common/golden.h"
#include "tests/parser/cptest.h"
#include "tests/parser/scratchfile.h"

namespace {

using cptest::runcp05;

TEST(Command, NoFileWordIsAnError) {
  auto r = runcp05("", {"-e"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "cp05: missing input file\n");
}

TEST(Command, NoWordAtAllShowsTheUsage) {
  auto r = runcp05("", {});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("usage: cp05 [options] file\n"), std::string::npos);
  EXPECT_NE(r.err.find("    -d*>  define symbol=value\n"), std::string::npos);
  EXPECT_EQ(r.err.find("-cr"), std::string::npos);  // hidden from the usage text
}

TEST(Command, VersionLine) {
  auto r = runcp05("", {"-vers"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Norvel Software 68HC05 C Parser V4.8.34 - 27 Apr 2010 - Win32\n");
}

TEST(Command, NeitherPreprocessingNorOutputNameFails) {
  auto r = runcp05("int x;\n", {});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error cp05 t.c:0 missing output file name\n");
  r = runcp05("int x;\n", {"-ge"});
  EXPECT_EQ(r.err, "t.c:1:1: missing output file name\n");
}

TEST(Command, OnlyTheFirstFileWordIsRead) {
  auto r = runcp05("a\n", {"-e", "t.c", "u.c"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "a\n");
}

TEST(Command, MissingSourceAndDirectorySource) {
  auto r = runcp05("", {"-e", "nothere.c"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error cp05 nothere.c:0 can't open nothere.c\n");
  r = runcp05("", {"-e", "sub"}, {{"sub/x.h", "x\n"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error cp05 sub:0 can't open sub\n");
}

TEST(Command, ScrambledSourceIsReadOnlyWhenNoTextIsShown) {
  std::string source = cp05::scramble("#include \"h.h\"\n#if A == 1\n#error scrambled line 3\n#endif\n");
  std::string header = cp05::scramble("#define A 1\n");
  auto r = runcp05(source, {"-o", "t.out"}, {{"h.h", header}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error cp05 t.c:3 scrambled line 3\n");
  for (const char* option : {"-e", "-l", "-x", "-md"}) {
    r = runcp05(source, {option, "-o", "t.out"}, {{"h.h", header}});
    EXPECT_EQ(r.status, 1) << option;
    EXPECT_EQ(r.err, "#error cp05 t.c:0 incompatible option for encrypted source\n") << option;
    EXPECT_FALSE(r.files.count("t.out")) << option;
  }
}

TEST(Command, OutputFileAndErrorFile) {
  auto r = runcp05("#define A 1\nA\n", {"-e", "-o", "t.i", "+et.err"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.files["t.i"], "1\n");
  EXPECT_FALSE(r.files.count("t.err"));  // no error: the error file is removed
  r = runcp05("#error one\n#error two\n", {"-e", "-o", "t.i", "+et.err"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.files["t.err"], "#error cp05 t.c:1 one\n#error cp05 t.c:2 two\n");
  EXPECT_EQ(r.err, "errors reported in t.err\n");
}

TEST(Command, OutputEqualToTheSourceIsRefused) {
  auto r = runcp05("a\n", {"-e", "-o", "t.c"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error cp05 t.c:0 can't create t.c: it is an input\n");
}

// A refused output says why: the same for another name of the source, a hard link.
TEST(Command, OutputThatIsALinkOfTheSourceSaysSo) {
  testing_support::TempDir dir;
  testing_support::writefile(dir.file("t.c"), "int x;\n");
  std::filesystem::create_hard_link(dir.file("t.c"), dir.file("t.i"));
  support::clearprogname();
  testing::internal::CaptureStderr();
  int status = 0;
  {
    support::ErrCapture capture;
    status = cp05::runcp05({"cp05", "-e", "-o", dir.file("t.i"), dir.file("t.c")}, cp05::RunEnvironment{});
  }
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "#error cp05 " + dir.file("t.c") + ":0 can't create " + dir.file("t.i") + ": it is an input\n");
  EXPECT_EQ(testing_support::readtext(dir.file("t.c")), "int x;\n");
}

// An error file named like the source or the output, by any spelling, is refused before
// anything is opened (the source would be truncated by it, the output replaced by the errors).
TEST(Command, ErrorFileEqualToTheSourceOrOutputIsRefused) {
  struct Case {
    std::vector<std::string> options;
    const char* err;
  } cases[] = {
      {{"-e", "-o", "t.i", "+et.c"}, "#error cp05 t.c:0 can't create t.c: it is an input\n"},
      {{"-e", "-o", "t.i", "+et.i"}, "#error cp05 t.c:0 can't create t.i: it is the output file\n"},
      {{"-e", "-o", "./t.i", "+et.i"}, "#error cp05 t.c:0 can't create t.i: it is the output file\n"},
      {{"-o", "sub/../t.i", "+et.i"}, "#error cp05 t.c:0 can't create t.i: it is the output file\n"},
  };
  for (const auto& c : cases) {
    auto r = runcp05("#define A 1\nA\n#error stop\n", c.options);
    EXPECT_EQ(r.status, 1) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(r.files.count("t.i")) << c.err;  // nothing was opened
  }
}

// A run that ends at the check of its options and outputs touches no file: not an error file
// that is a header of the source (seen only once the source is read), nor any other file the
// error file names, nor an old error file when the output cannot be made.
TEST(Command, RunEndedAtTheOutputsTouchesNoFile) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    const char* err;
  };
  const Case cases[] = {
      {"no output name, error file a header", {"+eh.h"}, "#error cp05 t.c:0 missing output file name\n"},
      {"no output name, error file another file", {"+eother.txt"}, "#error cp05 t.c:0 missing output file name\n"},
      {"output a folder", {"-o", "sub", "+eother.txt"}, "#error cp05 t.c:0 can't create sub"},
      {"error file a header", {"-o", "t.ir", "+eh.h"}, "#error cp05 t.c:1 can't create h.h: it is an input\n"},
  };
  for (const Case& c : cases) {
    auto r = runcp05("#include \"h.h\"\nint x;\n", c.options,
                     {{"h.h", "int y;\n"}, {"other.txt", "keep\n"}, {"sub/x", "x\n"}});
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(r.gone, std::vector<std::string>{}) << c.name;
    EXPECT_TRUE(r.files.empty()) << c.name << ": " << r.files.begin()->first;
  }
}

// No output takes the place of a file the run reads: the source, a header it includes (found
// only while the source is read) or one given with -h. The file is left whole and the run
// fails.
TEST(Command, OutputNamingAnInputIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    const char* err;
  };
  const Case cases[] = {
      {"intermediate file over a header", {"-o", "h.h"}, "#error cp05 t.c:1 can't create h.h: it is an input\n"},
      {"preprocessed text over a header", {"-e", "-o", "h.h"}, "#error cp05 t.c:1 can't create h.h: it is an input\n"},
      {"over a -h header", {"-o", "g.h", "-hg.h"}, "#error cp05 t.c:0 can't create g.h: it is an input\n"},
      {"error file over a header", {"-e", "-o", "t.i", "+eh.h"}, "#error cp05 t.c:1 can't create h.h: it is an input\n"},
      // An include path that is a file is read as a list of further directories.
      {"over a list of include directories", {"-ilst", "-e", "-o", "lst"}, "#error cp05 t.c:0 can't create lst: it is an input\n"},
      {"error file over a list of include directories", {"-ilst", "-e", "-o", "t.i", "+elst"},
       "#error cp05 t.c:0 can't create lst: it is an input\n"},
  };
  for (const Case& c : cases) {
    auto r = runcp05("#include \"h.h\"\nint x;\n", c.options, {{"h.h", "int y;\n"}, {"g.h", "int z;\n"}, {"lst", "sub\n"}});
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << ": " << r.err;
    EXPECT_FALSE(r.files.count("h.h")) << c.name << ": the header changed";  // left out when unchanged
    EXPECT_FALSE(r.files.count("g.h")) << c.name << ": the header changed";
    EXPECT_FALSE(r.files.count("lst")) << c.name << ": the list changed";
  }
}

// An error file found to be a header once the source is read is dropped: the messages it held
// go to the error stream with those after, none is lost.
TEST(Command, MessagesOfAnErrorFileFoundToBeAHeaderAreShown) {
  auto r = runcp05("#error first\n#include \"h.h\"\n#error second\n", {"-e", "-o", "t.i", "+eh.h"}, {{"h.h", "int y;\n"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error cp05 t.c:1 first\n#error cp05 t.c:2 can't create h.h: it is an input\n#error cp05 t.c:3 second\n");
  EXPECT_FALSE(r.files.count("h.h"));
}

// Only regular files are read: a device would be read for ever, a folder holds no bytes.
TEST(Command, FilesThatAreNoRegularFilesAreRefused) {
  struct Case {
    const char* name;
    std::string source;
    std::vector<std::string> options;
    const char* err;
  };
  const Case cases[] = {
      {"included folder", "#include \"sub\"\n", {"-e"}, "#error cp05 t.c:1 can't open sub\n"},
#ifndef _WIN32
      {"included device", "#include \"/dev/zero\"\n", {"-e"}, "#error cp05 t.c:1 can't open /dev/zero\n"},
      {"device as the source", "", {"-e", "/dev/zero"}, "#error cp05 /dev/zero:0 can't open /dev/zero\n"},
      {"device as a header", "x\n", {"-e", "-h/dev/zero"}, "#error cp05 t.c:0 can't open /dev/zero\n"},
#endif
  };
  for (const Case& c : cases) {
    auto r = runcp05(c.source, c.options, {{"sub/x.h", "x\n"}});
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
  }
}

// A run that fails leaves no output: neither what it wrote nor an old file of that name, which
// would pass for its result (make would take it as up to date). A device is left alone.
TEST(Command, FailedRunLeavesNoOutput) {
  struct Case {
    const char* name;
    std::string source;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"#error in -e", "a\n#error stop\nb\n", {"-e", "-o", "out"}},
      {"#error in a parse", "int a;\n#error stop\n", {"-o", "out"}},
      {"syntax error", "int a b;\n", {"-o", "out"}},
      {"missing header", "#include \"none.h\"\nint a;\n", {"-o", "out"}},
      {"scrambled source with -e", cp05::scramble("int a;\n"), {"-e", "-o", "out"}},
  };
  for (const Case& c : cases) {
    auto r = runcp05(c.source, c.options, {{"out", "old output\n"}});
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_FALSE(r.files.count("out")) << c.name;
    // Nothing is left beside it either.
    EXPECT_TRUE(r.files.empty()) << c.name << ": " << r.files.begin()->first;
  }
  auto r = runcp05("#error stop\n", {"-e", "-o", "/dev/null"});
  EXPECT_EQ(r.status, 1);
}

TEST(Command, DefinitionsAreMadeLastGivenFirst) {
  auto r = runcp05("A B\n", {"-e", "-dA=1", "-dA=2", "-dB"});
  EXPECT_EQ(r.out, "2 1\n");
  EXPECT_EQ(r.err, "#error cp05 t.c:0 can't redefine macro A\n");
  EXPECT_EQ(r.status, 1);
  r = runcp05("A\n", {"-e", "-dA=", "-d1x", "-dA-b"});
  EXPECT_EQ(r.err, "#error cp05 t.c:0 bad symbol definition\n#error cp05 t.c:0 bad symbol definition\n");
}

TEST(Command, HeadersAreReadInTheOrderGiven) {
  auto r = runcp05("src\n", {"-e", "-ha.h", "-hinc/b.h", "-i@DIR@/inc"}, {{"a.h", "a\n"}, {"inc/b.h", "b\n"}});
  EXPECT_EQ(r.out, "a\nb\nsrc\n");
  r = runcp05("src\n", {"-e", "-hmissing.h"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error cp05 t.c:0 can't open missing.h\n");
}

TEST(Command, ImpliedSwitchesShowInNrvl) {
  struct Case {
    std::vector<std::string> options;
    const char* value;
  };
  const Case cases[] = {
      {{}, "67"}, {{"-u"}, "71"}, {{"-rb"}, "83"}, {{"-nb"}, "3"}, {{"-sa"}, "483"},
      {{"-nc"}, "451"}, {{"-ck"}, "579"}, {{"-p"}, "579"}, {{"-cp"}, "323"}, {{"-ne"}, "99"},
  };
  for (const Case& c : cases) {
    auto options = c.options;
    options.push_back("-e");
    EXPECT_EQ(runcp05("__NRVL__\n", options).out, std::string(c.value) + "\n") << testing::PrintToString(c.options);
  }
}

TEST(Command, SourceDirectoryIsTheLastIncludeDirectory) {
  auto r = runcp05("", {"-e", "-i@DIR@/first", "dir/f.c"},
                   {{"dir/f.c", "#include \"h.h\"\n#include \"g.h\"\n__FILE__\n"}, {"dir/h.h", "dir_h\n"},
                    {"first/h.h", "first_h\n"}, {"dir/g.h", "#error in g\n"}});
  EXPECT_EQ(r.out, "first_h\n\"dir/f.c\"\n");
  // The source directory joins the name with the system's separator.
  EXPECT_EQ(r.err, std::string("#error cp05 dir") + support::nativesep() + "g.h:1 in g\n");
}

TEST(Dependencies, OneLineWithEachFileOnce) {
  std::map<std::string, std::string> files = {{"a.h", "#include \"b.h\"\n"}, {"b.h", "b\n"}, {"with blank.h", ""}};
  auto r = runcp05("#include \"a.h\"\n#include \"a.h\"\n#include \"with blank.h\"\n", {"-md", "-o", "prog.o"}, files);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "prog.o: t.c a.h b.h \"with blank.h\"\n");
  EXPECT_FALSE(r.files.count("prog.o"));
  r = runcp05("#include \"sub/a.h\"\n", {"-md", "-xp"}, {{"sub/a.h", ""}});
  EXPECT_EQ(r.out, " t.c a.h\n");
}

TEST(Dependencies, LongLinesAreBrokenBeforeColumn78) {
  std::string source;
  std::map<std::string, std::string> files;
  for (int i = 0; i < 12; ++i) {
    std::string name = "header_number_" + std::to_string(i) + ".h";
    source += "#include \"" + name + "\"\n";
    files[name] = "";
  }
  auto r = runcp05(source, {"-md", "-o", "t.o"}, files);
  EXPECT_EQ(r.out,
            "t.o: t.c header_number_0.h header_number_1.h header_number_2.h \\\n"
            " header_number_3.h header_number_4.h header_number_5.h header_number_6.h \\\n"
            " header_number_7.h header_number_8.h header_number_9.h header_number_10.h \\\n"
            " header_number_11.h\n");
}

// ---- diagnostics ---------------------------------------------------------------------------

struct Reporter {
  cp05::CpContext ctx;
  std::FILE* sink = testing_support::scratchfile();
  explicit Reporter(std::vector<std::string> options = {}) {
    support::setprogname("cp05");
    ctx.err = sink;
    for (const auto& o : options) {
      if (o == "-ge") ctx.opt.ge = 1;
      else if (o == "-ck") ctx.opt.ck = 1;
      else if (o.rfind("-w", 0) == 0) ctx.opt.w = std::stoi(o.substr(2));
    }
    cp05::implications(ctx);
    ctx.sourcename = "f.c";
    ctx.memfiles["f.c"] = std::string(20, '\n');
    ctx.diskfiles = false;
    cp05::opensource(ctx, "f.c", false);
    for (int i = 0; i < 12; ++i) cp05::readlogline(ctx, false);
  }
  ~Reporter() { std::fclose(sink); }
  void at(long line, unsigned column, unsigned length) {
    ctx.lex.ring[0].code = cp05::kIdent;
    ctx.lex.ring[0].line = line;
    ctx.lex.ring[0].column = column;
    ctx.lex.ring[0].length = length;
    ctx.lex.cur = 0;
  }
  std::string text() {
    std::rewind(sink);
    std::string out;
    char buf[256];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, sink)) > 0;) out.append(buf, n);
    return out;
  }
};

TEST(Diagnostics, NativeAndGnuForms) {
  Reporter native, gnu({"-ge"});
  for (Reporter* r : {&native, &gnu}) {
    r->at(12, 4, 5);
    cp05::diagtext(r->ctx, "bad thing");
    r->at(13, 0, 1);
    cp05::diagtext(r->ctx, "short token");
    r->ctx.lex.cur = -1;
    cp05::diagtext(r->ctx, "no column");
  }
  EXPECT_EQ(native.text(),
            "#error cp05 f.c:12(4+5) bad thing\n#error cp05 f.c:13(0) short token\n#error cp05 f.c:12 no column\n");
  EXPECT_EQ(gnu.text(), "f.c:12:4: bad thing\nf.c:13:0: short token\nf.c:12:1: no column\n");
  EXPECT_EQ(native.ctx.errors, 3);
}

TEST(Diagnostics, WarningsInBothForms) {
  Reporter native({"-w1"}), gnu({"-ge", "-w1"});
  for (Reporter* r : {&native, &gnu}) {
    r->ctx.lex.cur = -1;
    cp05::diagtext(r->ctx, "W1level one");
  }
  EXPECT_EQ(native.text(), "#warning cp05 f.c:12 level one\n");
  EXPECT_EQ(gnu.text(), "f.c:12:1: warning: level one\n");
  EXPECT_EQ(native.ctx.errors, 0);
}

TEST(Diagnostics, WarningLevels) {
  struct Case {
    std::vector<std::string> options;
    const char* shown;  // levels shown, in order
    int errors;
  };
  const Case cases[] = {
      {{}, "", 0},           {{"-w1"}, "1234567", 0}, {{"-w3"}, "34567", 0}, {{"-w7"}, "7", 0},
      {{"-w0"}, "", 0},      {{"-w8"}, "", 0},        {{"-w9"}, "1234567", 0}, {{"-ck"}, "1234567", 7},
      {{"-ck", "-w3"}, "1234567", 7},
  };
  for (const Case& c : cases) {
    Reporter r(c.options);
    r.ctx.lex.cur = -1;
    for (char level = '1'; level <= '7'; ++level) cp05::diagtext(r.ctx, std::string("W") + level + " w" + level);
    std::string shown;
    std::string text = r.text();
    for (std::size_t at = 0; (at = text.find(" w", at)) != std::string::npos; at += 2) shown += text[at + 2];
    EXPECT_EQ(shown, c.shown) << testing::PrintToString(c.options);
    EXPECT_EQ(r.ctx.errors, c.errors) << testing::PrintToString(c.options);
    if (c.errors) {
      EXPECT_EQ(text.rfind("#error", 0), 0u);
    }
  }
}

// A source that is no C (or a runaway) gives at most a hundred errors: the pass then says so
// once and ends, with no output and, with +e, the usual line naming the error file.
TEST(Diagnostics, PassGivesUpAfterAHundredErrors) {
  std::string loops = "int x;\nvoid f(void) {\n";
  for (int i = 0; i < 100000; ++i) loops += "for(;x;)\n";
  loops += "}\n";
  auto r = runcp05(loops, {"-o", "t.ir"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 101);
  EXPECT_TRUE(r.err.ends_with(" too many errors (100), compilation given up\n")) << r.err.substr(r.err.size() - 200);
  EXPECT_FALSE(r.files.count("t.ir"));
  r = runcp05(loops, {"+e", "t.err", "-o", "t.ir"});
  EXPECT_EQ(r.err, "errors reported in t.err\n");
  EXPECT_EQ(std::count(r.files["t.err"].begin(), r.files["t.err"].end(), '\n'), 101);
  // Ninety-nine errors are all reported, and the pass reads on to the end.
  std::string some;
  for (int i = 0; i < 98; ++i) some += "int e" + std::to_string(i) + " = ;\n";
  r = runcp05(some + "#error last\n", {"-o", "t.ir"});
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 99);
  EXPECT_TRUE(r.err.ends_with(" last\n"));
}

TEST(Diagnostics, SecondMessageAtOnePositionIsDropped) {
  Reporter r({"-w1"});
  r.at(12, 4, 1);
  cp05::diagtext(r.ctx, "W1first warning");
  cp05::diagtext(r.ctx, "W1second warning");  // warnings do not count for the rule
  cp05::diagtext(r.ctx, "first error");
  cp05::diagtext(r.ctx, "second error");
  r.at(12, 5, 1);
  cp05::diagtext(r.ctx, "next column");
  r.ctx.lex.cur = -1;
  cp05::diagtext(r.ctx, "no column, no token");
  r.at(12, 9, 1);
  r.ctx.lex.ring[0].code = 0;  // a token without a code has no position
  cp05::diagtext(r.ctx, "line only");
  EXPECT_EQ(r.text(),
            "#warning cp05 f.c:12(4) first warning\n#warning cp05 f.c:12(4) second warning\n"
            "#error cp05 f.c:12(4) first error\n#error cp05 f.c:12(5) next column\n"
            "#error cp05 f.c:12 no column, no token\n");
}

}  // namespace

namespace {

TEST(Regressions, InputsFromFuzzing) {
  // Inputs that once crashed or hung the pass, run as the fuzz target runs them: the first
  // byte chooses options, the text is the source and from its middle on the header h.h.
  namespace fs = std::filesystem;
  std::string folder = cptest::datadir() + "/crashes";
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string bytes = testing_support::readfile(entry.path().string());
    if (bytes.empty()) continue;
    auto select = static_cast<unsigned char>(bytes[0]);
    std::string text = bytes.substr(1);
    std::vector<std::string> args = {"cp05", "-o", "out.i"};
    const char* flags[] = {"-e", "-sa", "-c99", "-ad", "-cr", "-u"};
    for (int bit = 0; bit < 6; ++bit)
      if (select & (1 << bit)) args.push_back(flags[bit]);
    if ((select & 0xC0) == 0xC0) args.push_back("-md");
    args.push_back("-dFUZZ=1");
    args.push_back("t.c");
    cp05::RunEnvironment env;
    env.files["t.c"] = text;
    env.files["h.h"] = text.substr(text.size() / 2);
    env.diskfiles = false;
    testing_support::TempDir dir;
    fs::path home = fs::current_path();
    fs::current_path(dir.path());
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    int status = cp05::runcp05(args, env);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    fs::current_path(home);
    EXPECT_TRUE(status == 0 || status == 1) << entry.path();
  }
}

}  // namespace

#ifndef _WIN32
namespace {

namespace fs = std::filesystem;

// A source whose lines each expand to 4^6 tokens: a run of cp05 -e over it lasts long enough
// to be interrupted.
std::string longsource() {
  std::string source = "#define A(x) x x x x\n#define B(x) A(A(A(x)))\n#define C(x) B(B(x))\n";
  for (int i = 0; i < 20000; ++i) source += "C(word)\n";
  return source;
}

// cp05 with `arguments` run in the background in `dir`, with its process number in pid and its
// exit status in rc once it ends.
class BackgroundRun {
 public:
  BackgroundRun(const testing_support::TempDir& dir, const std::string& arguments) : dir_(dir) {
    std::string cp05 = (fs::path(support::selfpath()).parent_path() / "cp05").string();
    std::string command = "cd '" + dir.path() + "' && (" + cp05 + " " + arguments + " & echo $! > pid; wait $!; echo $? > rc) &";
    started_ = std::system(command.c_str()) == 0;
  }
  bool started() const { return started_; }

  // Waits up to a minute for `ready`.
  static bool waituntil(const std::function<bool()>& ready) {
    for (int i = 0; i < 1200 && !ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return ready();
  }
  // Whether a new file beside `name` (its name and ".tmp") is in the folder, holding bytes
  // when `full`.
  bool writing(const std::string& name, bool full = false) const {
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      std::error_code error;
      auto size = fs::file_size(entry.path(), error);
      if (entry.path().filename().string().starts_with(name + ".tmp") && (!full || (!error && size > 0))) return true;
    }
    return false;
  }
  // Interrupts the run once its number is known and gives its exit status line.
  std::string interrupt() const {
    if (!waituntil([&] { return fs::exists(dir_.file("pid")); })) return "no pid";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (std::system(("kill -INT $(cat '" + dir_.file("pid") + "')").c_str()) != 0) return "not interrupted";
    if (!waituntil([&] { return fs::exists(dir_.file("rc")); })) return "no end";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return testing_support::readfile(dir_.file("rc"));
  }

 private:
  const testing_support::TempDir& dir_;
  bool started_ = false;
};

// The error file of an interrupted run holds the messages reported before the interruption, in
// place of an old one; with none reported, the old one is gone: it would read as this run's.
TEST(Interrupt, ErrorFileKeepsTheMessagesReportedBefore) {
  struct Case {
    const char* name;
    const char* first;     // the source's first line
    const char* messages;  // what the error file holds after (null: no error file)
  };
  const Case cases[] = {
      {"messages before", "#error first\n", "#error cp05 big.c:1 first\n"},
      {"no message before", "\n", nullptr},
  };
  for (const Case& c : cases) {
    testing_support::TempDir dir;
    testing_support::writefile(dir.file("big.c"), c.first + longsource());
    testing_support::writefile(dir.file("big.err"), "old\n");
    BackgroundRun run(dir, "+e big.err -e -o big.i big.c");
    ASSERT_TRUE(run.started()) << c.name;
    ASSERT_TRUE(BackgroundRun::waituntil([&] { return run.writing("big.i"); })) << c.name;
    // The message is on the disk once the error file's new file holds bytes.
    for (int i = 0; i < 40 && c.messages && !run.writing("big.err", true); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(run.interrupt(), "2\n") << c.name;
    EXPECT_FALSE(fs::exists(dir.file("big.i"))) << c.name;
    if (c.messages)
      EXPECT_EQ(testing_support::readtext(dir.file("big.err")), c.messages) << c.name;
    else
      EXPECT_FALSE(fs::exists(dir.file("big.err"))) << c.name;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << c.name << ": " << entry.path();
  }
}

// The output is written beside its name until the run is complete: an interrupted run leaves
// neither the output nor its new file.
TEST(Interrupt, RemovesTheOutputBeingWritten) {
  testing_support::TempDir dir;
  testing_support::writefile(dir.file("big.c"), longsource());
  BackgroundRun run(dir, "-e -o big.i big.c");
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(BackgroundRun::waituntil([&] { return run.writing("big.i"); }));
  EXPECT_EQ(run.interrupt(), "2\n");
  EXPECT_FALSE(fs::exists(dir.file("big.i")));
  EXPECT_FALSE(run.writing("big.i"));
}

}  // namespace
#endif

#ifndef _WIN32
#include <sys/wait.h>

namespace {

TEST(Command, OutputThatCannotBeWrittenIsAnError) {
  std::string source;
  for (int i = 0; i < 2000; ++i) source += "line " + std::to_string(i) + "\n";
  auto r = runcp05(source, {"-e", "-o", "/dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("can't write /dev/full: No space left on device"), std::string::npos) << r.err;
}

// An error file that cannot be written: its messages go to the error stream, before the
// failure that says so.
TEST(Command, ErrorFileThatCannotBeWrittenShowsItsMessages) {
  auto r = runcp05("#error one\nx\n#error two\n", {"-e", "-o", "t.i", "+e/dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error cp05 t.c:1 one\n#error cp05 t.c:3 two\ncp05: can't write /dev/full: No space left on device\n");
  EXPECT_FALSE(r.files.count("t.i"));
}

// Standard output on a full device, as the real program writes it: every form of output fails
// the run, with the reason.
TEST(Command, FullStandardOutputIsAnError) {
  namespace fs = std::filesystem;
  testing_support::TempDir dir;
  testing_support::writefile(dir.file("t.c"), "#include \"h.h\"\nint x;\n");
  testing_support::writefile(dir.file("h.h"), "int y;\n");
  std::string cp05 = (fs::path(support::selfpath()).parent_path() / "cp05").string();
  for (const char* options : {"-e", "-md", "-md -o t.o", "-e -cr"}) {
    std::string command = "cd '" + dir.path() + "' && " + cp05 + " " + options + " t.c > /dev/full 2> err.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << options;
    EXPECT_EQ(WEXITSTATUS(status), 1) << options;
    EXPECT_NE(testing_support::readfile(dir.file("err.txt")).find("can't write standard output: No space left on device"),
              std::string::npos)
        << options << ": " << testing_support::readfile(dir.file("err.txt"));
  }
}

// The intermediate file of a parse that failed is marked where it cannot be removed (a pipe):
// the code generator refuses it.
TEST(Command, FailedParseOnAPipeIsMarked) {
  namespace fs = std::filesystem;
  testing_support::TempDir dir;
  testing_support::writefile(dir.file("t.c"), "int x;\nint x y;\nint z;\n");
  std::string bin = fs::path(support::selfpath()).parent_path().string();
  std::string command = "cd '" + dir.path() + "' && " + bin + "/cp05 -o /dev/stdout t.c 2>/dev/null | cat > t.ir";
  std::system(command.c_str());
  std::string bytes = testing_support::readfile(dir.file("t.ir")), dump, error;
  ASSERT_TRUE(ir::dump(bytes, dump, error)) << error;
  EXPECT_NE(dump.find("\nmessage \"#error t.c: the parse failed\\x0a\"\n"), std::string::npos) << dump;
  EXPECT_TRUE(ir::validate(bytes).empty());
  command = "cd '" + dir.path() + "' && " + bin + "/cg05 t.ir > t.s 2> err.txt";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(testing_support::readfile(dir.file("err.txt")), "#error cg05 t.ir:0\tinput written by a parse that failed\n");
}

}  // namespace
#endif

namespace {

// The names of a unit are found through an index, not by walking every name declared before:
// four times the functions (each calling the one before it, with a parameter and a global)
// look at about four times the symbols, not sixteen. Labels and string literals are found by
// hashing too. (bench/cp05.sh shows the times.)
TEST(Growth, LookupsGrowWithTheNumberOfNames) {
  auto functions = [](int n) {
    std::string text = "int g;\nint f0(int x) { return x; }\n";
    for (int i = 1; i < n; ++i)
      text += "int f" + std::to_string(i) + "(int x) { return f" + std::to_string(i - 1) + "(x) + g; }\n";
    return text;
  };
  auto steps = [](const std::string& source) {
    cp05::RunEnvironment env;
    env.files["t.c"] = source;
    env.diskfiles = false;
    env.interrupts = false;
    long count = 0;
    env.lookupsteps = &count;
    testing_support::TempDir dir;  // the output goes to disk: a file of its own, on any host
    EXPECT_EQ(cp05::runcp05({"cp05", "-o", dir.file("t.ir"), "t.c"}, env), 0);
    return count;
  };
  long small = steps(functions(5000)), large = steps(functions(20000));
  EXPECT_GT(small, 5000);
  EXPECT_LT(large, 5 * small) << small << " " << large;
}

}  // namespace
