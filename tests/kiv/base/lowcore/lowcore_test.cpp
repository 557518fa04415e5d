// Tests of the low-level command core: golden transcripts of scripted sessions, and the few
// behaviours a transcript cannot show (the entry's cursor, separate contexts, files).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kiv/base/qexpr.h"
#include "kiv/base/tools/coresession.h"
#include "tests/common/golden.h"

namespace {

const std::string folder = std::string(HC05_TEST_DATA) + "/lowcore";

std::vector<std::string> scripts() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".kc") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each script runs through a whole session; the transcript, and the exit status when it is
// not 0, must match the golden file beside it.
class Transcript : public testing::TestWithParam<std::string> {};

TEST_P(Transcript, MatchesGolden) {
  std::ifstream input(folder + "/" + GetParam() + ".kc");
  ASSERT_TRUE(input);
  kiv::tools::CoreSession session(input, folder);
  int status = session.run();
  std::string actual = session.transcript;
  if (status != 0) actual += "[exit status " + std::to_string(status) + "]\n";
  testing_support::expectgolden(actual, folder + "/" + GetParam() + ".out");
}

INSTANTIATE_TEST_SUITE_P(Scripts, Transcript, testing::ValuesIn(scripts()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// A text file's contents with the host's line ends made plain.
std::string readtext(const std::string& path) {
  std::string text = testing_support::readfile(path);
  std::erase(text, '\r');
  return text;
}

// A session fed from a string, for the tests below.
struct Session {
  explicit Session(const std::string& text = "") : input(text), session(input, folder) {}
  std::istringstream input;
  kiv::tools::CoreSession session;
  kiv::LowCore& low = session.low;
  kiv::Core& core = session.core;
};

TEST(CoreEntry, RunsOneStatementOrOneBracedBlock) {
  Session s;
  std::string text = "x 1; x 2";
  s.low.corecmd(text.c_str(), true);
  EXPECT_EQ(s.session.transcript, "0x1\n");
  EXPECT_STREQ(s.core.cursor, " x 2");

  s.session.transcript.clear();
  text = "{x 1;x 2} x 3";
  s.low.corecmd(text.c_str(), true);
  EXPECT_EQ(s.session.transcript, "0x1\n0x2\n");
  EXPECT_STREQ(s.core.cursor, " x 3");

  s.session.transcript.clear();
  text = "{x 1;x 2}";
  s.low.corecmd(text.c_str(), false);
  EXPECT_EQ(s.session.transcript, "");
}

TEST(CoreEntry, ContextsAreIndependent) {
  Session one, two;
  std::string dump = "d 0x10 #16";
  one.low.corecmd("m 0x10 0x55", true);
  one.low.corecmd("b 0x80", true);
  two.low.corecmd(dump.c_str(), true);
  EXPECT_NE(two.session.transcript.find("0x0010   00 00"), std::string::npos);
  EXPECT_EQ(one.low.breaks().size(), 1u);
  EXPECT_TRUE(two.low.breaks().empty());
}

TEST(CoreEntry, FatalEndRefusesFurtherWork) {
  Session s;
  s.low.corecmd("shift 1", true);
  EXPECT_TRUE(s.low.ended());
  EXPECT_EQ(s.low.exitstatus(), 1);
  EXPECT_EQ(s.session.exitstatus, 1);
  s.session.transcript.clear();
  s.low.corecmd("x 1", true);
  EXPECT_EQ(s.session.transcript, "");
}

TEST(CommandStream, EditorScriptOfABlockRestoresIt) {
  testing_support::TempDir dir;
  kiv::TextBlock lines{"{x 1", "\"two; three\"", "}"};
  std::string path = dir.file("block.kiv");
  std::FILE* out = std::fopen(path.c_str(), "w");
  ASSERT_NE(out, nullptr);
  kiv::LowCore::writeedscript(out, lines);
  std::fclose(out);
  EXPECT_EQ(readtext(path), "1,$c\n{x 1\n\"two; three\"\n}\n.\nq\n");

  Session s;
  kiv::BlockRef block = std::make_shared<const kiv::TextBlock>(kiv::TextBlock{"old"});
  s.low.setcmdfile(std::fopen(path.c_str(), "r"));
  s.low.editlines(block);
  ASSERT_TRUE(block);
  EXPECT_EQ(*block, lines);
  EXPECT_EQ(s.low.getcmdline(80), std::nullopt);  // the end of the script
  EXPECT_TRUE(s.low.fromconsole());
}

TEST(CommandStream, LinesAreBounded) {
  testing_support::TempDir dir;
  std::string path = dir.file("lines.txt");
  std::string exact(80, 'a'), over(81, 'b');
  testing_support::writefile(path, exact + "\n" + over + "\nlast");
  Session s;
  s.low.setcmdfile(std::fopen(path.c_str(), "r"));
  EXPECT_EQ(s.low.getcmdline(80), exact);
  EXPECT_EQ(s.low.getcmdline(80), "last");  // the long line is refused, never split
  EXPECT_EQ(s.session.transcript, "#error: string too long\n");
  EXPECT_EQ(s.low.getcmdline(80), std::nullopt);
  EXPECT_TRUE(s.low.fromconsole());
}

TEST(CommandStream, LogFileIsOpenedForAppendingAndClosed) {
  testing_support::TempDir dir;
  std::string path = dir.file("core.log");
  testing_support::writefile(path, "kept\n");
  Session s;
  std::string open = "> " + path;
  s.low.corecmd(open.c_str(), true);
  ASSERT_NE(s.low.logfile(), nullptr);
  std::fputs("more\n", s.low.logfile());
  s.low.corecmd(">", true);
  EXPECT_EQ(s.low.logfile(), nullptr);
  EXPECT_EQ(readtext(path), "kept\nmore\n");
}

// Substitutions whose patterns hold several stars, on a line of 500 characters: the first
// fails and the last matches the whole line, each at once where plain backtracking would
// take minutes.
TEST(BlockEditor, ManyStarsOnALongLine) {
  std::string line(500, 'a');
  Session s("s/****b/x/\ns/*a*a*a*a/<&>/\ns/a*a*a*b/y/g\nq\n");
  kiv::BlockRef block = std::make_shared<const kiv::TextBlock>(kiv::TextBlock{line});
  s.low.editlines(block);
  ASSERT_TRUE(block);
  EXPECT_EQ(*block, kiv::TextBlock{"<" + line + ">"});
  EXPECT_EQ(s.session.transcript, "[1]\n>s/****b/x/\n?\n>s/*a*a*a*a/<&>/\n1 \t<" + line +
                                       ">\n>s/a*a*a*b/y/g\n?\n>q\n");
}

}  // namespace
