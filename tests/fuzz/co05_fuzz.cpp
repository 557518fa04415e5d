// Fuzz target: arbitrary text as co05's input, its lines through the line parser and the
// rules of the whole optimizer in-process (fuzzrun.cpp). The last byte chooses options, and
// whether the text is its own table file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/process.h"
#include "tests/fuzz/fuzzrun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = support::makeprivatedir(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp").value_or(".");
  if (size > 16384) return 0;
  fuzzrun::co05input({reinterpret_cast<const char*>(data), size}, folder);
  return 0;
}
