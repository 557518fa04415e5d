// The inputs the fuzz targets once found faults with (crashes/), run as the targets run them
// (fuzzrun.cpp): each must end, with a status where the tool has one. The assembler's,
// the object reader's and the preprocessor's inputs run in their own tools' tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/process.h"
#include "tests/common/golden.h"
#include "tests/fuzz/fuzzrun.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> inputs(const std::string& extension) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(HC05_TEST_DATA "/crashes"))
    if (entry.path().extension() == extension) found.push_back(entry.path().string());
  std::sort(found.begin(), found.end());
  return found;
}

TEST(Regressions, IntermediateFilesIntoCg05) {
  testing_support::TempDir dir;
  for (const std::string& input : inputs(".ir")) {
    int status = fuzzrun::cg05input(testing_support::readfile(input), dir.path());
    EXPECT_TRUE(status == 0 || status == 1) << input;
  }
}

TEST(Regressions, AssemblyIntoCo05) {
  testing_support::TempDir dir;
  for (const std::string& input : inputs(".co05")) {
    int status = fuzzrun::co05input(testing_support::readfile(input), dir.path());
    EXPECT_TRUE(status == 0 || status == 1) << input;
  }
}

TEST(Regressions, ProgramFilesIntoTheLoader) {
  testing_support::TempDir dir;
  for (const std::string& input : inputs(".load")) fuzzrun::kivload(testing_support::readfile(input), dir.path());
}

// A folder of its own, the current one while it lives, holding the C-style program of the
// debugger's tests built as fuzzprog.h05: the command lines write and remove files by name.
class ProgramFolder {
 public:
  ProgramFolder() : home_(fs::current_path()) {
    fs::current_path(dir_.path());
    fs::copy_file(HC05_TEST_DATA "/../kiv/core/programs/cprog.s", "cprog.s");
    fs::copy_file(HC05_TEST_DATA "/../kiv/core/programs/cprog.c", "cprog.c");
    auto run = [](const std::string& program, const std::string& arguments) {
      return support::spawnwait(program, "\"" + program + "\" " + arguments).value_or(-1);
    };
    built_ = run(CA05_PROGRAM, "-o cprog.o cprog.s") == 0 && run(LD05_PROGRAM, "-b .vect=0x3ffe -o fuzzprog.h05 cprog.o") == 0;
  }
  ~ProgramFolder() { fs::current_path(home_); }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;
  bool built() const { return built_; }

 private:
  testing_support::TempDir dir_;
  fs::path home_;
  bool built_ = false;
};

// The command lines run over that program.
TEST(Regressions, CommandLinesIntoTheDebugger) {
  ProgramFolder folder;
  ASSERT_TRUE(folder.built());
  for (const std::string& input : inputs(".kd")) {
    std::string bytes = testing_support::readfile(input);
    fuzzrun::kivcommands(bytes, "fuzzprog.h05");
    // And the other way too.
    fuzzrun::kivcommands(bytes, "fuzzprog.h05", fuzzrun::quickway(bytes) ? fuzzrun::Way::pumped : fuzzrun::Way::quick);
  }
}

// The command runner takes a share of its inputs the quick way, where the pumps are only
// counted as the GUI's are: runs take the source-level loop's own turns, and a command that
// runs on is stopped after a time by a request from another thread. Either way a loop of the
// command language and a `go` over the program, whose start-up code calls main again and
// again, end; runs that stop at events of their own say the same; and the quick way makes
// the text of no stack entry of the calls that returned before anything read the window.
TEST(Regressions, CommandLinesRunTheQuickWayToo) {
  ProgramFolder folder;
  ASSERT_TRUE(folder.built());
  using fuzzrun::Way;
  for (const char* endless : {"while (1) regs\n", "go\nregs\n", "break total\ngo\nbreak\ngo\ngo\n"}) {
    EXPECT_TRUE(fuzzrun::kivcommands(endless, "fuzzprog.h05", Way::quick).quick) << endless;
    EXPECT_FALSE(fuzzrun::kivcommands(endless, "fuzzprog.h05", Way::pumped).quick) << endless;
  }
  // A line of main after each call of inc, then a value event on what inc changes.
  const std::string lines = "break cprog.c:15\ngo\nstack\ngo\nstack\neval count\neval total\n";
  const std::string value = "break total\ngo\ngo\nstack\neval count\neval total\n";
  for (const std::string& events : {lines, value}) {
    fuzzrun::CommandsRun quick = fuzzrun::kivcommands(events, "fuzzprog.h05", Way::quick);
    fuzzrun::CommandsRun pumped = fuzzrun::kivcommands(events, "fuzzprog.h05", Way::pumped);
    EXPECT_EQ(quick.transcript, pumped.transcript) << events;
    EXPECT_NE(quick.transcript.find("main()"), std::string::npos) << events;
    if (events == lines) {
      EXPECT_LT(quick.entrytexts, pumped.entrytexts);
    }
    EXPECT_EQ(fuzzrun::kivcommands(events, "fuzzprog.h05").quick, fuzzrun::quickway(events));
  }
}

}  // namespace
