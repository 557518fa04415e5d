// kivrun and tests/run-c.sh run as programs on programs linked with the run-time library:
// a program that ends reports its registers, memory and main's result; a runaway stops at
// the step limit with a failure status; bad command lines and inputs end with a message.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "objfile/objfile.h"
#include "support/process.h"
#include "tests/common/swapfileend.h"
#include "tests/runtime/lab.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace {

using rtlab::Lab;
using testing_support::readfile;
using testing_support::TempDir;

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

// main returns -7 (X:A = 0xFFF9) after storing 3 bytes; a runaway never returns.
const char* const kEnds = "_main:  lda #$12\n sta out1\n lda #$34\n sta out1+1\n lda #$56\n sta out1+2\n ldx #$FF\n lda #$F9\n rts";
const char* const kRunaway = "_main:  bra _main";
// main returns the count of the interrupts of the vector at 0xfff8 taken while it waits with
// interrupts enabled; one raised before its cli waits for it, one raised after its sei is
// never taken.
const char* const kInterrupted =
    "_main:  clr zp\n cli\n lda #40\nwait:   deca\n bne wait\n sei\n lda zp\n clrx\n rts\n"
    "tick:   inc zp\n rti\nvectors: section abs\n org $FFF8\n dc.w tick";
// main ends where the run-time library stops a program whose frame stack is full.
const char* const kFrameStackFull = "_main:  jmp c_fover\n xref c_fover";

// Writes a linked test program into the folder; its path, or "" when it could not be built.
std::string linked(const TempDir& dir, const char* main, const char* name) {
  rtlab::Program program = Lab::get().program(main);
  EXPECT_EQ(program.error, "");
  std::string path = dir.file(name);
  return program.error.empty() && objfile::writefilebytes(path, program.bytes) ? path : "";
}

// The exit statuses, which every build can check: the end reached, the step limit, a usage
// error, a missing symbol, a file that is no linked program.
TEST(RunTools, KivrunStatus) {
  TempDir dir;
  std::string ends = linked(dir, kEnds, "ends.h05"), runaway = linked(dir, kRunaway, "runaway.h05");
  ASSERT_FALSE(ends.empty());
  ASSERT_FALSE(runaway.empty());
  testing_support::writefile(dir.file("text.o"), "no object\n");
  const std::string kivrun = quoted(KIVRUN_PROGRAM);
  const std::pair<std::string, int> cases[] = {
      {ends + " -d c_exit:2", 0},      {runaway + " -n 500", 1},      {ends + " -n 3", 1},
      {"", 2},                         {ends + " -d c_exit", 2},      {ends + " -d c_exit:0", 2},
      {ends + " -n", 2},               {ends + " " + ends, 2},        {ends + " -d nosuch:2", 1},
      {dir.file("text.o"), 1},         {dir.file("none.h05"), 1},     {ends + " -d 0xfff0:17", 2},
      {ends + " -d 0xfff0:16", 0},     {ends + " -i 0xfff8:3", 0},    {ends + " -i 0xfff9:3", 2},
      {ends + " -i 0xfe00:3", 2},      {ends + " -i 0xfff8", 2},      {ends + " -i 0xfff8:-1", 2},
      {ends + " -i 0x3ff8:3", 2},      {"-help", 2},                  {ends + " -help", 2},
  };
  for (const auto& [args, status] : cases)
    EXPECT_EQ(support::spawnwait(KIVRUN_PROGRAM, kivrun + " " + args), status) << args;
}

#ifndef _WIN32
// Runs a shell command line with both streams in files; returns the exit status.
int shell(const std::string& command, const TempDir& dir) {
  int raw = std::system((command + " >" + quoted(dir.file("out.txt")) + " 2>" + quoted(dir.file("err.txt"))).c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string firstline(const std::string& text) { return text.substr(0, text.find('\n')); }

// What kivrun prints: how the run ended, the registers, the memory asked for by symbol or
// address in lines of 16; the errors name the program and the cause.
TEST(RunTools, KivrunOutput) {
  TempDir dir;
  std::string ends = linked(dir, kEnds, "ends.h05"), runaway = linked(dir, kRunaway, "runaway.h05");
  ASSERT_FALSE(ends.empty());
  rtlab::Run run(Lab::get().program(kEnds));
  ASSERT_TRUE(run.loaded());
  char exitline[64], outline[64];
  std::snprintf(exitline, sizeof exitline, "0x%04x: ff f9\n", run.address("c_exit"));
  std::snprintf(outline, sizeof outline, "0x%04x: 12 34 56\n", run.address("out1"));
  const std::string kivrun = quoted(KIVRUN_PROGRAM);

  ASSERT_EQ(shell(kivrun + " " + ends + " -d c_exit:2 -d out1:3", dir), 0);
  std::string out = readfile(dir.file("out.txt"));
  EXPECT_EQ(firstline(out).substr(0, 7), "swi at ");
  EXPECT_NE(out.find("a:f9 x:ff"), std::string::npos) << out;
  EXPECT_NE(out.find(std::string("\n") + exitline + outline), std::string::npos) << out;

  ASSERT_EQ(shell(kivrun + " " + ends + " -d 0x100:17", dir), 0);
  out = readfile(dir.file("out.txt"));
  EXPECT_NE(out.find("\n0x0100: 9c"), std::string::npos) << out;  // rsp opens the start-up code
  EXPECT_NE(out.find("\n0x0110: "), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - 12, 9), "\n0x0110: ") << out;  // one byte on the second line

  ASSERT_EQ(shell(kivrun + " " + runaway + " -n 500", dir), 1);
  EXPECT_EQ(firstline(readfile(dir.file("out.txt"))).substr(0, 14), "step limit at ");
  EXPECT_NE(readfile(dir.file("out.txt")).find("after 500 steps"), std::string::npos);

  const std::pair<std::string, std::string> errors[] = {
      {ends + " -d nosuch:2", "kivrun: " + ends + ": no symbol nosuch\n"},
      {dir.file("none.h05"), "kivrun: cannot read " + dir.file("none.h05") + "\n"},
      {dir.path(), "kivrun: cannot read " + dir.path() + "\n"},
      {"-n 5", "usage: kivrun PROGRAM [-n MAXSTEPS] [-d ADDR:LEN]... [-i VECTOR:STEP]...\n"},
      {ends + " -d 0xfff0:17", "kivrun: 17 bytes at 0xfff0 pass 0xffff\n"},
      {"-help", "usage: kivrun PROGRAM [-n MAXSTEPS] [-d ADDR:LEN]... [-i VECTOR:STEP]...\n"},
      {ends + " -x", "usage: kivrun PROGRAM [-n MAXSTEPS] [-d ADDR:LEN]... [-i VECTOR:STEP]...\n"},
      // A vector beside the reset vector's is one the simulator never reads for an interrupt.
      {ends + " -i 0x3ff8:5", "kivrun: no interrupt has its vector at 0x3ff8: -i takes 0xff00 to 0xfffe, even\n"},
      {ends + " -i 0xfff9:5", "kivrun: no interrupt has its vector at 0xfff9: -i takes 0xff00 to 0xfffe, even\n"},
  };
  for (const auto& [args, err] : errors) {
    EXPECT_NE(shell(kivrun + " " + args, dir), 0) << args;
    EXPECT_EQ(readfile(dir.file("err.txt")), err) << args;
  }
  EXPECT_EQ(std::system((kivrun + " " + ends + " >/dev/full 2>/dev/null").c_str()) == 0, false);
}

// -i raises an interrupt before a step: taken there when the I bit allows, else at the next
// cli; its handler's entry counts as that step. A program stopped by the library's c_fover
// reports its frame stack's overflow.
TEST(RunTools, KivrunInterruptsAndFrameStackOverflow) {
  TempDir dir;
  std::string interrupted = linked(dir, kInterrupted, "interrupted.h05"), full = linked(dir, kFrameStackFull, "full.h05");
  ASSERT_FALSE(interrupted.empty());
  ASSERT_FALSE(full.empty());
  const std::string kivrun = quoted(KIVRUN_PROGRAM);
  // The steps: rsp, jsr c_hinit and its 5 instructions, jsr _main, clr, cli at step 9, so the
  // waiting runs from step 10.
  const std::pair<std::string, std::string> runs[] = {
      {"", " 00 00\n"},
      {" -i 0xfff8:30", " 00 01\n"},
      {" -i 0xfff8:30 -i 0xfff8:60", " 00 02\n"},
      {" -i 0xfff8:0", " 00 01\n"},
      {" -i 0xfff8:95", " 00 00\n"},
  };
  for (const auto& [raise, result] : runs) {
    ASSERT_EQ(shell(kivrun + " " + interrupted + " -d c_exit:2" + raise, dir), 0) << raise;
    std::string out = readfile(dir.file("out.txt"));
    EXPECT_EQ(firstline(out).substr(0, 7), "swi at ") << raise;
    EXPECT_EQ(out.substr(out.rfind(':') + 1), result) << raise << "\n" << out;
  }
  ASSERT_EQ(shell(kivrun + " " + interrupted + " -i 0xfff8:30", dir), 0);
  std::string with = readfile(dir.file("out.txt"));
  ASSERT_EQ(shell(kivrun + " " + interrupted, dir), 0);
  std::string without = readfile(dir.file("out.txt"));
  // The handler's two instructions and the interrupt itself.
  auto steps = [](const std::string& out) { return std::stoi(out.substr(out.find("after ") + 6)); };
  EXPECT_EQ(steps(with), steps(without) + 3) << with << without;

  rtlab::Run run(Lab::get().program(kFrameStackFull));
  ASSERT_TRUE(run.loaded());
  char stop[64];
  std::snprintf(stop, sizeof stop, "frame stack overflow at 0x%04x after ", run.address("c_fover"));
  EXPECT_EQ(shell(kivrun + " " + full, dir), 1);
  EXPECT_EQ(readfile(dir.file("out.txt")).substr(0, std::string(stop).size()), stop);
}

// run-c.sh on an assembly "program": the last line is main's result as a signed decimal; -k
// keeps the program, its objects and listings; a runaway, a file that does not assemble and
// a missing file each end with their own status and a reason.
TEST(RunTools, RunCScript) {
  TempDir dir;
  testing_support::writefile(dir.file("m.s"), "        include \"macro.h05\"\n        xdef _main\n"
                                              "_main:  ldx #$FF\n        lda #$F9\n        rts\n");
  testing_support::writefile(dir.file("loop.s"), "        xdef _main\n_main:  bra _main\n");
  testing_support::writefile(dir.file("bad.s"), "        lda\n");
  const std::string script = "HC05_BUILD=" + quoted(HC05_BUILD_DIR) + " HC05_STEPS=2000 sh " + quoted(HC05_RUN_C) + " ";

  ASSERT_EQ(shell(script + quoted(dir.file("m.s")), dir), 0) << readfile(dir.file("err.txt"));
  EXPECT_EQ(readfile(dir.file("out.txt")), "exit -7\n");

  ASSERT_EQ(shell(script + "-k " + quoted(dir.file("keep")) + " " + quoted(dir.file("m.s")), dir), 0);
  EXPECT_EQ(readfile(dir.file("out.txt")), "exit -7\n");
  for (const char* kept : {"prog.h05", "m.o", "m.ls", "prog.map"})
    EXPECT_EQ(support::pathkind(dir.file("keep/") + kept), support::PathKind::file) << kept;

  EXPECT_EQ(shell(script + quoted(dir.file("loop.s")), dir), 1);
  EXPECT_NE(readfile(dir.file("err.txt")).find("run-c.sh: the program did not end: step limit at "), std::string::npos);
  EXPECT_EQ(shell(script + quoted(dir.file("bad.s")), dir), 3);
  EXPECT_NE(readfile(dir.file("err.txt")).find("run-c.sh: compilation failed"), std::string::npos);
  EXPECT_EQ(shell(script + quoted(dir.file("none.s")), dir), 2);
  EXPECT_EQ(shell(script, dir), 2);
  EXPECT_EQ(readfile(dir.file("out.txt")), "");
}
#endif

#ifdef __linux__
// kivrun ended by a signal that it does not catch leaves no swap file: the file loses its name
// as soon as it is made.
TEST(RunTools, KivrunEndedBySignalLeavesNoSwapFile) {
  TempDir programs;
  std::string runaway = linked(programs, kRunaway, "runaway.h05");
  ASSERT_FALSE(runaway.empty());
  for (const char* signal : {"TERM", "INT", "HUP"}) {
    TempDir dir;
    EXPECT_EQ(testing_support::swapfilesleft(dir, quoted(KIVRUN_PROGRAM) + " \"" + runaway + "\" -n 2000000000", signal),
              std::vector<std::string>{})
        << signal;
  }
}
#endif

}  // namespace
