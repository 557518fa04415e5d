// The driver's temporary files and its interrupt handler.
//
// The temporaries (parser output, code generator output, the assembler's messages) live in a folder made for this
// run alone, so no other user can guess their names or plant a file in their place. With -x
// nothing runs, so the folder is only named. The interrupt handler removes the temporaries
// and ends the driver with status 2.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "driver/cc05.h"
#include "support/process.h"

namespace cc05 {

namespace {

// The temporaries the interrupt handler removes; set while a run is active.
Temporaries* volatile interrupted = nullptr;

// The name shown for the folder when it is not made (-x).
constexpr const char* kFolderPattern = "hc05XXXXXX";

void onintr(int) {
  if (Temporaries* temps = interrupted) temps->remove();
  std::_Exit(2);
}

}  // namespace

Temporaries::~Temporaries() { remove(); }

bool Temporaries::make(const std::string& parent, const std::string& base, bool create) {
  if (create) {
    auto folder = support::makeprivatedir(parent);
    if (!folder) return false;
    folder_ = *folder;
    created_ = true;
  } else {
    folder_ = parent.empty() ? "." : parent;
    if (!support::ispathsep(folder_.back())) folder_ += support::nativesep();
    folder_ += kFolderPattern;
  }
  first_ = folder_ + support::nativesep() + base + ".qv1";
  second_ = folder_ + support::nativesep() + base + ".qv2";
  messages_ = folder_ + support::nativesep() + base + ".qv3";
  return true;
}

void Temporaries::remove() {
  if (!created_) return;
  created_ = false;
  std::remove(first_.c_str());
  std::remove(second_.c_str());
  std::remove(messages_.c_str());
  support::removedir(folder_);
}

void Temporaries::sweep() {
  if (!created_) return;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
    if (!entry.is_directory(error)) std::filesystem::remove(entry.path(), error);
}

void catchinterrupt(Temporaries* temps) {
  interrupted = temps;
  support::oninterrupt(temps ? onintr : nullptr);
}

}  // namespace cc05
