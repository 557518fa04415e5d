// For tests of programs of several files: C units, the headers they share and assembly sources,
// written into a folder of their own, compiled by cc05 (each .c and .s file), linked behind
// crt0 with the run-time library by ld05 and run on the simulator; and the jump table's round
// as a user makes it (jumptab over the linked program, the units compiled again with the
// table, the table linked in page zero). The including test is built by hc05_program_test
// with the tools cc05 cp05 cg05 co05 ca05 ld05, and jumptab for the round.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kiv/base/core.h"
#include "kiv/base/recorder.h"
#include "kiv/base/tools/progrun.h"
#include "objfile/objfile.h"
#include "tests/common/golden.h"
#include "tests/common/runtimelib.h"

namespace testing_support {

class UnitsProgram {
 public:
  // Each file is a name in the folder ("a.c", "dev.h", "vec.s") and its text.
  explicit UnitsProgram(std::vector<std::pair<std::string, std::string>> files) : files_(std::move(files)) {
    for (const auto& [name, text] : files_) writefile(dir_.file(name), text);
  }

  std::string file(const std::string& name) const { return dir_.file(name); }

  // Compiles every .c and .s file, in their order, with cc05 and `options`: "" when all
  // compiled, else the first that did not, with what cc05 said.
  std::string compile(const std::string& options) {
    objects_.clear();
    for (const auto& [name, text] : files_) {
      if (!name.ends_with(".c") && !name.ends_with(".s")) continue;
      std::string base = name.substr(0, name.size() - 2);
      if (runtoolinprocess(CC05_PROGRAM, options + " -l -e -ce" + inquotes(dir_.path()) + " -co" + inquotes(dir_.path()) +
                                             " -t" + inquotes(dir_.path()) + " -a-i" + inquotes(HC05_RUNTIME_SOURCES) + " " +
                                             inquotes(dir_.file(name))) != 0)
        return "cc05 " + options + " fails on " + name + ": " + readtext(dir_.file(base + ".err"));
      objects_ += " " + inquotes(dir_.file(base + ".o"));
    }
    return "";
  }

  // What a link and its run gave.
  struct Run {
    int linkstatus = -1;
    std::string linkerr;                  // what ld05 said
    std::optional<int> value;             // main's result, when the program ran to its end
    std::string error;                    // else why not
    std::optional<std::uint32_t> global;  // the global asked for, 4 bytes big-endian
    objfile::ObjectFile linked;
  };

  // Links the compiled objects into prog.h05 (ld05's `options` before them, such as "-m" or
  // "-z tab.o") and runs the program; `global` is read after the run when named.
  Run linkandrun(const std::string& options = "", const std::string& global = {}) {
    Run run;
    const RuntimeLibrary& library = runtimelibrary();
    if (!library.error.empty()) {
      run.error = library.error;
      return run;
    }
    const std::string program = dir_.file("prog.h05");
    run.linkstatus = runtoolinprocess(LD05_PROGRAM, options + " -o " + inquotes(program) + library.before + objects_ + library.after,
                                      &run.linkerr);
    if (run.linkstatus != 0) {
      run.error = "ld05 exits " + std::to_string(run.linkstatus) + ": " + run.linkerr;
      return run;
    }
    kiv::RecordingServices services;
    kiv::Core core(services);
    run.value = runlinkedc(core, program, run.linked, run.error);
    if (run.value && !global.empty()) {
      if (auto at = kiv::tools::symbolvalue(run.linked, global)) {
        std::uint32_t bytes = 0;
        for (int i = 0; i < 4; ++i) bytes = bytes << 8 | core.mem.peekbyte(static_cast<std::uint16_t>(*at + i));
        run.global = bytes;
      } else {
        run.error = "no symbol " + global;
      }
    }
    return run;
  }

#ifdef JUMPTAB_PROGRAM
  // The jump table's round: jumptab's table (tab.s) of the program as last linked, from the
  // units' listings (with jumptab's `tableoptions`, such as "-n 8"); the units compiled again
  // with `options` and the table, the table assembled, and the program linked with the table
  // in page zero and run. The table's text is kept in `table`; a step that fails gives its
  // error.
  Run roundtrip(const std::string& options, const std::string& global, std::string& table, const std::string& tableoptions = "") {
    Run run;
    const std::string tab = dir_.file("tab.s");
    if (spawntool(JUMPTAB_PROGRAM, tableoptions + " -o " + inquotes(tab) + " " + inquotes(dir_.file("prog.h05"))) != 0) {
      run.error = "jumptab fails";
      return run;
    }
    table = readtext(tab);
    if (std::string failed = compile(options + " -ot" + inquotes(tab)); !failed.empty()) {
      run.error = failed;
      return run;
    }
    if (runtoolinprocess(CC05_PROGRAM, "-co" + inquotes(dir_.path()) + " " + inquotes(tab)) != 0) {
      run.error = "the table does not assemble";
      return run;
    }
    return linkandrun("-z " + inquotes(dir_.file("tab.o")), global);
  }
#endif

 private:
  TempDir dir_;
  std::vector<std::pair<std::string, std::string>> files_;
  std::string objects_;  // the compiled objects, each quoted after a blank
};

}  // namespace testing_support
