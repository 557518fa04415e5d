// The driver's temporary files and its handler of the signals that end it.
//
// The temporaries (parser output, code generator output, the assembler's messages, the list
// of the files the parser read) live in a folder made for this run alone, so no other user can
// guess their names or plant a file in their place. With -x nothing runs, so the folder is
// only named. A signal that ends the driver (the interrupt, a hang-up, a request to end, ...)
// while a pass runs is handed on to the pass, which removes its own new file and ends; the
// driver then stops after it, as after an interrupted pass, and removes the folder with
// whatever it still holds. Between passes the handler removes the temporaries itself. Either
// way the driver ends with the signal's status, 2 when interrupted.
//
// A driver killed outright (SIGKILL, a closed job) runs no handler: its pass ends with it (the
// OS layer starts each pass so), and the folder stays. The run holds its folder while it lives
// (support::DirHold), and each run that makes a folder first removes those under the same
// parent that a run held and holds no longer.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "driver/cc05.h"
#include "support/process.h"

namespace cc05 {

namespace {

// The temporaries the handler removes; set while a run is active.
Temporaries* volatile interrupted = nullptr;
// The signal handed on to the running pass, 0 when none came.
std::atomic<int> signalled{0};

// The name shown for the folder when it is not made (-x).
constexpr const char* kFolderPattern = "hc05XXXXXX";

void onintr(int signal) {
  if (support::passtochild(signal)) {
    signalled.store(signal);
    return;
  }
  if (Temporaries* temps = interrupted) temps->remove();
  std::_Exit(support::signalstatus(signal));
}

}  // namespace

Temporaries::~Temporaries() { removeall(); }

bool Temporaries::make(const std::string& parent, const std::string& base, bool create) {
  if (create) {
    support::removeabandoneddirs(parent);
    auto folder = support::makeprivatedir(parent);
    if (!folder) return false;
    folder_ = *folder;
    created_ = true;
    // Without the hold (a file system without locks) the run goes on; only a killed run's
    // folder would then stay.
    hold_.take(folder_);
  } else {
    folder_ = parent.empty() ? "." : parent;
    if (!support::ispathsep(folder_.back())) folder_ += support::nativesep();
    folder_ += kFolderPattern;
  }
  first_ = folder_ + support::nativesep() + base + ".qv1";
  second_ = folder_ + support::nativesep() + base + ".qv2";
  messages_ = folder_ + support::nativesep() + base + ".qv3";
  readlist_ = folder_ + support::nativesep() + base + ".qv4";
  return true;
}

void Temporaries::remove() {
  if (!created_) return;
  created_ = false;
  for (const std::string* file : {&first_, &second_, &messages_, &readlist_}) std::remove(file->c_str());
  hold_.release();
  support::removedir(folder_);
}

void Temporaries::removeall() {
  if (!created_) return;
  remove();
  // A pass that a signal ended before its own handler ran may have left its new file here.
  std::error_code error;
  if (support::pathkind(folder_) == support::PathKind::directory) std::filesystem::remove_all(folder_, error);
}

void catchinterrupt(Temporaries* temps) {
  interrupted = temps;
  signalled.store(0);
  support::oninterrupt(temps ? onintr : nullptr);
}

int endingstatus(int passstatus) {
  if (int signal = signalled.load()) return support::signalstatus(signal);
  return support::endedbysignal(passstatus) ? passstatus : 0;
}

}  // namespace cc05
