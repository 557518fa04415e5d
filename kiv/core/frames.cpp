// The shadow call stack: one frame per activation of a function, pushed when the PC reaches
// a function's start record (or any record of a function that is off) and popped when it
// passes the function's end; with it the call counts and the cycles per function.
//
// `enterframe` brings the stack in step with the record the PC reached and says whether that
// record is a place where a source step stops. Frames are kept for the main context only.
// The cycles of the instructions run between two changes of the stack are gathered and
// handed to the frames' functions at once (`flushtiming`): they go to the same functions.
// Every push and pop is told to the stack window, which keeps one line per frame.
#include <algorithm>

#include "kiv/base/dataconv.h"
#include "kiv/base/messages.h"
#include "kiv/base/registers.h"
#include "kiv/base/semantics.h"
#include "kiv/core/debugger.h"

namespace kiv {
void Debugger::pcchanged() {
  std::uint16_t pc = getpc(core);
  noline = !islineaddr(pc);
  entryline = nullptr;
  if (pc < recordat.size())
    for (RecordIt r = recordat[pc]; r != debug.records().end() && r->loc == pc; ++r)
      if (r->kind == debuginfo::kFuncStart && !r->funcname.empty()) {
        enterframe(&*r);
        break;
      }
  curframe = frametop();
}

int Debugger::enterframe(DebugRecord* record, const RecordGroup* stepgroup) {
  if (!record) return 0;
  // The records from this one on at its address: from the index for the record a source
  // step looks at (the loops' usual case, where the loop may hand the group on), else from
  // the list.
  RecordGroup walked;
  const RecordGroup* group = stepgroup;
  bool indexed = true;
  if (!group) {
    indexed = record->loc < addrindex.size() && addrindex[record->loc].step == record;
    if (indexed) {
      group = &groups[addrindex[record->loc].group];
    } else {
      RecordIt at = iteratorof(record);
      if (at == debug.records().end()) return 0;
      walked = groupfrom(at);
      group = &walked;
    }
  }
  auto [start, line, end, locals] = *group;
  if (!end && pendingend) {
    finishframe();
    pendingend = nullptr;
  }
  if (record->func && record->func->activity == 0) {
    // A function that is off is entered at whatever record the PC reached.
    if (pushframe(record)) {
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
    if (pushframe(start)) {
      setlinerange(start);
      entered = true;
      result = 1;
    }
  }
  if (locals && frametop()) {
    frametop()->haslocals = true;
    frametop()->framebase = getframebase(core);
  }
  if (line) {
    entryline = entered ? line : nullptr;
    setlinerange(line);
    ++result;
  }
  if (end && end->loc == core.regs.pc) {
    flushtiming();
    if (end->func) closetiming(end->func);
    // A function end that is the step record at its address is the first end there, the
    // one that `finishframe` would look for.
    if (result != 0)
      exitpending = true;
    else if (!(indexed && end == record && !pendingend ? closeframe(end) : finishframe()))
      ++result;
  }
  return result;
}

void Debugger::closetiming(FuncRecord* fn) {
  if (fn->timing.empty()) return;
  auto [own, total] = fn->timing.back();
  if (fn->minown == 0 || fn->minown > own) fn->minown = own;
  if (own > fn->maxown) fn->maxown = own;
  if (fn->mintotal == 0 || fn->mintotal > total) fn->mintotal = total;
  if (total > fn->maxtotal) fn->maxtotal = total;
  fn->timing.pop_back();
}

// The exit of the function whose end is pending (else the one at the PC); code of the second
// context has no frames, so its exits pop nothing.
int Debugger::finishframe() {
  const DebugRecord* end = pendingend;
  if (std::uint16_t pc = getpc(core); !end && pc < recordat.size())
    for (RecordIt r = recordat[pc]; r != debug.records().end() && r->loc == pc && !end; ++r)
      if (r->kind == debuginfo::kFuncEnd) end = &*r;
  return closeframe(end);
}

// The exit of the function of an end record (none: of the main context).
int Debugger::closeframe(const DebugRecord* end) {
  int context = end && end->func && end->func->file ? end->func->file->context : 0;
  exitpending = false;
  pendingend = nullptr;
  return context == 0 ? popframe() : 1;
}

// A new frame at the function's first line; the caller places it at the record reached.
int Debugger::pushframe(DebugRecord* record) {
  flushtiming();
  if (!record->func || addrctx(record->loc) != 0 || irqready(core)) return 0;
  std::uint16_t sp = fullsp(core);
  FrameRecord* top = frametop();
  if (top && top->func == record->func && top->entrysp == sp) return 0;
  newframe(record, sp, top);
  return 1;
}

int Debugger::popframe() {
  flushtiming();
  FrameRecord* top = frametop();
  if (!top) {
    puterror({msgtext(Text::exitingnotcalled), msgtext(Text::codebroken), "\n", msgtext(Text::targetlabel), "0", msgtext(msgstrikekey), "\n"});
    return 0;
  }
  if (irqready(core)) return 0;
  if (exitpending && fullsp(core) == top->entrysp) return 0;
  if (lastpopped) spareframe = std::move(lastpopped);
  dropframe(*top);
  return 1;
}

void Debugger::handtiming() {
  std::uint32_t cycles = pendingcycles;
  pendingcycles = 0;
  if (frames.empty()) return;
  FuncRecord* fn = frames.back()->func;
  fn->cycles += cycles;
  if (!fn->timing.empty()) {
    fn->timing.back().first += cycles;
    fn->timing.back().second += cycles;
  }
  for (std::size_t i = frames.size() - 1; i-- > 0;)
    if (!frames[i]->func->timing.empty()) frames[i]->func->timing.back().second += cycles;
}

// Whether a frame is the place a position names: its file, its function, a variable it holds
// and its line, as far as the position gives them.
bool Debugger::framematches(const FrameRecord& frame, const PosSpec& spec) const {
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

std::size_t Debugger::frameindex(const FrameRecord* frame) const {
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i].get() == frame) return i;
  return frames.empty() ? 0 : frames.size() - 1;
}

// Moves the current frame: 'b' the newest, 't' the oldest, 'u' to its caller (with a
// position, on to the first caller that matches it), 'd' to the frame it called (with a
// position, on until one matches or the newest is reached).
void Debugger::framenav(char letter, const PosSpec& spec) {
  if (frames.empty()) return;
  std::size_t at = frameindex(curframe);
  bool valid = spec.kind != PosSpec::Kind::none;
  switch (letter) {
    case 'b':
      at = frames.size() - 1;
      break;
    case 't':
      at = 0;
      break;
    case 'u':
      if (at > 0) --at;
      if (valid)
        for (std::size_t i = at + 1; i-- > 0;)
          if (framematches(*frames[i], spec)) {
            at = i;
            break;
          }
      break;
    case 'd':
      do {
        if (at + 1 < frames.size()) ++at;
      } while (valid && at + 1 < frames.size() && !framematches(*frames[at], spec));
      break;
    default:
      puterror(msgtext(Text::frameusage));
      return;
  }
  curframe = frames[at].get();
}

}  // namespace kiv
