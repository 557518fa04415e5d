// How the fuzz targets of cg05's reader, co05's line parser and the debugger's loader and
// command language run one input, shared with the regression tests that replay the inputs
// kept under crashes/ (each test runs them exactly as the fuzzer did).
//
// Each runner writes the input into a file in `folder` and runs the real tool in-process on
// it, with options chosen by the input's last byte where the tool has options; what the tool
// writes is dropped. The debugger runners stop every run after a bound of message pumps, as
// a user would stop a program that runs on.
#pragma once

#include <string>
#include <string_view>

namespace fuzzrun {

// cg05 on the input as its intermediate file. Returns the exit status.
int cg05input(std::string_view bytes, const std::string& folder);
// co05 on the input as its assembly (and, by the last byte, as its table file too).
int co05input(std::string_view bytes, const std::string& folder);
// The debugger's `load` of the input as a program file, then a few commands that read what
// the load built (functions, files, registers, the stack).
void kivload(std::string_view bytes, const std::string& folder);
// The debugger over `program` (a linked file): each line of the input as a command line.
void kivcommands(std::string_view bytes, const std::string& program);

}  // namespace fuzzrun
