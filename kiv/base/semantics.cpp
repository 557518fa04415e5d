// The instruction handlers, register stacking, and the execute step that calls them.
//
// The execute step is specialised per opcode from its row at compile time, so the handlers
// it calls are inlined into it; the general path of doinstr (decoder.cpp) calls them through
// the row's pointer.
#include "kiv/base/semantics.h"

#include <array>
#include <utility>

#include "kiv/base/decoder.h"
#include "kiv/base/opcodes.h"
#include "kiv/base/opcodetable.h"

namespace kiv {
namespace {

std::uint8_t& classreg(Core& c, std::uint8_t mode) {
  return (mode & 0xF0) == oc_x ? c.regs.x : c.regs.a;
}

// Register or immediate operand m of loads and ALU instructions.
std::uint8_t operand(Core& c, std::uint8_t mode, std::uint16_t ea) {
  return (mode & 0x0F) == am_immediate ? static_cast<std::uint8_t>(ea) : cpugetbyte(c, ea);
}

void writesp(Core& c, unsigned value) {
  c.regs.sp = static_cast<std::uint16_t>(value & c.settings.spmask);
}
void jump(Core& c, std::uint16_t target) {
  c.regs.pc = static_cast<std::uint16_t>(target & c.settings.pcmask);
}

}  // namespace

std::uint8_t setnz(std::uint8_t cc, std::uint8_t result, std::uint8_t mask) {
  cc = static_cast<std::uint8_t>(cc & ~mask);
  if ((mask & ccz) && result == 0) cc |= ccz;
  if ((mask & ccn) && (result & 0x80)) cc |= ccn;
  return cc;
}

void opld(Core& c, std::uint8_t, std::uint8_t mode, std::uint16_t ea) {
  std::uint8_t m = operand(c, mode, ea);
  classreg(c, mode) = m;
  c.regs.cc = setnz(c.regs.cc, m, ccz | ccn);
}

void opst(Core& c, std::uint8_t, std::uint8_t mode, std::uint16_t ea) {
  std::uint8_t r = classreg(c, mode);
  std::uint8_t cc = setnz(c.regs.cc, r, ccz | ccn);
  cpuputbyte(c, ea, r);
  c.regs.cc = cc;
}

void opalu(Core& c, std::uint8_t opcode, std::uint8_t mode, std::uint16_t ea) {
  unsigned m = operand(c, mode, ea);
  std::uint8_t& reg = classreg(c, mode);
  unsigned r = reg;
  std::uint8_t cc = c.regs.cc;
  int op = opcode & 0x0F;
  switch (op) {
    case 0x0:  // SUB
    case 0x1:  // CMP
    case 0x3:  // CPX
    case 0x2:  // SBC
      r = r + (~m & 0xFF) + (op == 0x2 ? 1 - (cc & ccc) : 1);
      cc = static_cast<std::uint8_t>(r & 0x100 ? cc & ~ccc : cc | ccc);
      break;
    case 0x9:  // ADC
    case 0xB: {  // ADD
      unsigned carry = op == 0x9 ? (cc & ccc) : 0;
      cc = static_cast<std::uint8_t>((r & 0x0F) + (m & 0x0F) + carry > 0x0F ? cc | cch : cc & ~cch);
      r = r + m + carry;
      cc = static_cast<std::uint8_t>(r & 0x100 ? cc | ccc : cc & ~ccc);
      break;
    }
    case 0x4:  // AND
    case 0x5:  // BIT
      r &= m;
      break;
    case 0x8: r ^= m; break;  // EOR
    case 0xA: r |= m; break;  // ORA
    default: break;
  }
  c.regs.cc = setnz(cc, static_cast<std::uint8_t>(r), ccz | ccn);
  if (op != 0x1 && op != 0x3 && op != 0x5) reg = static_cast<std::uint8_t>(r);
}

void oprmw(Core& c, std::uint8_t opcode, std::uint8_t mode, std::uint16_t ea) {
  bool memory = (mode & 0xF0) == oc_memory;
  std::uint8_t v = memory ? cpugetbyte(c, ea) : classreg(c, mode);
  std::uint8_t cc = c.regs.cc;
  unsigned carry = cc & ccc;
  unsigned r = v;
  auto setc = [&](bool on) { cc = static_cast<std::uint8_t>(on ? cc | ccc : cc & ~ccc); };
  switch (opcode & 0x0F) {
    case 0x0: r = 0u - v; setc(v != 0); break;               // NEG
    case 0x3: r = ~v; setc(true); break;                      // COM
    case 0x4: r = v >> 1; setc(v & 1); break;                 // LSR
    case 0x6: r = v >> 1 | carry << 7; setc(v & 1); break;    // ROR
    case 0x7: r = v >> 1 | (v & 0x80); setc(v & 1); break;    // ASR
    case 0x8: r = v << 1; setc(v & 0x80); break;              // LSL
    case 0x9: r = v << 1 | carry; setc(v & 0x80); break;      // ROL
    case 0xA: r = v - 1u; break;                              // DEC
    case 0xC: r = v + 1u; break;                              // INC
    case 0xD: break;                                          // TST
    case 0xF: r = 0; break;                                   // CLR
    default: break;
  }
  auto result = static_cast<std::uint8_t>(r);
  c.regs.cc = setnz(cc, result, ccz | ccn);
  if ((opcode & 0x0F) == 0xD) return;
  if (memory)
    cpuputbyte(c, ea, result);
  else
    classreg(c, mode) = result;
}

void opbranch(Core& c, std::uint8_t opcode, std::uint8_t, std::uint16_t ea) {
  if ((opcode & 0xF0) == 0x20) {
    unsigned tested = 0;
    switch (opcode & 0x0E) {
      case 0x0: tested = 0; break;
      case 0x2: tested = c.regs.cc & (ccc | ccz); break;
      case 0x4: tested = c.regs.cc & ccc; break;
      case 0x6: tested = c.regs.cc & ccz; break;
      case 0x8: tested = c.regs.cc & cch; break;
      case 0xA: tested = c.regs.cc & ccn; break;
      case 0xC: tested = c.regs.cc & cci; break;
      case 0xE: tested = c.irqmap ? (*c.irqmap)[0] & 1 : 0; break;
    }
    bool taken = (opcode & 1) ? tested != 0 : tested == 0;
    if (taken) jump(c, ea);
    return;
  }
  if ((opcode & 0x0F) == 0x0D) {  // BSR, JSR
    std::uint16_t sp = fullsp(c);
    writesp(c, sp - 2u);
    cpuputword(c, static_cast<std::uint16_t>(sp - 1), c.regs.pc);
  }
  jump(c, ea);
}

void opinherent(Core& c, std::uint8_t opcode, std::uint8_t, std::uint16_t) {
  switch (opcode) {
    case 0x97: c.regs.x = c.regs.a; break;  // TAX
    case 0x9F: c.regs.a = c.regs.x; break;  // TXA
    case 0x98: c.regs.cc &= static_cast<std::uint8_t>(~ccc); break;
    case 0x99: c.regs.cc |= ccc; break;
    case 0x9A:  // CLI: a pending interrupt may be taken now
      c.regs.cc &= static_cast<std::uint8_t>(~cci);
      c.look();
      break;
    case 0x9B: c.regs.cc |= cci; break;
    case 0x9C: writesp(c, 0x7F); break;  // RSP
    default: break;                      // NOP, STOP, WAIT: only their cycles
  }
}

void opmul(Core& c, std::uint8_t, std::uint8_t, std::uint16_t) {
  unsigned product = static_cast<unsigned>(c.regs.x) * c.regs.a;
  c.regs.a = static_cast<std::uint8_t>(product);
  c.regs.x = static_cast<std::uint8_t>(product >> 8);
  c.regs.cc &= static_cast<std::uint8_t>(~(cch | ccc));
}

void opbit(Core& c, std::uint8_t opcode, std::uint8_t, std::uint16_t ea) {
  std::uint8_t value = c.mem.peekbyte(c.bitoperand);
  auto bit = static_cast<std::uint8_t>(1u << ((opcode >> 1) & 7));
  if (opcode & 0x10) {  // BSET, BCLR
    value = opcode & 1 ? static_cast<std::uint8_t>(value & ~bit) : static_cast<std::uint8_t>(value | bit);
    cpuputbyte(c, c.bitoperand, value);
    return;
  }
  bool set = (value & bit) != 0;
  c.regs.cc = static_cast<std::uint8_t>(set ? c.regs.cc | ccc : c.regs.cc & ~ccc);
  if (set == ((opcode & 1) == 0)) jump(c, ea);
}

void pushregs(Core& c, int mask) {
  std::uint16_t p = fullsp(c);
  if (mask & 0x80) {
    cpuputword(c, static_cast<std::uint16_t>(p - 1), c.regs.pc);
    p = static_cast<std::uint16_t>(p - 2);
  }
  if (mask & 0x10) cpuputbyte(c, p--, c.regs.x);
  if (mask & 0x02) cpuputbyte(c, p--, c.regs.a);
  if (mask & 0x01) cpuputbyte(c, p--, static_cast<std::uint8_t>(c.regs.cc | 0xE0));
  writesp(c, p);
}

void pullregs(Core& c, int mask) {
  std::uint16_t p = fullsp(c);
  if (mask & 0x01) {
    c.regs.cc = cpugetbyte(c, ++p) & 0x1F;
    c.look();  // I may be clear now
  }
  if (mask & 0x02) c.regs.a = cpugetbyte(c, ++p);
  if (mask & 0x10) c.regs.x = cpugetbyte(c, ++p);
  if (mask & 0x80) {
    jump(c, cpugetword(c, static_cast<std::uint16_t>(p + 1)));
    p = static_cast<std::uint16_t>(p + 2);
  }
  writesp(c, p);
}

void opreturn(Core& c, std::uint8_t opcode, std::uint8_t, std::uint16_t) {
  switch (opcode) {
    case 0x80: pullregs(c, 0x93); break;  // RTI
    case 0x81: pullregs(c, 0x80); break;  // RTS
    case 0x83:                            // SWI
      pushregs(c, 0x93);
      c.regs.cc |= cci;
      jump(c, c.mem.peekword(static_cast<std::uint16_t>(c.settings.adreset - 2)));
      break;
    default: break;
  }
}

}  // namespace kiv

// The execute step of the run loops: one routine per opcode byte, specialised at compile
// time from its opcode row, so that the addressing mode and the handler are known and the
// handler is inlined. It does what doinstr does with flag 2.

namespace kiv {
namespace {

// Each routine takes in the memory accessors, the bus and its handler whole.
#if defined(__GNUC__)
#define KIV_FLATTEN __attribute__((flatten))
#else
#define KIV_FLATTEN
#endif

// The handler called by name, not through the row's pointer, so that it is inlined whole
// and folded for the opcode (the larger ones, the branches, were called otherwise).
template <OpHandler Handler>
inline void callhandler(Core& c, std::uint8_t opcode, std::uint8_t mode, std::uint16_t ea) {
  Handler(c, opcode, mode, ea);
}

template <int Op>
KIV_FLATTEN std::uint16_t execop(Core& c, std::uint16_t address, const std::uint8_t* code) {
  constexpr int index = opcodeindex[Op];
  if constexpr (index < 0) {
    c.illegalran = true;
    c.look();  // the source-level loop looks for an opcode without cycles
    return kIllegalInstr;
  } else {
    constexpr OpcodeRow row = opcodetable[index];
    auto cursor = static_cast<std::uint16_t>(address + 1);
    Operand operand = decodeoperand(c, row.mode, cursor, code, address);
    if (std::uint32_t* time = c.syms.cells().time) *time += row.cycles & 0x0F;
    c.regs.pc = static_cast<std::uint16_t>(cursor & c.settings.pcmask);
    callhandler<row.handler>(c, static_cast<std::uint8_t>(Op), row.mode, operand.ea);
    return static_cast<std::uint16_t>(cursor - address);
  }
}

template <std::size_t... Op>
constexpr std::array<StepRoutine, 256> makesteps(std::index_sequence<Op...>) {
  return {&execop<static_cast<int>(Op)>...};
}

constexpr std::array<std::uint8_t, 256> makecycles() {
  std::array<std::uint8_t, 256> cycles{};
  for (int op = 0; op < 256; ++op)
    if (opcodeindex[op] >= 0) cycles[static_cast<std::size_t>(op)] = opcodetable[opcodeindex[op]].cycles & 0x0F;
  return cycles;
}
// The run loops tell an illegal opcode by its cycles.
constexpr bool illegalalone() {
  const std::array<std::uint8_t, 256> cycles = makecycles();
  for (int op = 0; op < 256; ++op)
    if ((cycles[static_cast<std::size_t>(op)] == 0) != (opcodeindex[op] < 0)) return false;
  return true;
}
static_assert(illegalalone(), "an opcode of the 68HC05 without cycles");

}  // namespace

const std::array<StepRoutine, 256> steproutines = makesteps(std::make_index_sequence<256>{});
const std::array<std::uint8_t, 256> stepcycles = makecycles();

[[gnu::noinline]] std::uint16_t stepbytes(Core& c) {
  const std::uint16_t address = c.regs.pc;
  const std::uint8_t opcode = c.mem.peekbyte(address);
  c.accesshit = 0;
  c.lastdatahit = nullptr;
  return steproutines[opcode](c, address, nullptr);
}

std::uint16_t step(Core& c) { return stepinline(c); }

}  // namespace kiv
