// Declarations through cp05 to the intermediate file: each folder of tests/ir holds a source
// (t.c), the expected exit status and diagnostics (messages.txt) and the expected file as
// irdump prints it (dump.txt), from which the code generator's tests can start. Every file
// cp05 writes passes the validator.
#include <gtest/gtest.h>

#include "parser/ir/irformat.h"
#include "tests/common/golden.h"
#include "tests/parser/cptest.h"

namespace {

std::string irfolder() { return cptest::datadir() + "/../ir/"; }

struct Fixture {
  const char* folder;
  std::vector<std::string> options;
};

class Declarations : public testing::TestWithParam<Fixture> {};

// Runs cp05 on a source: the exit status and diagnostics as text, and the file it wrote (empty
// when none; kept after errors, where it ends with the mark the code generator refuses). The
// file must pass the validator.
std::string run(const std::string& source, std::vector<std::string> options, std::string& bytes) {
  options.insert(options.begin(), {"-o", "t.ir"});
  cptest::Result r = cptest::runcp05(source, options, {}, true);
  auto file = r.files.find("t.ir");
  bytes = file == r.files.end() ? std::string() : file->second;
  if (!bytes.empty())
    for (const auto& fault : ir::validate(bytes)) ADD_FAILURE() << fault;
  return "status " + std::to_string(r.status) + "\n" + r.err;
}

// The same as one text: messages, then the dump.
std::string outcome(const std::string& source, const std::vector<std::string>& options) {
  std::string bytes, dump, error;
  std::string text = run(source, options, bytes) + "--\n";
  if (!ir::dump(bytes, dump, error)) return text + "undecodable: " + error + "\n";
  return text + dump;
}

// Each folder: messages.txt holds the status and diagnostics, dump.txt the file as irdump
// prints it; irasm of dump.txt gives back the very bytes cp05 wrote.
TEST_P(Declarations, MatchGolden) {
  const Fixture& f = GetParam();
  std::string folder = irfolder() + f.folder;
  std::string bytes, dump, error;
  std::string messages = run(testing_support::readtext(folder + "/t.c"), f.options, bytes);
  testing_support::expectgolden(messages, folder + "/messages.txt");
  ASSERT_TRUE(ir::dump(bytes, dump, error)) << error;
  testing_support::expectgolden(dump, folder + "/dump.txt");
  std::string again;
  ASSERT_TRUE(ir::assemble(testing_support::readtext(folder + "/dump.txt"), again, error)) << error;
  EXPECT_EQ(again, bytes);
}

INSTANTIATE_TEST_SUITE_P(Folders, Declarations,
                         testing::Values(Fixture{"enums", {}}, Fixture{"records", {}}, Fixture{"aliases", {}},
                                         Fixture{"usermods", {}}, Fixture{"redeclared", {}},
                                         Fixture{"endofunit", {}}, Fixture{"declerrors", {}},
                                         Fixture{"pragmas", {}},
                                         Fixture{"attributes", {}}, Fixture{"attrerrors", {}},
                                         Fixture{"asmlines", {"-w1"}}, Fixture{"model", {"-m0x3010"}},
                                         Fixture{"warnings", {"-w5"}}, Fixture{"functions", {}}),
                         [](const testing::TestParamInfo<Fixture>& info) { return std::string(info.param.folder); });

// The header's option bits and words.
TEST(Header, OptionsInEffect) {
  struct Case {
    std::vector<std::string> options;
    const char* line;
  } cases[] = {
      {{}, "header 0 0x03 0xff 2 \"cp05\" \"V4.8.34\" \"27 Apr 2010\" \"f\""},
      {{"-x"}, "header 0 0x07 0xff 2 \"cp05\" \"V4.8.34\" \"27 Apr 2010\" \"f\" \"x\""},
      {{"-xd"}, "header 0 0x0f 0xff 2 \"cp05\" \"V4.8.34\" \"27 Apr 2010\" \"f\" \"x\""},
      {{"-xx"}, "header 0 0x07 0xff 2 \"cp05\" \"V4.8.34\" \"27 Apr 2010\" \"f\" \"xx\""},
      {{"-u", "-m0x1020", "-dA=\"1\"", "-d__VERS__=2", "-ne"},
       "header 0 0x03 0xff 2 \"cp05\" \"V4.8.34\" \"27 Apr 2010\" \"d A=1\" \"f\" \"m 0x1020\" \"ne\" \"u\""},
  };
  for (const auto& c : cases) {
    std::string text = outcome("int x;\n", c.options);
    std::size_t at = text.find("--\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.substr(at + 3, text.find('\n', at + 3) - at - 3), c.line) << text;
  }
}

TEST(Header, NoOptionsGivesTheGoldenBytes) {
  cptest::Result r = cptest::runcp05("", {"-o", "t.ir", "e.c"}, {{"e.c", ""}});
  EXPECT_EQ(r.status, 0);
  const std::string golden = "cb0003ff0204637030350756342e382e33340b3237204170722032303130016600";
  std::string hex;
  for (unsigned char c : r.files["t.ir"]) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
  EXPECT_EQ(hex, golden);
}

// Names the intermediate file cannot hold are refused, never wrapped.
TEST(Names, LongestIdentifierAndTheOneAfter) {
  std::string ok = outcome("int " + std::string(254, 'n') + ";\n", {});
  EXPECT_NE(ok.find("status 0"), std::string::npos) << ok;
  EXPECT_NE(ok.find("[0 0x81 \"" + std::string(254, 'n') + "\"]"), std::string::npos);
  std::string refused = outcome("int " + std::string(255, 'n') + ";\n", {});
  EXPECT_NE(refused.find("status 1"), std::string::npos) << refused;
  EXPECT_NE(refused.find("identifier too long for the intermediate file"), std::string::npos) << refused;
}

// Nesting beyond what the parser follows is one message, never an exhausted stack.
TEST(Names, DeepNestingIsRefused) {
  auto repeat = [](const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
  };
  struct Case {
    std::string source;
    const char* message;  // names what nests
  };
  const Case cases[] = {
      {"int " + repeat("(\n", 20000) + "x" + repeat(")\n", 20000) + ";\n", "declaration nested too deeply"},
      {"int x" + repeat("[1]\n", 20000) + ";\n", "declaration nested too deeply"},
      {repeat("struct a {\n", 20000) + "int x;" + repeat("} y;\n", 20000), "declaration nested too deeply"},
      {"int x[" + repeat("-(\n", 20000) + "1" + repeat(")\n", 20000) + "];\n", "expression nested too deeply"},
  };
  for (const Case& c : cases) {
    std::string bytes;
    std::string text = run(c.source, {}, bytes);
    EXPECT_EQ(text.substr(0, 9), "status 1\n");
    EXPECT_NE(text.find(c.message), std::string::npos) << text.substr(0, 300);
  }
}

// With -xp a file record holds the base name, a 0 byte and the folder with its separator.
TEST(Names, FileRecordWithXp) {
  cptest::Result r = cptest::runcp05("", {"-o", "t.ir", "-xp", "sub/u.c"}, {{"sub/u.c", "#asm\n nop\n#endasm\n"}});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string dump, error;
  ASSERT_TRUE(ir::dump(r.files["t.ir"], dump, error)) << error;
  EXPECT_NE(dump.find("file [0 0x00 \"u.c\\x00sub/\"]\n"), std::string::npos) << dump;
}

}  // namespace
