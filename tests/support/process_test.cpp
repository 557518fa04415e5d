// The OS layer: Windows command-line splitting, starting a child and reading its status,
// private folders and their holds, path kinds, file identity and file-name extensions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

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

// A tool that aborts (an exception nothing catches, a failed check) leaves no new file beside
// its output, and still ends as a crash, with the abort's status: a fault is seen as one.
TEST(SpawnWait, AbortOfAToolLeavesNoNewFile) {
  testing_support::TempDir dir;
  testing_support::writefile(dir.file("out.txt"), "old");
  auto status = support::spawnwait(SPAWNPROBE, "spawnprobe \"" + dir.file("out.txt") + "\" abort");
  ASSERT_TRUE(status);
  EXPECT_NE(*status, 0);
  EXPECT_NE(*status, 97) << "the probe could not open its output";
  EXPECT_FALSE(support::endedbysignal(*status)) << *status;
  EXPECT_EQ(testing_support::readfile(dir.file("out.txt")), "old");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, std::vector<std::string>{"out.txt"});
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

// A private folder that a process held and holds no more is what a killed run left: it goes,
// with what it holds. One that is held, one that never had a hold, and one that is not named
// as private folders are stay; a hold given up removes its own lock file.
TEST(PrivateDir, AbandonedOnesAreRemovedHeldOnesStay) {
  testing_support::TempDir dir;
  auto held = support::makeprivatedir(dir.path());
  auto abandoned = support::makeprivatedir(dir.path());
  auto neverheld = support::makeprivatedir(dir.path());
  ASSERT_TRUE(held && abandoned && neverheld);
  support::DirHold hold;
  ASSERT_TRUE(hold.take(*held));
  EXPECT_FALSE(support::DirHold().take(*held));  // one hold to a folder
  const std::string lock = std::string(1, support::nativesep()) + "hc05.lock";
  for (const std::string& folder : {*held, *abandoned, *neverheld})
    testing_support::writefile(folder + support::nativesep() + "cc05.qv1", "temporary\n");
  // The lock file of a holder that is gone: there, and locked by no one.
  testing_support::writefile(*abandoned + lock, "");
  std::string other = dir.file("hc05other");
  std::filesystem::create_directory(other);
  testing_support::writefile(other + lock, "");

  support::removeabandoneddirs(dir.path());
  EXPECT_EQ(support::pathkind(*abandoned), support::PathKind::missing);
  EXPECT_EQ(support::pathkind(*held + lock), support::PathKind::file);
  EXPECT_EQ(support::pathkind(*held + support::nativesep() + "cc05.qv1"), support::PathKind::file);
  EXPECT_EQ(support::pathkind(*neverheld + support::nativesep() + "cc05.qv1"), support::PathKind::file);
  EXPECT_EQ(support::pathkind(other + lock), support::PathKind::file);

  hold.release();
  EXPECT_EQ(support::pathkind(*held + lock), support::PathKind::missing);
  hold.release();  // again: nothing
}

// Two names are one file when they reach one existing file, or, for files still to be made,
// when they name one place by any spelling.
TEST(SamePath, OneFileByAnySpelling) {
  testing_support::TempDir dir;
  std::filesystem::create_directory(dir.file("sub"));
  testing_support::writefile(dir.file("a.s"), "x\n");
  const std::string sep(1, support::nativesep());
  EXPECT_TRUE(support::samepath(dir.file("new.i"), dir.file("new.i")));
  EXPECT_TRUE(support::samepath(dir.file("new.i"), dir.path() + sep + "." + sep + "new.i"));
  EXPECT_TRUE(support::samepath(dir.file("new.i"), dir.path() + sep + "sub" + sep + ".." + sep + "new.i"));
  EXPECT_TRUE(support::samepath(dir.file("a.s"), dir.path() + sep + "sub" + sep + ".." + sep + "a.s"));
  EXPECT_FALSE(support::samepath(dir.file("new.i"), dir.file("other.i")));
  EXPECT_FALSE(support::samepath(dir.file("new.i"), dir.file("sub") + sep + "new.i"));
#ifndef _WIN32
  // Through a link to a folder, to a file not made yet.
  std::filesystem::create_directory_symlink(dir.file("sub"), dir.file("via"));
  EXPECT_TRUE(support::samepath(dir.file("sub") + "/new.i", dir.file("via") + "/new.i"));
  // A link to a file not made yet is that file, also through a link of its own and from
  // another folder; a loop of links is no file but its own name.
  std::filesystem::create_symlink("new.o", dir.file("a.ls"));
  std::filesystem::create_symlink("../a.ls", dir.file("sub/b.ls"));
  EXPECT_TRUE(support::samepath(dir.file("a.ls"), dir.file("new.o")));
  EXPECT_TRUE(support::samepath(dir.file("sub/b.ls"), dir.file("new.o")));
  EXPECT_TRUE(support::samepath(dir.file("via/b.ls"), dir.path() + "/sub/../new.o"));
  EXPECT_FALSE(support::samepath(dir.file("a.ls"), dir.file("sub/new.o")));
  EXPECT_EQ(support::landing("via/../x"), support::landing("x"));
  std::filesystem::create_symlink("loop2", dir.file("loop1"));
  std::filesystem::create_symlink("loop1", dir.file("loop2"));
  EXPECT_FALSE(support::samepath(dir.file("loop1"), dir.file("new.o")));
  EXPECT_TRUE(support::samepath(dir.file("loop1"), dir.file("loop1")));
  // Hard links of one file are one file by their keys.
  std::filesystem::create_hard_link(dir.file("a.s"), dir.file("hard.s"));
  EXPECT_EQ(support::pathkey(dir.file("a.s")), support::pathkey(dir.file("hard.s")));
#endif
}

// A private folder is held while its holder lives: by this process too, through another open.
TEST(PrivateDir, HeldWhileItsHolderLives) {
  testing_support::TempDir dir;
  auto folder = support::makeprivatedir(dir.path());
  ASSERT_TRUE(folder);
  EXPECT_FALSE(support::heldprivatedir(*folder));
  {
    support::DirHold hold;
    ASSERT_TRUE(hold.take(*folder));
    EXPECT_TRUE(support::heldprivatedir(*folder));
  }
  EXPECT_FALSE(support::heldprivatedir(*folder));
  EXPECT_FALSE(support::heldprivatedir(dir.path()));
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
