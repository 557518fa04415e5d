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
#include "support/handoff.h"

namespace co05 {

// Registers and flags (`used`, and the low bits of `set`), the hint bit of `used`, and the
// effect bits of `set`.
enum RegBits : std::uint16_t {
  // Registers and flags have the same positions in `used` and `set`, so one instruction's `set`
  // can be masked directly with another's `used`. The constants here take up all sixteen bits, so
  // a further bit of its own would need a wider type.
  rA = 0x0001, rX = 0x0002, rSP = 0x0004, rPC = 0x0008,
  fC = 0x0010, fN = 0x0020, fZ = 0x0040, fH = 0x0080, fI = 0x0100,
  // All five flags together: 0x10 + 0x20 + 0x40 + 0x80 + 0x100 = 0x1F0.
  kFlags = 0x01F0,
  // A hint row may still set registers: the kNoA row lists rA and rX as set, the kNoX row rX
  // alone, and cli and sei nothing.
  kHint = 0x0400,     // in `used`: a hint line (noa, nox, cli, sei)
  eStoreCh = 0x0200,  // store into the runtime cell c_h
  // Carried by rts, rti and the routine c_jltab. For the last, `findroutine` clears eBranch, so a
  // jump there ends the flow without counting as a branch to a label.
  eEnd = 0x0800,      // end of flow: a return, or a jump out of the unit
  // `newline` adds a label reference for lines with this bit. jsr and bsr do not have it, while
  // brclr and brset do.
  eBranch = 0x1000,   // branch or jump to a label
  // Only lda and ldx have it; add, cmp and others that may read memory as an operand do not.
  eLoad = 0x2000,
  // Belongs to the memory forms, such as asl, inc and bset; the register forms, such as asla and
  // incx, lack it.
  eRmw = 0x4000,      // read-modify-write of memory
  eStore = 0x8000,
};

// Names are separated by exactly one space, since a double space would make `eachword` deliver an
// empty name. Every name of a group gets the same masks and the same rule list, so a mnemonic that
// needs a different rule or rule order needs a group of its own, as asra and lsra have beside
// asla.
struct InsnGroup {
  std::string_view names;
  std::uint16_t used, set;
  std::string_view rules;  // tried in this order
};

// clang-format off
inline constexpr InsnGroup kInsnGroups[] = {
    // names                                        used           set                                             rules
    {"adc rola rora sbc",                           rA | fC,       kFlags | rA,                                    ""},
    {"add",                                         rA,            kFlags | rA,                                    "M1"},
    {"and",                                         rA,            rA | fN | fZ,                                   "A0 B0 M1 B4"},
    {"asl asr com lsl lsr neg",                     0,             kFlags | eRmw,                                  "M0 P0"},
    {"rol ror",                                     fC,            kFlags | eRmw,                                  "M0 P0"},
    {"clr dec inc",                                 0,             fN | fZ | eRmw,                                 "M0 P0"},
    {"asla coma lsla nega sub",                     rA,            kFlags | rA,                                    ""},
    {"asra lsra",                                   rA,            kFlags | rA,                                    "S3"},
    {"aslx asrx comx lsrx negx",                    rX,            kFlags | rX,                                    ""},
    {"lslx",                                        rX,            kFlags | rX,                                    "S0"},
    {"rolx rorx",                                   rX | fC,       kFlags | rX,                                    ""},
    {"bcc bcs bhs blo jbcc jbcs jbhs jblo",         rPC | fC,      rPC | eBranch,                                  "B1 Z0 T5b"},
    {"beq bne jbeq jbne",                           rPC | fZ,      rPC | eBranch,                                  "B1 Z0 T5b"},
    {"bgt ble jbgt jble",                           rPC | fN | fZ, rPC | eBranch,                                  "B1 Z0 T5b"},
    {"bhcc bhcs jbhcc jbhcs",                       rPC | fH,      rPC | eBranch,                                  "B1 Z0 T5b"},
    {"bhi bls jbhi jbls",                           rPC | fC | fZ, rPC | eBranch,                                  "B1 Z0 T5b"},
    {"bih bil bmc bms jbih jbil jbmc jbms",         rPC | fI,      rPC | eBranch,                                  "B1 Z0 T5b"},
    {"bmi bpl jbmi jbpl",                           rPC | fN,      rPC | eBranch,                                  "B1 Z0 T5b"},
    {"bra jbr jmp",                                 0,             rPC | eBranch,                                  "B2 B1 J1"},
    {"brclr brset",                                 rPC,           rPC | fC | eBranch,                             ""},
    {"bclr bset",                                   0,             eRmw,                                           "B3 B7"},
    {"bit",                                         rA,            fN | fZ,                                        "B0"},
    {"btst",                                        0,             fC,                                             "T5b"},
    {"clc sec",                                     0,             fC,                                             ""},
    {"sci scm",                                     0,             fC,                                             "B5"},
    {"cli sei",                                     kHint,         0,                                              ""},
    {handoff::kNoA,                                 kHint,         rA | rX,                                        ""},
    {handoff::kNoX,                                 kHint,         rX,                                             ""},
    {"clra",                                        0,             rA | fN | fZ,                                   "C0"},
    {"clrx",                                        0,             rX | fN | fZ,                                   "C0"},
    {"cmp",                                         rA,            kFlags,                                         "C1 C2 C3 S4"},
    {"cpx",                                         rX,            kFlags,                                         "C1 C2 C3 S4"},
    {"deca inca",                                   rA,            rA | fN | fZ,                                   ""},
    {"decx incx",                                   rX,            rX | fN | fZ,                                   ""},
    {"eor",                                         rA,            rA | fN | fZ,                                   "E0 M1"},
    {"ora",                                         rA,            rA | fN | fZ,                                   "O0 M1"},
    {"jsr",                                         rA | rX,       kFlags | rA | rX | rSP,                         "J0 J1"},
    {"bsr",                                         rA | rX,       kFlags | rA | rX | rSP,                         ""},
    {"lda",                                         0,             rA | fN | fZ | eLoad,                           "L1 L0 L2 L3"},
    {"ldx",                                         0,             rX | fN | fZ | eLoad,                           "L1 L0 L2 L3"},
    {"mul",                                         rA | rX,       rA | rX | fC,                                   "M4"},
    {"brn nop stop wait",                           0,             0,                                              ""},
    {"qvdb",                                        0,             0,                                              "X0"},
    {"rsp",                                         0,             rSP,                                            ""},
    {"rti",                                         rSP,           kFlags | rA | rX | rSP | rPC | eEnd,            "B2 B1 J1"},
    {"rts",                                         rA | rX | rSP, kFlags | rA | rX | rSP | rPC | eEnd,            "B2 B1 J2"},
    {"sta",                                         rA,            fN | fZ | eStore,                               "S2 S1 L3"},
    {"stx",                                         rX,            fN | fZ | eStore,                               "S2 S1 L3"},
    {"swi",                                         rSP,           rSP | rPC,                                      ""},
    {"tax",                                         rA,            rX,                                             "T2 T4"},
    {"txa",                                         rX,            rA,                                             "T3 T4"},
    {"tst",                                         0,             fN | fZ,                                        "t1 T0 T5"},
    {"tsta",                                        rA,            fN | fZ,                                        "t1 T0 T5"},
    {"tstx",                                        rX,            fN | fZ,                                        "t1 T0 T5"},
};

// The flags are not listed in `set`, because `findroutine` adds kFlags for each routine it finds.
// A routine that leaves a register out of `set` is taken to preserve it: c_putb sets X but not A.
struct RoutineGroup {
  std::uint16_t used, set;
  std::string_view names;
};

inline constexpr RoutineGroup kRoutineGroups[] = {
    {rA | rX, rA | rX, "c_bitf0 c_bitf1 c_cdiv c_idiv c_imod c_imul c_movstr c_putw c_sdiv c_smul c_udiv c_umod"},
    {rA | rX, rA | rX | rSP, "c_call c_calla c_eewbf c_eewrc c_eewrl c_eewrw c_eewstr"},
    {rA | rX, rX | rSP, "c_putb"},
    {rA | rX, rA | rSP, "c_lglsh c_lgrsh c_lgursh c_uxtof c_uxtol c_xlglsh c_xlgrsh c_xlgursh c_xtof c_xtol"},
    {rX, rA | rX | rSP, "c_fadd c_fdiv c_fgadd c_fgdiv c_fgmul c_fgneg c_fgsub c_fmul c_fsub c_lmul c_xfadd c_xfdiv c_xfgadd c_xfgdiv c_xfgmul c_xfgneg c_xfgsub c_xfmul c_xfsub c_xlgmul c_xlmul"},
    {rX, rX | rSP, "c_check"},
    {rX, rA | rSP, "c_fcmp c_fzmp c_getb c_ladd c_land c_lcmp c_lgadd c_lgand c_lgmul c_lgneg c_lgor c_lgsub c_lgxor c_lor c_lsub c_ltor c_lxor c_lzmp c_rtol c_xfcmp c_xladd c_xland c_xlcmp c_xlgadd c_xlgand c_xlgneg c_xlgor c_xlgsub c_xlgxor c_xlor c_xlsub c_xltor c_xlxor c_xlzmp"},
    {rX, rA, "c_getl c_putl"},
    {rX, rA | rX, "c_getw c_ldiv c_lmod c_ludv c_lumd c_xldiv c_xlmod c_xludv c_xlumd"},
    {rX, rA | rX | eEnd, "c_jltab"},
    {rA, rA | rSP, "c_itof c_itol c_llsh c_lrsh c_lrzmp c_lursh c_uitof c_ursh c_xllsh c_xlrsh c_xlrzmp c_xlursh"},
    {0, rA | rSP, "c_fneg c_frzmp c_ftoi c_ftol c_lneg c_ltof c_ultof c_xfneg c_xfrzmp c_xlneg c_xltof"},
};
// clang-format on

// ---- the per-name tables, derived -------------------------------------------------------------

struct InsnEntry {
  // A view into the group's string literal, which lives as long as the program, so copying and
  // sorting rows moves no text.
  std::string_view name;
  std::uint16_t used, set;
  std::string_view rules;
};

// `findroutine` puts these masks in place of the ones a line got from its mnemonic, keeping the
// old `set` only when the line is a branch.
struct RoutineEntry {
  std::string_view name;
  std::uint16_t used, set;
};

// Calls `visit` for each word from left to right; "add sub" gives "add", then "sub". An empty
// string gives no call.
template <class Visit>
constexpr void eachword(std::string_view words, Visit visit) {
  while (!words.empty()) {
    std::size_t end = words.find(' ');
    visit(words.substr(0, end));
    // The last word has no space after it. Without this break, npos + 1 would wrap to 0, nothing
    // would be removed and the loop would never end.
    if (end == std::string_view::npos) break;
    words.remove_prefix(end + 1);
  }
}

// Works for both group types because each has a `names` field. The count must be known before the
// rows are built, as it is the size of their array.
template <class Group>
constexpr int countnames(const Group* groups, std::size_t n) {
  int count = 0;
  for (std::size_t i = 0; i < n; ++i) eachword(groups[i].names, [&](std::string_view) { ++count; });
  return count;
}

// These counts size the arrays that `buildinsns` and `buildroutines` fill, so the number of rows
// and the number of names can't drift apart.
inline constexpr int kInsnCount = countnames(kInsnGroups, std::size(kInsnGroups));
inline constexpr int kRoutineCount = countnames(kRoutineGroups, std::size(kRoutineGroups));
// The number is written out so that a name lost or added by accident stops the build. Whoever adds
// a mnemonic raises it here, and the larger row number must still fit in kIndexMask, where a line
// keeps it.
static_assert(kInsnCount == 116, "one row per mnemonic, jb form and pseudo-instruction");
static_assert(kRoutineCount == 121, "one row per runtime routine");

// Spreads each group over its names, then sorts by name. The order of the groups therefore has no
// effect on lookups, but a new name shifts the row numbers after it, so a row number must not be
// written into code as a constant.
constexpr std::array<InsnEntry, kInsnCount> buildinsns() {
  std::array<InsnEntry, kInsnCount> rows{};
  std::size_t n = 0;
  for (const auto& g : kInsnGroups) eachword(g.names, [&](std::string_view name) { rows[n++] = {name, g.used, g.set, g.rules}; });
  // The order is that of `string_view`'s <, the same comparison `insnrow` searches with; the two
  // must stay alike.
  std::sort(rows.begin(), rows.end(), [](const InsnEntry& a, const InsnEntry& b) { return a.name < b.name; });
  return rows;
}

// The same steps for the routines, which carry no rules. `findroutine` searches the result with
// `lower_bound`, so it too depends on the sort by name.
constexpr std::array<RoutineEntry, kRoutineCount> buildroutines() {
  std::array<RoutineEntry, kRoutineCount> rows{};
  std::size_t n = 0;
  for (const auto& g : kRoutineGroups) eachword(g.names, [&](std::string_view name) { rows[n++] = {name, g.used, g.set}; });
  std::sort(rows.begin(), rows.end(), [](const RoutineEntry& a, const RoutineEntry& b) { return a.name < b.name; });
  return rows;
}

// Both tables are compile-time constants, so no code can see them half built, whatever the order
// of initialization.
inline constexpr auto kInsns = buildinsns();
inline constexpr auto kRoutines = buildroutines();

// Requires each name to be strictly less than the next. After the sort, equal names are
// neighbours, so this one pass finds a name listed in two groups, where a search would reach only
// one of the rows.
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
inline constexpr std::string_view kPseudoNames[] = {"bgt", "ble", "btst", handoff::kNoA, handoff::kNoX, "qvdb", "sci", "scm"};

// Expects the plain form: jbgt is not in the list, but bgt, which `plainform` makes of it, is.
constexpr bool ispseudo(std::string_view name) {
  for (auto p : kPseudoNames)
    if (p == name) return true;
  return false;
}

// A jb form stands for its b form ("jbr" for "bra").
constexpr std::string_view plainform(std::string_view name) {
  // jbr needs its own case, since dropping the j would leave "br" and not "bra".
  if (name == "jbr") return "bra";
  // "jbcc" becomes "bcc". Names such as jmp and jsr do not start with "jb" and stay as they are.
  if (name.size() > 2 && name.substr(0, 2) == "jb") return name.substr(1);
  return name;
}

// Every row is an instruction of the 68HC05, a jb form of one of its branches (or of a signed
// branch), or a pseudo-instruction; and every 68HC05 mnemonic has its row.
constexpr bool agreeswithisa() {
  // The first direction: each row must be explained, either by the pseudo names or by the
  // instruction set, where `findmnemonic` gives 0 for an unknown name.
  for (const auto& row : kInsns) {
    std::string_view plain = plainform(row.name);
    if (!ispseudo(plain) && isa::findmnemonic(plain) == 0) return false;
    // Only jb forms differ from their plain form. Without this check a row "jbit" would pass,
    // because "bit" is a real mnemonic, though not a branch.
    if (plain != row.name) {
      int m = isa::findmnemonic(plain);
      bool relative = false;  // jb forms are of branches
      for (const auto& insn : isa::kInstructions) relative = relative || (insn.mnemonic == m && insn.mode == isa::am_relative);
      // m is 0 for jbgt and jble, whose plain forms are pseudo names; the instruction set can't
      // say anything about their mode.
      if (m != 0 && !relative) return false;
    }
  }
  // The other direction: no mnemonic of the instruction set may lack a row. Numbers start at 1
  // because 0 stands for no mnemonic.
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
  // The row lies in [lo, hi), with `hi` exclusive. The loop ends at the first name not less than
  // the one sought, after at most 7 halvings for 116 rows.
  std::size_t lo = 0, hi = kInsns.size();
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (kInsns[mid].name < name) lo = mid + 1;
    else hi = mid;
  }
  // `lo` equals the size when the name sorts after every row, so the bound is tested before the
  // row is read.
  return lo < kInsns.size() && kInsns[lo].name == name ? static_cast<int>(lo) : -1;
}

// Branch condition numbers: the position of the jb form after jbcc (jbr is 18).
constexpr int branchcond(std::string_view name) {
  std::string_view jb = name.substr(0, 1) == "j" ? name : name;
  // Conditions are counted from this row, so the numbers stay the same when names that sort before
  // jbcc are added.
  int base = insnrow("jbcc");
  // Stays below `base` when no row is found, and so ends as -1.
  int row = -1;
  // A b form is looked up through its jb form, so bne and jbne both give 16.
  if (name.size() > 1 && name[0] == 'b') {
    if (name == "bra") row = insnrow("jbr");
    else {
      char buffer[8] = {'j'};
      // At most 6 characters after the j keep the text within the 8-byte buffer.
      std::size_t n = std::min<std::size_t>(name.size(), 6);
      for (std::size_t i = 0; i < n; ++i) buffer[i + 1] = name[i];
      row = insnrow(std::string_view(buffer, n + 1));
    }
  } else {
    row = insnrow(jb);
  }
  // The jb forms stand together in the sorted table from jbcc to jbr, so this range lets only them
  // through. "brset" becomes "jbrset", which has no row, and "jmp" sorts after jbr; both give -1.
  if (row < base || row > insnrow("jbr")) return -1;
  return row - base;
}
// Pins the ends of the range and a number near its end. A new jb form between them would shift the
// numbers and with them the meaning of kOpposite, which is indexed by position.
static_assert(branchcond("bcc") == 0 && branchcond("jbpl") == 17 && branchcond("bra") == 18 && branchcond("jbne") == 16);

// The opposite of each condition, by number.
inline constexpr int kOpposite[18] = {1, 0, 16, 10, 5, 4, 12, 11, 9, 8, 3, 7, 6, 15, 17, 13, 2, 14};

// Taking the opposite twice must lead back, and no condition may be its own opposite: 2 (jbeq)
// gives 16 (jbne), and 16 gives 2. This proves that the conditions are paired, not that each pair
// is the right one.
constexpr bool oppositesagree() {
  // Number 18, jbr, is left out: an unconditional branch has no opposite, and kOpposite must not
  // be indexed with it.
  for (int i = 0; i < 18; ++i)
    if (kOpposite[kOpposite[i]] != i || kOpposite[i] == i) return false;
  return true;
}
static_assert(oppositesagree());

}  // namespace co05
