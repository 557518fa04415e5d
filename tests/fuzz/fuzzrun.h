// How the fuzz targets of cg05's reader, co05's line parser and the debugger's loader and
// command language run one input, shared with the regression tests that replay the inputs
// kept under crashes/ (each test runs them exactly as the fuzzer did).
//
// Each runner writes the input into a file in `folder` and runs the real tool in-process on
// it, with options chosen by the input's last byte where the tool has options; what the tool
// writes is dropped. The debugger runners stop every run after a bound of message pumps, as
// a user would stop a program that runs on; the command runner takes a share of its inputs
// the quick way instead (see `Way`).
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
// How the debugger runs the commands of an input. Pumped: the message pump is called at every
// instruction, and each run stops at a bound of pumps. Quick: the pumps are only counted, as
// the GUI's are, so that runs take the source-level loop's own turns (a call's stack entry
// captured, a value event tested after a store reaches its bytes); a command that runs on is
// stopped after a time by a stop request from a thread of its own, as the window thread's
// Stop does. An input whose bytes add up to an odd number goes the quick way.
enum class Way { byinput, pumped, quick };
bool quickway(std::string_view bytes);
// What the commands left: the way taken, the session's transcript, and how many texts of
// stack entries were made (the quick way makes one only where something reads it).
struct CommandsRun {
  bool quick = false;
  std::string transcript;
  std::size_t entrytexts = 0;
};
// The debugger over `program` (a linked file): each line of the input as a command line.
CommandsRun kivcommands(std::string_view bytes, const std::string& program, Way way = Way::byinput);

}  // namespace fuzzrun
