// Target memory and the swap file, and the simulated bus: memory hooks, data breakpoints
// and the access test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/common/golden.h"
#include "kiv/base/decoder.h"
#include "kiv/base/registers.h"
#include "kiv/base/swapfile.h"
#include "simfixture.h"

namespace {

using namespace kiv;
using kivtest::Sim;

TEST(Memory, WidthsAndWrap) {
  Sim sim;
  auto& m = sim.core.mem;
  EXPECT_EQ(m.peekbyte(0x1234), 0);
  m.pokelong(0x0300, 0x11223344);
  EXPECT_EQ(m.peekbyte(0x0300), 0x11);
  EXPECT_EQ(m.peekbyte(0x0303), 0x44);
  EXPECT_EQ(m.peeklong(0x0300), 0x11223344u);
  m.pokebyte(0xFFFF, 0xAB);
  m.pokebyte(0x0000, 0xCD);
  EXPECT_EQ(m.peekword(0xFFFF), 0xABCD);
  std::uint8_t block[3] = {1, 2, 3};
  m.pokeblock(0xFFFE, block, 3);
  EXPECT_EQ(m.peekbyte(0x0000), 3);
}

TEST(Memory, EvictedPagesComeBackFromTheSwapFile) {
  Sim sim;
  auto& m = sim.core.mem;
  for (int page = 0; page < 128; ++page)
    m.pokeword(static_cast<std::uint16_t>(page * 512 + 7), static_cast<std::uint16_t>(0x1000 + page));
  for (int page = 0; page < 128; ++page)
    EXPECT_EQ(m.peekword(static_cast<std::uint16_t>(page * 512 + 7)), 0x1000 + page) << page;
  EXPECT_FALSE(m.resident());
  EXPECT_EQ(sim.services.errors, 0);
}

// TEMP set for one test and put back as it was: the later tests' swap files go where the
// environment said, not into the working folder.
class ScopedTemp {
 public:
  explicit ScopedTemp(const std::string& value) {
    if (const char* old = std::getenv("TEMP")) saved_ = old;
    set(value.c_str());
  }
  ~ScopedTemp() { set(saved_ ? saved_->c_str() : nullptr); }
  ScopedTemp(const ScopedTemp&) = delete;
  ScopedTemp& operator=(const ScopedTemp&) = delete;

 private:
  static void set(const char* value) {
#ifdef _WIN32
    _putenv_s("TEMP", value ? value : "");
#else
    if (value) setenv("TEMP", value, 1);
    else unsetenv("TEMP");
#endif
  }
  std::optional<std::string> saved_;
};

TEST(Memory, SwapFileNameFollowsTemp) {
  testing_support::TempDir dir;
  std::string temp = dir.path() + "/";
  ScopedTemp scoped(temp);
  RecordingServices services;
  services.pid = "4242";
  Core core(services);
  core.initcore();
  EXPECT_EQ(core.mem.swapname(), temp + "4242.kiv");
  EXPECT_TRUE(std::ifstream(temp + "4242.kiv").good());
  core.mem.closeswap();
  EXPECT_FALSE(std::ifstream(temp + "4242.kiv").good());
}

// A planted file of the swap file's name (a killed earlier run under the same process id)
// is never opened nor removed: the next free name is taken.
TEST(Memory, TakenSwapNameMovesOnToTheNextFreeName) {
  testing_support::TempDir dir;
  const std::string temp = dir.path() + "/";
  ScopedTemp scoped(temp);
  std::string planted = temp + "planted.kiv";
  std::ofstream(planted) << "keep me";
  RecordingServices services;
  services.pid = "planted";
  Core core(services);
  core.initcore();
  EXPECT_EQ(services.errors, 0);
  EXPECT_FALSE(core.mem.resident());
  EXPECT_EQ(core.mem.swapname(), temp + "planted-1.kiv");
  core.mem.closeswap();
  EXPECT_FALSE(std::ifstream(temp + "planted-1.kiv").good());
  std::ifstream in(planted);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "keep me");
}

// With every name taken the memory stays in memory, and stays correct.
TEST(Memory, AllSwapNamesTakenKeepsMemoryResident) {
  testing_support::TempDir dir;
  const std::string temp = dir.path() + "/";
  ScopedTemp scoped(temp);
  std::vector<std::string> planted{temp + "planted.kiv"};
  for (int n = 1; n <= 9; ++n) planted.push_back(temp + "planted-" + std::to_string(n) + ".kiv");
  for (const auto& name : planted) std::ofstream(name) << "keep me";
  RecordingServices services;
  services.pid = "planted";
  Core core(services);
  core.initcore();
  EXPECT_EQ(services.transcript, "#error: can't open: " + planted.back() + "\n");
  EXPECT_TRUE(core.mem.resident());
  for (int page = 0; page < 128; ++page) core.mem.pokebyte(static_cast<std::uint16_t>(page * 512), static_cast<std::uint8_t>(page));
  for (int page = 0; page < 128; ++page) EXPECT_EQ(core.mem.peekbyte(static_cast<std::uint16_t>(page * 512)), page);
  core.mem.closeswap();
  for (const auto& name : planted) {
    std::ifstream in(name);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me") << name;
  }
}

TEST(Memory, OverlongSwapNameIsRefused) {
  RecordingServices services;
  services.pid = std::string(300, 'p');
  Core core(services);
  core.initcore();
  EXPECT_EQ(services.errors, 1);
  EXPECT_TRUE(core.mem.resident());
}

// Bus tests: a hook log and data events.
struct BusSim : Sim {
  BusSim() {
    core.eventhead = &head;
  }
  void hook(int kinds, std::uint16_t start, std::uint16_t end) {
    services.hooks.push_back({kinds, start, end, [this](std::uint16_t a, int size, int kind) {
                                log += fmtstring("%ac%+04hi/%i ", {kind == 1 ? 'r' : 'w', a, size});
                              }});
    std::tie(core.hooklow, core.hookhigh) = services.hookrange();
  }
  EventHeader* head = nullptr;
  std::string log;
};

TEST(Bus, HooksSeeDataAccessesInOrder) {
  BusSim sim;
  sim.hook(3, 0, 0);
  sim.put(0x80, {0x41});
  sim.exec({0x3C, 0x80});  // inc: read then write
  sim.exec({0xCD, 0x04, 0x00});  // jsr: word write of the return address
  sim.exec({0x81}, 0x0400);      // rts: word read
  sim.exec({0x10, 0x80});        // bset: the read is direct
  sim.exec({0x06, 0x80, 0x00});  // brset: no bus access
  EXPECT_EQ(sim.log, "r0080/1 w0080/1 w00fe/2 r00fe/2 w0080/1 ");
}

TEST(Bus, HookRangesAndKinds) {
  BusSim sim;
  sim.hook(2, 0x80, 0x100);
  sim.core.regs.x = 0;
  sim.core.regs.sp = 0x3F;
  sim.exec({0xCD, 0x04, 0x00});  // return address written at 0xFE: inside
  sim.core.settings.spstart = 0;
  sim.core.settings.spmask = 0xFF;
  sim.core.regs.sp = 0x80;
  sim.exec({0xCD, 0x04, 0x00});  // at 0x7F: outside
  sim.exec({0xB6, 0x90});        // a read: not its kind
  EXPECT_EQ(sim.log, "w00fe/2 ");
}

TEST(Bus, ReadHookMayPlaceTheValue) {
  BusSim sim;
  sim.services.hooks.push_back({1, 0x90, 0x91, [&](std::uint16_t a, int, int) {
                                  sim.core.mem.pokebyte(a, 0x5A);
                                }});
  std::tie(sim.core.hooklow, sim.core.hookhigh) = sim.services.hookrange();
  sim.exec({0xB6, 0x90});
  EXPECT_EQ(sim.core.regs.a, 0x5A);
}

struct DataCase {
  const char* name;
  char access;
  std::uint16_t start, length;
  std::initializer_list<int> bytes;
  bool hit;
};

TEST(Bus, DataBreakpointsTakeTheLastAccess) {
  const DataCase cases[] = {
      {"inc write", 'W', 0x80, 1, {0x3C, 0x80}, true},
      {"inc read", 'R', 0x80, 1, {0x3C, 0x80}, false},
      {"lda read", 'R', 0x80, 1, {0xB6, 0x80}, true},
      {"lda any", 'A', 0x7F, 2, {0xB6, 0x80}, true},
      {"sta read", 'R', 0x80, 1, {0xB7, 0x80}, false},
      {"bset write", 'W', 0x80, 1, {0x10, 0x80}, true},
      {"bset read", 'R', 0x80, 1, {0x10, 0x80}, false},
      {"brset", 'A', 0x80, 1, {0x00, 0x80, 0x00}, false},
      {"jsr low byte", 'A', 0xFF, 1, {0xCD, 0x04, 0x00}, false},
      {"jsr high byte", 'W', 0xFE, 1, {0xCD, 0x04, 0x00}, true},
      {"swi cc", 'W', 0xFB, 1, {0x83}, true},
      {"range end", 'A', 0x70, 0x10, {0xB6, 0x80}, false},
  };
  for (const auto& c : cases) {
    BusSim sim;
    EventHeader other{nullptr, 'B', 'A', 0x80, 1};  // not a data event
    EventHeader event{&other, 'D', c.access, c.start, c.length};
    sim.head = &event;
    sim.exec(c.bytes);
    EXPECT_EQ(sim.core.lastdatahit == &event, c.hit) << c.name;
  }
}

TEST(Bus, RtiLastReadIsThePc) {
  BusSim sim;
  EventHeader event{nullptr, 'D', 'R', 0xFB, 1};  // the stacked CC
  sim.head = &event;
  sim.core.regs.sp = 0x3A;
  sim.exec({0x80});
  EXPECT_EQ(sim.core.lastdatahit, nullptr);
  event.start = 0xFE;
  sim.core.regs.sp = 0x3A;
  sim.exec({0x80});
  EXPECT_EQ(sim.core.lastdatahit, &event);
}

TEST(Bus, HitIsClearedBeforeEachInstruction) {
  BusSim sim;
  EventHeader event{nullptr, 'D', 'W', 0x80, 1};
  sim.head = &event;
  sim.exec({0xB7, 0x80});
  EXPECT_EQ(sim.core.lastdatahit, &event);
  sim.exec({0x9D});  // nop makes no bus access
  EXPECT_EQ(sim.core.lastdatahit, nullptr);
}

TEST(Bus, AccessTestAndSkipFlag) {
  Sim sim;
  std::vector<std::pair<int, int>> seen;
  sim.core.mem.accesstest = [](void* user, std::uint16_t a, int kind) {
    static_cast<std::vector<std::pair<int, int>>*>(user)->push_back({a, kind});
  };
  sim.core.mem.accessuser = &seen;
  sim.put(0x0200, {0xB7, 0x80});
  setpc(sim.core, 0x0200);
  sim.core.mem.accesson = true;
  sim.core.mem.skiponce = true;
  step(sim.core);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0x0201, 1}, {0x80, 2}}));
}

}  // namespace

namespace {

// The swap file goes away while pages are out in it: each page comes back intact, the
// failure is reported, and memory keeps every page resident from then on.
TEST(Memory, LostSwapFileKeepsMemoryCorrect) {
  Sim sim;
  auto& m = sim.core.mem;
  for (int page = 0; page < 128; ++page) m.pokebyte(static_cast<std::uint16_t>(page * 512 + 1), static_cast<std::uint8_t>(page));
  m.closeswap();
  for (int page = 0; page < 128; ++page)
    EXPECT_EQ(m.peekbyte(static_cast<std::uint16_t>(page * 512 + 1)), page) << page;
  EXPECT_TRUE(m.resident());
  std::string expected = "#error: seek error write\n";
  for (int evicted = 0; evicted < pagecount - framecount; ++evicted)
    expected += "#error: seek error read\n";
  EXPECT_EQ(sim.services.transcript, expected);
  for (int page = 0; page < 128; ++page)
    EXPECT_EQ(m.peekbyte(static_cast<std::uint16_t>(page * 512 + 1)), page) << page;
}

}  // namespace
