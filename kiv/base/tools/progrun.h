// Running a linked program on the simulator, for kivrun and the run-time library's tests.
//
// `loadprogram` decodes a linked file (the object container's 0xCD form) and stores the data
// of its placed sections into target memory; the debug and info sections, which a linker
// puts at address 0 for reading by offset, are left out. `runprogram` resets the CPU, so that
// the program starts at its reset vector, and executes instructions until the next one is
// SWI (the program's end), an opcode is illegal, or the step limit is reached.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kiv/base/core.h"
#include "objfile/objfile.h"

namespace kiv::tools {

enum class RunEnd { swi, steplimit, illegal };

struct RunOutcome {
  RunEnd end = RunEnd::swi;
  std::uint64_t steps = 0;
  std::uint16_t pc = 0;  // where the run stopped
};

// Stores the program's sections in memory; false with `error` set on a bad file.
bool loadprogram(Core& core, std::span<const std::uint8_t> bytes, objfile::ObjectFile& program, std::string& error);

// Resets the CPU and runs from the reset vector.
RunOutcome runprogram(Core& core, std::uint64_t maxsteps);

// The value of a defined symbol of the program that is no bit symbol, or nothing.
std::optional<std::uint32_t> symbolvalue(const objfile::ObjectFile& program, std::string_view name);

// "swi", "step limit" or "illegal opcode", with the stop address.
std::string endtext(const RunOutcome& outcome);

}  // namespace kiv::tools
