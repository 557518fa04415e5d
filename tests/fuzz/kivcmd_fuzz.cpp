// Fuzz target: arbitrary text as the debugger's command lines over a C program with its
// debug tables (fuzzrun.cpp): expressions, events and their blocks, runs, channels, sessions.
// A share of the inputs runs the quick way, with the pumps only counted, so that runs take
// the source-level loop's own turns too (fuzzrun.h).
//
// Commands write, read and remove files by any name, so the target shuts itself into the
// folder it is started in (chroot, as root) before the first input: start it in a scratch
// folder that holds its corpus. The program, built with the target, is copied there first.
// Without the right to do that it refuses to run, unless HC05_FUZZ_NOCHROOT is set.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/fuzz/fuzzrun.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::error_code error;
  std::filesystem::copy_file(KIVFUZZ_PROGRAM, "fuzzprog.h05", std::filesystem::copy_options::overwrite_existing, error);
  std::filesystem::copy_file(KIVFUZZ_SOURCE, "cprog.c", std::filesystem::copy_options::overwrite_existing, error);
  if (::chroot(".") != 0 && !std::getenv("HC05_FUZZ_NOCHROOT")) {
    std::perror("kivcmd_fuzz: chroot into the current folder");
    std::exit(1);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  fuzzrun::kivcommands({reinterpret_cast<const char*>(data), size}, "fuzzprog.h05");
  return 0;
}
