// kivrun PROGRAM [-n MAXSTEPS] [-d ADDR:LEN]... [-i VECTOR:STEP]...: loads a linked program
// into target memory, starts it at its reset vector and runs it on the simulator until the
// next instruction is SWI or MAXSTEPS instructions have run (10,000,000 by default). Each -i
// raises the interrupt of the vector at address VECTOR (0xff00 to 0xfffe, even) before the
// instruction of step STEP (from 0; a taken interrupt counts as a step); it is taken as soon
// as the I bit allows. An address outside those (one beside the reset vector, where the
// simulator never reads an interrupt's vector) is refused with a message. It prints how the
// run ended ("frame stack overflow" where the run-time library stopped the program at
// c_fover), the register line, and LEN bytes of memory from each ADDR (a number or a symbol
// of the program) in lines of 16. A test tool. Status 0 when the program reached SWI, 1 when
// it did not (step limit, illegal opcode, frame stack overflow) or the program cannot be read
// or lacks a symbol named, 2 on a usage error (a dump past 0xFFFF among them; any other word
// beginning with '-', -help too, prints the usage line).
#include <cstdio>
#include <string>
#include <vector>

#include "support/outputfile.h"
#include "kiv/base/recorder.h"
#include "kiv/base/registers.h"
#include "kiv/base/tools/progrun.h"
#include "kiv/base/tools/toolargs.h"

namespace {

constexpr const char* usagetext = "kivrun PROGRAM [-n MAXSTEPS] [-d ADDR:LEN]... [-i VECTOR:STEP]...";
constexpr std::int32_t kDefaultSteps = 10000000;

struct Dump {
  std::string_view address;  // number or symbol
  std::int32_t length = 0;
};

// dump = address ":" length; the address is read once the program's symbols are known
bool dumprequest(std::string_view text, Dump& dump) {
  std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  dump.address = text.substr(0, colon);
  return kiv::tools::number(text.substr(colon + 1), dump.length) && dump.length > 0;
}

// raise = vector ":" step
bool raiserequest(std::string_view text, kiv::tools::Raise& raise) {
  std::size_t colon = text.rfind(':');
  std::int32_t vector = 0, step = 0;
  if (colon == std::string_view::npos || !kiv::tools::address(text.substr(0, colon), vector) ||
      !kiv::tools::number(text.substr(colon + 1), step) || step < 0)
    return false;
  raise.vector = static_cast<std::uint16_t>(vector);
  raise.step = static_cast<std::uint64_t>(step);
  return true;
}

// The simulator takes an interrupt through the vector at 0xFFFE - 2k (k from 0 to 127); the
// reset and SWI vectors, at the reset vector address, belong to no interrupt.
bool isvector(std::uint16_t address) { return address >= 0xFF00 && (address & 1) == 0; }

void printdump(kiv::Core& core, std::uint32_t address, std::int32_t length) {
  for (std::int32_t i = 0; i < length; ++i) {
    auto at = static_cast<std::uint16_t>(address + static_cast<std::uint32_t>(i));
    if (i % 16 == 0) std::printf("%s0x%04x:", i ? "\n" : "", at);
    std::printf(" %02x", core.mem.peekbyte(at));
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kiv;
  std::vector<std::string_view> words;
  std::vector<Dump> dumps;
  std::vector<tools::Raise> raises;
  std::int32_t maxsteps = kDefaultSteps;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "-n" || arg == "-d" || arg == "-i") {
      if (++i >= argc) return tools::usage(usagetext);
      Dump dump;
      tools::Raise raise;
      bool ok = arg == "-n"   ? tools::number(argv[i], maxsteps) && maxsteps >= 0
                : arg == "-d" ? dumprequest(argv[i], dump)
                              : raiserequest(argv[i], raise);
      if (!ok) return tools::usage(usagetext);
      if (arg == "-i" && !isvector(raise.vector)) {
        std::fprintf(stderr, "kivrun: no interrupt has its vector at 0x%04x: -i takes 0xff00 to 0xfffe, even\n",
                     raise.vector);
        return 2;
      }
      if (arg == "-d") dumps.push_back(dump);
      if (arg == "-i") raises.push_back(raise);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return tools::usage(usagetext);
    } else {
      words.push_back(arg);
    }
  }
  if (words.size() != 1) return tools::usage(usagetext);

  std::string path(words[0]);
  std::vector<std::uint8_t> bytes;
  if (!objfile::readfilebytes(path, bytes)) {
    std::fprintf(stderr, "kivrun: cannot read %s\n", path.c_str());
    return 1;
  }
  RecordingServices services;
  Core core(services);
  {
    // The swap file loses its name at once: none is left however the tool ends (a signal too,
    // held back until the name is gone).
    support::SignalHold held;
    core.initcore();
    core.mem.hideswap();
  }
  readtarget(core);
  objfile::ObjectFile program;
  std::string error;
  if (!tools::loadprogram(core, bytes, program, error)) {
    std::fprintf(stderr, "kivrun: %s: %s\n", path.c_str(), error.c_str());
    core.mem.closeswap();
    return 1;
  }
  // Addresses are checked before the run, so that a misspelt name costs no run.
  std::vector<std::uint32_t> addresses;
  for (const Dump& dump : dumps) {
    std::int32_t number = 0;
    std::optional<std::uint32_t> value = tools::address(dump.address, number)
                                             ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(number))
                                             : tools::symbolvalue(program, dump.address);
    if (!value) {
      std::fprintf(stderr, "kivrun: %s: no symbol %s\n", path.c_str(), std::string(dump.address).c_str());
      core.mem.closeswap();
      return 1;
    }
    if (*value + static_cast<std::uint32_t>(dump.length) > 0x10000) {
      std::fprintf(stderr, "kivrun: %d bytes at 0x%04x pass 0xffff\n", dump.length, *value);
      core.mem.closeswap();
      return 2;
    }
    addresses.push_back(*value);
  }

  tools::RunOutcome outcome = tools::runprogram(core, static_cast<std::uint64_t>(maxsteps), raises);
  tools::nameend(outcome, program);
  std::printf("%s after %llu steps\n%s\n", tools::endtext(outcome).c_str(),
              static_cast<unsigned long long>(outcome.steps), regline(core).c_str());
  for (std::size_t i = 0; i < dumps.size(); ++i) printdump(core, addresses[i], dumps[i].length);
  core.mem.closeswap();
  if (!tools::flushout("kivrun")) return 1;
  return outcome.end == tools::RunEnd::swi ? 0 : 1;
}
