// Tests of the debugger core: each command file of cases/ runs through a whole session over
// programs made at test time, and its transcript must match the golden file beside it; then
// the few behaviours a transcript cannot show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "kiv/core/tools/dbgsession.h"
#include "support/process.h"
#include "tests/common/golden.h"
#include "tests/common/programrun.h"

namespace {

using testing_support::TempDir;
using testing_support::commandpath;
using testing_support::runprogram;

const std::string folder = std::string(HC05_TEST_DATA);
const std::string placeholder = "$(DIR)";

void replaceall(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
}

// The programs of the cases, made once: the C-style program and the assembler module by the
// real ca05 and ld05, the hand-made text formats copied, a raw image and damaged files
// written here.
class Programs : public testing::Environment {
 public:
  void SetUp() override {
    dir = std::make_unique<TempDir>();
    auto copy = [&](const std::string& name) {
      std::filesystem::copy_file(folder + "/programs/" + name, dir->file(name));
    };
    for (const char* name : {"cprog.s", "cprog.c", "aprog.s", "tprog.s", "tprog.c", "sprog.s", "hello.s19", "hello.hex", "gaps.s19",
                             "short.hex", "long.hex", "blank.hex", "badchar.s19", "reset.hex", "qprog.s", "badsum.s19",
                             "badend.s19", "high.s19", "segment.hex", "linear.hex", "unknowntype.hex", "eprog.s"})
      copy(name);
    // The longest S1 record (255 bytes: address, 252 data bytes, checksum), 514 characters,
    // with its data at 0x100 on: 0, 1, 2, ...
    std::string record = "S1FF0100";
    unsigned sum = 0xFF + 0x01 + 0x00;
    for (int i = 0; i < 252; ++i) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", i);
      record += hex;
      sum += static_cast<unsigned>(i);
    }
    char checksum[3];
    std::snprintf(checksum, sizeof checksum, "%02X", 0xFF - (sum & 0xFF));
    record += checksum;
    ASSERT_EQ(record.size(), 514u);
    testing_support::writefile(dir->file("longrecord.s19"), record + "\nS9030100FB\n");
    // Raw images of 64 KB exactly and of 70,000 bytes.
    testing_support::writefile(dir->file("full.bin"), std::string(65536, '\x02'));
    testing_support::writefile(dir->file("big.bin"), std::string(70000, '\x01'));
    // The code views' program of a main-context main calling a second-context function, in a
    // folder of its own: its cprog.c is another than the one above.
    std::filesystem::create_directory(dir->file("context2"));
    for (const char* name : {"prog.s", "cprog.c", "xprog.c"})
      std::filesystem::copy_file(folder + "/../views/cases/context2/" + name, dir->file("context2/" + std::string(name)));
    // The types program with its file in the second context (model code 139).
    std::string types = testing_support::readtext(folder + "/programs/tprog.s");
    std::size_t model = types.find("dc.b \"tprog.c\",0,$8A");
    ASSERT_NE(model, std::string::npos);
    types.replace(model, 20, "dc.b \"tprog.c\",0,$8B");
    testing_support::writefile(dir->file("xprog.s"), types);
    // The tools run in the folder, so that the names they record are the plain file names.
    std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(dir->path());
    int made = runprogram(CA05_PROGRAM, "-o cprog.o cprog.s") | runprogram(LD05_PROGRAM, "-b .vect=0x3ffe -o cprog.h05 cprog.o") |
               runprogram(CA05_PROGRAM, "-x -o aprog.o aprog.s") | runprogram(LD05_PROGRAM, "-o aprog.h05 aprog.o") |
               runprogram(CA05_PROGRAM, "-o tprog.o tprog.s") | runprogram(LD05_PROGRAM, "-b .vect=0x3ffe -o tprog.h05 tprog.o") |
               runprogram(CA05_PROGRAM, "-o sprog.o sprog.s") | runprogram(LD05_PROGRAM, "-b .vect=0x3ffe -o sprog.h05 sprog.o") |
               runprogram(CA05_PROGRAM, "-o xprog.o xprog.s") | runprogram(LD05_PROGRAM, "-b .vect=0x3ffe -o xprog.h05 xprog.o") |
               runprogram(CA05_PROGRAM, "-o qprog.o qprog.s") | runprogram(LD05_PROGRAM, "-b .vect=0x3ffe -o qprog.h05 qprog.o") |
               runprogram(CA05_PROGRAM, "-o eprog.o eprog.s") | runprogram(LD05_PROGRAM, "-b .vect=0x3ffe -o eprog.h05 eprog.o") |
               runprogram(CA05_PROGRAM, "-x -o context2/prog.o context2/prog.s") |
               runprogram(LD05_PROGRAM, "-o context2/prog.h05 context2/prog.o");
#ifdef CC05_PROGRAM
    // C programs compiled for the debugger by cc05 and linked with the start-up stub and the
    // run-time library, as run-c.sh links them: those of this folder, and the benchmark's
    // programs of calls with arguments and of a recursion.
    setenv("QVLIB", HC05_RUNTIME_SOURCES, 1);
    std::string library;
    for (const auto& entry : std::filesystem::directory_iterator(HC05_RUNTIME_OBJECTS))
      if (entry.path().extension() == ".o" && entry.path().filename() != "crt0.o") library += " " + entry.path().string();
    auto compile = [&](const std::string& from, const std::string& name) {
      std::filesystem::copy_file(from + "/" + name + ".c", dir->file(name + ".c"));
      made |= runprogram(CC05_PROGRAM, "-co . +debug " + name + ".c");
      made |= runprogram(LD05_PROGRAM, "-o " + name + ".h05 " + std::string(HC05_RUNTIME_OBJECTS) + "/crt0.o " + name + ".o" + library);
    };
    for (const char* name : {"qcalls", "values", "leaves", "regparams"}) compile(folder + "/programs", name);
    // regparams.c once more, without the optimizer.
    std::filesystem::copy_file(folder + "/programs/regparams.c", dir->file("regparamsno.c"));
    made |= runprogram(CC05_PROGRAM, "-co . -no +debug regparamsno.c");
    made |= runprogram(LD05_PROGRAM, "-o regparamsno.h05 " + std::string(HC05_RUNTIME_OBJECTS) + "/crt0.o regparamsno.o" + library);
    for (const char* name : {"calls", "recur"}) compile(folder + "/../../../bench/run", name);
#endif
    std::filesystem::current_path(home);
    ASSERT_EQ(made, 0);
    // A raw image: lda #5, then a loop on itself.
    testing_support::writefile(dir->file("raw.bin"), std::string("\xA6\x05\x20\xFE", 4));
    testing_support::writefile(dir->file("old.bin"), std::string("\xC2\x00\x00\x00", 4));
    std::string linked = testing_support::readfile(dir->file("cprog.h05"));
    testing_support::writefile(dir->file("cut.h05"), linked.substr(0, linked.size() / 2));
    // A symbol whose section number is beyond the section table.
    std::string badsection = linked;
    std::size_t symbols = static_cast<unsigned char>(badsection[8]) << 24 | static_cast<unsigned char>(badsection[9]) << 16 |
                          static_cast<unsigned char>(badsection[10]) << 8 | static_cast<unsigned char>(badsection[11]);
    std::size_t second = symbols + 7 + static_cast<unsigned char>(badsection[symbols + 6]);
    badsection[second + 5] = 9;
    testing_support::writefile(dir->file("badsection.h05"), badsection);
    // A section name length of 15, one more than the field holds.
    std::string longname = linked;
    longname[28 + 1] = static_cast<char>(0x8F);
    testing_support::writefile(dir->file("longname.h05"), longname);
  }
  void TearDown() override { dir.reset(); }
  static inline std::unique_ptr<TempDir> dir;
};

const auto* environment = testing::AddGlobalTestEnvironment(new Programs);

std::vector<std::string> cases() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder + "/cases"))
    if (entry.path().extension() == ".kd") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A case is a command file; "$(DIR)" in it names the folder of the programs. A first line
// "* stop after N" plays the Stop command at the Nth message pump.
class Transcript : public testing::TestWithParam<std::string> {};

TEST_P(Transcript, MatchesGolden) {
  std::string dir = commandpath(Programs::dir->path());
  std::string script = testing_support::readtext(folder + "/cases/" + GetParam() + ".kd");
  replaceall(script, placeholder, dir);
  std::string path = dir + "/" + GetParam() + ".kd";
  testing_support::writefile(path, script);
  kiv::tools::DbgSession session;
  constexpr std::string_view stopline = "* stop after ";
  if (script.starts_with(stopline)) session.stopafter(std::stol(script.substr(stopline.size())));
  session.script(path);
  std::string actual = session.report();
  std::erase(actual, '\r');
  replaceall(actual, "\\", "/");
  replaceall(actual, dir, placeholder);
  testing_support::expectgolden(actual, folder + "/cases/" + GetParam() + ".out");
}

INSTANTIATE_TEST_SUITE_P(Cases, Transcript, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The command lookup: case, word ends, internals rows, the first matching row.
struct LookupCase {
  const char* text;
  const char* found;  // null: no row
  bool internals;
};

class Lookup : public testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, FindsTheFirstMatchingRow) {
  kiv::tools::DbgSession session;
  session.dbg->internalsmode = GetParam().internals;
  const kiv::CommandRow* row = session.dbg->findcmd(GetParam().text);
  if (!GetParam().found) {
    EXPECT_EQ(row, nullptr);
  } else {
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->name, GetParam().found);
  }
}

INSTANTIATE_TEST_SUITE_P(Words, Lookup,
                         testing::Values(LookupCase{"GO", "go", false}, LookupCase{"go;istep", "go", false},
                                         LookupCase{"g 5", "g", false}, LookupCase{"*abc", nullptr, false},
                                         LookupCase{"* abc", "*", false}, LookupCase{"status", nullptr, false},
                                         LookupCase{"status", "status", true},
                                         LookupCase{"print_this_is_a_long_word", nullptr, false},
                                         LookupCase{"funcs/n", nullptr, false},
                                         LookupCase{"load\x80x", "load", false}, LookupCase{"s", "s", false}));

TEST(Texts, NumberTextsAndCommandEnds) {
  using D = kiv::Debugger;
  EXPECT_EQ(D::hexstrpad(0x1f), "0x1f   ");
  EXPECT_EQ(D::hexstrpad(0x123456), "0x123456");
  EXPECT_EQ(D::hexdotstr(0x12, 3), "0x12.3    ");
  EXPECT_EQ(D::decstrpad(12345, 3, ' '), "***");
  EXPECT_EQ(D::decstrpad(42, 5, '0'), "00042");
  const char* text = "a {b; c}; d";
  EXPECT_STREQ(D::cmdend(text), "; d");
  const char* braced = "a {b; c}";
  EXPECT_STREQ(D::cmdend(braced), "");
  int line = 0, column = 0;
  EXPECT_TRUE(D::parselinecol("0x10.3", line, column));
  EXPECT_EQ(line, 16);
  EXPECT_EQ(column, 3);
  std::uint32_t value = 0;
  EXPECT_TRUE(D::isplainnum("017", value));
  EXPECT_EQ(value, 15u);
  EXPECT_FALSE(D::isplainnum("l10", value));
}

// docmd runs the first statement of a text, doblock all of them.
TEST(Blocks, DocmdRunsOneStatementDoblockAll) {
  kiv::tools::DbgSession session;
  const char* text = "regs; regs";
  EXPECT_STREQ(session.dbg->docmd(text, 1), " regs");
  session.dbg->doblock(text, 1);
  const std::string regs = "cc:..... a:00 x:00 sp:c0 pc:0000\n";
  EXPECT_EQ(session.transcript, regs + regs + regs);
  session.transcript.clear();
  EXPECT_STREQ(session.dbg->doblock("regs;; regs } regs", 1), "} regs");
  EXPECT_EQ(session.transcript, regs + regs);
}

TEST(Blocks, GrabTakesBracesOrTheTextToTheSemicolon) {
  kiv::tools::DbgSession session;
  const char* text = "{go; {r}} rest";
  EXPECT_EQ(session.dbg->grabblock(text), "go; {r}");
  EXPECT_STREQ(text, "rest");
  text = "r; s";
  EXPECT_EQ(session.dbg->grabblock(text), "r");
  EXPECT_STREQ(text, "; s");
  text = "{r; s";
  EXPECT_EQ(session.dbg->grabblock(text), "r; s");
  EXPECT_EQ(session.boxes, std::vector<std::string>{"[Error] '}' missing, assumed at end of line"});
}

// Every text given to docmd goes to the record file, the record command that opens it
// excepted and the one that closes it included.
TEST(Files, RecordFileHoldsTheCommands) {
  TempDir dir;
  kiv::tools::DbgSession session;
  session.command("record " + commandpath(dir.file("rec.txt")));
  session.command("regs");
  session.command("  rem  x");
  session.command("record");
  EXPECT_EQ(testing_support::readtext(dir.file("rec.txt")), "regs\n  rem  x\nrecord\n");
}

#ifndef _WIN32
// A channel whose text cannot be written is reported when it is closed.
TEST(Files, ChannelThatCannotBeWrittenIsAnError) {
  kiv::tools::DbgSession session;
  session.command("fopen /c:1 " + commandpath("/dev/full"));
  session.command("fwrite /c:1 \"%d\\n\", 7");
  session.command("fclose /c:1");
  ASSERT_FALSE(session.boxes.empty());
  EXPECT_EQ(session.boxes.back().rfind("[Error] Can't Write:", 0), 0u) << session.boxes.back();
}
#endif

#ifndef _WIN32
// Output that a full device does not take is an error for every command that writes a file,
// and a device is never read as a command file or a program (it would never end).
TEST(Files, FullDeviceAndDevicesAsInput) {
  struct Case {
    const char* name;
    std::vector<std::string> commands;
    std::string box;  // how the last message box begins
  };
  const std::string full = commandpath("/dev/full"), zero = commandpath("/dev/zero");
  const Case cases[] = {
      {"write", {"load " + commandpath(Programs::dir->file("cprog.h05")), "break main()", "write " + full},
       "[Error] cannot create file " + full + ": No space left on device"},
      {"output", {"output " + full, "regs", "output"}, "[Error] Can't Write:" + full},
      {"record", {"record " + full, "regs", "record"}, "[Error] Can't Write:" + full},
      {"session", {"session " + full}, "[Error] Can't Write Session File: " + full},
      {"layout", {"layout " + full}, "[Error] Can't Write Layout File: " + full},
      {"input of a device", {"input " + zero}, "[Error] " + zero + ": cannot redirect"},
      {"load of a device", {"load " + zero}, "[Error] DBCOM: can't open: " + zero},
  };
  for (const Case& c : cases) {
    kiv::tools::DbgSession session;
    for (const std::string& command : c.commands) session.command(command);
    ASSERT_FALSE(session.boxes.empty()) << c.name;
    EXPECT_EQ(session.boxes.back().rfind(c.box, 0), 0u) << c.name << ": " << session.boxes.back();
  }
}
#endif

// fwrite's widths and precisions are 16-bit at most, whatever the format or an argument says
// (a width of INT_MIN is not negated).
TEST(Files, ChannelFieldsAreBounded) {
  TempDir dir;
  kiv::tools::DbgSession session;
  std::string file = commandpath(dir.file("f.txt"));
  session.command("fopen /c:1 " + file);
  session.command("fwrite /c:1 \"%99999999999d|%4294967297d|%.*d|%*d|\", 5, 6, -2147483648, 7, -2147483648, 8");
  session.command("fclose /c:1");
  EXPECT_EQ(session.boxes, std::vector<std::string>{});
  std::string text = testing_support::readfile(dir.file("f.txt"));
  std::string pad(32766, ' ');
  EXPECT_EQ(text, pad + "5|" + pad + "6|7|8" + pad + "|");
}

// A channel opened on an existing file without the append option starts the file afresh when
// it is written; read first, it reads what the file held; with append it writes at the end.
TEST(Files, ChannelWriteStartsTheFileAfresh) {
  TempDir dir;
  kiv::tools::DbgSession session;
  std::string file = commandpath(dir.file("f.txt"));
  testing_support::writefile(dir.file("f.txt"), "an old text, longer than the new one\n");
  session.command("fopen /c:1 " + file);
  session.command("fwrite /c:1 \"new\\n\"");
  session.command("fclose /c:1");
  EXPECT_EQ(testing_support::readtext(dir.file("f.txt")), "new\n");
  testing_support::writefile(dir.file("f.txt"), "12 34\n");
  session.command("load " + commandpath(Programs::dir->file("cprog.h05")));
  session.command("fopen /c:2 " + file);
  session.command("fread /c:2 \"%d\", .first");
  session.command("fclose /c:2");
  session.command("x .first");
  EXPECT_NE(session.transcript.find(".first = 12"), std::string::npos) << session.transcript;
  EXPECT_EQ(testing_support::readtext(dir.file("f.txt")), "12 34\n");
  session.command("fopen /a /c:3 " + file);
  session.command("fwrite /c:3 \"56\\n\"");
  session.command("fclose /c:3");
  EXPECT_EQ(testing_support::readtext(dir.file("f.txt")), "12 34\n56\n");
  EXPECT_EQ(session.boxes, std::vector<std::string>{});
}

// fread's integer conversions: the base and prefixes of each, a field width, a sign, and a
// number past 32 bits, which keeps its low bits and takes all its digits (the next conversion
// starts after them, not at its last digit again).
TEST(Files, ChannelReadsIntegers) {
  struct Case {
    const char* format;
    const char* input;
    std::uint32_t v, w;
  };
  const Case cases[] = {
      {"%d %d", "12 34", 12, 34},
      {"%x%d", "fF 7", 255, 7},
      {"%i %i", "0x1F 017", 31, 15},
      {"%p %p", "0x10 010", 16, 10},
      {"%o%d", "789", 7, 89},
      {"%3d%d", "12345", 123, 45},
      {"%2x%x", "abcd", 0xab, 0xcd},
      {"%d %u", "-5 +6", 0xFFFFFFFBu, 6},
      {"%u%d", "4294967297 5", 1, 5},
      {"%u%d", "99999999999999999999 5", 0x630FFFFFu, 5},
  };
  TempDir dir;
  kiv::tools::DbgSession session;
  session.command("load " + commandpath(Programs::dir->file("cprog.h05")));
  std::string file = commandpath(dir.file("in.txt"));
  for (const Case& c : cases) {
    session.transcript.clear();
    testing_support::writefile(dir.file("in.txt"), c.input);
    session.command("updat .v 0");
    session.command("updat .w 0");
    session.command("fopen /c:1 " + file);
    session.command(std::string("fread /c:1 \"") + c.format + "\", .v, .w");
    session.command("fclose /c:1");
    session.command("x .v");
    session.command("x .w");
    std::string want = "    .v = " + std::to_string(c.v) + "\n    .w = " + std::to_string(c.w) + "\n";
    EXPECT_NE(session.transcript.find(want), std::string::npos) << c.format << " on " << c.input << ":\n" << session.transcript;
    EXPECT_EQ(session.boxes, std::vector<std::string>{}) << c.format;
  }
}

// An expression nests so deep and no deeper: a line as long as the command window takes ends
// in a message, not in a stack overflow of the evaluator.
TEST(Limits, DeepExpressionsAreRefused) {
  kiv::tools::DbgSession session;
  session.command("x " + std::string(30000, '-') + "1");
  session.command("x " + std::string(300, '(') + "1" + std::string(300, ')'));
  EXPECT_EQ(session.boxes.size(), 2u);
  for (const std::string& box : session.boxes) EXPECT_EQ(box.rfind("[Error] stack overflow", 0), 0u) << box;
  session.command("x " + std::string(200, '(') + "7" + std::string(200, ')'));
  EXPECT_NE(session.transcript.find(") = 7\n"), std::string::npos);
  session.command("x " + std::string(200, '-') + "7");
  EXPECT_NE(session.transcript.find("-7 = 7\n"), std::string::npos);
}

// Output redirection copies the command output into the file; a command file that inputs
// itself stops at the nesting limit with an error rather than running on.
TEST(Files, RedirectionAndSelfInput) {
  TempDir dir;
  kiv::tools::DbgSession session;
  session.command("output " + commandpath(dir.file("out.txt")));
  session.command("regs");
  session.command("output");
  EXPECT_EQ(testing_support::readtext(dir.file("out.txt")), "cc:..... a:00 x:00 sp:c0 pc:0000\n");
  std::string self = commandpath(dir.file("self.kd"));
  testing_support::writefile(self, "input " + self + "\n");
  session.script(self);
  EXPECT_NE(session.transcript.find("#error: " + self + ": stack overflow\n"), std::string::npos);
}

// The record file and the redirection file are never one file (by any name of it), nor does
// another writing command write over either while it is open: the file keeps one stream.
TEST(Files, RecordAndRedirectionAreNeverOneFile) {
  TempDir dir;
  std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  struct Case {
    const char* first;   // opens one of the two files
    const char* second;  // refused
    const char* what;
  };
  const Case cases[] = {
      {"output o.txt", "record o.txt", "the output redirection file"},
      {"output o.txt", "record ./o.txt", "the output redirection file"},
      {"record o.txt", "output o.txt", "the record file"},
      {"record o.txt", "output /a ./o.txt", "the record file"},
      {"output o.txt", "session o.txt", "the output redirection file"},
      {"record o.txt", "layout o.txt", "the record file"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("o.txt");
    kiv::tools::DbgSession session;
    session.command(c.first);
    session.command(c.second);
    std::string name = std::string(c.second).substr(std::string(c.second).rfind(' ') + 1);
    ASSERT_EQ(session.boxes.size(), 1u) << c.first << "; " << c.second;
    EXPECT_EQ(session.boxes.back(), "[Error] cannot create file " + name + ": it is " + c.what) << c.second;
    session.command("regs");
    session.command("record");
    session.command("output");
  }
  // One stream each: the redirection holds the output, the record file the commands.
  kiv::tools::DbgSession session;
  session.command("output o.txt");
  session.command("record o.txt");
  session.command("record r.txt");
  session.command("regs");
  session.command("remove o.txt");
  session.command("record");
  session.command("output");
  std::filesystem::current_path(home);
  EXPECT_EQ(session.boxes.back(), "[Error] Can't remove file: o.txt: it is the output redirection file");
  EXPECT_EQ(testing_support::readtext(dir.file("o.txt")), "cc:..... a:00 x:00 sp:c0 pc:0000\n");
  EXPECT_EQ(testing_support::readtext(dir.file("r.txt")), "regs\nremove o.txt\nrecord\n");
}

}  // namespace

namespace {

// A session over the types program, loaded from the programs' folder.
struct TypesSession {
  kiv::tools::DbgSession session;
  TypesSession() { session.command("load " + commandpath(Programs::dir->file("tprog.h05"))); }
  const kiv::VarRecord& var(const char* name) {
    const kiv::VarRecord* v = session.dbg->debug.findfilevar(name, "tprog.c", 6);
    EXPECT_NE(v, nullptr) << name;
    static const kiv::VarRecord none;
    return v ? *v : none;
  }
};

}  // namespace

// Declarations and full type texts, the self-referential node among them: its member that
// points to the node names the type and does not list it again.
TEST(Types, DescriptionsAndTypeTexts) {
  using D = kiv::Debugger;
  TypesSession t;
  EXPECT_EQ(D::describevar(t.var("i")), "extern int  i");
  EXPECT_EQ(D::describeitem(t.var("i")), "int i");
  EXPECT_EQ(D::describevar(t.var("arr")), "extern int  arr[3]");
  EXPECT_EQ(D::describevar(t.var("n1")), "extern struct node n1");
  std::string node = D::typetext(t.var("n1"), 0);
  EXPECT_NE(node.find("int  val;"), std::string::npos) << node;
  EXPECT_NE(node.find("struct node @near *next;"), std::string::npos) << node;
  EXPECT_EQ(node.find("{", node.find("{") + 1), std::string::npos) << node;
  const kiv::VarRecord& bits = t.var("bits");
  ASSERT_NE(bits.members, nullptr);
  ASSERT_EQ(bits.members->members.size(), 2u);
  EXPECT_EQ(D::describeitem(bits.members->members[1]), "bit-field mid:3");
  EXPECT_EQ(D::describevar(bits.members->members[1]), "bit-field  mid");
}

// Sizes by type, and the arguments of a function in ascending order after the locals' table
// listed them backwards.
TEST(Types, SizesAndArguments) {
  using D = kiv::Debugger;
  TypesSession t;
  EXPECT_EQ(D::typesize(t.var("arr")), 6u);
  EXPECT_EQ(D::typesize(t.var("n1")), 4u);
  EXPECT_EQ(D::typesize(t.var("farp")), 4u);
  EXPECT_EQ(D::typesize(t.var("bp")), 1u);
  EXPECT_EQ(D::typesize(t.var("d")), 8u);
  const kiv::FuncRecord* add = t.session.dbg->debug.findfunc("add", nullptr);
  ASSERT_NE(add, nullptr);
  ASSERT_EQ(add->nargs, 2u);
  EXPECT_EQ(add->vars[0].name, "a");
  EXPECT_EQ(add->vars[1].name, "b");
  EXPECT_EQ(add->vars[2].name, "sum");
  EXPECT_EQ(add->argtext, "int  a, int  b");
}

// Positions: where each form leaves the cursor and what it names.
struct SpecCase {
  const char* text;
  kiv::PosSpec::Kind kind;
  const char* file;
  const char* function;
  const char* name;
  int line, endline;
  const char* rest;
};
constexpr SpecCase speccases[] = {
    {"c:\\src\\main.c:120", kiv::PosSpec::Kind::source, "c:\\src\\main.c", "", "", 120, 0, ""},
    {"main():12:20", kiv::PosSpec::Kind::source, "", "main", "", 12, 20, ""},
    {"file.c:12.5", kiv::PosSpec::Kind::source, "file.c", "", "", 12, 0, ".5"},
    {"x:y", kiv::PosSpec::Kind::name, "", "", "x:y", 0, 0, ""},
    {"@0x100", kiv::PosSpec::Kind::address, "", "", "", 0, 0, ""},
    {"0x100", kiv::PosSpec::Kind::number, "", "", "", 0, 0, ""},
    {"l", kiv::PosSpec::Kind::name, "", "", "l", 0, 0, ""},
    {"   ", kiv::PosSpec::Kind::none, "", "", "", 0, 0, ""},
    {"count+1", kiv::PosSpec::Kind::name, "", "", "count", 0, 0, "+1"},
    {"main() {go}", kiv::PosSpec::Kind::source, "", "main", "", 0, 0, " {go}"},
    {"file.c:name", kiv::PosSpec::Kind::name, "file.c", "", "file.c:name", 0, 0, ""},
};

class Spec : public testing::TestWithParam<SpecCase> {};

TEST_P(Spec, NamesItsPlaceAndStopsAfterIt) {
  const SpecCase& c = GetParam();
  kiv::tools::DbgSession session;
  const char* p = c.text;
  kiv::PosSpec spec = session.dbg->analyzespec(p);
  EXPECT_EQ(spec.kind, c.kind);
  EXPECT_EQ(spec.file, c.file);
  EXPECT_EQ(spec.function, c.function);
  EXPECT_EQ(spec.name, c.name);
  if (c.kind == kiv::PosSpec::Kind::source) {
    EXPECT_EQ(spec.line, c.line);
    EXPECT_EQ(spec.endline, c.endline);
  }
  EXPECT_STREQ(p, c.rest);
}

INSTANTIATE_TEST_SUITE_P(Forms, Spec, testing::ValuesIn(speccases),
                         [](const testing::TestParamInfo<SpecCase>& info) { return "form" + std::to_string(info.index); });

// A frame's variables as the stack window prints them: aggregates element by element and
// member by member, enumerations by name, a null pointer as " NULL".
TEST(FrameValues, PrintEveryKindOfValue) {
  TypesSession t;
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"i", "i=-1"},
      {"uc", "uc=255"},
      {"d", "d=3.141592653"},
      {"col", "col=green"},
      {"str", "str=0x133"},
      {"arr", "arr= arr=1 arr=2 arr=3\n"},
      {"n1", "n1= {val=7,next=0x13b,}"},
      {"n2", "n2= {val=8,next= NULL,}"},
      {"bits", "bits= {low=0,mid=7,}"},
  };
  for (const Case& c : cases) EXPECT_EQ(t.session.dbg->framevartext(t.var(c.name), nullptr), c.text) << c.name;
}

// A browser's top-level items carry the debug tables' own records, the same for every window
// that asks and at every rebuild, so a display format kept there is the variable's; members
// carry none.
TEST(BrowserItems, TopLevelItemsCarryTheTablesRecords) {
  TypesSession t;
  kiv::Debugger& d = *t.session.dbg;
  auto named = [](std::vector<kiv::Debugger::VarItem>& items, const char* name) -> kiv::Debugger::VarItem* {
    for (kiv::Debugger::VarItem& item : items)
      if (!item.header && item.var.name == name) return &item;
    return nullptr;
  };
  std::vector<kiv::Debugger::VarItem> first = d.browseritems(632, false, true);
  kiv::Debugger::VarItem* c = named(first, "c");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->record, &t.var("c"));
  c->record->format = "0x%hl";
  std::vector<kiv::Debugger::VarItem> again = d.browseritems(632, false, true);
  kiv::Debugger::VarItem* shown = named(again, "c");
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->record, c->record);
  std::string line = d.itemline(*shown, false, true, shown->record->format);
  EXPECT_EQ(line.rfind("char c = 0x", 0), 0u) << line;
  kiv::Debugger::VarItem* n1 = named(again, "n1");
  ASSERT_NE(n1, nullptr);
  for (const kiv::Debugger::VarItem& member : d.expanditem(*n1, false, true)) EXPECT_EQ(member.record, nullptr);
}

// A reload keeps what still resolves over the program as it is now and drops, silently, an
// event or monitor whose function, line or variable is gone.
TEST(Reload, DropsWhatNoLongerResolves) {
  TempDir dir;
  std::string program = commandpath(dir.file("prog.h05"));
  std::filesystem::copy_file(Programs::dir->file("cprog.h05"), program);
  kiv::tools::DbgSession session;
  session.command("load " + program);
  for (const char* line : {"break inc():7", "break main():15", "break @0x108", "break _main", "break count",
                           "dbreak total", "monit total", "monit $pc"})
    session.command(line);
  ASSERT_EQ(session.dbg->events.size(), 6u);
  testing_support::writefile(program, testing_support::readfile(Programs::dir->file("tprog.h05")));
  std::size_t errors = session.boxes.size();
  ASSERT_TRUE(session.dbg->loader.reload());
  std::vector<std::string> kept;
  for (const kiv::EventRecord& e : session.dbg->events) kept.push_back(kiv::Events::commandposition(e));
  EXPECT_EQ(kept, (std::vector<std::string>{"@0x108", "_main"}));
  ASSERT_EQ(session.dbg->monitors.size(), 1u);
  EXPECT_EQ(session.dbg->monitors.front().text, "$pc");
  EXPECT_EQ(session.boxes.size(), errors) << session.boxes.back();
}

// No writing command writes over a source file that the loaded program's debug tables name,
// as named from the current folder (where the program was compiled) or by another name of
// the same file, nor over the loaded program, nor removes them; the files stay as they were.
TEST(WritingCommands, NeverOverASourceFileOfTheProgram) {
  TempDir dir;
  std::filesystem::copy_file(Programs::dir->file("cprog.h05"), dir.file("prog.h05"));
  std::filesystem::copy_file(Programs::dir->file("cprog.c"), dir.file("cprog.c"));
  std::filesystem::create_hard_link(dir.file("cprog.c"), dir.file("same.c"));
  const std::string source = testing_support::readfile(dir.file("cprog.c"));
  std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  kiv::tools::DbgSession session;
  session.command("load prog.h05");
  for (const char* command : {"write", "output", "record", "session", "layout"})
    for (const char* name : {"cprog.c", "./same.c"}) {
      session.command(std::string(command) + " " + name);
      ASSERT_FALSE(session.boxes.empty()) << command << " " << name;
      EXPECT_EQ(session.boxes.back(), std::string("[Error] cannot create file ") + name + ": it is a source file of the loaded program")
          << command;
      session.boxes.clear();
    }
  // A channel opened on the file may read it, but its fwrite writes nothing, and remove
  // leaves the file (and the loaded program) where it is.
  for (const char* name : {"cprog.c", "./same.c", "prog.h05"}) {
    const std::string reason = std::string(name) + (std::string(name) == "prog.h05" ? ": it is the loaded program" : ": it is a source file of the loaded program");
    session.command(std::string("fopen /c:1 ") + name);
    session.command("fwrite /c:1 \"XXXX\"");
    session.command("fclose /c:1");
    session.command(std::string("fopen /a /c:1 ") + name);
    session.command("fwrite /c:1 \"XXXX\"");
    session.command("fclose /c:1");
    session.command(std::string("remove ") + name);
    EXPECT_EQ(session.boxes, (std::vector<std::string>{"[Error] cannot create file " + reason, "[Error] cannot create file " + reason,
                                                       "[Error] Can't remove file: " + reason}));
    session.boxes.clear();
  }
  session.command("output");
  session.command("record");
  std::filesystem::current_path(home);
  EXPECT_EQ(testing_support::readfile(dir.file("cprog.c")), source);
  EXPECT_EQ(testing_support::readfile(dir.file("prog.h05")), testing_support::readfile(Programs::dir->file("cprog.h05")));
}

// A loop that would run for ever ends, with its script, at a stop request (the Stop command,
// Esc), as a run does; a stop made before the loop does not end it.
TEST(Loops, EndAtAStopRequest) {
  for (const char* line : {"while (1) regs", "do regs; while (1);", "while (1) {regs; while (1) regs}"}) {
    kiv::tools::DbgSession session;
    long pumps = 0;
    session.setonpump([&] {
      if (++pumps == 50) session.dbg->run.stop();
    });
    session.command(line);
    EXPECT_GE(pumps, 50) << line;
    EXPECT_LT(pumps, 60) << line;
  }
  kiv::tools::DbgSession session;
  session.command("load " + commandpath(Programs::dir->file("hello.s19")));
  session.dbg->run.stop();
  session.command("while ($pc != 0x204) istep");
  EXPECT_EQ(session.dbg->core.regs.pc, 0x204);
}

// An error quotes at most a line's worth of the input it met: a 30,000-character expression
// that nests too deep is cut, with the place where the nesting gave up and its length.
TEST(Messages, QuoteALinesWorthOfTheInput) {
  kiv::tools::DbgSession session;
  const std::string deep = std::string(30000, '(') + "1";
  session.command("x " + deep);
  ASSERT_EQ(session.boxes.size(), 1u);
  EXPECT_EQ(session.boxes[0], "[Error] stack overflow: " + std::string(60, '(') + "... (at character 257 of 30001 characters)");
  session.boxes.clear();
  session.command("x 1 +");  // a short text stays whole
  ASSERT_EQ(session.boxes.size(), 1u);
  EXPECT_EQ(session.boxes[0], "[Error] syntax error: 1 +");
}

// Position blocks take the smallest free number, run where their position's lines are
// reached, and go with a load.
TEST(PositionBlocks, NumberRunAndClear) {
  kiv::tools::DbgSession session;
  session.command("load " + commandpath(Programs::dir->file("cprog.h05")));
  kiv::Debugger& d = *session.dbg;
  auto spec = [&](const char* text) { return d.analyzespec(text); };
  EXPECT_EQ(d.posblocks.add(spec("main():15"), "eval count"), 1);
  EXPECT_EQ(d.posblocks.add(spec("inc()"), "eval total"), 2);
  EXPECT_EQ(d.posblocks.add(spec("nosuch()"), "eval total"), 0);
  EXPECT_EQ(session.boxes, std::vector<std::string>{"[Error] nosuch(): function not found"});
  EXPECT_TRUE(d.posblocks.remove(1));
  EXPECT_FALSE(d.posblocks.remove(1));
  EXPECT_EQ(d.posblocks.add(spec("cprog.c:15"), "eval count"), 1);
  session.transcript.clear();
  for (const kiv::DebugRecord& r : d.debug.records())
    if (r.kind == debuginfo::kLine && r.line == 15) d.posblocks.run(r);
  EXPECT_EQ(session.transcript, "    count = 0\n");
  session.command("load " + commandpath(Programs::dir->file("cprog.h05")));
  EXPECT_TRUE(d.posblocks.empty());
}

// The chronology's slots fill ten to a block; SetChronology gives its value back.
TEST(Chronology, TenSlotsABlock) {
  kiv::tools::DbgSession session;
  kiv::Debugger& d = *session.dbg;
  EXPECT_EQ(d.chronology.set(5), 5);
  EXPECT_TRUE(d.chronology.on());
  kiv::FuncRecord fn, caller;
  for (int i = 0; i < 10; ++i) d.chronology.change(&fn, &caller);
  EXPECT_EQ(fn.chron.size(), 2u);
  EXPECT_EQ(fn.chronslot, 0u);
  EXPECT_EQ(caller.chron.size(), 1u);
  d.chronology.set(0);
  d.chronology.change(&caller, &fn);
  EXPECT_EQ(caller.chronslot, 0u);
}

namespace {

// The walks over the records in address order that the address index stands for.
bool walkislineaddr(kiv::Debugger& d, std::uint32_t address) {
  for (auto r = d.debug.records().begin(); r != d.debug.records().end(); ++r) {
    if (r->kind == debuginfo::kLine && r->loc == address) return true;
    if (r->kind == debuginfo::kFuncStart && !r->funcname.empty()) {
      if (r->loc > address) return false;
    } else if (r->kind == debuginfo::kFuncStart) {
      auto n = std::next(r);
      if (n != d.debug.records().end() && n->kind == debuginfo::kLine && n->loc == address) return true;
      if (address <= r->loc) return false;
    } else if (r->kind == debuginfo::kFuncEnd && r->loc > address) {
      return true;
    }
  }
  return false;
}

const kiv::DebugRecord* walklinerecat(kiv::Debugger& d, std::uint32_t address) {
  const kiv::DebugRecord* found = nullptr;
  for (const kiv::DebugRecord& r : d.debug.records()) {
    if (r.loc > address) break;
    if (r.kind == debuginfo::kLine || r.kind == debuginfo::kFuncStart) {
      found = &r;
      if (r.loc == address) break;
    }
  }
  return found;
}

// The code record at the address (or the one after a function end there, past call, table and
// file marker records), else the function end.
const kiv::DebugRecord* walksteprecat(kiv::Debugger& d, std::uint32_t address) {
  const kiv::DebugRecord* end = nullptr;
  for (auto r = d.debug.records().begin(); r != d.debug.records().end(); ++r) {
    if (r->loc != address) continue;
    if (debuginfo::iscoderecord(r->kind)) return &*r;
    if (r->kind == debuginfo::kFuncEnd) {
      auto n = std::next(r);
      while (n != d.debug.records().end() && n->loc == address &&
             (n->kind == debuginfo::kCall || n->kind == debuginfo::kTable || n->kind == debuginfo::kFileMarker))
        ++n;
      if (n != d.debug.records().end() && n->loc == address) return &*n;
      if (!end) end = &*r;
    }
  }
  return end;
}

int walkaddrctx(kiv::Debugger& d, std::uint32_t address) {
  if (d.debug.secondcontext())
    for (const kiv::FileRecord& f : d.debug.files())
      if (f.context)
        for (auto fn = f.funcs.begin(); fn != f.funcs.end() && std::next(fn) != f.funcs.end(); ++fn)
          if (fn->start && fn->end && fn->start->loc <= address && address < fn->end->loc) return 1;
  for (const kiv::SegmentRecord& s : d.loader.segments())
    if (s.address <= address && address <= s.end && s.name.starts_with(".x")) return 1;
  return 0;
}

}  // namespace

// Every address of every test program: the index answers as the walks over the records do
// (line starts, the line at or below, the record a source step looks at, the context).
TEST(AddressIndex, AnswersAsTheRecordWalks) {
  for (const char* program : {"cprog.h05", "aprog.h05", "tprog.h05", "sprog.h05", "xprog.h05", "eprog.h05"}) {
    kiv::tools::DbgSession session;
    session.command("load " + commandpath(Programs::dir->file(program)));
    kiv::Debugger& d = *session.dbg;
    ASSERT_EQ(d.addrindex.size(), 0x10000u) << program;
    int lines = 0, steps = 0, second = 0;
    for (std::uint32_t a = 0; a < 0x10000; ++a) {
      bool line = walkislineaddr(d, a);
      ASSERT_EQ(d.islineaddr(a), line) << program << " at " << a;
      ASSERT_EQ(d.linerecat(a), walklinerecat(d, a)) << program << " at " << a;
      const kiv::DebugRecord* step = walksteprecat(d, a);
      ASSERT_EQ(d.run.steprecat(static_cast<std::uint16_t>(a)), step) << program << " at " << a;
      int context = walkaddrctx(d, a);
      ASSERT_EQ(d.addrctx(a), context) << program << " at " << a;
      lines += line, steps += step != nullptr, second += context;
    }
    EXPECT_GT(lines, 0) << program;
    EXPECT_GT(steps, 0) << program;
    EXPECT_EQ(second > 0, std::string(program) == "xprog.h05") << program;
  }
}

// eprog.s: main's end record shares its address with a table record of the debug section (an
// offset there): a run or instruction steps past main's return pop its frame, as at any other
// end.
TEST(AddressIndex, AnEndBesideATableRecordIsAnEnd) {
  for (const char* way : {"go", "istep 4"}) {
    kiv::tools::DbgSession session;
    session.command("load " + commandpath(Programs::dir->file("eprog.h05")));
    session.stopafter(200);
    session.command("go eprog.c:9");
    ASSERT_EQ(session.dbg->frames.size(), 1u) << way;
    session.command(way);
    EXPECT_TRUE(session.dbg->frames.empty()) << way << " leaves " << session.dbg->frames.top()->func->name;
    EXPECT_EQ(session.stackdepth, 0u) << way;
  }
}

// The views hear of every change of a user event, with its number: made, updated, switched,
// removed; the internal events of the run commands are not theirs.
TEST(EventViews, EveryChangeOfAUserEventIsTold) {
  kiv::tools::DbgSession session;
  session.command("load " + commandpath(Programs::dir->file("cprog.h05")));
  struct Step {
    const char* command;
    std::vector<std::string> told;
  };
  const Step steps[] = {
      {"break main():15", {"eventchanged 1"}},
      {"watch inc()", {"eventchanged 2"}},
      {"break count", {"eventchanged 3"}},
      {"dbreak /T:w total", {"eventchanged 4"}},
      {"break /C:2 main():15 {eval count}", {"eventchanged 1"}},
      {"break /s 2", {"eventchanged 2"}},
      {"break /a *", {"eventchanged 1", "eventchanged 2", "eventchanged 3", "eventchanged 4"}},
      {"delete 3", {"eventchanged 3"}},
      {"go inc()", {}},
      {"delete main():15", {"eventchanged 1"}},
      {"delete *", {"eventchanged 2", "eventchanged 4"}},
      {"delete *", {}},
  };
  for (const Step& s : steps) {
    session.gui.clear();
    session.command(s.command);
    std::vector<std::string> told;
    for (const std::string& line : session.gui)
      if (line.starts_with("eventchanged")) told.push_back(line);
    EXPECT_EQ(told, s.told) << s.command;
  }
}

namespace {

// What a source run leaves behind: the frames, each function's counts, timing and chronology,
// the line profile, the stack window's entries and the registers.
std::string runstate(kiv::tools::DbgSession& session) {
  kiv::Debugger& d = *session.dbg;
  std::string text;
  auto put = [&](auto... values) { ((text += std::to_string(values) + " "), ...); };
  for (const auto& frame : d.frames) {
    text += "frame " + frame->func->name + " ";
    put(frame->line, frame->column, frame->endline, frame->endcolumn, frame->entrysp, frame->framebase,
        int(frame->haslocals), frame->linerec ? frame->linerec->loc : 0u);
    text += "\n";
  }
  for (const kiv::FileRecord& file : d.debug.files())
    for (const kiv::FuncRecord& fn : file.funcs) {
      text += "function " + fn.name + " ";
      put(fn.callcount, fn.cycles, fn.minown, fn.maxown, fn.mintotal, fn.maxtotal, fn.chronslot, fn.chron.size());
      for (auto [own, total] : fn.timing) put(own, total);
      for (const auto& block : fn.chron)
        for (std::size_t i = 0; i < block.in.size(); ++i) put(block.in[i], block.out[i]);
      text += "\n";
    }
  for (const kiv::DebugRecord& r : d.debug.records()) put(r.count, r.cycles);
  text += "\nstack";
  for (std::size_t i = 0; i < session.stackdepth; ++i) text += " " + session.stackentries[i];
  text += "\n";
  put(d.run.instructions(), int(d.frames.exitpending()), int(d.frames.pendingend() != nullptr), int(d.frames.entryline() != nullptr), d.core.regs.pc,
      d.core.regs.sp, kiv::getcycles(d.core, 0));
  return text;
}

// A command with "@N" (the address of the first code of line N, an address event that
// leaves the other lines to the short way) or "@end:F" (the address of function F's end
// record, its return) made with the address.
std::string lineaddresses(kiv::tools::DbgSession& session, const std::string& line) {
  std::size_t at = line.find('@');
  if (at == std::string::npos) return line;
  std::uint32_t address = 0;
  if (line.compare(at + 1, 4, "end:") == 0) {
    const std::string name = line.substr(at + 5);
    for (const kiv::DebugRecord& r : session.dbg->debug.records())
      if (r.kind == debuginfo::kFuncEnd && r.func && r.func->name == name) {
        address = r.loc;
        break;
      }
    EXPECT_NE(address, 0u) << "no end of " << name;
  } else {
    int number = std::stoi(line.substr(at + 1));
    for (const kiv::DebugRecord& r : session.dbg->debug.records())
      if (r.kind == debuginfo::kLine && r.line == static_cast<std::uint32_t>(number)) {
        address = r.loc;
        break;
      }
    EXPECT_NE(address, 0u) << "no code for line " << number;
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "@0x%x", address);
  return line.substr(0, at) + hex;
}

}  // namespace

// A go that only goes on passes calls, returns and plain lines by a short way; with an
// access breakpoint set every instruction and every record takes the full way. Both must
// leave the same state, at the end of the program and in the middle of a recursion, and
// where an interrupt ("*irq": the first one pending, I clear; its vector is set to the
// start-up code) comes in the middle of a run: its cycles go to no line and no frame; and
// where it is made pending with I set ("*pend"), to come in after the CLI in leaf, a call
// whose frame the short way keeps waiting, before the next instruction, or at late's return
// right after its CLI, as in the full way (a CLI that did not ask the loop to look would let
// it in late). The program restarted by the interrupt calls late and leaf again while their
// interrupted frames stay below, whose timing records take the callee's cycles again: such a
// call's frame does not wait. The short way leaves the totals of the frames below the top and
// the stack window's entry of a call without arguments for later: a stop on a callee's second
// line (rec's 15) or after a callee's callee (mid's 9) must find them given. Each script with
// address events ("@N": the code of line N; the other lines are passed by the short way) and
// with line events (every line leaves the loop for the event test), with the chronology on
// and off (on, every call and return records).
TEST(SourceRun, ShortAndFullTurnsLeaveTheSameState) {
  const std::vector<std::vector<std::string>> scripts = {
      {"break @31", "go"},
      {"break @31", "break /C:7 @14", "go", "go", "step", "step", "step", "go"},
      {"break @31", "break /C:3 @4", "go", "finish", "go", "go"},
      {"break @31", "break /C:5 @14", "go", "*irq", "go", "go"},
      {"break @31", "break /C:2 @15", "go", "go", "go"},
      {"break @31", "break /C:3 @9", "go", "go", "step", "go"},
      {"break @31", "break /C:3 @9", "*pend", "go", "go", "go"},
      {"break @31", "break /C:2 @9", "go", "*pend", "go", "go"},
      {"break @31", "*pend", "go"},
      {"break @31", "break @26", "go", "*pend", "go", "go"},
  };
  for (int chronology = 0; chronology < 2; ++chronology) {
    for (const char* events : {"@", "qprog.c:"}) {
      for (const auto& script : scripts) {
        std::string states[2];
        for (int full = 0; full < 2; ++full) {
          kiv::tools::DbgSession session;
          session.command("load " + commandpath(Programs::dir->file("qprog.h05")));
          session.dbg->core.mem.pokeword(0xFFFE, 0x0100);
          session.dbg->chronology.set(chronology);
          if (full) session.dbg->low.corecmd("b 0x0090", true);  // never touched
          for (std::string line : script) {
            if (line == "*irq" || line == "*pend") {
              session.dbg->core.pending[0] |= 1;
              std::uint8_t& cc = session.dbg->core.regs.cc;
              cc = static_cast<std::uint8_t>(line == "*irq" ? cc & ~kiv::cci : cc | kiv::cci);
              continue;
            }
            if (std::size_t at = line.find('@'); at != std::string::npos && events[0] != '@')
              line.replace(at, 1, events);
            session.command(lineaddresses(session, line));
            states[full] += runstate(session);
          }
          EXPECT_TRUE(session.boxes.empty()) << session.boxes.front();
          EXPECT_EQ(session.dbg->core.pending[0], 0u) << "the interrupt was not taken";
        }
        EXPECT_EQ(states[0], states[1]) << script[1] << " " << events << (chronology ? " with the chronology" : "");
        EXPECT_NE(states[0].find("frame"), std::string::npos);
      }
    }
  }
}

// The source reader: the first folder of the path that holds a file gives it, a path
// appended to by a leading bar; tabs reach the next multiple of four and carriage returns go;
// a line before the one read last opens the file again, line 0 is the next one; a file that
// no folder holds gives the "file not found" line once, then nothing until another file is
// asked for or the reader is closed.
TEST(Sources, ReadAlongThePathInOrder) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("a"));
  std::filesystem::create_directories(dir.file("b"));
  testing_support::writefile(dir.file("a/t.c"), "first\n");
  testing_support::writefile(dir.file("b/s.c"), "one\n\tx\r\nab\tc\n");
  testing_support::writefile(dir.file("b/t.c"), "second\n");
  kiv::tools::DbgSession session;
  kiv::Sources& sources = session.dbg->sources;
  session.command("path \"" + dir.file("a") + "\"");
  EXPECT_EQ(sources.line("s.c", 1), "file not found: s.c");
  EXPECT_TRUE(sources.missing());
  EXPECT_EQ(sources.line("s.c", 2), std::nullopt);
  session.command("path \"|" + dir.file("b") + "\"");
  sources.close();  // a file found missing stays so until another is asked for
  EXPECT_EQ(sources.path(), dir.file("a") + "|" + dir.file("b"));
  EXPECT_EQ(sources.line("s.c", 2), "    x");
  EXPECT_FALSE(sources.missing());
  EXPECT_EQ(sources.line("s.c", 3), "ab  c");
  EXPECT_EQ(sources.line("s.c", 1), "one");
  EXPECT_EQ(sources.line("s.c", 0), "    x");
  EXPECT_EQ(sources.line("s.c", 9), std::nullopt);
  EXPECT_EQ(sources.line("t.c", 1), "first");
  sources.close();
  EXPECT_EQ(sources.line("t.c", 1), "first");
}

#ifdef CC05_PROGRAM
namespace {

// A session's state for comparing two ways of one run: `runstate`, the other registers and
// the program's RAM. Unused where the tree builds no cc05.
[[maybe_unused]] std::string machinestate(kiv::tools::DbgSession& session) {
  kiv::Core& core = session.dbg->core;
  std::string text = runstate(session) + "regs " + std::to_string(core.regs.a) + " " + std::to_string(core.regs.x) + " " +
                     std::to_string(core.regs.cc) + "\nram";
  for (std::uint16_t a = 0; a < 0x100; ++a) text += " " + std::to_string(core.mem.peekbyte(a));
  return text + "\n";
}

}  // namespace
#endif

// qcalls.c, compiled by cc05: a go that only goes on passes its calls, returns and plain lines
// by the short way; with the message pump called at every instruction (as when a Stop is
// awaited) each instruction and each record takes the plain way. Each script (a breakpoint
// "@N" on line N: on the address of its code, and on the line itself, which a line event
// tests only where the line starts) stops inside a leaf, a function without arguments (whose
// frame the short way pushes late), a recursion and after a callee's callee, and where a watched
// write inside a callee reports, then steps, finishes and goes on, and counts lines watched
// beside the breakpoints; both ways must print the same (stop lines, the stack, the profile,
// the function counts, the watches' blocks) and leave the same frames, timing, line profile,
// stack window, registers, cycles and memory after every command, with the chronology off and
// on. The benchmark's programs the same: calls.c, calls of functions of one and two arguments
// (whose frames the short way lets wait, their stack window lines kept as the bytes they read
// and made late), where the runs stop inside the callees, step, finish and go to a function, a
// counted break passes many times (the short way counts the passes) beside others at its line,
// and a value event stops after the stores of a callee; and recur.c, a function of one argument
// that calls itself, stopped at its deepest call, on the way back, and by a value event. And
// leaves.c: functions that call nothing, whose waiting frames are made from the lines passed
// in them (a loop passes more than are kept, and the frame is made in the middle of it; a
// function of many plain lines), with arguments of several sizes apart in the frame, stopped
// inside them, stepped, finished, and their stack window lines told from inside them. In each
// program runs stop on functions' end records ("@end:F", an address event on F's return, and
// a data event on a function's last store), then step, go, finish, ostep and istep on from
// there, and instruction steps cross returns; in values.c an interrupt function ("*irq:F":
// its vector set to F, pending, I clear) is stopped at its end and stepped out of by its rti.
// Every frame of a function that has returned is gone after the next command, whichever way
// the run left it.
TEST(SourceRun, CompiledCallsShortWayAsPlainWay) {
#ifndef CC05_PROGRAM
  GTEST_SKIP() << "no cc05 in this build";
#else
  struct Program {
    std::string name;
    std::vector<std::vector<std::string>> scripts;
  };
  const std::vector<Program> programs = {
      {"qcalls",
       {
           {"break @50", "go", "stack", "perf", "print /p qcalls.c:8:37"},
           {"break @50", "break /C:9 @10", "go", "stack", "go", "stack", "finish", "stack", "go", "print /p qcalls.c:8:37"},
           {"break @50", "break /C:4 @24", "go", "stack", "step", "stack", "go", "go", "perf"},
           {"break @50", "break /C:3 @35", "go", "stack", "step", "ostep", "stack", "go", "stack", "go"},
           {"break @50", "break /C:5 @15", "go", "stack", "finish", "stack", "step", "go", "perf"},
           {"break @50", "go rec()", "go leaf()", "stack", "go mid()", "go", "stack"},
           {"break @50", "dwatch depth", "break /C:2 @33", "go", "stack", "go", "perf"},
           {"break @50", "dwatch total", "break /C:3 @24", "go", "stack", "go", "stack", "finish", "go", "perf"},
           {"break @50", "break /C:4 @16", "go", "stack", "go", "step", "stack", "go", "print /p qcalls.c:13:17"},
           {"break @50", "watch @46", "watch /C:2 @35 {eval depth}", "go", "stack", "watch", "perf"},
           {"break @50", "watch @22", "break /C:3 @33", "go", "stack", "go", "finish", "go", "print /p qcalls.c:19:26"},
           {"break @50", "break /C:3 @end:leaf", "go", "stack", "step", "stack", "go", "stack", "perf"},
           {"break @50", "break /C:2 @end:mid", "go", "stack", "istep", "stack", "istep", "stack", "finish", "stack", "perf"},
           {"break @50", "break /C:5 @end:rec", "go", "stack", "go", "stack", "ostep", "stack", "istep 3", "stack", "perf"},
           {"break @50", "dbreak /T:w hist[7]", "go", "stack", "step", "stack", "go", "stack", "go", "stack", "perf"},
           {"break @50", "break /C:4 @end:tick", "go", "stack", "istep", "stack", "go", "stack", "step", "stack", "perf"},
       }},
      {"calls",
       {
           {"break /C:40 @30", "go", "stack", "step", "stack", "step", "stack", "finish", "stack", "go", "stack", "perf"},
           {"break /C:40 @30", "break /C:25 @14", "go", "stack", "go", "stack", "finish", "stack", "step", "stack"},
           {"break /C:40 @30", "break /C:7 @9", "go", "stack", "eval v", "go", "stack", "ostep", "stack"},
           {"break /C:300 @30", "watch @9", "watch /C:3 @14 {stack}", "go", "stack", "watch", "perf"},
           {"break /C:40 @30", "go", "break total", "go", "stack", "go", "stack", "perf"},
           {"break /C:40 @30", "go", "go add()", "stack", "go twice()", "stack", "go", "stack"},
           {"break /C:250 @31", "go", "stack", "break", "go", "break", "perf"},
           {"break /C:5 @30", "break /C:3 @30", "go", "break", "go", "break", "go", "break", "stack"},
           {"break /C:50 @30", "watch /C:4 add()", "go", "watch", "go", "watch", "stack"},
           {"break /C:40 @30", "break /C:7 @end:twice", "go", "stack", "step", "stack", "istep", "stack", "go", "stack", "perf"},
           {"break /C:40 @30", "go", "break /C:3 @end:add", "go", "stack", "istep", "stack", "istep", "stack", "step", "stack"},
       }},
      {"leaves",
       {
           {"break @47", "break /C:12 @19", "go", "stack", "step", "stack", "finish", "stack", "go", "stack", "perf"},
           {"break @47", "break /C:4 @32", "go", "stack", "step", "step", "stack", "go", "perf"},
           {"break @47", "break /C:3 @22", "go", "stack", "eval wide", "go", "stack", "perf"},
           {"break @47", "watch /C:5 @20 {stack}", "watch /C:4 @33 {stack}", "go", "watch", "stack", "perf"},
           {"break @47", "break /C:2 walk()", "go", "stack", "go mix()", "stack", "step", "stack", "go", "stack"},
           {"break @47", "break /C:4 @end:walk", "go", "stack", "step", "stack", "go", "stack", "perf"},
           {"break @47", "break /C:3 @end:mix", "go", "stack", "istep", "istep", "stack", "ostep", "stack", "go", "perf"},
       }},
      {"recur",
       {
           {"break /C:30 @9", "go", "stack", "finish", "stack", "step", "stack", "go", "stack", "perf"},
           {"break /C:4 @25", "break /C:13 @10", "go", "stack", "go", "stack", "ostep", "stack"},
           {"break /C:6 @25", "go", "break total", "go", "stack", "go", "stack"},
           {"break /C:6 @25", "break /C:11 @11", "go", "break", "stack", "go", "break", "perf"},
           {"break /C:30 @end:sum", "go", "stack", "istep", "stack", "istep 2", "stack", "finish", "stack", "perf"},
           {"break /C:4 @end:sum", "go", "stack", "go", "stack", "step", "step", "stack", "go", "stack"},
       }},
      {"values",
       {
           {"break /C:2 @31", "go", "break @end:tick", "*irq:tick", "go", "stack", "istep", "stack", "step", "stack", "eval ticks"},
           {"break /C:2 @31", "go", "*irq:tick", "go tick()", "stack", "go @end:tick", "istep", "stack", "go @end:setflag", "stack",
            "istep", "stack", "step", "stack"},
           {"break /C:3 @end:setflag", "go", "stack", "delete *", "*irq:tick", "step", "stack", "step", "stack", "perf"},
       }},
  };
  for (int chronology = 0; chronology < 2; ++chronology) {
    for (const Program& program : programs) {
      for (const std::string& events : {std::string("@"), program.name + ".c:"}) {
        for (const auto& script : program.scripts) {
          std::string states[2];
          for (int plain = 0; plain < 2; ++plain) {
            kiv::tools::DbgSession session;
            session.command("path \"" + commandpath(Programs::dir->path()) + "\"");
            session.command("load " + commandpath(Programs::dir->file(program.name + ".h05")));
            session.dbg->chronology.set(chronology);
            if (plain) session.setonpump([] {});
            for (std::string line : script) {
              if (line.starts_with("*irq:")) {
                const kiv::SymbolRecord* handler = session.dbg->core.syms.rensym("_" + line.substr(5));
                ASSERT_NE(handler, nullptr) << line;
                session.dbg->core.mem.pokeword(0xFFFE, static_cast<std::uint16_t>(handler->value));
                session.dbg->core.pending[0] |= 1;
                session.dbg->core.regs.cc = static_cast<std::uint8_t>(session.dbg->core.regs.cc & ~kiv::cci);
                states[plain] += "> " + line + "\n";
                continue;
              }
              if (std::size_t at = line.find('@'); at != std::string::npos && events[0] != '@' && line.compare(at + 1, 4, "end:") != 0)
                line.replace(at, 1, events);
              line = lineaddresses(session, line);
              session.command(line);
              states[plain] += "> " + line + "\n" + machinestate(session);
              // A frame whose call has returned (the stack pointer above the one it was made
              // at) is gone.
              for (const auto& frame : session.dbg->frames)
                EXPECT_LE(kiv::fullsp(session.dbg->core), frame->entrysp)
                    << program.name << ": " << line << " leaves the frame of " << frame->func->name;
            }
            states[plain] += session.transcript;
            EXPECT_TRUE(session.boxes.empty()) << session.boxes.front();
          }
          EXPECT_EQ(states[0], states[1]) << program.name << ": " << script[1] << " " << events
                                          << (chronology ? " with the chronology" : "");
          EXPECT_NE(states[0].find("frame main"), std::string::npos) << script[1];
          EXPECT_EQ(states[0].find("not found"), std::string::npos) << script[1];
        }
      }
    }
  }
#endif
}

// regparams.c, compiled by cc05 with the optimizer and without it (-no): parameters of each
// size and place, register ones (two of each function take the frame's register slots, the
// others stay plain) beside plain ones, show the values passed where a run to their function
// stops (in the stack's line, in the stack window's line made at the call, and to eval), and
// the values the function gave them where it has changed them; the frames of a recursion that
// changes its register parameter before each call show the values each call holds, and the
// stack window the values each was passed. Register parameters live where the code keeps them:
// a slot's cell is its parameter's own place in the frame.
TEST(FrameValues, CompiledRegisterParametersAsPassedAndChanged) {
#ifndef CC05_PROGRAM
  GTEST_SKIP() << "no cc05 in this build";
#else
  struct Case {
    std::string function;
    std::string passed;  // the stack's line (and the stack window's) at its first line
    int line;            // a line after it changed its parameters
    std::string names;   // evaluated there
    std::string changed;
  };
  const Case cases[] = {
      {"pick", "pick(a=3,b=5,c=7)", 26, "a, b, c", "a = 4|b = 4|c = 7"},
      {"later", "later(a=1000,b=20,c=30)", 34, "a, b, c", "a = 1000|b = -4|c = 60"},
      {"mixed", "mixed(a=-300,b=40,c=70000,d=200,e=-5)", 43, "a, b, c, d, e", "a = -300|b = 41|c = 70000|d = 200|e = -6"},
      {"third", "third(x=100000,a=6,b=7,c=8)", 51, "x, a, b, c", "x = 100000|a = 13|b = 7|c = 21"},
      {"point", "point(p=$text,k=9)", 59, "*p, k", "*p = 98|k = 106"},
      {"make", "make(x=11,y=12)", 69, "x, y, r.x, r.y", "x = 12|y = 12|r.x = 12|r.y = 12"},
  };
  auto lines = [](std::string text) {
    std::string out;
    for (std::size_t at = 0; (at = text.find("    ", at)) != std::string::npos;) {
      std::size_t end = text.find('\n', at);
      if (!out.empty()) out += "|";
      out += text.substr(at + 4, end - at - 4);
      at = end;
    }
    return out;
  };
  for (const char* program : {"regparams", "regparamsno"}) {
    kiv::tools::DbgSession session;
    session.command("path \"" + commandpath(Programs::dir->path()) + "\"");
    session.command("load " + commandpath(Programs::dir->file(std::string(program) + ".h05")));
    kiv::Debugger& d = *session.dbg;
    const kiv::SymbolRecord* text = d.core.syms.rensym("_text");
    ASSERT_NE(text, nullptr);
    char address[16];
    std::snprintf(address, sizeof address, "0x%x", static_cast<unsigned>(text->value));
    auto answer = [&](const std::string& command) {
      std::size_t from = session.transcript.size();
      session.command(command);
      return session.transcript.substr(from);
    };
    for (const Case& c : cases) {
      std::string passed = c.passed;
      if (std::size_t at = passed.find("$text"); at != std::string::npos) passed.replace(at, 5, address);
      answer("go " + c.function + "()");
      EXPECT_EQ(answer("stack"), passed + "\nmain()\n") << program << " " << c.function;
      ASSERT_EQ(session.stackdepth, 2u) << program << " " << c.function;
      EXPECT_EQ(session.stackentries[1], passed) << program << " " << c.function;
      answer("go " + std::string(program) + ".c:" + std::to_string(c.line));
      EXPECT_EQ(lines(answer("eval " + c.names)), c.changed) << program << " " << c.function;
    }
    // The deepest call of down(50, 4): each call took one off n before calling itself.
    answer("go " + std::string(program) + ".c:75");
    EXPECT_EQ(answer("stack"), "down(k=56,n=1)\ndown(k=55,n=1)\ndown(k=53,n=2)\ndown(k=50,n=3)\nmain()\n") << program;
    ASSERT_EQ(session.stackdepth, 5u) << program;
    EXPECT_EQ(session.stackentries[1] + " " + session.stackentries[2] + " " + session.stackentries[3] + " " + session.stackentries[4],
              "down(k=50,n=4) down(k=53,n=3) down(k=55,n=2) down(k=56,n=1)")
        << program;
    answer("go " + std::string(program) + ".c:93");
    EXPECT_EQ(lines(answer("eval result")), "result = 4452") << program;
    EXPECT_TRUE(session.boxes.empty()) << session.boxes.front();
  }
#endif
}

// values.c, compiled by cc05: a value event ("break VARIABLE") stops at the first line after
// its variable's bytes changed. The short way tests it only after a store reached those bytes;
// the plain way (the message pump called at every instruction) at every line, as before. Both
// must stop at the same lines, with the same counts and state: for a variable that C changes,
// one byte of a 16-bit and of a 32-bit variable, one changed through a pointer and by assembly,
// one changed by an interrupt function ("*irq": its vector set to tick, pending, I clear), with
// a count, as a watchpoint, and beside a counted breakpoint.
TEST(SourceRun, ValueEventsStopWhereTheirBytesChanged) {
#ifndef CC05_PROGRAM
  GTEST_SKIP() << "no cc05 in this build";
#else
  struct Case {
    std::vector<std::string> script;
    std::size_t stops;  // "modified" reports
  };
  const Case cases[] = {
      {{"break wide", "go", "go", "go", "stack"}, 3},
      {{"break big", "go", "go", "go"}, 3},
      {{"break flag", "go", "go", "go", "go", "stack"}, 4},
      {{"break /C:2 wide", "go", "go", "break"}, 2},
      {{"watch flag", "break /C:3 @28", "go", "watch", "break"}, 3},
      {{"break /C:2 @29", "go", "break wide", "go", "go", "stack"}, 1},
      {{"break /C:2 @31", "go", "break ticks", "*irq", "go", "stack", "eval ticks"}, 1},
  };
  for (const Case& c : cases) {
    std::string states[2];
    for (int plain = 0; plain < 2; ++plain) {
      kiv::tools::DbgSession session;
      session.command("path \"" + commandpath(Programs::dir->path()) + "\"");
      session.command("load " + commandpath(Programs::dir->file("values.h05")));
      if (plain) session.setonpump([] {});
      for (std::string line : c.script) {
        if (line == "*irq") {
          const kiv::SymbolRecord* tick = session.dbg->core.syms.rensym("_tick");
          ASSERT_NE(tick, nullptr);
          session.dbg->core.mem.pokeword(0xFFFE, static_cast<std::uint16_t>(tick->value));
          session.dbg->core.pending[0] |= 1;
          session.dbg->core.regs.cc = static_cast<std::uint8_t>(session.dbg->core.regs.cc & ~kiv::cci);
          continue;
        }
        line = lineaddresses(session, line);
        session.command(line);
        states[plain] += "> " + line + "\n" + machinestate(session);
      }
      states[plain] += session.transcript;
      EXPECT_TRUE(session.boxes.empty()) << session.boxes.front();
      std::size_t stops = 0;
      for (std::size_t at = session.transcript.find("modified"); at != std::string::npos; at = session.transcript.find("modified", at + 1))
        ++stops;
      EXPECT_EQ(stops, c.stops) << c.script.front() << (plain ? " (plain)" : "");
    }
    EXPECT_EQ(states[0], states[1]) << c.script.front();
  }
#endif
}

#ifdef CC05_PROGRAM
namespace {

// A session that counts the event tests of its runs: each applies the structure windows'
// removal policy first.
class TestCountingSession : public kiv::tools::DbgSession {
 public:
  void markstructurewindows() override { ++tests; }
  int tests = 0;
};

}  // namespace

// qcalls.c, compiled by cc05: an event on a source line is tested where that line starts, as
// an event on an address is tested there, not at every line the run passes: a run to a line
// reached once, with watches on lines passed six and fifteen times beside it; and a value
// event, tested at the lines after a store to its variable (depth, written 21 times) and after
// each hit's block, not at every line. Each run passes over 200 lines, stops where it should and counts its watches
// (mid()'s five lines in its twelve calls).
TEST(SourceRun, LineEventsAreTestedWhereTheirLinesStart) {
  struct Case {
    std::vector<std::string> commands;
    int most;  // event tests
    std::vector<long> hits;  // of the watches, in number order
  };
  const Case cases[] = {
      {{"go qcalls.c:48"}, 5, {}},
      {{"break qcalls.c:48", "go"}, 5, {}},
      {{"watch qcalls.c:46", "watch rec():35", "go qcalls.c:48"}, 30, {6, 15}},
      {{"watch mid()", "break main():48", "go"}, 70, {60}},
      {{"break qcalls.c:48", "watch depth", "go"}, 150, {21}},
  };
  for (const Case& c : cases) {
    TestCountingSession session;
    session.command("load " + commandpath(Programs::dir->file("qcalls.h05")));
    kiv::Debugger& d = *session.dbg;
    for (const std::string& command : c.commands) session.command(command);
    const kiv::DebugRecord* line = d.linerecat(kiv::getpc(d.core));
    ASSERT_NE(line, nullptr) << c.commands.back();
    EXPECT_EQ(line->line, 48u) << c.commands.front();
    std::uint32_t lines = 0;
    for (const kiv::DebugRecord& r : d.debug.records())
      if (r.kind == debuginfo::kLine) lines += r.count;
    EXPECT_GT(lines, 200u) << c.commands.front();
    EXPECT_LE(session.tests, c.most) << c.commands.front();
    std::vector<long> hits;
    for (const kiv::EventRecord& e : d.events)
      if (e.watch && e.kind == 'B') hits.push_back(e.hits);
    EXPECT_EQ(hits, c.hits) << c.commands.front();
    EXPECT_TRUE(session.boxes.empty()) << session.boxes.front();
  }
}

// A raw image larger than target memory is refused before any of it is written: the compiled
// program's code and data stay as they were.
TEST(Loader, OversizedRawImageWritesNothing) {
  kiv::tools::DbgSession session;
  session.command("load " + commandpath(Programs::dir->file("qcalls.h05")));
  kiv::TargetMemory& mem = session.dbg->core.mem;
  std::vector<std::uint8_t> before;
  for (std::uint32_t a = 0; a < 0x10000; ++a) before.push_back(mem.peekbyte(static_cast<std::uint16_t>(a)));
  session.command("load " + commandpath(Programs::dir->file("big.bin")));
  ASSERT_EQ(session.boxes.size(), 2u);
  EXPECT_EQ(session.boxes[0], "[Error] ***** absolute *****");
  EXPECT_NE(session.boxes[1].find("big.bin"), std::string::npos) << session.boxes[1];
  for (std::uint32_t a = 0; a < 0x10000; ++a)
    ASSERT_EQ(mem.peekbyte(static_cast<std::uint16_t>(a)), before[a]) << "at " << a;
}
#endif
