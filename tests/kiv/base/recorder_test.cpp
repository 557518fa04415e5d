// The recording stand-in's stack lines and pump count, which the run loops keep cheap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiv/base/recorder.h"

namespace {

using namespace kiv;

std::vector<std::string> stacklines(const RecordingServices& r) {
  return {r.stackentries.begin(), r.stackentries.begin() + static_cast<long>(r.stackdepth)};
}

// Entries dropped and pushed again reuse their places: each push's text shows, whatever was
// there before, and the second context's calls leave the first's lines alone.
TEST(Recorder, StackLinesFollowPushesAndDrops) {
  RecordingServices r;
  r.pushframeentry(0, "main()");
  r.pushframeentry(0, "f(a=1)");
  r.pushframeentry(1, "isr()");
  EXPECT_EQ(stacklines(r), (std::vector<std::string>{"main()", "f(a=1)"}));
  r.dropframeentry(0);
  r.pushframeentry(0, "g()");
  EXPECT_EQ(stacklines(r), (std::vector<std::string>{"main()", "g()"}));
  r.dropframeentry(0);
  r.pushframeentry(0, "g()");
  r.pushframeentry(0, "h(long text beyond a short string)");
  EXPECT_EQ(stacklines(r), (std::vector<std::string>{"main()", "g()", "h(long text beyond a short string)"}));
  r.dropframeentry(1);
  for (int i = 0; i < 4; ++i) r.dropframeentry(0);
  EXPECT_TRUE(stacklines(r).empty());
  r.pushframeentry(0, "k()");
  EXPECT_EQ(stacklines(r), (std::vector<std::string>{"k()"}));
}

// The run loops' pump counts inline while no call is set, and calls it while one is; the
// count goes on in both cases.
TEST(Recorder, RunPumpCountsAndCallsTheSetCall) {
  RecordingServices r;
  CoreServices& s = r;
  s.runpump();
  s.pump();
  EXPECT_EQ(r.pumps, 2);
  int calls = 0;
  r.setonpump([&] { ++calls; });
  s.runpump();
  s.pump();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(r.pumps, 4);
  r.setonpump(nullptr);
  s.runpump();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(r.pumps, 5);
}

}  // namespace
