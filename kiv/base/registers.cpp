// Register access through the target description's masks, the register line, reset, the
// [TARGET] settings and the cycle counters.
#include "kiv/base/registers.h"

#include <cstring>

#include "kiv/base/core.h"
#include "kiv/base/messages.h"
#include "kiv/base/numtext.h"

namespace kiv {
namespace {

// The position is the code: index i belongs to code (i + 1) * 16, so "cc" at index 2 gives 48,
// which is regcc. regcode and regname both compute from it, so the order must match RegCode.
constexpr const char* kRegNames[] = {"a", "x", "cc", "sp", "pc"};

// The [TARGET] keys in reading order, with their message-box labels and fields.
struct TargetKey {
  const char* key;
  const char* label;
  // A pointer to member lets one loop in readtarget fill different fields; a further 16-bit
  // setting needs just another row in the table.
  std::uint16_t TargetSettings::*field;
};

constexpr TargetKey kTargetKeys[] = {
    {"PcMask", "PC Mask", &TargetSettings::pcmask},
    {"SpMask", "Stack Pointer", &TargetSettings::spmask},
    {"SpStart", "Stack Start", &TargetSettings::spstart},
    {"AdReset", "Reset Address", &TargetSettings::adreset},
};

// Profile values are read into a buffer of 62 characters.
constexpr std::size_t kProfileValue = 61;

}  // namespace

std::uint32_t getreg(Core& c, int code) {
  switch (code) {
    case rega: return c.regs.a;
    case regx: return c.regs.x;
    case regcc: return c.regs.cc & 0x1F;
    case regsp: return fullsp(c);
    case regpc: return c.regs.pc;
    default: return static_cast<std::uint32_t>(c.errmsg(msgunknownreg));
  }
}

void setreg(Core& c, int code, std::uint32_t value) {
  switch (code) {
    case rega: c.regs.a = static_cast<std::uint8_t>(value); break;
    case regx: c.regs.x = static_cast<std::uint8_t>(value); break;
    case regcc:
      c.regs.cc = static_cast<std::uint8_t>(value & 0x1F);
      c.look();  // I may be clear now
      break;
    // Only the masked bits are stored: with the default mask 0x3F, writing 0xFF leaves 0x3F.
    // getreg and regline read SP through fullsp instead of taking this field as it is.
    case regsp: c.regs.sp = static_cast<std::uint16_t>(value & c.settings.spmask); break;
    case regpc: c.regs.pc = static_cast<std::uint16_t>(value & c.settings.pcmask); break;
    default: break;
  }
}

std::uint32_t savedreg(const RegBlock& block, int code) {
  switch (code) {
    case rega: return block.a;
    case regx: return block.x;
    case regcc: return block.cc;
    case regsp: return block.sp;
    case regpc: return block.pc;
    default: return 0;
  }
}

RegBlock saveregs(const Core& c) { return c.regs; }
// Replaces all fields as they stand. Unlike setreg, it applies no masks and does not call c.look()
// for the new CC.
void loadregs(Core& c, const RegBlock& block) { c.regs = block; }
std::uint16_t getpc(const Core& c) { return c.regs.pc; }
void setpc(Core& c, std::uint32_t value) {
  c.regs.pc = static_cast<std::uint16_t>(value & c.settings.pcmask);
}

int regcode(std::string_view name) {
  for (int i = 0; i < 5; ++i)
    if (name == kRegNames[i]) return (i + 1) * 16;
  return 0;
}

std::string regname(int code) {
  // Keeps the index inside the name table: 48 passes and gives index 2, while 0, 40 and 96 give an
  // empty name.
  if (code < 16 || code > 80 || code % 16 != 0) return "";
  return kRegNames[code / 16 - 1];
}

// An unknown code counts as one byte, and so does the 0 that regcode returns for an unknown name.
int regsize(int code) { return code == regsp || code == regpc ? 2 : 1; }

std::string reglist() {
  std::string block;
  for (const char* name : kRegNames) {
    block += name;
    block += '\0';
  }
  // The NULs are part of the string's length, 14 characters in all, so callers must go by size()
  // and not stop at the first NUL.
  block += '\0';
  return block;
}

std::string regline(const Core& c) {
  char flags[6] = ".....";
  // Bit 4 lands at position 0, so the text reads in the order HINZC; CC 0x08 gives ".I...".
  for (int bit = 4; bit >= 0; --bit)
    if (c.regs.cc & (1 << bit)) flags[4 - bit] = "HINZC"[4 - bit];
  // The default mask 0x3FFF has bits in the top digit, so PC gets four digits; a mask of 0x0FFF
  // gives three.
  int pcwidth = c.settings.pcmask & 0xF000 ? 4 : 3;
  return fmtstring("cc:%p a:%+02hi x:%+02hi sp:%+02hi pc:%+0nhi",
                   {flags, c.regs.a, c.regs.x, fullsp(c),
                    pcwidth, c.regs.pc});
}

void resetcpu(Core& c) {
  c.regs.pc = c.mem.peekword(c.settings.adreset);
  c.regs.a = 0;
  c.regs.x = 0;
  // With the defaults, 0x3F | 0xC0 gives 0xFF, so after a reset the stored field holds the start
  // bits too.
  c.regs.sp = static_cast<std::uint16_t>(c.settings.spmask | c.settings.spstart);
  c.regs.cc = cci;
}

void loadrefresh(Core& c, int flag) {
  if (flag == 0 && c.registerrefresh) c.services.refreshregs();
}

void readtarget(Core& c) {
  auto value = [&](const char* key) {
    std::string text = c.services.profilestring("TARGET", key);
    if (text.size() > kProfileValue) text.resize(kProfileValue);
    return text;
  };
  std::string verbose = value("Verbose");
  bool tell = !verbose.empty() && (verbose[0] == 'y' || verbose[0] == 'Y');
  for (const TargetKey& row : kTargetKeys) {
    std::string text = value(row.key);
    // A missing or empty key leaves the setting at its present value.
    if (text.empty()) continue;
    std::int32_t number = 0;
    txttol(text, number, 1);
    c.settings.*row.field = static_cast<std::uint16_t>(number);
    if (tell)
      c.services.messagebox("Setting ",
                            std::string("\x01\x03") + row.label + "\x01\x01 at \x01\x02" + text,
                            false);
  }
}

std::uint32_t getcycles(const Core& c, int counter) {
  // Outside second-context mode the counter number is ignored and .time is read. In that mode a
  // number other than 0 or 1 selects no cell, and a null cell reads as 0.
  const std::uint32_t* cell = c.syms.cells().time;
  if (c.secondcontext) cell = counter == 0 ? c.syms.cells().time
                              : counter == 1 ? c.syms.cells().xtime
                                             : nullptr;
  return cell ? *cell : 0;
}

}  // namespace kiv
