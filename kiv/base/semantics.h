// Instruction semantics of the 68HC05, register stacking, and the pending-interrupt model.
//
// The handlers are named by the rows of the opcode table and called by the execute step with
// (opcode, mode byte, effective address) after PC already holds the next instruction and the
// cycles are counted. Data operands pass the simulated bus (core.h), so memory hooks and data
// breakpoints see them; the reads of the bit instructions and vector reads are direct.
#pragma once

#include <cstdint>

#include "kiv/base/core.h"
#include "kiv/base/registers.h"

namespace kiv {

// Clears the mask bits in cc, then sets Z (mask 0x02) for a zero byte and N (mask 0x04) for
// bit 7 set.
std::uint8_t setnz(std::uint8_t cc, std::uint8_t result, std::uint8_t mask);

void opld(Core& c, std::uint8_t opcode, std::uint8_t mode, std::uint16_t ea);
void opst(Core& c, std::uint8_t opcode, std::uint8_t mode, std::uint16_t ea);
void opalu(Core& c, std::uint8_t opcode, std::uint8_t mode, std::uint16_t ea);
void oprmw(Core& c, std::uint8_t opcode, std::uint8_t mode, std::uint16_t ea);
void opbranch(Core& c, std::uint8_t opcode, std::uint8_t mode, std::uint16_t ea);
void opinherent(Core& c, std::uint8_t opcode, std::uint8_t mode, std::uint16_t ea);
void opreturn(Core& c, std::uint8_t opcode, std::uint8_t mode, std::uint16_t ea);
void opbit(Core& c, std::uint8_t opcode, std::uint8_t mode, std::uint16_t ea);
void opmul(Core& c, std::uint8_t opcode, std::uint8_t mode, std::uint16_t ea);

// Stacking masks: 0x80 PC, 0x10 X, 0x02 A, 0x01 CC.
void pushregs(Core& c, int mask);
void pullregs(Core& c, int mask);

// Marks the interrupt whose vector is at that address pending; other addresses do nothing.
void raisevector(Core& c, std::uint16_t vector);
// Number 1..128 of the first pending interrupt, 0 when none or no map.
int FirstPendingInterrupt(const PendingMap* map);
void ClearPendingInterrupt(int n, PendingMap* map);
constexpr std::uint16_t vectoraddr(int n) { return static_cast<std::uint16_t>(0xFFFE - 2 * (n - 1)); }
// Services the first pending interrupt unless I is set; 1 when one was taken.
int serviceirq(Core& c, PendingMap* map);
inline int takeirq(Core& c, PendingMap* map) {
  if (!map || ((*map)[0] | (*map)[1] | (*map)[2] | (*map)[3]) == 0) return 0;
  return serviceirq(c, map);
}
// 1 when an interrupt is pending and I is clear (inline: the run loops ask at every call and
// return).
inline int irqready(const Core& c) {
  const PendingMap* map = c.irqmap;
  return map && ((*map)[0] | (*map)[1] | (*map)[2] | (*map)[3]) != 0 && !(c.regs.cc & cci);
}

}  // namespace kiv
