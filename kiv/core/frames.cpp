// The shadow call stack: one frame per activation of a function, pushed when the PC reaches
// a function's start record (or any record of a function that is off) and popped when it
// passes the function's end; with it the call counts and the cycles per function.
//
// `enter` brings the stack in step with the record the PC reached and says whether that
// record is a place where a source step stops. Frames are kept for the main context only.
// The cycles of the instructions run between two changes of the stack are gathered and
// handed to the frames' functions at once (`flushtiming`): they go to the same functions.
// Every push and pop is told to the stack window, which keeps one line per frame.
#include <algorithm>

#include "isa/hc05.h"
#include "kiv/base/dataconv.h"
#include "kiv/base/messages.h"
#include "kiv/base/registers.h"
#include "kiv/base/semantics.h"
#include "kiv/core/debugger.h"

namespace kiv {
void Debugger::pcchanged() {
  std::uint16_t pc = getpc(core);
  frames.setentryline(nullptr);
  if (pc < recordat.size())
    for (RecordIt r = recordat[pc]; r != debug.records().end() && r->loc == pc; ++r)
      if (r->kind == debuginfo::kFuncStart && !r->funcname.empty()) {
        frames.enter(&*r);
        break;
      }
  frames.select(frames.top());
}

int Frames::enter(DebugRecord* record, const RecordGroup* stepgroup) {
  if (!record) return 0;
  // The records from this one on at its address: from the index for the record a source
  // step looks at (the loops' usual case, where the loop may hand the group on), else from
  // the list.
  RecordGroup walked;
  const RecordGroup* group = stepgroup;
  bool indexed = true;
  if (!group) {
    indexed = record->loc < d.addrindex.size() && d.addrindex[record->loc].step == record;
    if (indexed) {
      group = d.addrindex[record->loc].group;
    } else {
      RecordIt at = d.iteratorof(record);
      if (at == d.debug.records().end()) return 0;
      walked = d.groupfrom(at);
      group = &walked;
    }
  }
  DebugRecord *start = group->start, *line = group->line, *end = group->end, *locals = group->locals;
  // The frames whose calls have returned go. The same activation back at the end it waits
  // at (an interrupt came before its return) has its timing closed.
  popreturns();
  const FrameRecord* newest = top();
  const bool closed = end && newest && newest->ended == end;
  popreturned(record->func);
  if (record->func && record->func->activity == 0 && !record->func->cfunction()) {
    // Code that is off (an assembler module) is entered at whatever record the PC reached,
    // for the step that stands in it.
    if (push(record)) {
      justentered = true;
      setlinerange(record);
      justentered = false;
    }
    return 1;
  }
  int result = 0;
  bool entered = false;
  if (start && !start->funcname.empty() && start->func) {
    ++start->func->callcount;
    flushtiming();
    start->func->timing.push_back({0, 0});
    if (push(start)) {
      setlinerange(start);
      entered = true;
      result = 1;
    }
  }
  if (locals && top()) {
    top()->haslocals = true;
    top()->framebase = getframebase(d.core);
  }
  if (line) {
    entry = entered ? line : nullptr;
    setlinerange(line);
    ++result;
  }
  if (end && end->loc == d.core.regs.pc) {
    flushtiming();
    if (end->func && !closed) closetiming(end->func);
    // Where the end's instruction returns the frame goes here; where instructions come
    // between (an interrupt function that puts back the run-time cells after its end) it waits
    // for the return.
    if (result != 0)
      exitwait = true;
    else if (!returnsat(end->loc))
      reachend(end, true);
    else if (!close(end))
      ++result;
  }
  return result;
}

void Frames::closetiming(FuncRecord* fn) {
  if (fn->timing.empty()) return;
  auto [own, total] = fn->timing.back();
  if (fn->minown == 0 || fn->minown > own) fn->minown = own;
  if (own > fn->maxown) fn->maxown = own;
  if (fn->mintotal == 0 || fn->mintotal > total) fn->mintotal = total;
  if (total > fn->maxtotal) fn->maxtotal = total;
  fn->timing.pop_back();
}

// The first function end record at the PC, none where there is none.
DebugRecord* Frames::endatpc() const {
  if (std::uint16_t pc = getpc(d.core); pc < d.recordat.size())
    for (RecordIt r = d.recordat[pc]; r != d.debug.records().end() && r->loc == pc; ++r)
      if (r->kind == debuginfo::kFuncEnd) return &*r;
  return nullptr;
}

// The exit of the function whose end is at the PC; code of the second context has no frames,
// so its exits pop nothing.
int Frames::finish() { return close(endatpc()); }

// The exit of the function of an end record (none: of the main context).
int Frames::close(const DebugRecord* end) {
  int context = end && end->func && end->func->file ? end->func->file->context : 0;
  clearexit();
  return context == 0 ? pop() : 1;
}

void Frames::exitwaits() {
  clearexit();
  if (DebugRecord* end = endatpc()) reachend(end, true);
}

void Frames::stopoff(DebugRecord* end) {
  popreturns();
  popreturned(nullptr);
  if (end && end->kind == debuginfo::kFuncEnd) reachend(end);
}

void Frames::reachend(DebugRecord* end, bool timed) {
  flushtiming();
  popreturns();
  FrameRecord* newest = top();
  FuncRecord* fn = end->func;
  // The end of another function than the top frame's stands where the PC is not in that
  // function: after a function that never returns, at the code that follows it.
  if (!newest || !fn || newest->func != fn || !fn->cfunction() || d.addrctx(end->loc) != 0) return;
  // Met again by the same activation (an interrupt came before its return): closed before.
  if (!timed && newest->ended != end) closetiming(fn);
  waitreturn(*newest, end);
}

int Frames::popreturns() {
  const std::uint16_t sp = fullsp(d.core);
  int result = 0;
  for (FrameRecord* newest = top(); waiting != 0 && newest && newest->entrysp < sp && newest->func->cfunction(); newest = top()) {
    flushtiming();
    // A call that returned before its end record was reached (assembly inside it returned):
    // its timing closes with it.
    if (!newest->ended) closetiming(newest->func);
    if (popped) freepopped();
    drop(*newest);
    result = 1;
  }
  return result;
}

bool Frames::returnsat(std::uint16_t address) const {
  static constexpr int rts = isa::findinstruction(isa::m_rts, isa::am_inherent);
  static constexpr int rti = isa::findinstruction(isa::m_rti, isa::am_inherent);
  static_assert(rts >= 0 && rti >= 0);
  const std::uint8_t op = d.core.mem.getpage(address).data[address & 0x1FF];
  return op == isa::kInstructions[rts].opcode || op == isa::kInstructions[rti].opcode;
}

DebugRecord* Frames::newestend() const {
  for (auto f = stack.rbegin(); f != stack.rend(); ++f)
    if ((*f)->ended) return (*f)->ended;
  return nullptr;
}

bool Frames::returned(const FrameRecord& frame, const FuncRecord* at) const {
  const FuncRecord* fn = frame.func;
  return fn && fn != at && !fn->cfunction() && fn->activity != 1 && fullsp(d.core) > frame.entrysp;
}

// Code that is off has no end record: its frame goes when the PC reaches other code with the
// stack pointer above the one it was made at, a return (only calls, returns and interrupts
// move the 68HC05's stack pointer). Assembly code that a step entered is off again once none
// of its frames is left, as after a go.
void Frames::popreturned(const FuncRecord* at) {
  for (FrameRecord* newest = top(); newest && returned(*newest, at); newest = top()) {
    FuncRecord* fn = newest->func;
    if (!pop()) break;
    if (fn->name == "." && fn->onstack == 0) fn->activity = 0;
  }
}

// A new frame at the function's first line; the caller places it at the record reached.
int Frames::push(DebugRecord* record) {
  flushtiming();
  if (!record->func || d.addrctx(record->loc) != 0 || irqready(d.core)) return 0;
  std::uint16_t sp = fullsp(d.core);
  FrameRecord* newest = top();
  if (newest && newest->func == record->func && newest->entrysp == sp) return 0;
  newframe(record, sp, newest);
  return 1;
}

int Frames::pop() {
  flushtiming();
  FrameRecord* newest = top();
  if (!newest) {
    d.puterror({msgtext(Text::exitingnotcalled), msgtext(Text::codebroken), "\n", msgtext(Text::targetlabel), "0", msgtext(msgstrikekey), "\n"});
    return 0;
  }
  if (irqready(d.core)) return 0;
  if (exitwait && fullsp(d.core) == newest->entrysp) return 0;
  if (popped) freepopped();
  drop(*newest);
  return 1;
}

void Frames::repush() {
  ++popped->func->onstack;
  if (popped->ended) ++waiting;
  stack.push_back(std::move(popped));
  cur = top();
  d.pushframeentry(*cur);
}

void Frames::clear(bool tell) {
  if (tell)
    for (std::size_t n = stack.size(); n-- > 0;) d.services.dropframeentry(0);
  for (const auto& frame : stack)
    if (frame->func) --frame->func->onstack;
  stack.clear();
  waiting = 0;
  cur = nullptr;
}

void Frames::discard() {
  clear(true);
  popped.reset();
  entry = nullptr;
}

void Frames::reset() {
  for (auto& f : stack)
    if (f->func->name == ".") f->func->activity = f->func->activity2 = 0;
  discard();
  exitwait = false;
  justentered = false;
}

void Frames::handtiming() {
  std::uint32_t cycles = pendingcycles;
  pendingcycles = 0;
  if (stack.empty()) return;
  FuncRecord* fn = stack.back()->func;
  fn->cycles += cycles;
  if (!fn->timing.empty()) {
    fn->timing.back().first += cycles;
    fn->timing.back().second += cycles;
  }
  for (std::size_t i = stack.size() - 1; i-- > 0;)
    if (!stack[i]->func->timing.empty()) stack[i]->func->timing.back().second += cycles;
}

// Whether a frame is the place a position names: its file, its function, a variable it holds
// and its line, as far as the position gives them.
bool Frames::matches(const FrameRecord& frame, const PosSpec& spec) const {
  const FuncRecord* fn = frame.func;
  if (!fn) return false;
  if (!spec.file.empty() && (!fn->file || fn->file->name != spec.file)) return false;
  if (!spec.function.empty() && fn->name != spec.function) return false;
  if (!spec.name.empty() &&
      std::none_of(fn->vars.begin(), fn->vars.end(), [&](const VarRecord& v) { return v.name == spec.name; }))
    return false;
  if (spec.hasline) return frame.line == static_cast<std::uint32_t>(spec.line);
  return true;
}

std::size_t Frames::indexof(const FrameRecord* frame) const {
  for (std::size_t i = 0; i < stack.size(); ++i)
    if (stack[i].get() == frame) return i;
  return stack.empty() ? 0 : stack.size() - 1;
}

// Moves the current frame: 'b' the newest, 't' the oldest, 'u' to its caller (with a
// position, on to the first caller that matches it), 'd' to the frame it called (with a
// position, on until one matches or the newest is reached).
void Frames::navigate(char letter, const PosSpec& spec) {
  if (stack.empty()) return;
  std::size_t at = indexof(cur);
  bool valid = spec.kind != PosSpec::Kind::none;
  switch (letter) {
    case 'b':
      at = stack.size() - 1;
      break;
    case 't':
      at = 0;
      break;
    case 'u':
      if (at > 0) --at;
      if (valid)
        for (std::size_t i = at + 1; i-- > 0;)
          if (matches(*stack[i], spec)) {
            at = i;
            break;
          }
      break;
    case 'd':
      do {
        if (at + 1 < stack.size()) ++at;
      } while (valid && at + 1 < stack.size() && !matches(*stack[at], spec));
      break;
    default:
      d.puterror(msgtext(Text::frameusage));
      return;
  }
  cur = stack[at].get();
}

}  // namespace kiv
