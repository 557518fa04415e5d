// The pass programs run in-process: the pass chosen by its program's name, run through its
// library entry inside a scope that redirects the error stream and restores what the pass
// sets for its process.
#include "driver/inprocess.h"

#include <cctype>
#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "asm/ca05.h"
#include "codegen/cg05.h"
#include "driver/cc05.h"
#include "optimizer/co05.h"
#include "parser/cp05.h"
#include "support/options.h"
#include "support/process.h"

namespace cc05 {

namespace {

void flushstreams() {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(stdout);
  std::fflush(stderr);
}

// The error file made anew and opened for writing; -1 on failure. A Windows program writes
// its error stream in text mode, and so does a pass run here.
int openerrorfile(const std::string& path) {
#ifdef _WIN32
  return ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_TEXT, _S_IREAD | _S_IWRITE);
#else
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
#endif
}

#ifdef _WIN32
int dupfd(int fd) { return ::_dup(fd); }
int dup2fd(int from, int to) { return ::_dup2(from, to) == 0 ? to : -1; }
void closefd(int fd) { ::_close(fd); }
#else
int dupfd(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }
int dup2fd(int from, int to) { return ::dup2(from, to); }
void closefd(int fd) { ::close(fd); }
#endif

// True when `program` names a file, as the OS layer would find it (".exe" added on Windows
// to a name without an extension).
bool programexists(const std::string& program) {
  if (support::pathkind(program) == support::PathKind::file) return true;
  return support::extensiondot(program) == std::string::npos &&
         support::pathkind(program + ".exe") == support::PathKind::file;
}

// The letter after the leading 'c' of the program's file name: the pass it names.
char passletter(const std::string& program) {
  std::size_t sep = support::lastpathsep(program);
  std::string name = program.substr(sep == std::string::npos ? 0 : sep + 1);
  if (name.size() < 2 || std::tolower(static_cast<unsigned char>(name[0])) != 'c') return 0;
  return static_cast<char>(std::tolower(static_cast<unsigned char>(name[1])));
}

}  // namespace

ProgramScope::ProgramScope(const std::string& errorfile) : progname_(support::progname()) {
  flushstreams();
  support::clearprogname();  // each program names itself from its own command line
  if (errorfile.empty()) {
    ready_ = true;
    return;
  }
  int fd = openerrorfile(errorfile);
  if (fd < 0) return;
  savederr_ = dupfd(2);
  if (savederr_ >= 0 && dup2fd(fd, 2) == 2) ready_ = true;
  closefd(fd);
}

ProgramScope::~ProgramScope() {
  flushstreams();
  if (savederr_ >= 0) {
    dup2fd(savederr_, 2);
    closefd(savederr_);
  }
  if (progname_.empty())
    support::clearprogname();
  else
    support::setprogname(progname_);
}

std::optional<int> runpassinprocess(const std::string& program, const std::string& cmdline,
                                    const std::string& errorfile) {
  char letter = passletter(program);
  if (!programexists(program) || (letter != 'p' && letter != 'g' && letter != 'o' && letter != 'a'))
    return std::nullopt;
  std::vector<std::string> args = support::splitcmdline(cmdline);
  if (args.empty()) args.push_back(program);
  ProgramScope scope(errorfile);
  if (!scope.ready()) return std::nullopt;
  switch (letter) {
    case 'p':
      return cp05::runcp05(args);
    case 'g':
      return support::runguarded([&] {
        cg05::Cg05 tool(std::cout, std::cerr);
        return tool.run(args);
      });
    case 'o':
      return support::runguarded([&] {
        co05::Co05 tool(std::cout, std::cerr);
        return tool.run(args);
      });
    default:
      return ca05::runca05(args);
  }
}

int runcc05inprocess(const std::string& ownpath, const std::string& cmdline) {
  std::vector<std::string> args = support::splitcmdline(cmdline);
  if (args.empty()) args.push_back(ownpath);
  ProgramScope scope{std::string()};
  Driver driver(ownpath, std::cout, std::cerr);
  driver.runpass = runpassinprocess;
  return runcc05(driver, std::move(args));
}

}  // namespace cc05
