// The tools together: cc05 assembles two modules with listings through the real ca05, ld05
// links them, and jumptab writes the table of the most-called functions from the linked file
// and the listings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/process.h"
#include "tests/common/golden.h"
#include "tests/common/programrun.h"

namespace {

using testing_support::TempDir;
using testing_support::runprogram;

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

TEST(Toolchain, CompileLinkAndJumpTable) {
  TempDir dir;
  for (const char* name : {"m1.s", "m2.s"})
    std::filesystem::copy_file(HC05_TEST_DATA "/toolchain/" + std::string(name), dir.file(name));

  ASSERT_EQ(runprogram(CC05_PROGRAM, "-l " + quoted(dir.file("m1.s")) + " " + quoted(dir.file("m2.s"))), 0);
  for (const char* name : {"m1.o", "m2.o", "m1.ls", "m2.ls"})
    EXPECT_EQ(support::pathkind(dir.file(name)), support::PathKind::file) << name;

  ASSERT_EQ(runprogram(LD05_PROGRAM, "-o " + quoted(dir.file("prog.h05")) + " " + quoted(dir.file("m1.o")) + " " +
                                      quoted(dir.file("m2.o"))),
            0);
  ASSERT_EQ(runprogram(JUMPTAB_PROGRAM, "-o " + quoted(dir.file("tab.s")) + " " + quoted(dir.file("prog.h05"))), 0);
  testing_support::expectgolden(testing_support::readtext(dir.file("tab.s")), HC05_TEST_DATA "/toolchain/tab.s");

  // The table is itself a source the assembler takes.
  ASSERT_EQ(runprogram(CC05_PROGRAM, quoted(dir.file("tab.s"))), 0);
  EXPECT_EQ(support::pathkind(dir.file("tab.o")), support::PathKind::file);
}

// A pass stops on an error by throwing to its main; the passes are linked statically, where
// how the unwinder finds its entries is set at link time. Each real program, stopping at its
// first step, reports the error and ends with status 1, not with an abort.
TEST(Toolchain, EveryPassStopsWithItsMessage) {
  TempDir dir;
  const std::string c = dir.file("gone.c"), s = dir.file("gone.s"), ir = dir.file("gone.ir");
  struct Case {
    const char* program;
    std::string arguments;
    std::string message;
  };
  const Case cases[] = {
      {CC05_PROGRAM, quoted(c), "#error cp05 " + c + ":0 can't open " + c + "\n"},
      {CP05_PROGRAM, "-o " + quoted(dir.file("x.ir")) + " " + quoted(c), "#error cp05 " + c + ":0 can't open " + c + "\n"},
      {CG05_PROGRAM, "-o " + quoted(dir.file("x.s")) + " " + quoted(ir), "can't open input file " + ir + "\n"},
      {CO05_PROGRAM, "-o " + quoted(dir.file("y.s")) + " " + quoted(s), "co05: can't open " + s + "\n"},
      {CA05_PROGRAM, "-o " + quoted(dir.file("x.o")) + " " + quoted(s), "#error ca05 " + s + ":0 can't open " + s + "\n"},
  };
  for (const Case& one : cases) {
    std::string err = dir.file("err.txt");
    auto status = support::spawnwait(one.program, quoted(one.program) + " " + one.arguments, err);
    EXPECT_EQ(status, std::optional<int>(1)) << one.program;
    EXPECT_EQ(testing_support::readtext(err), one.message) << one.program;
  }
}

// The code generator's own labels (two for each long comparison made a value here) pass
// 32,768 in one unit: their names stay distinct, and the unit assembles.
TEST(Toolchain, UnitWithMoreThan32768GeneratedLabelsCompiles) {
  TempDir dir;
  std::string text = "long v;\nint n;\n";
  for (int f = 0; f < 170; ++f) {
    text += "void f" + std::to_string(f) + "(void) {\n";
    for (int k = 0; k < 100; ++k) text += "  n = (v > " + std::to_string(k) + ");\n";
    text += "}\n";
  }
  const std::string source = dir.file("labels.c");
  testing_support::writefile(source, text);
  std::string err = dir.file("err.txt");
  auto status = support::spawnwait(CC05_PROGRAM, quoted(CC05_PROGRAM) + " -no -a-i" + quoted(HC05_RUNTIME_SOURCES) +
                                                     " -co" + quoted(dir.path()) + " " + quoted(source),
                                   err);
  EXPECT_EQ(status, std::optional<int>(0));
  EXPECT_EQ(testing_support::readfile(err), "");
  EXPECT_EQ(support::pathkind(dir.file("labels.o")), support::PathKind::file);
}

// A listing never replaces the C source it shows: a listing name that leads to the source (a
// link) is refused before any pass runs, as an object or assembly output of that name is.
#ifndef _WIN32
TEST(Toolchain, ListingThatWouldReplaceTheCSourceIsRefused) {
  TempDir dir;
  const std::string source = dir.file("ok.c"), text = "int main(void) { return 0; }\n";
  testing_support::writefile(source, text);
  std::filesystem::create_symlink("ok.c", dir.file("ok.ls"));
  std::string err = dir.file("err.txt");
  auto status = support::spawnwait(CC05_PROGRAM, quoted(CC05_PROGRAM) + " -l -a-i" + quoted(HC05_RUNTIME_SOURCES) + " " + quoted(source), err);
  EXPECT_EQ(status, std::optional<int>(1));
  EXPECT_EQ(testing_support::readfile(err), "output file " + dir.file("ok.ls") + " would overwrite the input\n");
  EXPECT_EQ(testing_support::readfile(source), text);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("ok.ls")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("ok.o")));

  // ca05 on its own, given that name for the listing of code that shows the C source.
  const std::string asmsource = dir.file("t.s");
  testing_support::writefile(asmsource, " .source \"" + source + ":1\"\n nop\n");
  status = support::spawnwait(CA05_PROGRAM, quoted(CA05_PROGRAM) + " +l" + quoted(dir.file("ok.ls")) + " " + quoted(asmsource), err);
  EXPECT_EQ(status, std::optional<int>(1));
  EXPECT_EQ(testing_support::readfile(err),
            "#error ca05 " + asmsource + ":0 listing " + dir.file("ok.ls") + " would overwrite the input " + source + "\n");
  EXPECT_EQ(testing_support::readfile(source), text);
}
#endif

// No output of a run replaces a file the run reads, by any name: a header named like the
// object, the listing or the assembly output, a listing that is a link to a header, the
// configuration file. The run is refused before any pass writes, the file is left whole, and
// a run that would have failed later (an unknown instruction, found by the assembler) does not
// remove it either.
TEST(Toolchain, OutputThatIsAHeaderOrTheConfigurationIsRefused) {
  struct Case {
    const char* name;
    const char* header;       // the file the source includes, and what it is refused as
    std::string options;
    const char* link;         // made a link to the header, when given
    const char* message;      // after "output file "
  };
  const Case cases[] = {
      {"object", "ok.o", "", nullptr, "ok.o would overwrite the header ok.o"},
      {"listing", "ok.ls", "-l", nullptr, "ok.ls would overwrite the header ok.ls"},
      {"assembly", "ok.s", "-s", nullptr, "ok.s would overwrite the header ok.s"},
      {"object of a run that fails", "ok.o", "-dFAIL", nullptr, "ok.o would overwrite the header ok.o"},
      {"error file", "ok.err", "-e -dFAIL", nullptr, nullptr},  // the parser refuses it itself
#ifndef _WIN32
      {"listing that is a link to a header", "h.h", "-l", "ok.ls", "ok.ls would overwrite the header h.h"},
#endif
  };
  const std::string text = "#define H 3\n";
  for (const Case& c : cases) {
    TempDir dir;
    testing_support::writefile(dir.file("ok.c"), "#include \"" + std::string(c.header) +
                                                     "\"\nint g;\nint main(void) {\n  g = H;\n#ifdef FAIL\n#asm\n foo\n#endasm\n#endif\n  return g;\n}\n");
    testing_support::writefile(dir.file(c.header), text);
    if (c.link) std::filesystem::create_symlink(c.header, dir.file(c.link));
    std::string err = dir.file("err.txt");
    auto status = support::spawnwait(CC05_PROGRAM, quoted(CC05_PROGRAM) + " " + c.options + " -a-i" +
                                                       quoted(HC05_RUNTIME_SOURCES) + " " + quoted(dir.file("ok.c")),
                                     err);
    EXPECT_EQ(status, std::optional<int>(1)) << c.name;
    if (c.message) {
      std::string expected = "output file " + dir.file(c.message);
      expected.insert(expected.rfind(' ') + 1, dir.path() + support::nativesep());
      EXPECT_EQ(testing_support::readtext(err), expected + "\n") << c.name;
    }
    EXPECT_EQ(testing_support::readfile(dir.file(c.header)), text) << c.name;
    if (c.link) {
      EXPECT_TRUE(std::filesystem::is_symlink(dir.file(c.link))) << c.name;
    }
  }

  // The configuration file given with -f, named like the listing.
  TempDir dir;
  testing_support::writefile(dir.file("ok.c"), "int main(void) { return 0; }\n");
  const std::string config = "-a-i" + quoted(HC05_RUNTIME_SOURCES) + "\n";
  testing_support::writefile(dir.file("ok.ls"), config);
  std::string err = dir.file("err.txt");
  auto status = support::spawnwait(CC05_PROGRAM, quoted(CC05_PROGRAM) + " -f " + quoted(dir.file("ok.ls")) + " -l " +
                                                     quoted(dir.file("ok.c")), err);
  EXPECT_EQ(status, std::optional<int>(1));
  EXPECT_EQ(testing_support::readtext(err), "output file " + dir.file("ok.ls") + " would overwrite the configuration file " +
                                                dir.file("ok.ls") + "\n");
  EXPECT_EQ(testing_support::readfile(dir.file("ok.ls")), config);
  EXPECT_FALSE(std::filesystem::exists(dir.file("ok.o")));
}

// The assembler's messages about code the parser made name the source, "(assembly)" and the
// line, whether they go to the error stream or, under -e, to the error file: never the
// temporary file, which is gone when the user reads them.
TEST(Toolchain, AssemblerMessagesNameTheSourceInTheErrorFileToo) {
  TempDir dir;
  const std::string source = dir.file("b.c");
  testing_support::writefile(source, "int main(void) {\n#asm\n foo\n#endasm\n  return 0;\n}\n");
  std::string err = dir.file("err.txt");
  const std::string compile = quoted(CC05_PROGRAM) + " -a-i" + quoted(HC05_RUNTIME_SOURCES) + " ";
  for (const char* form : {"", "-eg "}) {
    auto status = support::spawnwait(CC05_PROGRAM, compile + form + quoted(source), err);
    EXPECT_EQ(status, std::optional<int>(1)) << form;
    std::string shown = testing_support::readtext(err);
    std::erase(shown, '\r');  // relayed by the driver: CR CR LF on Windows
    status = support::spawnwait(CC05_PROGRAM, compile + "-e " + form + quoted(source), err);
    EXPECT_EQ(status, std::optional<int>(1)) << form;
    std::string filed = testing_support::readtext(dir.file("b.err"));
    EXPECT_NE(shown.find(source + " (assembly):"), std::string::npos) << shown;
    EXPECT_NE(shown.find("unknown instruction foo"), std::string::npos) << shown;
    EXPECT_EQ(filed, shown) << form;
  }
}

#ifdef __linux__
// What a pass left on a full disk: its exit status line, its error stream and the files there.
struct FullDiskRun {
  std::string status, err, left;
};

// Runs a pass in a small file system of its own (a user and mount namespace), its current
// folder, filled to its last block after an old file `old` was written there; nothing where
// the system offers no such file system.
std::optional<FullDiskRun> runonfulldisk(const TempDir& dir, const std::string& old, const std::string& program,
                                         const std::string& arguments) {
  std::filesystem::create_directories(dir.file("full"));
  std::string script = "mount -t tmpfs -o size=64k none " + quoted(dir.file("full")) + " && cd " + quoted(dir.file("full")) +
                       " && echo old > " + old + " && (dd if=/dev/zero of=fill bs=1k 2>/dev/null; true) && { " +
                       quoted(program) + " " + arguments + " 2>" + quoted(dir.file("err.txt")) + "; echo $? > " +
                       quoted(dir.file("status.txt")) + "; ls > " + quoted(dir.file("left.txt")) + "; }";
  std::string command = "unshare -rm sh -c '" + script + "' >/dev/null 2>&1";
  std::filesystem::remove(dir.file("status.txt"));
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(dir.file("status.txt"))) return std::nullopt;
  return FullDiskRun{testing_support::readfile(dir.file("status.txt")), testing_support::readfile(dir.file("err.txt")),
                     testing_support::readfile(dir.file("left.txt"))};
}

// A full disk: each pass that fails to write its -o file says so, fails, and leaves no -o file
// at all, neither a part nor the old one, which would pass for this run's. The passes run on a
// small file system of their own (a user and mount namespace; skipped where the system offers
// none), filled to its last block before each run.
TEST(Toolchain, FullDiskLeavesNoOutputFile) {
  TempDir dir;
  testing_support::writefile(dir.file("t.c"), "int g;\nint main(void) { g = 1; return g; }\n");
  const std::string in = quoted(dir.file("t.c"));
  ASSERT_EQ(runprogram(CP05_PROGRAM, "-o " + quoted(dir.file("t.ir")) + " " + in), 0);
  ASSERT_EQ(runprogram(CG05_PROGRAM, "-o " + quoted(dir.file("t.s")) + " " + quoted(dir.file("t.ir"))), 0);
  testing_support::writefile(dir.file("m.s"), " nop\n");
  const struct {
    const char* program;
    std::string arguments;  // the output is x.out on the full file system, the cwd
  } passes[] = {
      {CP05_PROGRAM, "-o x.out " + in},
      {CP05_PROGRAM, "-e -o x.out " + in},
      {CG05_PROGRAM, "-o x.out " + quoted(dir.file("t.ir"))},
      {CO05_PROGRAM, "-o x.out " + quoted(dir.file("t.s"))},
      {CA05_PROGRAM, "-o x.out " + quoted(dir.file("m.s"))},
  };
  for (const auto& pass : passes) {
    std::optional<FullDiskRun> run = runonfulldisk(dir, "x.out", pass.program, pass.arguments);
    if (!run) GTEST_SKIP() << "no file system of its own here";
    std::string program = std::filesystem::path(pass.program).filename().string();
    EXPECT_EQ(run->status, "1\n") << program << " " << pass.arguments;
    EXPECT_NE(run->err.find("No space left on device"), std::string::npos) << program << ": " << run->err;
    EXPECT_EQ(run->left, "fill\n") << program << " " << pass.arguments;
  }
}

// A full disk under an error file: each pass that reports errors and cannot write them shows
// them on the error stream with the reason, fails, and leaves no error file, not even the old
// one, which would read as this run's.
TEST(Toolchain, FullDiskErrorFileShowsItsMessages) {
  TempDir dir;
  testing_support::writefile(dir.file("e.c"), "#error one\nint x;\n#error two\n");
  testing_support::writefile(dir.file("bad.ir"), "not an intermediate file");
  testing_support::writefile(dir.file("bad.s"), " dc.b 300\n");
  const struct {
    const char* program;
    std::string arguments;  // the error file is x.err on the full file system, the cwd
    std::string messages;
  } passes[] = {
      {CP05_PROGRAM, "+e x.err -e -o " + quoted(dir.file("e.i")) + " " + quoted(dir.file("e.c")),
       "#error cp05 " + dir.file("e.c") + ":1 one\n#error cp05 " + dir.file("e.c") + ":3 two\n"},
      {CG05_PROGRAM, "+e x.err -o " + quoted(dir.file("x.s")) + " " + quoted(dir.file("bad.ir")),
       "#error cg05 " + dir.file("bad.ir") + ":0\tbad intermediate file " + dir.file("bad.ir") + "\n"},
      {CA05_PROGRAM, "+e x.err -o " + quoted(dir.file("bad.o")) + " " + quoted(dir.file("bad.s")),
       "#error ca05 " + dir.file("bad.s") + ":1\tvalue too large\n"},
  };
  for (const auto& pass : passes) {
    std::optional<FullDiskRun> run = runonfulldisk(dir, "x.err", pass.program, pass.arguments);
    if (!run) GTEST_SKIP() << "no file system of its own here";
    std::string program = std::filesystem::path(pass.program).filename().string();
    EXPECT_EQ(run->status, "1\n") << program;
    EXPECT_EQ(run->err.find(pass.messages), 0u) << program << ": " << run->err;
    EXPECT_NE(run->err.find("x.err: No space left on device"), std::string::npos) << program << ": " << run->err;
    EXPECT_EQ(run->left, "fill\n") << program;
  }
}
#endif

// A #line that names a file that is not there leaves a correct program correct: its listing
// shows the code without the C lines, with a warning, and the object is made.
TEST(Toolchain, ListingOfASourceWhoseLineNamesAMissingFile) {
  TempDir dir;
  const std::string source = dir.file("m.c");
  testing_support::writefile(source, "#line 1 \"other.c\"\nint main(void) { return 0; }\n");
  std::string err = dir.file("err.txt");
  auto status = support::spawnwait(CC05_PROGRAM, quoted(CC05_PROGRAM) + " -l -a-i" + quoted(HC05_RUNTIME_SOURCES) + " " + quoted(source), err);
  EXPECT_EQ(status, std::optional<int>(0));
  std::string messages = testing_support::readtext(err);
  std::erase(messages, '\r');  // relayed by the driver: CR CR LF on Windows
  EXPECT_NE(messages.find("#warning ca05 " + source + " (assembly):"), std::string::npos) << messages;
  EXPECT_NE(messages.find("\tcan't open source other.c\n"), std::string::npos) << messages;
  EXPECT_EQ(support::pathkind(dir.file("m.o")), support::PathKind::file);
  std::string listing = testing_support::readtext(dir.file("m.ls"));
  EXPECT_NE(listing.find("******** WARNING:  can't open source other.c  ********\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("_main:"), std::string::npos) << listing;
}

}  // namespace
