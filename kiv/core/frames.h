// The shadow call stack (frames.cpp): one frame per activation of a C function of the main
// context, pushed when the PC reaches a function's start record and popped when it passes
// the function's end. The part owns the stack, the frame that the commands and windows look
// at (`current`), the popped frame kept for the next push, the function exit and the first
// line that the next step settles, and the frame timing's gathered cycles; the debugger
// reaches it by `Debugger::frames`. Run control moves it as the PC reaches records
// (runctl.cpp); the commands, the evaluator and the windows read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace kiv {

class Debugger;
struct DebugRecord;
struct FuncRecord;
struct PosSpec;
struct RecordGroup;

struct FrameRecord {
  FuncRecord* func = nullptr;
  DebugRecord* linerec = nullptr;
  bool haslocals = false;
  std::uint32_t line = 0, column = 0, endline = 0, endcolumn = 0;
  std::uint16_t entrysp = 0;
  std::uint16_t framebase = 0;  // base of the function's arguments and locals
  // The function's end record, once the call has reached it and waits for its return (its
  // timing closed): the frame goes when the stack pointer is above `entrysp`.
  DebugRecord* ended = nullptr;
};

// What the stack window's line of a call reads, kept at the call so that the line can be made
// when something reads the window (`Debugger::captureentry`, `Debugger::tellentry`): the
// frame as the call made it, the registers A and X, and the bytes of the arguments.
struct EntryCapture {
  static constexpr std::size_t most = 32;  // bytes kept; a function whose arguments need more is told at once
  FrameRecord frame;
  std::uint8_t a = 0, x = 0;
  std::array<std::uint8_t, most> bytes{};
};

// The statement that starts at a line record, as a frame that reaches the record takes it
// (`Frames::place`): computed once per record where the run loops place frames at it often.
struct Placement {
  DebugRecord* record = nullptr;
  std::uint32_t line = 0, column = 0, endline = 0, endcolumn = 0;
};

class Frames {
 public:
  explicit Frames(Debugger& d) : d(d) {}
  Frames(const Frames&) = delete;
  Frames& operator=(const Frames&) = delete;

  // The stack, oldest first; the newest is `top`.
  auto begin() const { return stack.begin(); }
  auto end() const { return stack.end(); }
  auto rbegin() const { return stack.rbegin(); }
  auto rend() const { return stack.rend(); }
  bool empty() const { return stack.empty(); }
  std::size_t size() const { return stack.size(); }
  const std::unique_ptr<FrameRecord>& operator[](std::size_t i) const { return stack[i]; }
  FrameRecord* top() const { return stack.empty() ? nullptr : stack.back().get(); }

  // The frame that the commands, the evaluator and the windows look at: the top after a run
  // or a reset, moved by `navigate`.
  FrameRecord* current() const { return cur; }
  void select(FrameRecord* frame) { cur = frame; }
  // The position of a frame (oldest 0); the newest when it is not there.
  std::size_t indexof(const FrameRecord* frame) const;
  bool matches(const FrameRecord& frame, const PosSpec& spec) const;
  // Moves the current frame by a letter of the `up`/`down` family ('b', 't', 'u', 'd').
  void navigate(char letter, const PosSpec& spec);

  // ---- following the PC ----
  // Brings the stack in step with the record the PC reached; whether that record is a place
  // where a source step stops. `stepgroup`: the index's group of the record, when it is the
  // step record at its address.
  int enter(DebugRecord* record, const RecordGroup* stepgroup = nullptr);
  // The exit of the function whose end is at the PC.
  int finish();
  int close(const DebugRecord* end);
  // A run that stops where no line starts: the frames of code that is off that have returned
  // go, and the end of the top frame's C function at the PC (`end`, none where there is
  // none) waits for its return (`reachend`).
  void stopoff(DebugRecord* end);
  // The end of the top frame's C function reached where the run does not pop it at once (a
  // stop there, a block, an instruction step, an end that stands before the instructions
  // that return): the call's timing closed (`timed`: closed already), and the frame kept
  // until its return.
  void reachend(DebugRecord* end, bool timed = false);
  // While a frame waits for its return: the frames of C functions whose calls have returned
  // popped, the stack pointer being above the one each was made at (only calls, returns and
  // interrupts move the 68HC05's stack pointer). 1 when a frame was popped. Whatever way a
  // run reaches a function's end, the frame goes by its return; the loops look after every
  // instruction while a frame waits.
  int popreturns();
  // Whether the instruction at an address returns (rts, rti): a frame whose end record stands
  // there may go at the end record, as nothing can come between (an interrupt excepted,
  // which the loops put the frame back for).
  bool returnsat(std::uint16_t address) const;
  // Whether a frame of code that is off (not a C function, not switched on) has returned:
  // the PC is at a record of another function with the stack pointer above the frame's.
  bool returned(const FrameRecord& frame, const FuncRecord* at) const;
  // The frames of code that is off that have returned, popped (`at`: the function of the
  // record at the PC, none where there is none).
  void popreturned(const FuncRecord* at);
  int push(DebugRecord* record);
  // The frame that `push` pushes once its tests passed: SP `sp`, over `top`. Inline, as
  // `drop`: the source loop pushes and pops by them at every call and return. `tell` false:
  // the stack window is not told (the source loop tells it later, or never when the frame is
  // popped before anything reads the window).
  void newframe(DebugRecord* record, std::uint16_t sp, FrameRecord* top, bool tell = true);
  int pop();
  // The top frame `top` popped, once `pop`'s tests passed and no popped frame is kept.
  void drop(FrameRecord& top, bool tell = true);
  // The frame of a call that the source loop let wait (a call of a C function, neither
  // over a step nor with the chronology on): pushed as it is when something else comes
  // (`pushcopy`, the new top), or kept as the frame popped last when its return comes first
  // (`poppedcopy`). Neither is told to the stack window.
  // Inline: the source loop's quick turns call them at every such call.
  FrameRecord* pushcopy(const FrameRecord& frame);
  void poppedcopy(const FrameRecord& frame) {
    std::unique_ptr<FrameRecord> made = spare ? std::move(spare) : std::make_unique<FrameRecord>();
    *made = frame;
    if (popped) spare = std::move(popped);
    popped = std::move(made);
    cur = top();
  }
  // A frame put on top as it is; the stack window is not told.
  void pushback(std::unique_ptr<FrameRecord> frame);
  // The frame popped last put back on top and told to the stack window (an interrupt came
  // before the return that popped it had its turn).
  void repush();
  bool haspopped() const { return popped != nullptr; }
  // The frame popped last freed: kept for the next push.
  void freepopped() { spare = std::move(popped); }
  // The timing record of a call that ends closed: the extremes updated, the record popped.
  static void closetiming(FuncRecord* fn);
  // The line range of the top frame from a record reached.
  void setlinerange(DebugRecord* record);
  // `setlinerange` once the frame and the record are known to be of the main context.
  void placeline(FrameRecord& frame, DebugRecord* record) { place(frame, placement(record), justentered); }
  static constexpr std::uint32_t wholeline = 1024;  // the end column of a statement of several lines
  static Placement placement(DebugRecord* record);
  // A frame at a record: the statement that starts there, but a record at the start of the
  // frame's line leaves the statement as it is (and gives a frame without one its end), and
  // a function just `entered` is not moved forward.
  static void place(FrameRecord& frame, const Placement& at, bool entered = false) {
    frame.linerec = at.record;
    if (at.column == 0 && at.line == frame.line) {
      if (frame.endline == 0) frame.endline = at.endline;
      return;
    }
    if (!entered || at.line <= frame.line) {
      // The four in one copy: the run loops place a frame at every line.
      static_assert(offsetof(FrameRecord, endcolumn) - offsetof(FrameRecord, line) == 3 * sizeof(std::uint32_t) &&
                    offsetof(Placement, endcolumn) - offsetof(Placement, line) == 3 * sizeof(std::uint32_t));
      std::memcpy(&frame.line, &at.line, 4 * sizeof(std::uint32_t));
    } else {
      frame.endline = at.endline;
    }
  }

  // The end record of the newest frame that waits for its return (`reachend`), none when no
  // frame waits; and an exit that the start of the next run finishes (`exitpending`).
  DebugRecord* pendingend() const { return waiting != 0 ? newestend() : nullptr; }
  bool exitpending() const { return exitwait; }
  void clearexit() { exitwait = false; }
  // The exit that the start of the next run finishes, where the instruction at the PC does
  // not return: the frame waits for its return instead.
  void exitwaits();
  // The first line of a function just entered, which the next step settles.
  DebugRecord* entryline() const { return entry; }
  void setentryline(DebugRecord* line) { entry = line; }

  // The stack emptied and no frame current; with `tell` the stack window drops its entries.
  void clear(bool tell);
  // The stack dropped with the popped frame, the pending end and the first line (the debug
  // information goes); `reset` also the pending exit and the activity of the '.' functions.
  void discard();
  void reset();

  // The frame timing of an instruction: its cycles go to the functions of the frames. They
  // are gathered while the frames and timing records stay as they are, and handed out
  // (`flushtiming`) before anything changes or reads them.
  void timing(std::uint32_t cycles) { pendingcycles += cycles; }
  void flushtiming() {
    if (pendingcycles != 0) handtiming();
  }
  // The gathered cycles taken, for a caller that hands them out itself.
  std::uint32_t takecycles() {
    std::uint32_t c = pendingcycles;
    pendingcycles = 0;
    return c;
  }

 private:
  void handtiming();
  DebugRecord* newestend() const;
  DebugRecord* endatpc() const;
  // The frame waits for its return from the end record `end`.
  void waitreturn(FrameRecord& frame, DebugRecord* end) {
    if (!frame.ended) ++waiting;
    frame.ended = end;
  }

  Debugger& d;
  std::vector<std::unique_ptr<FrameRecord>> stack;
  FrameRecord* cur = nullptr;
  std::unique_ptr<FrameRecord> popped;  // the frame popped last
  std::unique_ptr<FrameRecord> spare;   // a freed frame, for the next push
  std::size_t waiting = 0;  // frames that wait for their return
  bool exitwait = false;
  DebugRecord* entry = nullptr;
  bool justentered = false;  // `enter` places a function that is off at the record reached
  std::uint32_t pendingcycles = 0;
};

}  // namespace kiv
