// Stand-in for the passes cp05, cg05, co05 and ca05 in the driver's tests. Copied under the
// four pass names beside a copy of cc05, it
// - appends its name and its arguments, each in brackets, to "passes.log" in its folder,
//   noting "(no input)" when its input (the last argument) does not exist;
// - writes the file named after -o: the input's text followed by its own name, so that the
//   output of a chain of passes shows which passes it went through;
// - exits with the status of the first line of "passes.ctl" that fits it:
//       pass-name-or-* part-of-input-name-or-* status [message]
//   printing the message on the error stream, "@input" in it written as the input's name;
//   the message "@interrupt" sends the interrupt
//   signal to the driver instead, "@signal N" writes the pass's process number to
//   "pass.pid" in its folder, sends signal N to the driver alone and goes on for a few seconds
//   more, as a pass that the signal did not reach (hosts with signals only), "@kill" writes the
//   pass's process number to "pass.pid" too, ends the driver outright (SIGKILL, or its
//   termination with status 137 on Windows) and goes on for a few seconds more, and "@crash"
//   leaves a half-written file beside its output and ends by the segmentation fault signal
//   (elsewhere status 3). No fitting line: status 0.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include "support/process.h"

namespace {

std::string readall(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes this process's number to "pass.pid" and ends the process that started it at once,
// without letting it run a handler of its own.
void killdriver(const std::string& dir) {
#ifdef _WIN32
  DWORD self = ::GetCurrentProcessId(), parent = 0;
  std::ofstream(dir + "pass.pid") << self << "\n";
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (bool more = ::Process32First(snapshot, &entry); more; more = ::Process32Next(snapshot, &entry))
    if (entry.th32ProcessID == self) parent = entry.th32ParentProcessID;
  ::CloseHandle(snapshot);
  if (HANDLE driver = ::OpenProcess(PROCESS_TERMINATE, FALSE, parent)) {
    ::TerminateProcess(driver, 137);
    ::CloseHandle(driver);
  }
#else
  std::ofstream(dir + "pass.pid") << ::getpid() << "\n";
  ::kill(::getppid(), SIGKILL);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::string self = support::selfpath();
  std::size_t sep = support::lastpathsep(self);
  std::string dir = self.substr(0, sep + 1);
  std::string name = self.substr(sep + 1);
  name = name.substr(0, name.find('.'));

  std::vector<std::string> args(argv + 1, argv + argc);
  std::string input = args.empty() ? std::string() : args.back();
  std::string output;
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "-o") output = args[i + 1];
  bool haveinput = support::pathkind(input) == support::PathKind::file;
  std::string inputtext = haveinput ? readall(input) : std::string();

  {
    std::ofstream log(dir + "passes.log", std::ios::app | std::ios::binary);
    log << name;
    for (const auto& arg : args) log << " [" << arg << "]";
    if (!haveinput) log << " (no input)";
    log << "\n";
  }

  if (!output.empty()) {
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << inputtext << name << "\n";
    out.close();
  }

  std::istringstream control(readall(dir + "passes.ctl"));
  for (std::string line; std::getline(control, line);) {
    std::istringstream fields(line);
    std::string pass, part, message;
    int status = 0;
    if (!(fields >> pass >> part >> status)) continue;
    if (pass != "*" && pass != name) continue;
    if (part != "*" && input.find(part) == std::string::npos && inputtext.find(part) == std::string::npos) continue;
    std::getline(fields >> std::ws, message);
    if (message == "@interrupt") {
#ifndef _WIN32
      ::kill(::getppid(), SIGINT);
      ::sleep(2);  // the driver's handler ends it long before
#endif
      return 2;
    }
    if (message.starts_with("@signal ")) {
#ifndef _WIN32
      std::ofstream(dir + "pass.pid") << ::getpid() << "\n";
      ::kill(::getppid(), std::stoi(message.substr(8)));
      for (int i = 0; i < 5; ++i) ::sleep(1);
      if (!output.empty()) std::ofstream(output, std::ios::app) << "finished\n";
#endif
      return 0;
    }
    if (message == "@kill") {
      killdriver(dir);
      for (int i = 0; i < 50; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!output.empty()) std::ofstream(output, std::ios::app) << "finished\n";
      return 0;
    }
    if (message == "@crash") {
      std::ofstream(output + ".tmpcrash", std::ios::binary) << "half";
#ifndef _WIN32
      ::signal(SIGSEGV, SIG_DFL);
      ::raise(SIGSEGV);
#endif
      return 3;
    }
    for (std::size_t at = message.find("@input"); at != std::string::npos; at = message.find("@input", at))
      message.replace(at, 6, input);
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    return status;
  }
  return 0;
}
