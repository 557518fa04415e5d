// cg05's frame: the header checks, the records that end a run early (panics), the command
// line and its files, and the exit codes.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <regex>
#include <sstream>
#include <streambuf>
#include <utility>

#include "parser/ir/irformat.h"
#include "support/process.h"
#include "tests/codegen/cgtest.h"

namespace {

using cgtest::cg05;
using testing_support::TempDir;

// A unit with one object and one function.
std::string unit() {
  return cgtest::irbytes(
      "header 0 0x03 0xff 2 \"cp05\" \"V4.8.34\" \"27 Apr 2010\" \"f\"\n"
      "object 0 [0 0x81 \"x\"]\nreserve 2\nenddata\n"
      "function [0 0x84 \"main\"] 0x0000 0\nparamsize 0\nfreeslots 0\nreturn\nendfunction\n"
      "public [0 0x84 \"main\"] 0x0000 0\n");
}

// The header followed by raw record bytes.
std::string withrecords(const std::string& records) {
  return ir::header(0x03, {"cp05", "V4.8.34", "27 Apr 2010", "f"}) + records;
}

struct HeaderCase {
  const char* name;
  std::size_t offset;
  std::uint8_t value;
  int status;
  const char* message;  // after "#error cg05 INPUT:0\t", followed by the input's name
  bool written;         // the unit is written all the same
};

const HeaderCase kHeaderCases[] = {
    {"magic", 0, 0xCA, 1, "bad intermediate file ", false},
    {"target", 1, 0x20, 1, "bad flags for MC68HC05 target ", false},
    {"target_low_bit", 1, 0x01, 1, "bad flags for MC68HC05 target ", false},
    {"target_accepted", 1, 0x04, 0, "", true},
    {"target_bit3_accepted", 1, 0x08, 0, "", true},  // outside the refused bits 0xE3
    {"version", 3, 0xFE, 1, "incompatible parser version ", true},
    {"configuration", 4, 3, 1, "bad parser configuration ", true},
    {"configuration_accepted", 4, 0, 0, "", true},
};

class Header : public testing::TestWithParam<HeaderCase> {};

// The unit as standard output shows it; a -o file only after a run without errors.
TEST_P(Header, StopsOrOnlySetsTheStatus) {
  const HeaderCase& c = GetParam();
  TempDir dir;
  std::string bytes = unit();
  bytes[c.offset] = static_cast<char>(c.value);
  std::string input = cgtest::put(dir, "in.ir", bytes);
  auto run = cg05({input});
  EXPECT_EQ(run.status, c.status);
  std::string expected = *c.message ? "#error cg05 " + input + ":0\t" + std::string(c.message) + input + "\n" : "";
  EXPECT_EQ(run.err, expected);
  std::string out = run.out;
  if (c.written) {
    // The body runs off its end: a return without a result.
    EXPECT_NE(out.find("_main:\nFL:\n\tnoa\n\trts\nFL:\n"), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - 5), "\tend\n");
  } else {
    EXPECT_EQ(out, "");
  }
  EXPECT_EQ(cg05({"-o", dir.file("out.s"), input}).status, c.status);
  EXPECT_EQ(support::pathkind(dir.file("out.s")), c.status ? support::PathKind::missing : support::PathKind::file);
}

INSTANTIATE_TEST_SUITE_P(Bytes, Header, testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Inputs that end the run early, and the ones that do not. A diagnostic names the input until
// a file record names the source.
struct StreamCase {
  const char* name;
  std::string bytes;
  int status;
  const char* message;  // the one diagnostic line after "#error cg05 INPUT", "" for none
  const char* output;   // a text standard output holds; null when nothing is written
};

const StreamCase kStreamCases[] = {
    {"empty", "", 1, ":0\tPANIC! EOF\n", nullptr},
    {"header_cut", withrecords("").substr(0, 7), 1, ":0\tPANIC! EOF\n", nullptr},
    {"record_cut", withrecords(std::string("\x83\x00\x03\x00\x81", 5)), 1, ":0\tPANIC! EOF\n", nullptr},
    {"statement_outside", withrecords(std::string("\x14\x07\x00\x8b\x03\x00", 6)), 1,
     ":7\tPANIC! NO FUNC\n", nullptr},
    {"unknown_code", withrecords("\x05"), 1, ":0\tPANIC! NO FUNC\n", nullptr},
    {"ignored_code_outside", withrecords("\xd0"), 1, ":0\tPANIC! NO FUNC\n", nullptr},
    {"ignored_in_a_function", withrecords(std::string("\x86\x05\x00\x00\x84main\x00\x00\x00\x00\x00\x00\xda\x00\x00\x00\x00\x91\x00\xd0\xd1\xd3", 25)), 0,
     "", "_main:\nFL:\n\tnoa\n\trts\nFL:\n"},
    {"code_255", withrecords("\xff"), 1, ":0\tPANIC! NO FUNC\n", nullptr},
    {"code_255_in_a_function", withrecords(std::string("\x86\x05\x00\x00\x84main\x00\x00\x00\x00\x00\x00\xda\x00\x00\x00\x00\x91\x00\xff", 23)), 1,
     ":0\t@main() PANIC! BAD INPUT\n", nullptr},
    {"zero_ends", withrecords(std::string("\x93\x02\x00\x00\x00\x00\x05\x05", 8)), 0, "", "\tds.b\t2\n\tend\n"},
    // The mark of a parse that failed: the run fails, and says why.
    {"message", withrecords(std::string("\xfe\x05\x00" "a b;c", 8)), 1, ":0\tinput written by a parse that failed\n",
     "a b;c\tend\n"},
    // A message cut short by the end of the file, in its count or in its text.
    {"message_count_cut", withrecords(std::string("\xfe\x05", 2)), 1, ":0\tPANIC! EOF\n", nullptr},
    {"message_text_cut", withrecords(std::string("\xfe\x05\x00" "a b", 6)), 1, ":0\tPANIC! EOF\n", nullptr},
};

class Stream : public testing::TestWithParam<StreamCase> {};

TEST_P(Stream, EndsAsItShould) {
  const StreamCase& c = GetParam();
  TempDir dir;
  std::string input = cgtest::put(dir, "in.ir", c.bytes);
  std::string output = dir.file("out.s");
  auto run = cg05({"-o", output, input});
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.err, *c.message ? "#error cg05 " + input + c.message : "");
  // A -o file only from a run without errors; standard output shows what was made.
  EXPECT_EQ(support::pathkind(output), c.status ? support::PathKind::missing : support::PathKind::file);
  auto shown = cg05({input});
  if (c.output) {
    EXPECT_NE(shown.out.find(c.output), std::string::npos) << shown.out;
  } else {
    EXPECT_EQ(shown.out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Records, Stream, testing::ValuesIn(kStreamCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A panic inside a function names the file, the line and the function.
TEST(Panic, NamesThePlace) {
  TempDir dir;
  std::string input = cgtest::put(dir, "in.ir", cgtest::irbytes(
      "header 0 0x03 0xff 2 \"cp05\" \"V4.8.34\" \"27 Apr 2010\" \"f\"\n"
      "file [0 0x00 \"f.c\"]\nfunction [0 0x84 \"main\"] 0x0000 0\nparamsize 0\nfreeslots 0\nline 7\n"
      "dense 1 0 3\nendfunction\n"));
  auto run = cg05({input});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "#error cg05 f.c:7\t@main() PANIC! BAD INPUT\n");
  EXPECT_EQ(run.out, "");
}

// A value out of its field's range ends the run with a diagnostic naming it, before the code
// generator computes with it: a byte switch's case beyond a byte, a bit-field beyond its unit,
// a leaf's offset beyond the target's 64 KB.
TEST(Panic, ValuesOutOfRange) {
  const std::string head = "header 0 0x03 0xff 2 \"cp05\" \"V4.8.34\" \"27 Apr 2010\" \"f\"\nfile [0 0x00 \"f.c\"]\n"
                           "function [0 0x84 \"main\"] 0x0000 0\nparamsize 0\nfreeslots 0\nline 7\n";
  const struct {
    const char* body;
    const char* message;
  } rows[] = {
      {"stmt (= {uchar} (leaf {uchar} [0] 0 2 0) (leaf {uchar} [0 0x81 \"c\"] 0 0 1))\nswitch1 5\ncaselabel 3 7\n"
       "return\nswitch 0 5 7 1 1\ncases 1 300 3\nendswitch\ncaselabel 7 0\nreturn\nendfunction\n",
       "offset 112: cases: case value 300 does not fit in the switch's 1 byte"},
      {"stmt (= {bits8 6 3} (leaf {bits8 6 3} [0 0x81 \"s\"] 0 0 1) (leaf {int} [0] 5 0 0))\nreturn\nendfunction\n",
       "offset 66: stmt: bit-field of 3 bits at bit 6 in a unit of 8 bits"},
      {"stmt (= {int} (leaf {int} [0 0x81 \"r\"] 0 0 1) (leaf {int} [0] 1 64 0))\nreturn\nendfunction\n",
       "offset 66: stmt: storage kind 64 of a leaf"},
      // An offset that the generator would add to: a global's and a frame local's.
      {"stmt (= {int} (leaf {int} [0 0x81 \"h\"] 2147483647 0 1) (leaf {int} [0] 5 0 0))\nreturn\nendfunction\n",
       "offset 66: stmt: offset 2147483647 of a leaf (-65535 to 65535)"},
      {"stmt (= {int} (leaf {int} [0] 2147483647 32 1) (leaf {int} [0] 5 0 0))\nreturn\nendfunction\n",
       "offset 66: stmt: offset 2147483647 of a leaf (-65535 to 65535)"},
      {"stmt (= {int} (leaf {int} [0 0x81 \"h\"] -65536 0 1) (leaf {int} [0] 5 0 0))\nreturn\nendfunction\n",
       "offset 66: stmt: offset -65536 of a leaf (-65535 to 65535)"},
  };
  for (const auto& row : rows) {
    TempDir dir;
    std::string input = cgtest::put(dir, "in.ir", cgtest::irbytes(head + row.body));
    auto run = cg05({"-o", dir.file("out.s"), input});
    EXPECT_EQ(run.status, 1) << row.body;
    EXPECT_EQ(run.err, "#error cg05 f.c:7\t@main() bad intermediate file " + std::string(row.message) + "\n");
    EXPECT_EQ(support::pathkind(dir.file("out.s")), support::PathKind::missing);
  }
}

// An object's reservations are written as one: their sum must be within 64 KB as each one is
// (two of 40000 were written as ds.b 14464).
TEST(Panic, ReservationsPastTheAddressSpace) {
  TempDir dir;
  std::string input = cgtest::put(dir, "in.ir", cgtest::irbytes(
      "header 0 0x03 0xff 2 \"cp05\" \"V4.8.34\" \"27 Apr 2010\" \"f\"\nfile [0 0x00 \"f.c\"]\n"
      "object 0 [0 0x81 \"x\"]\nreserve 40000\nreserve 25535\nenddata\n"
      "object 0 [0 0x81 \"y\"]\nreserve 40000\nreserve 40000\nint 1 5\nenddata\n"));
  auto run = cg05({"-o", dir.file("out.s"), input});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "#error cg05 f.c:0\tbad intermediate file offset 71: reserve: the reservations of y come to 80000 (0 to 65535)\n");
  EXPECT_EQ(support::pathkind(dir.file("out.s")), support::PathKind::missing);
}

// A constant added to an address is folded into it only while the sum stays an offset into
// the target's 64 KB; a larger one is added when the program runs, so no offset computed by
// the generator leaves that range (the sum wrapped, and the byte after it overflowed).
TEST(Panic, FoldedOffsetsStayInRange) {
  const std::string head = "header 0 0x03 0xff 2 \"cp05\" \"V4.8.34\" \"27 Apr 2010\" \"f\"\nfile [0 0x00 \"f.c\"]\n"
                           "function [0 0x84 \"main\"] 0x0000 0\nparamsize 0\nfreeslots 0\nline 7\n";
  TempDir dir;
  std::string input = cgtest::put(dir, "in.ir", cgtest::irbytes(head +
      "stmt (= {int} (leaf {int} [0 0x81 \"x\"] 0 0 1) (deref {int} (+ {ptr 0x0000} (leaf {ptr 0x0000} [0 0x81 \"t\"] 65535 0 0) "
      "(leaf {ptr 0x0000} [0] 2147483647 0 0))))\nreturn\nendfunction\n"));
  auto run = cg05({input});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("_t-"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("_t+2"), std::string::npos) << run.out;
}

// A run that fails leaves no output, neither a part nor an old one that would pass for this
// run's; nothing is left beside it either.
TEST(Panic, LeavesNoOutput) {
  TempDir dir;
  std::string input = cgtest::put(dir, "in.ir", withrecords("\x05"));
  std::string output = cgtest::put(dir, "out.s", "old\n");
  EXPECT_EQ(cg05({"-o", output, input}).status, 1);
  EXPECT_EQ(support::pathkind(output), support::PathKind::missing);
  EXPECT_EQ(support::findfiles(dir.file("*")), std::vector<std::string>{"in.ir"});
}

// The input is read in pieces and each function is written when it ends. A unit of many
// functions, records across the pieces' ends and one longer than a piece: every function in
// order, the long record whole. Cut about the pieces' ends, it ends in "PANIC! EOF" (or, cut
// at a record's end, in a unit of its own) and leaves no -o file; standard output then holds
// the functions that ended before the cut, in order.
TEST(Stream, ReadInPiecesAndWrittenByFunction) {
  TempDir dir;
  constexpr int kFunctions = 5000;
  std::string text = "header 0 0x03 0xff 2 \"cp05\" \"V4.8.34\" \"27 Apr 2010\" \"f\"\nfile [0 0x00 \"f.c\"]\n";
  for (int n = 0; n < kFunctions; ++n) {
    std::string name = "\"f" + std::to_string(n) + "\"";
    text += "function [0 0x84 " + name + "] 0x0000 0\nparamsize 0\nfreeslots 0\nline " + std::to_string(n + 1) +
            "\nreturn\nendfunction\npublic [0 0x84 " + name + "] 0x0000 0\n";
  }
  std::string whole = cgtest::irbytes(text);
  ASSERT_GT(whole.size(), 3u * 65536);
  // The labels of the functions in the order the text shows them, and whether they are
  // 0, 1, 2... without a gap.
  auto functionsin = [](const std::string& out) {
    int count = 0;
    for (std::size_t at = out.find("\n_f"); at != std::string::npos; at = out.find("\n_f", at + 1)) {
      std::size_t end = out.find(':', at);
      if (out.substr(at + 3, end - at - 3) != std::to_string(count)) return -1;
      ++count;
    }
    return count;
  };
  auto run = cg05({cgtest::put(dir, "whole.ir", whole)});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(functionsin(run.out), kFunctions);
  EXPECT_EQ(run.out.substr(run.out.size() - 5), "\tend\n");

  // Where a record begins: the cuts inside a record, and after a whole one.
  std::string output = dir.file("out.s");
  for (std::size_t piece : {std::size_t{65536}, std::size_t{131072}, std::size_t{196608}})
    for (std::size_t at = piece - 2; at <= piece + 2; ++at) {
      SCOPED_TRACE("cut at " + std::to_string(at));
      std::string input = cgtest::put(dir, "cut.ir", whole.substr(0, at));
      auto cut = cg05({"-o", output, input});
      auto shown = cg05({input});
      EXPECT_EQ(cut.status, shown.status);
      EXPECT_EQ(support::pathkind(output), cut.status ? support::PathKind::missing : support::PathKind::file);
      int before = functionsin(shown.out);
      EXPECT_GT(before, 1000);
      if (shown.status == 1) {
        // Cut in the records after the last function written (its public name), or in the
        // function after it.
        std::smatch named;
        ASSERT_TRUE(std::regex_match(shown.err, named, std::regex("#error cg05 f\\.c:[0-9]+\t@f([0-9]+)\\(\\) PANIC! EOF\n")))
            << shown.err;
        int in = std::stoi(named[1]);
        EXPECT_TRUE(in == before - 1 || in == before) << shown.err;
      } else {
        EXPECT_EQ(shown.err, "");
      }
    }

  // A record longer than a piece, across the first piece's end: a parse's message text.
  std::string message(65535, 'm');
  for (std::size_t at = 0; at < message.size(); at += 100) message[at] = '\n';
  std::string withmessage = cgtest::irbytes(text.substr(0, text.find("function [0 0x84 \"f2000\"]"))) +
                            std::string("\xfe\xff\xff", 3) + message;
  auto long_ = cg05({cgtest::put(dir, "long.ir", withmessage)});
  EXPECT_EQ(long_.status, 1);
  EXPECT_EQ(long_.err, "#error cg05 f.c:2000\t@f1999() input written by a parse that failed\n");
  EXPECT_EQ(functionsin(long_.out), 2000);
  EXPECT_NE(long_.out.find(message), std::string::npos);
  auto cutlong = cg05({cgtest::put(dir, "cutlong.ir", withmessage.substr(0, withmessage.size() - 1))});
  EXPECT_EQ(cutlong.status, 1);
  EXPECT_EQ(cutlong.err, "#error cg05 f.c:2000\t@f1999() PANIC! EOF\n");
  EXPECT_EQ(functionsin(cutlong.out), 2000);
}

TEST(CommandLine, FilesAndOptions) {
  TempDir dir;
  std::string input = cgtest::put(dir, "in.ir", unit());
  std::string missing = dir.file("nosuch.ir");
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;
  } rows[] = {
      {"no file", {"-v"}, 1, "missing input file\n"},
      {"unreadable", {missing}, 1, "can't open input file " + missing + "\n"},
      {"output in a missing folder", {"-o", dir.file("no/out.s"), input}, 1,
       "can't create output file " + dir.file("no/out.s") + "\n"},
      {"output over the input", {"-o", input, input}, 1, "output file " + input + " would overwrite the input\n"},
      {"error file in a missing folder", {"+e", dir.file("no/e.err"), input}, 1,
       "can't create error file " + dir.file("no/e.err") + "\n"},
      // Two outputs that are one file, by any spelling: neither is written.
      {"error file that is the output", {"+e", dir.file("x.s"), "-o", dir.file("x.s"), input}, 1,
       "can't create error file " + dir.file("x.s") + ": it is the output file\n"},
      {"error file that is the output spelled otherwise", {"+e", dir.file("x.s"), "-o", dir.path() + "/./x.s", input}, 1,
       "can't create error file " + dir.file("x.s") + ": it is the output file\n"},
  };
  for (const auto& row : rows) {
    auto run = cg05(row.args);
    EXPECT_EQ(run.status, row.status) << row.name;
    EXPECT_EQ(run.err, row.err) << row.name;
  }
  EXPECT_EQ(testing_support::readfile(input), unit());
  EXPECT_EQ(support::pathkind(dir.file("x.s")), support::PathKind::missing);
}

// There is one diagnostic form: -ge is an unknown option, as for any tool.
TEST(CommandLine, NoGnuFormat) {
  TempDir dir;
  auto run = cg05({"-ge", cgtest::put(dir, "in.ir", unit())});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cg05: unknown option -ge"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST(CommandLine, VerboseNamesEachFunction) {
  TempDir dir;
  auto run = cg05({"-v", cgtest::put(dir, "in.ir", unit())});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "main:\n");
}

TEST(ErrorFile, RemovedWhenCleanKeptWithErrors) {
  TempDir dir;
  std::string errfile = dir.file("e.err");
  auto clean = cg05({"+e", errfile, cgtest::put(dir, "ok.ir", unit())});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(support::pathkind(errfile), support::PathKind::missing);

  std::string bad = unit();
  bad[3] = '\x01';
  auto failed = cg05({"+e", errfile, cgtest::put(dir, "bad.ir", bad)});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "errors reported in " + errfile + "\n");
  EXPECT_EQ(testing_support::readtext(errfile),
            "#error cg05 " + dir.file("bad.ir") + ":0\tincompatible parser version " + dir.file("bad.ir") + "\n");

  auto panicked = cg05({"+e", errfile, cgtest::put(dir, "cut.ir", "")});
  EXPECT_EQ(panicked.status, 1);
  EXPECT_EQ(panicked.err, "errors reported in " + errfile + "\n");
  EXPECT_EQ(testing_support::readtext(errfile), "#error cg05 " + dir.file("cut.ir") + ":0\tPANIC! EOF\n");
}

// Damaged input ends in a diagnostic and status 1 (or, cut at a record's end, in a unit of its
// own), never in a crash: a unit with data and functions cut at every length, and with each
// byte replaced.
TEST(Damage, EveryCutAndEveryByte) {
  TempDir dir;
  std::string whole = cgtest::irbytes(testing_support::readfile(HC05_TEST_DATA "/data/function.txt") +
                                      "object 0 [0 0x81 \"s\"]\nbytes \"a;b\\x01\"\nreal 8 1.5\nenddata\n"
                                      "equate 0 [0 0xb1 \"bit\"] 17\nsection 0x4000 \"vars\"\n");
  std::string input = dir.file("in.ir");
  auto check = [&](const std::string& bytes, const std::string& what) {
    testing_support::writefile(input, bytes);
    auto run = cg05({input});
    EXPECT_TRUE(run.status == 0 || run.status == 1) << what;
    if (run.status == 1) {
      EXPECT_NE(run.err.find("#error cg05"), std::string::npos) << what;
    }
  };
  for (std::size_t n = 0; n < whole.size(); ++n) check(whole.substr(0, n), "cut at " + std::to_string(n));
  for (std::size_t at = 0; at < whole.size(); ++at)
    for (char value : {'\x00', '\xff', '\x86'}) {
      std::string bytes = whole;
      bytes[at] = value;
      check(bytes, "byte " + std::to_string(at) + " set");
    }
}

#ifndef _WIN32
// A signal that ends the tool ends the run with its status (2 when interrupted, 143 for a
// request to end, 129 for a hang-up) and leaves neither the output nor what was being written
// beside it. The run is stopped at a known point: the child's error stream raises the signal
// when cg05 writes to it (-v names the first function as it starts).
TEST(Interrupt, EndingSignalsLeaveNoOutput) {
  for (auto [signal, expected] : {std::pair{SIGINT, 2}, std::pair{SIGTERM, 143}, std::pair{SIGHUP, 129}}) {
    TempDir dir;
    std::string input = cgtest::put(dir, "in.ir", unit());
    std::string output = cgtest::put(dir, "out.s", "old\n");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      struct Interrupting : std::streambuf {
        int signal;
        explicit Interrupting(int s) : signal(s) {}
        int overflow(int ch) override {
          std::raise(signal);
          return ch;
        }
      } interrupting(signal);
      std::ostream err(&interrupting);
      std::ostringstream out;
      cg05::Cg05 tool(out, err);
      tool.run({"cg05", "-v", "-o", output, input});
      _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal;
    EXPECT_EQ(WEXITSTATUS(status), expected);
    EXPECT_EQ(testing_support::readfile(output), "old\n");
    std::vector<std::string> left = support::findfiles(dir.file("*"));
    EXPECT_EQ(left, (std::vector<std::string>{"in.ir", "out.s"})) << "signal " << signal;
  }
}

// Only a regular file is read: a FIFO or a device would be waited on or read for ever, a
// folder holds no bytes.
TEST(CommandLine, InputThatIsNoFileIsRefused) {
  TempDir dir;
  std::string fifo = dir.file("pipe.ir");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& input : {fifo, std::string("/dev/zero"), dir.path()}) {
    auto run = cg05({input});
    EXPECT_EQ(run.status, 1) << input;
    EXPECT_EQ(run.err, "can't open input file " + input + "\n");
  }
}

// An output that cannot be written in full (a full device) fails the run with the reason.
TEST(CommandLine, FullDeviceIsAnError) {
  TempDir dir;
  auto run = cg05({"-o", "/dev/full", cgtest::put(dir, "in.ir", unit())});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "can't write /dev/full: No space left on device\n");
}
#endif

}  // namespace
