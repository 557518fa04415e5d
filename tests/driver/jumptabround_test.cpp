// The jump table's whole round, as a user makes it: a C program compiled with listings, linked
// and run; jumptab's table of its most-called functions written from the linked program; the
// program compiled again with the table (co05 -t), which calls through the table's entries
// with one-byte addresses; the table assembled and linked in page zero (ld05 -z) and the
// program run again: the same result from less code.
#include <gtest/gtest.h>

#include <string>

#include "kiv/base/recorder.h"
#include "tests/common/runtimelib.h"

namespace {

using testing_support::inquotes;
using testing_support::TempDir;

// Calls of C functions and of the run-time library's routines, many of them to the same few,
// in two units: main's locals live across its calls of the other unit's functions, whose
// frames the linker must still lay above main's when the calls go through the table.
const char* const kMain =
    "long acc;\n"
    "int sq(int x);\nint add3(int a, int b, int c);\n"
    "long scale(long v, int k) { return v * k + acc; }\n"
    "int main(void) {\n"
    "  int i, s = 0;\n"
    "  for (i = 0; i < 5; i++) { s += sq(i); s = add3(s, sq(i + 1), i); acc = scale(acc + sq(2), i); }\n"
    "  s += sq(s & 7) + sq(3) + add3(1, 2, 3) + add3(sq(1), sq(2), sq(3));\n"
    "  acc = scale(acc, 3) + scale(acc, sq(2)) + scale(5L, 7);\n"
    "  return s + (int)(acc & 0x7f) + sq(4) + add3(4, 5, 6);\n"
    "}\n";
const char* const kFunctions =
    "int sq(int x) { int k = x; int r = k * k; return r; }\n"
    "int add3(int a, int b, int c) { int t = a + b; int u = t + c; return u; }\n";
constexpr int kValue = 263;

// The bytes of code of an object.
std::size_t codesize(const std::string& object) {
  std::vector<std::uint8_t> bytes;
  std::string why;
  std::size_t size = 0;
  if (objfile::readfilebytes(object, bytes))
    if (auto decoded = objfile::decodeobject(bytes, why))
      for (const auto& section : decoded->sections)
        if (section.attributes & objfile::kCode) size += section.size;
  return size;
}

struct Linked {
  std::optional<int> value;
  std::string error;
  objfile::ObjectFile linked;
};

Linked linkandrun(const std::string& program, const std::string& object, const std::string& options) {
  Linked run;
  kiv::RecordingServices services;
  kiv::Core core(services);
  run.value = testing_support::linkandrunc(core, program, object, run.linked, run.error, options);
  return run;
}

TEST(JumpTable, RoundThroughTheTableGivesTheSameResultFromLessCode) {
  const auto& library = testing_support::runtimelibrary();
  ASSERT_EQ(library.error, "");
  TempDir dir;
  const std::string table = dir.file("tab.s"), program = dir.file("prog.h05");
  testing_support::writefile(dir.file("jt.c"), kMain);
  testing_support::writefile(dir.file("fn.c"), kFunctions);
  const std::string cc05 = "-l -e -ce" + inquotes(dir.path()) + " -co" + inquotes(dir.path()) + " -t" + inquotes(dir.path()) +
                           " -a-i" + inquotes(HC05_RUNTIME_SOURCES);
  const std::string sources = " " + inquotes(dir.file("jt.c")) + " " + inquotes(dir.file("fn.c"));
  const std::string objects = inquotes(dir.file("jt.o")) + " " + inquotes(dir.file("fn.o"));
  // linkandrunc quotes its object: the two objects go in as one word that it quotes again.
  const std::string object = dir.file("jt.o") + "\" \"" + dir.file("fn.o");
  ASSERT_EQ(testing_support::runtoolinprocess(CC05_PROGRAM, cc05 + sources), 0);
  std::size_t plain = codesize(dir.file("jt.o")) + codesize(dir.file("fn.o"));
  Linked first = linkandrun(program, object, "");
  ASSERT_EQ(first.value, std::optional<int>(kValue)) << first.error;

  // The table of the linked program, from its modules' listings (the library's have none).
  ASSERT_EQ(testing_support::spawntool(JUMPTAB_PROGRAM, "-o " + inquotes(table) + " " + inquotes(program)), 0);
  std::string text = testing_support::readtext(table);
  for (const char* entry : {"R_sq:\n\tjmp\t_sq\n", "R_add3:\n\tjmp\t_add3\n", "R_scale:\n\tjmp\t_scale\n"})
    EXPECT_NE(text.find(entry), std::string::npos) << text;

  ASSERT_EQ(testing_support::runtoolinprocess(CC05_PROGRAM, cc05 + " -ot" + inquotes(table) + sources), 0);
  ASSERT_EQ(testing_support::runtoolinprocess(CC05_PROGRAM, cc05 + " " + inquotes(table)), 0);
  std::size_t routed = codesize(dir.file("jt.o")) + codesize(dir.file("fn.o"));
  // Each call through an entry is a byte shorter: the entry's one-byte address lies in page zero.
  EXPECT_LT(routed + 20, plain) << plain << " bytes of code, " << routed << " through the table";

  // Linked where the table's code would fall, its entries are out of the calls' reach; in page
  // zero the program runs.
  std::string said;
  EXPECT_EQ(testing_support::runtoolinprocess(LD05_PROGRAM, "-o " + inquotes(program) + library.before + " " + objects + " " +
                                                                inquotes(dir.file("tab.o")) + library.after,
                                              &said),
            1);
  EXPECT_NE(said.find(" of symbol R_sq is outside 0x0000..0x00ff"), std::string::npos) << said;
  Linked second = linkandrun(program, object, "-z " + inquotes(dir.file("tab.o")) + " ");
  ASSERT_EQ(second.value, std::optional<int>(kValue)) << second.error;
  auto entry = kiv::tools::symbolvalue(second.linked, "R_sq");
  ASSERT_TRUE(entry.has_value());
  EXPECT_LT(*entry, 0x100u);
}

}  // namespace
