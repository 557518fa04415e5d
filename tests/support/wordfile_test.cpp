// CountdownTable order and growth, word files, path lists, records and byte order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "support/nodes.h"
#include "support/process.h"
#include "support/wordfile.h"
#include "tests/common/golden.h"

namespace {

using support::CountdownTable;
using testing_support::TempDir;
using testing_support::writefile;

// Gives the words in the order of entries(), which the tests expect to be the order of insertion
// even though the first word sits in the highest slot.
std::vector<std::string> texts(const CountdownTable& table) {
  std::vector<std::string> out;
  for (const auto& word : table.entries()) out.push_back(word.text);
  return out;
}

// Slots are numbered up to the capacity and the first word takes the highest: with two slots A
// lands in slot 2. A full table refuses a word by returning false and does not grow by itself;
// growtable makes 2 slots 4, moves A from slot 2 to slot 4 and leaves the two free slots for later
// words.
TEST(CountdownTable, FillsFromTheTopAndGrows) {
  CountdownTable table(2);
  EXPECT_TRUE(table.insert({"A"}));
  EXPECT_TRUE(table.insert({"B"}));
  EXPECT_FALSE(table.insert({"C"}));
  EXPECT_EQ(table.slot(2).text, "A");
  support::growtable(table);
  EXPECT_EQ(table.capacity(), 4);
  EXPECT_EQ(table.freecount(), 2);
  EXPECT_EQ(table.slot(4).text, "A");  // same distance from the top
  EXPECT_TRUE(table.insert({"C"}));
  EXPECT_EQ(texts(table), (std::vector<std::string>{"A", "B", "C"}));
}

// Each word is paired with the number of the line it stood on. A null message means the read must
// succeed; a "%s" in a message stands for the file's path, which is known only at run time.
struct WordCase {
  const char* text;
  std::vector<std::pair<std::string, int>> words;  // empty: expect `message`
  const char* message;
};

TEST(ReadWords, Table) {
  WordCase cases[] = {
      {"x \"a b\" c\n", {{"x", 1}, {"a b", 1}, {"c", 1}}, nullptr},
      {"# only a comment\n\n   \nab#cd\nab #cd\n", {{"ab#cd", 4}, {"ab", 5}}, nullptr},
      {"'q \"x' y\r\nlast", {{"q \"x", 1}, {"y", 1}, {"last", 2}}, nullptr},
      {"# nothing\n\n", {}, "no command found in %s"},
      {"x \"a b c\n", {}, "unmatched \" in: x \"a b c"},
  };
  TempDir dir;
  std::string path = dir.file("words.qvf");
  for (const auto& c : cases) {
    writefile(path, c.text);
    std::vector<support::FileWord> words;
    auto message = support::readwords(path, words);
    if (c.message) {
      std::string expected = c.message;
      if (auto at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, path);
      EXPECT_EQ(message.value_or("(none)"), expected) << c.text;
      continue;
    }
    // The message is dereferenced only when the assertion fails, and then there is one.
    ASSERT_FALSE(message) << *message;
    std::vector<std::pair<std::string, int>> got;
    for (const auto& word : words) got.emplace_back(word.text, word.number);
    EXPECT_EQ(got, c.words) << c.text;
  }
}

TEST(ReadWords, LongLinesAreRefusedNotOverrun) {
  TempDir dir;
  std::string path = dir.file("long.qvf");
  std::vector<support::FileWord> words;
  // 10237 characters and the newline fit; one more does not.
  writefile(path, "a\n" + std::string(support::kMaxWordLine - 1, 'w') + "\n");
  EXPECT_FALSE(support::readwords(path, words));
  writefile(path, "a\r\n" + std::string(support::kMaxWordLine - 1, 'w') + "\r\n");  // CR LF is one newline
  EXPECT_FALSE(support::readwords(path, words));
  // One character over the limit. The short line before it makes the expected number 2, so the
  // count of lines is tested as well.
  writefile(path, "a\n" + std::string(support::kMaxWordLine, 'w') + "\nb\n");
  EXPECT_EQ(support::readwords(path, words).value_or(""), "line 2 too long in file " + path);
  // No newline at all: the limit must hold before any end of line is found.
  writefile(path, std::string(100000, 'w'));
  EXPECT_EQ(support::readwords(path, words).value_or(""), "line 1 too long in file " + path);
  EXPECT_EQ(support::readwords(dir.file("missing"), words).value_or(""), "can't open file " + dir.file("missing"));
}

// A word file is read up to a size, and a line only until it is too long: a name that gives
// bytes without end (a device, a pipe) ends the reading with the message, not the memory.
TEST(ReadWords, ReadingIsBounded) {
  TempDir dir;
  std::string path = dir.file("big.qvf");
  std::vector<support::FileWord> words;
  // Grows to the largest multiple of three bytes within kMaxWordFile, one word to a line, so three
  // bytes more must pass the limit.
  std::string lines;
  while (lines.size() + 3 <= support::kMaxWordFile) lines += "-l\n";
  writefile(path, lines);
  EXPECT_FALSE(support::readwords(path, words));
  EXPECT_EQ(words.size(), lines.size() / 3);
  writefile(path, lines + "-l\n");
  EXPECT_EQ(support::readwords(path, words).value_or(""), "file " + path + " too large");
#ifndef _WIN32
  // Zero bytes without a newline, so the limit on a line is reached before the one on the file.
  EXPECT_EQ(support::readwords("/dev/zero", words).value_or(""), "line 1 too long in file /dev/zero");
#endif
}

TEST(ExpandPaths, DirectoriesFilesAndMissingPaths) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("inc"));
  std::filesystem::create_directory(dir.file("lib"));
  writefile(dir.file("list.txt"), "one two\n'three four'\n");
  CountdownTable table(2);
  table.insert({dir.file("inc") + "/"});
  table.insert({dir.file("missing")});
  // Both slots are taken by now, and insert would refuse the next word without a sign here, since
  // its result is not looked at.
  support::growtable(table);
  table.insert({dir.file("list.txt")});
  table.insert({dir.file("lib")});
  // A folder stays, without its trailing separator; a missing path is dropped; a file gives way to
  // the words in it. Five words result, too many for the four slots of the grown table, so the
  // result doubles to eight.
  CountdownTable result = support::expandpaths(table);
  EXPECT_EQ(texts(result), (std::vector<std::string>{dir.file("inc"), "one", "two", "three four", dir.file("lib")}));
  EXPECT_EQ(result.capacity(), 8);  // grew past the table it was given
}

TEST(EnvPaths, SplitsAtSemicolons) {
  CountdownTable table;
#ifdef _WIN32
  _putenv("HC05_TEST_PATHS=a;;b\\");
#else
  setenv("HC05_TEST_PATHS", "a;;b\\", 1);
#endif
  // The empty part between two separators is kept as an empty word, a trailing backslash is cut
  // off, and an unset variable adds nothing.
  support::envpaths(table, "HC05_TEST_PATHS");
  support::envpaths(table, "HC05_TEST_UNSET_VARIABLE");
  EXPECT_EQ(texts(table), (std::vector<std::string>{"a", "", "b"}));

  // Three parts do not fit two slots. envpaths does not grow the table but ends the run, which
  // runguarded turns into status 1 in place of the lambda's 0.
  CountdownTable small(2);
  int status = support::runguarded([&] {
    support::envpaths(small, "HC05_TEST_PATHS");
    return 0;
  });
  EXPECT_EQ(status, 1);
}

// A Linux user writes a list as PATH is written, with ':'; ';' separates as well. On Windows
// a ':' belongs to a drive's name.
TEST(EnvPaths, SplitsAtColonsOnLinux) {
  CountdownTable table;
#ifdef _WIN32
  _putenv("HC05_TEST_PATHS=C:\\inc;d");
  support::envpaths(table, "HC05_TEST_PATHS");
  EXPECT_EQ(texts(table), (std::vector<std::string>{"C:\\inc", "d"}));
#else
  // The last argument replaces a value already set, which matters because the test above uses the
  // same variable.
  setenv("HC05_TEST_PATHS", "/usr/inc:lib;b::c\\", 1);
  support::envpaths(table, "HC05_TEST_PATHS");
  EXPECT_EQ(texts(table), (std::vector<std::string>{"/usr/inc", "lib", "b", "", "c"}));
#endif
}

TEST(Nodes, LinkAndFree) {
  void* first = support::allocnode(1, nullptr);
  void* second = support::allocnode(16, first);
  void* link;
  // The link to the node given at allocation lies in the node's first bytes.
  std::memcpy(&link, second, sizeof link);
  EXPECT_EQ(link, first);
  // Newest first: each call returns the next node to free, and null ends the chain. Freeing the
  // first node earlier would leave the second with a link to freed memory.
  EXPECT_EQ(support::freenode(second, first), first);
  EXPECT_EQ(support::freenode(first, nullptr), nullptr);
}

TEST(ByteOrder, BigEndianWords) {
  std::uint32_t words[2] = {0x12345678, 0xA0B0C0D0};
  support::tobigendian(words);
  unsigned char bytes[8];
  // The bytes are compared, not the words, because the value of a converted word depends on the
  // host: a little-endian one holds 0x12345678 as 78 56 34 12 before the call.
  std::memcpy(bytes, words, 8);
  const unsigned char expected[8] = {0x12, 0x34, 0x56, 0x78, 0xA0, 0xB0, 0xC0, 0xD0};
  EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
}

TEST(RunGuarded, NoMemoryEndsWithOne) {
  // The return type is spelled out because a body that only throws would otherwise be deduced as
  // void.
  EXPECT_EQ(support::runguarded([]() -> int { throw std::bad_alloc(); }), 1);
  EXPECT_EQ(support::runguarded([] { return 0; }), 0);
  // stop hands its status to the enclosing runguarded, so the test process itself goes on.
  EXPECT_EQ(support::runguarded([]() -> int { support::stop(2); }), 2);
}

}  // namespace
