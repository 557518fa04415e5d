// A parser context for in-process tests of the later stages: its diagnostics go to a file of a
// fresh folder, and `said` gives what they said since it was last asked, without positions.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "parser/context.h"
#include "tests/common/golden.h"

namespace cptest {

class InContext : public testing::Test {
 protected:
  cp05::CpContext ctx;
  testing_support::TempDir dir;
  std::FILE* err = nullptr;

  void SetUp() override {
    err = std::fopen(dir.file("err.txt").c_str(), "w+");
    ASSERT_NE(err, nullptr);
    ctx.err = err;
  }
  void TearDown() override {
    ctx.err = stderr;
    std::fclose(err);
  }
  // The messages since the last call, one a line, each without its file, line and column.
  std::string said() {
    std::fflush(err);
    std::rewind(err);
    std::string text, line;
    for (int c; (c = std::fgetc(err)) != EOF;) {
      line += static_cast<char>(c);
      if (c != '\n') continue;
      std::size_t at = line.find(' ', line.find(' ', line.find(' ') + 1) + 1);
      text += at == std::string::npos ? line : line.substr(at + 1);
      line.clear();
    }
    std::fclose(err);
    err = std::fopen(dir.file("err.txt").c_str(), "w+");
    ctx.err = err;
    return text;
  }
};

}  // namespace cptest
