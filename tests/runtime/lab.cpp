// The run-time library's test bench (see lab.h).
#include "tests/runtime/lab.h"

#include <gtest/gtest.h>

#include "asm/ca05.h"
#include "kiv/base/tools/progrun.h"
#include "ld05/linker.h"
#include "tests/common/toolrun.h"

namespace rtlab {

namespace {

// The library's modules, crt0 first, as its CMakeLists names them (blank-separated).
std::vector<std::string> modules() {
  std::vector<std::string> names;
  std::string list = HC05_RUNTIME_MODULES;
  // Splits at single blanks: "crt0 mul" ends its first name at 4, starts the next at 5 and leaves
  // the loop with `at` at 9. Two blanks in a row would add an empty name.
  for (std::size_t at = 0, end; at < list.size(); at = end + 1) {
    end = list.find(' ', at);
    if (end == std::string::npos) end = list.size();
    names.push_back(list.substr(at, end - at));
  }
  return names;
}
// Bounds each run, so that a program which never ends makes `go` return false instead of hanging
// the test.
constexpr std::uint64_t kMaxSteps = 2000000;

// Assembles one source; an empty text, or what ca05 said.
std::string assemble(const std::string& source, const std::string& object) {
  // Both captures are fetched whatever the status, since googletest allows only one capture of a
  // stream at a time and the next call starts new ones.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  int status = ca05::runca05({"ca05", "-i", HC05_RUNTIME_SOURCES, "-i", HC05_TEST_DATA, "-o", object, source});
  std::string said = testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
  return status == 0 ? "" : "ca05 " + source + ": " + said;
}

}  // namespace

// Fills from the last byte back, so a size below 4 keeps the low bytes: be(0x12345678, 2) gives 56
// 78.
std::vector<std::uint8_t> be(std::uint32_t value, int size) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  for (int i = size - 1; i >= 0; --i, value >>= 8) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
  return bytes;
}

// The inverse of `be`; fewer than 4 bytes are zero-extended, so FF F9 gives 0x0000FFF9 and not a
// negative long.
std::uint32_t fromlbe(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t value = 0;
  for (std::uint8_t b : bytes) value = value << 8 | b;
  return value;
}

Lab& Lab::get() {
  static Lab lab;
  return lab;
}

// Messages of all failing modules add up in error_, which makes every later `program` call fail
// with the same text.
Lab::Lab() {
  for (const std::string& module : modules()) {
    std::string object = dir_.file(module + ".o");
    error_ += assemble(std::string(HC05_RUNTIME_SOURCES) + "/" + module + ".s", object);
    objects_.push_back(object);
  }
}

Program Lab::program(const std::string& call) {
  Program program;
  if (!error_.empty()) {
    program.error = error_;
    return program;
  }
  // The serial number gives each program its own files in the shared folder.
  std::string name = dir_.file("lab" + std::to_string(++serial_));
  testing_support::writefile(name + ".s", "        include \"lab.inc\"\n" + call + "\n");
  program.error = assemble(name + ".s", name + ".o");
  if (!program.error.empty()) return program;
  // crt0 first, so that the start-up code begins the text section; then the program.
  std::vector<std::string> args = {"-o", name + ".h05", objects_[0], name + ".o"};
  // Skips objects_[0], which already stands first in the list.
  args.insert(args.end(), objects_.begin() + 1, objects_.end());
  testing_support::ToolOutcome linked = testing_support::runtool<ld05::Linker>("ld05", args);
  if (linked.status != 0) {
    program.error = "ld05: " + linked.err;
    return program;
  }
  if (!objfile::readfilebytes(name + ".h05", program.bytes)) program.error = "cannot read " + name + ".h05";
  return program;
}

Run::Run(const Program& program) {
  std::string error;
  // A program that failed to build is never loaded; file_ keeps what `address` looks symbols up
  // in.
  loaded_ = program.error.empty() && kiv::tools::loadprogram(sim.core, program.bytes, file_, error);
}

std::uint32_t Run::address(const std::string& symbol) {
  std::optional<std::uint32_t> value = kiv::tools::symbolvalue(file_, symbol);
  // An unknown symbol fails the test but does not stop it: the caller goes on with address 0.
  EXPECT_TRUE(value) << "no symbol " << symbol;
  return value.value_or(0);
}

void Run::poke(const std::string& symbol, const std::vector<std::uint8_t>& bytes) {
  std::uint32_t at = address(symbol);
  for (std::uint8_t b : bytes) sim.core.mem.pokebyte(static_cast<std::uint16_t>(at++), b);
}

// Only an SWI counts as success; the step limit or another end gives false.
bool Run::go() { return kiv::tools::runprogram(sim.core, kMaxSteps).end == kiv::tools::RunEnd::swi; }

std::vector<std::uint8_t> Run::peek(const std::string& symbol, int size, int offset) {
  std::uint32_t at = address(symbol) + static_cast<std::uint32_t>(offset);
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < size; ++i) bytes.push_back(sim.core.mem.peekbyte(static_cast<std::uint16_t>(at + static_cast<std::uint32_t>(i))));
  return bytes;
}

}  // namespace rtlab
