// Fuzz target: arbitrary source text through the whole assembler, in-process.
//
// The first byte chooses options (listing with cross-reference, debug records, old syntax,
// no branch optimisation); the text is the main source and also an include file, both held
// in memory, so the run never touches other files. Outputs go to the null device.
//
// Each input's work is bounded so that the fuzzer runs hundreds of inputs a second: the text
// is at most `maxinput` bytes (libFuzzer's default -max_len), and a pass stops after
// `maxlines` lines, so a macro that calls itself or a long repeat gives up after a few
// thousand lines with "too many lines".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "asm/ca05.h"
#include "support/process.h"

namespace {
constexpr std::size_t maxinput = 4096;
constexpr long maxlines = 2000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > maxinput) return 0;
  std::uint8_t select = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> args = {"ca05", "-o", "/dev/null", "+l/dev/null"};
  if (select & 0x01) args.push_back("-c");
  if (select & 0x02) args.push_back("-xx");
  if (select & 0x04) args.push_back("-m");
  if (select & 0x08) args.push_back("-b");
  if (select & 0x10) args.push_back("-t");
  if (select & 0x20) args.push_back("-pl");
  if (select & 0x40) args.push_back("-ft");
  args.push_back("f.s");
  ca05::RunEnvironment env;
  env.date = "14 Dec 2026 12:00";
  env.files["f.s"] = text;
  env.files["inc.s"] = text.substr(text.size() / 2);
  env.diskfiles = false;
  env.maxlines = maxlines;
  support::SignalScope signals;  // the fuzzer keeps its own handlers
  ca05::runca05(args, env);
  return 0;
}
