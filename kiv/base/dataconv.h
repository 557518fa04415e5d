// Target data conventions of the 68HC05: float and double layouts, the place of return
// values, variable addresses by storage class, pointer kinds, and the single context.
//
// The symbolic core and the data windows use these to read and write C values without
// knowing the target. Target memory is reached with the plain accessors only. Variables
// and frames are seen through small views (`VarView`, `FrameView`) that the core fills.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "kiv/base/core.h"

namespace kiv {

// Target bytes (4 or 8, big-endian IEEE layout) to a host double; the bytes are not changed.
double tgttodbl(std::span<const std::uint8_t> bytes, bool isdouble);
// A host double to target bytes (4 or 8); extra fraction bits are cut, not rounded.
void dbltotgt(double value, std::span<std::uint8_t> bytes, bool isdouble);
// Stores 4 or 8 target bytes at the address.
void puttgtfloat(Core& c, std::uint16_t address, std::span<const std::uint8_t> bytes, bool isdouble);

// "reg. a" for return types below 16, else "reg. x:a".
std::string retlocname(int typecode);
std::uint16_t getxa(const Core& c);
void setretval(Core& c, std::uint16_t value, int typecode);

// The fields of a variable record that address resolution reads.
struct VarView {
  std::uint8_t storageclass = 0;
  std::uint32_t typeword = 0;
  std::int32_t address = 0;  // address or frame offset
  std::string name;
};
// One frame of the core's frame chain.
struct FrameView {
  const FrameView* next = nullptr;
  const void* scope = nullptr;
  std::uint8_t level = 0;
  std::uint16_t base = 0;
};
// The core's scope lookup: whether the scope block holds the name, with the frame's level
// made current.
using OnVarList = std::function<bool(std::uint8_t level, const void* scope, std::string_view name)>;

// The address of a variable by its storage class, through the first frame holding it.
std::uint16_t varaddr(const Core& c, const VarView& var, const FrameView* frames,
                      const OnVarList& onvarlist);

// For a function whose first and last debug records have the same code address (no frame
// is ever built), its register locals (class 7) become class 23; the walk stops at the first
// local without a name.
void fixframes(std::span<VarView> locals, std::uint32_t firstaddress, std::uint32_t lastaddress);

// The frame base of a function entered now, from SP and its type code; inline, as every
// frame push asks.
inline int frameadjust(int typecode, int flag) { return typecode == 0 ? 1 : (typecode < 16 && flag == 0) ? 0 : -1; }
inline std::uint16_t framebase(const Core& c, int typecode, int flag) {
  return static_cast<std::uint16_t>(fullsp(c) + frameadjust(typecode, flag));
}
inline void setframebase(Core& c, int typecode, int flag) { c.framebaseword = framebase(c, typecode, flag); }
inline std::uint16_t getframebase(const Core& c) { return c.framebaseword; }
std::uint16_t ctxsp(const Core& c, int context);
inline std::uint16_t callsp(const Core& c) { return ctxsp(c, 0); }
inline int regclasssize(int classcode) { return classcode == 72 ? 2 : 0; }

// Pointer type texts: "" for byte pointers, "@near " or "@far " (framed by colour markup
// when coloured), then '*'.
std::string ptrtypename(std::uint32_t typeword, bool coloured);
// The same text put in front of a type name that is being built from the right.
inline void ptrtypeprefix(std::string& text, std::uint32_t typeword, bool coloured) {
  text.insert(0, ptrtypename(typeword, coloured));
}
std::uint32_t ptrmask(std::uint32_t typeword);
std::uint32_t getptrval(Core& c, int storageclass, std::uint16_t address, std::uint32_t typeword);
void putptrval(Core& c, int storageclass, std::uint16_t address, std::uint32_t value,
               std::uint32_t typeword);

// The single execution context of this target.
inline std::string ctxname(int) { return ""; }
inline std::string ctxwinname(int) { return ""; }
inline std::string ctxmemname(int) { return ""; }
inline int ctxvalid() { return 1; }
inline int ctxready() { return 1; }
inline int ctxmain(int context) { return context == 0 ? 1 : 0; }
inline int ispc(const Core& c, std::uint16_t address) { return address == c.regs.pc ? 1 : 0; }

}  // namespace kiv
