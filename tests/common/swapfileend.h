// The simulator's swap file of a test tool (kivrun, kivstep, kivcore) ended from outside by a
// signal: the tool runs in the background with TEMP set to a folder of the test, is ended by
// the signal once it holds its swap file open (seen in /proc), and the test is told what it
// left in that folder. Linux only: the open files of a process are read from /proc.
#pragma once

#ifdef __linux__

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/golden.h"

namespace testing_support {

// True once a descriptor of process `pid` is a swap file ("….kiv", or "….kiv (deleted)" when
// its name is gone).
inline bool holdsswapfile(const std::string& pid) {
  std::error_code error;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + pid + "/fd", error)) {
    std::string target = std::filesystem::read_symlink(fd.path(), error).string();
    if (!error && target.find(".kiv") != std::string::npos) return true;
  }
  return false;
}

// Runs the program and arguments `command` with TEMP naming `dir` (its output gone, its input a
// pipe that gives nothing and never ends), ends it with `signal` once it holds its swap file,
// and returns the names of the swap files left in `dir`; "no swap file" when it never held one.
inline std::vector<std::string> swapfilesleft(const TempDir& dir, const std::string& command, const char* signal) {
  std::string pidfile = dir.file("tool.pid"), donefile = dir.file("tool.done"), fifo = dir.file("tool.fifo");
  std::system(("mkfifo '" + fifo + "'").c_str());
  std::string line = "(cd '" + dir.path() + "' && TEMP='" + dir.path() + "' exec env --default-signal=INT,TERM,HUP " + command + " <>'" + fifo +
                     "' >/dev/null 2>&1) & echo $! > '" + pidfile + "'; wait $!; touch '" + donefile + "'";
  std::system(("(" + line + ") >/dev/null 2>&1 &").c_str());
  auto waitfor = [](auto ready) {
    for (int i = 0; i < 200 && !ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return ready();
  };
  std::vector<std::string> left;
  std::string pid;
  bool held = waitfor([&] {
    pid = readfile(pidfile);
    while (!pid.empty() && pid.back() == '\n') pid.pop_back();
    return !pid.empty() && holdsswapfile(pid);
  });
  if (!pid.empty()) std::system(("kill -" + std::string(signal) + " " + pid + " 2>/dev/null").c_str());
  // A background command starts with the interrupt ignored: env gives the tool the signals'
  // default actions, and a tool still running at the end is reported and ended outright.
  if (!waitfor([&] { return std::filesystem::exists(donefile); })) {
    if (!pid.empty()) std::system(("kill -KILL " + pid + " 2>/dev/null").c_str());
    waitfor([&] { return std::filesystem::exists(donefile); });
    left.push_back("still running");
  }
  if (!held) left.push_back("no swap file");
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (name.ends_with(".kiv")) left.push_back(name);
  }
  for (const std::string& file : {pidfile, donefile, fifo}) std::filesystem::remove(file);
  return left;
}

}  // namespace testing_support

#endif
