// kivdis ADDR BYTE...: disassembles the bytes as code at ADDR, one line per instruction, as
// the debugger's disassembler writes it. A test tool over the real decoder.
#include <cstdio>
#include <string>
#include <vector>

#include "support/outputfile.h"
#include "kiv/base/core.h"
#include "kiv/base/decoder.h"
#include "kiv/base/recorder.h"
#include "kiv/base/tools/toolargs.h"

int main(int argc, char** argv) {
  using namespace kiv;
  if (argc < 3) return tools::usage("kivdis ADDR BYTE...");
  std::int32_t start = 0;
  if (!tools::address(argv[1], start)) return tools::usage("kivdis ADDR BYTE...");
  if (start + (argc - 2) > 0x10000) {
    std::fprintf(stderr, "kivdis: %d bytes at 0x%04x pass 0xffff\n", argc - 2, static_cast<unsigned>(start));
    return 2;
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
  auto address = static_cast<std::uint16_t>(start);
  std::uint32_t count = 0;
  for (int i = 2; i < argc; ++i, ++count) {
    std::int32_t byte = 0;
    if (!tools::number(argv[i], byte) || byte < 0 || byte > 255) {
      std::fprintf(stderr, "kivdis: not a byte: %s\n", argv[i]);
      return 2;
    }
    core.mem.pokebyte(static_cast<std::uint16_t>(address + count), static_cast<std::uint8_t>(byte));
  }
  for (std::uint32_t done = 0; done < count;) {
    std::string text;
    std::uint16_t length = doinstr(core, static_cast<std::uint16_t>(address + done), dodisasm, &text);
    std::printf("%s\n", text.c_str());
    done += length == kIllegalInstr ? 1 : length;
  }
  std::fputs(services.transcript.c_str(), stderr);
  core.mem.closeswap();
  return tools::flushout("kivdis") ? 0 : 1;
}
