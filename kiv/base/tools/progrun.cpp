// Loading and running a linked program on the simulator (see progrun.h).
#include "kiv/base/tools/progrun.h"

#include <cstdio>

#include "kiv/base/decoder.h"
#include "kiv/base/registers.h"
#include "kiv/base/semantics.h"

namespace kiv::tools {

namespace {

// `runprogram` looks for this byte before executing, so the SWI itself is neither run nor counted.
constexpr std::uint8_t kSwiOpcode = 0x83;
// Where the run-time library stops a program whose frame stack is full.
constexpr std::string_view kFrameStackFull = "c_fover";

// The sections a linker places at address 0 for the debugger to read by offset.
bool notloaded(const objfile::Section& section) {
  // `.debug` must match exactly, while any name beginning with `.info` is left out.
  return section.name == ".debug" || section.name.starts_with(".info");
}

}  // namespace

bool loadprogram(Core& core, std::span<const std::uint8_t> bytes, objfile::ObjectFile& program, std::string& error) {
  std::optional<objfile::ObjectFile> decoded = objfile::decodeobject(bytes, error);
  if (!decoded) return false;
  if (decoded->magic != objfile::kLinked) {
    error = "not a linked program";
    return false;
  }
  for (const objfile::Section& section : decoded->sections) {
    if (section.data.empty() || notloaded(section)) continue;
    // A section may end exactly at 0x10000: 0x100 bytes at 0xFF00 fit, 0x101 do not. Sections
    // before the failing one are already in memory by then, but `program` is still untouched.
    if (section.address + section.data.size() > 0x10000) {
      error = "section " + section.name + " does not fit below 0x10000";
      return false;
    }
    for (std::size_t i = 0; i < section.data.size(); ++i)
      core.mem.pokebyte(static_cast<std::uint16_t>(section.address + i), section.data[i]);
  }
  program = std::move(*decoded);
  return true;
}

RunOutcome runprogram(Core& core, std::uint64_t maxsteps, std::span<const Raise> raises) {
  resetcpu(core);
  RunOutcome outcome;
  for (;;) {
    outcome.pc = core.regs.pc;
    // Tested before the limit, so a program that reaches SWI after exactly `maxsteps` steps still
    // ends as `swi`.
    if (core.mem.peekbyte(outcome.pc) == kSwiOpcode) return outcome;
    if (outcome.steps == maxsteps) {
      outcome.end = RunEnd::steplimit;
      return outcome;
    }
    // `steps` grows by one per pass, so each entry matches at most once; one at or past the
    // stopping step is not raised.
    for (const Raise& raise : raises)
      if (raise.step == outcome.steps) raisevector(core, raise.vector);
    // A taken interrupt goes back to the top, so the new PC gets the SWI and limit checks before
    // anything executes there.
    if (core.irqmap && takeirq(core, core.irqmap)) {
      ++outcome.steps;
      continue;
    }
    if (step(core) == kIllegalInstr) {
      outcome.end = RunEnd::illegal;
      return outcome;
    }
    ++outcome.steps;
  }
}

std::optional<std::uint32_t> symbolvalue(const objfile::ObjectFile& program, std::string_view name) {
  for (const objfile::Symbol& symbol : program.symbols)
    if ((symbol.flags & objfile::kDefined) && !(symbol.flags & objfile::kBitSym) && symbol.name == name)
      return symbol.value;
  return std::nullopt;
}

void nameend(RunOutcome& outcome, const objfile::ObjectFile& program) {
  // A program without the symbol yields nullopt, which equals no address, so the end stays
  // `illegal`.
  if (outcome.end == RunEnd::illegal && symbolvalue(program, kFrameStackFull) == outcome.pc) outcome.end = RunEnd::framestack;
}

std::string endtext(const RunOutcome& outcome) {
  // Indexed by `RunEnd`, so the order must follow the enum: `framestack` is 3, the last name.
  static constexpr const char* kEndNames[] = {"swi", "step limit", "illegal opcode", "frame stack overflow"};
  char at[16];
  std::snprintf(at, sizeof at, "0x%04x", outcome.pc);
  return std::string(kEndNames[static_cast<int>(outcome.end)]) + " at " + at;
}

}  // namespace kiv::tools
