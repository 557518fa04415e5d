// Fuzz target: arbitrary bytes as cg05's intermediate file, the whole code generator
// in-process (fuzzrun.cpp): the reader's checks of every field, and what the generator makes
// of the trees and records that pass them. The last byte chooses options.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/process.h"
#include "tests/fuzz/fuzzrun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = support::makeprivatedir(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp").value_or(".");
  if (size > 16384) return 0;
  fuzzrun::cg05input({reinterpret_cast<const char*>(data), size}, folder);
  return 0;
}
