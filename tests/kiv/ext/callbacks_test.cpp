// The callback lists: order of calls, the arguments each list passes, removal during walks,
// handles that outlive their nodes, memory-hook ranges and dropping an owner's callbacks.
#include "kiv/ext/model/callbacks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakemodules.h"

namespace kiv::ext {
namespace {

using test::fn;

std::vector<std::string> calls;
Callbacks* lists = nullptr;
std::uint32_t selfhandle = 0;

void KIVCALL cyclea(std::uint32_t c) { calls.push_back("a " + std::to_string(c)); }
void KIVCALL cycleb(std::uint32_t c, std::uint32_t p) {
  calls.push_back("b " + std::to_string(c) + " " + std::to_string(p));
}
void KIVCALL valuea(std::uint32_t v) { calls.push_back("A " + std::to_string(v)); }
void KIVCALL valueb(std::uint32_t v) { calls.push_back("B " + std::to_string(v)); }
void KIVCALL named(const char* n, std::uint32_t v) { calls.push_back(std::string(n) + " " + std::to_string(v)); }
void KIVCALL hook(std::uint32_t a, std::uint32_t s, std::uint32_t k, std::uint32_t u) {
  calls.push_back("hook " + std::to_string(a) + " " + std::to_string(s) + " " + std::to_string(k) + " " +
                  std::to_string(u));
}
// Unregisters itself and registers a newcomer while the walk is on.
void KIVCALL selfremoving(std::uint32_t c) {
  calls.push_back("self " + std::to_string(c));
  lists->unregistercb(selfhandle);
  lists->registercb(cyclea);
}
// Reaches back into the program: a hook whose call makes another access, and removes itself.
void KIVCALL reentrant(std::uint32_t a, std::uint32_t, std::uint32_t k, std::uint32_t) {
  calls.push_back("outer " + std::to_string(a));
  lists->unregistermemhook(selfhandle);
  if (a == 0x10) lists->firememhooks(0x11, k, 1);
}

class CallbacksTest : public ::testing::Test {
 protected:
  Callbacks cb;
  void SetUp() override {
    calls.clear();
    lists = &cb;
  }
};

TEST_F(CallbacksTest, ListsCallNewestFirstWithTheirArguments) {
  cb.registercb(cyclea);
  cb.registercbparam(cycleb, 77);
  cb.firecb(1234);
  cb.registerplain(Plain::event, fn(valuea));
  cb.registerplain(Plain::event, fn(valueb));
  cb.fireevent(0x10005);  // the event number is 16 bits
  cb.registerplain(Plain::reset, fn(valuea));
  cb.firereset();
  cb.registerplain(Plain::status, fn(valuea));
  cb.firestatus(true);
  cb.firestatus(false);
  cb.registerplain(Plain::update, fn(valuea));
  cb.fireupdate(kUpdateRefresh);
  cb.registerplain(Plain::load, fn(named));
  cb.fireload("prog.h05", 1);
  cb.registerplain(Plain::session, fn(named));
  cb.firesession("s.ses", 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"b 1234 77", "a 1234", "B 5", "A 5", "A 0", "A 1", "A 0", "A 4",
                                             "prog.h05 1", "s.ses 0"}));
}

TEST_F(CallbacksTest, ListWideUnregisterRemovesEveryNodeOfThatListOnly) {
  cb.registerplain(Plain::event, fn(valuea));
  cb.registerplain(Plain::event, fn(valueb));
  cb.registerplain(Plain::status, fn(valuea));
  cb.unregisterplain(Plain::event);
  cb.fireevent(1);
  cb.firestatus(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"A 1"}));
  EXPECT_EQ(cb.nodecount(), 1u);  // the walk freed the removed nodes
}

TEST_F(CallbacksTest, AnOldHandleNeverNamesANewerCallback) {
  std::uint32_t old = cb.registercb(cyclea);
  cb.unregistercb(old);
  cb.firecb(1);  // frees the node
  std::uint32_t newer = cb.registercb(cyclea);
  EXPECT_NE(newer, old);
  EXPECT_NE(newer, 0u);
  cb.unregistercb(old);
  std::uint32_t hook1 = cb.registermemhook(0, 0, kHookRead, 0, hook);
  cb.unregistermemhook(hook1);
  cb.firememhooks(0, kHookRead, 1);
  cb.registermemhook(0, 0, kHookRead, 9, hook);
  cb.unregistermemhook(hook1);
  cb.unregistercb(hook1);  // a hook's handle does not name a per-instruction node either
  cb.firecb(2);
  cb.firememhooks(3, kHookRead, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a 2", "hook 3 1 1 9"}));
}

TEST_F(CallbacksTest, RemovalAndRegistrationDuringAWalkTakeEffectOnTheNextWalk) {
  cb.registercb(cyclea);
  selfhandle = cb.registercb(selfremoving);
  cb.firecb(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"self 1", "a 1"}));
  calls.clear();
  cb.firecb(2);  // the newcomer first, the removed node gone
  EXPECT_EQ(calls, (std::vector<std::string>{"a 2", "a 2"}));
  EXPECT_EQ(cb.nodecount(), 2u);
}

TEST_F(CallbacksTest, ANestedWalkLeavesRemovedNodesToTheOuterOne) {
  cb.registermemhook(0, 0, kHookRead, 5, hook);
  selfhandle = cb.registermemhook(0x10, 2, kHookRead, 0, reentrant);
  cb.firememhooks(0x10, kHookRead, 1);
  // The inner walk skips the removed hook without freeing it; the outer walk goes on.
  EXPECT_EQ(calls, (std::vector<std::string>{"outer 16", "hook 17 1 1 5", "hook 16 1 1 5"}));
  EXPECT_EQ(cb.nodecount(), 2u);
  cb.firememhooks(0x10, kHookRead, 1);
  EXPECT_EQ(cb.nodecount(), 1u);
}

struct HookCase {
  std::uint32_t start, length, flags, address, kind;
  bool called;
};

TEST_F(CallbacksTest, MemoryHooksMatchKindAndRange) {
  const HookCase cases[] = {
      {0x100, 0x10, kHookRead, 0x100, kHookRead, true},
      {0x100, 0x10, kHookRead, 0x10F, kHookRead, true},
      {0x100, 0x10, kHookRead, 0x110, kHookRead, false},  // end is outside
      {0x100, 0x10, kHookRead, 0x0FF, kHookRead, false},
      {0x100, 0x10, kHookRead, 0x100, kHookWrite, false},
      {0x100, 0x10, kHookRead | kHookWrite, 0x105, kHookWrite, true},
      {0x100, 0, kHookWrite, 0x1234, kHookWrite, true},  // length 0 watches every address
      {0xFFF0, 0x20, kHookRead, 0x0005, kHookRead, false},  // end computed in 32 bits, no wrap
      {0xFFF0, 0x20, kHookRead, 0xFFFF, kHookRead, true},
  };
  for (const HookCase& c : cases) {
    Callbacks one;
    calls.clear();
    one.registermemhook(c.start, c.length, c.flags, 42, hook);
    one.firememhooks(c.address, c.kind, 2);
    EXPECT_EQ(calls.size(), c.called ? 1u : 0u) << std::hex << c.start << " " << c.length << " " << c.address;
    if (c.called) {
      EXPECT_EQ(calls[0], "hook " + std::to_string(c.address) + " 2 " + std::to_string(c.kind) + " 42");
    }
  }
}

TEST_F(CallbacksTest, DroppingAnOwnerFreesItsCallbacksAtOnce) {
  cb.registerplain(Plain::update, fn(valuea));
  cb.setowner(7);
  cb.registercb(cyclea);
  cb.registermemhook(0, 0, kHookRead, 0, hook);
  cb.registerplain(Plain::update, fn(valueb));
  cb.setowner(0);
  cb.dropowner(7);
  EXPECT_EQ(cb.nodecount(), 1u);
  cb.fireupdate(2);
  cb.firecb(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"A 2"}));
}

}  // namespace
}  // namespace kiv::ext
