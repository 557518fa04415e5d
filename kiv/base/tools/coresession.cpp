// The scripted session: console, top-level loop, directives and the run-loop stand-in.
#include "support/outputfile.h"
#include "kiv/base/tools/coresession.h"

#include <sstream>

#include "kiv/base/decoder.h"
#include "kiv/base/numtext.h"
#include "kiv/base/qexpr.h"
#include "kiv/base/registers.h"
#include "kiv/base/semantics.h"
#include "kiv/base/swapfile.h"

namespace kiv::tools {
namespace {

constexpr std::size_t commandline = 512;
constexpr std::size_t answerline = 80;

// Sessions of one process name their swap files apart.
int sessionserial = 0;

}  // namespace

CoreSession::CoreSession(std::istream& input, std::string basedir,
                         std::function<void(std::string_view)> flush)
    : core(*this), low(core), input_(input), basedir_(std::move(basedir)), flush_(std::move(flush)) {
  pid = hostprocessid() + "_" + std::to_string(++sessionserial);
  {
    // The swap file loses its name at once: none is left however the tool ends (a signal too,
    // held back until the name is gone).
    support::SignalHold held;
    core.initcore();
    core.mem.hideswap();
  }
  low.host.console = [this] { return console(); };
  low.host.hasdebug = [this] { return !records_.empty(); };
  low.host.debugrecordat = [this](std::uint16_t address) -> std::optional<SourceRecord> {
    for (const DebugRecord& r : records_)
      if (r.address == address) return r.record;
    return std::nullopt;
  };
  low.host.opensrcfile = [this](const std::string& name) {
    return std::fopen(path(name).c_str(), "r");
  };
}

CoreSession::~CoreSession() { core.mem.closeswap(); }

std::string CoreSession::path(const std::string& name) const {
  if (basedir_.empty() || name.empty() || name[0] == '/' || name[0] == '\\' ||
      (name.size() > 1 && name[1] == ':'))
    return name;
  return basedir_ + "/" + name;
}

std::optional<std::string> CoreSession::console() {
  flush();
  std::string line;
  if (!std::getline(input_, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  transcript += line;
  return line;
}

// Output goes on at once when it has somewhere to go, so a long run shows as it goes.
void CoreSession::putstrings(std::string_view text) {
  RecordingServices::putstrings(text);
  flush();
}

void CoreSession::puterror(std::string_view text) {
  RecordingServices::puterror(text);
  flush();
}

std::optional<std::string> CoreSession::getcmdline(std::string_view prompt) {
  return low.readline(prompt, answerline);
}

std::string CoreSession::registertext() { return regline(core); }

void CoreSession::flush() {
  if (flush_ && !transcript.empty()) {
    flush_(transcript);
    transcript.clear();
  }
}

int CoreSession::run() {
  char repeat = 0;
  while (!low.ended() && !low.exitrequest()) {
    bool fromfile = !low.fromconsole();
    std::optional<std::string> line = low.readline("Kiv> ", commandline);
    if (!line) {
      if (fromfile) continue;
      break;
    }
    if (!line->empty() && (*line)[0] == '!') {
      directive(*line);
      continue;
    }
    std::string text = *skipblanks(line->c_str()) == '\0' && repeat ? std::string(1, repeat) : *line;
    repeat = 0;
    for (const char* p = text.c_str(); !low.ended();) {
      low.corecmd(p, true);
      repeat = low.repeatletter();
      if (core.cursor == p || *skipblanks(core.cursor) == '\0') break;
      p = core.cursor;
    }
  }
  flush();
  return low.ended() ? low.exitstatus() : 0;
}

// directive = "!step" count | "!source" file line endline address | "!do" file
void CoreSession::directive(std::string_view line) {
  std::istringstream words{std::string(line.substr(1))};
  std::string name;
  words >> name;
  if (name == "step") {
    long count = 0;
    words >> count;
    step(count);
  } else if (name == "source") {
    DebugRecord r{};
    std::string address;
    words >> r.record.file >> r.record.line >> r.record.endline >> address;
    std::int32_t value = 0;
    buftol(address, value, 1);
    r.address = static_cast<std::uint16_t>(value);
    records_.push_back(r);
  } else if (name == "do") {
    std::string file;
    words >> file;
    std::FILE* stream = std::fopen(path(file).c_str(), "r");
    if (!stream)
      transcript += "!do: cannot open " + file + "\n";
    else
      low.setcmdfile(stream);
  } else {
    transcript += "!" + name + ": unknown directive\n";
  }
}

// The run loop of the symbolic core in miniature: per instruction the access tests are on,
// the breakpoints are tested at PC, interrupts are taken (not before the first), and the
// opcode fetch itself is not tested.
void CoreSession::step(long count) {
  for (long i = 0; i < count && !low.ended(); ++i) {
    core.mem.accesson = true;
    core.accesshit = 0;
    if (int hit = low.chkaccess(core.regs.pc, 5))
      core.putformat("[access break %i at 0x%+04hi]\n", {hit, low.hitaddress()});
    if (i > 0) takeirq(core, core.irqmap);
    core.mem.skiponce = true;
    std::uint16_t pc = core.regs.pc;
    std::uint16_t length = doinstr(core, pc, doexecute);
    core.mem.accesson = false;
    if (core.accesshit)
      core.putformat("[access break %i at 0x%+04hi]\n", {core.accesshit, low.hitaddress()});
    if (length == kIllegalInstr) {
      core.putformat("illegal instruction at 0x%+04hi\n", {pc});
      return;
    }
  }
}

}  // namespace kiv::tools
