// The test tools kivstep, kivdis and kivcore run as programs: a folder given as an image or a
// script, an address or image past 0xFFFF, and standard output that cannot be written end
// them with a message and a failure status, never with a run that did not happen passing as
// done.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/process.h"
#include "tests/common/golden.h"
#include "tests/common/swapfileend.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace {

using testing_support::TempDir;

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

TEST(Tools, FolderIsNoImage) {
  TempDir dir;
  EXPECT_EQ(support::spawnwait(KIVSTEP_PROGRAM, quoted(KIVSTEP_PROGRAM) + " " + quoted(dir.path()) + " 0x100 1"), 1);
}

#ifndef _WIN32
// Runs a shell command line with the error stream in a file; returns the exit status.
int shell(const std::string& command, const std::string& errfile) {
  int raw = std::system((command + " 2>" + quoted(errfile)).c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(Tools, FailuresEndWithAMessageAndStatus) {
  TempDir dir;
  const std::string kivstep = quoted(KIVSTEP_PROGRAM), kivdis = quoted(KIVDIS_PROGRAM), kivcore = quoted(KIVCORE_PROGRAM);
  const std::string image = quoted(HC05_TEST_DATA "/programs/count.bin");
  testing_support::writefile(dir.file("script.kc"), "x 255\n");
  struct Case {
    std::string command;
    int status;
    std::string err;
  } cases[] = {
      {kivstep + " " + quoted(dir.path()) + " 0x100 1", 1, "kivstep: cannot read " + dir.path() + ": Is a directory\n"},
      {kivstep + " " + image + " 0x1000 4 >/dev/full", 1, "kivstep: cannot write standard output\n"},
      {kivdis + " 0x200 0x9d >/dev/full", 1, "kivdis: cannot write standard output\n"},
      {kivdis + " 0x10000 0x9d", 2, "usage: kivdis ADDR BYTE...\n"},
      {kivdis + " 0xffff 0x9d 0x9d", 2, "kivdis: 2 bytes at 0xffff pass 0xffff\n"},
      {kivstep + " " + image + " 0x10000 1", 2, "usage: kivstep IMAGE LOADADDR COUNT [-m ADDR:BYTE[:BYTE...]]...\n"},
      {kivstep + " " + image + " 0xfffe 1", 1, "kivstep: " + std::string(HC05_TEST_DATA "/programs/count.bin") + " does not fit between 0xfffe and 0xffff\n"},
      {kivstep + " " + image + " 0x1000 -1", 2, "usage: kivstep IMAGE LOADADDR COUNT [-m ADDR:BYTE[:BYTE...]]...\n"},
      {kivstep + " " + image + " 0x1000 0 -m 0xffff:1:2", 2, "kivstep: bad poke: 0xffff:1:2\n"},
      {kivcore + " " + quoted(dir.path()) + " </dev/null", 2, "kivcore: cannot read " + dir.path() + ": Is a directory\n"},
      {kivcore + " " + quoted(dir.file("script.kc")) + " </dev/null >/dev/full", 1, "kivcore: cannot write standard output\n"},
      {"echo x 255 | " + kivcore + " >/dev/full", 1, "kivcore: cannot write standard output\n"},
      // kivcore takes no options: -help shows the usage line rather than opening a script.
      {kivcore + " -help </dev/null", 2, "usage: kivcore [SCRIPT]\n"},
      {kivdis + " -help", 2, "usage: kivdis ADDR BYTE...\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell(c.command, dir.file("err.txt")), c.status) << c.command;
    EXPECT_EQ(testing_support::readfile(dir.file("err.txt")), c.err) << c.command;
  }
}
#endif

#ifdef __linux__
// A tool ended by a signal that it does not catch (a request to end, the interrupt, a hang-up)
// leaves no swap file: the file loses its name as soon as it is made.
TEST(Tools, SwapFileGoesWithAToolEndedBySignal) {
  const std::string image = quoted(HC05_TEST_DATA "/programs/count.bin");
  const std::string commands[] = {
      quoted(KIVSTEP_PROGRAM) + " " + image + " 0x1000 2000000000",  // the image ends in an endless loop
      quoted(KIVCORE_PROGRAM),                                       // waits for a line that never comes
  };
  for (const std::string& command : commands)
    for (const char* signal : {"TERM", "INT", "HUP"}) {
      TempDir dir;
      EXPECT_EQ(testing_support::swapfilesleft(dir, command, signal), std::vector<std::string>{}) << command << " " << signal;
    }
}
#endif

}  // namespace
