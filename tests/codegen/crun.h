// Compiling a C program with the build's cc05 and running it on the simulator, for the tests
// that check the compiler by running what it compiles. The including test is built by
// hc05_program_test with the tools cc05 cp05 cg05 co05 ca05 ld05.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kiv/base/core.h"
#include "kiv/base/recorder.h"
#include "kiv/base/tools/progrun.h"
#include "objfile/objfile.h"
#include "tests/common/golden.h"
#include "tests/common/runtimelib.h"

namespace testing_support {

// How one program fared: compiled, ran to its end, main's value and the value of a global
// asked for; else why not.
struct COutcome {
  bool compiled = false;
  std::string error;
  int value = 0;
  std::optional<std::uint32_t> global;  // the asked-for global's bytes, big-endian
  std::size_t code = 0;                 // bytes of the program's own code
};

// Compiles `text` with cc05 and `options` (e.g. "" or "-no"), links it behind crt0 with the
// run-time library and runs it; `global`, when named, is read (1, 2 or 4 bytes) after the run.
inline COutcome compileandrun(const std::string& text, const std::string& options, const std::string& global = {},
                              int globalbytes = 4) {
  COutcome outcome;
  TempDir dir;
  std::string source = dir.file("prog.c"), object = dir.file("prog.o"), program = dir.file("prog.h05");
  writefile(source, text);
  const std::string& folder = dir.path();
  int status = runtoolinprocess(CC05_PROGRAM, options + " -e -ce" + inquotes(folder) + " -co" + inquotes(folder) + " -t" +
                                           inquotes(folder) + " -a-i" + inquotes(HC05_RUNTIME_SOURCES) + " " + inquotes(source));
  if (status != 0 || support::pathkind(object) != support::PathKind::file) {
    outcome.error = "cc05 " + options + " exits " + std::to_string(status) + ": " + readtext(dir.file("prog.err"));
    return outcome;
  }
  outcome.compiled = true;
  std::vector<std::uint8_t> objectbytes;
  if (objfile::readfilebytes(object, objectbytes))
    if (auto decoded = objfile::decodeobject(objectbytes, outcome.error))
      for (const auto& section : decoded->sections)
        if (section.attributes & objfile::kCode) outcome.code += section.size;
  kiv::RecordingServices services;
  kiv::Core core(services);
  objfile::ObjectFile linked;
  auto value = linkandrunc(core, program, object, linked, outcome.error);
  if (!value) return outcome;
  outcome.value = *value;
  if (!global.empty()) {
    if (auto at = kiv::tools::symbolvalue(linked, global)) {
      std::uint32_t bytes = 0;
      for (int i = 0; i < globalbytes; ++i) bytes = bytes << 8 | core.mem.peekbyte(static_cast<std::uint16_t>(*at + i));
      outcome.global = bytes;
    } else {
      outcome.error = "no symbol " + global;
    }
  }
  return outcome;
}

}  // namespace testing_support
