// kivstep IMAGE LOADADDR COUNT [-m ADDR:BYTE[:BYTE...]]...: loads a raw image into target
// memory, resets the registers from the target description's defaults, sets PC to the load
// address and executes COUNT instructions through the real execute step, printing after each
// the register line, a blank and the cycle counter .time in decimal. A test tool. Status 0,
// 1 after an illegal opcode or when the image cannot be read or the lines written, 2 on a
// usage error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/outputfile.h"
#include "kiv/base/core.h"
#include "kiv/base/decoder.h"
#include "kiv/base/recorder.h"
#include "kiv/base/registers.h"
#include "kiv/base/tools/toolargs.h"

namespace {

constexpr const char* usagetext = "kivstep IMAGE LOADADDR COUNT [-m ADDR:BYTE[:BYTE...]]...";

// poke = address ":" byte { ":" byte }, all below 0x10000
bool poke(kiv::Core& core, std::string_view text) {
  std::size_t colon = text.find(':');
  std::int32_t address = 0;
  if (colon == std::string_view::npos || !kiv::tools::address(text.substr(0, colon), address))
    return false;
  for (std::string_view rest = text.substr(colon + 1);;) {
    std::size_t next = rest.find(':');
    std::int32_t byte = 0;
    if (address > 0xFFFF || !kiv::tools::number(rest.substr(0, next), byte) || byte < 0 || byte > 255) return false;
    core.mem.pokebyte(static_cast<std::uint16_t>(address++), static_cast<std::uint8_t>(byte));
    if (next == std::string_view::npos) return true;
    rest = rest.substr(next + 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kiv;
  std::vector<std::string_view> words, pokes;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "-m") {
      if (++i >= argc) return tools::usage(usagetext);
      pokes.push_back(argv[i]);
    } else {
      words.push_back(arg);
    }
  }
  std::int32_t load = 0, count = 0;
  if (words.size() != 3 || !tools::address(words[1], load) || !tools::number(words[2], count) || count < 0)
    return tools::usage(usagetext);

  std::FILE* file = std::fopen(std::string(words[0]).c_str(), "rb");
  if (!file) {
    std::fprintf(stderr, "kivstep: cannot open %s\n", std::string(words[0]).c_str());
    return 1;
  }
  // One byte more than fits above the load address shows an image that would wrap round.
  std::vector<std::uint8_t> image(0x10000 - static_cast<std::size_t>(load) + 1);
  std::size_t size = std::fread(image.data(), 1, image.size(), file);
  // A folder opens as a file on some systems and reads as nothing: not an empty image.
  bool unreadable = std::ferror(file);
  int why = errno;
  std::fclose(file);
  if (unreadable) {
    std::fprintf(stderr, "kivstep: cannot read %s: %s\n", std::string(words[0]).c_str(), std::strerror(why));
    return 1;
  }
  if (size == image.size()) {
    std::fprintf(stderr, "kivstep: %s does not fit between 0x%04x and 0xffff\n", std::string(words[0]).c_str(),
                 static_cast<unsigned>(load));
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
  for (std::size_t i = 0; i < size; ++i)
    core.mem.pokebyte(static_cast<std::uint16_t>(load + static_cast<std::int32_t>(i)), image[i]);
  for (std::string_view text : pokes)
    if (!poke(core, text)) {
      std::fprintf(stderr, "kivstep: bad poke: %s\n", std::string(text).c_str());
      return 2;
    }
  resetcpu(core);
  setpc(core, static_cast<std::uint32_t>(load));
  int status = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint16_t pc = core.regs.pc;
    if (step(core) == kIllegalInstr) {
      std::printf("illegal opcode 0x%02x at 0x%04x\n", core.mem.peekbyte(pc), pc);
      status = 1;
      break;
    }
    std::printf("%s %lu\n", regline(core).c_str(), static_cast<unsigned long>(getcycles(core, 0)));
  }
  std::fputs(services.transcript.c_str(), stderr);
  core.mem.closeswap();
  return tools::flushout("kivstep") ? status : 1;
}
