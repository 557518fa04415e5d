// Line reading and the fatal exit.
#include <gtest/gtest.h>

#include <cstdio>

#include "kiv/base/messages.h"
#include "kiv/base/textio.h"
#include "tests/common/golden.h"

namespace {

using namespace kiv;

TEST(TextIo, ReadsLinesUpToNewlineOrLimit) {
  testing_support::TempDir dir;
  std::string path = dir.file("lines.txt");
  testing_support::writefile(path, "ab\ncdefg\nh");
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char buf[8];
  EXPECT_EQ(getl(f, buf, 8), 3u);
  EXPECT_EQ(std::string(buf, 3), "ab\n");
  EXPECT_EQ(getl(f, buf, 3), 3u);
  EXPECT_EQ(std::string(buf, 3), "cde");
  EXPECT_EQ(getl(f, buf, 8), 3u);
  EXPECT_EQ(getl(f, buf, 8), 1u);
  EXPECT_EQ(getl(f, buf, 8), 0u);
  std::fclose(f);
}

// Run by the Linux builds only: on Windows a death test starts the test program again as a
// child process, which under Wine tests the emulator's process start more than this code. The
// exit path is the same code on every host.
TEST(TextIoDeathTest, NullStreamIsFatal) {
#ifdef _WIN32
  GTEST_SKIP() << "death tests run in the Linux builds";
#endif
  char buf[4];
  EXPECT_EXIT(getl(nullptr, buf, 4), testing::ExitedWithCode(1), "Kiv: Kivgetl error");
}

TEST(Messages, TextsAndMissingNumbers) {
  EXPECT_EQ(msgtext(17), "illegal instruction");
  EXPECT_EQ(msgtext(40), "C source display /on/off/not avalaible/");
  EXPECT_EQ(msgtext(4), " **** Err 4 ****");
  EXPECT_EQ(msgtext(100), " **** Err 100 ****");
}

}  // namespace
