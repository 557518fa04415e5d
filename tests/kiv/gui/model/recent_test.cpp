// The remembered load names and the recent-file list: the split at the last separator, the
// push order, the end at the first empty key, the longest Windows path taken whole and a
// longer one refused, and the load command line.
#include "kiv/gui/model/recent.h"

#include <gtest/gtest.h>

namespace {

using namespace kiv::shell;

Profile withRecent(std::vector<std::string> names) {
  Profile p;
  std::string text = "[Files]\n";
  for (std::size_t i = 0; i < names.size(); ++i) text += std::to_string(i + 1) + "=" + names[i] + "\n";
  p.parse(text);
  return p;
}

TEST(RecentFiles, PushOrder) {
  struct Case {
    std::vector<std::string> before;
    const char* pushed;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {{"A", "B", "C", "D", "E"}, "C", {"C", "A", "B", "D", "E"}},
      {{"A", "B", "C", "D", "E"}, "F", {"F", "A", "B", "C", "D"}},
      {{"A", "B", "C", "D", "E"}, "A", {"A", "B", "C", "D", "E"}},
      {{"A", "B"}, "a", {"a", "A", "B"}},  // case counts
      {{}, "A", {"A"}},
      {{"A", "", "C"}, "B", {"B", "A"}},  // the list ends at the first empty key
  };
  for (const Case& c : cases) {
    Profile p = withRecent(c.before);
    ASSERT_TRUE(pushrecentfile(p, c.pushed));
    EXPECT_EQ(recentfiles(p), c.after) << c.pushed;
  }
}

TEST(RecentFiles, LongestPathWholeLongerRefused) {
  std::string longest = "\\\\?\\C:\\" + std::string(kLongestPath - 7, 'n');
  ASSERT_EQ(longest.size(), kLongestPath);
  Profile p = withRecent({"A"});
  ASSERT_TRUE(pushrecentfile(p, longest));
  EXPECT_EQ(recentfiles(p), (std::vector<std::string>{longest, "A"}));
  EXPECT_EQ(recentfileof(p, 180), longest);
  EXPECT_FALSE(pushrecentfile(p, longest + "x"));
  EXPECT_FALSE(pushrecentfile(p, ""));
  EXPECT_EQ(recentfiles(p).size(), 2u);
  // A settings file edited by hand with a longer name: refused, never cut to another name.
  Profile edited = withRecent({longest + "x", "B"});
  EXPECT_TRUE(recentfiles(edited).empty());
  EXPECT_EQ(recentfileof(edited, 180), "ERROR.C");
}

TEST(RecentFiles, MenuTextsAndMissingKey) {
  Profile p = withRecent({"C:\\w\\app.h05", "b.h05"});
  EXPECT_EQ(recentmenutext(0, "C:\\w\\app.h05"), "&1 C:\\w\\app.h05");
  EXPECT_EQ(recentmenutext(4, "e"), "&5 e");
  EXPECT_EQ(recentfileof(p, 181), "b.h05");
  EXPECT_EQ(recentfileof(p, 184), "ERROR.C");
}

TEST(LoadNames, Remember) {
  Profile p;
  rememberload(p, "C:\\work\\app.h05", 1);
  EXPECT_EQ(p.get("Load", "File", "?"), "app.h05");
  EXPECT_EQ(p.get("Load", "Directory", "?"), "C:\\work");
  EXPECT_EQ(p.get("Load", "Index", "?"), "1");
  EXPECT_EQ(initialdirectory(p), "C:\\work\\");
  EXPECT_EQ(initialfile(p), "app.h05");
  rememberload(p, "\\\\srv\\my-dir\\a b.h05", 2);
  EXPECT_EQ(p.get("Load", "Directory", "?"), "\\\\srv\\my-dir");
  EXPECT_EQ(p.get("Load", "File", "?"), "a b.h05");
  rememberload(p, "app.h05", 0);
  EXPECT_EQ(p.get("Load", "Directory", "?"), "");
  EXPECT_EQ(initialdirectory(p), "");
  EXPECT_EQ(p.get("Load", "Index", "?"), "0");
}

TEST(LoadNames, CommandLineAndStartText) {
  EXPECT_EQ(loadcommand("C:\\Program Files\\a-b\\app.h05"), "load C:\\Program Files\\a-b\\app.h05");
  EXPECT_FALSE(loadcommand(""));
  EXPECT_FALSE(loadcommand("a\nquit"));
  EXPECT_FALSE(loadcommand(std::string(kLongestPath + 1, 'a')));
  EXPECT_TRUE(loadcommand(std::string(kLongestPath, 'a')));
  EXPECT_FALSE(starttext(""));
  EXPECT_EQ(starttext("0x100"), "0x100");
  EXPECT_EQ(starttext(std::string(300, '1'))->size(), kStartTextMax);
}

}  // namespace
