// Programs of C units linked and run on the simulator, for the tests that look at a run more
// closely than at main's value: the units compiled by cc05 (its passes in the test program),
// linked behind crt0 with the run-time library by ld05 (the link's refusal kept), and a bench
// that runs the linked program many times from the same start, with interrupts raised where
// the test says and the reads of chosen bytes recorded. The including test is built by
// hc05_program_test with the tools cc05 cp05 cg05 co05 ca05 ld05.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "kiv/base/core.h"
#include "kiv/base/registers.h"
#include "kiv/base/recorder.h"
#include "kiv/base/tools/progrun.h"
#include "ld05/linker.h"
#include "objfile/objfile.h"
#include "support/process.h"
#include "tests/common/golden.h"
#include "tests/common/runtimelib.h"
#include "tests/common/toolinprocess.h"
#include "tests/common/toolrun.h"

namespace testing_support {

// A program of C units, each compiled by cc05 with `options`, linked behind crt0 with the
// run-time library by ld05: the linked program, or what stopped it.
struct Built {
  std::string error;                // a unit that did not compile
  int linkstatus = -1;              // ld05's exit status and what it said
  std::string linkerr;
  std::string map;                  // ld05's map of a program it linked
  std::vector<std::uint8_t> bytes;  // the linked program
};

inline Built build(const std::vector<std::string>& units, const std::string& options) {
  Built built;
  const auto& library = testing_support::runtimelibrary();
  if (!library.error.empty()) {
    built.error = library.error;
    return built;
  }
  TempDir dir;
  std::string objects;
  for (std::size_t u = 0; u < units.size(); ++u) {
    std::string name = "unit" + std::to_string(u);
    testing_support::writefile(dir.file(name + ".c"), units[u]);
    if (testing_support::runtoolinprocess(CC05_PROGRAM, options + " -e -ce" + testing_support::inquotes(dir.path()) + " -co" +
                                                            testing_support::inquotes(dir.path()) + " -t" +
                                                            testing_support::inquotes(dir.path()) + " -a-i" +
                                                            testing_support::inquotes(HC05_RUNTIME_SOURCES) + " " +
                                                            testing_support::inquotes(dir.file(name + ".c"))) != 0) {
      built.error = "cc05 " + options + " fails on unit " + std::to_string(u) + ": " +
                    testing_support::readtext(dir.file(name + ".err"));
      return built;
    }
    objects += " " + testing_support::inquotes(dir.file(name + ".o"));
  }
  std::vector<std::string> args =
      support::splitcmdline("-m -o " + testing_support::inquotes(dir.file("prog.h05")) + library.before + objects + library.after);
  testing_support::ToolOutcome linked = testing_support::runtool<ld05::Linker>("ld05", args);
  built.linkstatus = linked.status;
  built.linkerr = linked.err;
  if (linked.status == 0) built.map = linked.out;
  if (linked.status == 0 && !objfile::readfilebytes(dir.file("prog.h05"), built.bytes)) built.linkerr = "cannot read the program";
  return built;
}

// A linked program loaded into the simulator, run many times from the same start: each run
// begins with page zero and the program's data as loaded, and may raise interrupts.
class Bench {
 public:
  explicit Bench(const std::vector<std::uint8_t>& bytes) : core_(services_) {
    core_.initcore();
    kiv::readtarget(core_);
    std::string error;
    loaded_ = kiv::tools::loadprogram(core_, bytes, linked_, error);
    EXPECT_TRUE(loaded_) << error;
    // What a run may change: page zero (the cells, the frames, the stack) and the program's
    // other data.
    areas_ = {{0, 0x100}};
    for (const objfile::Section& section : linked_.sections)
      if (!(section.attributes & objfile::kCode) && section.size > 0 && section.address >= 0x100 && section.name != ".debug" &&
          !section.name.starts_with(".info"))
        areas_.push_back({section.address, section.size});
    image_.assign(0x10000, 0);
    for (const auto& [from, size] : areas_)
      for (std::uint32_t a = from; a < from + size && a < 0x10000; ++a)
        image_[a] = core_.mem.peekbyte(static_cast<std::uint16_t>(a));
  }
  bool loaded() const { return loaded_; }
  std::uint16_t symbol(const char* name) const {
    auto value = kiv::tools::symbolvalue(linked_, name);
    EXPECT_TRUE(value) << name;
    return static_cast<std::uint16_t>(value.value_or(0));
  }
  // Outside the areas that a run starts afresh, such as a vector.
  void setword(std::uint16_t at, std::uint16_t value) {
    core_.mem.pokeword(at, value);
  }
  kiv::tools::RunOutcome run(std::span<const kiv::tools::Raise> raises = {}) {
    for (const auto& [from, size] : areas_)
      for (std::uint32_t a = from; a < from + size && a < 0x10000; ++a)
        core_.mem.pokebyte(static_cast<std::uint16_t>(a), image_[a]);
    core_.pending = {};
    kiv::tools::RunOutcome outcome = kiv::tools::runprogram(core_, 2000000, raises);
    kiv::tools::nameend(outcome, linked_);
    return outcome;
  }
  int word(std::uint16_t at) { return static_cast<std::int16_t>(core_.mem.peekword(at)); }
  std::uint32_t bytes(std::uint16_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | core_.mem.peekbyte(static_cast<std::uint16_t>(at + i));
    return value;
  }
  // From now on each read the program makes of a byte in [from, to) is added to `reads`.
  void watchreads(std::uint16_t from, std::uint16_t to, std::vector<std::uint16_t>& reads) {
    services_.hooks.push_back({1, from, to, [&reads](std::uint16_t address, int size, int) {
                                 for (int i = 0; i < size; ++i) reads.push_back(static_cast<std::uint16_t>(address + i));
                               }});
    std::tie(core_.hooklow, core_.hookhigh) = services_.hookrange();
  }

 private:
  kiv::RecordingServices services_;
  kiv::Core core_;
  objfile::ObjectFile linked_;
  bool loaded_ = false;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> areas_;
  std::vector<std::uint8_t> image_;
};

}  // namespace testing_support
