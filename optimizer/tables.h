// The optimizer's two tables: what each mnemonic reads and writes with the rules tried on it,
// and what each runtime routine takes and leaves in the registers.
//
// Both are written as in the groups that share their values, one group a row; the sorted
// per-name tables that the line parser searches are derived from the groups at compile time.
// The mnemonics that the 68HC05 has are checked against the one instruction-set description
// (isa/hc05.h); the others are the code generator's long-or-short branches (jb forms) and its
// pseudo-instructions, listed here by name.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "isa/hc05.h"

namespace co05 {

struct InsnGroup {
  std::string_view names;
  std::uint16_t used, set;
  std::string_view rules;  // tried in this order
};

// clang-format off
inline constexpr InsnGroup kInsnGroups[] = {
    {"adc rola rora sbc",                           0x011, 0x01F1, ""},
    {"add",                                         0x001, 0x01F1, "M1"},
    {"and",                                         0x001, 0x0061, "A0 B0 M1 B4"},
    {"asl asr com lsl lsr neg",                     0x000, 0x41F0, "M0 P0"},
    {"rol ror",                                     0x010, 0x41F0, "M0 P0"},
    {"clr dec inc",                                 0x000, 0x4060, "M0 P0"},
    {"asla coma lsla nega sub",                     0x001, 0x01F1, ""},
    {"asra lsra",                                   0x001, 0x01F1, "S3"},
    {"aslx asrx comx lsrx negx",                    0x002, 0x01F2, ""},
    {"lslx",                                        0x002, 0x01F2, "S0"},
    {"rolx rorx",                                   0x012, 0x01F2, ""},
    {"bcc bcs bhs blo jbcc jbcs jbhs jblo",         0x018, 0x1008, "B1 Z0 T5b"},
    {"beq bne jbeq jbne",                           0x048, 0x1008, "B1 Z0 T5b"},
    {"bgt ble jbgt jble",                           0x068, 0x1008, "B1 Z0 T5b"},
    {"bhcc bhcs jbhcc jbhcs",                       0x088, 0x1008, "B1 Z0 T5b"},
    {"bhi bls jbhi jbls",                           0x058, 0x1008, "B1 Z0 T5b"},
    {"bih bil bmc bms jbih jbil jbmc jbms",         0x108, 0x1008, "B1 Z0 T5b"},
    {"bmi bpl jbmi jbpl",                           0x028, 0x1008, "B1 Z0 T5b"},
    {"bra jbr jmp",                                 0x000, 0x1008, "B2 B1 J1"},
    {"brclr brset",                                 0x008, 0x1018, ""},
    {"bclr bset",                                   0x000, 0x4000, "B3 B7"},
    {"bit",                                         0x001, 0x0060, "B0"},
    {"btst",                                        0x000, 0x0010, "T5b"},
    {"clc sec",                                     0x000, 0x0010, ""},
    {"sci scm",                                     0x000, 0x0010, "B5"},
    {"cli sei",                                     0x400, 0x0000, ""},
    {"noa",                                         0x400, 0x0003, ""},
    {"nox",                                         0x400, 0x0002, ""},
    {"clra",                                        0x000, 0x0061, "C0"},
    {"clrx",                                        0x000, 0x0062, "C0"},
    {"cmp",                                         0x001, 0x01F0, "C1 C2 C3 S4"},
    {"cpx",                                         0x002, 0x01F0, "C1 C2 C3 S4"},
    {"deca inca",                                   0x001, 0x0061, ""},
    {"decx incx",                                   0x002, 0x0062, ""},
    {"eor",                                         0x001, 0x0061, "E0 M1"},
    {"ora",                                         0x001, 0x0061, "O0 M1"},
    {"jsr",                                         0x003, 0x01F7, "J0 J1"},
    {"bsr",                                         0x003, 0x01F7, ""},
    {"lda",                                         0x000, 0x2061, "L1 L0 L2 L3"},
    {"ldx",                                         0x000, 0x2062, "L1 L0 L2 L3"},
    {"mul",                                         0x003, 0x0013, "M4"},
    {"brn nop stop wait",                           0x000, 0x0000, ""},
    {"qvdb",                                        0x000, 0x0000, "X0"},
    {"rsp",                                         0x000, 0x0004, ""},
    {"rti",                                         0x004, 0x09FF, "B2 B1 J1"},
    {"rts",                                         0x007, 0x09FF, "B2 B1 J2"},
    {"sta",                                         0x001, 0x8060, "S2 S1 L3"},
    {"stx",                                         0x002, 0x8060, "S2 S1 L3"},
    {"swi",                                         0x004, 0x000C, ""},
    {"tax",                                         0x001, 0x0002, "T2 T4"},
    {"txa",                                         0x002, 0x0001, "T3 T4"},
    {"tst",                                         0x000, 0x0060, "t1 T0 T5"},
    {"tsta",                                        0x001, 0x0060, "t1 T0 T5"},
    {"tstx",                                        0x002, 0x0060, "t1 T0 T5"},
};

struct RoutineGroup {
  std::uint16_t used, set;
  std::string_view names;
};

inline constexpr RoutineGroup kRoutineGroups[] = {
    {0x3, 0x003, "c_bitf0 c_bitf1 c_cdiv c_idiv c_imod c_imul c_movstr c_putl c_putw c_sdiv c_smul c_udiv c_umod"},
    {0x3, 0x007, "c_call c_calla c_eewbf c_eewrc c_eewrl c_eewrw c_eewstr"},
    {0x3, 0x006, "c_putb"},
    {0x3, 0x005, "c_lglsh c_lgrsh c_lgursh c_uxtof c_uxtol c_xlglsh c_xlgrsh c_xlgursh c_xtof c_xtol"},
    {0x2, 0x007, "c_fadd c_fdiv c_fgadd c_fgdiv c_fgmul c_fgneg c_fgsub c_fmul c_fsub c_lmul c_xfadd c_xfdiv c_xfgadd c_xfgdiv c_xfgmul c_xfgneg c_xfgsub c_xfmul c_xfsub c_xlgmul c_xlmul"},
    {0x2, 0x006, "c_check"},
    {0x2, 0x005, "c_fcmp c_fzmp c_getb c_ladd c_land c_lcmp c_lgadd c_lgand c_lgmul c_lgneg c_lgor c_lgsub c_lgxor c_lor c_lsub c_ltor c_lxor c_lzmp c_rtol c_xfcmp c_xladd c_xland c_xlcmp c_xlgadd c_xlgand c_xlgneg c_xlgor c_xlgsub c_xlgxor c_xlor c_xlsub c_xltor c_xlxor c_xlzmp"},
    {0x2, 0x003, "c_getl c_getw c_ldiv c_lmod c_ludv c_lumd c_xldiv c_xlmod c_xludv c_xlumd"},
    {0x2, 0x803, "c_jltab"},
    {0x1, 0x005, "c_itof c_itol c_llsh c_lrsh c_lrzmp c_lursh c_uitof c_ursh c_xllsh c_xlrsh c_xlrzmp c_xlursh"},
    {0x0, 0x005, "c_fneg c_frzmp c_ftoi c_ftol c_lneg c_ltof c_ultof c_xfneg c_xfrzmp c_xlneg c_xltof"},
};
// clang-format on

// ---- the per-name tables, derived -------------------------------------------------------------

struct InsnEntry {
  std::string_view name;
  std::uint16_t used, set;
  std::string_view rules;
};

struct RoutineEntry {
  std::string_view name;
  std::uint16_t used, set;
};

template <class Visit>
constexpr void eachword(std::string_view words, Visit visit) {
  while (!words.empty()) {
    std::size_t end = words.find(' ');
    visit(words.substr(0, end));
    if (end == std::string_view::npos) break;
    words.remove_prefix(end + 1);
  }
}

template <class Group>
constexpr int countnames(const Group* groups, std::size_t n) {
  int count = 0;
  for (std::size_t i = 0; i < n; ++i) eachword(groups[i].names, [&](std::string_view) { ++count; });
  return count;
}

inline constexpr int kInsnCount = countnames(kInsnGroups, std::size(kInsnGroups));
inline constexpr int kRoutineCount = countnames(kRoutineGroups, std::size(kRoutineGroups));
static_assert(kInsnCount == 116, "one row per mnemonic, jb form and pseudo-instruction");
static_assert(kRoutineCount == 121, "one row per runtime routine");

constexpr std::array<InsnEntry, kInsnCount> buildinsns() {
  std::array<InsnEntry, kInsnCount> rows{};
  std::size_t n = 0;
  for (const auto& g : kInsnGroups) eachword(g.names, [&](std::string_view name) { rows[n++] = {name, g.used, g.set, g.rules}; });
  std::sort(rows.begin(), rows.end(), [](const InsnEntry& a, const InsnEntry& b) { return a.name < b.name; });
  return rows;
}

constexpr std::array<RoutineEntry, kRoutineCount> buildroutines() {
  std::array<RoutineEntry, kRoutineCount> rows{};
  std::size_t n = 0;
  for (const auto& g : kRoutineGroups) eachword(g.names, [&](std::string_view name) { rows[n++] = {name, g.used, g.set}; });
  std::sort(rows.begin(), rows.end(), [](const RoutineEntry& a, const RoutineEntry& b) { return a.name < b.name; });
  return rows;
}

inline constexpr auto kInsns = buildinsns();
inline constexpr auto kRoutines = buildroutines();

template <class Rows>
constexpr bool uniquenames(const Rows& rows) {
  for (std::size_t i = 1; i < rows.size(); ++i)
    if (!(rows[i - 1].name < rows[i].name)) return false;
  return true;
}
static_assert(uniquenames(kInsns), "each mnemonic once");
static_assert(uniquenames(kRoutines), "each routine once");

// The names that are not 68HC05 instructions: the code generator's pseudo-instructions and
// the signed branches that its include file supplies as macros.
inline constexpr std::string_view kPseudoNames[] = {"bgt", "ble", "btst", "noa", "nox", "qvdb", "sci", "scm"};

constexpr bool ispseudo(std::string_view name) {
  for (auto p : kPseudoNames)
    if (p == name) return true;
  return false;
}

// A jb form stands for its b form ("jbr" for "bra").
constexpr std::string_view plainform(std::string_view name) {
  if (name == "jbr") return "bra";
  if (name.size() > 2 && name.substr(0, 2) == "jb") return name.substr(1);
  return name;
}

// Every row is an instruction of the 68HC05, a jb form of one of its branches (or of a signed
// branch), or a pseudo-instruction; and every 68HC05 mnemonic has its row.
constexpr bool agreeswithisa() {
  for (const auto& row : kInsns) {
    std::string_view plain = plainform(row.name);
    if (!ispseudo(plain) && isa::findmnemonic(plain) == 0) return false;
    if (plain != row.name) {
      int m = isa::findmnemonic(plain);
      bool relative = false;  // jb forms are of branches
      for (const auto& insn : isa::kInstructions) relative = relative || (insn.mnemonic == m && insn.mode == isa::am_relative);
      if (m != 0 && !relative) return false;
    }
  }
  for (int m = 1; m <= isa::kMnemonicCount; ++m) {
    bool found = false;
    for (const auto& row : kInsns) found = found || row.name == isa::kMnemonicNames[m];
    if (!found) return false;
  }
  return true;
}
static_assert(agreeswithisa(), "the mnemonics agree with the instruction-set description");

// The row of a lower-case name, -1 when none (binary search).
constexpr int insnrow(std::string_view name) {
  std::size_t lo = 0, hi = kInsns.size();
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (kInsns[mid].name < name) lo = mid + 1;
    else hi = mid;
  }
  return lo < kInsns.size() && kInsns[lo].name == name ? static_cast<int>(lo) : -1;
}

// Branch condition numbers: the position of the jb form after jbcc (jbr is 18).
constexpr int branchcond(std::string_view name) {
  std::string_view jb = name.substr(0, 1) == "j" ? name : name;
  int base = insnrow("jbcc");
  int row = -1;
  if (name.size() > 1 && name[0] == 'b') {
    if (name == "bra") row = insnrow("jbr");
    else {
      char buffer[8] = {'j'};
      std::size_t n = std::min<std::size_t>(name.size(), 6);
      for (std::size_t i = 0; i < n; ++i) buffer[i + 1] = name[i];
      row = insnrow(std::string_view(buffer, n + 1));
    }
  } else {
    row = insnrow(jb);
  }
  if (row < base || row > insnrow("jbr")) return -1;
  return row - base;
}
static_assert(branchcond("bcc") == 0 && branchcond("jbpl") == 17 && branchcond("bra") == 18 && branchcond("jbne") == 16);

// The opposite of each condition, by number.
inline constexpr int kOpposite[18] = {1, 0, 16, 10, 5, 4, 12, 11, 9, 8, 3, 7, 6, 15, 17, 13, 2, 14};

constexpr bool oppositesagree() {
  for (int i = 0; i < 18; ++i)
    if (kOpposite[kOpposite[i]] != i || kOpposite[i] == i) return false;
  return true;
}
static_assert(oppositesagree());

}  // namespace co05
