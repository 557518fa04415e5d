// The function level (see function.h). An interrupt function saves the run-time library's
// cells that its code (or any routine it calls) may change into its own frame at entry and
// restores them before rti, and one that calls has the library keep its private work cells
// on the frame stack meanwhile (c_isave, c_irest); other functions return with rts, storing
// a first argument that arrived in registers into the frame at entry when it has a place there.
#include "codegen/function.h"

#include "codegen/emitcodes.h"

namespace cg05 {

namespace {

constexpr int kPageZeroBss = 24;

// Saves `bytes` bytes of a cell (from `first`, relative to the cell) into a new frame slot
// and adds their restoring to the epilogue.
void savecell(CgContext& ctx, FrameUse& use, Epilogue& epi, const char* cell, int first, int bytes) {
  use.depth -= bytes;
  for (int i = 0; i < bytes; ++i) {
    std::string at = std::string(cell) + (first + i < 0 ? "" : "+") + std::to_string(first + i);
    if (first + i == 0) at = cell;
    std::int32_t slot = use.depth + i;
    emit(ctx, " lda %p; sta %p%p;", {at, ctx.framename, numtext(slot, -10)});
    epi.text += " lda " + ctx.framename + numtext(slot, -10) + "; sta " + at + ";";
    epi.size += 4;
  }
}

// The cells an interrupt function saves at entry; `work`: the library's work cells too.
struct Saves {
  bool reg = false, pair = false, h = false, lreg = false, work = false;
};

// The code at the entry: an interrupt function's saving of the cells, or the storing of a
// first argument that arrived in registers; returns the epilogue.
Epilogue entry(CgContext& ctx, FrameUse& use, bool interrupt, Saves saves) {
  Epilogue epi;
  if (interrupt) {
    epi.text.clear();
    if (saves.reg) savecell(ctx, use, epi, kRegisterCell, 0, 1);
    if (saves.pair) savecell(ctx, use, epi, kRegisterCell, 1, 1);
    if (saves.h) savecell(ctx, use, epi, kHighCell, -1, 3);
    if (saves.lreg) savecell(ctx, use, epi, kLongRegister, 0, 4);
    if (saves.work) {
      // The library uses c_reg and c_lreg, saved above, to keep its work cells; they are
      // taken back before the cells are.
      for (const char* routine : {"isave", "irest"}) needroutine(ctx, routine);
      emit(ctx, " jsr c~isave;" + emitcode::calledgeline(ctx.fn.text, "c~isave"));
      epi.text = " jsr c~irest;" + emitcode::calledgeline(ctx.fn.text, "c~irest") + epi.text;
      epi.size += 3;
    }
    epi.text += " rti;";
    return epi;
  }
  epi.text = " rts;";
  if (use.registerargs > 0 && use.storeargs) {
    // The debug tables place the parameter in the frame: the optimizer must keep its stores
    // even where the code reads it from the registers only.
    std::string keep = ctx.debug && !ctx.opt.no ? emitcode::markline(handoff::kVolatileMark) : "";
    if (use.registerargs == 1) emit(ctx, "%p%p", {" sta " + ctx.framename + ";", keep});
    else emit(ctx, "%p%p%p%p", {" sta " + ctx.framename + "+1;", keep, " stx " + ctx.framename + ";", keep});
  }
  return epi;
}

// The cell a register slot (storage kind 4: X, 8: A) is kept in: the other one in an axreg
// function.
std::uint8_t slotcell(const CgContext& ctx, std::uint8_t kind) {
  return (ctx.fnflags & kModAxReg) ? static_cast<std::uint8_t>(kind ^ (kCellX | kCellA)) : kind;
}

std::string cellname(const CgContext& ctx, std::uint8_t cell) {
  return ctx.framename + (cell == kCellX ? "-OFFSX" : "-OFFSA");
}

// The slots the parser gave to locals (record 145), for the debug tables: each has its cell,
// used or not, and an equate of the cell's address, FRAME.LX for the X slot and FRAME.LA for
// the A slot, where the tables place the slot's local.
struct SlotNames {
  std::uint8_t slots = 0;
  void claim(const CgContext& ctx, FrameUse& use) {
    if (!ctx.debug || ctx.opt.dl) return;
    slots = ctx.spillflags & (kCellX | kCellA);
    for (std::uint8_t kind : {kCellX, kCellA})
      if (slots & kind) (slotcell(ctx, kind) == kCellX ? use.xcell : use.acell) = true;
  }
  void write(CgContext& ctx) const {
    for (std::uint8_t kind : {kCellX, kCellA})
      if (slots & kind)
        emit(ctx, "%p%p: equ %p;", {ctx.framename, kind == kCellX ? "X" : "A", cellname(ctx, slotcell(ctx, kind))});
  }
};

}  // namespace

Epilogue genframe(CgContext& ctx, FrameUse use) {
  bool interrupt = ctx.fnflags & kModInterrupt;
  // A called function may change any cell, the long register too, unless the function is
  // declared not to save cells because of calls (nosvf). A call of a run-time routine is a
  // call: the routines change the cells, and the library keeps its work cells meanwhile
  // (c_isave, c_irest) through c_reg and c_lreg, which are therefore saved whenever it does,
  // nosvf or not.
  bool call = (use.call || use.routine) && !(ctx.fnflags & kModNoSave);
  bool work = interrupt && ((use.call && !(ctx.fnflags & kModNoSave)) || use.routine);
  bool savereg = interrupt && (use.usedreg || call || work);
  bool savepair = interrupt && (use.usedpair || call || work);
  bool saveh = interrupt && (use.usedh || call);
  bool savelreg = interrupt && (use.changedlreg || call || work || (ctx.fnflags & kModSaveLong));
  // The save slots are placed below the locals, once the cells' offsets are known.
  std::int32_t savebytes = (savereg ? 1 : 0) + (savepair ? 1 : 0) + (saveh ? 3 : 0) + (savelreg ? 4 : 0);

  SlotNames slotnames;
  slotnames.claim(ctx, use);

  if (ctx.opt.sf) ctx.current = -1;
  selsection(ctx, kSecText);
  if (use.acell) {
    if (use.acellat) emit(ctx, "OFFSA: set %i;", {-*use.acellat});
    else if (use.registerbyte == 8) emit(ctx, "OFFSA: set 0;");
    else emit(ctx, "OFFSA: set %i;", {-(--use.depth)});
  }
  if (use.xcell) {
    if (use.xcellat) emit(ctx, "OFFSX: set %i;", {-*use.xcellat});
    else if (use.registerbyte == 4) emit(ctx, "OFFSX: set 0;");
    else emit(ctx, "OFFSX: set %i;", {-(--use.depth)});
  }
  slotnames.write(ctx);
  std::int32_t locals = -(use.depth - savebytes);
  // A self-call's structure result comes back after the bytes that the self-calls save.
  std::int32_t argbytes = use.argsize + use.resultbytes;
  if (locals > 0 || argbytes > 0 || use.registerargs > 0 || interrupt || use.recursive) {
    if (ctx.opt.nsh || (ctx.fnflags & kModNoShare)) {
      selsection(ctx, kPageZeroBss);
      // The assembler takes no empty reservation.
      if (locals > 0) emit(ctx, " ds.b %u;", {locals});
      emit(ctx, "%p:;", {ctx.framename});
      if (argbytes > 0) emit(ctx, " ds.b %u;", {argbytes});
      // A static function's frame is its unit's own.
      if (ctx.publics.count(ctx.fn.text)) emit(ctx, " xdef %p;", {ctx.framename});
      else ctx.ownframes[ctx.fn.text] = ctx.framename;
      selsection(ctx, kSecText);
    } else {
      emit(ctx, " %p \"%u%p%u%p%p\";", {handoff::kCallDirective, locals, handoff::kFrameSeparator, argbytes,
                                     interrupt ? handoff::kInterruptMark : handoff::kFrameSeparator, ctx.framename});
      emit(ctx, " xref.b %p;", {ctx.framename});
      ctx.current = 0;
      selsection(ctx, kSecText);
    }
  }
  // What the self-calls save: the frame's first byte below its name, and its size; the linker,
  // which lays the frame out, is told the size too, for the depth the frame stack allows.
  if (use.recursive) {
    emit(ctx, "%pS: equ %u;%pN: equ %u;", {ctx.framename, locals, ctx.framename, locals + use.argsize});
    if (!ctx.opt.nsh && !(ctx.fnflags & kModNoShare))
      emit(ctx, " %p \"%p%p%u\";", {handoff::kCallDirective, ctx.framename, handoff::kSavedSeparator, locals + use.argsize});
  }
  // Where a self-call's structure result comes back: past what c_fpop restores.
  if (use.resultbytes > 0) emit(ctx, "%pR: equ %p+%u;", {ctx.framename, ctx.framename, use.argsize});
  // The saves name the cells they save.
  usecells(ctx, (savereg || savepair ? kUsesReg : 0) | (saveh ? kUsesH : 0) | (savelreg ? kUsesLreg : 0));
  emit(ctx, "%p:;", {ctx.fn.text});
  if (!ctx.opt.no) emit(ctx, "%p;", {handoff::kFunctionMark});
  if (ctx.opt.dl)
    emit(ctx, "%I\"%p\";", {debugtext(debuginfo::kLine, debuginfo::range(ctx.opt.dl == 1 ? ctx.fn.chars : ctx.sourcefileverb, ctx.fnfirstline, ctx.fnlastline))});
  else if (ctx.debug)
    emit(ctx, "%J\"%p\";", {debugtext(debuginfo::kFuncStart, debuginfo::funcrange(ctx.sourcefileverb, ctx.fn.chars, ctx.fnfirstline, ctx.fnlastline))});

  // The routines it calls, or those of a function it calls, change the library's work cells.
  Epilogue epi = entry(ctx, use, interrupt, Saves{savereg, savepair, saveh, savelreg, work});
  // The debugger finds the function's locals from here on.
  if (ctx.debug && !ctx.opt.dl) {
    // Entry numbers "-0.0": no line of its own.
    debuginfo::EntryText e = debuginfo::infunction(ctx.sourcefileverb, ctx.fn.chars);
    e.colon = e.minus = true;
    e.line2 = 0;
    emit(ctx, "%E\"%p\";", {debugtext(debuginfo::kEntry, e)});
  }
  return epi;
}

void paramcell(const CgContext& ctx, FrameUse& use, std::uint8_t kind, std::int32_t offset) {
  // Past the hidden byte of a function whose result goes through memory, as its parameters.
  (slotcell(ctx, kind) == kCellX ? use.xcellat : use.acellat) = offset + ctx.fnvalue;
}

std::optional<OperandDesc> registerlocal(CgContext& ctx, const GenNode& leaf) {
  if (leaf.storage != kCellX && leaf.storage != kCellA) return std::nullopt;
  std::uint8_t cell = slotcell(ctx, leaf.storage);
  ctx.spillcells |= cell;
  OperandDesc d;
  d.classword = leaf.type.classword;
  d.name = cellname(ctx, cell);
  d.offset = leaf.value;
  d.level = static_cast<std::uint8_t>(leaf.level + 1);
  d.flags = kDescZeroPage;
  if (leaf.type.flags & kModVolatile) d.flags |= kDescVolatile;
  return d;
}

}  // namespace cg05
