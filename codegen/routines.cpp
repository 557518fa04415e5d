// The run-time routines' effects, the cells a function uses, and the snapshot that a failed
// attempt restores (see routines.h and context.h).
#include "codegen/routines.h"

#include <algorithm>

namespace cg05 {

// Looks a routine up in the keeps table and turns the answer into the cells its call may change,
// which usecells gathers in the context. Snapshot stores lengths and counters rather than text, so
// restore undoes an attempt by cutting off what was appended.
std::uint8_t routinekeeps(std::string_view name) {
  for (const RoutineGroup& group : kRoutineKeeps) {
    std::string_view names = group.names;
    while (!names.empty()) {
      std::size_t end = names.find(' ');
      // Whole words are compared, so "ladd" does not match inside "xladd"; for a group's last
      // name, end is npos and substr takes the rest.
      if (names.substr(0, end) == name) return group.keeps;
      if (end == std::string_view::npos) break;
      names.remove_prefix(end + 1);
    }
  }
  return 0;
}

std::uint8_t routinecells(std::string_view name) {
  std::uint8_t keeps = routinekeeps(name);
  std::uint8_t cells = kUsesH | kUsesWork;
  // For "lcmp", which keeps both, only kUsesH and kUsesWork remain; an unknown name gets every bit
  // set here.
  if (!(keeps & kKeepsReg)) cells |= kUsesReg | kUsesPair;
  if (!(keeps & kKeepsLreg)) cells |= kUsesLreg;
  return cells;
}

void usecells(CgContext& ctx, std::uint8_t cells) {
  ctx.fncells |= cells;
  if (cells & (kUsesReg | kUsesPair)) ctx.usedreg = true;
  if (cells & kUsesH) ctx.usedh = true;
  if (cells & kUsesLreg) ctx.usedlreg = true;
}

Snapshot::Snapshot(CgContext& ctx)
    : ctx_(ctx),
      buf_(ctx.codebuf.size()),
      routines_(ctx.routines.size()),
      zeropage_(ctx.zeropage.size()),
      size_(ctx.codesize),
      labels_(ctx.labelcounter),
      framedepth_(ctx.framedepth),
      tempbase_(ctx.tempbase),
      tempdepth_(ctx.tempdepth),
      tempframe_(ctx.tempframe),
      usedlreg_(ctx.usedlreg),
      usedreg_(ctx.usedreg),
      usedh_(ctx.usedh),
      fncells_(ctx.fncells),
      spillcells_(ctx.spillcells) {}

void Snapshot::restore() const {
  // Valid only while the buffer has not shrunk since the snapshot: after closecode empties it,
  // resize would pad rather than bring text back.
  ctx_.codebuf.resize(buf_);
  ctx_.routines.truncate(routines_);
  ctx_.zeropage.truncate(zeropage_);
  ctx_.codesize = size_;
  // With labels_ 12 and poolfloor 15 the counter resumes at 15.
  ctx_.labelcounter = std::max(labels_, ctx_.poolfloor);
  ctx_.framedepth = framedepth_;
  ctx_.tempbase = tempbase_;
  ctx_.tempdepth = tempdepth_;
  ctx_.tempframe = tempframe_;
  ctx_.usedlreg = usedlreg_;
  ctx_.usedreg = usedreg_;
  ctx_.usedh = usedh_;
  ctx_.fncells = fncells_;
  ctx_.spillcells = spillcells_;
}

}  // namespace cg05
