// Running a linked program on the simulator, for kivrun and the run-time library's tests.
//
// `loadprogram` decodes a linked file (the object container's 0xCD form) and stores the data
// of its placed sections into target memory; the debug and info sections, which a linker
// puts at address 0 for reading by offset, are left out. `runprogram` resets the CPU, so that
// the program starts at its reset vector, and executes instructions until the next one is
// SWI (the program's end), an opcode is illegal, or the step limit is reached; it raises the
// interrupts it is asked to before the steps named, and a taken interrupt counts as a step,
// as in the debugger's run loops. An illegal opcode at the run-time library's `c_fover`,
// where the library stops a program whose frame stack is full, is a frame stack overflow.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kiv/base/core.h"
#include "objfile/objfile.h"

namespace kiv::tools {

enum class RunEnd { swi, steplimit, illegal, framestack };

// An interrupt raised before the instruction of a step (counted from 0): its vector's address.
struct Raise {
  std::uint16_t vector = 0;
  std::uint64_t step = 0;
};

struct RunOutcome {
  RunEnd end = RunEnd::swi;
  std::uint64_t steps = 0;
  std::uint16_t pc = 0;  // where the run stopped
};

// Stores the program's sections in memory; false with `error` set on a bad file.
bool loadprogram(Core& core, std::span<const std::uint8_t> bytes, objfile::ObjectFile& program, std::string& error);

// Resets the CPU and runs from the reset vector.
RunOutcome runprogram(Core& core, std::uint64_t maxsteps, std::span<const Raise> raises = {});

// Names a stop at an illegal opcode from the program's symbols: at `c_fover`, the frame stack.
void nameend(RunOutcome& outcome, const objfile::ObjectFile& program);

// The value of a defined symbol of the program that is no bit symbol, or nothing.
std::optional<std::uint32_t> symbolvalue(const objfile::ObjectFile& program, std::string_view name);

// "swi", "step limit", "illegal opcode" or "frame stack overflow", with the stop address.
std::string endtext(const RunOutcome& outcome);

}  // namespace kiv::tools
