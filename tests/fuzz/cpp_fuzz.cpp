// Fuzz target: arbitrary text through cp05's preprocessor and lexer, in-process.
//
// The first byte chooses options (-e or the token loop, -sa, -c99, -ad, -cr, -u, -md); the
// text is the source and, from its middle on, a header "h.h", both held in memory, so the run
// never touches other files. Output goes to the null device; run it with -close_fd_mask=3 to
// keep the diagnostics out of the fuzzer's log.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "parser/cp05.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 8192) return 0;
  std::uint8_t select = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> args = {"cp05", "-o", "/dev/null"};
  if (select & 0x01) args.push_back("-e");
  if (select & 0x02) args.push_back("-sa");
  if (select & 0x04) args.push_back("-c99");
  if (select & 0x08) args.push_back("-ad");
  if (select & 0x10) args.push_back("-cr");
  if (select & 0x20) args.push_back("-u");
  if ((select & 0xC0) == 0xC0) args.push_back("-md");
  args.push_back("-dFUZZ=1");
  args.push_back("t.c");
  cp05::RunEnvironment env;
  env.time = "Mon Dec 14 12:00:00 2026";
  env.files["t.c"] = text;
  env.files["h.h"] = text.substr(text.size() / 2);
  env.diskfiles = false;
  env.interrupts = false;
  cp05::runcp05(args, env);
  return 0;
}
