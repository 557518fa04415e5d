// ca05's outputs and exit statuses: object and listing goldens, error files, make
// dependencies, output names, and files that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#ifdef __linux__
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "asm/ca05.h"
#include "tests/asm/asmtest.h"
#include "support/process.h"
#include "tests/common/golden.h"

namespace {

using asmtest::assemble;
namespace fs = std::filesystem;

std::string data(const std::string& name) { return std::string(HC05_TEST_DATA) + "/data/" + name; }


TEST(Goldens, ListingAndObject) {
  std::string source = testing_support::readfile(data("sample.s"));
  auto r = assemble(source, {"-c", "-t"}, {{"inc.s", testing_support::readfile(data("inc.s"))}});
  EXPECT_EQ(r.status, 0) << r.err;
  testing_support::expectgolden(r.listing, data("sample.ls"));
  testing_support::expectgolden(r.dump, data("sample.o.txt"));
}

TEST(Goldens, DebugTables) {
  std::string source = testing_support::readfile(data("debug.s"));
  auto r = assemble(source, {"-xx"});
  EXPECT_EQ(r.status, 0) << r.err;
  testing_support::expectgolden(r.dump, data("debug.o.txt"));
}

// Labels in bit sections, their bits, the bit instructions on them and the 32-bit values of
// their addresses, each relocated by the section's bit address.
TEST(Goldens, BitSections) {
  std::string source = testing_support::readfile(data("bits.s"));
  auto r = assemble(source, {"-l"});
  EXPECT_EQ(r.status, 0) << r.err;
  testing_support::expectgolden(r.listing, data("bits.ls"));
  testing_support::expectgolden(r.dump, data("bits.o.txt"));
}

TEST(Objects, NoAddressFitsABitSectionField) {
  auto r = assemble(".b: section .bsct,bit\nb: dc.b 1\n dc.w b\n");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("bad relocatable expression"), std::string::npos) << r.err;
}

TEST(Objects, MinimalSource) {
  auto r = assemble(" nop\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.object->sections.size(), 2u);
  EXPECT_EQ(r.object->sections[0].name, ".text");
  EXPECT_EQ(r.object->sections[0].attributes, 0x82);
  EXPECT_EQ(r.object->sections[1].name, ".info.");
  EXPECT_EQ(r.object->sections[1].attributes, 0);
  EXPECT_TRUE(r.object->symbols.empty());
  EXPECT_EQ(r.object->symboloffset, r.object->debugoffset);
  r = assemble(" nop\n", {"-si"});
  EXPECT_EQ(r.object->sections.size(), 1u);
}

TEST(Listing, LineLayout) {
  auto r = assemble(" org $100\n" + std::string(10, '\n') + " lda #1\n dc.b 1,2,3,4,5,6,7,8\nv: equ $1234\n", {"-l", "-a"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.listing.find("  12  0100 a601           lda #1\n"), std::string::npos) << r.listing;
  EXPECT_NE(r.listing.find("  13  0102 010203040506   dc.b 1,2,3,4,5,6,7,8\n"), std::string::npos) << r.listing;
  EXPECT_NE(r.listing.find("  14       00001234      v: equ $1234\n"), std::string::npos) << r.listing;
}

TEST(Listing, ErrorsAppearInTheListingAndOnce) {
  auto r = assemble(" nop\n dc.b 300\n", {"-l"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.listing.find("   2  0001 2c             dc.b 300\n******** ERROR:  value too large  ********\n"),
            std::string::npos)
      << r.listing;
  EXPECT_EQ(r.err, "#error ca05 t.s:2\tvalue too large\n");
}

TEST(Verilog, ConstantLines) {
  auto r = assemble("&// constants\n funa PORT,$1234\n nop\n funa HERE\n funa NEXT+2\n funa LAST,$10-1\n", {"+vt.v"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.verilog, "// constants\nPORT = 16'h1234;\nHERE = 16'h0001;\nNEXT = 16'h0003;\nLAST = 16'h000f;\n");
}

TEST(DebugRecords, NoPathWithMinusXp) {
  auto r = assemble(" include \"sub/inc.s\"\n", {"-x", "-xp"}, {{"sub/inc.s", " nop\n"}});
  ASSERT_EQ(r.status, 0) << r.err;
  bool seen = false;
  for (const auto& d : r.object->debug)
    if (d.type == 0x08) {
      EXPECT_EQ(d.text, "inc.s:1");
      seen = true;
    }
  EXPECT_TRUE(seen);
}

TEST(Listing, CSourceLines) {
  auto r = assemble(" .source \"f.c:2-3\"\n nop\n .source \"f.c:1\"\n .source \"f.c\"\n", {"-l"},
                    {{"f.c", "int a;\nint b;\nint c;\n"}});
  EXPECT_NE(r.listing.find("; 2 int b;\n   1                     ; 3 int c;\n"), std::string::npos) << r.listing;
  EXPECT_NE(r.listing.find("; 1 int a;\n"), std::string::npos) << r.listing;
  EXPECT_NE(r.err.find("bad .source directive"), std::string::npos) << r.err;
}

// The page headers of a listing, one string per header line.
std::vector<std::string> headers(const std::string& listing) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t end; (end = listing.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string line = listing.substr(at, end - at);
    if (!line.empty() && line[0] == '\f') line.erase(0, 1);
    if (line.find(" page ") != std::string::npos) out.push_back(line);
  }
  return out;
}

// A title written without quotes is the whole text up to a comment, not its last word.
TEST(Listing, UnquotedTitlesAreTakenWhole) {
  auto r = assemble(" title My Title\n subttl Part one ; of two\n nop\n", {"-l"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> expected = {"14 Dec 2026 12:00 My Title" + std::string(39, ' ') + " t.s page 1"};
  EXPECT_EQ(headers(r.listing), expected) << r.listing;
  EXPECT_NE(r.listing.find("t.s page 1\nPart one\n\n\n"), std::string::npos) << r.listing;
}

TEST(Listing, TitlesApplyAheadOfTheirLine) {
  // A page takes the last title and subtitle defined up to its first line + page length - 6:
  // a title further down the first page already heads it, a later one heads a later page.
  std::string nops;
  for (int i = 0; i < 8; ++i) nops += " nop\n";
  std::string source = " title \"First\"\n plen 12\n" + nops + " title \"Second\"\n subttl \"Sub\"\n" + nops;
  auto r = assemble(source, {"-l"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> expected = {
      "14 Dec 2026 12:00 First" + std::string(42, ' ') + " t.s page 1",
      "14 Dec 2026 12:00 Second" + std::string(41, ' ') + " t.s page 2",
      "14 Dec 2026 12:00 Second" + std::string(41, ' ') + " t.s page 3",
  };
  EXPECT_EQ(headers(r.listing), expected) << r.listing;
  EXPECT_NE(r.listing.find("   8  0005 9d             nop\n\n\n14 Dec 2026 12:00 Second"), std::string::npos) << r.listing;
  EXPECT_NE(r.listing.find("t.s page 2\nSub\n\n\n   9  0006 9d"), std::string::npos) << r.listing;
  // Without a title, -ft heads each page with the date; -ff separates pages by form feeds.
  r = assemble(" plen 10\n" + nops, {"-l", "-ft", "-ff"});
  EXPECT_EQ(headers(r.listing), (std::vector<std::string>{"14 Dec 2026 12:00" + std::string(50, ' ') + " t.s page 1",
                                                          "14 Dec 2026 12:00" + std::string(50, ' ') + " t.s page 2"}))
      << r.listing;
  EXPECT_NE(r.listing.find("\f14 Dec 2026"), std::string::npos);
  EXPECT_EQ(r.listing.back(), '\f');
}

TEST(Listing, CrossReferenceOfTheLastListingPassOnly) {
  // With -b the listing is written in each pass after the first; a label that moves makes
  // three passes, and the references must still be listed once.
  auto r = assemble(" lda v\nl1: nop\n bra l1\n bra l1\nv: equ $10\n", {"-b", "-c"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.listing.find("l1   00000002    Defined\n         2     3     4\n"), std::string::npos) << r.listing;
}

TEST(Listing, CrossReferenceListsEveryLineThatNamesTheSymbol) {
  // Where a symbol is made public, defined, tested or met inside a text literal counts, as
  // much as where its value is used.
  auto r = assemble(" xdef v\nv: equ 1\n ifdef v\n endif\nlt: lit \"v\"\n dc.b lt\n dc.b v\n xref e\n dc.w e\n", {"-c"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.listing.find("lt   \"v\"       Defined\n         5     6\n"), std::string::npos) << r.listing;
  EXPECT_NE(r.listing.find("v    00000001    Defined, Public, Absolute\n         2     1     3     6     7\n"),
            std::string::npos)
      << r.listing;
  EXPECT_NE(r.listing.find("e    00000000    Not Defined, Public\n       ***     8     9\n"), std::string::npos) << r.listing;
}

// A symbol defined twice shows "***" where the line of its definition stands: both lines of
// definition are among its references (the first one was lost).
TEST(Listing, CrossReferenceOfASymbolDefinedTwiceListsBothDefinitions) {
  auto r = assemble(" lda dup\ndup: nop\n nop\ndup: nop\n lda dup\n", {"-c"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.listing.find("dup   00000003    Multiply\n        ***     1     2     4     5\n"), std::string::npos) << r.listing;
}

// The address column is blank on a line that emitted nothing and defined no label: ds of no
// bytes (allowed with -m) reserves nothing; with a label the line shows its address.
TEST(Listing, ReservingNothingShowsNoAddress) {
  auto r = assemble(" nop\n ds.b 0\n ds.w 0\nlab: ds.b 0\n ds.b 2\n nop\n", {"-l", "-m"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.listing.find("   1  0000 9d             nop\n"
                           "   2                      ds.b 0\n"
                           "   3                      ds.w 0\n"
                           "   4  0001               lab: ds.b 0\n"
                           "   5  0001 0000           ds.b 2\n"
                           "   6  0003 9d             nop\n"),
            std::string::npos)
      << r.listing;
}

// A C source that is not there (a #line naming a file of another machine) leaves the listing
// with the code alone: a warning, once, and the source assembles.
TEST(Listing, MissingCSourceIsAWarning) {
  const std::string source = " .source \"gone.c:1\"\n nop\n .source \"gone.c:2\"\n rts\n";
  for (const std::vector<std::string>& options : {std::vector<std::string>{"-l"}, std::vector<std::string>{"-l", "-b"}}) {
    auto r = assemble(source, options);
    EXPECT_EQ(r.status, 0) << options.size();
    EXPECT_EQ(r.err, "#warning ca05 t.s:1\tcan't open source gone.c\n") << options.size();
    EXPECT_EQ(r.bytes(), "9d 81") << options.size();
    EXPECT_NE(r.listing.find("   1                      .source \"gone.c:1\"\n******** WARNING:  can't open source gone.c  ********\n"
                             "   2  0000 9d             nop\n   3                      .source \"gone.c:2\"\n   4  0001 81"),
              std::string::npos)
        << r.listing;
  }
  EXPECT_EQ(assemble(source, {"-l", "-ge"}).err, "t.s:1:1: warning: can't open source gone.c\n");
  // Without a listing no C line is wanted.
  EXPECT_EQ(assemble(source).err, "");
}

TEST(Listing, CSourceLinesOnlyBehindListedLines) {
  // A .source in a hidden expansion or under nolist brings no C lines; a bad range is refused.
  auto r = assemble("m: macro\n .source \"f.c:1-2\"\n endm\n m\n nolist\n .source \"f.c:2\"\n list\n nop\n"
                    " .source \"f.c:-2\"\n .source \"f.c:1-2x\"\n",
                    {"-l"}, {{"f.c", "int a;\nint b;\n"}});
  EXPECT_EQ(r.listing.find("int"), std::string::npos) << r.listing;
  EXPECT_EQ(r.err, "#error ca05 t.s:9\tbad .source directive\n#error ca05 t.s:10\tbad .source directive\n");
}

TEST(Listing, LongCSourceLinesAreCut) {
  std::string longline(600, 'c');
  auto r = assemble(" .source \"f.c:1-2\"\n", {"-l"}, {{"f.c", longline + "\nint b;\n"}});
  EXPECT_NE(r.listing.find("; 1 " + std::string(501, 'c') + "\n"), std::string::npos) << r.listing;
  EXPECT_NE(r.listing.find("; 2 int b;\n"), std::string::npos) << r.listing;
}

TEST(Listing, UndefinedAtEachUseWithMinusU) {
  auto r = assemble(" lda nowhere\n lda nowhere\n", {"-u"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error ca05 t.s:1\tsymbol nowhere not defined\n#error ca05 t.s:2\tsymbol nowhere not defined\n");
  EXPECT_NE(r.listing.find("******** ERROR:  symbol nowhere not defined  ********"), std::string::npos);
}

TEST(Status, OnlyOneSourceWithMinusO) {
  testing_support::TempDir dir;
  testing::internal::CaptureStderr();
  int status = ca05::runca05({"ca05", "-o", dir.file("out.o"), dir.file("a.s"), dir.file("b.s")});
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("only one source file with -o option\n"), std::string::npos) << err;
}

TEST(Status, MissingSource) {
  testing_support::TempDir dir;
  testing::internal::CaptureStderr();
  int status = ca05::runca05({"ca05", dir.file("none.s")});
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("can't open " + dir.file("none.s")), std::string::npos) << err;
}

TEST(Status, NoSourceAfterOptionsShowsTheUsage) {
  // Options without a file did no work: the usage and status 1, as without options.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ca05::runca05({"ca05", "-l"}), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("usage: ca05 [options] files\n"), std::string::npos) << err;
}

TEST(Status, PatternThatMatchesNoFileIsNamed) {
  // A wildcard that matches no file is named and fails the run; the files other words name
  // are assembled all the same.
  testing_support::TempDir dir;
  testing_support::writefile(dir.file("good.s"), " nop\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(ca05::runca05({"ca05", "-l", dir.file("nomatch*.s")}), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "ca05: no file matches " + dir.file("nomatch*.s") + "\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(ca05::runca05({"ca05", dir.file("nomatch*.s"), dir.file("go*.s")}), 1);
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "ca05: no file matches " + dir.file("nomatch*.s") + "\n");
  EXPECT_TRUE(fs::exists(dir.file("good.o")));
}

TEST(Status, ObjectThatCannotBeWrittenFailsAndLeavesNothing) {
  auto r = assemble(" nop\n", {"-o", "@DIR@/missing/t.o"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("can't create"), std::string::npos) << r.err;
}

TEST(Status, AFailedSourceDoesNotStopTheNextOne) {
  testing_support::TempDir dir;
  testing_support::writefile(dir.file("bad.s"), " dc.b 300\n");
  testing_support::writefile(dir.file("good.s"), " nop\n");
  testing::internal::CaptureStderr();
  int status = ca05::runca05({"ca05", "-v", dir.file("bad.s"), dir.file("good.s")});
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(fs::exists(dir.file("bad.o")));
  EXPECT_TRUE(fs::exists(dir.file("good.o")));
  EXPECT_NE(err.find(dir.file("good.s") + ":\n"), std::string::npos) << err;
}

TEST(Names, ExtensionComesFromTheLastComponent) {
  testing_support::TempDir dir;
  fs::create_directories(dir.file("v1.2"));
  testing_support::writefile(dir.file("v1.2/src"), " nop\n");
  testing_support::writefile(dir.file("v1.2/b.x.s"), " nop\n");
  EXPECT_EQ(ca05::runca05({"ca05", "-l", dir.file("v1.2/src"), dir.file("v1.2/b.x.s")}), 0);
  EXPECT_TRUE(fs::exists(dir.file("v1.2/src.o")));
  EXPECT_TRUE(fs::exists(dir.file("v1.2/src.ls")));
  EXPECT_TRUE(fs::exists(dir.file("v1.2/b.x.o")));
}

TEST(ErrorFile, ReceivesMessagesAndIsRemovedWhenEmpty) {
  auto r = assemble(" dc.b 300\n", {"+e@DIR@/t.err"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("errors reported in t.err\n"), std::string::npos) << r.err;
  testing_support::TempDir dir;
  testing_support::writefile(dir.file("ok.s"), " nop\n");
  EXPECT_EQ(ca05::runca05({"ca05", "+e" + dir.file("ok.err"), dir.file("ok.s")}), 0);
  EXPECT_FALSE(fs::exists(dir.file("ok.err")));
  testing::internal::CaptureStderr();
  EXPECT_EQ(ca05::runca05({"ca05", "+e" + dir.file("no/ok.err"), dir.file("ok.s")}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("can't create"), std::string::npos);
}

TEST(MakeDependencies, ListsIncludedFiles) {
  auto r = assemble(" include \"inc.s\"\n", {"-md"}, {{"inc.s", " nop\n"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "t.o: t.s inc.s\n");
  EXPECT_FALSE(r.object);
}

TEST(MakeDependencies, MissingSourceIsAnError) {
  testing_support::TempDir dir;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  int status = ca05::runca05({"ca05", "-md", dir.file("none.s")});
  std::string err = testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("can't open"), std::string::npos);
}

#ifdef __linux__
// Interrupts ca05 while it writes the listing of a long source in `folder` (made under `dir`),
// named by its full path, and checks that the listing and object are removed. The test waits
// on events, never on time: the folder is watched before ca05 starts, so the creation of the
// listing's temporary file cannot pass unseen, and ca05's end is its exit status.
void interruptlisting(const testing_support::TempDir& dir, const std::string& folder) {
  fs::create_directories(folder);
  std::string source = folder + "/big.s";
  testing_support::writefile(source, " repeat 3000000\n nop\n endr\n");
  std::string ca05 = (fs::path(support::selfpath()).parent_path() / "ca05").string();
  int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (chdir(dir.path().c_str()) == 0) execl(ca05.c_str(), "ca05", "-b", "-l", source.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The listing is written beside its name from the second pass on: its temporary file's
  // creation is the moment to interrupt. The poll's bound only ends a test whose ca05 hangs.
  bool writing = false;
  alignas(inotify_event) char events[64 * 1024];
  while (!writing) {
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, 120000) <= 0) break;
    ssize_t n = read(watch, events, sizeof events);
    if (n <= 0) break;
    for (char* at = events; at < events + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      if (event->len && std::string(event->name).starts_with("big.ls.tmp")) writing = true;
      at += sizeof(inotify_event) + event->len;
    }
  }
  close(watch);
  EXPECT_TRUE(writing);
  kill(pid, writing ? SIGINT : SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  if (!writing) return;
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  // Nothing but the source: neither the listing and the object nor what was being written.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("big.")) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"big.s"});
}

TEST(Interrupt, RemovesTheFilesBeingWritten) {
  testing_support::TempDir dir;
  interruptlisting(dir, dir.path());
}

TEST(Interrupt, RemovesFilesOfAnyPathLength) {
  // Five folders of 220 characters: the listing's name passes 1,100 characters.
  testing_support::TempDir dir;
  std::string folder = dir.path();
  for (char c : std::string("abcde")) folder += "/" + std::string(220, c);
  ASSERT_GE(folder.size() + 7, 1100u);
  interruptlisting(dir, folder);
}
#endif

TEST(Regressions, CrashInputsFromFuzzing) {
  // Inputs that once crashed, hung or flooded the assembler, run as the fuzz target runs them
  // (in memory, with its line limit) and again with the limits ca05 ships with; each must
  // finish with a status and a bounded number of messages (the error bound and one line
  // more for the give-up).
  std::string folder = std::string(HC05_TEST_DATA) + "/../fuzz/crashes";
  if (!fs::exists(folder)) GTEST_SKIP() << "no crash inputs";
  testing_support::TempDir dir;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".s") continue;
    for (long maxlines : {20000L, ca05::RunEnvironment{}.maxlines}) {
      ca05::RunEnvironment env;
      env.files["f.s"] = testing_support::readfile(entry.path().string());
      env.diskfiles = false;
      env.maxlines = maxlines;
      testing::internal::CaptureStderr();
      int status = ca05::runca05({"ca05", "-o", dir.file("f.o"), "+l" + dir.file("f.ls"), "-c", "f.s"}, env);
      std::string err = testing::internal::GetCapturedStderr();
      EXPECT_TRUE(status == 0 || status == 1) << entry.path();
      EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 101) << entry.path() << " " << maxlines;
    }
  }
}

}  // namespace
