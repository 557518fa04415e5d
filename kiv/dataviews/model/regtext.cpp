// The register text, its field table, change marks and in-place edits.
#include "kiv/dataviews/model/regtext.h"

#include <array>

#include "kiv/base/format.h"
#include "kiv/base/numtext.h"
#include "kiv/base/registers.h"

namespace kiv::dataviews {

namespace {

// One row per text line. The cycle counter (line 7) is edited in decimal in place; the last
// run's cycles (line 6) are shown only.
constexpr std::array<RegisterField, registerrows> fieldtable = {{
    {rca, 7, 7, 9, 10, "%+02hi"},
    {rcx, 7, 7, 9, 10, "%+02hi"},
    {rcsp, 6, 7, 9, 10, "%+02hi"},
    {rcpc, 4, 5, 7, 10, "%+04hi"},
    {rccc, -1, -1, 6, 10, nullptr},
    {rcnone, -1, -1, -1, -1, nullptr},
    {rcnone, -1, -1, -1, -1, nullptr},
    {rccycles, -1, -1, 1, 10, "%+010ul"},
    {rcnone, -1, -1, -1, -1, nullptr},
    {rcnone, -1, -1, -1, -1, nullptr},
}};

// From bit 4 down to bit 0, the order in which registertext and registerhit map columns to bits.
constexpr char flagletters[] = "HINZC";

bool decimalfield(const RegisterField& f) { return f.code == rccycles; }

}  // namespace

const RegisterField* registerfield(int line) {
  // The range is tested before the table is read; rows coded rcnone count as lines without a
  // field.
  if (line < 0 || line >= registerrows || fieldtable[static_cast<std::size_t>(line)].code == rcnone) return nullptr;
  return &fieldtable[static_cast<std::size_t>(line)];
}

std::string registertext(Core& c, std::uint32_t lastrun) {
  char flags[6] = ".....";
  // Clear flags keep their dot: a CC of 0x05 shows as "..N.C".
  for (int bit = 4; bit >= 0; --bit)
    if (c.regs.cc & (1 << bit)) flags[4 - bit] = flagletters[4 - bit];
  const std::uint32_t* time = c.syms.cells().time;
  // The widths of these labels must agree with the columns in fieldtable: nine characters before
  // A's digits put them at columns 9 and 10. Moving a label means changing its row as well.
  return fmtstring("       a:%+02hi\n       x:%+02hi\n      sp:%+02hi\n    pc:%+04hi\n   cc:%p",
                   {c.regs.a, c.regs.x, static_cast<std::uint16_t>(c.regs.sp | c.settings.spstart), c.regs.pc, flags}) +
         fmtstring("\n   Cycles:    \n %+010ul \n %+010ul ", {lastrun, time ? *time : 0u});
}

std::vector<bool> changedchars(std::string_view before, std::string_view now) {
  std::vector<bool> changed(now.size());
  for (std::size_t i = 0; i < now.size() && i < before.size(); ++i) changed[i] = now[i] != before[i];
  return changed;
}

RegisterHit registerhit(int line, int column) {
  const RegisterField* f = registerfield(line);
  if (!f) return {};
  if (f->code == rccc) {
    // The position is a bit number, not a digit index: column 6 gives bit 4, column 10 bit 0.
    if (column >= f->valuefirst && column <= f->valuelast) return {RegisterHit::Kind::flag, f, f->valuelast - column};
    return {RegisterHit::Kind::outside, f};
  }
  // The namefirst test keeps a column of -1 from matching the -1 that marks a line without a name.
  if (column >= f->namefirst && column <= f->namelast && f->namefirst >= 0) return {RegisterHit::Kind::name, f};
  if (column >= f->valuefirst && column <= f->valuelast) return {RegisterHit::Kind::value, f, column - f->valuefirst};
  return {RegisterHit::Kind::outside, f};
}

RegisterEdit startedit(const RegisterHit& hit, std::uint32_t value) {
  // The hit must be of kind value: other hits may have no field, and the CC field has no format.
  return {hit.field, fmtstring(hit.field->format, {value}), hit.position};
}

std::optional<std::uint32_t> editkey(RegisterEdit& e, char ch) {
  if (!e.field) return std::nullopt;
  bool decimal = decimalfield(*e.field);
  bool digit = (ch >= '0' && ch <= '9') || (!decimal && (ch | 0x20) >= 'a' && (ch | 0x20) <= 'f');
  if (!digit || e.text.empty()) return std::nullopt;
  // Replacing in place keeps the length, so the position stays valid and wraps after the last
  // digit. With PC at "0100" and the caret on the first digit, an 8 gives "8100".
  e.text[static_cast<std::size_t>(e.position)] = ch;
  e.position = (e.position + 1) % static_cast<int>(e.text.size());
  std::int32_t value = 0;
  // The whole text is read again, so the returned value includes the digits left unchanged.
  buftol(e.text, value, decimal ? 10 : 16);
  return static_cast<std::uint32_t>(value);
}

std::optional<std::uint8_t> toggleflag(std::uint8_t cc, int column) {
  const RegisterField* f = registerfield(4);
  if (column < f->valuefirst || column > f->valuelast) return std::nullopt;
  return static_cast<std::uint8_t>(cc ^ (1u << (f->valuelast - column)));
}

std::optional<std::uint16_t> updatevalue(Core& c, std::string_view text) {
  if (text.empty()) return std::nullopt;
  // Symbols come first, so a name that could also be read as a number means the symbol.
  if (const SymbolRecord* s = c.syms.rensym(text)) return static_cast<std::uint16_t>(s->value);
  std::int32_t value = 0;
  // A number followed by anything else is refused, as buftol must have used the whole text.
  if (buftol(text, value, 1) != text.size()) return std::nullopt;
  // Negative numbers wrap to 16 bits: -1 becomes 0xFFFF.
  return static_cast<std::uint16_t>(value);
}

}  // namespace kiv::dataviews
