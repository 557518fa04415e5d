// The tools together: cc05 assembles two modules with listings through the real ca05, ld05
// links them, and jumptab writes the table of the most-called functions from the linked file
// and the listings.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/process.h"
#include "tests/common/golden.h"

namespace {

using testing_support::TempDir;

int runtool(const std::string& program, const std::string& arguments) {
  auto status = support::spawnwait(program, "\"" + program + "\" " + arguments);
  return status.value_or(-1);
}

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

TEST(Toolchain, CompileLinkAndJumpTable) {
  TempDir dir;
  for (const char* name : {"m1.s", "m2.s"})
    std::filesystem::copy_file(HC05_TEST_DATA "/toolchain/" + std::string(name), dir.file(name));

  ASSERT_EQ(runtool(CC05_PROGRAM, "-l " + quoted(dir.file("m1.s")) + " " + quoted(dir.file("m2.s"))), 0);
  for (const char* name : {"m1.o", "m2.o", "m1.ls", "m2.ls"})
    EXPECT_EQ(support::pathkind(dir.file(name)), support::PathKind::file) << name;

  ASSERT_EQ(runtool(LD05_PROGRAM, "-o " + quoted(dir.file("prog.h05")) + " " + quoted(dir.file("m1.o")) + " " +
                                      quoted(dir.file("m2.o"))),
            0);
  ASSERT_EQ(runtool(JUMPTAB_PROGRAM, "-o " + quoted(dir.file("tab.s")) + " " + quoted(dir.file("prog.h05"))), 0);
  testing_support::expectgolden(testing_support::readtext(dir.file("tab.s")), HC05_TEST_DATA "/toolchain/tab.s");

  // The table is itself a source the assembler takes.
  ASSERT_EQ(runtool(CC05_PROGRAM, quoted(dir.file("tab.s"))), 0);
  EXPECT_EQ(support::pathkind(dir.file("tab.o")), support::PathKind::file);
}

}  // namespace
