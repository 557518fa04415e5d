// The run-time library's routines as the code generator relies on them: what each keeps of
// the registers and the page-zero cells across its call (runtime/CONTRACT.md, "keeps"; a
// test checks this table against the contract routine by routine). A template's call of a
// routine fails when a value the row does not hand to the routine lives in something the
// routine does not keep, and every call notes the cells it may change for an interrupt
// function's saves.
#pragma once

#include <cstdint>
#include <string_view>

#include "codegen/context.h"

namespace cg05 {

enum RoutineKeep : std::uint8_t {
  kKeepsA = 0x01, kKeepsX = 0x02, kKeepsH = 0x04, kKeepsReg = 0x08, kKeepsLreg = 0x10,
};

// Routines (without their "c_") grouped by what they keep.
struct RoutineGroup {
  std::uint8_t keeps;
  std::string_view names;
};

// clang-format off
inline constexpr RoutineGroup kRoutineKeeps[] = {
    // Long and float operations with a second operand: the four entries of each.
    {kKeepsX | kKeepsH | kKeepsReg,
     "ladd xladd lgadd xlgadd lsub xlsub lgsub xlgsub land xland lgand xlgand lor xlor lgor xlgor "
     "lxor xlxor lgxor xlgxor lmul xlmul lgmul xlgmul ldiv xldiv lgdiv xlgdiv lmod xlmod lgmod xlgmod "
     "ludv xludv lgudv xlgudv lumd xlumd lgumd xlgumd "
     "fadd xfadd fgadd xfgadd fsub xfsub fgsub xfgsub fmul xfmul fgmul xfgmul fdiv xfdiv fgdiv xfgdiv"},
    // Compares.
    {kKeepsX | kKeepsH | kKeepsReg | kKeepsLreg, "lcmp xlcmp fcmp xfcmp"},
    {kKeepsX | kKeepsReg | kKeepsLreg, "lzmp xlzmp lrzmp xlrzmp frzmp xfrzmp"},
    {kKeepsX | kKeepsReg, "fzmp xfzmp"},
    // Negation, shifts and conversions.
    {kKeepsX | kKeepsReg,
     "lneg xlneg lgneg xlgneg fneg xfneg fgneg xfgneg llsh xllsh lrsh xlrsh lursh xlursh lglsh xlglsh "
     "lgrsh xlgrsh lgursh xlgursh xtol xtof ltof xltof ftol"},
    {kKeepsX, "itol uitol uxtol itof uitof uxtof ultof ftoi"},
    {kKeepsReg, "ftox"},
    // 8- and 16-bit multiply and divide.
    {kKeepsH, "imul"},
    {0, "idiv udiv imod umod"},
    {kKeepsReg, "sdiv cdiv smul"},
    // Memory through a 16-bit pointer, bit-fields, block copies.
    {kKeepsX | kKeepsH | kKeepsReg, "getb getl ltor bitf0 bitf1"},
    {kKeepsX | kKeepsReg, "xltor"},
    {kKeepsH | kKeepsReg, "getw xxmov eewstr"},
    {kKeepsA | kKeepsX | kKeepsH | kKeepsReg, "putb eewrc putw eewrw"},
    {kKeepsX | kKeepsH | kKeepsReg | kKeepsLreg, "putl rtol eewrl"},
    {kKeepsX | kKeepsReg | kKeepsLreg, "rtoxl"},
    {kKeepsReg, "eewbf stmov xdmov dxmov"},
    // Calls through pointers and the long switch jump to code that may change anything.
    {0, "call calla callw jltab"},
    // The frame stack.
    {kKeepsReg | kKeepsH | kKeepsLreg, "fpush"},
    {kKeepsA | kKeepsX | kKeepsReg | kKeepsH | kKeepsLreg, "fpop"},
};
// clang-format on

// What routine `name` (without "c_") keeps; a routine the table does not know keeps nothing.
std::uint8_t routinekeeps(std::string_view name);

// The cells (CellUse bits) a call of routine `name` may change, for CgContext::fncells: c_h
// and its neighbours and the library's work cells for every routine (the library's access
// routine), c_reg and c_lreg unless it keeps them.
std::uint8_t routinecells(std::string_view name);

}  // namespace cg05
