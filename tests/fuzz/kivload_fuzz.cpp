// Fuzz target: arbitrary bytes as a program file for the debugger's `load` (S-records, Intel
// hex, the object container with its debug tables, raw images: the first byte decides), then
// the commands that read what the load built (fuzzrun.cpp).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/process.h"
#include "tests/fuzz/fuzzrun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = support::makeprivatedir(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp").value_or(".");
  if (size > 70000) return 0;
  fuzzrun::kivload({reinterpret_cast<const char*>(data), size}, folder);
  return 0;
}
