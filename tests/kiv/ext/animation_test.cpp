// The animation link against stand-in DLLs: where it is loaded from, when it is dropped,
// Connect and Disconnect, and the notifications of a run.
#include "kiv/ext/model/animation.h"

#include <gtest/gtest.h>

#include "fakemodules.h"

namespace kiv::ext {
namespace {

using test::calllog;
using test::fn;

int initresult = 1;
int commresult = 1;
// Filled by amcinit in the order instance, module, frame. Nothing clears it between tests, so it
// means something only after an init in the same test.
void* initargs[3];

int KIVCALL amcinit(void* instance, void* module, void* frame) {
  calllog().push_back("init");
  initargs[0] = instance, initargs[1] = module, initargs[2] = frame;
  return initresult;
}
// The comma operator logs the call before commresult is returned, so a refused attempt shows in
// the log as well.
int KIVCALL amccomm() { return calllog().push_back("comminit"), commresult; }
void KIVCALL amcclose() { calllog().push_back("close"); }
void KIVCALL amcrunning() { calllog().push_back("running"); }
void KIVCALL amcstopped() { calllog().push_back("stopped"); }
void KIVCALL amcbkpt(std::uint32_t n) { calllog().push_back("bkpt " + std::to_string(n)); }

constexpr const char* kProgram = "C:\\tools\\kiv\\kiv.exe";
// Same folder as kProgram. The fake host finds modules by exact path, so a link that asked for the
// bare file name would get nullptr.
constexpr const char* kDll = "C:\\tools\\kiv\\kivamc.dll";

class AnimationTest : public ::testing::Test {
 protected:
  // Held by the fixture so that it outlives the link of each test, which still unloads its module
  // through the host when it is destroyed.
  test::FakeAnimationHost host;
  int instance = 0, frame = 0;
  void SetUp() override {
    calllog().clear();
    initresult = commresult = 1;
    host.modules[kDll].entries = {{"_AMC_Init", fn(amcinit)},         {"_AMC_Close", fn(amcclose)},
                                  {"_AMC_Running", fn(amcrunning)},   {"_AMC_Stopped", fn(amcstopped)},
                                  {"_AMC_CommInit", fn(amccomm)},     {"_AMC_BkptCheck", fn(amcbkpt)}};
  }
  void start(AnimationLink& link) { link.load(kProgram, &instance, &frame); }
};

TEST_F(AnimationTest, TheDllIsLoadedByItsFullPathAndToldOfARunInOrder) {
  AnimationLink link(host);
  start(link);
  ASSERT_TRUE(link.linked());
  EXPECT_EQ(host.log, (std::vector<std::string>{std::string("load ") + kDll}));
  EXPECT_EQ(host.menus, 1);
  EXPECT_EQ(initargs[0], &instance);
  EXPECT_EQ(initargs[1], &host.modules[kDll]);
  EXPECT_EQ(initargs[2], &frame);
  link.running();
  // Only the low 16 bits reach the DLL: 0x10003 is logged as "bkpt 3".
  link.bkptcheck(0x10003);
  link.stopped();
  EXPECT_EQ(calllog(), (std::vector<std::string>{"init", "running", "bkpt 3", "stopped"}));
}

TEST_F(AnimationTest, WithoutTheDllThereIsNoMenuAndNothingHappens) {
  host.modules.clear();
  AnimationLink link(host);
  start(link);
  link.connect();
  link.running();
  link.bkptcheck(1);
  link.disconnect();
  EXPECT_EQ(host.menus, 0);
  EXPECT_FALSE(link.linked());
  EXPECT_TRUE(calllog().empty());
}

struct DropCase {
  const char* name;
  const char* missing;  // entry point left out, or none
  int init;
};

TEST_F(AnimationTest, ARefusingOrIncompleteDllIsDroppedButItsMenuStays) {
  const DropCase cases[] = {{"init returns 0", nullptr, 0},
                            {"no _AMC_Init", "_AMC_Init", 1},
                            {"no _AMC_BkptCheck", "_AMC_BkptCheck", 1},
                            {"no _AMC_Close", "_AMC_Close", 1}};
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Run again by hand for each case: it brings back the entry point that the case before erased
    // and sets both results to 1. It leaves the host's log and menu count alone, so these are
    // reset separately.
    SetUp();
    host.log.clear();
    host.menus = 0;
    initresult = c.init;
    if (c.missing) host.modules[kDll].entries.erase(c.missing);
    {
      // The inner block destroys the link before live is checked again: a second unload of the
      // dropped module would take the count to -1.
      AnimationLink link(host);
      start(link);
      EXPECT_FALSE(link.linked());
      EXPECT_EQ(host.menus, 1);
      EXPECT_EQ(host.live, 0);  // unloaded at once
      calllog().clear();
      link.connect();
      link.running();
      link.bkptcheck(2);
      link.stopped();
      link.disconnect();
      EXPECT_FALSE(link.connected());
      EXPECT_TRUE(calllog().empty());
    }
    EXPECT_EQ(host.live, 0);
  }
}

TEST_F(AnimationTest, ConnectCallsCommInitUntilItAgreesAndDisconnectAlwaysCloses) {
  AnimationLink link(host);
  start(link);
  calllog().clear();
  link.disconnect();  // closes although never connected
  commresult = 0;
  link.connect();
  link.connect();
  EXPECT_FALSE(link.connected());
  commresult = 1;
  link.connect();
  // The third attempt was accepted, so this call must not reach the DLL: four connects after the
  // first close give three comminit entries.
  link.connect();
  EXPECT_TRUE(link.connected());
  link.disconnect();
  EXPECT_FALSE(link.connected());
  EXPECT_EQ(calllog(), (std::vector<std::string>{"close", "comminit", "comminit", "comminit", "close"}));
}

TEST_F(AnimationTest, TheDllIsUnloadedAtExitWithoutClose) {
  {
    AnimationLink link(host);
    start(link);
    calllog().clear();
  }
  EXPECT_EQ(host.live, 0);
  EXPECT_TRUE(calllog().empty());
}

}  // namespace
}  // namespace kiv::ext
