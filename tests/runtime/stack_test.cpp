// The stack the run-time library's routines use: worked out from the linked library's code and
// compared with what the library declares as c_stack, the figure from which the linker works
// out the stack a program's deepest call chain needs.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "isa/hc05.h"
#include "tests/runtime/lab.h"

namespace {

// The stack that the code from an entry pushes below its caller's return address: the deepest
// of its calls (2 bytes each, and what the callee pushes), over every instruction that the
// entry reaches by branches, jumps and falling through. A computed jump ends a way (c_call's
// jump into the called function, whose stack the linker counts as a call of it), and so does a
// jump into page zero (the access routine there ends with rts).
class StackWalk {
 public:
  explicit StackWalk(rtlab::Run& run) : run_(run) {
    for (const isa::Instruction& row : isa::kInstructions)
      if (!rows_[row.opcode]) rows_[row.opcode] = &row;
  }

  // The bytes, or nothing when the code calls itself or through a computed address.
  std::optional<int> depth(std::uint16_t entry) {
    if (auto known = depths_.find(entry); known != depths_.end()) return known->second;
    if (!open_.insert(entry).second) return std::nullopt;  // a call cycle
    int deepest = 0;
    std::set<std::uint16_t> seen;
    std::vector<std::uint16_t> work = {entry};
    while (!work.empty()) {
      std::uint16_t at = work.back();
      work.pop_back();
      if (!seen.insert(at).second) continue;
      const isa::Instruction* row = rows_[byte(at)];
      if (!row) continue;  // an illegal opcode stops the program
      auto next = static_cast<std::uint16_t>(at + isa::length(row->mode));
      std::optional<std::uint16_t> target;
      switch (row->mode) {
        case isa::am_relative: target = static_cast<std::uint16_t>(next + static_cast<std::int8_t>(byte(at + 1))); break;
        case isa::am_bitbranch: target = static_cast<std::uint16_t>(next + static_cast<std::int8_t>(byte(at + 2))); break;
        case isa::am_direct: target = byte(at + 1); break;
        case isa::am_extended: target = static_cast<std::uint16_t>(byte(at + 1) << 8 | byte(at + 2)); break;
        default: break;
      }
      switch (row->mnemonic) {
        case isa::m_jsr:
        case isa::m_bsr: {
          if (!target) return std::nullopt;
          std::optional<int> callee = depth(*target);
          if (!callee) return std::nullopt;
          deepest = std::max(deepest, 2 + *callee);
          work.push_back(next);
          break;
        }
        case isa::m_jmp:
          if (target && *target >= 0x100) work.push_back(*target);
          break;
        case isa::m_bra: work.push_back(*target); break;
        case isa::m_rts:
        case isa::m_rti:
        case isa::m_swi: break;
        default:
          if (row->mode == isa::am_relative || row->mode == isa::am_bitbranch) work.push_back(*target);
          work.push_back(next);
          break;
      }
    }
    open_.erase(entry);
    depths_[entry] = deepest;
    return deepest;
  }

 private:
  std::uint8_t byte(int address) { return run_.sim.core.mem.peekbyte(static_cast<std::uint16_t>(address)); }

  rtlab::Run& run_;
  std::array<const isa::Instruction*, 256> rows_{};
  std::map<std::uint16_t, int> depths_;
  std::set<std::uint16_t> open_;
};

TEST(RuntimeStack, DeclaredFigureIsTheDeepestRoutines) {
  rtlab::Program program = rtlab::Lab::get().program("_main: rts");
  ASSERT_EQ(program.error, "");
  rtlab::Run run(program);
  ASSERT_TRUE(run.loaded());
  std::string why;
  auto linked = objfile::decodeobject(program.bytes, why);
  ASSERT_TRUE(linked) << why;
  int text = 0;
  for (std::size_t s = 0; s < linked->sections.size(); ++s)
    if (linked->sections[s].name == ".text") text = static_cast<int>(s) + 1;
  std::optional<std::uint32_t> declared;
  StackWalk walk(run);
  int deepest = 0;
  std::string which;
  int routines = 0;
  for (const auto& symbol : linked->symbols) {
    if (!(symbol.flags & objfile::kDefined) || !symbol.name.starts_with("c_")) continue;
    if (symbol.name == "c_stack") declared = symbol.value;
    // The start-up code is no routine that code calls.
    if (symbol.section != text || symbol.name == "c_start") continue;
    ++routines;
    std::optional<int> depth = walk.depth(static_cast<std::uint16_t>(symbol.value));
    ASSERT_TRUE(depth) << symbol.name << " calls itself or through a computed address";
    if (*depth > deepest) {
      deepest = *depth;
      which = symbol.name;
    }
  }
  EXPECT_GT(routines, 100);
  ASSERT_TRUE(declared) << "the library declares no c_stack";
  EXPECT_EQ(static_cast<int>(*declared), deepest) << "the deepest routine: " << which;
}

}  // namespace
