// The compiler's faults kept as programs: each program of e2e/faults.txt compiled with co05
// and without it, run, and its main's value compared with the table's; and an interrupt
// function run as an interrupt in the middle of a computation that keeps values in the
// run-time cells, at every instruction of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kiv/base/decoder.h"
#include "kiv/base/registers.h"
#include "kiv/base/semantics.h"
#include "tests/codegen/crun.h"

namespace {

using testing_support::COutcome;
using testing_support::TempDir;

struct Fault {
  std::string name;
  int value = 0;
  std::string program;
  std::string known;  // a fault not mended yet: the run is skipped with this text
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
  const char* options;
};
void PrintTo(const FaultRun& run, std::ostream* out) { *out << run.fault.name << (*run.options ? " -no" : ""); }

std::vector<FaultRun> runs() {
  std::vector<FaultRun> all;
  for (const Fault& f : faults())
    for (const char* options : {"", "-no"}) all.push_back({f, options});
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
  std::string name = info.param.fault.name + (*info.param.options ? "_no" : "_co05");
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
});

TEST(FaultTable, IsRead) { EXPECT_GE(faults().size(), 20u); }

// An interrupt function whose work needs the run-time cells (c_reg, c_h, c_lreg) saves them at
// entry and restores them before rti: main's computation, which keeps its values in those
// cells between instructions, gives the same result whichever of its instructions the
// interrupt comes after. (An interrupt that comes inside a library routine is not tried: the
// routines' private work cells are not saved, as the contract says.)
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
  ASSERT_EQ(testing_support::runtimelibrary().error, "");
  TempDir dir;
  std::string source = dir.file("prog.c"), object = dir.file("prog.o"), linkedname = dir.file("prog.h05");
  testing_support::writefile(source, program);
  ASSERT_EQ(testing_support::runtoolinprocess(CC05_PROGRAM, "-e -ce" + testing_support::inquotes(dir.path()) + " -co" +
                                                                testing_support::inquotes(dir.path()) + " -a-i" +
                                                                testing_support::inquotes(HC05_RUNTIME_SOURCES) + " " +
                                                                testing_support::inquotes(source)),
            0)
      << testing_support::readtext(dir.file("prog.err"));
  const auto& library = testing_support::runtimelibrary();
  ASSERT_EQ(testing_support::runtoolinprocess(LD05_PROGRAM, "-o " + testing_support::inquotes(linkedname) +
                                                                library.before + " " + testing_support::inquotes(object) +
                                                                library.after),
            0);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(objfile::readfilebytes(linkedname, bytes));
  kiv::RecordingServices services;
  kiv::Core core(services);
  core.initcore();
  kiv::readtarget(core);
  objfile::ObjectFile linked;
  std::string error;
  ASSERT_TRUE(kiv::tools::loadprogram(core, bytes, linked, error)) << error;
  auto symbol = [&](const char* name) {
    auto value = kiv::tools::symbolvalue(linked, name);
    EXPECT_TRUE(value) << name;
    return static_cast<std::uint16_t>(value.value_or(0));
  };
  std::uint16_t mainstart = symbol("_main"), tickstart = symbol("_tick"), exitcell = symbol("c_exit"), ticks = symbol("_ticks");
  ASSERT_LT(mainstart, tickstart) << "main's code is expected before tick's";
  // The interrupt comes through the second vector.
  constexpr std::uint16_t kVector = 0xFFFC;
  core.mem.pokeword(kVector, tickstart);
  // What a run may change: page zero (the cells, the frames, the stack) and the program's
  // other data; a run starts from the loaded image of these.
  std::vector<std::pair<std::uint16_t, std::uint32_t>> areas = {{0, 0x100}};
  for (const objfile::Section& section : linked.sections)
    if (!(section.attributes & objfile::kCode) && section.size > 0 && section.address >= 0x100 && section.name != ".debug" &&
        !section.name.starts_with(".info"))
      areas.push_back({static_cast<std::uint16_t>(section.address), section.size});
  std::vector<std::uint8_t> image(0x10000);
  for (const auto& [from, size] : areas)
    for (std::uint32_t a = from; a < from + size && a < 0x10000; ++a) image[a] = core.mem.peekbyte(static_cast<std::uint16_t>(a));
  // Runs from reset to the SWI of the start-up code; an interrupt is raised before the
  // instruction `at` (none when negative) if it is one of main's own. Gives main's value and
  // the number of interrupts taken, and whether the interrupt was raised.
  struct Result {
    int value = 0, ticks = 0;
    long steps = 0;
    bool raised = false, ended = false;
  };
  auto runwith = [&](long at) {
    for (const auto& [from, size] : areas)
      for (std::uint32_t a = from; a < from + size && a < 0x10000; ++a) core.mem.pokebyte(static_cast<std::uint16_t>(a), image[a]);
    core.pending = {};
    kiv::resetcpu(core);
    Result r;
    for (long step = 0; step < 2000000; ++step) {
      std::uint16_t pc = core.regs.pc;
      if (core.mem.peekbyte(pc) == 0x83) {
        r.ended = true;
        r.steps = step;
        break;
      }
      if (step == at && pc >= mainstart && pc < tickstart && !(core.regs.cc & kiv::cci)) {
        kiv::raisevector(core, kVector);
        r.raised = true;
      }
      kiv::takeirq(core, core.irqmap);
      if (kiv::step(core) == kiv::kIllegalInstr) break;
    }
    r.value = static_cast<std::int16_t>(core.mem.peekword(exitcell));
    r.ticks = static_cast<std::int16_t>(core.mem.peekword(ticks));
    return r;
  };
  Result plain = runwith(-1);
  ASSERT_TRUE(plain.ended);
  ASSERT_EQ(plain.ticks, 0);
  long tried = 0;
  for (long at = 0; at < plain.steps; ++at) {
    Result r = runwith(at);
    ASSERT_TRUE(r.ended) << "interrupt before step " << at;
    if (!r.raised) continue;
    ++tried;
    ASSERT_EQ(r.ticks, 1) << "interrupt before step " << at;
    ASSERT_EQ(r.value, plain.value) << "interrupt before step " << at << " changed main's result";
  }
  EXPECT_GT(tried, 100);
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

}  // namespace
