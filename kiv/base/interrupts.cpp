// The pending-interrupt map and interrupt service.
//
// Interrupt number n (1..128) has its vector at 0xFFFE - 2(n - 1); the lowest pending
// number is served first, so higher vector addresses win.
#include "kiv/base/semantics.h"

namespace kiv {

void raisevector(Core& c, std::uint16_t vector) {
  if (!c.irqmap || (vector & 1) || vector < 0xFF00) return;
  int k = (0xFFFE - vector) / 2;
  (*c.irqmap)[static_cast<std::size_t>(k / 32)] |= 1u << (k % 32);
  c.look();
}

int FirstPendingInterrupt(const PendingMap* map) {
  if (!map) return 0;
  for (int w = 0; w < 4; ++w) {
    std::uint32_t bits = (*map)[static_cast<std::size_t>(w)];
    if (bits == 0) continue;
    int k = 0;
    while (!(bits & (1u << k))) ++k;
    return w * 32 + k + 1;
  }
  return 0;
}

void ClearPendingInterrupt(int n, PendingMap* map) {
  if (!map || n < 1 || n > 128) return;
  (*map)[static_cast<std::size_t>((n - 1) / 32)] &= ~(1u << ((n - 1) % 32));
}

int serviceirq(Core& c, PendingMap* map) {
  int n = FirstPendingInterrupt(map);
  if (n == 0 || (c.regs.cc & cci)) return 0;
  std::uint8_t cc = c.regs.cc;
  pushregs(c, 0x93);
  ClearPendingInterrupt(n, map);
  c.regs.cc = cc | cci;
  c.regs.pc = static_cast<std::uint16_t>(c.mem.peekword(vectoraddr(n)) & c.settings.pcmask);
  if (std::uint32_t* time = c.syms.cells().time) *time += 11;
  return 1;
}

}  // namespace kiv
