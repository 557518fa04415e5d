// ld05 and objdump05 run as programs: a damaged relocation stream and an output that cannot
// be written end them with status 1, never with a success that did not happen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "objfile/objfile.h"
#include "support/process.h"
#include "tests/common/golden.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace {

using testing_support::readfile;
using testing_support::TempDir;

objfile::ObjectFile program() {
  objfile::ObjectFile m;
  objfile::Section text;
  text.name = ".text";
  text.attributes = objfile::kCode | objfile::kHilo;
  text.data = {0xCC, 0x00, 0x00};
  text.size = 3;
  objfile::appendgap(text.relocs, 1);
  objfile::appendentry(text.relocs, 1, 1, 0);
  m.sections.push_back(text);
  m.symbols = {{0, objfile::kDefined | objfile::kIndexed, 1, "start"}};
  return m;
}

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

TEST(Programs, ObjdumpFailsOnADamagedRelocationStream) {
  TempDir dir;
  objfile::ObjectFile damaged = program();
  damaged.sections[0].relocs = {0x03, 0x81, 0x01};  // a field past the section's end
  ASSERT_TRUE(objfile::writeobjectfile(dir.file("bad.o"), damaged));
  ASSERT_TRUE(objfile::writeobjectfile(dir.file("good.o"), program()));
  EXPECT_EQ(support::spawnwait(OBJDUMP05_PROGRAM, quoted(OBJDUMP05_PROGRAM) + " " + quoted(dir.file("good.o"))), 0);
  EXPECT_EQ(support::spawnwait(OBJDUMP05_PROGRAM, quoted(OBJDUMP05_PROGRAM) + " " + quoted(dir.file("bad.o"))), 1);
}

#ifndef _WIN32
// Runs a shell command line with the error stream in a file; returns the exit status.
int shell(const std::string& command, const std::string& errfile) {
  int raw = std::system((command + " 2>" + quoted(errfile)).c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(Programs, OutputThatCannotBeWrittenFails) {
  TempDir dir;
  objfile::ObjectFile damaged = program();
  damaged.sections[0].relocs = {0x03, 0x81, 0x01};
  ASSERT_TRUE(objfile::writeobjectfile(dir.file("bad.o"), damaged));
  ASSERT_TRUE(objfile::writeobjectfile(dir.file("m.o"), program()));
  const std::string ld05 = quoted(LD05_PROGRAM), objdump05 = quoted(OBJDUMP05_PROGRAM), out = dir.file("out.txt");
  struct Case {
    std::string command;
    std::string err;
  } cases[] = {
      {ld05 + " -m -o " + quoted(dir.file("p.h05")) + " " + quoted(dir.file("m.o")) + " >/dev/full", "ld05: can't write the map\n"},
      {objdump05 + " " + quoted(dir.file("m.o")) + " >/dev/full", "objdump05: can't write standard output\n"},
      {objdump05 + " " + quoted(dir.file("bad.o")) + " >" + quoted(out),
       dir.file("bad.o") + ": section 1 .text: bad relocation stream: "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell(c.command, dir.file("err.txt")), 1) << c.command;
    EXPECT_EQ(readfile(dir.file("err.txt")).substr(0, c.err.size()), c.err) << c.command;
  }
  // The failed link left no program; the damaged dump still shows the rest of the file.
  EXPECT_EQ(support::pathkind(dir.file("p.h05")), support::PathKind::missing);
  EXPECT_NE(readfile(out).find("symbol \"start\""), std::string::npos);
}

// -help (or any other option) prints the usage line, as it does for every tool: it is never
// taken for a file to dump.
TEST(Programs, ObjdumpOptionsOtherThanDebugAreUsage) {
  TempDir dir;
  ASSERT_TRUE(objfile::writeobjectfile(dir.file("m.o"), program()));
  const std::string objdump05 = quoted(OBJDUMP05_PROGRAM);
  const std::string options[] = {"-help", "-d -help", "-x " + quoted(dir.file("m.o"))};
  for (const std::string& args : options) {
    EXPECT_EQ(shell(objdump05 + " " + args, dir.file("err.txt")), 1) << args;
    EXPECT_EQ(readfile(dir.file("err.txt")), "usage: objdump05 [-d] file\n") << args;
  }
  EXPECT_EQ(shell(objdump05 + " -d " + quoted(dir.file("m.o")) + " >/dev/null", dir.file("err.txt")), 0);
}
#endif

}  // namespace
