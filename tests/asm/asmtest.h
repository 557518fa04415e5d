// Runs ca05 in-process on a source written to a fresh folder and collects everything it
// produced: exit status, error and standard output (with the folder's path removed so that
// texts compare stably), listing, object file and its decoded sections.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "asm/ca05.h"
#include "objfile/objfile.h"

namespace asmtest {

struct Result {
  int status = -1;
  std::string err;  // standard error, folder path removed
  std::string out;  // standard output, folder path removed
  std::string listing;
  std::string verilog;  // t.v, when +vt.v was given
  std::optional<objfile::ObjectFile> object;
  std::string dump;  // the object described as text
  // Bytes of a section as lower-case hex pairs separated by blanks ("" if none).
  std::string bytes(const std::string& section = ".text") const;
};

// Assembles `source` as "t.s" with the given options; `files` are further files of the folder;
// `env` the run's environment (its date is replaced by a fixed one).
Result assemble(const std::string& source, const std::vector<std::string>& options = {},
                const std::map<std::string, std::string>& files = {}, const ca05::RunEnvironment& env = {});

}  // namespace asmtest
