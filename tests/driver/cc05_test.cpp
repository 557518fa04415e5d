// The compiler driver: pass command lines (a golden -x transcript over a table of option
// sets), the configuration file and its macros, file kinds, and the passes run for real
// through a fake pass program copied under the four pass names beside a copy of cc05.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#endif

#include "driver/cc05.h"
#include "support/process.h"
#include "tests/common/golden.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readfile;
using testing_support::writefile;

#ifdef _WIN32
constexpr const char* kExe = ".exe";
#else
constexpr const char* kExe = "";
#endif

const std::string sep(1, support::nativesep());

// Temporary names vary from run to run: each becomes <T1> or <T2>.
std::string masktemps(const std::string& text) {
  static const std::regex temp(R"([^" \[]*hc05[A-Za-z0-9]+[\\/][^" \]]*\.qv([12]))");
  return std::regex_replace(text, temp, "<T$1>");
}

// Sets an environment variable for the life of the guard.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~EnvVar() { set(old_ ? old_->c_str() : nullptr); }

 private:
  void set(const char* value) {
#ifdef _WIN32
    _putenv_s(name_, value ? value : "");
#else
    if (value)
      setenv(name_, value, 1);
    else
      unsetenv(name_);
#endif
  }
  const char* name_;
  std::optional<std::string> old_;
};

// Runs tests inside a folder of their own, so that file names stay short and relative.
class InFolder {
 public:
  explicit InFolder(const std::string& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~InFolder() { fs::current_path(old_); }

 private:
  fs::path old_;
};

struct Result {
  int status;
  std::string out, err;
};

// A folder holding the driver's configuration file; the driver runs in-process as if it
// were the program "cc05" in that folder.
class Cc05 : public ::testing::Test {
 protected:
  Cc05() : cwd_(dir.path()) {}

  void config(const std::string& text) { writefile(dir.file("cc05.qvf"), text); }

  // With `onestream` the error stream goes into `out` too, interleaved as on a terminal.
  Result run(std::vector<std::string> args, bool onestream = false) {
    support::ErrCapture capture;
    std::ostringstream out, err;
    cc05::Driver driver(dir.file("cc05"), out, onestream ? out : err);
    args.insert(args.begin(), dir.file("cc05"));
    int status = cc05::runcc05(driver, args);
    if (onestream) return {status, capture.text() + out.str(), ""};
    return {status, out.str(), capture.text() + err.str()};
  }

  // The passes: the fake pass copied under the four pass names.
  void installpasses() {
    for (const char* name : {"cp05", "cg05", "co05", "ca05"})
      fs::copy_file(FAKEPASS_PROGRAM, dir.file(std::string(name) + kExe), fs::copy_options::overwrite_existing);
  }
  void control(const std::string& text) { writefile(dir.file("passes.ctl"), text); }
  std::string passlog() { return readfile(dir.file("passes.log")); }
  bool emptyfolder(const std::string& name) { return fs::is_empty(dir.file(name)); }

  testing_support::TempDir dir;
  InFolder cwd_;
};

// ---- Pass command lines --------------------------------------------------------------------

TEST_F(Cc05, CommandLinesForOptionSets) {
  config(
      "# test configuration\n"
      "-t tmp\n"
      "-m debug:xx,,,xx\n"
      "-m gen:,sf\n"
      "-m all:ck,bss,dB1,t\n"
      "-m short:u\n"
      "-m empty:\n");
  const std::vector<std::vector<std::string>> cases = {
      {"-x", "m1.c"},
      {"-x", "-v", "m1.c", "m2.s"},
      {"-x", "-l", "m1.c", "m2.s"},
      {"-x", "-e", "m1.c", "m2.s"},
      {"-x", "-eg", "m1.c", "m2.s"},
      {"-x", "-no", "m1.c"},
      {"-x", "-s", "m1.c", "m2.s"},
      {"-x", "-no", "-s", "-l", "m1.c"},
      {"-x", "-sp", "m1.c", "x.p", "m2.s"},
      {"-x", "-sm", "-l", "m1.c", "x.p", "m2.s"},
      {"-x", "-i", "inc\\", "-i", "my inc", "-iend\\\\", "-d", "A=1", "-dB", "m1.c", "m2.s"},
      {"-x", "-p+x", "-p&y", "-pz", "-p&w", "-p-q", "-g", "sf", "-o", "c", "-a&xx", "-ap", "m1.c", "m2.s"},
      {"-x", "+debug", "+all", "+debug", "+short", "+gen", "+empty", "m1.c"},
      {"-x", "-ec", "m.s", "x.p", "noext"},
      {"-x", "-es", "m1.c"},
      {"-x", "sub/m2.S", "Q.C", "x.s19", "y.cpp", "sub.d/noext", "z.", ".c", "m1.x"},
      {"-x", "-ex", "-wa", "1", "-wb", "1024", "m1.c"},
      {"-x", "-ec", "-s", "m1.s", "-sp", "x.p"},
      {"-x", "-ec", "-sp", "x.p", "m1.c"},
      {"-x", "bad\"name.c", "m1.c"},
  };
  std::string transcript;
  for (const auto& args : cases) {
    transcript += "$ cc05";
    for (const auto& arg : args) transcript += " " + (arg.find(' ') == std::string::npos ? arg : "'" + arg + "'");
    Result result = run(args, true);
    transcript += "\n" + result.out + "exit " + std::to_string(result.status) + "\n\n";
  }
  testing_support::expectgolden(masktemps(transcript), HC05_TEST_DATA "/golden/commandlines.txt");
}

TEST_F(Cc05, RenamedDriverUsesItsOwnNameForPassesAndConfiguration) {
  writefile(dir.file("hc08.qvf"), "-ex\n");
  std::ostringstream out;
  support::ErrCapture capture;
  cc05::Driver driver(dir.file("hc08.exe"), out, out);
  EXPECT_EQ(cc05::runcc05(driver, {"HC08.EXE", "-x", "m.s"}), 0);
  EXPECT_EQ(out.str(), "m.s:\n\"ca08\" -o \"m.o\" \"m.s\"\n");
  EXPECT_EQ(cc05::runcc05(driver, {"HC08.EXE", "-q"}), 1);
  EXPECT_EQ(capture.text(), "hc08: unknown option -q\n");
}

TEST_F(Cc05, EchoGoesToStdoutWhenRunningAndStderrUnderX) {
  config("-t tmp\n");
  Result shown = run({"-x", "-v", "m1.s"});
  EXPECT_EQ(shown.out, "\"ca05\" -o \"m1.o\" \"m1.s\"\n");
  EXPECT_EQ(shown.err, "m1.s:\n\t\"ca05\" -o \"m1.o\" \"m1.s\"\n");
}

TEST_F(Cc05, FoldersOfObjectsListingsAndErrorFiles) {
  config("-t tmp\n");
  Result result = run({"-x", "-l", "-e", "-co", "obj", "-cl", "lst", "-ce", "err", "sub/m1.c", "m2.s"});
  EXPECT_EQ(result.status, 0);
  std::string out = masktemps(result.out);
  EXPECT_NE(out.find("\"ca05\" -o \"obj" + sep + "m1.o\" +l \"lst" + sep + "m1.ls\" +e \"err" + sep + "m1.err\" \"<T1>\""),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\"cp05\" -o \"<T1>\" -l -d\"__VERS__=\\\"V4.3.2\\\"\" +e \"err" + sep + "m1.err\" \"sub/m1.c\""),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\"ca05\" -o \"obj" + sep + "m2.o\" +l \"lst" + sep + "m2.ls\""), std::string::npos) << out;

  Result preprocessed = run({"-x", "-sp", "-co", "obj", "sub/m1.c"});
  EXPECT_EQ(preprocessed.out, "\"cp05\" -o \"obj" + sep + "m1.p\" -e -d\"__VERS__=\\\"V4.3.2\\\"\" \"sub/m1.c\"\n");
}

TEST_F(Cc05, TemporariesGoToTheFirstFolderNamed) {
  config("-ex\n");
  EnvVar qvtemp("QVTEMP", "qvt");
  EnvVar tmp("TMP", "tmpv");
  auto firstline = [&](std::vector<std::string> args) {
    std::string out = run(args).out;
    return out.substr(0, out.find('\n'));
  };
  EXPECT_NE(firstline({"-x", "m1.c"}).find("\"qvt" + sep + "hc05XXXXXX" + sep + "cc05.qv1\""), std::string::npos);
  EXPECT_NE(firstline({"-x", "-t", "cmd", "m1.c"}).find("\"cmd" + sep + "hc05XXXXXX"), std::string::npos);
  config("-t conf\n");  // the configuration file is read last, so its folder wins
  EXPECT_NE(firstline({"-x", "-t", "cmd", "m1.c"}).find("\"conf" + sep + "hc05XXXXXX"), std::string::npos);
  config("-ex\n");
  EnvVar noqvtemp("QVTEMP", nullptr);
  EXPECT_NE(firstline({"-x", "m1.c"}).find("\"tmpv" + sep + "hc05XXXXXX"), std::string::npos);
  EnvVar notmp("TMP", nullptr);
  EXPECT_NE(firstline({"-x", "m1.c"}).find("\"." + sep + "hc05XXXXXX"), std::string::npos);
}

TEST_F(Cc05, OverlongCommandLineStopsTheDriver) {
  config("-t tmp\n");
  std::string big(16000, 'x');
  Result fits = run({"-x", "-d" + big, "-d" + big, "m1.c"});
  EXPECT_EQ(fits.status, 0);
  Result toolong = run({"-x", "-d" + big, "-d" + big, "-d" + std::string(800, 'y'), "m1.c", "m2.c"});
  EXPECT_EQ(toolong.status, 1);
  EXPECT_EQ(toolong.err, "m1.c:\ncommand line too long\n");
  EXPECT_EQ(toolong.out, "");
}

TEST_F(Cc05, UsageAndVersion) {
  config("-ex\n");
  Result usage = run({"-help"});
  Result version = run({"-version", "m1.c"});
  Result nothing = run({});
  EXPECT_EQ(usage.status, 1);
  EXPECT_EQ(version.status, 1);
  EXPECT_EQ(nothing.status, 1);
  EXPECT_EQ(nothing.err, usage.err);
  testing_support::expectgolden(usage.err + version.err, HC05_TEST_DATA "/golden/usage.txt");
  // Options and no file: nothing to do.
  EXPECT_EQ(run({"-l"}).status, 0);
}

TEST_F(Cc05, TemporaryFolderThatCannotBeMadeStopsTheDriver) {
  config("-ex\n");
  Result result = run({"-s", "-t", dir.file("missing"), "m1.s", "m2.c", "m3.c"});  // m1.s needs no pass
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "can't create temporary files in " + dir.file("missing") + "\n");
  EXPECT_EQ(result.out, "m1.s:\nm2.c:\n");
}

// ---- Configuration file and macros -------------------------------------------------------

TEST_F(Cc05, ConfigurationFileIsRequired) {
  Result missing = run({"m1.c"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "can't open file " + dir.file("cc05.qvf") + "\n");
  EXPECT_EQ(missing.out, "");

  config("# only a comment\n\n");
  EXPECT_EQ(run({"m1.c"}).err, "no command found in " + dir.file("cc05.qvf") + "\n");

  writefile(dir.file("other.cfg"), "-t elsewhere\n");
  Result other = run({"-x", "-f", dir.file("other.cfg"), "m1.c"});
  EXPECT_EQ(other.status, 0);
  EXPECT_NE(other.out.find("elsewhere"), std::string::npos);
}

// Every error in the options, the configuration file or the macro selections stops the
// driver with status 1 before any file is looked at; errors of one kind are all reported.
TEST_F(Cc05, SettingErrorsStopBeforeAnyFile) {
  const char* macros =
      "-m debug:xx,,,xx,nodebug\n"
      "-m nodebug:,,,,debug\n"
      "-m plain:p\n";
  struct Case {
    const char* file;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {"-ex\n", {"-zz", "m1.c"}, "cc05: unknown option -zz\n"},
      {"-ex\n", {"-wa", "1x", "m1.c"}, "invalid number: 1x\n"},
      {"-ex\n", {"-co", "a\"b", "m1.c"}, "bad file name a\"b: '\"' not allowed\n"},
      {"-ex\n", {"-i", "x\" -q \"y", "m1.c"}, "bad file name x\" -q \"y: '\"' not allowed\n"},
      {"-t t\"\n", {"m1.c"}, "bad file name t\": '\"' not allowed\n"},
      {"-l stray -e\n", {"m1.c"}, "invalid option stray in configuration file\n"},
      {"-sp\n", {"m1.c"}, "invalid option -sp in configuration file\n"},
      {"-x\n", {"m1.c"}, "invalid option -x in configuration file\n"},
      {"-m nocolon -m a:x -m a:y -m b:z -m alsobad\n", {"m1.c"},
       "bad macro definition: alsobad\nmacro a redefined\nbad macro definition: nocolon\n"},
      {"-p \"unclosed\n", {"m1.c"}, "unmatched \" in: -p \"unclosed\n"},
      {macros, {"+nosuch", "+plain", "+other", "m1.c"}, "unknown macro other\nunknown macro nosuch\n"},
      {macros, {"+Plain", "m1.c"}, "unknown macro Plain\n"},
      // Selections are applied from the last given to the first; each tests the macros it
      // excludes against those already applied.
      {macros, {"+debug", "+nodebug", "m1.c"}, "macros debug and nodebug are exclusive\n"},
      {macros, {"+nodebug", "+debug", "+debug", "m1.c"}, "macros nodebug and debug are exclusive\n"},
  };
  for (const auto& c : cases) {
    config(c.file);
    std::vector<std::string> args = {"-x"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result result = run(args);
    EXPECT_EQ(result.status, 1) << c.err;
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "") << c.err;
  }
}

TEST_F(Cc05, ListOrderIsCommandLineThenFileThenMacros) {
  config(
      "-t tmp -p fromfile -a fromfile\n"
      "-m one:m1,,,m1\n"
      "-m two:m2,,,m2\n"
      "+two\n");
  Result result = run({"-x", "-p", "cmd", "+one", "-a", "cmd", "m1.c"});
  EXPECT_EQ(result.status, 0);
  std::string out = masktemps(result.out);
  // Selections are applied from the last given to the first: the file's +two, then +one.
  EXPECT_NE(out.find("-cmd -fromfile -m2 -m1 -d\"__VERS__"), std::string::npos) << out;
  EXPECT_NE(out.find("\"ca05\" -o \"m1.o\" -cmd -fromfile -m2 -m1 \"<T1>\""), std::string::npos) << out;
}

TEST_F(Cc05, ShortMacrosAddOnlyTheFieldsTheyHave) {
  config(
      "-t tmp\n"
      "-m p:pp\n"
      "-m g:,gg\n"
      "-m blank:,,,\n");
  Result result = run({"-x", "+p", "+g", "+blank", "m1.c"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(masktemps(result.out),
            "\"cp05\" -o \"<T1>\" -pp -d\"__VERS__=\\\"V4.3.2\\\"\" \"m1.c\"\n"
            "\"cg05\" -o \"<T2>\" -gg \"<T1>\"\n"
            "\"co05\" -o \"<T1>\" \"<T2>\"\n"
            "\"ca05\" -o \"m1.o\" \"<T1>\"\n");
}

TEST_F(Cc05, FullListFromAMacroIsAnError) {
  config("-m big:pp,gg,oo,aa\n");
  std::vector<std::string> args = {"-x"};
  for (int i = 0; i < 128; ++i) {
    args.push_back("-p" + std::to_string(i));
    args.push_back("-o" + std::to_string(i));
  }
  args.insert(args.end(), {"+big", "m1.c"});
  Result result = run(args);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "too many parser options\ntoo many optimizer options\n");
  args.insert(args.begin(), "-a0");  // 129 items on the command line
  args.resize(args.size() - 2);
  for (int i = 1; i < 128; ++i) args.push_back("-a" + std::to_string(i));
  args.push_back("-alast");
  EXPECT_EQ(run(args).err, "argument list overflow\n");
}

// ---- File kinds ------------------------------------------------------------------------------

TEST(Cc05Kind, ExtensionAfterTheLastSeparator) {
  std::ostringstream sink;
  cc05::Driver d("cc05", sink, sink);
  struct Case {
    const char* name;
    cc05::FileKind kind;
    const char* stem;
    const char* base;
  } cases[] = {
      {"m.c", cc05::FileKind::c, "m", "m"},
      {"a.b/m.C", cc05::FileKind::c, "a.b/m", "m"},
      {"a.b\\m.pre", cc05::FileKind::preprocessed, "a.b\\m", "m"},
      {"dir/x.s19", cc05::FileKind::assembly, "dir/x", "x"},
      {"a.b/noext", cc05::FileKind::unknown, "a.b/noext", "noext"},
      {"a.c\\noext", cc05::FileKind::unknown, "a.c\\noext", "noext"},
      {"dir/.c", cc05::FileKind::unknown, "dir/.c", ".c"},
      {"m.x", cc05::FileKind::unknown, "m", "m"},
      {"m.", cc05::FileKind::unknown, "m", "m"},
  };
  for (const auto& c : cases) {
    cc05::InputFile file = cc05::filekind(d, c.name);
    EXPECT_EQ(file.kind, c.kind) << c.name;
    EXPECT_EQ(file.stem, c.stem) << c.name;
    EXPECT_EQ(file.base, c.base) << c.name;
  }
  d.opt.alls = 1;
  EXPECT_EQ(cc05::filekind(d, "m.c").kind, cc05::FileKind::assembly);
  d.opt.allc = 1;  // -ec wins over -es
  EXPECT_EQ(cc05::filekind(d, "m.s").kind, cc05::FileKind::c);
  EXPECT_EQ(cc05::filekind(d, "a.b/noext").kind, cc05::FileKind::unknown);
}

// ---- Running the passes ------------------------------------------------------------------

class Cc05Run : public Cc05 {
 protected:
  void SetUp() override {
    installpasses();
    config("-t tmp\n-m debug:xx,,,xx\n");
    fs::create_directory(dir.file("tmp"));
    writefile(dir.file("m1.c"), "int m1;\n");
    writefile(dir.file("m2.s"), " nop\n");
    writefile(dir.file("m3.c"), "int m3;\n");
  }
};

TEST_F(Cc05Run, EachPassReadsWhatThePassBeforeWrote) {
  Result result = run({"m1.c", "m2.s"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "m1.c:\nm2.s:\n");
  EXPECT_EQ(readfile(dir.file("m1.o")), "int m1;\ncp05\ncg05\nco05\nca05\n");
  EXPECT_EQ(readfile(dir.file("m2.o")), " nop\nca05\n");
  EXPECT_TRUE(emptyfolder("tmp"));

  run({"-no", "m3.c"});
  EXPECT_EQ(readfile(dir.file("m3.o")), "int m3;\ncp05\ncg05\nca05\n");
  run({"-s", "m3.c"});
  EXPECT_EQ(readfile(dir.file("m3.s")), "int m3;\ncp05\ncg05\nco05\n");
  EXPECT_TRUE(emptyfolder("tmp"));
}

TEST_F(Cc05Run, PassesGetTheirArgumentsAsWritten) {
  fs::create_directory(dir.file("inc dir"));
  Result result = run({"-e", "-l", "-eg", "-v", "-i", "inc dir\\", "-d", "N=\"q\"", "-p&w1", "+debug", "m1.c", "m2.s"});
  EXPECT_EQ(result.status, 0) << result.err;
  testing_support::expectgolden(masktemps(result.out + "----\n" + passlog()),
                                HC05_TEST_DATA "/golden/passlog.txt");
}

TEST_F(Cc05Run, FailingPassEndsItsFileOnly) {
  control("cg05 m1 1 m1.c:1: error\n");  // cg05 reads a temporary holding the source's text
  Result result = run({"m1.c", "m2.s", "m3.c"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "m1.c:\nm2.s:\nm3.c:\n");
  std::string log = passlog();
  EXPECT_EQ(log.find("co05 [-o] [tmp"), log.rfind("co05 [-o] [tmp")) << log;  // m3.c only
  EXPECT_FALSE(fs::exists(dir.file("m1.o")));
  EXPECT_TRUE(fs::exists(dir.file("m2.o")));
  EXPECT_TRUE(fs::exists(dir.file("m3.o")));
  EXPECT_TRUE(emptyfolder("tmp"));
}

// The assembler's messages name the source a temporary was compiled from, never the temporary
// that is gone when the user reads them. (An assembly source's are not caught: they go, with
// its own name, to the error stream the passes inherit, which this test does not see.)
// A pass that crashes is named with how it ended, its file fails, the others compile, and what
// it left half-written in the temporary folder goes with the folder.
TEST_F(Cc05Run, CrashedPassIsNamedAndLeavesNoTemporaries) {
  control("cp05 m1 0 @crash\n");
  Result result = run({"m1.c", "m3.c"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "m1.c:\nm3.c:\n");
#ifdef _WIN32
  EXPECT_NE(result.err.find("cp05 crashed (status 3) on m1.c"), std::string::npos) << result.err;
#else
  EXPECT_NE(result.err.find("cp05 crashed (signal 11"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(") on m1.c\n"), std::string::npos) << result.err;
#endif
  EXPECT_FALSE(fs::exists(dir.file("m1.o")));
  EXPECT_TRUE(fs::exists(dir.file("m3.o")));
  EXPECT_TRUE(emptyfolder("tmp"));
}

TEST_F(Cc05Run, AssemblerMessagesNameTheSource) {
  control("ca05 * 1 #error ca05 @input:3 bad\n");
  for (const char* option : {"", "-no"}) {
    std::vector<std::string> args = {"m1.c", "m2.s"};
    if (*option) args.insert(args.begin(), option);
    Result result = run(args);
    EXPECT_EQ(result.status, 1);
    std::string err = result.err;
    std::erase(err, '\r');  // the message is a text line: CR LF on Windows
    EXPECT_EQ(err, "#error ca05 m1.c (assembly):3 bad\n") << option;
    EXPECT_TRUE(emptyfolder("tmp"));
  }
}

TEST_F(Cc05Run, UnknownKindFailsButTheOthersCompile) {
  Result result = run({"m1.q", "m2.s"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "unknown file type m1.q\n");
  EXPECT_TRUE(fs::exists(dir.file("m2.o")));
}

TEST_F(Cc05Run, InterruptedPassStopsAtOnceWithoutTemporaries) {
  control("cg05 * 2\n");
  Result result = run({"m1.c", "m3.c"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "m1.c:\n");
  EXPECT_EQ(passlog().find("m3.c"), std::string::npos);
  EXPECT_TRUE(emptyfolder("tmp"));
}

TEST_F(Cc05Run, PassThatCannotStartEndsTheDriver) {
  fs::remove(dir.file(std::string("co05") + kExe));
  Result result = run({"m1.c", "m3.c"});
  EXPECT_EQ(result.status, 2);
  // The line names the program the driver tried to start.
  EXPECT_EQ(result.err, "can't start " + dir.file("co05") + "\nWIN execution failed\n");
  EXPECT_TRUE(emptyfolder("tmp"));
}

TEST_F(Cc05Run, ParentWindowMakesAFailedFileFinal) {
  control("cp05 m1 1\n");
  Result result = run({"-wa", "12", "-wb", "0x400", "m2.s", "m1.c", "m3.c"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "m2.s:\nm1.c:\n");
  EXPECT_FALSE(fs::exists(dir.file("m3.o")));
  EXPECT_TRUE(emptyfolder("tmp"));
  // Without a failure the run ends normally.
  EXPECT_EQ(run({"-wa", "12", "-wb", "0x400", "m2.s", "m3.c"}).status, 0);
}

TEST_F(Cc05Run, NothingRunsUnderXOrWhenNothingIsToDo) {
  EXPECT_EQ(run({"-x", "m1.c", "m2.s"}).status, 0);
  EXPECT_EQ(run({"-s", "m2.s"}).status, 0);
  EXPECT_EQ(run({"-sp", "x.p"}).status, 0);
  EXPECT_FALSE(fs::exists(dir.file("passes.log")));
  EXPECT_TRUE(emptyfolder("tmp"));
}

TEST_F(Cc05Run, OutputThatWouldReplaceTheSourceIsRefused) {
  writefile(dir.file("k.s"), "keep\n");
  Result result = run({"-ec", "-s", "k.s", "m1.c"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "output file k.s would overwrite the input\n");
  EXPECT_EQ(readfile(dir.file("k.s")), "keep\n");
  EXPECT_TRUE(fs::exists(dir.file("m1.s")));
  EXPECT_EQ(passlog().find("k.s"), std::string::npos);
  // The same file under another spelling.
  EXPECT_EQ(run({"-ec", "-s", dir.file("k.s")}).status, 1);
  EXPECT_EQ(readfile(dir.file("k.s")), "keep\n");
  // The assembler's listing is an output as much as the object, in the listing folder too;
  // without -l the same file compiles.
  fs::create_directory(dir.file("lst"));
  for (const std::string& name : {std::string("k.ls"), "lst" + sep + "k.ls"}) {
    writefile(dir.file(name), "keep\n");
    std::vector<std::string> args = {"-ec", "-l", name};
    if (name != "k.ls") args.insert(args.begin() + 2, {"-cl", "lst"});
    result = run(args);
    EXPECT_EQ(result.status, 1) << name;
    EXPECT_EQ(result.err, "output file " + name + " would overwrite the input\n");
    EXPECT_EQ(readfile(dir.file(name)), "keep\n");
  }
  EXPECT_EQ(passlog().find("k.ls"), std::string::npos);
  EXPECT_EQ(run({"-ec", "k.ls"}).status, 0);
}

// Outputs of two sources that are one file (in the folder of -cl, -ce or -co, or by a link,
// also one to a file not made yet), two outputs of one source that are one file, or an output
// that is another source of the run, are refused for the sources before any pass runs; so is an
// output that is the configuration file. Every file is left whole; the messages come in the
// order of the sources.
TEST_F(Cc05Run, OutputsThatMeetAnotherFileOfTheRunAreRefused) {
  for (const char* folder : {"d1", "d2", "d3", "lst", "errs", "objs", "L"}) fs::create_directory(dir.file(folder));
  writefile(dir.file("d1/u.c"), "int x;\n");
  writefile(dir.file("d2/u.c"), "int y;\n");
  writefile(dir.file("d3/u.c"), "int z;\n");
  writefile(dir.file("b.c"), "int b;\n");
  writefile(dir.file("a.c"), "int a;\n");
  writefile(dir.file("m1.ls"), "-t tmp\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
    const char* link = nullptr;  // made a link to `to`
    const char* to = "b.c";
  };
  std::vector<Case> cases = {
      {"listings in one folder", {"-l", "-cl", "lst", "d1/u.c", "d2/u.c"}, "d1/u.c and d2/u.c would both write lst" + sep + "u.ls\n"},
      {"error files in one folder", {"-e", "-ce", "errs", "d1/u.c", "d2/u.c"}, "d1/u.c and d2/u.c would both write errs" + sep + "u.err\n"},
      {"objects in one folder", {"-co", "objs", "d1/u.c", "d2/u.c"}, "d1/u.c and d2/u.c would both write objs" + sep + "u.o\n"},
      {"objects of three in one folder", {"-co", "objs", "d1/u.c", "d2/u.c", "d3/u.c"},
       "d1/u.c and d2/u.c would both write objs" + sep + "u.o\nd1/u.c and d3/u.c would both write objs" + sep +
           "u.o\nd2/u.c and d3/u.c would both write objs" + sep + "u.o\n"},
      {"listing that is the configuration file", {"-f", "m1.ls", "-l", "m1.c"},
       "output file m1.ls would overwrite the configuration file m1.ls\n"},
#ifndef _WIN32
      {"listing that is a link to another source", {"-l", "b.c", "a.c"}, "a.c would write over b.c\n", "a.ls"},
      {"listing in its folder that is a link", {"-l", "-cl", "L", "b.c", "a.c"}, "a.c would write over b.c\n", "L/a.ls"},
      {"error file that is a link", {"-e", "b.c", "a.c"}, "a.c would write over b.c\n", "a.err"},
      {"listing that is a link to its object, not made yet", {"-l", "a.c"}, "a.c would write a.o and a.ls, which are one file\n",
       "a.ls", "a.o"},
      {"listing that is a link to another source's object", {"-l", "a.c", "b.c"},
       "a.c and b.c would both write a.ls and b.o, which are one file\n", "a.ls", "b.o"},
      {"error file that is a link to its object", {"-e", "a.c"}, "a.c would write a.o and a.err, which are one file\n", "a.err",
       "a.o"},
      {"link followed by a link", {"-e", "a.c"}, "a.c would write a.o and a.err, which are one file\n", "a.err", "L/x.o"},
#endif
  };
#ifndef _WIN32
  fs::create_symlink("../a.o", dir.file("L/x.o"));
#endif
  for (const Case& c : cases) {
    if (c.link) fs::create_symlink(fs::relative(dir.file(c.to), fs::path(dir.file(c.link)).parent_path()), dir.file(c.link));
    Result result = run(c.args);
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(result.err, c.err) << c.name;
    EXPECT_FALSE(fs::exists(dir.file("passes.log"))) << c.name << ": a pass ran";
    fs::remove(dir.file("passes.log"));
    if (c.link) fs::remove(dir.file(c.link));
  }
  EXPECT_EQ(readfile(dir.file("b.c")), "int b;\n");
  EXPECT_EQ(readfile(dir.file("m1.ls")), "-t tmp\n");
  for (const char* folder : {"lst", "errs", "objs"}) EXPECT_TRUE(emptyfolder(folder)) << folder;
}

// A configuration file is read up to a size: one that gives bytes without end (a device) is
// refused at once with the line or the size that is too much.
TEST_F(Cc05, ConfigurationFileHasASizeLimit) {
  std::string big;
  while (big.size() <= (std::size_t{1} << 20)) big += "-l\n";
  writefile(dir.file("big.cfg"), big);
  struct Case {
    std::string file, err;
  } cases[] = {
      {"big.cfg", "file big.cfg too large\n"},
#ifndef _WIN32
      {"/dev/zero", "line 1 too long in file /dev/zero\n"},
#endif
  };
  for (const Case& c : cases) {
    Result result = run({"-x", "-f", c.file, "m1.c"});
    EXPECT_EQ(result.status, 1) << c.file;
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "") << c.file;
  }
}

// The driver as a real process: the interrupt signal and the real assembler.
class Cc05Process : public Cc05Run {
 protected:
  std::string installdriver() {
    std::string path = dir.file(std::string("cc05") + kExe);
    fs::copy_file(CC05_PROGRAM, path, fs::copy_options::overwrite_existing);
    return path;
  }
};

TEST_F(Cc05Process, ReadsItsConfigurationBesideItself) {
  std::string driver = installdriver();
  auto status = support::spawnwait(driver, "cc05 +debug m1.c");
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
  EXPECT_NE(passlog().find("cp05 [-o] [tmp"), std::string::npos);
  EXPECT_NE(passlog().find("[-xx]"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir.file("m1.o")));
  EXPECT_TRUE(emptyfolder("tmp"));
}

#ifndef _WIN32
TEST_F(Cc05Process, InterruptRemovesTheTemporaries) {
  std::string driver = installdriver();
  control("cg05 * 0 @interrupt\n");
  auto status = support::spawnwait(driver, "cc05 m1.c m3.c");
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 2);
  EXPECT_TRUE(emptyfolder("tmp"));
  EXPECT_EQ(passlog().find("m3.c"), std::string::npos);
}

// A signal sent to the driver alone while a pass runs: the driver hands it on to the pass,
// waits for it to end, removes the temporary folder and ends with the signal's status (2
// when interrupted, 128 and the signal's number for the others); nothing runs on after it.
TEST_F(Cc05Process, SignalToTheDriverAloneEndsThePassAndTheFolder) {
  std::string driver = installdriver();
  for (auto [signal, expected] : {std::pair{SIGINT, 2}, std::pair{SIGTERM, 143}, std::pair{SIGHUP, 129}}) {
    fs::remove(dir.file("passes.log"));
    fs::remove(dir.file("pass.pid"));
    control("cg05 * 0 @signal " + std::to_string(signal) + "\n");
    auto status = support::spawnwait(driver, "cc05 m1.c m3.c");
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, expected) << "signal " << signal;
    EXPECT_TRUE(emptyfolder("tmp")) << "signal " << signal;
    EXPECT_EQ(passlog().find("m3.c"), std::string::npos);
    // The pass is gone by the time the driver has ended.
    pid_t pass = std::stoi(readfile(dir.file("pass.pid")));
    EXPECT_NE(::kill(pass, 0), 0) << "signal " << signal << ": the pass runs on";
  }
}
#endif

#ifdef __linux__
// What the driver prints on its standard output (the file names, the command lines of -x and
// -v) and cannot write (a full device) fails the run, with the system's reason: a run whose
// output was lost has not done what it was asked. The passes still ran under -v.
TEST_F(Cc05Process, OutputThatCannotBeWrittenFailsTheRun) {
  std::string driver = installdriver();
  for (const char* options : {"-x", "-v", ""}) {
    fs::remove(dir.file("m1.o"));
    std::string command = "cd '" + dir.path() + "' && '" + driver + "' " + options + " m1.c m2.s >/dev/full 2>err.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << options;
    EXPECT_EQ(WEXITSTATUS(status), 1) << options;
    std::string err = readfile(dir.file("err.txt"));
    EXPECT_NE(err.find("can't write standard output: No space left on device\n"), std::string::npos) << options << ": " << err;
    EXPECT_EQ(fs::exists(dir.file("m1.o")), std::string(options) != "-x") << options;
  }
  // Written where it can be, the same runs succeed.
  std::string command = "cd '" + dir.path() + "' && '" + driver + "' -v m1.c m2.s >/dev/null 2>err.txt";
  int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readfile(dir.file("err.txt"));
}
#endif

#if defined(__linux__) || defined(_WIN32)
// True once the process `pid` has ended (an orphan's end may not be reaped at once).
bool ended(int pid) {
  for (int i = 0; i < 100; ++i) {
#ifdef _WIN32
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process) return true;
    bool gone = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    if (gone) return true;
#else
    std::string stat = readfile("/proc/" + std::to_string(pid) + "/stat");
    std::size_t close = stat.rfind(')');
    if (stat.empty() || (close != std::string::npos && stat.compare(close, 3, ") Z") == 0)) return true;
#endif
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// A driver ended outright (SIGKILL, a terminated process) runs no handler of its own: its pass
// ends with it, and the next run removes the folder it left. A folder that a live run holds,
// and one that nothing ever held, stay.
TEST_F(Cc05Process, KilledDriverEndsItsPassAndTheNextRunRemovesItsFolder) {
  std::string driver = installdriver();
  control("cg05 * 0 @kill\n");
  auto status = support::spawnwait(driver, "cc05 m1.c");
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 137);
  EXPECT_TRUE(ended(std::stoi(readfile(dir.file("pass.pid"))))) << "the pass runs on";
  EXPECT_FALSE(emptyfolder("tmp"));  // what the killed driver left

  support::DirHold live;
  fs::create_directory(dir.file("tmp/hc05000001"));
  ASSERT_TRUE(live.take(dir.file("tmp/hc05000001")));
  fs::create_directory(dir.file("tmp/hc05000002"));
  writefile(dir.file("tmp/hc05000002/cc05.qv1"), "a file\n");
  control("");
  status = support::spawnwait(driver, "cc05 m3.c");
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir.file("tmp"))) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"hc05000001", "hc05000002"}));
  EXPECT_TRUE(fs::exists(dir.file("tmp/hc05000002/cc05.qv1")));
}
#endif

#ifdef _WIN32
TEST_F(Cc05Process, PostsToTheParentWindowAfterEachCompiledFile) {
  std::string driver = installdriver();
  control("cp05 m3 1\n");
  auto counted = [&](const std::string& args) {
    std::string result = dir.file("window.txt");
    std::string line = "parentwindow \"" + result + "\" 0x8123 \"" + driver + "\" \"cc05 -wa %HWND% -wb 0x8123 " + args + "\"";
    fs::remove(result);
    auto status = support::spawnwait(PARENTWINDOW_PROGRAM, line);
    EXPECT_TRUE(status && *status == 0);
    return readfile(result);
  };
  EXPECT_EQ(counted("m1.c m2.s"), "2 0\n");
  EXPECT_EQ(counted("m2.s m3.c m1.c"), "1 2\n");  // the failed file ends the run
  EXPECT_EQ(counted("-x m1.c m2.s"), "0 0\n");
}
#endif

TEST(Cc05Assembler, AssemblySourceBecomesAnObjectFile) {
  std::string bin = fs::path(CC05_PROGRAM).parent_path().string();
  if (!fs::exists(fs::path(bin) / (std::string("ca05") + kExe))) GTEST_SKIP() << "no ca05 beside cc05";
  testing_support::TempDir dir;
  InFolder cwd(dir.path());
  writefile("x.s", "\tlda\t#1\n\trts\n");
  auto status = support::spawnwait(CC05_PROGRAM, "cc05 x.s");
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
  std::string object = readfile("x.o");
  ASSERT_FALSE(object.empty());
  EXPECT_EQ(static_cast<unsigned char>(object[0]), 0xCC);
}

}  // namespace
