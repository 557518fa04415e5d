// Run control (the `RunControl` part): the run commands, the run driver `target`, the
// source-level loop and the one-instruction step, and the temporary events that a run's
// argument places.
//
// A run is a loop inside the command: each turn runs one source step (`source`, many
// instructions up to the next place where a step stops) or one instruction (`instr`), then
// tests the events. Everything in `source`'s inner loop runs once per simulated instruction,
// so it reaches the records at the PC through the address indexes, tests the events only
// where the index flags them (the events part's `index`) and keeps the status texts out of it.
//
// An opcode that the 68HC05 does not have executes as nothing and leaves the PC on it: the run
// stops there with a report (`illegal`), as it would otherwise turn there for ever.
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "kiv/base/dataconv.h"
#include "kiv/base/decoder.h"
#include "kiv/base/messages.h"
#include "kiv/base/registers.h"
#include "kiv/base/semantics.h"
#include "kiv/core/debugger.h"
#include "kiv/core/expr.h"

namespace kiv {
namespace {

// The count of a run without a count limit.
constexpr std::uint32_t unlimited = 32000;
// Run loops nested through event blocks (see `RunControl::target`).
constexpr int maxrunloops = 8;

// Where the run-time library stops a program whose frame stack is full: an illegal opcode.
constexpr std::string_view framestackfull = "c_fover";

// The entry of an address that has none, before the index is built: it owns no profile and
// sends every instruction through the event test.
const AddressEntry unindexed{nullptr, nullptr, 0xFF};

// The index entry of an address: the loops look it up once per instruction and share it
// between the profile, the event test and the step record.
const AddressEntry& entryat(const Debugger& d, std::uint16_t pc) {
  return pc < d.addrindex.size() ? d.addrindex[pc] : unindexed;
}

// The flags of an entry that call for the event test: none without events, else an event on
// the address (a source position's event flags the starts of its lines), or a line start there
// when an event tests every line (a variable's value).
std::uint8_t eventflags(const Debugger& d) {
  if (d.events.empty()) return 0;
  return d.events.testslines() ? afbreak | afline : afbreak;
}

// Whether the event test after an instruction can find anything: a data event hit, or an
// entry flagged for it. Without the address index it always looks.
bool eventsdue(const Debugger& d, const AddressEntry& at) {
  if (d.events.empty()) return false;
  return d.core.lastdatahit || (at.flags & eventflags(d));
}

// Whether a loop that does not look at every line leaves for a store that reached a value
// event's bytes: from then on the lines are tested until the values are compared.
bool valuechanged(const Core& c, std::uint16_t flags) { return c.valuestored && !(flags & afline); }

}  // namespace

// ---- the commands ---------------------------------------------------------------------------

// The run modes each command sets; "keep" leaves the step mode and count of a run in
// progress that counts steps.
struct RunMode {
  bool tracesrc, traceinstr, goflag, go;
  enum class Instr { off, withoutdebug, on } instr;
  enum class Over { off, atline } over;
  enum class Depth { asbefore, zero, one, zeroifnodebug } depth;
  enum class Step { keepgo, keepstep, onekeep, zerokeep } step;
};

namespace {

constexpr RunMode modego{false, false, true, true, RunMode::Instr::off, RunMode::Over::off,
                         RunMode::Depth::asbefore, RunMode::Step::keepgo};
constexpr RunMode modestep{false, false, false, false, RunMode::Instr::withoutdebug, RunMode::Over::off,
                           RunMode::Depth::zeroifnodebug, RunMode::Step::keepstep};
constexpr RunMode modeistep{false, false, false, false, RunMode::Instr::on, RunMode::Over::off,
                            RunMode::Depth::zero, RunMode::Step::keepstep};
constexpr RunMode modeostep{false, false, false, true, RunMode::Instr::off, RunMode::Over::atline,
                            RunMode::Depth::zero, RunMode::Step::onekeep};
constexpr RunMode modefinish{false, false, false, false, RunMode::Instr::off, RunMode::Over::atline,
                             RunMode::Depth::one, RunMode::Step::onekeep};
constexpr RunMode modetgo{true, false, true, true, RunMode::Instr::off, RunMode::Over::off,
                          RunMode::Depth::asbefore, RunMode::Step::zerokeep};
constexpr RunMode modetigo{true, true, true, true, RunMode::Instr::off, RunMode::Over::off,
                           RunMode::Depth::asbefore, RunMode::Step::zerokeep};

}  // namespace

const char* RunControl::start(const char* p, const RunMode& m) {
  if (runnest == 0) {  // a data hit of an earlier run is never reported again
    d.events.setpending(nullptr);
    d.core.lastdatahit = nullptr;
  }
  tracesrc = m.tracesrc;
  traceinstr = m.traceinstr;
  goflag = m.goflag;
  d.services.setrunningstate(true, m.go);
  instrmode = m.instr == RunMode::Instr::on || (m.instr == RunMode::Instr::withoutdebug && d.debug.records().empty());
  // Over a call only from the start of a line: in the middle of one (after `istep`) these
  // commands step, into the call that comes.
  overflag = m.over == RunMode::Over::atline && exactlineat(getpc(d.core));
  if (m.depth == RunMode::Depth::zero || (m.depth == RunMode::Depth::zeroifnodebug && d.debug.records().empty())) calldepth = 0;
  if (m.depth == RunMode::Depth::one) calldepth = 1;
  // `finish` in code that is off: the step ends when that code returns.
  const FrameRecord* top = d.frames.top();
  finishdepth = m.depth == RunMode::Depth::one && top && top->func->name == "." ? d.frames.size() : 0;
  bool keep = runnest != 0 && stepmode;
  switch (m.step) {
    case RunMode::Step::keepgo:
      if (!keep) stepmode = false, runcount = unlimited;
      break;
    case RunMode::Step::keepstep:
      if (!keep) stepmode = true, runcount = unlimited;
      break;
    case RunMode::Step::onekeep: stepmode = true; break;
    case RunMode::Step::zerokeep: stepmode = false; break;
  }
  return target(p);
}

const char* Debugger::cmdgo(const char* p, int) { return run.start(p, modego); }
const char* Debugger::cmdstep(const char* p, int) { return run.start(p, modestep); }
const char* Debugger::cmdistep(const char* p, int) { return run.start(p, modeistep); }
const char* Debugger::cmdostep(const char* p, int) { return run.start(p, modeostep); }
const char* Debugger::cmdfinish(const char* p, int) { return run.start(p, modefinish); }
const char* Debugger::cmdtgo(const char* p, int) { return run.start(p, modetgo); }
const char* Debugger::cmdtigo(const char* p, int) { return run.start(p, modetigo); }

// `go` on a thread of its own where the GUI has one (the export StartTargetCode's), else here.
const char* Debugger::cmdstart(const char* p, int) { return services.startgo() ? p : cmdgo(p, 1); }

const char* Debugger::cmdstop(const char* p, int) {
  run.stop();
  return p;
}

const char* Debugger::cmdstatus(const char* p, int) {
  putstrings({run.running() ? "RUNNING\n" : "STOPPED\n"});
  return p;
}

void RunControl::resetmode() {
  runcount = 0;
  runnest = 0;
  stepmode = true;
}

// ---- events ---------------------------------------------------------------------------------

// The event test after an instruction: a data event that the instruction's last access hit
// (consumed here, so it is reported once), else the events at the new PC in list order. A
// passing test counts down the event's passes; the last one is a hit, which is returned. Its
// report and block wait for `reportevent`, which the loops call once the frames follow the
// record at the PC: a block reads the variables of the function just entered.
EventRecord* RunControl::testevents() {
  d.services.markstructurewindows();
  std::uint16_t pc = getpc(d.core);
  if (!eventsdue(d, entryat(d, pc))) return nullptr;
  if (d.core.lastdatahit) {
    EventRecord* hit = nullptr;
    for (EventRecord& e : d.events)
      if (&e == d.core.lastdatahit) hit = &e;
    d.core.lastdatahit = nullptr;
    if (hit && hit->on) return hit;
  }
  DebugRecord* line = exactlineat(pc);
  for (EventRecord& e : d.events) {
    if (!e.on || e.kind != 'B') continue;
    bool pass = false;
    if (e.subkind == 'd') {
      if (line) {
        for (std::size_t i = 0; i < e.seen.size(); ++i) {
          std::uint8_t b = d.core.mem.peekbyte(static_cast<std::uint16_t>(e.address + i));
          if (b != e.seen[i]) pass = true;
          e.seen[i] = b;
        }
      }
    } else {
      pass = codepasses(e, line, pc);
    }
    if (!pass) continue;
    if (e.left > 1) {
      --e.left;
      continue;
    }
    e.left = e.count;
    return &e;
  }
  if (line) d.core.valuestored = false;  // every value event has compared its bytes
  return nullptr;
}

// Whether a break event on code passes at an address, whose line or function start record is
// `line` (none where no line starts there).
bool RunControl::codepasses(const EventRecord& e, const DebugRecord* line, std::uint16_t pc) {
  if (e.subkind != 't') return e.address == pc;
  // Any line starting here: a function's start and its first line may share the address.
  if (line)
    for (RecordIt r = d.iteratorof(line); r != d.debug.records().end() && r->loc == pc; ++r)
      if ((r->kind == debuginfo::kLine || r->kind == debuginfo::kFuncStart) && Events::matches(e, *r)) return true;
  return false;
}

// The break events on code that pass at an address, in list order; false where the test
// there may find more (a value event compares at lines, or a data event hit is pending).
bool RunControl::codepassing(std::uint16_t pc, std::vector<EventRecord*>& passing) {
  passing.clear();
  if (d.events.testslines() || d.core.lastdatahit) return false;
  DebugRecord* line = exactlineat(pc);
  for (EventRecord& e : d.events)
    if (e.on && e.kind == 'B' && e.subkind != 'd' && codepasses(e, line, pc)) passing.push_back(&e);
  return true;
}

// The line or function start record exactly at an address, where events that test lines look.
DebugRecord* RunControl::exactlineat(std::uint16_t pc) {
  if (!d.islineaddr(pc)) return nullptr;
  DebugRecord* r = d.linerecat(pc);
  return r && r->loc == pc ? r : nullptr;
}

// The hit of an event that `testevents` returned: its line in a free run (nothing is printed
// while stepping, but for a data watchpoint), then its block (`runevent`). The stopping event,
// or none for a watchpoint.
const EventRecord* RunControl::reportevent(EventRecord& e) {
  if (e.kind == 'D') {
    if (!stepmode || e.watch) {
      d.putstrings({d.events.hitline(e)});
    }
  } else if (!e.temporary && !stepmode) {
    if (e.subkind == 'd') {
      DebugRecord* line = exactlineat(getpc(d.core));
      std::string where = line && line->func ? line->func->name + "():" + std::to_string(line->line) : "????";
      d.putstrings({e.text, msgtext(msgmodified), " ", where, "\n"});
    } else if (!e.watch) {
      // A symbol's event shows the address it stands at, as an address event does.
      d.putstrings({msgtext(msgbreakhit), e.subkind == 's' ? Events::addresstext(e.address) : Events::positiontext(e), "\n"});
    }
  }
  return runevent(e);
}

// The stopping event of the last turn, taken once. The structure windows apply their removal
// policy first, as at every event test.
const EventRecord* RunControl::turnevent() {
  d.services.markstructurewindows();
  const EventRecord* hit = d.events.pending();
  d.events.setpending(nullptr);
  return hit;
}

// A hit: the event's block runs (not recorded; temporary events stay while a watchpoint's
// block runs); a watchpoint counts and lets the run go on.
const EventRecord* RunControl::runevent(EventRecord& e) {
  d.handprofile();  // the extensions and the block may read it
  d.services.eventcallbacks(e.number);
  if (!e.block.empty()) {
    bool cleanup = d.tempcleanup;
    d.eventblock = true;
    d.refreshcount = 0;
    if (e.watch) d.tempcleanup = false;
    std::string block = e.block;
    d.doblock(block.c_str(), e.temporary ? 0 : 1);
    d.eventblock = false;
    d.tempcleanup = cleanup;
    d.events.index();  // the block may have changed the events
  }
  if (e.watch) {
    ++e.hits;
    return nullptr;
  }
  d.events.setpending(&e);
  return &e;
}

// ---- the run driver --------------------------------------------------------------------------

// The temporary event of a run argument; false (after the message) when it names no place.
// An expression is read again from the argument's start, and the cursor moves past it.
bool RunControl::placebreak(const PosSpec& spec, const char* start, const char*& cursor) {
  std::optional<std::uint32_t> address;
  if (spec.kind == PosSpec::Kind::address) {
    address = spec.value;
  } else if (spec.kind == PosSpec::Kind::source) {
    // A source position is an event at that position, as `break` makes it: a function
    // without a line is the range of its lines, so the run stops at the next line reached
    // in it, also from inside it. The range begins at its first line of code: entered, it
    // stops there, where its arguments are in place, not at its start.
    const FileRecord* file;
    const FuncRecord* func;
    std::uint32_t first, last;
    if (!d.resolveposition(spec, false, false, file, func, first, last)) return false;
    if (func && !spec.hasline && func->start)
      for (RecordIt r = std::next(d.iteratorof(func->start)); r != d.debug.records().end() && r->func == func; ++r)
        if (r->kind == debuginfo::kLine) {
          first = std::clamp<std::uint32_t>(r->line, first, last);
          break;
        }
    EventRecord& e = d.events.add('t', false, false, 1);
    e.file = file;
    e.func = func;
    e.firstline = first;
    e.lastline = last;
    return true;
  } else {
    // Any other argument is an expression: a program symbol or a label breaks at its address,
    // a function's name at its start, and a variable makes the run stop where its value has
    // changed (at a line, as a value event tests). A plain value names nothing.
    const char* q = start;
    int error = 0;
    std::unique_ptr<ExprResult> r = d.xexpr(q, error, true);
    bool function = !error && r->kind == rkvalue && debuginfo::topderivation(r->type) == debuginfo::kDvPointer &&
                    debuginfo::topderivation(debuginfo::derivedfrom(r->type)) == debuginfo::kDvFunction;
    if (!error && r->kind == rkvalue && !function) error = msgillegalbreak;
    if (error) {
      d.puterror({msgtext(error), ": ", Debugger::excerpt(std::string_view(start, std::strcspn(start, ";\n")), q - start), "\n"});
      return false;
    }
    cursor = q;
    if (r->kind == rksymbol || r->kind == rklabel18 || function) {
      address = r->value;
    } else {
      EventRecord& e = d.events.addvariable(*r, false, 1);
      e.temporary = true;
      return true;
    }
  }
  d.events.addaddress(static_cast<std::uint16_t>(*address), false, true);
  return true;
}

const char* RunControl::target(const char* text) {
  const char* p = text;
  PosSpec spec = d.analyzespec(p);
  const char* start = d.skipblanks(text);
  if (spec.kind == PosSpec::Kind::none) {
    if (runnest == 0) runcount = stepmode ? 1 : unlimited;
  } else if (spec.kind == PosSpec::Kind::number) {
    goflag = false;
    runcount = spec.value;
  } else if (!placebreak(spec, start, p)) {
    d.services.setrunningstate(false, false);
    return d.cmdend(p);
  }
  stopflag = false;
  if (FrameRecord* top = d.frames.top(); top && top->func->activity == 0 && stepmode) top->func->activity = 2;
  if (runnest == 0) leftoutermost = nullptr;
  if (runnest++ != 0) {
    d.services.setrunningstate(false, false);
    return p;
  }
  // A reset in an event block ends the count of the run that hit the event, so a run the block
  // starts then runs a loop of its own inside that run's: a few such loops nest; one more is
  // refused and stops them all (a block that resets and runs again on every hit would nest
  // them without end).
  if (runloops >= maxrunloops) {
    d.puterror({msgtext(msgstackoverflow), msgtext(Text::nestedruns)});
    stopflag = true;  // the runs around it stop as well
    d.services.setrunningstate(false, false);
    return p;
  }
  struct Loop {
    int& loops;
    explicit Loop(int& n) : loops(++n) {}
    ~Loop() { --loops; }
  } loop(runloops);
  d.services.statustext(StatusField::left, stepmode ? " Stepping " : " Running ");
  if (!stepmode) d.frames.setentryline(nullptr);
  runstart = getcycles(d.core, 0);
  stepnumber = 0;
  requested = runcount;
  for (;;) {
    if (stopflag) break;
    if (!animate && !goflag) {
      if (runcount == 0) break;
      --runcount;
    }
    // The frames of the code entered while stepping go; a C function's frame stays until
    // its end.
    if (!stepmode)
      while (d.frames.top() && d.frames.top()->func->activity == 2 && !d.frames.top()->func->cfunction()) {
        if (d.frames.top()->func->name == ".") d.frames.top()->func->activity = 0;
        if (!d.frames.pop()) break;
      }
    if (!goflag) {
      ++stepnumber;
      std::string status = (animate ? " Animate (" + std::to_string(stepnumber) + ")" : " Stepping: " + std::to_string(stepnumber));
      if (requested != unlimited && !overflag && !animate) status += " out of " + std::to_string(requested) + " ";
      d.services.statustext(StatusField::left, status);
    }
    if (d.frames.top() && d.frames.top()->func->activity == 0 && !d.frames.top()->func->cfunction()) d.frames.pop();
    DebugRecord* record;
    if (d.frames.entryline()) {
      record = d.frames.entryline();
      d.frames.setentryline(nullptr);
      d.frames.setlinerange(record);
      if (instrmode)
        instr();
      else if (tracesrc)
        traceline(record);  // a function's first line at its start: reached without a run
    } else {
      record = instrmode ? instr() : source();
    }
    const EventRecord* event = turnevent();
    if (event || (instrmode && !stepmode)) {
      if (runnest == 1) break;
      d.services.statustext(StatusField::left, stepmode ? "Stepping" : "Running");
      runnest = 1;
      continue;
    }
    if (leftoutermost) {
      leaveoutermost(*leftoutermost);
      break;
    }
    // Steps do not stop in C functions that are off: any record of theirs, their end too
    // (whose text names no function), gives the step back.
    const FuncRecord* fn = record ? record->func : nullptr;
    if ((overflag && calldepth > 0) || (fn && fn->activity == 0 && !fn->name.empty() && fn->name != ".")) {
      ++runcount;
    } else if (stepmode && runcount > 0) {
      if (d.services.windowshown(GuiWindow::registers) && !instrmode) d.refreshregs();
      bool running = runningflag;
      runningflag = false;
      d.services.request(GuiRequest::refreshafterstop, 0);
      runningflag = running;
    }
  }
  if (d.services.windowshown(GuiWindow::registers) && !instrmode) d.refreshregs();
  d.services.statustext(StatusField::left, "Command");
  if (instrmode && !d.services.windowshown(GuiWindow::disassembly)) d.services.request(GuiRequest::toggledisassembly, 0);
  overflag = false;
  runnest = 0;
  d.services.setrunningstate(false, false);
  refreshdata();
  d.services.request(GuiRequest::selectstackframe, 1);
  return p;
}

// The outermost function returned while a step went over it: nothing is left to step over
// to, so the step ends after its return, in the code that called it (the start-up code that
// calls main, and would call it again), and says so.
void RunControl::leaveoutermost(const FuncRecord& fn) {
  leftoutermost = nullptr;
  // The instructions from the function's end record to its return.
  constexpr int maxreturn = 64;
  const std::uint32_t from = fn.start ? fn.start->loc : 0, to = fn.end ? fn.end->loc : 0;
  d.core.mem.accesson = accesstests = !d.low.breaks().empty();
  for (int n = 0; n < maxreturn && !stopflag && d.core.regs.pc >= from && d.core.regs.pc <= to; ++n) {
    d.services.runpump();
    executeone(false, entryat(d, d.core.regs.pc));
  }
  d.core.mem.accesson = false;
  d.handprofile();
  d.frames.flushtiming();
  d.frames.select(d.frames.top());
  elapsed = getcycles(d.core, 0) - runstart;
  instrmode = true;
  const std::uint16_t pc = getpc(d.core);
  std::string where = Debugger::hexstr(pc);
  if (const SymbolRecord* sym = d.core.syms.nearsym(pc); sym && pc - sym->value < 0x100)
    where = sym->value == pc ? sym->name : sym->name + "+" + std::to_string(pc - sym->value);
  d.putstrings({fn.name, "() returned to ", where, " (", Debugger::hexstr(pc), ")\n"});
}

// ---- the loops ----------------------------------------------------------------------------

// One instruction as both loops run it: the access test at the PC, an interrupt or the
// instruction, the line profile, the trace and the frame timing. Inline: the source loop
// runs it for every instruction.
inline void RunControl::executeone(bool firstafterexit, const AddressEntry& at) {
  d.core.accesshit = 0;
  std::uint16_t pc = d.core.regs.pc;
  if (accesstests) d.low.chkaccess(pc, 5);
  if (!firstafterexit && d.core.irqmap && takeirq(d.core, d.core.irqmap)) return;
  std::uint32_t* time = d.core.syms.cells().time;
  std::uint32_t before = time ? *time : 0;
  d.core.mem.skiponce = true;
  if (step(d.core) == kIllegalInstr) [[unlikely]]
    illegal(pc);
  ++executed;
  d.core.mem.skiponce = false;
  std::uint32_t after = time ? *time : 0;
  if (&at != &unindexed) d.lineprofile(pc, at, after - before);
  if (traceinstr && tracesrc) traceinstruction(pc);
  d.frames.timing(after - before);
  if (d.core.instrhooks) {
    d.handprofile();  // an extension may read it
    d.services.instructioncallbacks(after);
  }
}

// An illegal opcode at the address stops the run: the report, and the stop request.
void RunControl::illegal(std::uint16_t address) {
  const SymbolRecord* full = d.core.syms.rensym(framestackfull);
  if (full && full->value == address)
    d.putstrings({"***** frame stack overflow at: ", framestackfull, " (", Debugger::hexstr(address), ")\n"});
  else
    d.putstrings({"***** ", msgtext(msgillegalinstr), Events::addresstext(address), "\n"});
  stop();
}

void RunControl::stop(bool on) {
  stopflag = on;
  if (on) d.core.look();  // after the flag: the loop that clears the request reads the flag next
}

// The trace line of an instruction run at the address: registers and disassembly.
void RunControl::traceinstruction(std::uint16_t address) {
  elapsed = getcycles(d.core, 0) - runstart;
  std::string text;
  doinstr(d.core, address, dodisasm, &text);
  d.putstrings({d.services.windowshown(GuiWindow::command) ? regline(d.core) : std::string(), "    ", text, "\n"});
  if (d.services.windowshown(GuiWindow::registers)) d.refreshregs();
}

// The record at which the source loop looks: the code record at the address, else a
// function end there (the return of a function); none before the index is built.
DebugRecord* RunControl::steprecat(std::uint16_t address) {
  return address < d.addrindex.size() ? d.addrindex[address].step : nullptr;
}

// The source line of the code record that starts the code at an address, for the traces. A
// function's locals record, which the compiler puts at its first line, is passed over.
void RunControl::traceline(const DebugRecord* record) {
  if (record && record->kind == debuginfo::kEntry) {
    RecordIt r = d.iteratorof(record);
    while (r != d.debug.records().end() && r->loc == record->loc && (r->kind == debuginfo::kEntry || !debuginfo::iscoderecord(r->kind))) ++r;
    record = r != d.debug.records().end() && r->loc == record->loc ? &*r : nullptr;
  }
  if (!record || (record->kind != debuginfo::kLine && record->kind != debuginfo::kFuncStart)) return;
  std::optional<std::string> text = d.sources.line(record->text, record->line);
  d.putstrings({"    ", text ? *text : std::string(), "\n"});
}

// The start of both run loops: a pending function exit finished, a requested reset made, the
// access tests armed. Whether the first instruction follows a function exit; nothing when the
// exit cannot be finished.
std::optional<bool> RunControl::begin() {
  bool firstafterexit = false;
  if (d.frames.exitpending()) {
    firstafterexit = true;
    // The exit is the return at the PC; where other instructions come before the return,
    // the frame waits for it.
    if (!d.frames.returnsat(getpc(d.core)))
      d.frames.exitwaits();
    else if (!d.frames.finish())
      return std::nullopt;
  }
  if (d.resetword & 2) {
    d.resetword &= ~2u;
    resetcpu(d.core);
  }
  accesstests = !d.low.breaks().empty();
  d.core.mem.accesson = accesstests;
  d.events.index();
  return firstafterexit;
}

namespace {

// The time cell read where the program has none: a run without it counts no time.
constexpr std::uint32_t notime = 0;

// The line profile of an instruction by its opcode byte, as `Debugger::AddressLooks::profile`
// holds it: its cycles in the high half, a count of one in the low, added in one.
const std::array<std::uint64_t, 256> stepprofile = [] {
  std::array<std::uint64_t, 256> profile{};
  for (std::size_t op = 0; op < profile.size(); ++op) profile[op] = std::uint64_t{stepcycles[op]} << 32 | 1;
  return profile;
}();

}  // namespace

// One source step of a run (`RunControl::source`) as named steps: the instruction loops run until an
// event test is due or a step record's turn stops the run (`turn`), then the event test and
// its outcome (`afterloop`).
//
// Most instructions end where nothing is to be done: no stop request, no data hit, no event
// flagged and no step record at the new PC. Where a step record is reached without an event,
// its turn runs inside the instruction loops, which are left only for the event test or when
// the turn stops the run. Events and the index change only outside them, so their flags and
// the entry are taken anew after each event test.
class SourceRun {
 public:
  SourceRun(Debugger& d, bool firstafterexit)
      : d(d),
        firstafterexit(firstafterexit),
        checked(d.run.accesstests || (d.run.traceinstr && d.run.tracesrc)),
        idlerun(d.run.goflag && !d.run.stepmode && !d.run.animate && !d.run.tracesrc && !d.run.instrmode && d.run.runnest == 1) {}

  // The record at which the step ends, none where it ends off the lines.
  DebugRecord* run() {
    // The stop request is cleared when the run starts, not here: a Stop from the window thread
    // between two turns of a run on the start command's thread would be lost, and the run
    // would go on for ever.
    for (;;) {
      events = eventflags(d);
      flags = events | afstep;
      stopped = false;
      const std::uint16_t pc = d.core.regs.pc;
      const AddressEntry* at = &entryat(d, pc);
      int* pumps = d.services.pumpcounter;
      if (mustcheck())
        at = runchecked(at);
      else
        at = runquick(at, pumps);
      if (stopped) return at->step;
      if (again) {
        again = false;
        continue;
      }
      if (std::optional<DebugRecord*> end = afterloop(*at)) return *end;
    }
  }

 private:
  friend class QuickLoop;

  // Whether the run would only go on after a step: a go without a count, trace or pending
  // event, whose top frame is a C function or a function that is on (the frame of other
  // code that is off goes at the next turn). `idlerun` is the part of it that no turn of
  // the loops changes.
  bool idle() {
    FrameRecord* top = d.frames.top();
    return idlerun && !d.run.stopflag && !d.events.pending() && (!top || keeps(*top->func));
  }
  static bool keeps(const FuncRecord& fn) { return fn.activity == 1 || fn.cfunction(); }

  // Whether the loops leave for the event test at an entry flagged for it or for the step
  // record there, else whether the record's turn stops the run (`stopped`).
  bool leaves(const AddressEntry& e) {
    if ((e.flags & events) || d.run.stopflag || d.core.lastdatahit) return true;
    stopped = turn(e);
    // A frame that now waits for its return: the instructions are looked at from here on.
    if (!stopped && d.frames.pendingend()) again = true;
    return stopped || again;
  }

  // Whether the step record of an entry leaves the frames as they are (but for the line its
  // group may hold): no exit pending, its function a C function or on, and the top frame's
  // too (the frame of other code goes when it returns).
  bool framesstay(const AddressEntry& e) const {
    const FuncRecord* fn = e.step->func;
    const FrameRecord* top = d.frames.top();
    return !d.frames.pendingend() && (!fn || fn->activity != 0 || fn->cfunction()) && (!top || keeps(*top->func));
  }

  // The turn of the step record at an entry: the frames follow it; true when the run stops
  // there (when it is a place where a source step stops and the run does not only go on).
  bool turn(const AddressEntry& e) {
    DebugRecord* step = e.step;
    if (!step) return false;
    if (framesstay(e)) {
      // A line without a function's start, end or locals at its address: the top frame
      // moves to the last line there, as `Frames::enter` would do.
      if (e.flags & afplainline) {
        d.frames.setentryline(nullptr);
        d.frames.setlinerange(e.group->line);
        return !idle();
      }
      if (e.flags & afpassed) return false;  // nothing there for the frames
    }
    bool funcend = step->kind == debuginfo::kFuncEnd && step->func && step->func->context == 0;
    if (funcend && irqready(d.core)) {
      d.frames.flushtiming();
      if (d.frames.exitpending())
        d.frames.clearexit();
      else if (d.frames.haspopped())
        d.frames.repush();
    } else if (funcend && !d.frames.exitpending() && d.frames.haspopped()) {
      d.frames.freepopped();  // kept for the next push
    }
    if (d.frames.enter(step, e.group)) {
      if (!idle()) return true;
      // A turn of this run would only settle a function's first line, which `Frames::enter`
      // has just placed in the top frame (it pops no frame after a line): nothing is left.
      d.frames.setentryline(nullptr);
    }
    return d.run.leftoutermost != nullptr;  // the step over calls ends there
  }

  // Each instruction as `executeone` runs it, with the pump, until the loop leaves at an
  // entry; the entry at the PC then. The event test comes before the step record's turn, as
  // in `afterloop`. While a frame waits for its return each instruction is looked at; once it
  // has returned the loop is left for the quick one where that one may run.
  const AddressEntry* runchecked(const AddressEntry* at) {
    std::uint16_t pc = d.core.regs.pc;
    for (;;) {
      d.services.runpump();
      if (d.core.regs.pc != pc) at = &entryat(d, d.core.regs.pc);
      d.run.executeone(firstafterexit, *at);
      firstafterexit = false;
      const bool returned = d.frames.pendingend() && d.frames.popreturns() && !d.frames.pendingend();
      pc = d.core.regs.pc;
      at = &entryat(d, pc);
      if (d.run.stopflag || d.core.lastdatahit || valuechanged(d.core, flags)) break;
      if ((at->flags & flags) && leaves(*at)) break;
      if (returned && !mustcheck()) {
        again = true;
        break;
      }
    }
    return at;
  }

  // Whether the instructions are all looked at: the first after an exit, access tests or an
  // instruction trace, a pump that is called (not only counted), no index of every address,
  // or a frame that waits for its return.
  bool mustcheck() const {
    return firstafterexit || checked || !d.services.pumpcounter || d.addrindex.size() != 0x10000 || d.frames.pendingend();
  }

  const AddressEntry* runquick(const AddressEntry* at, int* pumps);

  // After the loops have left at an entry without a stop there: the event test, a hit's
  // report and block once the frames follow the record at the PC, and the step record's turn.
  // The record at which the step ends, or nothing when the run goes on.
  std::optional<DebugRecord*> afterloop(const AddressEntry& at) {
    const std::uint16_t pc = d.core.regs.pc;
    EventRecord* hit = nullptr;
    if (eventsdue(d, at)) {
      d.frames.flushtiming();  // an event's block may read the timing
      hit = d.run.testevents();
    }
    if (hit && hit->watch && !d.run.stopflag) {
      // A block at a function's end sees the frames that a stop there shows: the function
      // still there, waiting for its return.
      if (at.step && at.step->kind == debuginfo::kFuncEnd && !d.run.exactlineat(pc)) {
        d.frames.stopoff(at.step);
        d.run.reportevent(*hit);
        return std::nullopt;
      }
      bool stops = turn(at);
      d.run.reportevent(*hit);
      if (stops) return at.step;
      return std::nullopt;
    }
    if (hit || d.run.stopflag) {
      // The frames follow every record at the PC, from the first (a locals record may come
      // before the line record there).
      DebugRecord* record = d.run.exactlineat(pc);
      if (record)
        d.frames.enter(at.step ? at.step : record);
      else
        d.frames.stopoff(at.step);  // a function's end there waits for its return
      if (hit) d.run.reportevent(*hit);
      if (!record) {
        d.run.instrmode = true;
        return nullptr;
      }
      // The run ends on this line, which the frame now shows: a function entered here has
      // no first line left to settle, and the next step goes on from here.
      d.frames.setentryline(nullptr);
      return record;
    }
    if (turn(at)) return at.step;
    return std::nullopt;
  }

  Debugger& d;
  bool firstafterexit;
  const bool checked;
  const bool idlerun;
  std::uint8_t events = 0;  // the entry flags that call for the event test, this turn
  std::uint8_t flags = 0;   // those and the step record's
  bool stopped = false;     // a step record's turn inside the loops stopped the run
  bool again = false;       // a turn inside the loops made a frame wait for its return
};

// The instruction loop where the pump only counts, no access tests, no instruction trace:
// the counts and the time cell's last reading stay in the loop until something reads them,
// and the index covers every address. While the run only goes on, with no exit pending, a
// plain line of the top frame's function, a call, the locals record where a function has
// stored its arguments, and a return are taken here as the step record's turn would take them:
// lines, the calls of C functions whose frames may wait, their locals records and their
// returns in the loop itself (`run`), other calls and returns by `quickturn`; and the test of
// the break events at an address where it finds no hit only counts their passes (`passby`).
//
// Some things wait while only those turns come: the cycles that the frame timing owes to the
// totals of the calls in progress below the top (`owed`, paid at a return one frame at a
// time, so that a call and its return cost the same at any depth), the stack window's entries
// of the newest calls (`untold`: kept as the bytes and registers their lines read at the call,
// `EntryCapture`; a call that returns before anything reads the window leaves it as it was, so
// its line is never made), and the frame of a call that calls nothing (`leaf`: made from the
// placement the index keeps for the call, and pushed only when something comes before its
// return, `pushleaf`). While a leaf's frame waits, its cycles are measured from its call
// (`leafstart`); the cycles of the leaves that returned since the last sync (`leafcycles`) are
// not the caller's own. Everything that leaves these turns pays and tells first (`handall`).
class QuickLoop {
 public:
  QuickLoop(SourceRun& run, int* pumps) : r(run), d(run.d), cpu(run.d.core), pumps(pumps) {
    leaves[0].other = &leaves[1];
    leaves[1].other = &leaves[0];
    const std::uint32_t* cell = d.core.syms.cells().time;
    time = cell ? cell : &notime;
    last = *time;
    d.handprofile();  // what the other loop ran is counted: the loop counts what it runs by the profile
    settle();
  }

  // Runs until the loop leaves at an entry; the entry at the PC then. The line profile of each
  // instruction goes to its address, with the cycles of its opcode; the instructions that the
  // loop ran are counted from it when it is handed on (`handon`). The frame timing of the
  // instructions since the last turn goes to the members (`sync`) before anything reads it:
  // the difference of two readings of the time cell, as no interrupt or extension comes
  // between them.
  //
  // After each instruction one test of the new PC's flags (their copy beside the profile,
  // reached from the address alone) decides whether anything is to be done before the next:
  // they meet `looks`, which holds the step records' and the events' flags, the flag of an
  // entry not yet in the profile's list, and `Core::looknow`, which every entry holds, while
  // something asks the loop to look at once: a stop request, a data event hit, the
  // extensions that follow every instruction, or an interrupt that may have become ready
  // (only then is the interrupt test made). It is set at the start and after anything but
  // the short turns. Where the flags met are the step flag alone, the step record's turn
  // follows at once; where they are the step flag and the break events' of the address whose
  // passes the loop counts, the pass is counted first (`passby`).
  const AddressEntry* run(const AddressEntry* at) {
    Debugger::AddressLooks& looks = *d.addrlooks;
    const AddressEntry* const index = looks.entries.data();
    Core& core = cpu;
    core.looks = r.flags | afunprofiled | Core::looknow;
    // The loop's last turn took an interrupt, not an instruction (until it looks, which the
    // interrupt asks for).
    bool interrupted = false;
    core.illegalran = false;
    std::uint16_t f = 0;  // the flags of the entry at the PC that `looks` meets
    std::uint16_t looked = 0;  // those that the turn there takes (a pass counted: none but the step flag)
    counted(*at);
    for (;;) {
      if (!(core.regs.cc & cci) && core.irqmap && irqready(core)) [[unlikely]] {  // I masks them all
        sync();
        pushleaf();
        takeirq(core, core.irqmap);
        ++pumped;
        last = *time;  // the interrupt's own cycles go to no line and no frame
        interrupted = true;
        core.look();  // the tests that follow an instruction follow it too
        goto arrived;
      }
    execute:
      // An illegal opcode asks to look; it is reported there. The profile counts the
      // instruction before it runs: nothing reads the counts until they are handed on.
      stepinline(core, [&](std::uint16_t address, std::uint8_t op) { looks.profile[address] += stepprofile[op]; });
    arrived:
      f = looks.flags[core.regs.pc] & core.looks.load(std::memory_order_relaxed);
      if (!f) [[likely]]
        goto execute;
      at = &index[core.regs.pc];
      looked = f;
      if (f != quickonly) [[unlikely]] {
        if (f == countonly && at == passat && passleft > 1) {
          // A pass of the break events at the address of the last one counted (`passby`):
          // the step record's turn follows as where nothing else is flagged.
          --passleft;
          looked = quickonly;
        } else if (f & (afunprofiled | Core::looknow)) {
        counted(*at);
        if (f & Core::looknow) {
          if (core.illegalran) {
            core.illegalran = false;
            d.run.illegal(core.regs.pc);
          }
          // Cleared before the tests: a request that comes after them sets it again.
          if (!core.instrhooks) core.looks.fetch_and(static_cast<std::uint16_t>(~Core::looknow));
          const bool instruction = !interrupted;
          interrupted = false;
          if (core.instrhooks && instruction) {
            sync();
            handall();
            d.services.instructioncallbacks(last);
            last = *time;
            settle();  // an extension may have changed what the short turns rely on
            at = &index[core.regs.pc];
            counted(*at);
          }
          if (d.run.stopflag || core.lastdatahit || valuechanged(core, r.flags)) break;
          // The interrupt test follows the step record's turn, if any.
          if (!(at->flags & r.flags)) continue;
          const Quick taken = quickentry(*at, true, 0);
          if (taken == Quick::taken) continue;
          if (taken == Quick::stops) break;
          goto other;
        }
        if (!(f & r.flags)) goto execute;
        }
      }
      // The flags met hold one of `flags`: the step record's turn is due, or the event test.
      {
        const Quick taken = quickentry(*at, false, looked);  // nothing made an interrupt ready: it would have asked to look
        if (taken == Quick::taken) goto execute;
        if (taken == Quick::stops) break;
      }
    other:
      if (looked != f) {
        ++passleft;  // the pass counted in the loop: the event test comes with the step record's turn
        looked = f;
      }
      handall();
      if (r.leaves(*at)) break;
      settle();
      counted(*at);
      core.look();  // whatever the turn did is tested after the next instruction
    }
    sync();
    handall();
    return at;
  }

 private:
  // The cycles since the last sync up to the call of a leaf whose frame waits (up to now
  // without one): those of the leaves that returned owed to the totals, the rest the top
  // frame's own.
  void sync() {
    const std::uint32_t upto = leaf ? leafstart : *time;
    cycles += upto - last - leafcycles;
    last = upto;
    if (leafcycles != 0) {
      owe(leafcycles);
      leafcycles = 0;
    }
  }

  // The counts handed on, before anything reads them: the instructions run (each pumped
  // once, as the interrupts taken), the line profile, the frame timing.
  void handon() {
    const std::uint64_t ran = d.handprofile();
    *pumps += pumped + static_cast<int>(ran);
    d.run.executed += ran;
    d.frames.timing(cycles);
    pumped = 0;
    cycles = 0;
  }

  // The counts handed on, the owed totals paid, the frame popped last kept and the window
  // told: before anything but the short turns.
  void handall() {
    handpasses();
    forgetleaves();  // a timing record may be closed next
    pushleaf();
    keeppopped();
    handon();
    pay();
    tell();
  }

  // The frame timing of the instructions since the last turn (and any left from before the
  // loop) for a short call or return, which the turn hands out itself.
  std::uint32_t handturn() {
    std::uint32_t c = d.frames.takecycles() + cycles;
    cycles = 0;
    return c;
  }

  // What `handtiming` does with the cycles of the top frame: its function's cycles and own
  // time now; the totals of the calls in progress owed.
  void timetop(std::uint32_t c) {
    if (c == 0) return;
    FuncRecord* fn = topframe->func;
    fn->cycles += c;
    if (!fn->timing.empty()) fn->timing.back().first += c;
    owe(c);
  }

  // Cycles owed to the totals of the calls in progress: the frames above `oweddepth` take
  // them now, the others when they are paid.
  void owe(std::uint32_t c) {
    const std::size_t top = d.frames.size() - 1;
    if (owed == 0) oweddepth = top;
    for (std::size_t i = oweddepth + 1; i <= top; ++i)
      if (auto& timing = d.frames[i]->func->timing; !timing.empty()) timing.back().second += c;
    owed += c;
  }

  // The owed cycles added to the total of the newest timing record of the function of each
  // frame up to `oweddepth`, as `handtiming` would have added them.
  void pay() {
    if (owed == 0) return;
    for (std::size_t i = 0; i <= oweddepth; ++i)
      if (auto& timing = d.frames[i]->func->timing; !timing.empty()) timing.back().second += owed;
    owed = 0;
  }

  // Whether a function's newest timing record is owed cycles (a timing record of it is about
  // to be pushed or closed, which changes which record is the newest).
  bool owes(const FuncRecord* fn) const {
    if (owed == 0) return false;
    for (std::size_t i = 0; i <= oweddepth; ++i)
      if (d.frames[i]->func == fn) return true;
    return false;
  }

  // The stack window told of the entries of the newest frames that it was not told of,
  // oldest first.
  void tell() {
    if (untold.empty()) return;
    for (const EntryCapture& kept : untold) d.tellentry(kept);
    untold.clear();
  }

  // The stack window's entry of the top frame just pushed kept untold, with what its line
  // reads; told at once (after those untold below it) where it cannot wait.
  void keepuntold() {
    if (d.captureentry(*topframe, untold.emplace_back())) return;
    untold.pop_back();
    tell();
    d.pushframeentry(*topframe);
  }

  // `quiet`, whether a call's frame may wait, and the top frame taken anew after every turn
  // the loop does not take itself.
  void settle() {
    handpasses();
    passat = nullptr;
    topframe = d.frames.top();
    lineframe = topframe;
    topfunc = topframe ? topframe->func : nullptr;
    setquiet(topfunc && r.idle() && !d.frames.pendingend() && !(topfunc->file && topfunc->file->context != 0));
    // No exit comes pending in the short turns, so a call whose frame may wait has none
    // pending at its return either.
    leafok = !d.chronology.on() && !d.run.overflag && !d.frames.exitpending();
  }

  void setquiet(bool quiet) {
    noquick = quiet ? r.events : 0xFFFF;
    quickonly = quiet ? std::uint16_t{afstep} : noflags;
    countonly = quiet && noquick == afbreak ? std::uint16_t{afstep | afbreak} : noflags;
  }

  // An entry whose instruction runs next put in the profile's list, when it is not.
  void counted(const AddressEntry& e) {
    if (e.flags & afunprofiled) d.profiledat(static_cast<std::uint16_t>(&e - d.addrindex.data()), e);
  }

  // `SourceRun::idle` after a short turn, which changes none of what it reads but the top
  // frame (the loop is quiet: it held before the turn, no exit is pending).
  bool stillidle() const { return !d.run.stopflag && SourceRun::keeps(*topfunc); }

  // The top frame after a short return.
  void returned() {
    topframe = d.frames.top();
    lineframe = topframe;
    topfunc = topframe ? topframe->func : nullptr;
    setquiet(topfunc && stillidle() && !(topfunc->file && topfunc->file->context != 0));
  }

  // A call of a C function (`Turn::leaf`), taken in the loop: its frame waits, made when
  // something reads it (`leafframe`), and its stack window line is kept as what it reads;
  // false (with nothing done) when anything calls for more (arguments too large to keep), or
  // where an interrupt may be ready (`irq`). No sync comes before
  // it: the caller's cycles up to the call are counted at the next one. Its timing record
  // waits too (none of the totals owed goes to it), so no owed cycles are paid here.
  [[gnu::always_inline]] bool leafcall(const AddressEntry& e, bool irq) {
    FuncRecord* fn = e.step->func;
    Core& core = cpu;
    // A function with a frame on the stack shares its newest timing record with the call:
    // the frame timing adds the callee's cycles to that record once more for each such
    // frame, which the short return does not.
    if (leaf || !leafok || fn->activity == 0 || fn->onstack != 0 || (irq && irqready(core))) return false;
    const std::uint16_t sp = fullsp(core);
    if (topfunc == fn && topframe->entrysp == sp) return false;  // no new frame: as `Frames::push`
    Leaf& l = *leafnext;
    const RecordGroup* group = e.group;
    const auto base = static_cast<std::uint16_t>(sp + group->entryadjust);  // `Leaf::base`
    l.group = group;
    l.sp = sp;
    // The stack window's line of the call, as the call leaves what it reads (of a function
    // without arguments, its name alone).
    if (fn->argsplanned == FuncRecord::ArgPlan::name)
      l.kept.frame.func = fn;
    else if (!d.captureentry(fn, base, l.kept))
      return false;
    ++fn->callcount;
    l.made = false;
    l.npassed = 0;
    core.framebaseword = base;  // as `setframebase` leaves it
    leafstart = *time;
    leaf = true;
    topfunc = fn;
    lineframe = nullptr;
    return true;
  }

  // The return of a call whose frame waits, taken in the loop, as the call, the frame's
  // pushing, the frame timing and the return would have left it: the function's cycles and
  // its timing record closed, its cycles not the caller's own, its frame the one popped last
  // (kept when something reads it, `keeppopped`; the next call's frame waits in the other
  // slot). The loop stays quiet: its top frame is the caller's again. False (with nothing
  // done) when anything calls for more, or where an interrupt may be ready (`irq`).
  [[gnu::always_inline]] bool leafreturn(const AddressEntry& e, bool irq) {
    FuncRecord* fn = topfunc;  // the leaf's, while its frame waits
    // Nothing switches the function off while its frame waits (a command or an extension
    // would come first, which pushes the frame), and no exit is pending (`leafok`).
    if (e.step->func != fn || (irq && irqready(cpu))) return false;
    leaf = false;
    const std::uint32_t c = *time - leafstart;
    fn->cycles += c;
    leafcycles += c;
    // The call's timing record, {c, c}, closed. Its extremes change nothing where one of the
    // last two functions whose leaf returns came, with nothing else closing a record since, is
    // this one with the same cycles (a loop's calls, of one function or two): the extremes
    // take each value once.
    LastLeaf& older = lastleaves[0];
    LastLeaf& newer = lastleaves[1];
    if ((newer.func != fn || newer.cycles != c) && (older.func != fn || older.cycles != c)) [[unlikely]] {
      if (older.func == fn) {
        older.cycles = c;
      } else {
        if (newer.func != fn) older = newer;
        newer = {fn, c};
      }
      if (fn->minown == 0 || fn->minown > c) fn->minown = c;
      if (c > fn->maxown) fn->maxown = c;
      if (fn->mintotal == 0 || fn->mintotal > c) fn->mintotal = c;
      if (c > fn->maxtotal) fn->maxtotal = c;
    }
    leafpopped = true;
    leafnext = leafnext->other;
    topfunc = topframe->func;
    lineframe = topframe;
    return true;
  }

  // The frame of the call whose frame waits, made from its start's placement.
  FrameRecord& leafframe() {
    FrameRecord& frame = leafnext->make();
    lineframe = &frame;
    return frame;
  }

  enum class Quick { left, taken, stops };

  // The turn of an entry that the loop met: by the short ways where nothing in `noquick` is
  // flagged there, or only the break events, whose test there finds no hit (`passby`, which
  // counts their passes); else `left` (after a sync) for the event test and the step record's
  // turn.
  // `looked`: the entry's flags that `Core::looks` met, where the loop has them (else 0).
  [[gnu::always_inline]] Quick quickentry(const AddressEntry& e, bool irq, std::uint16_t looked) {
    if (looked != quickonly) {
      if (const std::uint16_t f = e.flags & noquick; f) {
        if (f != afbreak || noquick != afbreak || !passby(e)) {
          sync();
          return Quick::left;
        }
        if (!(e.flags & afstep)) return Quick::taken;
        const Quick taken = shortturn(e, irq);
        if (taken == Quick::left) unpass();  // the event test comes with the step record's turn
        return taken;
      }
    }
    return shortturn(e, irq);
  }

  // The event test at an entry flagged for the break events, where it finds no hit: each
  // event that passes there counts the pass, as `RunControl::testevents` counts it, and none
  // makes its last pass. False, with nothing counted, where the test is to be made. The
  // events that pass at the address are kept while the events stay as they are (they change
  // only outside the short turns, `settle` forgets them).
  //
  // The passes counted at the address are taken off the events' counts when anything else
  // comes (`handpasses`): meanwhile `passleft` holds the fewest passes left to any of them,
  // less those counted.
  bool passby(const AddressEntry& e) {
    if (&e != passat) {
      handpasses();
      passat = nullptr;
      const auto pc = static_cast<std::uint16_t>(&e - d.addrindex.data());
      if (!d.run.codepassing(pc, passing)) return false;
      passat = &e;
      passleft = passesleft = std::numeric_limits<long>::max();
      for (const EventRecord* p : passing) passleft = passesleft = std::min(passleft, p->left);
    }
    if (passleft <= 1) {
      handpasses();  // the event test reads the counts
      return false;
    }
    --passleft;
    return true;
  }
  void unpass() { ++passleft; }
  // The passes counted at `passat` taken off its events' counts.
  void handpasses() {
    if (passat && passleft != passesleft) {
      for (EventRecord* p : passing) p->left -= passesleft - passleft;
      passesleft = passleft;
    }
  }

  // The step record's turn of an entry while the loop is quiet and no event is due there,
  // taken by a short way where it can be: a plain line of the top frame's function, a call
  // whose frame waits and its return in the loop itself, other calls and returns after a sync
  // (`quickturn`); `stops` (with `SourceRun::stopped` set) when it stops the run, `left` (after
  // a sync) for the step record's turn. `irq`: an interrupt may be ready (the loop is to look).
  [[gnu::always_inline]] Quick shortturn(const AddressEntry& e, bool irq) {
    const Turn turn = e.turn;
    if (turn == Turn::line && e.step->func == topfunc) {
      // A plain line of the top frame's function only moves the frame (the function's first
      // line is settled: a run that only goes on leaves no entry line). A waiting frame not
      // made yet takes it when it is made.
      FrameRecord* frame = lineframe;
      if (!frame) {
        if (leafnext->pass(e.group->lineplace)) return Quick::taken;
        frame = &leafframe();
      }
      Frames::place(*frame, e.group->lineplace);
      return Quick::taken;
    }
    if (turn == Turn::leaf && leafcall(e, irq)) return Quick::taken;
    if (turn == Turn::ret && leaf && leafreturn(e, irq)) return Quick::taken;
    if (turn == Turn::locals && e.step->func == topfunc) {
      // Where the function has stored its arguments: its locals are in place, at the frame
      // base that its code set, and the frame moves to the line there (`Frames::enter`). A
      // waiting frame not made yet takes them when it is made.
      if (!lineframe) {
        if (leafnext->pass(e.group->lineplace, getframebase(cpu))) return Quick::taken;
        leafframe();
      }
      lineframe->haslocals = true;
      lineframe->framebase = getframebase(cpu);
      Frames::place(*lineframe, e.group->lineplace);
      return Quick::taken;
    }
    sync();
    const Quick taken = quickturn(e);
    if (taken == Quick::stops) r.stopped = true;
    return taken;
  }

  // A call or a return taken by its own way (after a sync), or left to the step record's
  // turn; a call taken stops the run where the run does more than go on.
  [[gnu::noinline]] Quick quickturn(const AddressEntry& e) {  // out of line: the loop keeps its registers
    forgetleaves();  // a return closes a timing record
    pushleaf();
    if ((e.turn == Turn::call || e.turn == Turn::leaf) && quickcall(e)) {
      if (!stillidle()) return Quick::stops;
      d.frames.setentryline(nullptr);
      return Quick::taken;
    }
    if (e.turn == Turn::ret && quickreturn(e)) {
      returned();
      return Quick::taken;
    }
    return Quick::left;
  }

  // A call, as the step record's turn would take it when nothing in the way calls for its
  // tests (false then, with nothing done): the frame timing, the frame pushed and told, the
  // new frame at the call's first line (its placement made once with the index).
  bool quickcall(const AddressEntry& e) {
    DebugRecord* start = e.step;
    FuncRecord* fn = start->func;
    if (fn->activity == 0 || (e.flags & afsecond) || irqready(d.core)) return false;
    std::uint16_t sp = fullsp(d.core);
    if (topfunc == fn && topframe->entrysp == sp) return false;  // no new frame: as `Frames::push`
    timetop(handturn());
    if (owes(fn)) pay();
    ++fn->callcount;
    const RecordGroup& g = *e.group;
    fn->timing.push_back({0, 0});
    // The entry is told when something reads the window, if the call has not returned by
    // then, with the arguments' values at the call.
    keeppopped();
    d.frames.newframe(start, sp, topframe, false);
    topframe = d.frames.current();
    keepuntold();
    const std::uint16_t framebase = topframe->framebase;
    *topframe = g.entry;
    topframe->entrysp = sp;
    topframe->framebase = framebase;
    lineframe = topframe;
    topfunc = fn;
    if (g.line) d.frames.setentryline(g.line);  // a start without its first line leaves it
    return true;
  }

  // A return, as the step record's turn would take it: the frame timing closed, the frame
  // popped.
  bool quickreturn(const AddressEntry& e) {
    FuncRecord* fn = e.step->func;
    if (fn->activity == 0 || d.frames.exitpending() || irqready(d.core)) return false;
    timetop(handturn());
    leafpopped = false;  // the frame popped last is this one now
    if (d.frames.haspopped()) d.frames.freepopped();  // kept for the next push
    // The top frame's share of the owed totals now; the frames below keep theirs owed.
    const std::size_t top = d.frames.size() - 1;
    if (owed != 0 && oweddepth == top) {
      if (top == 0) {
        pay();
      } else {
        if (auto& timing = topframe->func->timing; !timing.empty()) timing.back().second += owed;
        oweddepth = top - 1;
      }
    }
    if (owes(fn)) pay();
    Frames::closetiming(fn);
    // `Frames::pop`'s tests: a top frame, no exit pending, no interrupt. An entry never told
    // goes untold.
    const bool told = untold.empty();
    if (!told) untold.pop_back();
    d.frames.drop(*topframe, told);
    return true;
  }

  // The frame of a call whose frame waits: pushed as the call would have pushed it, with the
  // caller's cycles up to the call and the function's since (`timetop`), before anything but
  // the function's plain lines and its return.
  void pushleaf() {
    if (!leaf) return;
    timetop(handturn());  // the caller's, counted up to the call by the last sync
    leaf = false;
    FrameRecord& frame = leafnext->make();
    FuncRecord* fn = frame.func;
    if (owes(fn)) pay();
    fn->timing.push_back({0, 0});
    keeppopped();
    topframe = d.frames.pushcopy(frame);
    lineframe = topframe;
    untold.push_back(leafnext->kept);
    const std::uint32_t now = *time;
    timetop(now - leafstart);
    last = now;
  }

  // The frame popped last, when a call whose frame waited returned last: kept as `Frames::pop`
  // would have kept it.
  void keeppopped() {
    if (!leafpopped) return;
    leafpopped = false;
    d.frames.poppedcopy(leafnext->other->make());
  }

  SourceRun& r;
  Debugger& d;
  // The debugger's core, reached apart from `d`: the loop keeps it alone in a register.
  Core& cpu;
  int* const pumps;
  const std::uint32_t* time;
  std::uint32_t last = 0;        // the time cell's last reading
  std::uint32_t cycles = 0;      // the frame timing not yet handed on
  std::uint32_t leafcycles = 0;  // of the leaves that returned since the last sync
  std::uint32_t leafstart = 0;   // the time cell at the call of the leaf whose frame waits
  int pumped = 0;                // interrupts taken
  FrameRecord* topframe = nullptr;
  FrameRecord* lineframe = nullptr;  // the frame that a plain line of `topfunc` moves: a leaf's or the top
  FuncRecord* topfunc = nullptr;
  // The entry flags that keep a turn from the short ways: the events' while the loop is quiet
  // (a call's frame may wait, the run only goes on), all while it is not.
  std::uint16_t noquick = 0xFFFF;
  // The flags of an entry met by `Core::looks` that call for its step record's turn alone,
  // which `shortturn` takes at once: the step flag while the loop is quiet (nothing else met:
  // no request to look, the entry in the profile's list, no event flagged), else none.
  static constexpr std::uint16_t noflags = 0xFFFF;  // more than `looks` ever holds
  std::uint16_t quickonly = noflags;
  // Those that call for the step record's turn after the test of the break events, where
  // only they are flagged (`passby`) while the loop is quiet, else none.
  std::uint16_t countonly = noflags;
  bool leafok = false;         // calls' frames may wait: no chronology, no step over calls, no exit pending
  std::uint32_t owed = 0;      // cycles owed to the totals of frames 0 to `oweddepth`
  std::size_t oweddepth = 0;
  // The entries of the newest frames not told to the stack window, oldest first.
  std::vector<EntryCapture> untold;
  // The break events that pass at the entry `passat` (`passby`), and the fewest passes left
  // to any of them: less the passes counted and not yet taken off their counts, and as the
  // counts hold them (`handpasses`).
  const AddressEntry* passat = nullptr;
  std::vector<EventRecord*> passing;
  long passleft = 0, passesleft = 0;
  // A call whose frame waits: its start's group (whose placement is the frame's, and whose
  // adjustment of the stack pointer the frame base), its stack pointer; its frame once made.
  struct Leaf {
    Leaf* other = nullptr;  // the other slot
    const RecordGroup* group = nullptr;
    std::uint16_t sp = 0;
    bool made = false;
    FrameRecord frame;
    EntryCapture kept;  // what the stack window's line of the call reads
    // The lines and the locals record of its function reached before the frame was made, in
    // order (a few; the frame is made at the next): a line's placement, or the locals
    // record's, where the locals are in place at the frame base `base`.
    struct Passed {
      const Placement* at;
      std::uint16_t base;
      bool locals;
    };
    static constexpr std::uint8_t mostpassed = 4;
    std::array<Passed, mostpassed> passed;
    std::uint8_t npassed = 0;
    std::uint16_t base() const { return static_cast<std::uint16_t>(sp + group->entryadjust); }
    // A line passed (a locals record with its frame base), kept for `make`; false where as
    // many are kept as can be.
    bool pass(const Placement& at) {
      if (npassed == mostpassed) return false;
      passed[npassed++] = {&at, 0, false};
      return true;
    }
    bool pass(const Placement& at, std::uint16_t localsbase) {
      if (npassed == mostpassed) return false;
      passed[npassed++] = {&at, localsbase, true};
      return true;
    }
    FrameRecord& make() {
      if (!made) {
        frame = group->entry;
        frame.entrysp = sp;
        frame.framebase = base();
        for (std::uint8_t i = 0; i < npassed; ++i) {
          if (passed[i].locals) {
            frame.haslocals = true;
            frame.framebase = passed[i].base;
          }
          Frames::place(frame, *passed[i].at);
        }
        made = true;
      }
      return frame;
    }
  };
  bool leaf = false;           // a call's frame waits in `*leafnext`; `topfunc` is its function
  // The functions and cycles of the last leaf returns of two functions, while no other
  // timing record was closed.
  struct LastLeaf {
    const FuncRecord* func = nullptr;
    std::uint32_t cycles = 0;
  };
  LastLeaf lastleaves[2];
  void forgetleaves() { lastleaves[0].func = lastleaves[1].func = nullptr; }
  bool leafpopped = false;     // the frame popped last is the other leaf's, not yet kept
  Leaf leaves[2];
  Leaf* leafnext = &leaves[0];
};

const AddressEntry* SourceRun::runquick(const AddressEntry* at, int* pumps) {
  QuickLoop loop(*this, pumps);
  return loop.run(at);
}

DebugRecord* RunControl::source() {
  std::optional<bool> begun = begin();
  if (!begun) return nullptr;
  if (leftoutermost) {  // a pending exit was the outermost function's
    d.core.mem.accesson = false;
    return nullptr;
  }
  DebugRecord* record = SourceRun(d, *begun).run();
  d.handprofile();
  d.frames.flushtiming();
  if (tracesrc && record) traceline(d.funcrecat(record->loc));
  d.core.mem.accesson = false;
  d.frames.select(d.frames.top());
  elapsed = getcycles(d.core, 0) - runstart;
  return record;
}

DebugRecord* RunControl::instr() {
  if (!d.services.windowshown(GuiWindow::disassembly)) d.services.request(GuiRequest::toggledisassembly, 0);
  std::optional<bool> begun = begin();
  if (!begun) return nullptr;
  bool firstafterexit = *begun;
  d.services.runpump();
  executeone(firstafterexit, entryat(d, d.core.regs.pc));
  d.handprofile();
  d.frames.flushtiming();
  std::uint16_t pc = d.core.regs.pc;
  EventRecord* hit = testevents();
  d.core.mem.accesson = false;
  d.services.runpump();
  // A frame that waits at its function's end goes once its return has run (an interrupt may
  // come first, or the instructions that put the run-time cells back).
  const bool returned = d.frames.popreturns();
  DebugRecord* record = d.funcrecat(pc);
  if (!record) {
    // Where no code record is, a function's end at the PC waits for its return.
    d.frames.stopoff(steprecat(pc));
    // Back in the middle of a line: the caller stands at the line that goes on there.
    DebugRecord* line = d.linerecat(pc);
    if (const FrameRecord* top = d.frames.top();
        returned && line && top && top->linerec && line != top->linerec && line->func == top->func)
      d.frames.enter(line);
  } else {
    if (tracesrc) traceline(record);
    RecordIt at = d.iteratorof(record);
    DebugRecord *start = nullptr, *line = nullptr, *end = nullptr;
    for (RecordIt r = at; r != d.debug.records().end() && r->loc == record->loc; ++r) {
      if (r->kind == debuginfo::kFuncStart && !start) start = &*r;
      if (r->kind == debuginfo::kLine && !line) line = &*r;
      if (r->kind == debuginfo::kFuncEnd && !end) end = &*r;
    }
    if (start || line) {
      d.frames.enter(record);
    } else if (!end) {
      d.frames.enter(record);
      if (record->func && record->func->activity == 0) record->func->activity = 2;
    } else {
      d.frames.popreturned(record->func);
      d.frames.reachend(end);
    }
  }
  if (hit) reportevent(*hit);
  elapsed = getcycles(d.core, 0) - runstart;
  if (d.services.windowshown(GuiWindow::registers)) d.refreshregs();
  d.frames.select(d.frames.top());
  return record;
}

void RunControl::refreshdata() {
  d.services.request(GuiRequest::memoryupdate, 0);
  if (d.services.windowshown(GuiWindow::registers)) d.refreshregs();
  d.services.request(GuiRequest::updatecallbacks, 4);
}

}  // namespace kiv
