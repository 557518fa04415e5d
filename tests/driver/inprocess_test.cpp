// cc05 with its passes run inside the test program, held against the real programs: for each
// case the same source is compiled by the started cc05 and by the in-process one, and the exit
// status, both streams, the object and the error file must be the same. The cases run one
// after the other in this process, so each pass also runs again after runs that failed or
// stopped.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>

#include "driver/inprocess.h"
#include "support/process.h"
#include "tests/common/golden.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

std::string inquotes(const std::string& path) { return "\"" + path + "\""; }

struct Case {
  const char* name;
  const char* source;   // the C text, compiled as prog.c
  const char* options;  // before the folder options and the source
  const char* header = nullptr;  // prog.ls, when the source includes it: "#define H 3"
};

const Case kCases[] = {
    {"Compiles", "int g;\nint main(void) { g = 3; return g + 1; }\n", ""},
    {"CompilesUnoptimized", "int g;\nint main(void) { g = 3; return g + 1; }\n", "-no"},
    {"ParserError", "int main(void) { return x; }\n", ""},
    {"ParserErrorToFile", "int main(void) { return x; }\n", "-e"},
    // The assembler reads a temporary: its messages are caught in a file and shown with the
    // source's name.
    {"AssemblerError", "int main(void) {\n#asm\n  bogus 1\n#endasm\n  return 0;\n}\n", ""},
    {"AssemblerErrorUnoptimized", "int main(void) {\n#asm\n  bogus 1\n#endasm\n  return 0;\n}\n", "-no"},
    {"AssemblerErrorToFile", "int main(void) {\n#asm\n  bogus 1\n#endasm\n  return 0;\n}\n", "-e"},
    // The parser lists the files it read for the driver, which refuses an output that is one.
    {"HeaderNamedLikeTheListing", "#include \"prog.ls\"\nint main(void) { return H; }\n", "-l", "prog.ls"},
    // A pass refusing its option stops with status 1.
    {"PassRefusesOption", "int main(void) { return 0; }\n", "-p-zz"},
    {"Verbose", "int main(void) { return 0; }\n", "-v"},
    {"Compiles", "int g;\nint main(void) { g = 3; return g + 1; }\n", ""},
};

struct Outcome {
  int status = -1;
  std::string out, err, object, errfile;
};

// Compiles prog.c in `dir` (its outputs removed first) started or in-process.
Outcome compile(const TempDir& dir, const Case& one, bool inprocess) {
  for (const char* made : {"prog.o", "prog.err"}) fs::remove(dir.file(made));
  std::string cmdline = inquotes(CC05_PROGRAM) + " " + one.options + " -a-i" + inquotes(HC05_RUNTIME_SOURCES) + " -ce" +
                        inquotes(dir.path()) + " -co" + inquotes(dir.path()) + " -t" + inquotes(dir.path()) + " " +
                        inquotes(dir.file("prog.c"));
  Outcome run;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  run.status = inprocess ? cc05::runcc05inprocess(CC05_PROGRAM, cmdline)
                         : support::spawnwait(CC05_PROGRAM, cmdline).value_or(-1);
  // The private folder of the temporaries has a new name in each run.
  const std::regex tempfolder("hc05[A-Za-z0-9]+([/\\\\])");
  run.out = std::regex_replace(testing::internal::GetCapturedStdout(), tempfolder, "hc05XXXXXX$1");
  run.err = std::regex_replace(testing::internal::GetCapturedStderr(), tempfolder, "hc05XXXXXX$1");
  // The object's information section holds the time of assembly to the minute, which may turn
  // between the two runs: it is set aside, keeping its length.
  const std::regex stamp("[ 0-9][0-9] [A-Z][a-z]{2} [0-9]{4} [0-9]{2}:[0-9]{2}");
  if (fs::exists(dir.file("prog.o")))
    run.object = std::regex_replace(testing_support::readfile(dir.file("prog.o")), stamp, "dd Mmm yyyy hh:mm");
  if (fs::exists(dir.file("prog.err"))) run.errfile = testing_support::readfile(dir.file("prog.err"));
  return run;
}

TEST(Cc05InProcess, ActsAsTheStartedPrograms) {
  TempDir dir;
  for (const Case& one : kCases) {
    SCOPED_TRACE(one.name);
    testing_support::writefile(dir.file("prog.c"), one.source);
    if (one.header) testing_support::writefile(dir.file(one.header), "#define H 3\n");
    Outcome started = compile(dir, one, false), here = compile(dir, one, true);
    EXPECT_EQ(here.status, started.status);
    EXPECT_EQ(here.out, started.out);
    EXPECT_EQ(here.err, started.err);
    EXPECT_EQ(here.object, started.object);
    EXPECT_EQ(here.errfile, started.errfile);
    // The temporaries are gone after either run.
    for (const auto& entry : fs::directory_iterator(dir.path()))
      EXPECT_FALSE(fs::is_directory(entry.path())) << entry.path();
  }
}

// The cases do what they are named for, so the comparison above compares something.
TEST(Cc05InProcess, CasesReachTheirPasses) {
  TempDir dir;
  auto run = [&](const char* name) {
    for (const Case& one : kCases)
      if (std::string(one.name) == name) {
        testing_support::writefile(dir.file("prog.c"), one.source);
        if (one.header) testing_support::writefile(dir.file(one.header), "#define H 3\n");
        return compile(dir, one, true);
      }
    return Outcome();
  };
  Outcome good = run("Compiles");
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_FALSE(good.object.empty());
  Outcome assembler = run("AssemblerError");
  EXPECT_EQ(assembler.status, 1);
  EXPECT_NE(assembler.err.find("#error ca05 " + dir.file("prog.c") + " (assembly):"), std::string::npos) << assembler.err;
  Outcome refused = run("PassRefusesOption");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("cp05"), std::string::npos) << refused.err;
  Outcome filed = run("AssemblerErrorToFile");
  EXPECT_EQ(filed.status, 1);
  EXPECT_NE(filed.errfile.find("#error ca05 " + dir.file("prog.c") + " (assembly):"), std::string::npos) << filed.errfile;
  Outcome header = run("HeaderNamedLikeTheListing");
  EXPECT_EQ(header.status, 1);
  EXPECT_EQ(header.err, "output file " + dir.file("prog.ls") + " would overwrite the header " + dir.file("prog.ls") + "\n");
  EXPECT_EQ(testing_support::readfile(dir.file("prog.ls")), "#define H 3\n");
  Outcome verbose = run("Verbose");
  EXPECT_NE(verbose.out.find("cg05"), std::string::npos) << verbose.out;
}

// A pass that cannot run is reported as a program that cannot start.
TEST(Cc05InProcess, MissingPassOrErrorFileDoesNotStart) {
  TempDir dir;
  std::string folder = fs::path(CC05_PROGRAM).parent_path().string();
  EXPECT_EQ(cc05::runpassinprocess(dir.file("cp05"), inquotes(dir.file("cp05")) + " x.c", {}), std::nullopt);
  std::string cg05 = (fs::path(folder) / "cg05").string();
  EXPECT_EQ(cc05::runpassinprocess(cg05, inquotes(cg05) + " x.ir", dir.file("no/such/folder/err.txt")), std::nullopt);
  std::string notapass = (fs::path(folder) / "cc05").string();
  EXPECT_EQ(cc05::runpassinprocess(notapass, inquotes(notapass) + " x.c", {}), std::nullopt);
}

}  // namespace
