// The settings file layer: sections and keys without regard to case, value forms read as
// numbers, texts cut at the reader's limit, and writes that never lose the file.
#include "kiv/shared/profile.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/common/golden.h"

namespace {

using kiv::shell::Profile;
using testing_support::readfile;
using testing_support::TempDir;
using testing_support::writefile;

// Makes the temporary beside a settings file impossible to create (a directory holds its
// name) while it lives, so every write of that file fails.
class BlockedWrite {
 public:
  explicit BlockedWrite(const std::string& path) : temp_(path + ".new") {
    std::filesystem::create_directory(temp_);
  }
  ~BlockedWrite() { std::filesystem::remove(temp_); }

 private:
  std::string temp_;
};

TEST(Profile, SectionsAndKeysMatchWithoutCase) {
  Profile p;
  p.parse("; kept comment\n[Options]\nTile = Vertical \n\n[OPTIONS]\nAUTOCMD=yes\n[Colors]\nSource=0xff0000\n");
  EXPECT_EQ(p.get("options", "tile", "Cascade"), "Vertical");
  EXPECT_EQ(p.get("Options", "AutoCmd", "NO"), "yes");
  EXPECT_EQ(p.get("Options", "Missing", "dflt"), "dflt");
  EXPECT_EQ(p.get("Nowhere", "Tile", "dflt"), "dflt");
  // A key before any section belongs to none.
  p.parse("Tile=H\n[Options]\n");
  EXPECT_EQ(p.get("Options", "Tile", "C"), "C");
}

TEST(Profile, NumbersInEveryFormIgnoreWhatFollows) {
  struct Case {
    const char* value;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"0xff0000    /* Color for Source Highlight */", 0xFF0000},
      {"255", 255},
      {"-13", -13},
      {"0b101", 5},
      {"017", 15},
      {"  42    /* Left side of Main Window */", 42},
      {"abc", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    Profile p;
    p.parse(std::string("[S]\nk=") + c.value + "\n");
    EXPECT_EQ(p.number("S", "K", 7), c.expected) << c.value;
  }
  Profile p;
  EXPECT_EQ(p.number("S", "K", 7), 7);
}

TEST(Profile, TextsAreCutAtTheLimit) {
  Profile p;
  p.parse("[Load]\nFile=" + std::string(600, 'a') + "\n");
  EXPECT_EQ(p.get("Load", "File", "").size(), kiv::shell::kProfileText);
  EXPECT_EQ(p.get("Load", "File", "", 14).size(), 14u);
  EXPECT_EQ(p.get("Load", "Nope", std::string(600, 'b'), 20), std::string(20, 'b'));
}

TEST(Profile, NamesTooLongForTheirFieldAreRefused) {
  Profile p;
  p.parse("[Load]\nFile=" + std::string(510, 'a') + "\nDirectory=" + std::string(511, 'd') + "\n");
  EXPECT_EQ(p.name("Load", "File")->size(), 510u);
  EXPECT_FALSE(p.name("Load", "Directory"));  // one over: refused, not cut
  EXPECT_FALSE(p.name("Load", "Missing"));
  EXPECT_EQ(p.name("Load", "Directory", 511)->size(), 511u);
}

TEST(Profile, WritesGoToTheFileAtOnceAndReadBack) {
  TempDir dir;
  const std::string path = dir.file("KIVS05.INI");
  writefile(path, "; ours\n[Options]\nTile=FREE\n\n[Load]\nIndex=1\n");
  Profile p(path);
  ASSERT_TRUE(p.load());
  ASSERT_TRUE(p.set("OPTIONS", "VarFormat", "Full"));   // same section, other spelling
  ASSERT_TRUE(p.set("Options", "tile", "VERTICAL"));    // replaced where it stands
  ASSERT_TRUE(p.set("LayOut", "Save", "YES"));          // a new section at the end
  ASSERT_TRUE(p.remove("Load", "Index"));
  EXPECT_EQ(readfile(path),
            "; ours\n[Options]\nTile=VERTICAL\nVarFormat=Full\n\n[Load]\n[LayOut]\nSave=YES\n");
  Profile again(path);
  ASSERT_TRUE(again.load());
  EXPECT_EQ(again.text(), p.text());
}

TEST(Profile, MissingFileReadsEmptyAndIsMadeOnFirstWrite) {
  TempDir dir;
  Profile p(dir.file("KIVS05.INI"));
  ASSERT_TRUE(p.load());
  EXPECT_EQ(p.get("Options", "Tile", "Cascade"), "Cascade");
  ASSERT_TRUE(p.set("Options", "Tile", "FREE"));
  EXPECT_EQ(readfile(dir.file("KIVS05.INI")), "[Options]\nTile=FREE\n");
}

TEST(Profile, AFailedWriteLeavesTheOldFileWhole) {
  TempDir dir;
  const std::string path = dir.file("KIVS05.INI");
  writefile(path, "[Options]\nTile=FREE\n");
  BlockedWrite blocked(path);
  Profile p(path);
  ASSERT_TRUE(p.load());
  EXPECT_FALSE(p.set("Options", "Tile", "CASCADE"));
  EXPECT_EQ(readfile(path), "[Options]\nTile=FREE\n");
  EXPECT_EQ(p.get("Options", "Tile", ""), "CASCADE");  // kept in memory for the run
}

TEST(Profile, ABatchWritesTheFileOnceAtItsEnd) {
  TempDir dir;
  const std::string path = dir.file("KIVS05.INI");
  writefile(path, "[Options]\nTile=FREE\n");
  Profile p(path);
  ASSERT_TRUE(p.load());
  {
    Profile::Batch outer(p);
    ASSERT_TRUE(p.set("Options", "Tile", "VERTICAL"));
    {
      Profile::Batch inner(p);
      ASSERT_TRUE(p.set("LayOut", "Save", "NO"));
    }
    EXPECT_EQ(readfile(path), "[Options]\nTile=FREE\n");  // still held by the outer batch
    ASSERT_TRUE(outer.commit());
    EXPECT_EQ(readfile(path), "[Options]\nTile=VERTICAL\n[LayOut]\nSave=NO\n");
  }
  // A batch whose write fails reports it and leaves the old file whole.
  BlockedWrite blocked(path);
  Profile::Batch failing(p);
  ASSERT_TRUE(p.set("Options", "Tile", "CASCADE"));
  EXPECT_FALSE(failing.commit());
  EXPECT_EQ(readfile(path), "[Options]\nTile=VERTICAL\n[LayOut]\nSave=NO\n");
}

// Others write the file between our writes (an extension keeps its section there through
// the system's profile functions): a write starts from the file as it is then, and a read
// sees it once it changed.
TEST(Profile, WritesKeepWhatOthersWroteMeanwhile) {
  struct Case {
    const char* name;
    const char* external;  // the file after the other writer, between our load and our write
    bool batch;            // our write is a batch of two settings
    const char* expected;
  };
  const Case cases[] = {
      {"a section of its own", "[Options]\nTile=FREE\n[MyExt]\nLevel=3\n", false,
       "[Options]\nTile=VERTICAL\n[MyExt]\nLevel=3\n"},
      {"a key of its own in our section", "[Options]\nTile=FREE\nMyKey=on\n", false,
       "[Options]\nTile=VERTICAL\nMyKey=on\n"},
      {"a key of ours that we do not write", "[Options]\nTile=FREE\nPath=c:\\src\n", false,
       "[Options]\nTile=VERTICAL\nPath=c:\\src\n"},
      {"the key we write: ours wins", "[Options]\nTile=HORIZONTAL\n", false, "[Options]\nTile=VERTICAL\n"},
      {"a section removed", "", false, "[Options]\nTile=VERTICAL\n"},
      {"during a batch", "[Options]\nTile=FREE\n[MyExt]\nLevel=3\n", true,
       "[Options]\nTile=VERTICAL\n[MyExt]\nLevel=3\n[LayOut]\nSave=NO\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.file("KIVS05.INI");
    writefile(path, "[Options]\nTile=FREE\n");
    Profile p(path);
    ASSERT_TRUE(p.load());
    if (c.batch) {
      Profile::Batch batch(p);
      ASSERT_TRUE(p.set("Options", "Tile", "VERTICAL"));
      writefile(path, c.external);
      ASSERT_TRUE(p.set("LayOut", "Save", "NO"));
      ASSERT_TRUE(batch.commit());
    } else {
      writefile(path, c.external);
      ASSERT_TRUE(p.set("Options", "Tile", "VERTICAL"));
    }
    EXPECT_EQ(readfile(path), c.expected) << c.name;
  }
}

TEST(Profile, ReadsSeeTheFileAsOthersLeftIt) {
  TempDir dir;
  const std::string path = dir.file("KIVS05.INI");
  writefile(path, "[Options]\nTile=FREE\n");
  Profile p(path);
  ASSERT_TRUE(p.load());
  EXPECT_FALSE(p.has("MyExt", "Level"));
  writefile(path, "[Options]\nTile=VERTICAL\n[MyExt]\nLevel=12345\n");
  EXPECT_EQ(p.get("Options", "Tile", ""), "VERTICAL");
  EXPECT_EQ(p.number("MyExt", "Level", 0), 12345);
  // A setting of ours held by a batch stays ours while the file changes under it.
  Profile::Batch batch(p);
  ASSERT_TRUE(p.set("Options", "Tile", "CASCADE"));
  writefile(path, "[Options]\nTile=HORIZONTAL\nPath=src\n");
  EXPECT_EQ(p.get("Options", "Tile", ""), "CASCADE");
  EXPECT_EQ(p.get("Options", "Path", ""), "src");
}

}  // namespace
