// Locals in register slots (storage kinds 4 and 8: the frame's OFFSX and OFFSA cells) run:
// whole programs written as intermediate files (data/registerlocals/*.txt, each with its C
// beside it) are compiled by cg05 with co05 and without it (-no), assembled, linked behind
// crt0 with the run-time library and run in-process; main returns 0, or the number of the
// first check that failed. The program's assembly is also a golden, which pins the cells'
// equates and the entry store of a register parameter.
#include <gtest/gtest.h>

#include <string>

#include "kiv/base/core.h"
#include "kiv/base/recorder.h"
#include "parser/ir/irformat.h"
#include "tests/common/golden.h"
#include "tests/common/runtimelib.h"

namespace {

using testing_support::inquotes;
using testing_support::TempDir;

// What one run gave: the generated assembly, and main's value or why there is none.
struct Outcome {
  std::string assembly, error;
  int value = -1;
};

Outcome compileandrun(const std::string& name, const std::string& options) {
  Outcome run;
  TempDir dir;
  std::string bytes, error;
  if (!ir::assemble(testing_support::readfile(HC05_TEST_DATA "/data/registerlocals/" + name + ".txt"), bytes, error)) {
    run.error = "irasm: " + error;
    return run;
  }
  std::string input = dir.file("prog.ir"), generated = dir.file("prog.s"), optimized = dir.file("prog.opt.s");
  std::string object = dir.file("prog.o"), program = dir.file("prog.h05");
  testing_support::writefile(input, bytes);
  if (int status = testing_support::runtoolinprocess(CG05_PROGRAM, options + " -o " + inquotes(generated) + " " + inquotes(input));
      status != 0) {
    run.error = "cg05 exits " + std::to_string(status);
    return run;
  }
  run.assembly = testing_support::readtext(generated);
  std::string source = generated;
  if (options.empty()) {
    if (testing_support::runtoolinprocess(CO05_PROGRAM, "-o " + inquotes(optimized) + " " + inquotes(generated)) != 0) {
      run.error = "co05 failed";
      return run;
    }
    source = optimized;
  }
  if (testing_support::runtoolinprocess(CA05_PROGRAM, "-i " + inquotes(HC05_RUNTIME_SOURCES) + " -o " + inquotes(object) + " " +
                                                   inquotes(source)) != 0) {
    run.error = "ca05 failed";
    return run;
  }
  kiv::RecordingServices services;
  kiv::Core core(services);
  objfile::ObjectFile linked;
  if (auto value = testing_support::linkandrunc(core, program, object, linked, run.error)) run.value = *value;
  return run;
}

struct Case {
  const char* name;
  const char* options;
};

class RegisterLocals : public testing::TestWithParam<Case> {};

TEST_P(RegisterLocals, ProgramReturnsZero) {
  const Case& c = GetParam();
  Outcome run = compileandrun(c.name, c.options);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.value, 0) << c.name << " " << c.options;
  if (std::string(c.options).empty())
    testing_support::expectgolden(run.assembly, HC05_TEST_DATA "/golden/registerlocals/" + std::string(c.name) + ".s");
}

// loops: an index and a sum in the two cells over loops and calls, a register parameter
// stored at entry into its own frame byte; pointers: a page-zero pointer in the X cell walks
// an array, a signed char in the A cell steps; axreg: a function whose slots are exchanged.
const Case kCases[] = {
    {"axreg", ""},
    {"axreg", "-no"},
    {"loops", ""},
    {"loops", "-no"},
    {"pointers", ""},
    {"pointers", "-no"},
};

INSTANTIATE_TEST_SUITE_P(Programs, RegisterLocals, testing::ValuesIn(kCases), [](const testing::TestParamInfo<Case>& info) {
  return std::string(info.param.name) + (std::string(info.param.options).empty() ? "_co05" : "_no");
});

}  // namespace
