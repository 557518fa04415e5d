// The 68HC05 register file, the register codes, and the target description.
//
// Registers are named by their `RegCode` (16 A, 32 X, 48 CC, 64 SP, 80 PC). The target
// description holds the masks and start bits that every SP and PC write and SP read applies,
// and the reset vector address; `readtarget` takes them from section [TARGET] of the
// profile file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kiv {

class Core;

enum RegCode : int { rega = 16, regx = 32, regcc = 48, regsp = 64, regpc = 80 };

// The register file in its saved order; a `RegBlock` is these 8 bytes.
struct Registers {
  std::uint8_t a = 0;
  std::uint8_t x = 0;
  std::uint8_t cc = 0;
  std::uint8_t spare = 0;
  std::uint16_t sp = 0;
  std::uint16_t pc = 0;
};
static_assert(sizeof(Registers) == 8, "a register block is 8 bytes");
using RegBlock = Registers;

struct TargetSettings {
  std::uint32_t variant = 0x60;  // 0x20 68HC05 timing and set, 0x40 MUL allowed
  std::uint16_t pcmask = 0x3FFF;
  std::uint16_t spmask = 0x003F;
  std::uint16_t spstart = 0x00C0;
  std::uint16_t adreset = 0x3FFE;
};

// Condition code bits.
enum CcBit : std::uint8_t { ccc = 0x01, ccz = 0x02, ccn = 0x04, cci = 0x08, cch = 0x10 };

// Register access by code; an unknown code reads as 1 after message 16, and is ignored on write.
std::uint32_t getreg(Core& c, int code);
void setreg(Core& c, int code, std::uint32_t value);
inline void putreg(Core& c, int code, std::uint32_t value) { setreg(c, code, value); }
// A field of a saved block: SP without its start bits; 0 for an unknown code.
std::uint32_t savedreg(const RegBlock& block, int code);
inline std::uint16_t savedpc(const RegBlock& block) { return block.pc; }
RegBlock saveregs(const Core& c);
void loadregs(Core& c, const RegBlock& block);
inline int regblocksize() { return sizeof(RegBlock); }
std::uint16_t getpc(const Core& c);
// PC of a context; the target has one, so the context is not used.
inline std::uint16_t ctxpc(const Core& c, int) { return getpc(c); }
void setpc(Core& c, std::uint32_t value);
// The code of a register name (lower case), 0 when unknown; the name of a code.
int regcode(std::string_view name);
std::string regname(int code);
int regsize(int code);
inline int namedregsize(std::string_view name) { return regsize(regcode(name)); }
// "a", "x", "cc", "sp", "pc", each ended by NUL, and one more NUL.
std::string reglist();
// One-line register text: "cc:.I... a:00 x:00 sp:ff pc:1000".
std::string regline(const Core& c);
// PC from the reset vector, A = X = 0, SP at its top, CC with I set.
void resetcpu(Core& c);
// Calls the register refresh when flag is 0 and the core asks for it (after a load).
void loadrefresh(Core& c, int flag);
// Reads section [TARGET] of the profile file into the target description.
void readtarget(Core& c);
// The value of a cycle counter: `.time`, or `.xtime` for counter 1 in second-context mode.
std::uint32_t getcycles(const Core& c, int counter);

}  // namespace kiv
