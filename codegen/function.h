// The function level: the frame directives and the prologue of a function, and the text its
// returns write (the epilogue).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "codegen/context.h"
#include "codegen/operand.h"

namespace cg05 {

// What the body of a function left for its frame.
struct FrameUse {
  std::int32_t depth = 0;        // the lowest frame depth reached (negative: the locals)
  std::int32_t argsize = 0;      // bytes of arguments in the frame
  int registerargs = 0;          // bytes of the first argument that arrive in A or X:A
  bool storeargs = false;        // an ordinary parameter: those bytes are stored at entry
  std::uint8_t registerbyte = 0; // 8: the first argument lives in A, 4: in X
  bool acell = false, xcell = false;     // the OFFSA and OFFSX spill cells are used
  // The frame offsets of the register parameters kept in the A and X cells: each cell is its
  // parameter's own place (record 216).
  std::optional<std::int32_t> acellat, xcellat;
  bool usedreg = false, usedpair = false, usedh = false, call = false, changedlreg = false;
  bool routine = false;          // a run-time routine is called
  bool recursive = false;        // the frame is saved around calls of the function by itself
  std::int32_t resultbytes = 0;  // bytes after the arguments (not saved) for a self-call's structure result
};

struct Epilogue {
  std::string text;  // written at each return
  int size = 1;
};

// Writes the frame and the entry of the function in ctx.fn (flags ctx.fnflags): the spill
// cells' equates, the frame (allocated here under -nsh or noshare, else left to the linker
// through .dcall), the entry label and marker, and for an interrupt function the saving of
// the run-time cells it uses; returns the epilogue.
Epilogue genframe(CgContext& ctx, FrameUse use);

// The spill cells of a function, as record 145 and ctx.spillcells give them.
enum SpillCell : std::uint8_t { kCellX = 0x04, kCellA = 0x08 };

// A register parameter in a register slot (storage kind 4 or 8, record 216), which arrives
// at `offset` in the frame: the slot's cell is put there.
void paramcell(const CgContext& ctx, FrameUse& use, std::uint8_t kind, std::int32_t offset);

// A local the parser put in a register slot (storage kind 4: the X cell, 8: the A cell; the
// two exchanged in an axreg function) is kept in its spill cell, a page-zero byte of the
// frame named by OFFSX or OFFSA, so it stays right across calls and branches; the leaf is
// memory at that cell, and the cell is marked used in ctx.spillcells. Empty for any other
// storage kind.
std::optional<OperandDesc> registerlocal(CgContext& ctx, const GenNode& leaf);

}  // namespace cg05
