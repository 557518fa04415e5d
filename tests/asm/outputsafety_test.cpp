// ca05 never destroys what it reads and never reports a failed job as success: outputs that
// would overwrite an input or one another are refused before anything is touched, every
// failed create, write or close fails the run with the system's reason, and a failed source
// leaves no object behind (an old one would pass for the new one).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "asm/ca05.h"
#include "support/process.h"
#include "tests/common/golden.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string err, out;
};

// Runs ca05 inside `dir`, so that the names it is given and says are relative.
Outcome runin(const testing_support::TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), "ca05");
  fs::path home = fs::current_path();
  fs::current_path(dir.path());
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  int status = ca05::runca05(args);
  fs::current_path(home);
  std::string out = testing::internal::GetCapturedStdout();
  return {status, testing::internal::GetCapturedStderr(), out};
}

// Every regular file under `dir` with its contents.
std::map<std::string, std::string> snapshot(const testing_support::TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
    if (entry.is_regular_file()) files[entry.path().string()] = testing_support::readfile(entry.path().string());
  return files;
}

// A folder of sources, each different, an old object and a subfolder.
void fixture(const testing_support::TempDir& dir) {
  testing_support::writefile(dir.file("keep.s"), " nop\n");
  testing_support::writefile(dir.file("same.s"), " rts\n");
  testing_support::writefile(dir.file("src.ls"), " swi\n");
  testing_support::writefile(dir.file("hdr.s"), "v: equ 1\n");
  testing_support::writefile(dir.file("bad.s"), " dc.b 300\n");
  testing_support::writefile(dir.file("main.s"), " include \"hdr.s\"\n nop\n");
  testing_support::writefile(dir.file("keep.o"), "an old object");
  testing_support::writefile(dir.file("csrc.s"), " .source \"ok.c:1-2\"\n nop\n");
  testing_support::writefile(dir.file("ok.c"), "int main(void) { return 0; }\n");
  testing_support::writefile(dir.file("list.ls"), "sub\n");  // a list of include directories
  fs::create_directories(dir.file("sub"));
  fs::create_directories(dir.file("adir"));
}

struct CollisionCase {
  std::vector<std::string> args;
  const char* source;   // the file-level prefix names it
  const char* message;
};

const CollisionCase kCollisions[] = {
    {{"+ekeep.s", "keep.s"}, "keep.s", "error file keep.s would overwrite the source keep.s"},
    {{"-o", "keep.s", "keep.s"}, "keep.s", "object keep.s would overwrite the source keep.s"},
    {{"+lkeep.s", "keep.s"}, "keep.s", "listing keep.s would overwrite the source keep.s"},
    {{"-l", "src.ls"}, "src.ls", "listing src.ls would overwrite the source src.ls"},
    {{"-l", "-o", "same.ls", "same.s"}, "same.s", "listing same.ls would overwrite the object same.ls"},
    {{"+vkeep.s", "keep.s"}, "keep.s", "verilog file keep.s would overwrite the source keep.s"},
    {{"-h", "hdr.s", "-o", "hdr.s", "keep.s"}, "keep.s", "object hdr.s would overwrite the header hdr.s"},
    {{"same.s", "same.o"}, "same.s", "object same.o would overwrite the source same.o"},
    // Files compare by what they are, not by how they are spelled.
    {{"-o", "sub/../keep.s", "keep.s"}, "keep.s", "object sub/../keep.s would overwrite the source keep.s"},
    {{"-l", "-o", "new.o", "+l./sub/../new.o", "keep.s"}, "keep.s", "listing ./sub/../new.o would overwrite the object new.o"},
    {{"-l", "-o", "new.o", "+enew.ls", "keep.s"}, "keep.s", "error file new.ls would overwrite the listing new.ls"},
    // An include path that is a file is read as a list of further directories.
    {{"-ilist.ls", "+llist.ls", "keep.s"}, "keep.s", "listing list.ls would overwrite the include path list list.ls"},
    {{"-ilist.ls", "+elist.ls", "keep.s"}, "keep.s", "error file list.ls would overwrite the include path list list.ls"},
    // Included files are known once the first pass has read them, before any output is open.
    {{"-o", "hdr.s", "main.s"}, "main.s", "object hdr.s would overwrite the input hdr.s"},
    {{"+lhdr.s", "main.s"}, "main.s", "listing hdr.s would overwrite the input hdr.s"},
    {{"-b", "+lhdr.s", "main.s"}, "main.s", "listing hdr.s would overwrite the input hdr.s"},
    {{"+vhdr.s", "main.s"}, "main.s", "verilog file hdr.s would overwrite the input hdr.s"},
    {{"+ehdr.s", "main.s"}, "main.s", "error file hdr.s would overwrite the input hdr.s"},
    // The C source that a .source line names is read by the listing pass, once the outputs
    // are open: each is refused there.
    {{"-l", "+lok.c", "csrc.s"}, "csrc.s", "listing ok.c would overwrite the input ok.c"},
    {{"-b", "+lok.c", "csrc.s"}, "csrc.s", "listing ok.c would overwrite the input ok.c"},
    {{"-l", "-o", "ok.c", "csrc.s"}, "csrc.s", "object ok.c would overwrite the input ok.c"},
    {{"-l", "+vok.c", "csrc.s"}, "csrc.s", "verilog file ok.c would overwrite the input ok.c"},
    {{"-l", "+eok.c", "csrc.s"}, "csrc.s", "error file ok.c would overwrite the input ok.c"},
};

class CollisionTest : public testing::TestWithParam<CollisionCase> {};

TEST_P(CollisionTest, IsRefusedTouchingNothing) {
  const CollisionCase& c = GetParam();
  testing_support::TempDir dir;
  fixture(dir);
  testing_support::writefile(dir.file("same.o"), " sei\n");
  auto before = snapshot(dir);
  Outcome r = runin(dir, c.args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, std::string("#error ca05 ") + c.source + ":0 " + c.message + "\n");
  EXPECT_EQ(snapshot(dir), before);
}

INSTANTIATE_TEST_SUITE_P(Table, CollisionTest, testing::ValuesIn(kCollisions));

// An error file found to be a file the source reads once messages were written to it (the C
// source that the listing pass reads) is dropped for the error stream: the messages it held go
// there too, none is lost.
TEST(Collisions, MessagesOfARefusedErrorFileGoToTheErrorStream) {
  testing_support::TempDir dir;
  fixture(dir);
  testing_support::writefile(dir.file("cbad.s"), " .source \"ok.c:1-2\"\n dc.b 300\n");
  auto before = snapshot(dir);
  Outcome r = runin(dir, {"+eok.c", "-l", "cbad.s"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error ca05 cbad.s:2\tvalue too large\n"
                   "#error ca05 cbad.s:0 error file ok.c would overwrite the input ok.c\n");
  EXPECT_EQ(snapshot(dir), before);
}

// Several sources are one run: every output of every source is checked against the files each
// source reads (its included files, its header, the C sources its listing shows) and against
// the outputs of the others, before the first is written, whichever source comes first. A
// clash refuses the run, naming the source that reads or writes the other file, and nothing
// is written or removed: an old object that another source includes stays, also where the
// source that would replace it has an error.
struct RunCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::pair<const char*, const char*>> links;  // made first: name, where it leads
  const char* err;
};

const RunCase kRunCases[] = {
    {"an included object", {"inc.s", "y.s"}, {}, "#error ca05 y.s:0 object y.o would overwrite the input y.o of inc.s\n"},
    {"an included object, written first", {"y.s", "inc.s"}, {},
     "#error ca05 y.s:0 object y.o would overwrite the input y.o of inc.s\n"},
    {"an included object of a source with an error", {"incbad.s", "ybad.s"}, {},
     "#error ca05 ybad.s:0 object ybad.o would overwrite the input ybad.o of incbad.s\n"},
    {"an object a later source writes, after a source that writes", {"same.s", "inc.s", "y.s"}, {},
     "#error ca05 y.s:0 object y.o would overwrite the input y.o of inc.s\n"},
    {"a listing a later source writes, after a source that writes", {"-l", "same.s", "incls.s", "y.s"}, {},
     "#error ca05 y.s:0 listing y.ls would overwrite the input y.ls of incls.s\n"},
    {"an included listing", {"-l", "incls.s", "y.s"}, {},
     "#error ca05 y.s:0 listing y.ls would overwrite the input y.ls of incls.s\n"},
    {"a C source of a listing", {"-l", "y.s", "csrcy.s"}, {},
     "#error ca05 y.s:0 listing y.ls would overwrite the input y.ls of csrcy.s\n"},
    {"an included header", {"+ehdr.s", "keep.s", "main.s"}, {},
     "#error ca05 keep.s:0 error file hdr.s would overwrite the input hdr.s of main.s\n"},
    {"a listing that is a link to another object", {"-l", "keep.s", "same.s"}, {{"same.ls", "keep.o"}},
     "#error ca05 same.s:0 listing same.ls would overwrite the object keep.o of keep.s\n"},
    {"an object that is a link to another object", {"keep.s", "same.s"}, {{"same.o", "keep.o"}},
     "#error ca05 same.s:0 object same.o would overwrite the object keep.o of keep.s\n"},
    {"an object that is a link to another object not made yet", {"hdr.s", "same.s"}, {{"same.o", "hdr.o"}},
     "#error ca05 same.s:0 object same.o would overwrite the object hdr.o of hdr.s\n"},
    {"one source twice", {"keep.s", "keep.s"}, {}, "#error ca05 keep.s:0 object keep.o would overwrite the object keep.o of keep.s\n"},
    {"a verilog file for two sources", {"+vv.txt", "keep.s", "same.s"}, {}, "#error ca05 keep.s:0 only one source file with +v option\n"},
};

class RunTest : public testing::TestWithParam<RunCase> {};

TEST_P(RunTest, ClashOfTwoSourcesIsRefusedTouchingNothing) {
  const RunCase& c = GetParam();
  testing_support::TempDir dir;
  fixture(dir);
  testing_support::writefile(dir.file("inc.s"), " include \"y.o\"\n");
  testing_support::writefile(dir.file("incbad.s"), " include \"ybad.o\"\n");
  testing_support::writefile(dir.file("incls.s"), " include \"y.ls\"\n");
  testing_support::writefile(dir.file("csrcy.s"), " .source \"y.ls:1-1\"\n nop\n");
  testing_support::writefile(dir.file("y.s"), " rts\n");
  testing_support::writefile(dir.file("ybad.s"), " dc.b 300\n");
  for (const char* old : {"y.o", "ybad.o", "y.ls"}) testing_support::writefile(dir.file(old), " nop\n");
#ifdef _WIN32
  if (!c.links.empty()) GTEST_SKIP() << "links";
#endif
  for (const auto& [name, to] : c.links) fs::create_symlink(to, dir.file(name));
  auto before = snapshot(dir);
  Outcome r = runin(dir, c.args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(snapshot(dir), before);
}

INSTANTIATE_TEST_SUITE_P(Table, RunTest, testing::ValuesIn(kRunCases), [](const testing::TestParamInfo<RunCase>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

// Sources that read none of the run's outputs are assembled as ever, once each: what a source
// says (its errors, its messg lines) is said once, though each source's first pass has run
// before to learn what it reads.
TEST(Collisions, SourcesThatDoNotClashAreAssembledOnce) {
  testing_support::TempDir dir;
  fixture(dir);
  testing_support::writefile(dir.file("msg.s"), " messg \"hello\"\n include \"hdr.s\"\n nop\n");
  testing_support::writefile(dir.file("bad.o"), "an old object");
  testing_support::writefile(dir.file("msg.o"), "an old object");
  Outcome r = runin(dir, {"-l", "keep.s", "bad.s", "msg.s"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error ca05 bad.s:1\tvalue too large\n");
  EXPECT_EQ(r.out, "hello\n");
  EXPECT_NE(testing_support::readfile(dir.file("keep.o")), "an old object");
  EXPECT_FALSE(fs::exists(dir.file("bad.o")));
  EXPECT_NE(testing_support::readfile(dir.file("msg.o")), "an old object");
  EXPECT_TRUE(fs::exists(dir.file("msg.ls")));
}

#ifndef _WIN32
TEST(Collisions, ALinkReachesItsFile) {
  testing_support::TempDir dir;
  fixture(dir);
  fs::create_symlink("keep.s", dir.file("link.s"));
  auto before = snapshot(dir);
  Outcome r = runin(dir, {"-o", "link.s", "keep.s"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error ca05 keep.s:0 object link.s would overwrite the source keep.s\n");
  EXPECT_EQ(snapshot(dir), before);
}

// A link to a file not made yet leads where it points: an output of that name is that file.
TEST(Collisions, ALinkToAFileNotMadeYetReachesIt) {
  testing_support::TempDir dir;
  fixture(dir);
  fs::create_symlink("fresh.o", dir.file("link.ls"));
  auto before = snapshot(dir);
  Outcome r = runin(dir, {"-l", "-o", "fresh.o", "+llink.ls", "keep.s"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error ca05 keep.s:0 listing link.ls would overwrite the object fresh.o\n");
  EXPECT_EQ(snapshot(dir), before);
  EXPECT_FALSE(fs::exists(dir.file("fresh.o")));
}

TEST(Collisions, ALinkToACSourceReachesItsFile) {
  testing_support::TempDir dir;
  fixture(dir);
  fs::create_symlink("ok.c", dir.file("csrc.ls"));
  auto before = snapshot(dir);
  Outcome r = runin(dir, {"-l", "csrc.s"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error ca05 csrc.s:0 listing csrc.ls would overwrite the input ok.c\n");
  EXPECT_EQ(snapshot(dir), before);
  EXPECT_TRUE(fs::is_symlink(dir.file("csrc.ls")));
}

TEST(Collisions, DevicesNeverCollide) {
  testing_support::TempDir dir;
  fixture(dir);
  Outcome r = runin(dir, {"-l", "-o", "/dev/null", "+l/dev/null", "keep.s"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(support::pathkind("/dev/null"), support::PathKind::other);
}
#endif

struct FailureCase {
  std::vector<std::string> args;
  const char* object;   // an old object of the source, gone after the run (null: none)
  const char* message;  // the start of the message
};

// Outputs that cannot be created or written: each fails the run with the system's reason.
const FailureCase kFailures[] = {
    {{"+ladir", "keep.s"}, "keep.o", "#error ca05 keep.s:0 can't create adir: "},
    {{"+lsub/none/x.ls", "keep.s"}, "keep.o", "#error ca05 keep.s:0 can't create sub/none/x.ls: "},
    {{"-o", "adir", "keep.s"}, nullptr, "#error ca05 keep.s:0 can't create adir: "},
#ifndef _WIN32
    {{"+l/dev/full", "keep.s"}, "keep.o", "#error ca05 keep.s:0 can't create /dev/full: No space left on device\n"},
    {{"-o", "/dev/full", "keep.s"}, nullptr, "#error ca05 keep.s:0 can't create /dev/full: No space left on device\n"},
    {{"+v/dev/full", "verilog.s"}, "verilog.o", "#error ca05 verilog.s:0 can't create /dev/full: No space left on device\n"},
    {{"+e/dev/full", "bad.s"}, "bad.o", "can't create /dev/full: No space left on device\n"},
#endif
};

class FailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, FailsTheRunAndLeavesNoObject) {
  const FailureCase& c = GetParam();
  testing_support::TempDir dir;
  fixture(dir);
  testing_support::writefile(dir.file("verilog.s"), "&// a line\n nop\n");
  if (c.object) testing_support::writefile(dir.file(c.object), "an old object");
  Outcome r = runin(dir, c.args);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  if (c.object) {
    EXPECT_FALSE(fs::exists(dir.file(c.object)));
  }
  EXPECT_TRUE(fs::is_directory(dir.file("adir")));
#ifndef _WIN32
  EXPECT_EQ(support::pathkind("/dev/full"), support::PathKind::other);
#endif
}

INSTANTIATE_TEST_SUITE_P(Table, FailureTest, testing::ValuesIn(kFailures));

TEST(Failures, AFailedSourceLeavesNoOldObject) {
  testing_support::TempDir dir;
  fixture(dir);
  testing_support::writefile(dir.file("bad.o"), "an old object");
  testing_support::writefile(dir.file("none.o"), "an old object");
  EXPECT_EQ(runin(dir, {"bad.s"}).status, 1);
  EXPECT_FALSE(fs::exists(dir.file("bad.o")));
  // A source that cannot be read did not make its object either.
  EXPECT_EQ(runin(dir, {"none.s"}).status, 1);
  EXPECT_FALSE(fs::exists(dir.file("none.o")));
  // Dependencies only: the object is not this run's to remove.
  testing_support::writefile(dir.file("bad.o"), "an old object");
  EXPECT_EQ(runin(dir, {"-md", "none.s"}).status, 1);
  EXPECT_TRUE(fs::exists(dir.file("bad.o")));
#ifndef _WIN32
  EXPECT_EQ(runin(dir, {"-o", "/dev/null", "bad.s"}).status, 1);
  EXPECT_EQ(support::pathkind("/dev/null"), support::PathKind::other);
#endif
}

#ifndef _WIN32
// An error file that cannot be written: its messages go to the error stream, before the
// failure that says so.
TEST(Failures, ErrorFileThatCannotBeWrittenShowsItsMessages) {
  testing_support::TempDir dir;
  fixture(dir);
  Outcome r = runin(dir, {"+e/dev/full", "bad.s"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error ca05 bad.s:1\tvalue too large\ncan't create /dev/full: No space left on device\n");
}

TEST(Failures, DependenciesOnAFullDevice) {
  testing_support::TempDir dir;
  fixture(dir);
  std::string ca05 = (fs::path(support::selfpath()).parent_path() / "ca05").string();
  std::string command = "cd '" + dir.path() + "' && " + ca05 + " -md keep.s > /dev/full 2> err";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(testing_support::readfile(dir.file("err")), "ca05: can't write standard output: No space left on device\n");
}
#endif

}  // namespace
