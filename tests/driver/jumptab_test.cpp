// jumptab: module names from a linked file, call counting in listings, the table text and
// the tool's errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "driver/jumptab.h"
#include "support/options.h"
#include "support/process.h"
#include "tests/common/golden.h"
#include "tests/common/toolrun.h"

namespace {

using testing_support::readtext;
using testing_support::TempDir;
using testing_support::writefile;

void put32(std::string& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
}

struct Record {
  std::uint8_t flags;
  std::string name;
};

// A linked file holding only its header and symbol records.
std::string linkedfile(const std::vector<Record>& symbols, std::uint8_t magic = 0xCD) {
  std::string table;
  for (const auto& symbol : symbols) {
    put32(table, 0);
    table += static_cast<char>(symbol.flags);
    table += '\0';
    table += static_cast<char>(symbol.name.size());
    table += symbol.name;
  }
  std::string bytes;
  bytes += static_cast<char>(magic);
  bytes += '\1';
  bytes += '\0';
  bytes += '\0';
  put32(bytes, static_cast<std::uint32_t>(symbols.size()));
  put32(bytes, 28);
  put32(bytes, static_cast<std::uint32_t>(table.size()));
  put32(bytes, 0);
  put32(bytes, static_cast<std::uint32_t>(28 + table.size()));
  put32(bytes, 0);
  return bytes + table;
}

using Outcome = testing_support::ToolOutcome;

Outcome runtool(std::vector<std::string> args) {
  return testing_support::runtool<jumptab::JumpTab>("jumptab", std::move(args));
}

const char* kListing1 =
    "   1  0000         \tsection .text\n"
    "   2  0000 cd0000    \tjsr\t_main\n"
    "   3  0003 cd0000    \tjsr\tc_lmul\n"
    "   4  0006 cc0000    \tjmp\t_main ; again\n"
    "   5  0009 cd0000    \tjsr\tc_lmul\n";
const char* kListing2 =
    "   1  0000 cd0000    \tjsr\t_f\n"
    "   2  0003 cd0000    \tjsr\t_main\n"
    "   3  0006 cd0000    \tjsr\t_g\n";

TEST(JumpTab, TableFromLinkedFileAndListings) {
  TempDir dir;
  writefile(dir.file("prog.h05"), linkedfile({{0, dir.file("m1.o")},
                                              {0, dir.file("m2.o")},
                                              {0, dir.file("nolisting.o")},
                                              {1, "_main"},
                                              {0, dir.file("after.o")}}));
  writefile(dir.file("m1.ls"), kListing1);
  writefile(dir.file("m2.ls"), kListing2);
  writefile(dir.file("after.ls"), "   1  0000 cd0000    \tjsr\t_after\n");
  Outcome run = runtool({"-v", "-o", dir.file("tab.s"), dir.file("prog.h05")});
  ASSERT_EQ(run.status, 0) << run.err;
  // Listings are scanned in the reverse of the record order.
  EXPECT_EQ(run.out, dir.file("m2.ls") + ":\n" + dir.file("m1.ls") + ":\n");
  testing_support::expectgolden(readtext(dir.file("tab.s")), HC05_TEST_DATA "/jumptab/table.s");

  Outcome limited = runtool({"-n", "1", "-o", dir.file("one.s"), dir.file("prog.h05")});
  ASSERT_EQ(limited.status, 0);
  EXPECT_EQ(readtext(dir.file("one.s")),
            ";\tJUMP TABLE FOR 68HC05\n;\tCopyright Norvel Software 2010\n;\n"
            "R_main:\n\tjmp\t_main\n;\n\txdef\tR_main\n\txref\t_main\t; 3\n\tend\n");
  ASSERT_EQ(runtool({"-n0", "-o", dir.file("none.s"), dir.file("prog.h05")}).status, 0);
  EXPECT_EQ(readtext(dir.file("none.s")), ";\tJUMP TABLE FOR 68HC05\n;\tCopyright Norvel Software 2010\n;\n;\n\tend\n");
}

TEST(JumpTab, ScanLineCountsOnlyCallsToCNames) {
  using namespace std::string_literals;
  struct Case {
    std::string line;
    const char* counted;  // null: nothing counted
  } cases[] = {
      {"  12  0000 cd0000    \tjsr\t_main\n", "_main"},
      {"   3  0000 cc0000    \tjmp  c_lmul\n", "c_lmul"},
      {"   3  0000 cc0000    \tjmp\t_f;x\n", "_f"},
      {"   3  0000 cd0000    \tjsr\td_f\n", nullptr},
      {"   3  0000 cd0000    \tjsr\tcd_f\n", nullptr},
      {"   3  0000 cd0000    \tjsr\tx\n", nullptr},
      {"   3  0000 9d        \tnop ; jsr _main\n", nullptr},
      {"page 1 jsr _main\n", nullptr},  // not a numbered line
      {"   3  0000 cd0000    \tjsrx\t_main\n", nullptr},
      {"  1 ", nullptr},
      {"   3  0000 cd0000    \tjsr\t_a\0b c\n"s, "_a"},  // a NUL byte ends the line
      {"   3\0  0000 cd0000    \tjsr\t_a\n"s, nullptr},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    jumptab::JumpTab tool(out, err);
    tool.scanline(c.line);
    if (c.counted) {
      ASSERT_EQ(tool.names().size(), 1u) << c.line;
      EXPECT_EQ(tool.names()[0].name, c.counted);
    } else {
      EXPECT_TRUE(tool.names().empty()) << c.line;
    }
  }
}

TEST(JumpTab, EqualCountsStandInReverseOrderOfFirstCall) {
  std::ostringstream out, err;
  jumptab::JumpTab tool(out, err);
  for (const char* name : {"_a", "_b", "_c", "_b"}) tool.scanline(std::string("   1  0000 cd0000    \tjsr\t") + name + "\n");
  std::string text = tool.tabletext(-1);
  EXPECT_LT(text.find("R_b:"), text.find("R_c:"));
  EXPECT_LT(text.find("R_c:"), text.find("R_a:"));
}

// A table entry names one public function of the program: the calls of a function that a
// module defines without making it public (a static function) are its own and count for no
// entry, while another module's calls of a public function of that name still count. Listings
// with and without cycle counts (ca05 -t), xdef alone and of a list.
TEST(JumpTab, CallsOfAModulesStaticFunctionsAreLeftOut) {
  TempDir dir;
  writefile(dir.file("prog.h05"), linkedfile({{0, dir.file("a.o")}, {0, dir.file("b.o")}, {0, dir.file("t.o")}}));
  // a: static _calc called three times from the public _entry; the static _mix once.
  writefile(dir.file("a.ls"),
            "  15  0000               _calc:\n"
            "  16  0000 81            \trts\n"
            "  17  0001               _mix:\trts\n"
            "  18  0002               _entry:\n"
            "  19  0002 adfc          \tjsr\t_calc\n"
            "  20  0004 adfa          \tjsr\t_calc\n"
            "  21  0006 adf8          \tjsr\t_calc\n"
            "  22  0008 adf7          \tjsr\t_mix\n"
            "  23  000a cc0000        \tjmp\t_calc\n"
            "  74                     \txdef\t_entry\n");
  // b: the public _calc, called once, and a call of a's _entry.
  writefile(dir.file("b.ls"),
            "  15  0000               _calc:\n"
            "  16  0000 81            \trts\n"
            "  17  0001               _main:\n"
            "  18  0001 cd0000        \tjsr\t_entry\n"
            "  19  0004 adfa          \tjsr\t_calc\n"
            "  40                     \txdef\t_main\n"
            "  41                     \txdef\t_calc\n");
  // t, listed with cycle counts: its static _y and its public _w (made public in a list).
  writefile(dir.file("t.ls"),
            "   1                          xdef _v, _w\n"
            "   3  0000 a601          [2] _y: lda #1\n"
            "   4  0002 81            [6] _w: rts\n"
            "   5  0003 bd00          [5]  jsr _y\n"
            "   6  0005 bd00          [5]  jsr _w\n"
            "   7  0007 bd00          [5]  jsr _calc\n");
  Outcome run = runtool({"-o", dir.file("tab.s"), dir.file("prog.h05")});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string table = readtext(dir.file("tab.s"));
  for (const char* counted : {"\txref\t_calc\t; 2\n", "\txref\t_entry\t; 1\n", "\txref\t_w\t; 1\n"})
    EXPECT_NE(table.find(counted), std::string::npos) << counted << " in\n" << table;
  for (const char* left : {"R_mix", "R_y"}) EXPECT_EQ(table.find(left), std::string::npos) << left << " in\n" << table;
}

TEST(JumpTab, ListingNames) {
  EXPECT_EQ(jumptab::listingname("m1.o"), "m1.ls");
  EXPECT_EQ(jumptab::listingname("dir/m1"), "dir/m1.ls");
  EXPECT_EQ(jumptab::listingname("../obj/m1"), "../obj/m1.ls");
  EXPECT_EQ(jumptab::listingname("a.b\\m1.o"), "a.b\\m1.ls");
}

TEST(JumpTab, Errors) {
  TempDir dir;
  writefile(dir.file("reloc.o"), linkedfile({{0, "m1.o"}}, 0xCC));
  writefile(dir.file("nomodules.h05"), linkedfile({{1, "_main"}}));
  writefile(dir.file("short.h05"), "\xCD\x01");
  writefile(dir.file("empty.h05"), "");
  std::string truncated = linkedfile({{0, "m1.o"}});
  writefile(dir.file("truncated.h05"), truncated.substr(0, truncated.size() - 2));
  std::string farsymbols = linkedfile({{0, "m1.o"}});
  farsymbols[8] = '\x7F';  // symbol table offset 0x7F00001C
  writefile(dir.file("farsymbols.h05"), farsymbols);
  std::string out = dir.file("t.s");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{dir.file("reloc.o")}, 1, "missing output file name\n"},
      {{"-o", out, dir.file("missing.h05")}, 1, "can't open " + dir.file("missing.h05") + "\n"},
      {{"-o", out, dir.file("reloc.o")}, 1, "bad file format\n"},
      {{"-o", out, dir.file("nomodules.h05")}, 1, "empty table\n"},
      {{"-o", out, dir.file("empty.h05")}, 1, dir.file("empty.h05") + ": the file is empty\n"},
      {{"-o", out, dir.file("short.h05")}, 1,
       dir.file("short.h05") + ": the file ends inside the header (2 of 28 bytes at offset 0)\n"},
      {{"-o", out, dir.file("truncated.h05")}, 1,
       dir.file("truncated.h05") + ": the file ends inside the symbol table (2 of 4 bytes at offset 35)\nread error (4)\n"},
      {{"-o", out, dir.file("farsymbols.h05")}, 1,
       dir.file("farsymbols.h05") + ": the file ends inside the symbol table (0 of 7 bytes at offset 2130706460)\nread error (7)\n"},
      {{"-n", "x", dir.file("reloc.o")}, 1, "invalid number: x\n"},
  };
  for (const auto& c : cases) {
    // An old table of the output's name goes with a failed run; without -o it stays.
    writefile(out, "old table");
    Outcome run = runtool(c.args);
    EXPECT_EQ(run.status, c.status) << c.args.back();
    EXPECT_EQ(run.err, c.err) << c.args.back();
    bool named = std::find(c.args.begin(), c.args.end(), out) != c.args.end();
    EXPECT_EQ(support::pathkind(out), named ? support::PathKind::missing : support::PathKind::file) << c.args.back();
  }

  writefile(dir.file("m1.ls"), kListing2);
  writefile(dir.file("ok.h05"), linkedfile({{0, dir.file("m1.o")}}));
  Outcome uncreatable = runtool({"-o", dir.file("no/such/dir/t.s"), dir.file("ok.h05")});
  EXPECT_EQ(uncreatable.status, 1);
  EXPECT_EQ(uncreatable.err, "can't create " + dir.file("no/such/dir/t.s") + "\n");
}

// A listing that is no regular file is refused at once (a device would deliver lines for
// ever); the same for the program. Missing listings are passed over, and named when the table
// stays empty for want of them.
TEST(JumpTab, ListingsThatAreNoFilesAndMissingListings) {
  TempDir dir;
  writefile(dir.file("prog.h05"), linkedfile({{0, dir.file("m1.o")}, {0, dir.file("m2.o")}}));
  writefile(dir.file("m2.ls"), kListing1);
  std::string out = dir.file("t.s");
  Outcome missing = runtool({"-o", out, dir.file("prog.h05")});
  EXPECT_EQ(missing.status, 0) << missing.err;  // m1 has no listing: passed over
  EXPECT_EQ(missing.err, "");
  std::filesystem::remove(dir.file("m2.ls"));
  Outcome none = runtool({"-o", out, dir.file("prog.h05")});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "can't open " + dir.file("m2.ls") + ": No such file or directory\ncan't open " + dir.file("m1.ls") +
                          ": No such file or directory\nempty table\n");
  std::filesystem::create_directory(dir.file("m2.ls"));
  Outcome folder = runtool({"-o", out, dir.file("prog.h05")});
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err, "can't open " + dir.file("m2.ls") + ": not a regular file\n");
#ifndef _WIN32
  std::filesystem::remove(dir.file("m2.ls"));
  std::filesystem::create_symlink("/dev/zero", dir.file("m2.ls"));
  Outcome device = runtool({"-o", out, dir.file("prog.h05")});
  EXPECT_EQ(device.status, 1);
  EXPECT_EQ(device.err, "can't open " + dir.file("m2.ls") + ": not a regular file\n");
  Outcome program = runtool({"-o", out, "/dev/zero"});
  EXPECT_EQ(program.status, 1);
  EXPECT_EQ(program.err, "can't open /dev/zero: not a regular file\n");
#endif
  EXPECT_EQ(support::pathkind(out), support::PathKind::missing);
}

// Options without a file name do nothing: the usage and status 1, as without any option.
TEST(JumpTab, OptionsWithoutAFileGiveTheUsage) {
  TempDir dir;
  Outcome bare = runtool({});
  EXPECT_EQ(bare.status, 1);
  EXPECT_NE(bare.err.find("usage: jumptab [options] file\n"), std::string::npos) << bare.err;
  for (std::vector<std::string> args : {std::vector<std::string>{"-v"}, {"-o", dir.file("t.s")}, {"-n3", "-o", dir.file("t.s")}}) {
    Outcome run = runtool(args);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_EQ(run.err, bare.err) << args[0];
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(support::pathkind(dir.file("t.s")), support::PathKind::missing);
}

// An output that is the program or one of the listings read, by any name, is refused and
// the file kept.
TEST(JumpTab, OutputThatIsAnInputByAnotherName) {
  TempDir dir;
  const std::string program = linkedfile({{0, dir.file("m1.o")}});
  writefile(dir.file("prog.h05"), program);
  writefile(dir.file("m1.ls"), kListing1);
  std::vector<std::pair<std::string, std::string>> cases = {
      {dir.file("prog.h05"), dir.file("prog.h05")},
      {dir.path() + "/./prog.h05", dir.file("prog.h05")},
      {dir.path() + "/./m1.ls", dir.file("m1.ls")},
  };
#ifndef _WIN32
  std::filesystem::create_symlink(dir.file("prog.h05"), dir.file("link.h05"));
  cases.push_back({dir.file("link.h05"), dir.file("prog.h05")});
#endif
  for (const auto& [output, kept] : cases) {
    const std::string before = testing_support::readfile(kept);
    Outcome run = runtool({"-o", output, dir.file("prog.h05")});
    EXPECT_EQ(run.status, 1) << output;
    EXPECT_EQ(run.err, "output file " + output + " would overwrite an input\n");
    EXPECT_EQ(testing_support::readfile(kept), before) << output;
  }
}

// The -v echo goes to standard output; when it cannot be written the run fails.
TEST(JumpTab, EchoThatCannotBeWrittenFailsTheRun) {
  TempDir dir;
  writefile(dir.file("prog.h05"), linkedfile({{0, dir.file("m1.o")}}));
  writefile(dir.file("m1.ls"), kListing1);
  std::ostream full(nullptr);  // every write fails
  std::ostringstream err;
  support::clearprogname();
  int status = support::runguarded([&] {
    jumptab::JumpTab tool(full, err);
    return tool.run({"jumptab", "-v", "-o", dir.file("t.s"), dir.file("prog.h05")});
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err.str(), "can't write standard output\n");
  EXPECT_EQ(support::pathkind(dir.file("t.s")), support::PathKind::missing);
}

}  // namespace
