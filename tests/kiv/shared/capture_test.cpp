// Capture buffers (precedence, segments, bounded at their end), the sink's routing, the
// command line read at Enter, the output count that clears the edit, and the history.
#include "kiv/shared/capture.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

using namespace kiv::shell;

TEST(Capture, BufferOneTakesOutputUntilItStops) {
  CaptureSet set;
  EXPECT_EQ(set.taking(), nullptr);
  set.number(2).startsegment();
  set.number(1).start();
  set.taking()->append("monitor");
  EXPECT_EQ(set.number(1).text(), "monitor");
  set.number(3).start();
  set.taking()->append("+");
  EXPECT_EQ(set.number(1).text(), "monitor+");
  set.number(1).stop();
  set.taking()->append("frame");
  EXPECT_EQ(set.number(3).text(), "frame");
  set.number(3).stop();
  set.taking()->append("popup");
  EXPECT_EQ(set.number(2).text(), "popup");
  set.number(2).stop();
  EXPECT_EQ(set.taking(), nullptr);
}

TEST(Capture, SegmentsFollowEachOtherOneByteApart) {
  CaptureBuffer b;
  const char* base = b.rewind();
  const char* first = b.startsegment();
  EXPECT_EQ(first, base + 1);
  b.append("abc");
  const char* second = b.startsegment();
  EXPECT_EQ(second, first + 4);  // one byte after the end of the first
  b.append("de");
  EXPECT_STREQ(first, "abc");
  EXPECT_STREQ(second, "de");
  EXPECT_EQ(b.rewind(), base);
  EXPECT_STREQ(base, "");
}

TEST(Capture, LongAnswersAreCutAtTheBufferEnd) {
  CaptureBuffer b;
  const char* start = b.start();
  std::string big(kCaptureSize + 500, 'x');
  b.append(big.substr(0, 100));
  EXPECT_FALSE(b.cut());
  b.append(big);
  EXPECT_TRUE(b.cut());
  EXPECT_EQ(b.used(), kCaptureSize - 1);
  EXPECT_EQ(std::strlen(start), kCaptureSize - 1);  // still terminated inside the buffer
  b.append("more");
  EXPECT_EQ(b.used(), kCaptureSize - 1);
  // A new segment in a full buffer is empty and still inside it.
  const char* seg = b.startsegment();
  EXPECT_STREQ(seg, "");
  EXPECT_LT(seg, start + kCaptureSize);
  b.append("y");
  EXPECT_STREQ(seg, "");
  EXPECT_FALSE(b.start() == nullptr);
  EXPECT_FALSE(b.cut());  // a fresh start forgets the cut
}

TEST(Capture, SinkRouting) {
  struct Case {
    bool open, autoWindow, redirecting;
    SinkRoute route;
  };
  const Case cases[] = {
      {true, false, false, {false, true, false}},
      {true, false, true, {false, true, true}},
      {false, false, false, {false, false, false}},
      // Redirected output is written even while the command window is closed.
      {false, false, true, {false, false, true}},
      {false, true, false, {true, true, false}},
      {false, true, true, {true, true, true}},
  };
  for (const Case& c : cases) {
    SinkRoute r = routeoutput(c.open, c.autoWindow, c.redirecting);
    EXPECT_EQ(r.openwindow, c.route.openwindow);
    EXPECT_EQ(r.towindow, c.route.towindow);
    EXPECT_EQ(r.toredirect, c.route.toredirect);
  }
}

TEST(CommandWindow, LineReadAtEnter) {
  EXPECT_EQ(commandfromline("Kiv>old\r\nKiv>go"), "go");
  EXPECT_EQ(commandfromline("Kiv>"), "");
  EXPECT_EQ(commandfromline("print 1"), "print 1");
  EXPECT_EQ(commandfromline("Kiv>" + std::string(2000, 'a')), std::string(kCommandLineMax - 4, 'a'));
}

TEST(CommandWindow, OutputSplitsAtNewlinesAndClearsAfterTheLimit) {
  OutputCounter out;
  auto steps = out.write("one\ntwo\npart");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0], (EditStep{false, "one", true}));
  EXPECT_EQ(steps[2], (EditStep{false, "part", false}));
  EXPECT_EQ(out.count(), 10u);
  out.write(std::string(kClearAfter - 11, 'x'));
  EXPECT_EQ(out.count(), kClearAfter - 1);
  EXPECT_FALSE(out.write("y\n")[0].replaceall);  // below the limit before this line
  auto cleared = out.write("z\n");
  EXPECT_TRUE(cleared[0].replaceall);
  EXPECT_EQ(out.count(), 1u);
}

TEST(CommandWindow, HistoryKeepsTwentyNewestFirst) {
  CommandHistory h;
  EXPECT_FALSE(h.older());
  for (int i = 1; i <= 21; ++i) h.add("cmd" + std::to_string(i));
  EXPECT_EQ(h.size(), kHistoryMax);
  EXPECT_EQ(h.entries().back(), "cmd2");  // the oldest was dropped
  EXPECT_EQ(*h.older(), "cmd21");
  EXPECT_FALSE(h.newer());
  int ups = 1;
  while (h.older()) ++ups;
  EXPECT_EQ(ups, 20);
  EXPECT_EQ(*h.newer(), "cmd3");
  h.add("go");
  EXPECT_EQ(*h.older(), "go");
}

TEST(CommandWindow, LinesTypedAheadWaitInOrderAndEachOnce) {
  TypedAhead a;
  EXPECT_FALSE(a.waiting());
  for (char ch : std::string("monit spinz")) a.type(ch);
  EXPECT_TRUE(a.erase());
  a.type('s');
  a.enter();
  a.enter("break add()");  // typed after a prompt that could not run it yet
  for (char ch : std::string("go")) a.type(ch);
  a.enter();
  a.enter();  // an empty line: it answers a prompt
  for (char ch : std::string("eva")) a.type(ch);
  EXPECT_EQ(a.next(), "monit spins");
  EXPECT_EQ(a.next(), "break add()");
  EXPECT_EQ(a.next(), "go");
  EXPECT_TRUE(a.waiting());
  EXPECT_EQ(a.next(), "");
  EXPECT_FALSE(a.waiting());
  EXPECT_EQ(a.next(), "");  // nothing waits: nothing runs twice
  // The line being typed follows what was typed after a prompt that went away.
  a.putback("x = ");
  EXPECT_EQ(a.line(), "x = eva");
  EXPECT_EQ(a.takeline(), "x = eva");
  EXPECT_EQ(a.line(), "");
  EXPECT_FALSE(a.erase());
}

TEST(CommandWindow, LinesTypedAheadKeepTheLengthOfALine) {
  TypedAhead a;
  for (std::size_t i = 0; i < kCommandLineMax; ++i) EXPECT_TRUE(a.type('a'));
  EXPECT_FALSE(a.type('b'));
  a.putback("more");
  EXPECT_EQ(a.line().size(), kCommandLineMax);
  a.enter();
  a.enter(std::string(kCommandLineMax + 5, 'c'));
  EXPECT_EQ(a.next(), std::string(kCommandLineMax, 'a'));
  EXPECT_EQ(a.next(), std::string(kCommandLineMax, 'c'));
  a.type('z');
  a.putback(std::string(kCommandLineMax, 'p'));
  EXPECT_EQ(a.line().size(), kCommandLineMax);
  EXPECT_EQ(a.line().back(), 'z');
}

}  // namespace
