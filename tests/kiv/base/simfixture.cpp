// The per-test simulator.
#include "simfixture.h"

#include "kiv/base/decoder.h"
#include "kiv/base/registers.h"
#include "kiv/base/swapfile.h"

namespace kivtest {
namespace {
int serial = 0;
}

Sim::Sim() : core(services) {
  services.pid = kiv::hostprocessid() + "_" + std::to_string(++serial);
  core.initcore();
  core.regs.sp = core.settings.spmask;
  core.regs.cc = kiv::cci;
}

Sim::~Sim() { core.mem.closeswap(); }

void Sim::put(std::uint16_t address, std::initializer_list<int> bytes) {
  for (int b : bytes) core.mem.pokebyte(address++, static_cast<std::uint8_t>(b));
}

std::uint32_t Sim::exec(std::initializer_list<int> bytes, std::uint16_t at) {
  put(at, bytes);
  kiv::setpc(core, at);
  std::uint32_t before = time();
  kiv::step(core);
  return time() - before;
}

}  // namespace kivtest
