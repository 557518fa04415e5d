// The jump table's whole round, as a user makes it: a C program compiled with listings, linked
// and run; jumptab's table of its most-called functions written from the linked program; the
// program compiled again with the table (co05 -t), which calls through the table's entries
// with one-byte addresses; the table assembled and linked in page zero (ld05 -z) and the
// program run again: the same result from less code.
#include <gtest/gtest.h>

#include <string>

#include "kiv/base/recorder.h"
#include "tests/common/runtimelib.h"
#include "tests/common/unitsrun.h"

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

// A table entry names one function of the program: a static function and a public one of the
// same name in two units were one entry, and the round sent the static one's calls to the
// public one (30107 became another number); a static function alone got an entry whose target
// no unit makes public ("undefined symbol _mix in tab.o"); two static functions of one name
// made the link see one frame described twice. Static functions stay out of the table, and a
// unit's calls of its own static function stay its own.
TEST(JumpTable, StaticFunctionsStayOutOfTheTable) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    int value;
    std::vector<std::string> entries, absent;  // in the table, and not
  } cases[] = {
      {"a static and a public function of one name",
       {{"a.c", "int count = 3;\nstatic int calc(void) { return count * 2; }\n"
                "int a_entry(void) { return calc() + calc() + calc() + calc() + calc(); }\n"},
        {"b.c", "int a_entry(void);\nint calc(void) { return 7; }\n"
                "int main(void) { return a_entry() * 1000 + 100 + calc(); }\n"}},
       30107,
       {"\txref\t_calc\t; 1\n"},
       {}},
      {"a static function alone",
       {{"a.c", "static int mix(int v) { int w = v * 3; return w ^ 5; }\n"
                "int twice(int v) { return mix(v) + mix(v + 1) + mix(v + 2) + mix(v + 3); }\n"},
        {"b.c", "int twice(int v);\nint main(void) { return twice(4) + twice(1); }\n"}},
       (12 ^ 5) + (15 ^ 5) + (18 ^ 5) + (21 ^ 5) + (3 ^ 5) + (6 ^ 5) + (9 ^ 5) + (12 ^ 5),
       {"\txref\t_twice\t; 2\n"},
       {"R_mix"}},
      {"two static functions of one name",
       {{"a.c", "static int twice(int v) { int t = v + v; return t; }\nint fa(int v) { return twice(v) + twice(v + 1) + twice(2); }\n"},
        {"b.c", "static int twice(int v) { int t = v * 20; return t + 1; }\nint fb(int v) { return twice(v) + twice(3) + twice(1); }\n"
                "int fa(int v);\nint main(void) { return fa(1) * 1000 + fb(2) + fb(0); }\n"}},
       (2 + 4 + 4) * 1000 + (41 + 61 + 21) + (1 + 61 + 21),
       {},
       {"R_twice"}},
  };
  for (const Case& c : cases) {
    for (const char* options : {"", "-no"}) {
      SCOPED_TRACE(std::string(c.what) + " " + options);
      testing_support::UnitsProgram program(c.files);
      ASSERT_EQ(program.compile(options), "");
      auto first = program.linkandrun();
      ASSERT_EQ(first.value, std::optional<int>(c.value)) << first.error;
      std::string table;
      auto round = program.roundtrip(options, "", table);
      EXPECT_EQ(round.value, std::optional<int>(c.value)) << round.error << table;
      for (const auto& entry : c.entries) EXPECT_NE(table.find(entry), std::string::npos) << table;
      for (const auto& entry : c.absent) EXPECT_EQ(table.find(entry), std::string::npos) << table;
    }
  }
}

}  // namespace
