// The OS layer: Windows command-line splitting, starting a child and reading its status,
// private folders, path kinds and file-name extensions.
#include <gtest/gtest.h>

#include "support/process.h"
#include "tests/common/golden.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

TEST(SplitCmdLine, WindowsRuntimeRules) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  } cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"\"C:\\Program Files\\cp05\" -o \"x y.q\"", {"C:\\Program Files\\cp05", "-o", "x y.q"}},
      {"p a\\\\b \"c\\\\\" d", {"p", "a\\\\b", "c\\", "d"}},
      {"p \\\"q \"a\\\"b\"", {"p", "\"q", "a\"b"}},
      {"p \"a\"\"b\" c", {"p", "a\"b", "c"}},
      {"p \"\" x", {"p", "", "x"}},
      {"  p\t  a  ", {"p", "a"}},
      {"p a\"b c\"d", {"p", "ab cd"}},
  };
  for (const auto& c : cases) EXPECT_EQ(support::splitcmdline(c.line), c.args) << c.line;
}

TEST(SpawnWait, PassesArgumentsAndStatus) {
  testing_support::TempDir dir;
  std::string log = dir.file("args.txt");
  std::string line = "spawnprobe \"" + log + "\" 3 plain \"two words\" a\\\"q";
  auto status = support::spawnwait(SPAWNPROBE, line);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 3);
  EXPECT_EQ(testing_support::readfile(log), "plain\ntwo words\na\"q\n");
  EXPECT_FALSE(support::spawnwait(dir.file("no-such-program"), "no-such-program x"));
}

TEST(PrivateDir, MadeFreshAndRemoved) {
  testing_support::TempDir dir;
  auto first = support::makeprivatedir(dir.path());
  auto second = support::makeprivatedir(dir.path());
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_EQ(support::pathkind(*first), support::PathKind::directory);
  EXPECT_TRUE(support::removedir(*first));
  EXPECT_EQ(support::pathkind(*first), support::PathKind::missing);
  EXPECT_FALSE(support::makeprivatedir(dir.file("missing/below")));
}

TEST(PathSeparators, BothReadOneWritten) {
  EXPECT_EQ(support::lastpathsep("a/b\\c"), 3u);
  EXPECT_EQ(support::lastpathsep("a\\b/c"), 3u);
  EXPECT_EQ(support::lastpathsep("abc"), std::string::npos);
  EXPECT_TRUE(support::ispathsep('/') && support::ispathsep('\\'));
#ifdef _WIN32
  EXPECT_EQ(support::nativesep(), '\\');
#else
  EXPECT_EQ(support::nativesep(), '/');
#endif
  EXPECT_FALSE(support::selfpath().empty());
}

// Only a '.' after the last separator (either kind) starts an extension; the last one wins.
TEST(PathExtension, FoundAfterTheLastSeparatorOnly) {
  struct Case {
    const char* path;
    const char* replaced;
  };
  const Case cases[] = {
      {"m1.s", "m1.o"},          {"m1", "m1.o"},          {"a.b.c", "a.b.o"},         {"../m1", "../m1.o"},
      {"d.x/m1", "d.x/m1.o"},    {"d.x\\m1", "d.x\\m1.o"}, {"d\\m1.s", "d\\m1.o"},    {"m1.", "m1.o"},
      {"dir/.hidden", "dir/.o"}, {"", ".o"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(support::withextension(c.path, ".o"), c.replaced) << c.path;
  }
  EXPECT_EQ(support::extensiondot("d.x/m1"), std::string::npos);
  EXPECT_EQ(support::extensiondot("a.b.c"), 3u);
}

}  // namespace

TEST(SameFile, ComparesFilesNotNames) {
  testing_support::TempDir dir;
  std::string a = dir.file("a.s");
  std::string b = dir.file("b.s");
  testing_support::writefile(a, "x\n");
  testing_support::writefile(b, "x\n");
  EXPECT_TRUE(support::samefile(a, a));
  EXPECT_TRUE(support::samefile(a, dir.path() + "/./a.s"));
  EXPECT_FALSE(support::samefile(a, b));
  EXPECT_FALSE(support::samefile(a, dir.file("missing.s")));
  EXPECT_FALSE(support::samefile(dir.file("missing.s"), dir.file("missing.s")));
#ifndef _WIN32
  std::string link = dir.file("link.s");
  ASSERT_EQ(::symlink(a.c_str(), link.c_str()), 0);
  EXPECT_TRUE(support::samefile(a, link));
#endif
}
