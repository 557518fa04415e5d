// Every file a run reads is an input and every output lands where it names, with the real
// programs run as a user runs them: in a fresh folder, with relative names, links and the
// variables of the environment. A list of include directories given as a file, a file the
// assembler includes, a link to a file not made yet, a read list asked for by a variable left in
// the environment: none makes a tool replace a file it was not asked to write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/process.h"
#include "tests/common/golden.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readfile;
using testing_support::TempDir;
using testing_support::writefile;

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

// The runtime sources, where the assembler finds macro.h05 for the code of a C source.
const std::string kRuntime = " -a-i" + quoted(HC05_RUNTIME_SOURCES) + " ";

struct Outcome {
  int status = -1;
  std::string err;
};

// Runs `program` with `arguments` inside `dir`, with the environment variables `env` set
// (an empty value removes one) for that run alone; its error stream is caught outside `dir`.
Outcome run(const TempDir& dir, const std::string& program, const std::string& arguments,
            const std::map<std::string, std::string>& env = {}) {
  static TempDir caught;
  std::map<std::string, std::optional<std::string>> saved;
  for (const auto& [name, value] : env) {
    const char* old = std::getenv(name.c_str());
    saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    support::setenvvar(name.c_str(), value.empty() ? nullptr : value.c_str());
  }
  fs::path home = fs::current_path();
  fs::current_path(dir.path());
  Outcome outcome;
  outcome.status = support::spawnwait(program, quoted(program) + " " + arguments, caught.file("err.txt")).value_or(-1);
  fs::current_path(home);
  for (const auto& [name, value] : saved) support::setenvvar(name.c_str(), value ? value->c_str() : nullptr);
  outcome.err = testing_support::readtext(caught.file("err.txt"));
  return outcome;
}

// The names in `dir`, so that a test sees a file made or left behind.
[[maybe_unused]] std::vector<std::string> names(const TempDir& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir.path())) found.push_back(entry.path().filename().string());
  std::sort(found.begin(), found.end());
  return found;
}

const char kSource[] = "#include \"h.h\"\nint x;\nvoid main(void) { x = H; }\n";
const char kList[] = "inc\n";  // a list of include directories: inc holds h.h

// A file given as an include path is read as a list of further directories: an input of the
// run, which no output replaces, whichever way it is given (cc05's -i, -i in its configuration
// file, the parser's and the assembler's variables, each pass's own -i). The run is refused
// before anything is written, and the list is left whole.
TEST(RunFiles, IncludePathListsAreInputs) {
  struct Case {
    const char* name;
    const char* program;
    std::string arguments;
    std::map<std::string, std::string> env;
    const char* list;  // the list file, which the run must leave as it was
    std::string err;
  };
  const Case cases[] = {
      {"cc05 -i", CC05_PROGRAM, "-i ok.ls -l" + kRuntime + "ok.c", {}, "ok.ls",
       "output file ok.ls would overwrite the include path list ok.ls\n"},
      {"cc05 with QV05", CC05_PROGRAM, "-l" + kRuntime + "ok.c", {{"QV05", "ok.ls"}}, "ok.ls",
       "output file ok.ls would overwrite the include path list ok.ls\n"},
      {"cc05 -i in its configuration file", CC05_PROGRAM, "-f conf.qvf -l ok.c", {}, "ok.ls",
       "output file ok.ls would overwrite the include path list ok.ls\n"},
      {"cc05 with QVLIB", CC05_PROGRAM, "-l s.s", {{"QVLIB", "s.ls"}}, "s.ls",
       "output file s.ls would overwrite the include path list s.ls\n"},
      {"cp05 -i", CP05_PROGRAM, "-ilst -e -o lst ok.c", {}, "lst", "#error cp05 ok.c:0 can't create lst: it is an input\n"},
      {"cp05 with QV05", CP05_PROGRAM, "+e lst -e -o ok.i ok.c", {{"QV05", "lst"}}, "lst",
       "#error cp05 ok.c:0 can't create lst: it is an input\n"},
      {"ca05 -i", CA05_PROGRAM, "-i s.ls -l s.s", {}, "s.ls",
       "#error ca05 s.s:0 listing s.ls would overwrite the include path list s.ls\n"},
      {"ca05 with QVLIB", CA05_PROGRAM, "-l s.s", {{"QVLIB", "s.ls"}}, "s.ls",
       "#error ca05 s.s:0 listing s.ls would overwrite the include path list s.ls\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    fs::create_directory(dir.file("inc"));
    writefile(dir.file("inc/h.h"), "#define H 3\n");
    writefile(dir.file("ok.c"), kSource);
    writefile(dir.file("s.s"), " nop\n");
    writefile(dir.file("conf.qvf"), "-i ok.ls" + kRuntime + "\n");
    writefile(dir.file(c.list), kList);
    Outcome r = run(dir, c.program, c.arguments, c.env);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(readfile(dir.file(c.list)), kList) << c.name;
    for (const char* made : {"ok.o", "s.o", "ok.i"}) EXPECT_FALSE(fs::exists(dir.file(made))) << c.name << ": " << made;
  }
}

// The files the assembler includes are inputs of the cc05 run as the parser's headers are: the
// assembler lists them for the driver, which refuses a later source's output that is one, from
// an assembly source and from the #asm text of a C source alike.
TEST(RunFiles, FilesTheAssemblerIncludesAreInputs) {
  struct Case {
    const char* name;
    std::string arguments;
    const char* first;     // compiled, its object made
    const char* included;  // the file it includes, left whole
    const char* refused;   // the source whose listing would replace it: no object
  };
  const Case cases[] = {
      {"assembly source", "-l" + kRuntime + "x.s i.c", "x.o", "i.ls", "i.o"},
      {"#asm text of a C source", "-l" + kRuntime + "a.c b.c", "a.o", "b.ls", "b.o"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writefile(dir.file("x.s"), " include \"i.ls\"\n nop\n");
    writefile(dir.file("a.c"), "void main(void) {\n#asm\n include \"b.ls\"\n#endasm\n}\n");
    writefile(dir.file("i.c"), "int i;\n");
    writefile(dir.file("b.c"), "int b;\n");
    writefile(dir.file(c.included), "v: equ 1\n");
    Outcome r = run(dir, CC05_PROGRAM, c.arguments);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.err, "output file " + std::string(c.included) + " would overwrite the included file " + c.included + "\n")
        << c.name;
    EXPECT_EQ(readfile(dir.file(c.included)), "v: equ 1\n") << c.name;
    EXPECT_TRUE(fs::exists(dir.file(c.first))) << c.name;
    EXPECT_FALSE(fs::exists(dir.file(c.refused))) << c.name;
  }
}

#ifndef _WIN32
// Two outputs that land in one file are refused before anything is written, naming both, also
// where one is a link to a file not made yet: it lands where it leads. Every tool compares its
// outputs by where they land, and cc05 compares those of all its passes and sources.
TEST(RunFiles, OutputsThatLandInOneFileAreRefused) {
  struct Case {
    const char* name;
    const char* link;  // made a link to `to` (which does not exist)
    const char* to;
    const char* program;
    std::string arguments;
    std::string err;
  };
  const Case cases[] = {
      {"listing to its object", "a.ls", "a.o", CC05_PROGRAM, "-l" + kRuntime + "a.c",
       "a.c would write a.o and a.ls, which are one file\n"},
      {"listing to another source's object", "a.ls", "b.o", CC05_PROGRAM, "-l" + kRuntime + "a.c b.c",
       "a.c and b.c would both write a.ls and b.o, which are one file\n"},
      {"error file to its object", "a.err", "a.o", CC05_PROGRAM, "-e" + kRuntime + "a.c",
       "a.c would write a.o and a.err, which are one file\n"},
      {"ca05's listing to its object", "s.ls", "s.o", CA05_PROGRAM, "-l s.s",
       "#error ca05 s.s:0 listing s.ls would overwrite the object s.o\n"},
      {"cp05's error file to its output", "y.i", "x.i", CP05_PROGRAM, "+e y.i -o x.i -e e.c",
       "#error cp05 e.c:0 can't create y.i: it is the output file\n"},
      {"cg05's error file to its output", "y.err", "x.s", CG05_PROGRAM, "+e y.err -o x.s bad.ir",
       "can't create error file y.err: it is the output file\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writefile(dir.file("a.c"), "void main(void) {}\n");
    writefile(dir.file("b.c"), "int b;\n");
    writefile(dir.file("s.s"), " nop\n");
    writefile(dir.file("e.c"), "#error stop\n");
    writefile(dir.file("bad.ir"), "not an intermediate file");
    fs::create_symlink(c.to, dir.file(c.link));
    std::vector<std::string> before = names(dir);
    Outcome r = run(dir, c.program, c.arguments);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(names(dir), before) << c.name << ": a file was made";
    EXPECT_EQ(fs::read_symlink(dir.file(c.link)).string(), c.to) << c.name;
  }
}

// An output that is a link to a file not made yet is written where the link leads, whole, and
// the link stays: the same for the output of every tool.
TEST(RunFiles, OutputThatIsALinkToAFileNotMadeLandsThere) {
  TempDir dir;
  writefile(dir.file("t.c"), "int g;\nint main(void) { g = 1; return g; }\n");
  writefile(dir.file("m.s"), " xdef _main\n xdef _f\n_main: jsr _f\n jsr _f\n rts\n_f: rts\n");
  struct Step {
    const char* program;
    std::string arguments;
    const char* output;  // a link to "real." and its name
  };
  const Step steps[] = {
      {CP05_PROGRAM, "-o t.ir t.c", "t.ir"},
      {CG05_PROGRAM, "-o t.s t.ir", "t.s"},
      {CO05_PROGRAM, "-o u.s t.s", "u.s"},
      {CA05_PROGRAM, "-l -o m.o m.s", "m.o"},
      {LD05_PROGRAM, "-o p.h05 m.o", "p.h05"},
      {JUMPTAB_PROGRAM, "-o tab.s p.h05", "tab.s"},
  };
  for (const Step& step : steps) {
    std::string real = std::string("real.") + step.output;
    fs::create_symlink(real, dir.file(step.output));
    Outcome r = run(dir, step.program, step.arguments);
    EXPECT_EQ(r.status, 0) << step.output << ": " << r.err;
    EXPECT_TRUE(fs::is_symlink(dir.file(step.output))) << step.output;
    EXPECT_FALSE(readfile(dir.file(real)).empty()) << step.output;
    for (const std::string& name : names(dir)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
}

// Each tool's step of the chain from C to a jump table, with its output name as `%o`: the
// inputs are those that `makechain` leaves in a folder.
struct ChainStep {
  const char* program;
  const char* arguments;
};

const ChainStep kChain[] = {
    {CP05_PROGRAM, "-o %o t.c"},      {CG05_PROGRAM, "-o %o t.ir"}, {CO05_PROGRAM, "-o %o t.s"},
    {CA05_PROGRAM, "-o %o m.s"},      {LD05_PROGRAM, "-o %o m.o"},  {JUMPTAB_PROGRAM, "-o %o p.h05"},
};

std::string withoutput(const ChainStep& step, const std::string& output) {
  std::string arguments = step.arguments;
  arguments.replace(arguments.find("%o"), 2, quoted(output));
  return arguments;
}

// The inputs of every step of kChain, made by the tools themselves.
void makechain(const TempDir& dir) {
  writefile(dir.file("t.c"), "int g;\nint main(void) { g = 1; return g; }\n");
  writefile(dir.file("m.s"), " xdef _main\n xdef _f\n_main: jsr _f\n jsr _f\n rts\n_f: rts\n");
  for (auto [program, arguments] : {std::pair{CP05_PROGRAM, "-o t.ir t.c"}, {CG05_PROGRAM, "-o t.s t.ir"},
                                    {CA05_PROGRAM, "-l m.s"}, {LD05_PROGRAM, "-o p.h05 m.o"}})
    ASSERT_EQ(run(dir, program, arguments).status, 0) << arguments;
}

// An output named by links that lead round in a loop names no file: every tool refuses it (with
// the system's reason where it gives one) and both names stay links.
TEST(RunFiles, OutputNamedByALinkLoopIsRefused) {
  TempDir dir;
  makechain(dir);
  fs::create_symlink("l2", dir.file("l1"));
  fs::create_symlink("l1", dir.file("l2"));
  for (const ChainStep& step : kChain) {
    Outcome r = run(dir, step.program, withoutput(step, "l1"));
    EXPECT_EQ(r.status, 1) << step.program << ": " << r.err;
    EXPECT_TRUE(fs::is_symlink(dir.file("l1")) && fs::is_symlink(dir.file("l2"))) << step.program;
  }
  Outcome r = run(dir, CP05_PROGRAM, "-e -o l1 t.c");
  EXPECT_EQ(r.err, "#error cp05 t.c:0 can't create l1: Too many levels of symbolic links\n");
  for (const std::string& name : names(dir)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// An output whose name is as long as the file system takes is written by every tool, though
// the new file beside it could not take the suffix it adds.
TEST(RunFiles, OutputNamesAsLongAsTheFileSystemTakesAreWritten) {
  TempDir dir;
  makechain(dir);
  const std::string name(support::longestname(dir.path()), 'x');
  for (const ChainStep& step : kChain) {
    fs::remove(dir.file(name));
    Outcome r = run(dir, step.program, withoutput(step, name));
    EXPECT_EQ(r.status, 0) << step.program << ": " << r.err;
    EXPECT_FALSE(readfile(dir.file(name)).empty()) << step.program;
  }
  for (const std::string& left : names(dir)) EXPECT_EQ(left.find(".tmp"), std::string::npos) << left;
}

// The package's programs stand together in one folder, where the driver starts its passes: no
// tool replaces one of them with its output, by its own name or by a link (a listing or an
// object that leads there), and the next run still runs. Here a copy of the package.
TEST(RunFiles, ProgramsOfThePackageAreNeverReplaced) {
  TempDir dir;
  makechain(dir);
  fs::create_directory(dir.file("pkg"));
  std::map<std::string, std::string> programs;
  for (const char* program : {CC05_PROGRAM, CP05_PROGRAM, CG05_PROGRAM, CO05_PROGRAM, CA05_PROGRAM, LD05_PROGRAM, JUMPTAB_PROGRAM}) {
    std::string copy = dir.file("pkg/" + fs::path(program).filename().string());
    fs::copy_file(program, copy);
    programs[copy] = readfile(copy);
  }
  fs::copy_file(fs::path(CC05_PROGRAM).parent_path() / "cc05.qvf", dir.file("pkg/cc05.qvf"));
  auto inpkg = [&](const char* program) { return dir.file("pkg/" + fs::path(program).filename().string()); };
  for (const ChainStep& step : kChain) {
    // Its own program, and the next one of the package.
    for (const std::string& output : {inpkg(step.program), inpkg(CC05_PROGRAM)}) {
      Outcome r = run(dir, inpkg(step.program), withoutput(step, output));
      EXPECT_EQ(r.status, 1) << step.program << " -o " << output << ": " << r.err;
    }
  }
  Outcome r = run(dir, inpkg(CP05_PROGRAM), "-e -o " + quoted(inpkg(CP05_PROGRAM)) + " t.c");
  EXPECT_EQ(r.err, "#error cp05 t.c:0 can't create " + inpkg(CP05_PROGRAM) + ": it is a program\n");
  // The driver's object, and a listing, that lead to a pass.
  fs::create_symlink(inpkg(CP05_PROGRAM), dir.file("a.o"));
  fs::create_symlink(inpkg(CG05_PROGRAM), dir.file("t.ls"));
  writefile(dir.file("a.c"), "int a;\n");
  r = run(dir, inpkg(CC05_PROGRAM), kRuntime + "a.c");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "output file a.o would overwrite the program " + inpkg(CP05_PROGRAM) + "\n");
  EXPECT_EQ(run(dir, inpkg(CC05_PROGRAM), "-l" + kRuntime + "t.c").status, 1);
  for (const auto& [program, bytes] : programs) EXPECT_TRUE(readfile(program) == bytes) << program << " was replaced";
  EXPECT_EQ(run(dir, inpkg(CC05_PROGRAM), kRuntime + "t.c").status, 0);
  for (const std::string& left : names(dir)) EXPECT_EQ(left.find(".tmp"), std::string::npos) << left;
}

// A read list asked for by a variable that names the lock of a live run's temporary folder
// writes nothing there: the lock stays held, and the folder of the run that lives is no
// abandoned folder for the next run to remove. (The test holds the folder as a running cc05.)
TEST(RunFiles, ReadListVariableNamingALiveRunsLockWritesNothing) {
  TempDir dir;
  writefile(dir.file("a.c"), "int x;\n");
  auto folder = support::makeprivatedir(dir.path());
  ASSERT_TRUE(folder);
  support::DirHold live;
  ASSERT_TRUE(live.take(*folder));
  const std::string lock = *folder + "/" + support::kHoldFileName;
  for (auto [program, arguments] : {std::pair{CP05_PROGRAM, "-o a.ir a.c"}, {CA05_PROGRAM, "m.s"}}) {
    writefile(dir.file("m.s"), " nop\n");
    Outcome r = run(dir, program, arguments, {{"QVREAD", lock}});
    EXPECT_EQ(r.status, 0) << arguments << ": " << r.err;
    EXPECT_EQ(readfile(lock), "") << arguments;
    support::removeabandoneddirs(dir.path());
    EXPECT_TRUE(fs::is_directory(*folder)) << arguments << ": the live run's folder was removed";
    EXPECT_TRUE(support::heldprivatedir(*folder)) << arguments;
  }
}
#endif

// A Linux user writes the include folders of QVLIB and QV05 as PATH is written, with ':'.
TEST(RunFiles, PathVariablesTakeColonsOnLinux) {
#ifdef _WIN32
  GTEST_SKIP() << "a ':' belongs to a drive's name";
#endif
  TempDir dir;
  fs::create_directory(dir.file("inc"));
  writefile(dir.file("inc/h.h"), "#define H 3\n");
  writefile(dir.file("ok.c"), kSource);
  Outcome r = run(dir, CC05_PROGRAM, "ok.c",
                  {{"QVLIB", dir.file("none") + ":" + HC05_RUNTIME_SOURCES}, {"QV05", "nowhere:" + dir.file("inc")}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir.file("ok.o")));
}

// A read list asked for by a variable that a user's environment holds (an earlier script, a
// make file, a profile) makes no tool write anything: not over the source, a header, a file the
// assembler includes, nor a new file; the runs go on as without it.
TEST(RunFiles, ReadListVariableInTheEnvironmentWritesNothing) {
  struct Case {
    const char* name;
    const char* program;
    std::string arguments;
    const char* variable;
  };
  const Case cases[] = {
      {"cp05 -e, the source", CP05_PROGRAM, "-e -o a.i a.c", "a.c"},
      {"cp05, a header", CP05_PROGRAM, "-o a.ir a.c", "h.h"},
      {"cc05 -sp, the source", CC05_PROGRAM, "-sp a.c", "a.c"},
      {"cc05 -sm, a header", CC05_PROGRAM, "-sm a.c", "h.h"},
      {"cc05, a header", CC05_PROGRAM, kRuntime + "a.c", "h.h"},
      {"ca05, an included file", CA05_PROGRAM, "s.s", "i.s"},
      {"cp05, a new file", CP05_PROGRAM, "-o a.ir a.c", "new.txt"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::map<std::string, std::string> files = {
        {"a.c", "#include \"h.h\"\nint x;\n"}, {"h.h", "int y;\n"}, {"s.s", " include \"i.s\"\n"}, {"i.s", " nop\n"}};
    for (const auto& [name, text] : files) writefile(dir.file(name), text);
    Outcome r = run(dir, c.program, c.arguments, {{"QVREAD", c.variable}});
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    for (const auto& [name, text] : files) EXPECT_EQ(readfile(dir.file(name)), text) << c.name << ": " << name;
    EXPECT_FALSE(fs::exists(dir.file("new.txt"))) << c.name;
  }
}

}  // namespace
