// Where the variables of an outer activation live: the run-time frame stack.
//
// Compiled C keeps each function's frame in one static place in page zero. Before a function
// calls itself the generated code copies the whole frame onto the run-time library's frame
// stack (c_fpush) and copies it back after the call (c_fpop), so while the inner call runs the
// static place holds the inner activation and an outer one's values are in its record. A record
// is the frame's bytes followed by two bytes, the frame's end address and its size; `c_fsp`
// holds the offset of the stack's next free byte. The stack's own address is the symbol
// `c_fstk` when the program defines it, else the operand of the first indexed store of
// `c_fpush` (the library keeps its stack private).
//
// The shadow call stack says which activation a frame is: a frame that called its own function
// has pushed a record, and the records of one function stand on the stack in the order of its
// activations, so the record of a frame is found by counting, from the bottom, the frames of
// that function below it that called themselves. (Counting from the bottom holds while the
// newest activation has pushed its record but is still computing the arguments of its call.)
// Everything else (the newest activation, statics, globals, registers) is read where the
// evaluator puts it.
#include "isa/hc05.h"
#include "kiv/core/debugger.h"

namespace kiv {

namespace {

// The store with which c_fpush writes a byte into its stack: `sta c_fstk,x`.
constexpr int stackstore = isa::findinstruction(isa::m_sta, isa::am_indexed16);
static_assert(stackstore >= 0);
constexpr std::uint8_t stackstoreop = isa::kInstructions[stackstore].opcode;
// How far into c_fpush that store is looked for.
constexpr std::uint16_t fpushsearch = 64;
// A record's closing bytes: the frame's end address and its size.
constexpr std::uint16_t recordtrailer = 2;

}  // namespace

// The address of the run-time frame stack, 0 when the program has none.
std::uint16_t Debugger::framestackbase() {
  if (SymbolRecord* s = core.syms.rensym("c_fstk")) return static_cast<std::uint16_t>(s->value);
  SymbolRecord* push = core.syms.rensym("c_fpush");
  if (!push) return 0;
  for (std::uint16_t at = 0; at < fpushsearch; ++at) {
    auto pc = static_cast<std::uint16_t>(push->value + at);
    if (core.mem.peekbyte(pc) == stackstoreop) return core.mem.peekword(static_cast<std::uint16_t>(pc + 1));
  }
  return 0;
}

std::uint16_t Debugger::frameplace(const FrameRecord& frame, std::uint16_t address) {
  std::size_t at = frames.indexof(&frame);
  if (frames.empty() || frames[at].get() != &frame || at + 1 >= frames.size()) return address;
  const FuncRecord* fn = frame.func;
  if (!fn || frames[at + 1]->func != fn) return address;
  std::size_t below = 0;
  for (std::size_t j = 0; j < at; ++j)
    if (frames[j]->func == fn && frames[j + 1]->func == fn) ++below;
  SymbolRecord* top = core.syms.rensym("c_fsp");
  std::uint16_t base = framestackbase();
  if (!top || base == 0) return address;
  // The records that hold the address, newest first.
  std::vector<std::uint16_t> held;
  std::uint16_t used = core.mem.peekbyte(static_cast<std::uint16_t>(top->value));
  while (used >= recordtrailer) {
    std::uint16_t size = core.mem.peekbyte(static_cast<std::uint16_t>(base + used - 1));
    std::uint16_t end = core.mem.peekbyte(static_cast<std::uint16_t>(base + used - 2));
    if (end == 0) end = 0x100;  // a frame that ends at the top of page zero
    if (used < size + recordtrailer || size > end) break;
    used = static_cast<std::uint16_t>(used - size - recordtrailer);
    if (address >= end - size && address < end)
      held.push_back(static_cast<std::uint16_t>(base + used + address - (end - size)));
  }
  return below < held.size() ? held[held.size() - 1 - below] : address;
}

}  // namespace kiv
