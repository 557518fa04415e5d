// The context's start-up and shutdown and its two reporting helpers.
#include "kiv/base/core.h"

#include "kiv/base/messages.h"

namespace kiv {

Core::Core(CoreServices& s) : services(s), mem(s) {}

void Core::initcore() {
  mem.initswap();
  pending = {};
  irqmap = &pending;
  for (const char* name : {".time", ".xtime", ".nbins", ".merr"}) syms.defsym(name, 0);
}

void Core::freecore() { syms.clear(); }

int Core::errmsg(int n) {
  services.puterror(msgtext(n));
  return 1;
}

void Core::putformat(std::string_view format, std::initializer_list<FmtArg> args) {
  services.putstrings(fmtstring(format, args));
}

}  // namespace kiv
