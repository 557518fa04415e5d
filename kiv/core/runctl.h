// Run control (runctl.cpp): the run commands' modes, the run driver, the source-level loop and
// the one-instruction step, and the temporary events that a run's argument places. The part
// owns the run's state: its modes (step or go, source or instructions, over calls, traces,
// animation), its counts, the nesting of runs inside event blocks, the stop request and the
// time a run started; the debugger reaches it by `Debugger::run`. The commands (`go`, `step`
// ...) are thin members of the debugger that hand the text to the part with their mode.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kiv {

class Debugger;
struct AddressEntry;
struct DebugRecord;
struct EventRecord;
struct FuncRecord;
struct PosSpec;
struct RunMode;

class RunControl {
 public:
  explicit RunControl(Debugger& d) : d(d) {}
  RunControl(const RunControl&) = delete;
  RunControl& operator=(const RunControl&) = delete;

  // A run command: its mode set, then the run of its argument (a count, a place to stop at
  // or an expression).
  const char* start(const char* p, const RunMode& mode);
  // The step mode and the counts of a run back to those of no run.
  void resetmode();
  // The memory and register windows and the extensions told that the target's data changed.
  void refreshdata();
  // The record at which the source loop looks at an address; none before the index is built.
  DebugRecord* steprecat(std::uint16_t address);

  // The stop request: set by the window thread (Stop, Esc) while a run started by the start
  // command goes on a thread of its own, by the extensions and by `stop`; a run clears it.
  // A request also asks the source-level loop to look (`Core::look`).
  void stop(bool on = true);
  bool stopping() const { return stopflag; }
  // A load is in progress (the loader sets it): `status` tells it, `quit` then stops, and the
  // frame's reload waits.
  bool running() const { return runningflag; }
  void setrunning(bool on) { runningflag = on; }
  void setanimate(bool on) { animate = on; }
  // Runs open: 0 outside a run, more inside the event blocks of a run.
  int nest() const { return runnest; }
  bool stepping() const { return stepmode; }
  void tracesoff() { tracesrc = traceinstr = false; }
  // The next run steps by source lines (the reset's and the load's).
  void sourcemode() { instrmode = false; }
  // The cycle count at which the run started ($time counts from it) and the cycles since.
  void setstarttime(std::uint32_t cycles) { runstart = cycles; }
  std::uint32_t elapsedtime() const { return elapsed; }
  std::uint64_t instructions() const { return executed; }  // executed by the run loops
  // The calls that `ostep` and `finish` step over, counted by the frame pushes and pops.
  bool countingcalls() const { return overflag; }
  void called() { ++calldepth; }
  // Whether the frame of code that is off at a depth of the stack (1: the oldest) is the one
  // that `finish` started in: its return ends the step as a C function's does, though the
  // calls of such code are not counted.
  bool finishesat(std::size_t depth) const { return depth == finishdepth; }
  // A frame popped while calls are counted; `outermost` when it was the last one.
  void returned(const FuncRecord* outermost) {
    if (calldepth > 0) --calldepth;
    if (outermost) leftoutermost = outermost;
  }

 private:
  friend class SourceRun;
  friend class QuickLoop;

  const char* target(const char* text);
  bool placebreak(const PosSpec& spec, const char* start, const char*& cursor);
  void traceline(const DebugRecord* record);
  std::optional<bool> begin();
  DebugRecord* source();
  DebugRecord* instr();
  void executeone(bool firstafterexit, const AddressEntry& at);
  void illegal(std::uint16_t address);
  void traceinstruction(std::uint16_t address);
  EventRecord* testevents();
  bool codepasses(const EventRecord& e, const DebugRecord* line, std::uint16_t pc);
  bool codepassing(std::uint16_t pc, std::vector<EventRecord*>& passing);
  DebugRecord* exactlineat(std::uint16_t pc);
  const EventRecord* reportevent(EventRecord& e);
  const EventRecord* turnevent();
  const EventRecord* runevent(EventRecord& e);
  void leaveoutermost(const FuncRecord& fn);

  Debugger& d;
  bool runningflag = false;
  int runloops = 0;  // run loops open, one inside another's event block
  // Atomic: a run on the start command's thread sees the window thread's request.
  std::atomic<bool> stopflag = false;
  bool stepmode = true;
  bool goflag = false;
  bool instrmode = false;
  bool overflag = false;
  std::uint16_t calldepth = 0;
  std::size_t finishdepth = 0;  // see `finishesat`; 0: none
  bool tracesrc = false, traceinstr = false;
  bool animate = false;
  std::uint32_t runcount = 0, requested = 0, stepnumber = 0;
  int runnest = 0;
  std::uint32_t runstart = 0, elapsed = 0;
  std::uint64_t executed = 0;
  // The function of the outermost frame, popped while a step went over calls (`ostep`,
  // `finish`): main returning to the start-up code, which calls it again. The step stops
  // after the return, as no line of a caller comes.
  const FuncRecord* leftoutermost = nullptr;
  // The core's access tests run while a run goes on; with no access breakpoint they can find
  // nothing, so they are skipped then.
  bool accesstests = false;
};

}  // namespace kiv
