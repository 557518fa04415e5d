// cp05 -e against the host's preprocessor in C89 mode, where the two languages agree.
//
// Both outputs are cut into preprocessing tokens and compared as token streams (white space
// and line breaks differ by design). The sources are written to stay inside the common
// language; what differs on purpose is kept out of them:
// - the predefined names (__DATE__, __TIME__, __STDC__, __NRVL__, __TRGT__): ours differ;
// - #asm blocks and pragmas: ours are our own;
// - numbers: ours end a hex number before "e+" (0x1e+1 is three tokens);
// - #if arithmetic: ours is done in the target's 16-bit int;
// - '#' keeps the white space inside an argument as written: arguments use single blanks;
// - a name whose call is completed from the line after an expansion must meet its '('
//   without white space in our rules: the sources write it so;
// - "//" comments: not C89.
// The test is skipped where no host preprocessor is installed, and on Windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/options.h"
#include "tests/common/golden.h"
#include "tests/parser/cptest.h"
#include "tests/parser/tokendump.h"

namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
// The tokens of a text, one per line as code and characters, without positions or spaces.
std::string tokenstream(const std::string& path) {
  support::setprogname("cp05");
  std::string dump = cptest::dumptokens(path, false);
  std::string out;
  std::size_t at = 0;
  while (at < dump.size()) {
    std::size_t end = dump.find('\n', at);
    std::string line = dump.substr(at, end - at);
    at = end == std::string::npos ? dump.size() : end + 1;
    if (line.rfind("-- diagnostics", 0) == 0) break;
    std::size_t code = line.find(" code ");
    std::size_t ws = line.rfind(" ws \"");
    if (code == std::string::npos || ws == std::string::npos) continue;
    std::string token = line.substr(code + 6, ws - code - 6);
    if (token.rfind("23 ", 0) == 0) continue;  // end of line
    out += token + "\n";
  }
  return out;
}
#endif

class Differential : public testing::TestWithParam<const char*> {};

TEST_P(Differential, SameTokensAsTheHostPreprocessor) {
#ifdef _WIN32
  GTEST_SKIP() << "no host preprocessor on Windows";
#else
  if (std::system("cpp --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no host cpp";
  std::string folder = cptest::datadir() + "/data/differential";
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = testing_support::readtext(entry.path().string());
  std::string source = files[GetParam()];
  auto r = cptest::runcp05(source, {"-e", "-o", "ours.i"}, files);
  ASSERT_EQ(r.status, 0) << r.err;
  testing_support::TempDir dir;
  for (const auto& [name, text] : files) testing_support::writefile(dir.file(name), text);
  testing_support::writefile(dir.file("ours.i"), r.files["ours.i"]);
  std::string command = "cd '" + dir.path() + "' && cpp -P -undef -nostdinc -std=c89 -trigraphs " + GetParam() +
                        " -o host.i 2>host.err";
  ASSERT_EQ(std::system(command.c_str()), 0) << testing_support::readfile(dir.file("host.err"));
  std::string ours = tokenstream(dir.file("ours.i"));
  std::string host = tokenstream(dir.file("host.i"));
  EXPECT_FALSE(ours.empty());
  EXPECT_EQ(ours, host);
#endif
}

INSTANTIATE_TEST_SUITE_P(Sources, Differential, testing::Values("macros.c", "headers.c"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
