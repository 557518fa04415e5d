// Memory window lines, unit arithmetic and the memory operations' texts.
#include "kiv/dataviews/model/memtext.h"

#include <array>
#include <cstdlib>

#include "kiv/base/decoder.h"
#include "kiv/base/format.h"

namespace kiv::dataviews {

namespace {

// One row per format (binary, octal, decimal, hexadecimal): byte, word and long.
struct FormatRow {
  // The tail that unittext appends to "%+0n"; the digit count goes in as an argument ahead of the
  // value.
  const char* conversion;
  int base;
  std::array<UnitLayout, 3> units;
};
// Rows stand in MemFormat order, so a format's row is format - 1. Columns are the digits plus one
// blank, which the caret arithmetic in unithit and unitdigit relies on. The 12 digits of a decimal
// long leave room for the sign of -2147483648.
constexpr FormatRow formatrows[] = {
    {"zl", 2, {{{8, 9}, {16, 17}, {32, 33}}}},
    {"ol", 8, {{{3, 4}, {6, 7}, {12, 13}}}},
    {"l", 10, {{{3, 4}, {5, 6}, {12, 13}}}},
    {"hl", 16, {{{2, 3}, {4, 5}, {8, 9}}}},
};
// A format added to MemFormat without a row here stops the build instead of indexing past the
// table.
static_assert(std::size(formatrows) == fmhex);

// The -1 must be tested before it is used as an index; unitlayout and fillunits both do.
int unitindex(int unitsize) { return unitsize == 1 ? 0 : unitsize == 2 ? 1 : unitsize == 4 ? 2 : -1; }
bool knownformat(int format) { return format >= fmbinary && format <= fmhex; }

std::uint32_t unitmask(int unitsize) { return unitsize == 1 ? 0xFFu : unitsize == 2 ? 0xFFFFu : 0xFFFFFFFFu; }

}  // namespace

// Both checks come before the subscripts, as formats count from 1 and units from 0. Word and
// hexadecimal pick row 3, entry 1: 4 digits in 5 columns.
std::optional<UnitLayout> unitlayout(int unitsize, int format) {
  int u = unitindex(unitsize);
  if (u < 0 || !knownformat(format)) return std::nullopt;
  return formatrows[format - 1].units[static_cast<std::size_t>(u)];
}

int bytesperlinefor(int format) { return format == fmbinary ? 4 : 8; }

std::optional<DataLayout> datalayout(int bytesperline, int unitsize, int format, bool ascii) {
  std::optional<UnitLayout> u = unitlayout(unitsize, format);
  // A line shorter than one unit is refused, so unitsperline is at least 1 in a layout returned
  // from here.
  if (!u || bytesperline < unitsize || bytesperline > 256) return std::nullopt;
  DataLayout l{bytesperline, unitsize, format, ascii};
  l.unitsperline = bytesperline / unitsize;
  l.charsperunit = u->columns;
  l.valuechars = l.unitsperline * l.charsperunit;
  // With 8 bytes of hexadecimal words and characters: 4 units of 5 columns make 20, and 5 + 20 + 8
  // + 1 gives 34.
  l.linelength = firstunitcolumn + l.valuechars + (ascii ? bytesperline + 1 : 0);
  return l;
}

std::uint32_t peekunit(Core& c, std::uint32_t address, int unitsize) {
  // The cast wraps the address, so 0x10002 reads at 0x0002.
  auto a = static_cast<std::uint16_t>(address);
  return unitsize == 1 ? c.mem.peekbyte(a) : unitsize == 2 ? c.mem.peekword(a) : c.mem.peeklong(a);
}

void pokeunit(Core& c, std::uint32_t address, int unitsize, std::uint32_t value) {
  auto a = static_cast<std::uint16_t>(address);
  // Bits above the unit are dropped here, so callers may pass a wider value, such as one from
  // typedigit.
  if (unitsize == 1) c.mem.pokebyte(a, static_cast<std::uint8_t>(value));
  else if (unitsize == 2) c.mem.pokeword(a, static_cast<std::uint16_t>(value));
  else c.mem.pokelong(a, value);
}

std::string unittext(std::uint32_t value, int unitsize, int format) {
  std::optional<UnitLayout> u = unitlayout(unitsize, format);
  if (!u) return {};
  value &= unitmask(unitsize);
  const FormatRow& row = formatrows[format - 1];
  auto signedvalue = static_cast<std::int32_t>(value);
  // Only a decimal long shows a sign; a byte of 0xFF reads 255. The sign takes one of the 12
  // digits to keep the columns aligned: 0xFFFFFFFF becomes "-00000000001". The unsigned
  // subtraction also holds for 0x80000000, whose negation does not fit a signed long.
  if (format == fmdecimal && unitsize == 4 && signedvalue < 0)
    return fmtstring("-%+0nul", {u->digits - 1, 0u - value});
  return fmtstring(std::string("%+0n") + row.conversion, {u->digits, value});
}

char shownchar(std::uint8_t byte) {
  char ch = static_cast<char>(byte & 0x7F);
  return ch < 0x20 || ch == 0x7F ? '.' : ch;
}

std::string addresstext(std::uint32_t address) { return fmtstring("%+04hl ", {address & 0xFFFFu}); }

std::string dataline(Core& c, const DataLayout& l, std::uint32_t address, std::span<std::uint32_t> refs, bool capture) {
  std::string text = addresstext(address);
  for (int i = 0; i < l.unitsperline; ++i) {
    std::uint32_t value = peekunit(c, address + static_cast<std::uint32_t>(i * l.unitsize), l.unitsize);
    auto slot = static_cast<std::size_t>(i);
    bool changed = false;
    // Units without a slot in refs are neither captured nor marked; datadump passes an empty list
    // for that reason.
    if (slot < refs.size()) {
      if (capture) refs[slot] = value;
      else changed = refs[slot] != value;
    }
    // Each marked unit adds four bytes of colour codes to the string, so from there on a string
    // index is no longer a screen column.
    if (changed) text += {'\x01', colourchanged};
    text += unittext(value, l.unitsize, l.format);
    if (changed) text += {'\x01', colourplain};
    text += ' ';
  }
  // The blank after the last unit puts the first character at firstunitcolumn + valuechars, where
  // unithit looks for it.
  if (l.ascii)
    for (int i = 0; i < l.bytesperline; ++i)
      text += shownchar(c.mem.peekbyte(static_cast<std::uint16_t>(address + static_cast<std::uint32_t>(i))));
  return text;
}

namespace {

// The instruction's length: an illegal opcode counts as one byte.
std::uint16_t instrlength(Core& c, std::uint16_t address, std::string* text) {
  std::uint16_t n = doinstr(c, address, dodisasm, text);
  // The result is at least 1, so a walk over code, as in codedump, moves on at every step.
  return n == kIllegalInstr || n == 0 ? 1 : n;
}

// Address, opcode bytes and disassembly; the mnemonic in its colour when `colours`.
std::string instrline(Core& c, std::uint32_t address, std::uint16_t& next, bool colours) {
  auto a = static_cast<std::uint16_t>(address);
  std::string disasm;
  std::uint16_t n = instrlength(c, a, &disasm);
  std::string text = addresstext(a);
  // Missing bytes are padded with blanks, so the disassembly starts at 5 + 6 * 2 = 17, the
  // codetextcolumn.
  for (int i = 0; i < codeslots; ++i)
    text += i < n ? fmtstring("%+02hi", {c.mem.peekbyte(static_cast<std::uint16_t>(a + i))}) : std::string("  ");
  if (colours) {
    // The mnemonic ends at the first blank; without one the plain colour is restored at the end of
    // the text.
    std::size_t blank = disasm.find(' ');
    disasm.insert(blank == std::string::npos ? disasm.size() : blank, {'\x01', colourplain});
    text += {'\x01', colourmnemonic};
  }
  next = static_cast<std::uint16_t>(a + n);
  return text + disasm;
}

}  // namespace

std::string codeline(Core& c, std::uint32_t address, std::uint16_t& next) { return instrline(c, address, next, true); }

std::uint16_t codelineup(Core& c, std::uint16_t start, bool page) {
  if (start == 0 && !page) return 0;
  // Shorter lengths are tried first, and a candidate counts only when its instruction ends exactly
  // at start: from 0x0100, a one-byte instruction at 0x00FF wins over a two-byte one at 0x00FE.
  for (std::uint16_t k = 1; k <= 7; ++k) {
    // Because k rises by one, a line up stops at address 0 before start - k can wrap. A page up
    // skips this test and may continue at the top of memory.
    if (!page && start == k) return 0;
    auto at = static_cast<std::uint16_t>(start - k);
    if (doinstr(c, at, dodisasm, nullptr) == k) return at;
  }
  return static_cast<std::uint16_t>(start - 8);
}

UnitHit unithit(const DataLayout& l, int column) {
  int offset = column - firstunitcolumn;
  if (offset < 0) return {};
  // For 8 hexadecimal bytes valuechars is 24, so columns 29 to 36 are the characters 0 to 7.
  if (l.ascii && offset >= l.valuechars && offset < l.valuechars + l.bytesperline)
    return {UnitHit::Place::character, offset - l.valuechars};
  // Counting from 1 makes the blank after each unit a multiple of charsperunit. With hexadecimal
  // bytes, columns 5 and 6 are positions 1 and 2, and column 7 is position 3, a blank that hits
  // nothing.
  int position = column - 4;
  if (offset < l.valuechars && position % l.charsperunit != 0) return {UnitHit::Place::value, position};
  return {};
}

UnitDigit unitdigit(const DataLayout& l, int position, std::uint32_t lineoffset) {
  // The position must be a value position from unithit; a blank would give digit -1. For
  // hexadecimal bytes position 5 is unit 1, digit 1, and a lineoffset of 16 makes it unit 17.
  return {(position - 1) / l.charsperunit + static_cast<int>(lineoffset / static_cast<std::uint32_t>(l.unitsize)),
          position % l.charsperunit - 1};
}

std::optional<std::uint32_t> typedigit(std::uint32_t value, const DataLayout& l, int digit, char ch) {
  // The format is not checked here, so the layout must be one that datalayout returned.
  const int base = formatrows[l.format - 1].base;
  // Setting bit 0x20 folds capital letters to small ones; 99 lies above every base, so other
  // characters fail the next test.
  int d = ch >= '0' && ch <= '9' ? ch - '0' : (ch | 0x20) >= 'a' && (ch | 0x20) <= 'f' ? (ch | 0x20) - 'a' + 10 : 99;
  if (d >= base) return std::nullopt;
  std::string text = unittext(value, l.unitsize, l.format);
  if (digit < 0 || static_cast<std::size_t>(digit) >= text.size()) return std::nullopt;
  text[static_cast<std::size_t>(digit)] = ch;
  // The sign is read after the digit is replaced, so typing over the '-' makes the number
  // positive.
  bool negative = text[0] == '-';
  std::uint64_t v = std::strtoull(text.c_str() + (negative ? 1 : 0), nullptr, base);
  // The result is not limited to the unit: a 9 typed over the first digit of the decimal byte 255
  // returns 955, of which pokeunit stores the low byte, 0xBB.
  auto result = static_cast<std::uint32_t>(v);
  return negative ? 0u - result : result;
}

std::string srecords(Core& c, std::uint32_t start, std::uint32_t end) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text;
  auto hex = [&](std::uint32_t byte) {
    text += digits[byte >> 4 & 15];
    text += digits[byte & 15];
  };
  std::uint32_t first = start & 0xFFFF, last = end & 0xFFFF;
  // The 32-bit counter can pass 0xFFFF, so a range up to the top of memory ends. With start above
  // end no data record is written.
  for (std::uint32_t a = first; a <= last; a += 32) {
    std::uint32_t n = std::min<std::uint32_t>(32, last - a + 1);
    // The count byte covers two address bytes, the data and the checksum, hence n + 3, and it is
    // part of the sum itself.
    std::uint32_t sum = n + 3 + (a >> 8) + (a & 0xFF);
    text += "S1";
    hex(n + 3);
    hex(a >> 8);
    hex(a & 0xFF);
    for (std::uint32_t i = 0; i < n; ++i) {
      std::uint8_t b = c.mem.peekbyte(static_cast<std::uint16_t>(a + i));
      sum += b;
      hex(b);
    }
    // The checksum is the complement of the sum's low byte: a single 0x00 at address 0 sums to 4
    // and gives "S104000000FB".
    hex(~sum & 0xFF);
    text += '\n';
  }
  return text + "S903FFFFFE\n";
}

std::string datadump(Core& c, const DataLayout& l, std::uint32_t start, std::uint32_t end) {
  std::string text;
  std::vector<std::uint32_t> none;
  // The 64-bit counter and the memorysize test end the loop even for an end of 0xFFFFFFFF. The
  // step is never 0, since datalayout refuses lines shorter than a unit.
  for (std::uint64_t a = start; a <= end && a < memorysize; a += static_cast<std::uint64_t>(l.bytesperline))
    text += dataline(c, l, static_cast<std::uint32_t>(a), none, true) + "\n";
  return text;
}

std::string codedump(Core& c, std::uint32_t start, std::uint32_t end) {
  std::string text;
  for (std::uint64_t a = start; a <= end && a < memorysize;) {
    std::uint16_t next = 0;
    text += instrline(c, static_cast<std::uint32_t>(a), next, false) + "\n";
    // A three-byte instruction at 0xFFFE leaves next at 1; the second branch still adds 3, so the
    // address passes memorysize and the loop ends.
    a += next > a ? next - a : memorysize - a + next;  // the last instruction may wrap
  }
  return text;
}

std::string maptext(std::span<const MapSection> sections) {
  std::string text;
  for (const MapSection& s : sections) {
    std::string name = s.name.substr(0, 16);
    name.resize(16, ' ');
    // The last address is inclusive: 0x0100 to 0x01FF counts 256 bytes.
    text += fmtstring("  \x01\x03" "%p \x01\x01" "0x%+04hl  0x%+04hl (\x01\x02" "%ul\x01\x01" " bytes) \n",
                      {name, s.start & 0xFFFF, s.last & 0xFFFF, s.last - s.start + 1});
  }
  return text;
}

std::optional<std::vector<std::uint16_t>> fillunits(std::uint32_t start, std::uint32_t end, int unitsize) {
  if (unitindex(unitsize) < 0) return std::nullopt;
  std::vector<std::uint16_t> units;
  // Only start is wrapped; end may be 0xFFFFFFFF because memorysize bounds the loop. The last unit
  // may reach past end: words from 0 to 4 yield 0, 2 and 4, the last also covering byte 5. A start
  // above end gives an empty list, not none.
  for (std::uint32_t a = start & 0xFFFF; a <= end && a < memorysize; a += static_cast<std::uint32_t>(unitsize))
    units.push_back(static_cast<std::uint16_t>(a));
  return units;
}

}  // namespace kiv::dataviews
