// The debugger session of the kivdbg tool and the tests.
#include "support/outputfile.h"
#include "kiv/core/tools/dbgsession.h"

#include <cstdlib>
#include <sstream>

#include "kiv/base/numtext.h"
#include "kiv/base/swapfile.h"
#include "kiv/core/expr.h"

namespace kiv::tools {
namespace {

// Sessions of one process name their swap files apart.
int sessionserial = 0;

}  // namespace

DbgSession::DbgSession() {
  pid = hostprocessid() + "_d" + std::to_string(++sessionserial);
  // A frame with its MDI client, the main source window and the command window open.
  places.emplace();
  places->frame = {100, 50, 900, 650};
  places->client = {104, 96, 896, 626};
  places->windows[static_cast<std::size_t>(PlacedWindow::source)] = WindowRect{105, 97, 505, 397};
  places->windows[static_cast<std::size_t>(PlacedWindow::command)] = WindowRect{105, 400, 705, 620};
  // The swap file loses its name at once, a signal held back until it has.
  support::SignalHold held;
  dbg = std::make_unique<Debugger>(*this);
  dbg->core.mem.hideswap();
}

DbgSession::~DbgSession() { dbg.reset(); }

// Before the debugger exists (its start-up) an error is the stand-in's own line.
void DbgSession::puterror(std::string_view text) {
  if (dbg)
    dbg->puterror(text);
  else
    RecordingServices::puterror(text);
  drain();
}

void DbgSession::putstrings(std::string_view text) {
  RecordingServices::putstrings(text);
  if (dbg) dbg->outputs.write(text);
  drain();
}

bool DbgSession::messagebox(std::string_view title, std::string_view text, bool) {
  std::string line = "[" + std::string(title) + "] " + std::string(text);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  boxes.push_back(line);
  drain();
  return false;
}

// The calls that come with every command or step drain a streamed session too: the GUI's
// lines of a long loop of commands, and the output of the command before (a command file's).
void DbgSession::pump() {
  RecordingServices::pump();
  drain();
  if (stream_) std::fflush(stream_);
}

void DbgSession::setrunningstate(bool running, bool go) {
  RecordingServices::setrunningstate(running, go);
  drain();
}

void DbgSession::statustext(StatusField field, std::string_view text) {
  RecordingServices::statustext(field, text);
  drain();
}

void DbgSession::request(GuiRequest what, int arg) {
  RecordingServices::request(what, arg);
  drain();
}

namespace {

// Lines of the boxes or the GUI that a streamed session keeps in memory before it moves them
// to its temporary file.
constexpr std::size_t spillat = 256;

}  // namespace

void DbgSession::streamto(std::FILE* out) {
  stream_ = out;
  drain();
}

void DbgSession::drain() {
  if (!stream_) return;
  if (!transcript.empty()) {
    std::fwrite(transcript.data(), 1, transcript.size(), stream_);
    transcript.clear();
  }
  if (boxes.size() >= spillat) boxspill_.take(boxes);
  if (gui.size() >= spillat) guispill_.take(gui);
}

// Without a temporary file the lines stay in memory.
void DbgSession::Spill::take(std::vector<std::string>& lines) {
  if (!file) file = std::tmpfile();
  if (!file) return;
  for (const std::string& line : lines) {
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
  }
  lines.clear();
}

void DbgSession::Spill::copy(std::FILE* out) {
  if (!file) return;
  std::rewind(file);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) != 0;) std::fwrite(buffer, 1, n, out);
}

bool DbgSession::endstream() {
  if (!stream_) return true;
  drain();
  std::FILE* out = stream_;
  stream_ = nullptr;
  std::fputs("--- boxes\n", out);
  boxspill_.copy(out);
  for (const std::string& b : boxes) std::fprintf(out, "%s\n", b.c_str());
  std::fputs("--- gui\n", out);
  guispill_.copy(out);
  for (const std::string& g : gui) std::fprintf(out, "%s\n", g.c_str());
  bool spilled = !(boxspill_.file && std::ferror(boxspill_.file)) && !(guispill_.file && std::ferror(guispill_.file));
  return spilled && std::fflush(out) == 0 && !std::ferror(out);
}

void DbgSession::eventchanged(int number) { gui.push_back("eventchanged " + std::to_string(number)); }

void DbgSession::openvariables(int kind, bool showvalue, bool showlocation) {
  gui.push_back("variables " + std::to_string(kind) + (showvalue ? " value" : "") + (showlocation ? " location" : ""));
}

namespace {

// The words of a test extension line after "gui": the verb, then the rest.
std::pair<std::string, std::string> verb(std::string_view text) {
  std::size_t blank = text.find(' ');
  std::string first(text.substr(0, blank));
  std::string rest = blank == std::string_view::npos ? std::string() : std::string(text.substr(blank + 1));
  return {first, rest};
}

// A variables tree as a saved .var file shows it: a tab per depth below the headers' level,
// every aggregate expanded (to a few levels).
void printtree(Debugger& d, const std::vector<Debugger::VarItem>& items, bool location, bool value) {
  constexpr int maxdepth = 4;
  for (const Debugger::VarItem& item : items) {
    d.putstrings({std::string(static_cast<std::size_t>(item.depth), '\t'), item.text, "\n"});
    if (!item.header && item.depth < maxdepth) printtree(d, d.expanditem(item, location, value), location, value);
  }
}

}  // namespace

// gui reload                     the frame's reload that keeps events and monitors
// gui intformat COMMAND          the Default Int Format menu (460 to 463)
// gui stack                      the stack window's lines (values at the call), newest first
// gui expression READ TEXT       the export Expression, its error and out-parameters
// gui putresult LETTER TEXT      the export putresult over an evaluated expression
// gui chronology [on | off]      SetChronology; without a word the times of each function
// gui addrmonitor TEXT ADDR SIZE a popup's address monitor (size b, w or l)
// gui rmmonitor NUMBER           the Monitors window's Delete (-1: Delete All)
// gui variables KIND [v] [l] [2] a variables browser's tree, with values and locations, of
//                                the first context or the second
// gui defines                    each file's #define names and texts, as the views look them up
// gui place WINDOW L T R B        a window's outer rectangle (frame, client, source, disassembly,
//                                command, stack, monitors, registers), "closed" for none
// gui arrange COMMAND            the window arrangement (190 to 193)
// gui memory code|data START BPL ASCII UNIT FORMAT L T R B   a memory window opened
// gui places                     the windows' places as sessions read them
// gui extensions PATH            the extension path
// gui path                       the source path, in double quotes
bool DbgSession::extensioncommand(std::string_view text) {
  if (!text.starts_with("gui") || (text.size() > 3 && text[3] != ' ')) return false;
  auto [what, rest] = verb(text.size() > 3 ? text.substr(4) : std::string_view());
  Debugger& d = *dbg;
  if (what == "reload") {
    d.loader.reload();
  } else if (what == "intformat") {
    d.values.setintformat(std::atoi(rest.c_str()));
  } else if (what == "stack") {
    for (std::size_t i = stackdepth; i-- > 0;) d.putstrings({stackentries[i], "\n"});
  } else if (what == "expression") {
    auto [read, expr] = verb(rest);
    int isfloat = -1;
    std::int32_t integer = 0;
    double real = 0;
    int error = d.expression(read == "1", expr.c_str(), isfloat, integer, real);
    d.putstrings({"error ", std::to_string(error), " float ", std::to_string(isfloat), " integer ",
                  std::to_string(integer), " real ", Values::floattext(real), "\n"});
  } else if (what == "putresult") {
    auto [letter, expr] = verb(rest);
    const char* p = expr.c_str();
    int error = 0;
    std::unique_ptr<ExprResult> r = d.xexpr(p, error, true);
    if (!error) d.values.put(*r, letter == "0" ? '\0' : letter[0]);
    d.putstrings({"\n"});
  } else if (what == "addrmonitor") {
    auto [name, more] = verb(rest);
    auto [address, size] = verb(more);
    d.monitors.addaddress(name, static_cast<std::uint16_t>(std::strtoul(address.c_str(), nullptr, 0)), size.empty() ? 'b' : size[0]);
  } else if (what == "rmmonitor") {
    d.monitors.remove(std::atoi(rest.c_str()));
  } else if (what == "chronology" && !rest.empty()) {
    d.chronology.set(rest == "on");
  } else if (what == "chronology") {
    for (const FileRecord& f : d.debug.files())
      for (const FuncRecord& fn : f.funcs) {
        if (fn.name.empty() || (fn.chronslot == 0 && fn.chron.size() == 1)) continue;
        std::string line = fn.name + ":";
        for (std::size_t b = 0; b < fn.chron.size(); ++b)
          for (std::size_t i = 0; i < fn.chron[b].in.size() && (b + 1 < fn.chron.size() || i < fn.chronslot); ++i)
            line += " " + std::to_string(fn.chron[b].in[i]) + "-" + std::to_string(fn.chron[b].out[i]);
        d.putstrings({line, "\n"});
      }
  } else if (what == "variables") {
    auto [kind, flags] = verb(rest);
    bool value = flags.find('v') != std::string::npos, location = flags.find('l') != std::string::npos;
    int context = flags.find('2') != std::string::npos ? 1 : 0;
    printtree(d, d.browseritems(std::atoi(kind.c_str()), location, value, context), location, value);
  } else if (what == "defines") {
    for (const FileRecord& f : d.debug.files())
      for (std::size_t i = 0; i < f.defrecs.size() && i < f.deftexts.size(); ++i)
        d.putstrings({f.name, ": ", f.defrecs[i]->text, " = ", f.deftexts[i], "\n"});
  } else if (what == "path") {
    d.putstrings({"\"", d.sources.path(), "\"\n"});
  } else if (what == "place" || what == "arrange" || what == "memory" || what == "places" || what == "extensions") {
    windowcommand(what, rest);
  } else {
    d.puterror({"gui: what is ", what, "?\n"});
  }
  return true;
}

namespace {

constexpr const char* placednames[placedwindows] = {"source", "disassembly", "command", "stack", "monitors", "registers"};

std::string recttext(const WindowRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

}  // namespace

// The windows' places that a session reads, set and shown as the GUI would report them.
void DbgSession::windowcommand(const std::string& what, const std::string& rest) {
  Debugger& d = *dbg;
  std::istringstream in(rest);
  auto rect = [&]() {
    WindowRect r;
    in >> r.left >> r.top >> r.right >> r.bottom;
    return r;
  };
  if (what == "arrange") {
    in >> places->arrangement;
  } else if (what == "extensions") {
    extensions = rest;
  } else if (what == "place") {
    std::string name;
    in >> name;
    bool closed = rest.find("closed") != std::string::npos;
    if (name == "frame") {
      places->frame = rect();
    } else if (name == "client") {
      places->client = rect();
    } else {
      for (std::size_t w = 0; w < placedwindows; ++w)
        if (name == placednames[w]) places->windows[w] = closed ? std::nullopt : std::optional<WindowRect>(rect());
    }
  } else if (what == "memory") {
    std::string kind;
    MemoryWindowSpec m;
    in >> kind >> std::hex >> m.start >> std::dec >> m.bytesperline >> m.ascii >> m.unitsize >> m.format;
    m.code = kind == "code";
    places->memory.push_back({m, rect()});
  } else {
    const WindowPlaces& p = *places;
    d.putstrings({"arrangement ", std::to_string(p.arrangement), " frame ", recttext(p.frame), " client ", recttext(p.client), "\n"});
    for (std::size_t w = 0; w < placedwindows; ++w)
      d.putstrings({"  ", placednames[w], " ", p.windows[w] ? recttext(*p.windows[w]) : std::string("closed"), "\n"});
    for (const auto& [m, r] : p.memory)
      d.putstrings({"  memory ", m.code ? "code " : "data ", ltobuf(m.start, 16), " ", std::to_string(m.bytesperline), " ",
                    std::to_string(m.ascii), " ", std::to_string(m.unitsize), " ", std::to_string(m.format), " ",
                    recttext(r), "\n"});
  }
}

// A streamed command's output is all out when it ends, a line without its end too.
void DbgSession::command(const std::string& text) {
  dbg->docmd(text.c_str(), 1);
  if (stream_) std::fflush(stream_);
}

void DbgSession::script(const std::string& path) { dbg->commandfiles.run(path); }

// The pumps are counted only when a stop is to be played: a pump comes with every instruction.
void DbgSession::stopafter(long count) {
  stopafter_ = count > 0 ? count : 0;
  gopumps_ = 0;
  if (stopafter_ == 0) {
    setonpump(nullptr);
    return;
  }
  setonpump([this] {
    if (dbg->run.nest() == 0 || dbg->run.stepping()) {
      gopumps_ = 0;
      return;
    }
    if (++gopumps_ == stopafter_) dbg->run.stop();
  });
}

std::string DbgSession::report() const {
  std::string text = transcript;
  text += "--- boxes\n";
  for (const std::string& b : boxes) text += b + "\n";
  text += "--- gui\n";
  for (const std::string& g : gui) text += g + "\n";
  return text;
}

}  // namespace kiv::tools
