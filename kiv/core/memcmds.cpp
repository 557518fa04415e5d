// Memory commands: `dump` prints a range of target memory in a unit and base, `fill` fills a
// range with a value or random values and can verify it, `mm` writes one value. Addresses
// and values are C expressions; memory is reached with the plain accessors, so the data
// events and memory hooks see none of these accesses. Every range stops at the end of the
// 64 KiB address space.
#include <random>

#include "kiv/base/messages.h"
#include "kiv/core/expr.h"

namespace kiv {

using D = Debugger;

namespace {

// Dump columns by base: conversion and widths for bytes, words and longs.
struct DumpFormat {
  char letter;
  const char* conversion;  // the width goes after "%+0"
  int widths[3];
};
constexpr DumpFormat dumpformats[] = {
    {'B', "zl", {8, 16, 32}},
    {'O', "ol", {3, 6, 12}},
    {'D', "l", {3, 5, 12}},
    {'H', "hl", {2, 4, 8}},
};

constexpr std::uint32_t memoryend = 0x10000;
constexpr std::uint32_t bytesperline = 16;

int unitindex(int unit) { return unit == 1 ? 0 : unit == 2 ? 1 : 2; }

}  // namespace

// Reads a unit option letter; false for another letter.
static bool unitletter(char ch, int& unit) {
  switch (ch | 0x20) {
    case 'b': unit = 1; return true;
    case 'w': unit = 2; return true;
    case 'l': unit = 4; return true;
    default: return false;
  }
}

std::uint32_t D::peekunit(std::uint32_t address, int unit) {
  auto a = static_cast<std::uint16_t>(address);
  return unit == 1 ? core.mem.peekbyte(a) : unit == 2 ? core.mem.peekword(a) : core.mem.peeklong(a);
}

void D::dumplines(std::uint32_t start, std::uint32_t end, int unit, char base, bool ascii) {
  const DumpFormat* f = &dumpformats[3];
  for (const DumpFormat& d : dumpformats)
    if (d.letter == base) f = &d;
  std::string format = "%+0" + std::to_string(f->widths[unitindex(unit)]) + f->conversion + " ";
  for (std::uint32_t line = start; line < end && line < memoryend; line += bytesperline) {
    std::string text = fmtstring("%+04hl ", {line});
    for (std::uint32_t a = line; a < line + bytesperline; a += static_cast<std::uint32_t>(unit))
      text += fmtstring(format, {a < memoryend ? peekunit(a, unit) : 0});
    if (ascii)
      for (std::uint32_t a = line; a < line + bytesperline; ++a) {
        char ch = static_cast<char>(a < memoryend ? core.mem.peekbyte(static_cast<std::uint16_t>(a)) & 0x7F : 0);
        text += ch < 0x20 || ch == 0x7F ? '.' : ch;
      }
    putstrings({text, "\n"});
  }
}

bool D::fillmemory(std::uint32_t start, std::uint32_t last, int unit, bool verify, std::uint32_t value, bool random) {
  std::minstd_rand generator(1);
  for (std::uint32_t a = start & 0xFFFF; a <= last && a < memoryend; a += static_cast<std::uint32_t>(unit)) {
    std::uint32_t v = random ? static_cast<std::uint32_t>(generator() & 0x7FFF) : value;
    auto at = static_cast<std::uint16_t>(a);
    if (unit == 1) core.mem.pokebyte(at, static_cast<std::uint8_t>(v));
    else if (unit == 2) core.mem.pokeword(at, static_cast<std::uint16_t>(v));
    else core.mem.pokelong(at, v);
    std::uint32_t mask = unit == 1 ? 0xFF : unit == 2 ? 0xFFFF : 0xFFFFFFFF;
    if (verify && peekunit(a, unit) != (v & mask)) {
      puterror({msgtext(Text::noverify), hexstr(a)});
      return false;
    }
  }
  services.request(GuiRequest::updatecallbacks, 4);
  services.request(GuiRequest::memoryupdate, 1);
  return true;
}

// A value of an expression at the cursor, none after an error (nothing reported).
std::optional<std::uint32_t> D::memvalue(const char*& p) {
  p = skipblanks(p);
  if (*p == '\0' || *p == ';') return std::nullopt;
  int error = 0;
  std::unique_ptr<ExprResult> r = xexpr(p, error, true);
  if (error) return std::nullopt;
  p = skipblanks(p);
  return static_cast<std::uint32_t>(r->isfloat() ? static_cast<std::int32_t>(r->data.real) : r->data.integer);
}

// The common option form of these commands, with a blank before "Unknown Option ".
template <class Take>
static bool memoptions(D& d, const char*& p, Take take) {
  p = D::skipblanks(p);
  while (*p == '/') {
    for (++p; *p && *p != ':' && *p != ';' && !D::isblank(*p); ++p)
      if (!take(p)) return false;
    p = D::skipblanks(p);
  }
  (void)d;
  return true;
}

// dump = "dump" {"/" ("a" | "b" | "w" | "l" | "f:" base)} start ("," size | end)
const char* D::cmddump(const char* p, int) {
  int unit = 1;
  char base = 'H';
  bool ascii = false;
  bool ok = memoptions(*this, p, [&](const char*& q) {
    if ((*q | 0x20) == 'a') return ascii = true, true;
    if (unitletter(*q, unit)) return true;
    if ((*q | 0x20) == 'f') {
      if (q[1] != ':') {
        puterror({msgtext(Text::wrongoptionspaced), q});
        return false;
      }
      char b = static_cast<char>(q[2] & ~0x20);
      if (b != 'B' && b != 'O' && b != 'D' && b != 'H') {
        puterror({msgtext(Text::wrongoptionf)});
        return false;
      }
      base = b;
      q += 2;
      return true;
    }
    puterror({msgtext(Text::unknownoptionspaced), q});
    return false;
  });
  if (!ok) return empty;
  std::optional<std::uint32_t> start = memvalue(p);
  if (!start) {
    puterror({msgtext(Text::dumpstart)});
    return empty;
  }
  bool sizeform = *p == ',';
  if (sizeform) ++p;
  std::optional<std::uint32_t> second = memvalue(p);
  if (!second) {
    puterror({msgtext(Text::dumpsize)});
    return empty;
  }
  std::uint64_t end = sizeform ? std::uint64_t{*start} + *second : *second;
  if (*start >= end) {
    puterror({msgtext(Text::dumprange)});
    return empty;
  }
  dumplines(*start, static_cast<std::uint32_t>(std::min<std::uint64_t>(end, memoryend)), unit, base, ascii);
  return p;
}

// fill = "fill" {"/" ("r" | "v" | "b" | "w" | "l")} start ("," count | last) [value]
const char* D::cmdfill(const char* p, int) {
  int unit = 1;
  bool random = false, verify = false;
  bool ok = memoptions(*this, p, [&](const char*& q) {
    if ((*q | 0x20) == 'r') return random = true, true;
    if ((*q | 0x20) == 'v') return verify = true, true;
    if (unitletter(*q, unit)) return true;
    puterror({msgtext(Text::unknownoptionspaced), q});
    return false;
  });
  if (!ok) return empty;
  std::optional<std::uint32_t> start = memvalue(p);
  if (!start) {
    puterror({msgtext(Text::fillstart)});
    return empty;
  }
  bool countform = *p == ',';
  if (countform) ++p;
  std::optional<std::uint32_t> second = memvalue(p);
  if (!second) {
    puterror({msgtext(Text::dumpsize)});
    return empty;
  }
  if (countform && *second == 0) {
    puterror({msgtext(Text::zerocount)});
    return empty;
  }
  std::uint64_t last = countform ? std::uint64_t{*start} + *second - 1 : *second;
  if (last < *start) {
    puterror({msgtext(Text::fillrange)});
    return empty;
  }
  std::uint32_t value = 0;
  if (!random) {
    if (*p == ',') ++p;
    std::optional<std::uint32_t> v = memvalue(p);
    if (!v) {
      puterror({msgtext(Text::missingfiller)});
      return empty;
    }
    value = *v;
  }
  fillmemory(*start, static_cast<std::uint32_t>(std::min<std::uint64_t>(last, memoryend - 1)), unit, verify, value, random);
  return p;
}

// mm = "mm" {"/" ("b" | "w" | "l")} address value
const char* D::cmdmm(const char* p, int) {
  int unit = 1;
  bool ok = memoptions(*this, p, [&](const char*& q) {
    if (unitletter(*q, unit)) return true;
    puterror({msgtext(Text::unknownoptionspaced), q});
    return false;
  });
  if (!ok) return empty;
  std::optional<std::uint32_t> address = memvalue(p);
  if (!address) {
    puterror({msgtext(Text::fillstart)});
    return empty;
  }
  if (*p == ',') ++p;
  std::optional<std::uint32_t> value = memvalue(p);
  if (!value) {
    puterror({msgtext(Text::missingvalue)});
    return empty;
  }
  fillmemory(*address & 0xFFFF, *address & 0xFFFF, unit, false, *value, false);
  return p;
}

}  // namespace kiv
