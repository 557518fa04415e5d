// The compiler's faults kept as programs: each program of e2e/faults.txt compiled with co05
// and without it, run, and its main's value compared with the table's; interrupt functions
// taken at every instruction of a run (the library's routines too) while main computes in the
// run-time cells and routines they also use; and the faults that show as whole programs of
// several units or as the linker's and the run's refusals: frames that would reach the
// 68HC05's stack, static functions of one name in two units, a function that both an
// interrupt and the main line call, recursion deeper than the frame stack holds or through a
// pointer or a table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "kiv/base/decoder.h"
#include "kiv/base/registers.h"
#include "kiv/base/semantics.h"
#include "ld05/linker.h"
#include "support/process.h"
#include "tests/codegen/crun.h"
#include "tests/codegen/linkedrun.h"
#include "tests/common/toolrun.h"

namespace {

using testing_support::Bench;
using testing_support::build;
using testing_support::Built;
using testing_support::COutcome;
using testing_support::TempDir;

struct Fault {
  std::string name;
  int value = 0;
  std::string program;
  std::string known;  // a fault not mended yet: the run is skipped with this text
  std::vector<std::string> more;  // option sets it runs with besides "" and "-no" ("-ga")
};

std::vector<Fault> faults() {
  std::vector<Fault> all;
  std::ifstream in(HC05_TEST_DATA "/e2e/faults.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("== ")) {
      std::istringstream words(line.substr(3));
      Fault f;
      words >> f.name >> f.value;
      std::getline(words >> std::ws, f.known);
      if (f.known.starts_with("-")) {
        std::istringstream options(f.known);
        for (std::string option; options >> option;) f.more.push_back(option);
      }
      if (f.known.starts_with("known:")) f.known = f.known.substr(6);
      else f.known.clear();
      all.push_back(f);
    } else if (!all.empty() && !line.starts_with("#")) {
      all.back().program += line + "\n";
    }
  }
  return all;
}

struct FaultRun {
  Fault fault;
  std::string options;
};
void PrintTo(const FaultRun& run, std::ostream* out) { *out << run.fault.name << (run.options.empty() ? "" : " ") << run.options; }

std::vector<FaultRun> runs() {
  std::vector<FaultRun> all;
  for (const Fault& f : faults()) {
    for (const char* options : {"", "-no"}) all.push_back({f, options});
    for (const std::string& options : f.more) all.push_back({f, options});
  }
  return all;
}

class Faults : public testing::TestWithParam<FaultRun> {};

TEST_P(Faults, ProgramReturnsItsValue) {
  const FaultRun& run = GetParam();
  if (!run.fault.known.empty() && !std::getenv("HC05_FAULTS_KNOWN")) GTEST_SKIP() << "known fault:" << run.fault.known;
  ASSERT_EQ(testing_support::runtimelibrary().error, "");
  COutcome outcome = testing_support::compileandrun(run.fault.program, run.options);
  ASSERT_TRUE(outcome.compiled && outcome.error.empty()) << outcome.error << "\n" << run.fault.program;
  EXPECT_EQ(outcome.value, run.fault.value) << run.fault.program;
}

INSTANTIATE_TEST_SUITE_P(Table, Faults, testing::ValuesIn(runs()), [](const testing::TestParamInfo<FaultRun>& info) {
  const std::string& options = info.param.options;
  std::string name = info.param.fault.name + (options.empty() ? "_co05" : options == "-no" ? "_no" : "_" + options.substr(1));
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

TEST(FaultTable, IsRead) { EXPECT_GE(faults().size(), 20u); }

// An interrupt function `tick` taken at every instruction of a run of the program (the library's
// routines and the start-up code too): main's result must be the one of the run without it,
// and `ticks` must count one interrupt. The interrupt comes through the vector at 0xFFFC.
void interruptateverystep(const std::string& program, const std::string& options) {
  Built built = build({program}, options);
  ASSERT_EQ(built.error, "");
  ASSERT_EQ(built.linkstatus, 0) << built.linkerr;
  Bench bench(built.bytes);
  ASSERT_TRUE(bench.loaded());
  std::uint16_t exitcell = bench.symbol("c_exit"), ticks = bench.symbol("_ticks");
  constexpr std::uint16_t kVector = 0xFFFC;
  bench.setword(kVector, bench.symbol("_tick"));
  kiv::tools::RunOutcome plain = bench.run();
  ASSERT_EQ(plain.end, kiv::tools::RunEnd::swi) << kiv::tools::endtext(plain);
  int value = bench.word(exitcell);
  ASSERT_EQ(bench.word(ticks), 0);
  long changed = 0, first = -1;
  for (std::uint64_t at = 0; at < plain.steps; ++at) {
    kiv::tools::Raise raise{kVector, at};
    kiv::tools::RunOutcome r = bench.run({&raise, 1});
    ASSERT_EQ(r.end, kiv::tools::RunEnd::swi) << "interrupt before step " << at << ": " << kiv::tools::endtext(r);
    ASSERT_EQ(bench.word(ticks), 1) << "interrupt before step " << at;
    if (bench.word(exitcell) != value && changed++ == 0) first = static_cast<long>(at);
  }
  EXPECT_EQ(changed, 0) << "main's result changed by " << changed << " of " << plain.steps
                        << " interrupt positions, first before step " << first << " (options \"" << options << "\")";
  EXPECT_GT(plain.steps, 500u);
}

// An interrupt function whose work needs the run-time cells (c_reg, c_h, c_lreg) saves them at
// entry and restores them before rti: main's computation, which keeps its values in those
// cells between instructions, gives the same result whichever instruction the interrupt comes
// before.
TEST(Interrupt, InterruptedComputationKeepsItsCells) {
  const std::string program =
      "@builtin void cli(void);\n"
      "int vals[8] = {3, -7, 1000, 2, 9, -300, 5, 77};\n"
      "long la[4] = {70000L, -5L, 123456L, 9L};\n"
      "int *vp = vals;\n"
      "int ms = 1, ticks; long total;\n"
      "int main(void) {\n"
      "  long r = 1; unsigned u = 3; int i;\n"
      "  cli();\n"
      "  for (i = 0; i < 6; i++) {\n"
      "    r += la[i & 3] + vals[(i + u) & 7];\n"
      "    u = u * 5 + vp[i & 7];\n"
      "    r ^= (long)u << 3;\n"
      "    vals[i & 7] += (int)r;\n"
      "  }\n"
      "  return (int)(r ^ (r >> 16)) ^ (int)u;\n"
      "}\n"
      "@interrupt void tick(void) { int k = ms * 3; ms = k; total += ms; vals[ticks & 7] += 0; ticks++; }\n";
  for (const char* options : {"", "-no"}) interruptateverystep(program, options);
}

// An interrupt function that calls the library's routines (long multiply and divide, int
// multiply and remainder, a word through a pointer) while main is inside the same routines,
// and a C function of its own: the library's work cells are kept on the frame stack meanwhile
// (c_isave, c_irest), so the interrupted routine finishes its work as if nothing had come.
TEST(Interrupt, InterruptInsideALibraryRoutine) {
  const std::string program =
      "@builtin void cli(void);\n"
      "int vals[8] = {3, -7, 1000, 2, 9, -300, 5, 77};\n"
      "long la[4] = {70000L, -5L, 123456L, 9L};\n"
      "int *vp = vals; unsigned um = 7;\n"
      "int ms = 3, ticks; long total = 5;\n"
      "int main(void) {\n"
      "  long r = 1; unsigned u = 3; int i;\n"
      "  cli();\n"
      "  for (i = 0; i < 3; i++) {\n"
      "    r += la[i & 3] * (long)vals[(i + u) & 7];\n"
      "    u = u * um + vp[i & 7];\n"
      "    r ^= (long)u << 3;\n"
      "    r = r / (long)(u | 1);\n"
      "    vals[i & 7] += (int)(r % 1000);\n"
      "  }\n"
      "  return (int)(r ^ (r >> 16)) ^ (int)u;\n"
      "}\n"
      "static int scale(int v) { int w = v * ms; return w - v; }\n"
      "@interrupt void tick(void) {\n"
      "  long t = total * 3 + ms; total = t / 7; ms = scale(ms % 13 + 1) + vp[ticks & 7] % 5; ticks++;\n"
      "}\n";
  for (const char* options : {"", "-no"}) interruptateverystep(program, options);
}

// An interrupt function that calls run-time routines alone (a long multiply, a float
// multiply and add) and no C function: a call of a routine is a call, so it saves c_reg
// with the other cells, which the routines and the library's c_isave write. It saved c_h and
// c_lreg alone, and main's long sum came out 0x5890 for 100 at 20 of its 568 steps (the
// issue's program, its ticks counted in an int as the bench reads them).
TEST(Interrupt, RoutinesAloneSaveEveryCell) {
  const std::string issue =
      "@builtin void cli(void);\n"
      "long la[4] = { 10, 20, 30, 40 }; long lacc = 3; int ticks;\n"
      "int main(void) { unsigned char i; long s = 0; cli(); for (i = 0; i < 4; i++) s += la[i]; return (int)s; }\n"
      "@interrupt void tick(void) { lacc = lacc * 5; ticks++; }\n";
  const std::string floats =
      "@builtin void cli(void);\n"
      "unsigned u = 7; int v = -3; float f = 2.5f, acc = 1.0f; int ticks;\n"
      "int main(void) { unsigned char i; int s = 0; cli();\n"
      "  for (i = 0; i < 12; i++) { s += (int)(u * i) - v; u = u * 3 + (unsigned)s; } return s ^ (int)u; }\n"
      "@interrupt void tick(void) { acc = acc * f + 0.5f; ticks++; }\n";
  for (const std::string& program : {issue, floats})
    for (const char* options : {"", "-no"}) interruptateverystep(program, options);
}

// A top-level #asm block before an interrupt function, as a handler or a helper written in
// assembly ends (a return, a jump, a branch, a load, data): the interrupt function's saves of
// the run-time cells are its first loads, and co05 took them for loads of what the block left
// (the walk back from them met the function's entry label, which nothing in the unit names,
// and counted no path as every path agreeing). All nine saves of c_reg to c_lreg+3 went, and
// the handler's long arithmetic changed main's long sum at most of its steps.
TEST(Interrupt, SavesKeptAfterAnAsmBlock) {
  const char* const blocks[] = {
      "\trts\n",
      "_xh:\n\trti\n",
      "_xh:\n\tjmp\t_xh\n",
      "_xh:\n\tbra\t_xh\n",
      "\txref.b\tc_reg\n\tlda\tc_reg\n",
      "\trts\n_xt:\n\tdc.b\t$B6,c_reg\n",
  };
  for (const char* block : blocks) {
    const std::string program =
        "@builtin void cli(void);\n"
        "long la[4] = { 10, 20, 30, 40 }; long lacc = 3; int ticks;\n"
        "int main(void) { unsigned char i; long s = 0; cli(); for (i = 0; i < 4; i++) s += la[i] * (long)(i + 3); return (int)s; }\n"
        "#asm\n" + std::string(block) + "#endasm\n"
        "@interrupt void tick(void) { lacc = lacc * 5 + la[ticks & 3]; ticks++; }\n";
    SCOPED_TRACE(block);
    for (const char* options : {"", "-no"}) interruptateverystep(program, options);
  }
}

// A volatile bit-field's 16-bit unit is read whole and its high byte first, as a device's
// 16-bit register needs (reading a counter's high byte latches its low byte until that is
// read): each read of a field, its comparison with a constant and its read through a pointer
// to the volatile structure read the unit's two bytes, the high one first, one after the
// other. cg05 read the byte that holds the field alone (lda _VG; lsra; lsra for VG.hi), a
// field of both bytes low byte first, and through a pointer c_getb's one byte or c_getw's low
// byte first. A plain structure's field is still read in the byte that holds it.
TEST(Volatile, BitFieldReadsTheWholeUnitHighByteFirst) {
  const std::string program =
      "struct r { unsigned int lo : 10; unsigned int hi : 6; };\n"
      "struct s { unsigned int a : 3; unsigned int b : 9; unsigned int c : 4; };\n"
      "volatile struct r TC @ 0x18;\nvolatile struct s TS @ 0x1a;\nstruct r PL @ 0x1c;\n"
      "volatile struct r *tp = &TC;\nunsigned char a, n;\nunsigned int w;\n"
      "int main(void) {\n"
      "  a = TC.hi; w = TC.lo; a += TS.a; w += TS.b; a += TS.c;\n"
      "  if (TC.hi == 39) n++; if (TC.lo == 45) n++; if (TS.b == 0x156) n++; if (TS.a == 3) n++; if (TS.c == 5) n++;\n"
      "  a += tp->hi; w += tp->lo; if (tp->hi == 39) n++; if (tp->lo == 45) n++;\n"
      "  a += PL.hi + PL.lo;\n"
      "  return a + n + w;\n}\n";
  for (const char* options : {"", "-no"}) {
    SCOPED_TRACE(options);
    Built built = build({program}, options);
    ASSERT_EQ(built.error, "");
    ASSERT_EQ(built.linkstatus, 0) << built.linkerr;
    Bench bench(built.bytes);
    ASSERT_TRUE(bench.loaded());
    std::vector<std::uint16_t> reads;
    bench.watchreads(0x18, 0x1e, reads);
    kiv::tools::RunOutcome outcome = bench.run();
    ASSERT_EQ(outcome.end, kiv::tools::RunEnd::swi) << kiv::tools::endtext(outcome);
    std::string order, plain;
    for (std::uint16_t at : reads) (at < 0x1c ? order : plain) += std::to_string(at - 0x18);
    EXPECT_EQ(order, "0101232323010123232301010101") << "the reads of the volatile units, by the unit's byte (0 TC's high)";
    EXPECT_EQ(plain.size(), 3u) << "the plain structure's fields are read in their bytes alone: " << plain;
  }
}

// A function with a frame that both main and an interrupt function call would have its frame
// overwritten by an interrupt that comes while main's call of it runs: ld05 refuses the
// program and names both ways to it; a function that only the interrupt calls is linked.
// main's address taken (fp = main) leaves main where the main line starts, where main counted
// as called through the interrupt's pointer and hid the main line: main itself is refused too,
// as the interrupt's call through a pointer may reach it.
TEST(Interrupt, FunctionSharedWithTheMainLineIsRefused) {
  struct Case {
    const char* what;
    std::string program, err;
  } cases[] = {
      {"by name",
       "int ticks;\n"
       "int twice(int v) { int k = v + v; return k + 1; }\n"
       "int g(int v) { return twice(v) + 2; }\n"
       "@interrupt void tick(void) { ticks = g(ticks); }\n"
       "int main(void) { return twice(3); }\n",
       "ld05: _twice is called both by the interrupt function _tick (_tick -> _g -> _twice) and by the main line (_main -> "
       "_twice): an interrupt that comes while it runs would overwrite its static frame\n"},
      {"main taken as a value",
       "int (*fp)(void);\nvoid (*cb)(void);\n"
       "int h(int a) { int t = a * 3; return t + 1; }\n"
       "void nothing(void) { }\n"
       "@interrupt void tick(void) { h(2); cb(); }\n"
       "int main(void) { int r; fp = main; cb = nothing; r = h(4); return r; }\n",
       "ld05: _h is called both by the interrupt function _tick (_tick -> _h) and by the main line (_main -> _h): an interrupt "
       "that comes while it runs would overwrite its static frame\n"
       "ld05: _main is called both by the interrupt function _tick (_tick -> _main) and by the main line (_main): an interrupt "
       "that comes while it runs would overwrite its static frame\n"},
  };
  for (const Case& c : cases) {
    for (const char* options : {"", "-no"}) {
      SCOPED_TRACE(std::string(c.what) + " " + options);
      Built built = build({c.program}, options);
      ASSERT_EQ(built.error, "");
      EXPECT_EQ(built.linkstatus, 1);
      EXPECT_EQ(built.linkerr, c.err);
    }
  }
  Built own = build({"int ticks;\nint twice(int v) { int k = v + v; return k + 1; }\n"
                     "@interrupt void tick(void) { ticks = twice(ticks); }\nint main(void) { return 3; }\n"},
                    "");
  EXPECT_EQ(own.linkstatus, 0) << own.linkerr;
}

// A call through a pointer hands over at most its first argument, in the registers, as a
// direct call does: one or two bytes (a char, an int, a pointer) and any result but a
// structure run; more arguments, a wider one or a structure result are "invalid indirect call".
// So is a function that returns a double called with arguments: it takes them in its frame,
// and the call gave it none (6 came back as 0).
TEST(IndirectCalls, WhatRunsAndWhatIsRefused) {
  struct Case {
    const char* what;
    std::string program;
    int value;  // -1: refused
  } cases[] = {
      {"a char", "int f(char c) { return c + 1; } int (*p)(char) = f; int main(void) { return p(4); }", 5},
      {"an int", "int f(int c) { return c + 1; } int (*p)(int) = f; int main(void) { return p(400); }", 401},
      {"a pointer", "int x = 7; int f(int *q) { return *q + 1; } int (*p)(int *) = f; int main(void) { return p(&x); }", 8},
      {"a long result", "long f(char a) { return a * 100000L; } long (*p)(char) = f; int main(void) { return (int)(p(3) / 1000); }",
       300},
      {"a float result", "float f(char a) { return a * 1.5f; } float (*p)(char) = f; int main(void) { return (int)p(4); }", 6},
      {"a double result and no argument", "double g(void) { return 2.5; } double (*p)(void) = g; int main(void) { return (int)(p() * 2.0); }",
       5},
      {"two arguments", "int f(char a, char b) { return a + b; } int (*p)(char, char) = f; int main(void) { return p(4, 5); }", -1},
      {"a long", "long f(long a) { return a + 1; } long (*p)(long) = f; int main(void) { return (int)p(4L); }", -1},
      {"a float", "int f(float a) { return (int)a; } int (*p)(float) = f; int main(void) { return p(4.0f); }", -1},
      {"a structure", "struct s { int a; }; int f(struct s v) { return v.a; } int (*p)(struct s) = f;\n"
                      "int main(void) { struct s w; w.a = 3; return p(w); }", -1},
      {"a structure result", "struct s { int a, b; }; struct s f(void) { struct s v; v.a = 1; v.b = 2; return v; }\n"
                             "struct s (*p)(void) = f; int main(void) { struct s w = p(); return w.a; }", -1},
      {"a double result and an argument",
       "double f(char a) { return a * 1.5; } double (*p)(char) = f; int main(void) { double d = p(4); return (int)d; }", -1},
      {"a double result through a table",
       "double f(char a) { return a * 1.5; } double (* const t[1])(char) = { f }; int main(void) { return (int)(*t[0])(4); }", -1},
  };
  for (const Case& c : cases) {
    for (const char* options : {"", "-no"}) {
      SCOPED_TRACE(std::string(c.what) + " " + options);
      COutcome outcome = testing_support::compileandrun(c.program, options);
      if (c.value < 0) {
        EXPECT_FALSE(outcome.compiled);
        EXPECT_NE(outcome.error.find("invalid indirect call"), std::string::npos) << outcome.error;
        continue;
      }
      ASSERT_TRUE(outcome.compiled && outcome.error.empty()) << outcome.error;
      EXPECT_EQ(outcome.value, c.value);
    }
  }
}

// Calling an interrupt function as a function is refused.
TEST(Interrupt, CallingItIsAnError) {
  TempDir dir;
  std::string source = dir.file("prog.c");
  testing_support::writefile(source, "@interrupt void tick(void) { }\nint main(void) { tick(); return 0; }\n");
  EXPECT_EQ(testing_support::spawntool(CC05_PROGRAM, "-e -ce" + testing_support::inquotes(dir.path()) + " -co" +
                                                         testing_support::inquotes(dir.path()) + " " + testing_support::inquotes(source)),
            1);
  EXPECT_NE(testing_support::readtext(dir.file("prog.err")).find("cannot call @interrupt function"), std::string::npos);
}

// The issue's chain main -> g -> f -> h with a large local array in g: the frames, the
// page-zero data and the stack of the chain's return addresses fit with kFits bytes and the
// program gives its value; one byte more and ld05 refuses it, saying what it needs.
TEST(PageZero, DeepChainWithALargeFrameRunsOrIsRefused) {
  auto program = [](int n) {
    std::string size = std::to_string(n);
    return "int h(int x) { return x + 1; }\n"
           "int f(int a) { int b = h(a); return a + b; }\n"
           "int g(void) { unsigned char buf[" + size + "]; int i, s; for (i = 0; i < " + size + "; i++) buf[i] = (unsigned char)i;\n"
           "  s = f(buf[" + size + " - 1]); for (i = 0; i < " + size + "; i++) s -= buf[i] & 1; return s; }\n"
           "int main(void) { return g(); }\n";
  };
  constexpr int kFits = 108;
  for (const char* options : {"", "-no"}) {
    COutcome fits = testing_support::compileandrun(program(kFits), options);
    ASSERT_TRUE(fits.compiled && fits.error.empty()) << options << ": " << fits.error;
    EXPECT_EQ(fits.value, 2 * (kFits - 1) + 1 - kFits / 2) << options;
    Built over = build({program(kFits + 1)}, options);
    ASSERT_EQ(over.error, "");
    EXPECT_EQ(over.linkstatus, 1) << options;
    EXPECT_EQ(over.linkerr, "ld05: page zero overflow: 0x0050..0x00ff holds 176 bytes; the program needs 177: 42 of data, 121 of "
                             "frames, 14 of stack for the call chain _main -> _g -> c_putb\n") << options;
  }
}

// A static function's frame belongs to its unit: two units with a static function of one name
// each link, and each unit's calls reach its own function and frame.
TEST(StaticFunctions, OneNameInTwoUnits) {
  const std::vector<std::string> units = {
      "static int helper(int a, int b) { int t = a * 3; return t - b; }\n"
      "int second(int);\n"
      "int main(void) { int x = helper(5, 1); return x * 100 + second(x); }\n",
      "static long helper(long v) { long w = v << 4; return w + 7; }\n"
      "int second(int v) { return (int)helper((long)v); }\n"};
  for (const char* options : {"", "-no", "-no -gnsh"}) {
    Built built = build(units, options);
    ASSERT_EQ(built.error, "");
    ASSERT_EQ(built.linkstatus, 0) << options << ": " << built.linkerr;
    Bench bench(built.bytes);
    ASSERT_TRUE(bench.loaded());
    kiv::tools::RunOutcome outcome = bench.run();
    ASSERT_EQ(outcome.end, kiv::tools::RunEnd::swi) << kiv::tools::endtext(outcome);
    EXPECT_EQ(bench.word(bench.symbol("c_exit")), 14 * 100 + 14 * 16 + 7) << options;
  }
}

// Recursion through a pointer or a table would run a function again on its one static frame
// (the issue's programs gave 0 for 30, and 6 for 36): a call through a pointer counts as a
// call of every function whose address is taken, and a way back into a function through one
// is refused, by cg05 where the unit shows it and by ld05 across units, with the way.
TEST(Recursion, ThroughAPointerOrATableIsRefused) {
  const std::string pointer = "int f(int n) { int local = n * 2; int r; if (n == 0) return 0; r = pf(n - 1); return r + local; }\n";
  struct Case {
    const char* what;
    std::vector<std::string> units;
    std::string compile, link;  // what cg05 or ld05 says
  } cases[] = {
      {"through a pointer", {"int (*pf)(int);\n" + pointer + "int main(void) { pf = f; return f(5); }\n"},
       "@f() indirect recursion: f -> (pointer) -> f\n", ""},
      {"through a table",
       {"typedef int (*fn)(int);\nint f(int n); int g(int n);\nconst fn tab[2] = { f, g };\n"
        "int f(int n) { int local = n * 2; if (n == 0) return 0; return tab[n & 1](n - 1) + local; }\n"
        "int g(int n) { return n + 1; }\nint main(void) { return f(5); }\n"},
       "@f() indirect recursion: f -> (pointer) -> f\n", ""},
      {"through two pointers",
       {"int f(int n); int g(int n);\nint (*pf)(int); int (*pg)(int);\n"
        "int g(int n) { int l = n + 1; return pf(n) + l; }\n"
        "int f(int n) { int local = n * 2; int r; if (n == 0) return 0; r = pg(n - 1); return r + local; }\n"
        "int main(void) { pf = f; pg = g; return f(5); }\n"},
       "@g() indirect recursion: g -> (pointer) -> g\n", ""},
      {"through a pointer set in another unit",
       {"extern int (*pf)(int);\n" + pointer, "int (*pf)(int);\nint f(int n);\nint main(void) { pf = f; return f(5); }\n"}, "",
       "ld05: _f may call itself through a pointer or a table (_f -> (pointer) -> _f): its static frame cannot hold a second call "
       "while the first runs\n"},
      {"through a table of another unit",
       {"typedef int (*fn)(int);\nextern const fn tab[2];\n"
        "int f(int n) { int local = n * 2; if (n == 0) return 0; return tab[n & 1](n - 1) + local; }\n"
        "int g(int n) { return n + 1; }\n",
        "typedef int (*fn)(int);\nint f(int n); int g(int n);\nconst fn tab[2] = { f, g };\nint main(void) { return f(5); }\n"},
       "", "ld05: _f may call itself through a pointer or a table (_f -> (pointer) -> _f): its static frame cannot hold a second "
           "call while the first runs\n"},
  };
  for (const Case& c : cases) {
    for (const char* options : {"", "-no", "-no -gnsh"}) {
      SCOPED_TRACE(std::string(c.what) + " " + options);
      Built built = build(c.units, options);
      if (!c.compile.empty()) {
        EXPECT_NE(built.error.find(c.compile), std::string::npos) << built.error;
        continue;
      }
      ASSERT_EQ(built.error, "");
      EXPECT_EQ(built.linkstatus, 1);
      EXPECT_EQ(built.linkerr, c.link);
    }
  }
  // Calls through pointers and tables that never lead back link and run.
  const std::string calls =
      "int twice(unsigned char v) { int k = v + v; return k + 1; }\n"
      "int thrice(unsigned char v) { int k = v * 3; return k; }\n"
      "int (* const ops[2])(unsigned char) = { twice, thrice };\n"
      "int apply(int (*op)(unsigned char), unsigned char v) { int r = op(v); return r + 1000; }\n"
      "int main(void) { unsigned char i; int s = 0; for (i = 0; i < 2; i++) s += ops[i](i + 3); return s + apply(twice, 5) - 1000; }\n";
  for (const char* options : {"", "-no"}) {
    COutcome outcome = testing_support::compileandrun(calls, options);
    ASSERT_TRUE(outcome.compiled && outcome.error.empty()) << options << ": " << outcome.error;
    EXPECT_EQ(outcome.value, 7 + 12 + 11) << options;
  }
  // An interrupt function is entered by its vector alone: one in a table of vectors that calls
  // through a pointer is no recursion.
  Built vectored = build({"int ticks;\nvoid count(void) { ticks++; }\nvoid (*cb)(void);\n"
                          "@interrupt void tick(void) { cb(); }\nvoid (* const vectors[1])(void) = { tick };\n"
                          "int main(void) { cb = count; return ticks; }\n"},
                         "");
  EXPECT_EQ(vectored.error, "");
  EXPECT_EQ(vectored.linkstatus, 0) << vectored.linkerr;
}

// A function that calls itself keeps its frame on the frame stack, whose room and the room
// left on the 68HC05's stack bound the depth: a run beyond them stops at the library's c_fover,
// reported as a frame stack overflow, not as a wrong result or a run without end.
TEST(Recursion, TooDeepStopsWithFrameStackOverflow) {
  auto program = [](int n) {
    return "int down(int n) { int pad[2]; pad[0] = n; pad[1] = n + 1;\n"
           "  if (n == 0) return 0; return down(n - 1) + pad[1] - pad[0]; }\n"
           "int main(void) { return down(" + std::to_string(n) + "); }\n";
  };
  constexpr int kDeepest = 25;
  for (const char* options : {"", "-no"}) {
    COutcome deepest = testing_support::compileandrun(program(kDeepest), options);
    ASSERT_TRUE(deepest.compiled && deepest.error.empty()) << options << ": " << deepest.error;
    EXPECT_EQ(deepest.value, kDeepest);
    COutcome over = testing_support::compileandrun(program(kDeepest + 1), options);
    EXPECT_EQ(over.error.substr(0, 46), "the program did not end: frame stack overflow ") << options << ": " << over.error;
  }
}

// The room the link map gives each function that calls itself is the room there is: each
// self-call keeps what it saves of the frame and 2 bytes more on the frame stack, and its
// return address on the 68HC05's stack; an interrupt function that keeps the library's work
// cells there has its record's bytes kept free above them. A recursion to the number the map
// says runs to its end, one self-call more stops at c_fover, as a frame stack overflow. The map
// said 25, from the 68HC05's stack alone, for an r of two int arguments and two int locals
// (one that saved 14 bytes ended its run at the 16th self-call; this one saves 12), and
// kept no room for the interrupt's record, which could end a run that the map said fitted.
TEST(Recursion, RoomTheMapSaysIsTheRoomThereIs) {
  struct Case {
    const char* what;
    std::string (*program)(int);  // makes `depth` self-calls of r and returns their number
    int room;                     // what the map says today, as the README's figures have it
    bool interrupt = false;       // the program's interrupt function tick is raised at each step
  } cases[] = {
      {"int arguments and int locals",
       [](int depth) {
         return "int depth;\nint r(int n, int m) { int a, b; a = n * 3; b = m - n; if (n == 0) return a + b;\n"
                "  ++depth; return r(n - 1, m + 1) + a - b; }\n"
                "int main(void) { r(" + std::to_string(depth) + ", 0); return depth; }\n";
       },
       18},
      {"one int argument: the 68HC05's stack binds",
       [](int depth) {
         return "int depth;\nint r(int n) { if (n == 0) return 0; ++depth; return r(n - 1) + 1; }\n"
                "int main(void) { r(" + std::to_string(depth) + "); return depth; }\n";
       },
       25},
      {"a long argument and a long local",
       [](int depth) {
         return "int depth;\nlong r(long n) { long k = n * 3; if (n == 0) return 0; ++depth; return r(n - 1) + k - n * 3; }\n"
                "int main(void) { r(" + std::to_string(depth) + "); return depth; }\n";
       },
       14},
      {"a structure result, which comes back past the saved bytes",
       [](int depth) {
         return "struct s { int a, b, c; };\nint depth;\n"
                "struct s r(int n) { struct s v; if (n == 0) { v.a = v.b = v.c = 0; return v; }\n"
                "  ++depth; v = r(n - 1); v.a += 1; v.c = v.a * 2; return v; }\n"
                "int main(void) { struct s w = r(" + std::to_string(depth) + "); return w.c / 2 == depth ? depth : -1; }\n";
       },
       13},
      {"a structure argument",
       [](int depth) {
         return "struct s { int a, b, c; };\nint depth;\n"
                "int r(struct s v, int n) { if (n == 0) return v.a; ++depth; v.a += 1; return r(v, n - 1) + v.b; }\n"
                "int main(void) { struct s w; w.a = w.b = w.c = 0; r(w, " + std::to_string(depth) + "); return depth; }\n";
       },
       14},
      {"an interrupt function that keeps the work cells on the frame stack",
       [](int depth) {
         return "@builtin void cli(void);\nint depth, ticks; long lacc = 3;\n"
                "int r(int n, int m) { int a, b; a = n * 3; b = m - n; if (n == 0) return a + b;\n"
                "  ++depth; return r(n - 1, m + 1) + a - b; }\n"
                "@interrupt void tick(void) { lacc = lacc * 5; ticks++; }\n"
                "int main(void) { cli(); r(" + std::to_string(depth) + ", 0); return depth; }\n";
       },
       16, true},
  };
  const std::regex said("; room for ([0-9]+) self-calls of _r\n");
  for (const Case& c : cases) {
    for (const char* options : {"", "-no"}) {
      SCOPED_TRACE(std::string(c.what) + " " + options);
      Built first = build({c.program(1)}, options);
      ASSERT_EQ(first.error, "");
      ASSERT_EQ(first.linkstatus, 0) << first.linkerr;
      std::smatch room;
      ASSERT_TRUE(std::regex_search(first.map, room, said)) << first.map;
      int n = std::stoi(room[1]);
      EXPECT_EQ(n, c.room);
      for (int depth : {n, n + 1}) {
        Built built = build({c.program(depth)}, options);
        ASSERT_EQ(built.linkstatus, 0) << built.linkerr;
        Bench bench(built.bytes);
        ASSERT_TRUE(bench.loaded());
        kiv::tools::RunOutcome plain = bench.run();
        if (depth > n) {
          EXPECT_EQ(plain.end, kiv::tools::RunEnd::framestack) << "one self-call past the room: " << kiv::tools::endtext(plain);
          continue;
        }
        ASSERT_EQ(plain.end, kiv::tools::RunEnd::swi) << depth << " self-calls: " << kiv::tools::endtext(plain);
        EXPECT_EQ(bench.word(bench.symbol("c_exit")), depth);
        if (!c.interrupt) continue;
        // The interrupt before every step of the run: its record finds room at the deepest
        // self-call too.
        constexpr std::uint16_t kVector = 0xFFFC;
        bench.setword(kVector, bench.symbol("_tick"));
        for (std::uint64_t at = 0; at < plain.steps; ++at) {
          kiv::tools::Raise raise{kVector, at};
          kiv::tools::RunOutcome r = bench.run({&raise, 1});
          ASSERT_EQ(r.end, kiv::tools::RunEnd::swi) << "interrupt before step " << at << ": " << kiv::tools::endtext(r);
          ASSERT_EQ(bench.word(bench.symbol("c_exit")), depth) << "interrupt before step " << at;
        }
      }
    }
  }
}

// A function that calls itself from its own #asm text (or _asm()) runs the inner call on the
// outer one's frame: no frame is saved for a call that assembly makes. ld05 saw the edge r:r
// and took it for a self-call whose frame the compiler saves (such a program gave 11
// where C gives 26, and the map said "room for 30 self-calls"); it is refused as the same
// recursion through two functions is, naming it. A function without a frame may call itself
// so.
TEST(Recursion, SelfCallFromAssemblyIsRefused) {
  const std::string refused = "ld05: function _r calls itself from assembly: its static frame is saved only for a call of itself "
                              "written in C\n";
  struct Case {
    const char* what;
    std::vector<std::string> units;
    std::string err;
  } cases[] = {
      {"from #asm", {"int res;\nint r(int n) {\n  int k;\n  if (n == 0) return 0;\n  k = n;\n  n = n - 1;\n#asm\n"
                     "  lda _r.L+1\n  ldx _r.L\n  jsr _r\n  sta _res+1\n  stx _res\n#endasm\n  return k + res;\n}\n"
                     "int main(void) { return r(6) + 5; }\n"},
       refused},
      {"from _asm()", {"int res;\nint r(int n) {\n  int k;\n  if (n == 0) return 0;\n  k = n;\n  n = n - 1;\n"
                       "  _asm(\"\\tlda\\t_r.L+1\\n\\tldx\\t_r.L\\n\\tjsr\\t_r\\n\\tsta\\t_res+1\\n\\tstx\\t_res\\n\");\n"
                       "  return k + res;\n}\nint main(void) { return r(6) + 5; }\n"},
       refused},
      {"through another function", {"int res;\nint g(int n);\nint f(int n) {\n  int k;\n  if (n == 0) return 0;\n  k = n;\n"
                                    "  n = n - 1;\n#asm\n  lda _f.L+1\n  ldx _f.L\n  jsr _g\n  sta _res+1\n  stx _res\n#endasm\n"
                                    "  return k + res;\n}\nint g(int n) { return f(n); }\nint main(void) { return f(6) + 5; }\n"},
       "ld05: functions _f and _g call one another: static frames cannot hold recursion through more than one function\n"},
      {"from #asm, the function in another unit than its caller",
       {"int res;\nint r(int n) {\n  int k;\n  if (n == 0) return 0;\n  k = n;\n  n = n - 1;\n#asm\n"
        "  lda _r.L+1\n  ldx _r.L\n  jsr _r\n  sta _res+1\n  stx _res\n#endasm\n  return k + res;\n}\n",
        "int r(int n);\nint main(void) { return r(6) + 5; }\n"},
       refused},
  };
  for (const Case& c : cases) {
    for (const char* options : {"", "-no"}) {
      SCOPED_TRACE(std::string(c.what) + " " + options);
      Built built = build(c.units, options);
      ASSERT_EQ(built.error, "");
      EXPECT_EQ(built.linkstatus, 1);
      EXPECT_EQ(built.linkerr, c.err);
    }
  }
  // Without a frame there is nothing to save: counts n down by calling itself.
  const std::string frameless = "unsigned char n, depth;\nvoid down(void) {\n#asm\n  lda _n\n  beq $N$L\n  deca\n  sta _n\n"
                                "  lda _depth\n  inca\n  sta _depth\n  jsr _down\n$L:\n#endasm\n}\nint main(void) { n = 5; down(); return depth * 10 + n; }\n";
  for (const char* options : {"", "-no"}) {
    COutcome outcome = testing_support::compileandrun(frameless, options);
    ASSERT_TRUE(outcome.compiled && outcome.error.empty()) << options << ": " << outcome.error;
    EXPECT_EQ(outcome.value, 50) << options;
  }
}

// An object at an absolute address that cuts page zero into pieces too small for the page-zero
// data is "page zero overflow", naming the object, whether the program has frames or not (and
// so whether the data or the frames meet it first). Without a frame the data went on past page
// zero and met the code: "sections .bsct and .text overlap".
TEST(PageZero, AbsoluteObjectThatCutsPageZero) {
  struct Case {
    const char* what;
    std::string program, options, err;
  } cases[] = {
      {"no frame", "unsigned char MID[128] @ 0x70;\nint main(void) { MID[3] = 4; return MID[3]; }\n", "",
       "ld05: page zero overflow: 0x0050..0x00ff holds 176 bytes; the program needs 202: 42 of data, 0 of frames, 128 at "
       "absolute addresses (_MID at 0x0070), 32 left between them\n"},
      {"no frame, without the call graph", "unsigned char MID[128] @ 0x70;\nint main(void) { MID[3] = 4; return MID[3]; }\n",
       "-gnsh",
       "ld05: page zero overflow: 0x0050..0x00ff holds 176 bytes; the program needs 202: 42 of data, 0 of frames, 128 at "
       "absolute addresses (_MID at 0x0070), 32 left between them\n"},
      {"a frame", "unsigned char MID[128] @ 0x70;\nint f(int a, int b) { int c = a * b; return c + MID[a]; }\n"
                  "int main(void) { MID[3] = 4; return f(3, 2); }\n", "",
       "ld05: page zero overflow: 0x0050..0x00ff holds 176 bytes; the program needs 216: 42 of data, 4 of frames, 128 at "
       "absolute addresses (_MID at 0x0070), 28 left between them, 14 of stack for the call chain _main -> _f -> c_imul\n"},
  };
  for (const Case& c : cases) {
    for (const char* options : {"", "-no"}) {
      SCOPED_TRACE(std::string(c.what) + " " + options);
      Built built = build({c.program}, std::string(options) + " " + c.options);
      ASSERT_EQ(built.error, "");
      EXPECT_EQ(built.linkstatus, 1);
      EXPECT_EQ(built.linkerr, c.err);
    }
  }
}


// #if and #elif fold as every other constant expression of the parser: C's types, promotions
// and usual conversions with an int of 16 bits (two constants compared as values, -1 > 0u
// and 0xffff == -1 were false in #if where an enumerator and an array size gave 1). Each case
// of the table is worked in one program as an #if, an #elif, an enumerator and an array size;
// the table's values are C's, and where avr-gcc (an int of 16 bits too) is on the PATH it
// checks them first. Enumeration members are the constants they are in C, in every operator:
// a negative one was "bad integer constant" in #if, and one of an unsigned enumeration a long.
// The members of an enumeration whose values are all above -1 and one above 255 are unsigned
// short here, where C makes them int: those cases are this compiler's own, which avr-gcc does
// not check.
TEST(ConstantExpressions, IfFoldsAsEveryConstantExpression) {
  const std::string enumerations = "enum { NEG = -5, ZERO = 0 };\nenum { IMIN = -32768, IMAX = 32767 };\n"
                                   "enum { UBIG = 40000 };\nenum { LBIG = 100000 };\nenum { A300 = 0, B300 = 300 };\n";
  struct Case {
    const char* expression;
    int value;        // in C with an int of 16 bits
    bool c = true;    // false: the value is this compiler's (unsigned short members)
  } cases[] = {
      {"-1 > 0u", 1},
      {"0xffff == -1", 1},
      {"-1 < 1u", 0},
      {"0xFFFF > -1", 0},
      {"-1L < 1u", 1},
      {"-1L < 1UL", 0},
      {"-1 >= 0UL", 1},
      {"-1L == 0xFFFFFFFF", 1},
      {"0xFFFFFFFF > -1", 0},
      {"-1L > 0u", 0},
      {"65535 == -1", 0},
      {"32768 > 0 && 0x8000 > 0", 1},
      {"0x8000 < -1", 1},
      {"-32768 < 0", 1},
      {"65535u + 1 == 0", 1},
      {"0u - 1 > 0", 1},
      {"-1 / 2u", 32767},
      {"-7 % 2u", 1},
      {"-7 / 2", -3},
      {"~0u == 0xFFFF", 1},
      {"~0 == -1", 1},
      {"(1 ? -1 : 0u) > 0", 1},
      {"(0 ? 1u : -1) == 65535", 1},
      {"1 ? 2u : -1", 2},
      {"1u << 15 > 0", 1},
      {"0x7FFF + 1u == 0x8000", 1},
      {"2 * -1u == 65534", 1},
      {"-1 + 0u > 5", 1},
      {"-2147483647L - 1 < 0", 1},
      {"0x80000000 > 0", 1},
      {"(-1 < 0u) + (-1 < 0) * 2 + (-1L < 0u) * 4", 6},
      {"!(0xffff == -1) || -1 < 0u", 0},
      {"NEG < 0", 1},
      {"NEG == -5 && NEG != 5", 1},
      {"-NEG", 5},
      {"NEG * NEG - ZERO", 25},
      {"NEG / 2", -2},
      {"NEG % 3", -2},
      {"NEG >> 1", -3},
      {"NEG & 0xFF", 251},
      {"NEG | 2", -5},
      {"NEG ^ -1", 4},
      {"~NEG", 4},
      {"!NEG + !ZERO * 2", 2},
      {"NEG < 0u", 0},
      {"NEG > 0xFFF0", 1},
      {"NEG < 0L", 1},
      {"NEG + 0u == 65531", 1},
      {"ZERO ? 1 : NEG", -5},
      {"NEG ? NEG : 1", -5},
      {"(NEG && ZERO) + (NEG || ZERO) * 2", 2},
      {"NEG <= -5 && NEG >= -5 && NEG > -6", 1},
      {"IMIN < 0", 1},
      {"IMIN == -32767 - 1", 1},
      {"IMIN == 0x8000", 1},
      {"IMIN < 0u", 0},
      {"IMIN < 0L", 1},
      {"IMIN + IMAX", -1},
      {"IMIN / 2", -16384},
      {"IMIN % 7", -1},
      {"IMIN >> 15", -1},
      {"IMAX + 1u == 0x8000", 1},
      {"-IMAX - 1 == IMIN", 1},
      {"UBIG > -1", 0},
      {"UBIG == 40000u", 1},
      {"UBIG + UBIG == 14464", 1},
      {"-UBIG == 25536", 1},
      {"UBIG / 3", 13333},
      {"UBIG % 7", 2},
      {"UBIG << 1", 14464},
      {"IMAX >> 14 << 2", 4},
      {"ZERO << 3 | NEG", -5},
      {"LBIG > -1", 0},
      {"LBIG / 3 == 33333", 1},
      {"LBIG >> 16", 1},
      {"LBIG - 100001 > 0", 1},
      {"A300 - 1 > 0", 1, false},
      {"B300 > -1", 0, false},
  };
  constexpr int n = static_cast<int>(std::size(cases));
  if (std::system("avr-gcc --version >/dev/null 2>&1") == 0) {
    TempDir dir;
    std::string asserts = enumerations;
    for (const Case& c : cases)
      if (c.c)
        asserts += "_Static_assert((" + std::string(c.expression) + ") == " + std::to_string(c.value) + ", \"" + c.expression + "\");\n";
    testing_support::writefile(dir.file("c.c"), asserts);
    EXPECT_EQ(std::system(("avr-gcc -mmcu=atmega1284p -std=c11 -fsyntax-only " + testing_support::inquotes(dir.file("c.c")) +
                           " 2>" + testing_support::inquotes(dir.file("c.err")))
                              .c_str()),
              0)
        << "the table's values are not C's:\n" << testing_support::readtext(dir.file("c.err"));
  }
  // byif, byelif: 1 where the branch was taken; byenum: the enumerator; bysize: the array's size.
  std::string program = enumerations + "int byif[" + std::to_string(n) + "], byelif[" + std::to_string(n) + "], byenum[" + std::to_string(n) +
                        "], bysize[" + std::to_string(n) + "];\n";
  std::string body;
  for (int i = 0; i < n; ++i) {
    std::string e = cases[i].expression, k = std::to_string(i);
    program += "enum { E" + k + " = (" + e + ") };\nchar s" + k + "[(" + e + ") ? 1 : 2];\n";
    body += "#if " + e + "\n  byif[" + k + "] = 1;\n#endif\n#if 0\n#elif " + e + "\n  byelif[" + k + "] = 1;\n#endif\n  byenum[" + k +
            "] = E" + k + ";\n  bysize[" + k + "] = sizeof s" + k + ";\n";
  }
  program += "int main(void) {\n" + body + "  return 0;\n}\n";
  for (const char* options : {"", "-no"}) {
    SCOPED_TRACE(options);
    Built built = build({program}, options);
    ASSERT_EQ(built.error, "");
    ASSERT_EQ(built.linkstatus, 0) << built.linkerr;
    Bench bench(built.bytes);
    ASSERT_TRUE(bench.loaded());
    kiv::tools::RunOutcome outcome = bench.run();
    ASSERT_EQ(outcome.end, kiv::tools::RunEnd::swi) << kiv::tools::endtext(outcome);
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(cases[i].expression);
      bool taken = cases[i].value != 0;
      EXPECT_EQ(bench.word(static_cast<std::uint16_t>(bench.symbol("_byif") + 2 * i)), taken) << "#if";
      EXPECT_EQ(bench.word(static_cast<std::uint16_t>(bench.symbol("_byelif") + 2 * i)), taken) << "#elif";
      EXPECT_EQ(bench.word(static_cast<std::uint16_t>(bench.symbol("_byenum") + 2 * i)), cases[i].value) << "enumerator";
      EXPECT_EQ(bench.word(static_cast<std::uint16_t>(bench.symbol("_bysize") + 2 * i)), taken ? 1 : 2) << "array size";
    }
  }
}

// An object too large for the 68HC05's 64 KB is refused once, at its declaration, by a message
// that names it and says its size and the limit: cg05 refused unsigned char big[70000] as "bad
// intermediate file ... 70000 is no reservation" at main's line, and a local one was "frame of
// main (70000 bytes) too large for page zero". Every form that makes such a size: arrays of
// structures, several dimensions, a struct's members, locals, statics, externs, parameters,
// typedefs, sizeof and casts of such types, an array sized by its initializer, an array of a
// struct completed after it.
TEST(ObjectSize, TooLargeForTheAddressSpaceIsRefusedAtItsDeclaration) {
  const std::string limit = " too large for the address space (65535 bytes at most)\n";
  std::string initialized = "char table[] = {\n";
  for (int line = 0; line < 700; ++line) initialized += "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64,65,66,67,68,69,70,71,72,73,74,75,76,77,78,79,80,81,82,83,84,85,86,87,88,89,90,91,92,93,94,95,96,97,98,99,100,\n";
  initialized += "};\nint main(void) { return table[2]; }\n";
  struct Case {
    const char* what;
    std::string program;
    std::string said;  // where and what, after the file's name
  } cases[] = {
      {"a global array", "unsigned char big[70000];\nint main(void) { big[1] = 2; return big[1]; }\n", "1(14) big (70000 bytes)"},
      {"an array of structures", "struct rec { int a; char name[30]; };\nstruct rec table[2100];\nint main(void) { return table[1].a; }\n",
       "2(11) table (67200 bytes)"},
      {"an array of structures, over", "struct rec { int a; char name[30]; };\nstruct rec table[2048];\nint main(void) { return table[1].a; }\n",
       "2(11) table (65536 bytes)"},
      {"two dimensions", "int grid[300][300];\nint main(void) { return grid[1][2]; }\n", "1(4) grid (180000 bytes)"},
      {"three dimensions, past 32 bits", "char cube[40000][40000][40000];\nint main(void) { return 0; }\n",
       "1(5) cube (64000000000000 bytes)"},
      {"elements past 32 bits", "long x[2147483647];\nint main(void) { return 0; }\n", "1(5) x (8589934588 bytes)"},
      {"a local", "int main(void) {\n  char a[70000];\n  a[2] = 1;\n  return a[2];\n}\n", "2(7) a (70000 bytes)"},
      {"a static local", "int main(void) {\n  static char a[70000];\n  a[2] = 1;\n  return a[2];\n}\n", "2(14) a (70000 bytes)"},
      {"an extern", "extern char e[70000];\nint main(void) { return e[3]; }\n", "1(12) e (70000 bytes)"},
      {"an extern of unknown dimension", "extern char e[][70000];\nint main(void) { return e[0][3]; }\n", "1(12) e (70000 bytes)"},
      {"a parameter", "int f(char p[70000]) { return p[1]; }\nint main(void) { return 0; }\n", "1(11) p (70000 bytes)"},
      {"a struct member", "struct s { char a[70000]; };\nint main(void) { return sizeof(struct s) != 0; }\n", "1(16) a (70000 bytes)"},
      {"a struct of members that fit", "struct s {\n  char a[40000];\n  char b[40000];\n} v;\nint main(void) { return v.a[0]; }\n",
       "3(7) struct s (80000 bytes)"},
      {"an untagged struct", "struct {\n  long n;\n  char a[40000], b[30000];\n} v;\nint main(void) { return v.a[0]; }\n",
       "3(17) untagged struct (70004 bytes)"},
      {"a typedef", "typedef char T[70000];\nint main(void) { return 0; }\n", "1(13) T (70000 bytes)"},
      {"an array of a typedef", "typedef char K[40000];\nK two[2];\nint main(void) { return 0; }\n", "2(2) two (80000 bytes)"},
      {"sizeof", "int main(void) { return sizeof(char[70000]) == 4464; }\n", "1(41) array type (70000 bytes)"},
      {"a cast", "int main(void) { return ((char (*)[70000])0)[1][0]; }\n", "1(40) array type (70000 bytes)"},
      {"what a pointer points to", "char (*p)[70000];\nint main(void) { return p[1][0]; }\n", "1(7) array in the type of p (70000 bytes)"},
      {"sized by its initializer", initialized, "1(5) table (70000 bytes)"},
      {"of a struct completed after it", "struct s;\nstruct s arr[100];\nstruct s { char b[1000]; };\nint main(void) { return 0; }\n",
       "2(9) arr (100000 bytes)"},
  };
  const std::regex file("#error cp05 [^\n]*unit0\\.c:");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Built built = build({c.program}, "");
    EXPECT_EQ(std::regex_replace(built.error, file, "#error cp05 "), "cc05  fails on unit 0: #error cp05 " + c.said + limit);
  }
}

// Large objects that fit are compiled, placed and run as before: arrays of structures, two
// dimensions, a struct of large members; sizeof gives 65535 at the limit.
TEST(ObjectSize, LargeObjectsThatFitRun) {
  // The stand-in linker's map ends below 0x3ffc: the objects that run are smaller.
  const std::string program =
      "struct rec { int a; char name[30]; } table[150];\n"
      "unsigned char grid[30][100];\n"
      "struct pair { char a[1500]; char b[1500]; } both;\n"
      "extern char huge[65535];\n"
      "int main(void) {\n"
      "  int i, sum = 0;\n"
      "  for (i = 0; i < 150; ++i) table[i].a = i;\n"
      "  for (i = 0; i < 30; ++i) grid[i][99] = (unsigned char)i;\n"
      "  both.b[1499] = 7;\n"
      "  for (i = 0; i < 150; i += 100) sum += table[i].a;\n"
      "  sum += grid[29][99] + both.b[1499];\n"
      "  if (sizeof table != 4800u || sizeof grid != 3000u || sizeof both != 3000u || sizeof huge != 65535u) return -1;\n"
      "  if (sizeof(char[65535]) != 65535u || sizeof(struct { char x[65535]; }) != 65535u) return -2;\n"
      "  return sum;\n"
      "}\n";
  for (const char* options : {"", "-no"}) {
    SCOPED_TRACE(options);
    Built built = build({program}, options);
    ASSERT_EQ(built.error, "");
    ASSERT_EQ(built.linkstatus, 0) << built.linkerr;
    Bench bench(built.bytes);
    ASSERT_TRUE(bench.loaded());
    kiv::tools::RunOutcome outcome = bench.run();
    ASSERT_EQ(outcome.end, kiv::tools::RunEnd::swi) << kiv::tools::endtext(outcome);
    EXPECT_EQ(bench.word(bench.symbol("c_exit")), 100 + 29 + 7);
  }
}

}  // namespace
