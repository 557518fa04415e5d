// The differential run: each assembly program under programs/ (in the code generator's output
// shapes) is assembled as written and after co05, both are run in the simulator, and the page
// zero they leave must be the same; the optimized code must not be longer.
//
// The programs keep their results in page zero and end in a branch to itself. More folders of
// such programs (the code generator's end-to-end programs, compiled to assembly) are named in
// HC05_DIFF_PROGRAMS, separated by ';', and run the same way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "objfile/objfile.h"
#include "kiv/base/core.h"
#include "kiv/base/decoder.h"
#include "kiv/base/recorder.h"
#include "kiv/base/registers.h"
#include "optimizer/co05.h"
#include "support/process.h"
#include "tests/common/golden.h"
#include "tests/common/toolinprocess.h"
#include "tests/common/toolrun.h"

namespace {

using testing_support::TempDir;

constexpr std::uint16_t kLoad = 0x0100;

struct Program {
  std::vector<std::uint8_t> code;
  std::string error;
};

// Assembles a source and returns its code: the bytes of its one text section.
Program assemble(TempDir& dir, const std::string& name, const std::string& text) {
  testing_support::writefile(dir.file(name + ".s"), text);
  std::string arguments = "-o \"" + dir.file(name + ".o") + "\" \"" + dir.file(name + ".s") + "\"";
  if (testing_support::runtoolinprocess(CA05_PROGRAM, arguments) != 0) return {{}, "ca05 failed on " + name};
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!objfile::readfilebytes(dir.file(name + ".o"), bytes)) return {{}, "no object"};
  auto object = objfile::decodeobject(bytes, error);
  if (!object) return {{}, error};
  for (const auto& section : object->sections)
    if (section.name == ".text") {
      if (!section.relocs.empty()) return {{}, name + ": the text must not need relocation"};
      return {section.data, ""};
    }
  return {{}, name + ": no text section"};
}

// Runs code loaded at kLoad until it branches to itself; returns page zero.
std::vector<std::uint8_t> run(const std::vector<std::uint8_t>& code) {
  kiv::RecordingServices services;
  kiv::Core core(services);
  core.initcore();
  kiv::readtarget(core);
  for (std::size_t i = 0; i < code.size(); ++i) core.mem.pokebyte(static_cast<std::uint16_t>(kLoad + i), code[i]);
  kiv::resetcpu(core);
  kiv::setpc(core, kLoad);
  for (int i = 0; i < 100000; ++i) {
    std::uint16_t pc = core.regs.pc;
    kiv::step(core);
    if (core.regs.pc == pc) break;
  }
  std::vector<std::uint8_t> zeropage;
  for (std::uint16_t a = 0x50; a < 0x100; ++a) zeropage.push_back(core.mem.peekbyte(a));
  return zeropage;
}

std::vector<std::filesystem::path> programs() {
  std::vector<std::string> folders = {HC05_TEST_DATA "/programs"};
  if (const char* more = std::getenv("HC05_DIFF_PROGRAMS")) {
    std::istringstream list(more);
    for (std::string folder; std::getline(list, folder, ';');)
      if (!folder.empty()) folders.push_back(folder);
  }
  std::vector<std::filesystem::path> found;
  for (const auto& folder : folders)
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".s") found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

TEST(Differential, SameResultsNeverLonger) {
  auto sources = programs();
  ASSERT_FALSE(sources.empty());
  std::size_t before = 0, after = 0;
  for (const auto& source : sources) {
    SCOPED_TRACE(source.filename().string());
    TempDir dir;
    auto optimized = testing_support::runtool<co05::Co05>("co05", {source.string()});
    ASSERT_EQ(optimized.status, 0) << optimized.err;
    // Without the optimizer the code generator writes no marker lines.
    std::istringstream lines(testing_support::readtext(source.string()));
    std::string plaintext;
    for (std::string line; std::getline(lines, line);)
      if (line != "FL:" && line != "VL:") plaintext += line + "\n";
    Program plain = assemble(dir, "plain", plaintext);
    Program opt = assemble(dir, "opt", optimized.out);
    ASSERT_TRUE(plain.error.empty()) << plain.error;
    ASSERT_TRUE(opt.error.empty()) << opt.error << "\n" << optimized.out;
    EXPECT_LE(opt.code.size(), plain.code.size());
    EXPECT_EQ(run(opt.code), run(plain.code)) << optimized.out;
    before += plain.code.size();
    after += opt.code.size();
  }
  std::printf("code size without co05 %zu bytes, with co05 %zu bytes\n", before, after);
}

}  // namespace
