// Instruction decoding with disassembly text and the general execute path.
//
// Operand text: direct and extended addresses are named by the nearest symbol ("<buf+2"),
// branch targets by a symbol at exactly that address, immediates as "#0x0a", indexed
// offsets as "5,x".
#include "kiv/base/decoder.h"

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

std::string operandtext(const Core& c, std::uint8_t opcode, std::uint8_t mode, Operand operand) {
  std::string text;
  switch (mode & 0x0F) {
    case am_extended: addresstext(c, text, operand.ea, 4); break;
    case am_immediate: text = fmtstring("#0x%+0nhi", {(mode & 0xF0) > 0x30 ? 4 : 2, operand.ea}); break;
    case am_bit:
    case am_bitbranch:
      text = fmtstring("%i, <", {(opcode >> 1) & 7});
      addresstext(c, text, c.bitoperand, 2);
      if ((mode & 0x0F) == am_bitbranch) {
        text += ", ";
        targettext(c, text, operand.ea);
      }
      break;
    case am_direct:
      text = "<";
      addresstext(c, text, operand.ea, 2);
      break;
    case am_relative: targettext(c, text, operand.ea); break;
    case am_indexed:
    case am_indexed8:
    case am_indexed16: text = fmtstring("%s,x", {operand.offset}); break;
    default: break;
  }
  return text;
}

}  // namespace

std::uint16_t doinstr(Core& c, std::uint16_t address, int flags, std::string* text) {
  std::uint8_t opcode = c.mem.peekbyte(address);
  auto cursor = static_cast<std::uint16_t>(address + 1);
  if (flags & doexecute) {
    c.accesshit = 0;
    c.lastdatahit = nullptr;  // a hit belongs to the instruction that made it
  }
  const OpcodeRow* row = findopcode(opcode);
  if (!row) {
    if ((flags & dodisasm) && text) *text = fmtstring("%- 6p(0x%+02hi)", {"???", opcode});
    return kIllegalInstr;
  }
  Operand operand = decodeoperand(c, row->mode, cursor);
  if ((flags & dodisasm) && text) {
    *text = fmtstring("%- 6p", {mnemtext(row->mnemonic).data()}) +
            operandtext(c, opcode, row->mode, operand);
    if (text->size() > kMaxDisasm) text->resize(kMaxDisasm);
  }
  if (flags & doexecute) {
    if (std::uint32_t* time = c.syms.cells().time) *time += row->cycles & 0x0F;
    c.regs.pc = static_cast<std::uint16_t>(cursor & c.settings.pcmask);
    row->handler(c, opcode, row->mode, operand.ea);
  }
  return static_cast<std::uint16_t>(cursor - address);
}

}  // namespace kiv
