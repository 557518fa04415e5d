// The simulator's opcode rows, derived at compile time from the instruction set (isa/hc05.h) in
// its opcode order, and a 256-entry index from opcode byte to its first row. Included by the
// lookups (opcodes.cpp) and by the execute step, which specialises one routine per opcode.
#pragma once

#include <array>
#include <cstdint>

#include "kiv/base/opcodes.h"
#include "kiv/base/semantics.h"

namespace kiv {

// What the simulator adds to the instruction set, per mnemonic in list order: the operand
// class (also the RegCode of the register acted on) and the execute routine.
struct MnemonicSemantics {
  std::uint8_t operandclass;
  OpHandler handler;
};

inline constexpr MnemonicSemantics mnemonicsemantics[] = {
    {oc_none, nullptr},  // ???
    {oc_a, opalu},  // adc
    {oc_a, opalu},  // add
    {oc_a, opalu},  // and
    {oc_memory, oprmw},  // asl
    {oc_a, oprmw},  // asla
    {oc_x, oprmw},  // aslx
    {oc_memory, oprmw},  // asr
    {oc_a, oprmw},  // asra
    {oc_x, oprmw},  // asrx
    {oc_none, opbranch},  // bcc
    {oc_memory, opbit},  // bclr
    {oc_none, opbranch},  // bcs
    {oc_none, opbranch},  // beq
    {oc_none, opbranch},  // bhcc
    {oc_none, opbranch},  // bhcs
    {oc_none, opbranch},  // bhi
    {oc_none, opbranch},  // bhs
    {oc_none, opbranch},  // bih
    {oc_none, opbranch},  // bil
    {oc_a, opalu},  // bit
    {oc_none, opbranch},  // blo
    {oc_none, opbranch},  // bls
    {oc_none, opbranch},  // bmc
    {oc_none, opbranch},  // bmi
    {oc_none, opbranch},  // bms
    {oc_none, opbranch},  // bne
    {oc_none, opbranch},  // bpl
    {oc_none, opbranch},  // bra
    {oc_memory, opbit},  // brclr
    {oc_none, opbranch},  // brn
    {oc_memory, opbit},  // brset
    {oc_memory, opbit},  // bset
    {oc_none, opbranch},  // bsr
    {oc_none, opinherent},  // clc
    {oc_none, opinherent},  // cli
    {oc_memory, oprmw},  // clr
    {oc_a, oprmw},  // clra
    {oc_x, oprmw},  // clrx
    {oc_a, opalu},  // cmp
    {oc_memory, oprmw},  // com
    {oc_a, oprmw},  // coma
    {oc_x, oprmw},  // comx
    {oc_x, opalu},  // cpx
    {oc_memory, oprmw},  // dec
    {oc_a, oprmw},  // deca
    {oc_x, oprmw},  // decx
    {oc_a, opalu},  // eor
    {oc_memory, oprmw},  // inc
    {oc_a, oprmw},  // inca
    {oc_x, oprmw},  // incx
    {oc_none, opbranch},  // jmp
    {oc_none, opbranch},  // jsr
    {oc_a, opld},  // lda
    {oc_x, opld},  // ldx
    {oc_memory, oprmw},  // lsl
    {oc_a, oprmw},  // lsla
    {oc_x, oprmw},  // lslx
    {oc_memory, oprmw},  // lsr
    {oc_a, oprmw},  // lsra
    {oc_x, oprmw},  // lsrx
    {oc_none, opmul},  // mul
    {oc_memory, oprmw},  // neg
    {oc_a, oprmw},  // nega
    {oc_x, oprmw},  // negx
    {oc_none, opinherent},  // nop
    {oc_a, opalu},  // ora
    {oc_memory, oprmw},  // rol
    {oc_a, oprmw},  // rola
    {oc_x, oprmw},  // rolx
    {oc_memory, oprmw},  // ror
    {oc_a, oprmw},  // rora
    {oc_x, oprmw},  // rorx
    {oc_none, opinherent},  // rsp
    {oc_none, opreturn},  // rti
    {oc_none, opreturn},  // rts
    {oc_a, opalu},  // sbc
    {oc_none, opinherent},  // sec
    {oc_none, opinherent},  // sei
    {oc_a, opst},  // sta
    {oc_none, opinherent},  // stop
    {oc_x, opst},  // stx
    {oc_a, opalu},  // sub
    {oc_none, opreturn},  // swi
    {oc_none, opinherent},  // tax
    {oc_memory, oprmw},  // tst
    {oc_a, oprmw},  // tsta
    {oc_x, oprmw},  // tstx
    {oc_none, opinherent},  // txa
    {oc_none, opinherent},  // wait
};
static_assert(std::size(mnemonicsemantics) == isa::kMnemonicCount + 1, "one row per mnemonic");

// The simulator's rows: the instruction set's rows with the mode byte's operand class and the
// handler of their mnemonic.
inline constexpr auto opcodetable = [] {
  std::array<OpcodeRow, std::size(isa::kInstructions)> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const isa::Instruction& insn = isa::kInstructions[i];
    const MnemonicSemantics& sem = mnemonicsemantics[insn.mnemonic];
    rows[i] = {insn.opcode, insn.mnemonic, static_cast<std::uint8_t>(sem.operandclass | insn.mode), insn.cycles,
               sem.handler};
  }
  return rows;
}();
static_assert(std::size(opcodetable) == 217, "one row per opcode and alias");

inline constexpr auto opcodeindex = [] {
  std::array<std::int16_t, 256> index{};
  index.fill(-1);
  for (std::size_t i = std::size(opcodetable); i-- > 0;) index[opcodetable[i].opcode] = static_cast<std::int16_t>(i);
  return index;
}();

}  // namespace kiv
