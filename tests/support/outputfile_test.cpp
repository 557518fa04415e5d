// The one output file of the tools: what each way of ending a run leaves in the target's
// folder, for a target that exists and one that does not, and what is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "support/handoff.h"
#include "support/outputfile.h"
#include "support/process.h"
#include "support/readlist.h"
#include "tests/common/golden.h"

#ifndef _WIN32
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using support::OutputFile;
using Failure = OutputFile::Failure;

// The names in a folder, so that a test sees a new file left behind.
std::vector<std::string> names(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) found.push_back(entry.path().filename().string());
  std::sort(found.begin(), found.end());
  return found;
}

struct Case {
  const char* name;
  bool exists;                                   // the target holds "old" before the run
  std::function<bool(OutputFile&, const std::string& dir)> run;  // what the run does; its result
  bool result;
  Failure failure;
  const char* after;                             // the target's contents after (null: missing)
};

// The target is dir/out.txt; dir/in.txt is an input of the run.
const Case kCases[] = {
    {"committed over an old file", true,
     [](OutputFile& o, const std::string& d) {
       if (!o.open(d + "/out.txt", false)) return false;
       o.write("new\n");
       // Until the commit the old contents stand.
       if (testing_support::readfile(d + "/out.txt") != "old") return false;
       return o.commit();
     },
     true, Failure::none, "new\n"},
    {"committed as a new file", false,
     [](OutputFile& o, const std::string& d) {
       if (!o.open(d + "/out.txt", true)) return false;
       o.print("%s %d", "n", 5);
       return o.commit();
     },
     true, Failure::none, "n 5"},
    {"discarded", true,
     [](OutputFile& o, const std::string& d) {
       if (!o.open(d + "/out.txt", false)) return false;
       o.write("part");
       o.discard();
       return true;
     },
     true, Failure::none, "old"},
    {"discarded, never existed", false,
     [](OutputFile& o, const std::string& d) {
       if (!o.open(d + "/out.txt", false)) return false;
       o.write("part");
       o.discard();
       return true;
     },
     true, Failure::none, nullptr},
    {"abandoned by a run that failed", true,
     [](OutputFile& o, const std::string& d) {
       if (!o.open(d + "/out.txt", false)) return false;
       o.write("part");
       o.abandon();
       return true;
     },
     true, Failure::none, nullptr},
    {"abandoned, the input", true,
     [](OutputFile& o, const std::string& d) {
       bool opened = o.open(d + "/out.txt", false, {d + "/out.txt"});
       o.abandon();
       return opened;
     },
     false, Failure::input, "old"},
    {"left by a run that stopped", true,
     [](OutputFile&, const std::string& d) {
       OutputFile never;
       if (!never.open(d + "/out.txt", false)) return false;
       never.write("part");
       return true;  // never committed: its destructor drops it
     },
     true, Failure::none, "old"},
    {"the input, named at open", true,
     [](OutputFile& o, const std::string& d) { return o.open(d + "/./out.txt", false, {d + "/in.txt", d + "/out.txt"}); },
     false, Failure::input, "old"},
    {"an input learnt during the run", true,
     [](OutputFile& o, const std::string& d) {
       if (!o.open(d + "/out.txt", false, {d + "/in.txt"})) return false;
       o.write("new");
       o.addinput(d + "/out.txt");
       return o.commit();
     },
     false, Failure::input, "old"},
    {"a folder", false,
     [](OutputFile& o, const std::string& d) {
       std::filesystem::create_directory(d + "/out.txt");
       return o.open(d + "/out.txt", false);
     },
     false, Failure::folder, ""},
    {"in a folder that does not exist", false,
     [](OutputFile& o, const std::string& d) { return o.open(d + "/none/out.txt", false); }, false, Failure::create,
     nullptr},
#ifndef _WIN32
    {"a device", true,
     [](OutputFile& o, const std::string&) {
       if (!o.open("/dev/null", false, {"/dev/null"})) return false;
       o.write("anything");
       return o.commit();
     },
     true, Failure::none, "old"},
    {"a full device", true,
     [](OutputFile& o, const std::string&) {
       if (!o.open("/dev/full", false)) return false;
       for (int i = 0; i < 1000; ++i) o.write("more than a buffer of text\n");
       return o.commit();
     },
     false, Failure::write, "old"},
    {"a full device, one short write", true,
     [](OutputFile& o, const std::string&) {
       if (!o.open("/dev/full", false)) return false;
       o.write("x");
       return o.commit();
     },
     false, Failure::write, "old"},
    {"a symbolic link", true,
     [](OutputFile& o, const std::string& d) {
       std::filesystem::create_symlink("out.txt", d + "/link.txt");
       if (!o.open(d + "/link.txt", false)) return false;
       o.write("through");
       return o.commit() && std::filesystem::is_symlink(d + "/link.txt");
     },
     true, Failure::none, "through"},
    // A link to a file not made yet leads there too: the file is made whole, the link stays.
    {"a symbolic link to a file not made yet", false,
     [](OutputFile& o, const std::string& d) {
       std::filesystem::create_symlink("out.txt", d + "/link.txt");
       if (!o.open(d + "/link.txt", false)) return false;
       o.write("through");
       return o.commit() && std::filesystem::is_symlink(d + "/link.txt");
     },
     true, Failure::none, "through"},
    // Links that lead round in a loop name no file: refused with the system's reason, and
    // neither link becomes a file.
    {"a link in a loop", false,
     [](OutputFile& o, const std::string& d) {
       std::filesystem::create_symlink("link.txt", d + "/out.txt");
       std::filesystem::create_symlink("out.txt", d + "/link.txt");
       bool opened = o.open(d + "/out.txt", false);
       o.abandon();
       return opened || o.reason() != std::strerror(ELOOP) || !std::filesystem::is_symlink(d + "/out.txt") ||
              !std::filesystem::is_symlink(d + "/link.txt");
     },
     false, Failure::create, nullptr},
    // A link into /proc names an open descriptor (as /dev/stdout does): written through, and
    // neither the link nor what it leads to is ever replaced or removed.
    {"a link to a descriptor", true,
     [](OutputFile& o, const std::string& d) {
       std::FILE* held = std::fopen((d + "/held.txt").c_str(), "w");
       std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(fileno(held)), d + "/link.txt");
       bool opened = o.open(d + "/link.txt", false);
       o.write("through");
       o.abandon();
       std::fclose(held);
       std::filesystem::remove(d + "/held.txt");
       return opened && std::filesystem::is_symlink(d + "/link.txt");
     },
     true, Failure::none, "old"},
#endif
};

class OutputFileCase : public testing::TestWithParam<Case> {};

TEST_P(OutputFileCase, LeavesTheTargetWholeAndNoNewFile) {
  const Case& c = GetParam();
  testing_support::TempDir dir;
  testing_support::writefile(dir.file("in.txt"), "input");
  if (c.exists) testing_support::writefile(dir.file("out.txt"), "old");
  std::vector<std::string> before = names(dir.path());
  bool result;
  Failure failure;
  {
    OutputFile out;
    result = c.run(out, dir.path());
    failure = out.failure();
    if (failure == Failure::write) {
      EXPECT_EQ(out.reason(), std::strerror(ENOSPC));
    }
  }
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(failure, c.failure);
  std::string target = dir.file("out.txt");
  if (!c.after) {
    EXPECT_EQ(support::pathkind(target), support::PathKind::missing);
  } else if (support::pathkind(target) == support::PathKind::file) {
    EXPECT_EQ(testing_support::readtext(target), c.after);  // a text file: CR LF on Windows
  }
  EXPECT_EQ(testing_support::readfile(dir.file("in.txt")), "input");
  // Nothing beside the files the case made itself.
  std::vector<std::string> after = names(dir.path());
  std::erase_if(after, [&](const std::string& n) {
    return n == "out.txt" || n == "link.txt" || std::find(before.begin(), before.end(), n) != before.end();
  });
  EXPECT_EQ(after, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Runs, OutputFileCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// A read list is written only into the file made for it: an empty file in a folder a running
// driver holds, none of the pass's own files. A name of anything else in the variable (the
// source, a header, a file not there, a file of a folder no run holds) writes nothing.
TEST(ReadList, WrittenOnlyIntoTheFileMadeForIt) {
  testing_support::TempDir dir;
  testing_support::writefile(dir.file("a.c"), "int x;\n");
  testing_support::writefile(dir.file("loose.lst"), "");
  auto folder = support::makeprivatedir(dir.path());
  ASSERT_TRUE(folder);
  const std::string list = *folder + support::nativesep() + "cc05.qv4";
  testing_support::writefile(list, "");
  const char* saved = std::getenv(handoff::kReadListVariable);
  std::string old = saved ? saved : "";
  auto ask = [](const std::string& path) { support::setenvvar(handoff::kReadListVariable, path.c_str()); };
  const std::vector<std::string> names = {"a.c", "h.h", "a.c"};
  for (const std::string& path : {dir.file("a.c"), dir.file("new.lst"), dir.file("loose.lst"), list}) {
    ask(path);
    EXPECT_FALSE(support::readlistrequest()) << path;
    support::writereadlist(names, {}, {});
  }
  EXPECT_EQ(testing_support::readfile(dir.file("a.c")), "int x;\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("new.lst")));
  EXPECT_EQ(testing_support::readfile(dir.file("loose.lst")), "");
  EXPECT_EQ(testing_support::readfile(list), "");
  {
    support::DirHold hold;
    ASSERT_TRUE(hold.take(*folder));
    // The run's lock is an empty file in the folder too, never the list's: written over, the
    // live run's folder would pass for one whose run is gone.
    const std::string lock = *folder + support::nativesep() + support::kHoldFileName;
    ask(lock);
    EXPECT_FALSE(support::readlistrequest());
    support::writereadlist(names, {}, {});
    EXPECT_EQ(testing_support::readfile(lock), "");
    EXPECT_TRUE(support::heldprivatedir(*folder));
    ask(list);
    EXPECT_EQ(support::readlistrequest(), list);
    support::writereadlist(names, {}, {list});  // the pass's own output: not written
    EXPECT_EQ(testing_support::readfile(list), "");
    support::writereadlist(names, {dir.file("a.c")}, {dir.file("a.o")});
    EXPECT_EQ(testing_support::readfile(list), std::string("a.c\0h.h\0", 8));
    EXPECT_EQ(support::readreadlist(testing_support::readfile(list)), (std::vector<std::string>{"a.c", "h.h"}));
    // Once written it is no longer the empty file made for the list.
    EXPECT_FALSE(support::readlistrequest());
  }
  support::setenvvar(handoff::kReadListVariable, saved ? old.c_str() : nullptr);
}

TEST(OutputFile, StandardOutputIsNeverRemoved) {
  OutputFile out;
  out.openstdout();
  EXPECT_TRUE(out.isopen());
  EXPECT_TRUE(out.commit());
  EXPECT_FALSE(out.isopen());
}

#ifndef _WIN32
// A signal that ends the tool in the middle of a run: the signal's status (2 when interrupted,
// 128 and its number for the others), the old target whole, no new file left.
TEST(OutputFile, EndingSignalsRemoveTheNewFiles) {
  const struct {
    int signal;
    int status;
  } cases[] = {{SIGINT, 2}, {SIGTERM, 143}, {SIGHUP, 129}, {SIGQUIT, 131}, {SIGPIPE, 141}};
  for (const auto& c : cases) {
    testing_support::TempDir dir;
    testing_support::writefile(dir.file("out.txt"), "old");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      support::removeoninterrupt();
      OutputFile first, second;
      if (!first.open(dir.file("out.txt"), false) || !second.open(dir.file("new.txt"), true)) _exit(3);
      first.write("partial");
      second.write("partial");
      std::raise(c.signal);
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << c.signal;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << "signal " << c.signal;
    EXPECT_EQ(support::signalstatus(c.signal), c.status);
    EXPECT_TRUE(support::endedbysignal(c.status));
    EXPECT_EQ(testing_support::readfile(dir.file("out.txt")), "old");
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"out.txt"}) << "signal " << c.signal;
  }
  EXPECT_FALSE(support::endedbysignal(1));
  EXPECT_FALSE(support::endedbysignal(139));  // a crash (SIGSEGV) is no ending signal
}

// An abort (an exception nobody catches, a failed check) leaves no new file either, and still
// ends the tool as a crash, by the abort's signal: what the handler found in force gets it.
TEST(OutputFile, AbortRemovesTheNewFilesAndStaysACrash) {
  for (bool exception : {false, true}) {
    testing_support::TempDir dir;
    testing_support::writefile(dir.file("out.txt"), "old");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      struct rlimit nocore {};
      setrlimit(RLIMIT_CORE, &nocore);
      support::removeoninterrupt();
      support::removeoninterrupt();  // a second run's: the system's handler still comes after
      OutputFile first, second;
      if (!first.open(dir.file("out.txt"), false) || !second.open(dir.file("new.txt"), true)) _exit(3);
      first.write("partial");
      second.write("partial");
      // The exception of a number too large, where nothing may throw: std::terminate.
      auto parse = [](const std::string& text) noexcept { return std::stol(text); };
      if (exception) _exit(static_cast<int>(parse("99999999999999999999")));
      std::abort();
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exception " << exception << ", status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    EXPECT_EQ(testing_support::readfile(dir.file("out.txt")), "old");
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"out.txt"}) << "exception " << exception;
  }
}

// An error file ended by a signal holds the messages written before it, in place of the old
// file; with none written, the old file is gone, as it would read as this run's. The outputs
// beside it are removed as ever.
TEST(OutputFile, EndingSignalsKeepTheMessagesOfAnErrorFile) {
  const struct {
    const char* messages;  // written before the signal
    const char* after;     // the error file after (null: none)
  } cases[] = {{"#error one\n#error two\n", "#error one\n#error two\n"}, {"", nullptr}};
  for (const auto& c : cases) {
    testing_support::TempDir dir;
    testing_support::writefile(dir.file("x.err"), "old");
    testing_support::writefile(dir.file("out.txt"), "old");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      support::removeoninterrupt();
      OutputFile errors, out;
      if (!errors.openmessages(dir.file("x.err")) || !out.open(dir.file("out.txt"), false)) _exit(3);
      out.write("partial");
      errors.write(c.messages);
      std::raise(SIGINT);
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(testing_support::readfile(dir.file("out.txt")), "old");
    if (c.after) {
      EXPECT_EQ(testing_support::readfile(dir.file("x.err")), c.after);
      EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"out.txt", "x.err"}));
    } else {
      EXPECT_EQ(names(dir.path()), std::vector<std::string>{"out.txt"});
    }
  }
}

// An error file keeps what it was given, also what a full device refused, for the tool to show.
TEST(OutputFile, ErrorFileKeepsItsMessagesForTheErrorStream) {
  OutputFile errors;
  ASSERT_TRUE(errors.openmessages("/dev/full"));
  errors.write("#error one\n");
  errors.write("#error two\n");
  EXPECT_FALSE(errors.commit());
  EXPECT_EQ(errors.failure(), Failure::write);
  EXPECT_EQ(errors.messages(), "#error one\n#error two\n");
}

// A tool run in-process keeps the handlers of its caller: they are back after the run.
TEST(OutputFile, SignalScopePutsBackTheHandlers) {
  for (int signal : {SIGTERM, SIGABRT}) {
    struct sigaction mine {};
    mine.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(sigaction(signal, &mine, &before), 0);
    {
      support::SignalScope scope;
      support::removeoninterrupt();
      struct sigaction during {};
      sigaction(signal, nullptr, &during);
      EXPECT_NE(during.sa_handler, SIG_IGN) << signal;
    }
    struct sigaction after {};
    sigaction(signal, &before, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN) << signal;
  }
}

// A name that the file system takes whole is written: the new file beside it, whose suffix
// would make a name too long, is named with the target's name cut short.
TEST(OutputFile, NamesAsLongAsTheFolderTakesAreWritten) {
  testing_support::TempDir dir;
  const std::size_t longest = support::longestname(dir.path());
  for (std::size_t length : {longest - 10, longest - 9, longest - 1, longest}) {
    std::string name(length, 'n');
    std::string target = dir.file(name);
    OutputFile out;
    ASSERT_TRUE(out.open(target, false)) << length << ": " << out.reason();
    out.write("new");
    EXPECT_TRUE(out.commit()) << length << ": " << out.reason();
    EXPECT_EQ(testing_support::readfile(target), "new") << length;
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{name});
    std::filesystem::remove(target);
  }
  // Too long for the system: refused with its reason, nothing made.
  OutputFile out;
  EXPECT_FALSE(out.open(dir.file(std::string(longest + 1, 'n')), false));
  EXPECT_EQ(out.failure(), Failure::create);
  EXPECT_EQ(out.reason(), std::strerror(ENAMETOOLONG));
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{});
}

// The running program, and a program beside it, are programs; a file elsewhere is none, even
// one that may be run. An output that is the running program (here by a second name of it) is
// refused, and no failed run removes one.
TEST(OutputFile, ProgramsAreNeverReplacedOrRemoved) {
  const std::string self = support::selfpath();
  EXPECT_TRUE(support::isprogram(self));
  testing_support::TempDir dir;
  testing_support::writefile(dir.file("tool"), "#!/bin/sh\n");
  std::filesystem::permissions(dir.file("tool"), std::filesystem::perms::owner_all);
  EXPECT_FALSE(support::isprogram(dir.file("tool")));
  EXPECT_FALSE(support::isprogram(dir.file("none")));
  std::error_code linked;
  std::filesystem::create_hard_link(self, dir.file("self"), linked);
  if (linked) GTEST_SKIP() << "no second name of the program here: " << linked.message();
  OutputFile out;
  EXPECT_FALSE(out.open(dir.file("self"), true));
  EXPECT_EQ(out.failure(), Failure::program);
  EXPECT_EQ(out.reason(), support::kProgramReason);
  out.abandon();
  support::removeoldoutput(dir.file("self"));
  EXPECT_TRUE(support::samefile(dir.file("self"), self));
  EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"self", "tool"}));
}

// A target that this process may not write is refused before anything is made.
TEST(OutputFile, ReadOnlyTargetIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes every file";
  testing_support::TempDir dir;
  testing_support::writefile(dir.file("out.txt"), "old");
  std::filesystem::permissions(dir.file("out.txt"), std::filesystem::perms::owner_read);
  OutputFile out;
  EXPECT_FALSE(out.open(dir.file("out.txt"), false));
  EXPECT_EQ(out.failure(), Failure::create);
  std::filesystem::permissions(dir.file("out.txt"), std::filesystem::perms::owner_all);
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{"out.txt"});
}
#endif

}  // namespace
