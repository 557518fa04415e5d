// The one-line assembler behind the core's assemble command.
//
// `asmline` reads one line at the core cursor: optional labels ("name:"), then a mnemonic
// in lower case and its operand, or a plain expression. The first opcode row of the
// mnemonic decides the operand form; the addressing mode then picks the row. Bytes go into
// target memory with the plain accessors.
#pragma once

#include <cstdint>

#include "kiv/base/core.h"

namespace kiv {

// Assembles the line at the cursor at the address; returns the number of bytes stored, the
// value of a plain expression, or 1 after an error (nothing stored).
std::int32_t asmline(Core& c, std::uint16_t address);

}  // namespace kiv
