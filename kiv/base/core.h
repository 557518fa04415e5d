// The debugger base's context: one `Core` holds the whole state of the simulated target.
//
// Target memory, the register file and target description, the program symbol list, the
// pending-interrupt map, the decoder's bit-operand cell, the data-event record and the flags
// that the symbolic core sets all live here, so that any number of simulators can exist side
// by side (tests make many). The rest of the debugger is reached through `services`.
//
// The simulated bus (the data accesses of instructions) is here too, inline: each access
// fires the memory hooks when any are registered and runs the data-breakpoint test.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/base/format.h"
#include "kiv/base/memory.h"
#include "kiv/base/registers.h"
#include "kiv/base/services.h"
#include "kiv/base/symbols.h"

namespace kiv {

// Bit k set: interrupt number k + 1 (vector 0xFFFE - 2k) is pending.
using PendingMap = std::array<std::uint32_t, 4>;

class Core {
 public:
  explicit Core(CoreServices& services);
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  // Start-up: swap file, pending map and the special symbols.
  void initcore();
  // Always 1: the start-up sequence tests it.
  int coreok() const { return 1; }
  // Shutdown: frees the symbol list (the cache goes with the Core).
  void freecore();

  CoreServices& services;
  TargetMemory mem;
  SymbolList syms;
  Registers regs;
  TargetSettings settings;

  PendingMap pending{};
  PendingMap* irqmap = nullptr;  // the map the interrupt logic reads; none: nothing pending

  std::uint16_t bitoperand = 0;  // operand address of the bit instructions, set by the decoder
  int accesshit = 0;             // access-breakpoint hit number, cleared per executed instruction

  // Data events: the core's event list head and the event of the last data-event hit.
  EventHeader* const* eventhead = nullptr;
  const EventHeader* lastdatahit = nullptr;
  // A store reached the bytes of a header of kind `valuemark` in the list (the bytes that a
  // value event compares): the bus sets it and asks the run loop to look; the event test
  // clears it once the value events have compared their bytes.
  bool valuestored = false;
  // The addresses that the list's data events may cover, [datalow, datahigh): the bus walks
  // the list only for an access inside them. The list's owner narrows it while the list
  // stands still and widens it to the whole space whenever the list changes.
  std::uint32_t datalow = 0;
  std::uint32_t datahigh = 0x10000;
  bool datawants(std::uint16_t address) const { return address - datalow < datahigh - datalow; }
  // The union of the live memory hooks' ranges, [hooklow, hookhigh), kept by the extension
  // layer (0 to 0x10000 when a hook takes any address; empty when there is no hook). The bus
  // calls the hooks only for addresses inside it.
  std::uint32_t hooklow = 0;
  std::uint32_t hookhigh = 0;
  bool hookwants(std::uint16_t address) const { return address - hooklow < hookhigh - hooklow; }
  // Set by the extension layer while extensions follow every executed instruction.
  bool instrhooks = false;
  // The source-level run loop's test after each instruction: it looks at the new PC's entry of
  // the address index when the entry's flags meet `looks`. Whatever the loop must see before
  // the next instruction sets `looknow`, which every entry holds (`look`): a data event hit, a
  // stop request, an extension that starts to follow the instructions, and whatever may make
  // an interrupt ready (one raised, I cleared by CLI, RTI or a register write); the loop
  // clears it.
  static constexpr std::uint16_t looknow = 0x8000;
  std::atomic<std::uint16_t> looks = 0;
  void look() { looks.fetch_or(looknow); }
  // An opcode that the 68HC05 does not have ran (its routine sets it and asks to look); the
  // source-level loop clears it where it looks.
  bool illegalran = false;

  // Flags of the symbolic core that the base reads.
  bool secondcontext = false;
  bool quietlisting = false;
  bool registerrefresh = false;

  // Core parsing state: the shared cursor, whether the statement executes, the arguments of
  // the running core user function.
  const char* cursor = "";
  bool executing = true;
  bool infunction = false;
  std::vector<std::int32_t> funcargs;

  std::uint16_t framebaseword = 0;

  // Reports message n as an error; returns 1.
  int errmsg(int n);
  // Formats and appends to the command output.
  void putformat(std::string_view format, std::initializer_list<FmtArg> args = {});
};

// SP as the registers show it: with its start bits.
inline std::uint16_t fullsp(const Core& c) { return static_cast<std::uint16_t>(c.regs.sp | c.settings.spstart); }

// The kind of a header that marks the bytes of a value event in the data events' list: a
// store to any of them sets `Core::valuestored`, and is no hit. Such headers come first.
inline constexpr char valuemark = 'V';

// The data-breakpoint test: records the first data event that the access hits, or none. A
// store of `size` bytes marks the value events whose bytes it reaches.
inline void hitdataevent(Core& c, std::uint16_t address, int kind, int size = 1) {
  const EventHeader* hit = nullptr;
  if (!c.datawants(address) && (size == 1 || !c.datawants(static_cast<std::uint16_t>(address + 1)))) {
    c.lastdatahit = hit;
    return;
  }
  for (const EventHeader* e = c.eventhead ? *c.eventhead : nullptr; e; e = e->next) {
    if (e->kind == valuemark) {
      if (kind == 2 && address + static_cast<std::uint32_t>(size) > e->start && address < e->start + e->length) {
        c.valuestored = true;
        c.look();
      }
      continue;
    }
    if (e->kind != 'D' || address < e->start || address - e->start >= e->length) continue;
    if (e->access == 'A' || (e->access == 'W' && kind == 2) || (e->access == 'R' && kind == 1)) {
      hit = e;
      c.look();
      break;
    }
  }
  c.lastdatahit = hit;
}

inline std::uint8_t cpugetbyte(Core& c, std::uint16_t address) {
  if (c.hookwants(address)) c.services.firememhooks(address, 1, 1);
  hitdataevent(c, address, 1);
  return c.mem.peekbyte(address);
}

inline void cpuputbyte(Core& c, std::uint16_t address, std::uint8_t value) {
  hitdataevent(c, address, 2);
  c.mem.pokebyte(address, value);
  if (c.hookwants(address)) c.services.firememhooks(address, 2, 1);
}

inline std::uint16_t cpugetword(Core& c, std::uint16_t address) {
  if (c.hookwants(address)) c.services.firememhooks(address, 1, 2);
  hitdataevent(c, address, 1);
  return c.mem.peekword(address);
}

inline void cpuputword(Core& c, std::uint16_t address, std::uint16_t value) {
  c.mem.pokeword(address, value);
  if (c.hookwants(address)) c.services.firememhooks(address, 2, 2);
  hitdataevent(c, address, 2, 2);
}

}  // namespace kiv
