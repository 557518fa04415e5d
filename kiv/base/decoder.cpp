// Instruction decoding, disassembly text and the execute step.
//
// One template body serves every flag combination, so the execute-only path carries no
// text work. Operand text: direct and extended addresses are named by the nearest symbol
// ("<buf+2"), branch targets by a symbol at exactly that address, immediates as "#0x0a",
// indexed offsets as "5,x".
#include "kiv/base/decoder.h"

#include "kiv/base/opcodes.h"

namespace kiv {
namespace {

// An address operand: the nearest symbol and its distance, else hex digits.
void addresstext(const Core& c, std::string& text, std::uint16_t address, int width) {
  const SymbolRecord* sym = c.syms.nearsym(address);
  if (!sym)
    text += fmtstring("0x%+0nhi", {width, address});
  else if (sym->value == address)
    text += sym->name;
  else
    text += fmtstring("%p+%l", {sym->name, static_cast<std::int32_t>(address - sym->value)});
}

void targettext(const Core& c, std::string& text, std::uint16_t target) {
  if (const SymbolRecord* sym = c.syms.exactsym(target))
    text += sym->name;
  else
    text += fmtstring("0x%+04hi", {target});
}

template <int Flags>
inline std::uint16_t instr(Core& c, std::uint16_t address, std::string* text) {
  constexpr bool disasm = (Flags & dodisasm) != 0;
  constexpr bool execute = (Flags & doexecute) != 0;
  std::uint8_t opcode = c.mem.peekbyte(address);
  auto cursor = static_cast<std::uint16_t>(address + 1);
  if constexpr (execute) {
    c.accesshit = 0;
    c.lastdatahit = nullptr;  // a hit belongs to the instruction that made it
  }
  const OpcodeRow* row = findopcode(opcode);
  if (!row) {
    if constexpr (disasm) *text = fmtstring("%- 6p(0x%+02hi)", {"???", opcode});
    return illegalinstr;
  }
  if constexpr (disasm) *text = fmtstring("%- 6p", {mnemtext(row->mnemonic).data()});
  std::uint16_t ea = 0;
  auto relative = [&]() {
    auto offset = static_cast<std::int8_t>(c.mem.peekbyte(cursor));
    cursor = static_cast<std::uint16_t>(cursor + 1);
    ea = static_cast<std::uint16_t>(cursor + offset);
    if constexpr (disasm) targettext(c, *text, ea);
  };
  auto direct = [&]() {
    std::uint8_t operand = c.mem.peekbyte(cursor);
    cursor = static_cast<std::uint16_t>(cursor + 1);
    c.bitoperand = operand;
    ea = operand;
    if constexpr (disasm) {
      *text += '<';
      addresstext(c, *text, operand, 2);
    }
  };
  switch (row->mode & 0x0F) {
    case am_extended:
      ea = c.mem.peekword(cursor);
      cursor = static_cast<std::uint16_t>(cursor + 2);
      c.bitoperand = ea;
      if constexpr (disasm) addresstext(c, *text, ea, 4);
      break;
    case am_immediate:
      if ((row->mode & 0xF0) > 0x30) {
        ea = c.mem.peekword(cursor);
        cursor = static_cast<std::uint16_t>(cursor + 2);
      } else {
        ea = c.mem.peekbyte(cursor);
        cursor = static_cast<std::uint16_t>(cursor + 1);
      }
      if constexpr (disasm) *text += fmtstring("#0x%+0nhi", {(row->mode & 0xF0) > 0x30 ? 4 : 2, ea});
      break;
    case am_bit:
    case am_bitbranch:
      if constexpr (disasm) *text += fmtstring("%i, ", {(opcode >> 1) & 7});
      direct();
      if ((row->mode & 0x0F) == am_bitbranch) {
        if constexpr (disasm) *text += ", ";
        relative();
      }
      break;
    case am_direct: direct(); break;
    case am_relative: relative(); break;
    case am_indexed:
    case am_indexed8:
    case am_indexed16: {
      std::uint16_t offset = 0;
      if ((row->mode & 0x0F) == am_indexed8) {
        offset = c.mem.peekbyte(cursor);
        cursor = static_cast<std::uint16_t>(cursor + 1);
      } else if ((row->mode & 0x0F) == am_indexed16) {
        offset = c.mem.peekword(cursor);
        cursor = static_cast<std::uint16_t>(cursor + 2);
      }
      ea = static_cast<std::uint16_t>(c.regs.x + offset);
      if constexpr (disasm) *text += fmtstring("%s,x", {offset});
      break;
    }
    default: break;
  }
  if constexpr (disasm)
    if (text->size() > maxdisasm) text->resize(maxdisasm);
  if constexpr (execute) {
    if (std::uint32_t* time = c.syms.cells().time) *time += row->cycles & 0x0F;
    c.regs.pc = static_cast<std::uint16_t>(cursor & c.settings.pcmask);
    row->handler(c, opcode, row->mode, ea);
  }
  return static_cast<std::uint16_t>(cursor - address);
}

}  // namespace

std::uint16_t doinstr(Core& c, std::uint16_t address, int flags, std::string* text) {
  std::string scratch;
  if (!text) text = &scratch;
  switch (flags & 3) {
    case dodisasm: return instr<dodisasm>(c, address, text);
    case doexecute: return instr<doexecute>(c, address, text);
    case dodisasm | doexecute: return instr<dodisasm | doexecute>(c, address, text);
    default: return instr<0>(c, address, text);
  }
}

std::uint16_t step(Core& c) { return instr<doexecute>(c, c.regs.pc, nullptr); }

}  // namespace kiv
