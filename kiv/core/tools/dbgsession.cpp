// The debugger session of the kivdbg tool and the tests.
#include "kiv/core/tools/dbgsession.h"

#include "kiv/base/swapfile.h"

namespace kiv::tools {
namespace {

// Sessions of one process name their swap files apart.
int sessionserial = 0;

}  // namespace

DbgSession::DbgSession() {
  pid = hostprocessid() + "_d" + std::to_string(++sessionserial);
  dbg = std::make_unique<Debugger>(*this);
  onpump = [this] {
    if (stopafter_ == 0 || dbg->runnest == 0 || dbg->stepmode) {
      gopumps_ = 0;
      return;
    }
    if (++gopumps_ == stopafter_) dbg->stopflag = true;
  };
}

DbgSession::~DbgSession() { dbg.reset(); }

// Before the debugger exists (its start-up) an error is the stand-in's own line.
void DbgSession::puterror(std::string_view text) {
  if (dbg)
    dbg->puterror(text);
  else
    RecordingServices::puterror(text);
}

void DbgSession::putstrings(std::string_view text) {
  RecordingServices::putstrings(text);
  if (dbg) dbg->writeoutput(text);
}

bool DbgSession::messagebox(std::string_view title, std::string_view text, bool) {
  std::string line = "[" + std::string(title) + "] " + std::string(text);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  boxes.push_back(line);
  return false;
}

void DbgSession::command(const std::string& text) { dbg->docmd(text.c_str(), 1); }

void DbgSession::script(const std::string& path) { dbg->runcmdfile(path); }

void DbgSession::stopafter(long count) { stopafter_ = count > 0 ? count : 0; }

std::string DbgSession::report() const {
  std::string text = transcript;
  text += "--- boxes\n";
  for (const std::string& b : boxes) text += b + "\n";
  text += "--- gui\n";
  for (const std::string& g : gui) text += g + "\n";
  return text;
}

}  // namespace kiv::tools
