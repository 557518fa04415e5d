// The decoder: disassembles and executes one instruction, driven by the opcode table.
//
// `doinstr` reads the opcode and operand bytes with the plain accessors, finds the row,
// computes the effective address by addressing mode, writes the disassembly text (flag 1)
// and runs the row's handler (flag 2). `step` is the execute-only path of the run loops.
#pragma once

#include <cstdint>
#include <string>

#include "kiv/base/core.h"

namespace kiv {

enum InstrFlags : int { dodisasm = 1, doexecute = 2 };

// The result of an illegal opcode.
constexpr std::uint16_t illegalinstr = 0xFFFF;
// Longest disassembly text; longer texts (long symbol names) are cut.
constexpr std::size_t maxdisasm = 511;

// Decodes the instruction at the address; returns its length, or 0xFFFF when illegal.
std::uint16_t doinstr(Core& c, std::uint16_t address, int flags, std::string* text = nullptr);

// Executes the instruction at PC (doinstr with flag 2).
std::uint16_t step(Core& c);

}  // namespace kiv
