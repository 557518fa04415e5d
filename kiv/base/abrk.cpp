// Access breakpoints of the core and its named command blocks (core user functions).
//
// An access breakpoint covers an address range (or every address) for reads, writes or both
// and may carry a condition or a command block; the plain byte accessors call the test on
// every access while the run loops switch access tests on, and the run loops call it once
// per instruction at PC. A hit runs the block and sets `.abrk`, `.nbrk` and `.tbrk`; it never
// stops the target. The list stays in ascending order of numbers, and a new breakpoint takes
// the smallest number not in use. Breakpoints removed while a test runs are only marked, and
// go when the test ends. The time break is a built-in breakpoint that runs the function
// block `.ftime` once `.time` has reached `.btime`.
#include <cctype>
#include <cstring>

#include "kiv/base/lowcore.h"
#include "kiv/base/messages.h"
#include "kiv/base/qexpr.h"

namespace kiv {
namespace {

constexpr std::uint16_t kTimeBreakNumber = 0xFFFF;

}  // namespace

void LowCore::accesstest(void* user, std::uint16_t address, int kind) {
  static_cast<LowCore*>(user)->chkaccess(address, kind);
}

int LowCore::chkaccess(std::uint16_t address, int kind) {
  if (c.accesshit != 0 || testing_ || ended_) return c.accesshit;
  int hit = 0;
  guarded([&] { hit = accessbreaktest(address, kind); });
  return hit;
}

int LowCore::accessbreaktest(std::uint16_t address, int kind) {
  struct Restore {
    LowCore& core;
    TextPos pos;
    const char* cursor;
    ~Restore() {
      core.testing_ = false;
      core.current_ = pos;
      core.c.cursor = cursor;
    }
  } restore{*this, current_, c.cursor};
  testing_ = true;

  // A record matches; true when it is hit (its condition, if any, holds).
  auto matches = [&](const AccessBreak& record) {
    if (!(record.flags & kind) || (record.flags & abpending)) return false;
    if (!(record.flags & abanywhere) && !(record.low <= address && address <= record.high))
      return false;
    c.syms.defsym(".abrk", address);
    c.syms.defsym(".nbrk", record.number);
    c.syms.defsym(".tbrk", static_cast<std::uint32_t>(kind & 3));
    lastmatch_ = record.number;
    if (!record.block || record.block->empty() || !c.mem.accesson) return true;
    return runbreakblock(record.block);
  };

  int hit = 0;
  const SpecialCells& cells = c.syms.cells();
  if (cells.time && cells.btime && *cells.time >= *cells.btime) {
    AccessBreak timebreak{abanywhere, kTimeBreakNumber, 0, 0, nullptr};
    if (findfunction(".ftime")) timebreak.block = std::make_shared<const TextBlock>(TextBlock{"{.ftime}"});
    if (matches(timebreak)) hit = kTimeBreakNumber;
  }
  for (auto it = breaks_.begin(); hit == 0 && it != breaks_.end(); ++it)
    if (matches(*it)) hit = it->number;
  testing_ = false;
  if (hit) {
    c.accesshit = hit;
    hitaddress_ = address;
  }
  breaks_.remove_if([](const AccessBreak& r) { return (r.flags & abpending) != 0; });
  return c.accesshit;
}

// Runs a breakpoint's block: a line that begins with '{' at once, else only when the
// condition in front of the commands holds. True when the breakpoint is hit.
bool LowCore::runbreakblock(BlockRef block) {
  c.cursor = skipblanks((*block)[0].c_str());
  if (*c.cursor != '{') {
    bool saved = c.executing;
    c.executing = true;
    std::int32_t condition = qexpr(c);
    c.executing = saved;
    if (condition == 0) return false;
  }
  c.mem.accesson = false;
  runblock(block, c.cursor);
  c.mem.accesson = true;
  return true;
}

void LowCore::delabrk(std::uint16_t number) {
  for (auto it = breaks_.begin(); it != breaks_.end(); ++it)
    if (it->number == number && !(it->flags & abpending)) {
      if (testing_)
        it->flags |= abpending;
      else
        breaks_.erase(it);
      return;
    }
}

AccessBreak& LowCore::newbreak(std::uint16_t flags, std::uint16_t low, std::uint16_t high) {
  std::uint16_t number = 1;
  auto at = breaks_.begin();
  for (; at != breaks_.end() && at->number <= number; ++at)
    if (at->number == number) ++number;
  return *breaks_.insert(at, AccessBreak{flags, number, low, high, nullptr});
}

// break = "b" {"k" | "r" | "w"} ( numbers | [low ["," high]] ["?" condition commands |
//         "{" commands "}"] )
void LowCore::corebreak() {
  ++c.cursor;
  // Option letters follow the b, or stand apart as a word of their own ("b k 1").
  const char* letters = skipblanks(c.cursor);
  std::size_t run = std::strspn(letters, "krw");
  char after = letters[run];
  bool isname = std::isalnum(static_cast<unsigned char>(after)) || std::strchr("_.$~", after);
  if (letters == c.cursor || (run > 0 && (after == '\0' || !isname))) c.cursor = letters;
  bool kill = false;
  std::uint16_t kinds = 0;
  for (; *c.cursor && std::strchr("krw", *c.cursor); ++c.cursor) {
    if (*c.cursor == 'k') kill = true;
    if (*c.cursor == 'r') kinds |= abread;
    if (*c.cursor == 'w') kinds |= abwrite;
  }
  if (kill) {
    bool any = false;
    while (nextitem()) {
      const char* before = c.cursor;
      auto number = static_cast<std::uint16_t>(qexpr(c));
      delabrk(number ? number : lastmatch_);
      any = true;
      if (c.cursor == before) break;
    }
    if (!any) delabrk(lastmatch_);
    return;
  }
  c.cursor = skipblanks(c.cursor);
  if (atend(c.cursor)) {
    listbreaks();
    return;
  }
  if (!kinds) kinds = abread | abwrite;
  bool anywhere = *c.cursor == '?' || *c.cursor == '{';
  std::uint16_t low = 0xFFFF, high = 0;
  if (!anywhere) {
    low = high = static_cast<std::uint16_t>(qexpr(c));
    if (isoneof(c, ",")) {
      ++c.cursor;
      high = static_cast<std::uint16_t>(qexpr(c));
    }
  }
  BlockRef block;
  bool edit = false;
  c.cursor = skipblanks(c.cursor);
  if (*c.cursor == '?' || *c.cursor == '{') {
    const char* start = *c.cursor == '?' ? c.cursor + 1 : c.cursor;
    const char* close = std::strchr(start, '}');
    std::size_t length = close ? static_cast<std::size_t>(close + 1 - start) : std::strlen(start);
    if (*skipblanks(start) == '\0')
      edit = true;
    else
      block = std::make_shared<const TextBlock>(TextBlock{std::string(start, length)});
    c.cursor = start + length;
  }
  std::uint16_t flags = anywhere ? static_cast<std::uint16_t>(kinds | abanywhere) : kinds;
  AccessBreak* record = nullptr;
  if (!anywhere) {
    std::vector<std::uint16_t> duplicates;
    for (AccessBreak& r : breaks_)
      if (!(r.flags & (abanywhere | abpending)) && r.low == low && r.high == high &&
          (r.flags & kinds)) {
        if (record)
          duplicates.push_back(r.number);
        else
          record = &r;
      }
    for (std::uint16_t number : duplicates) delabrk(number);
    if (record && testing_) {
      delabrk(record->number);
      record = nullptr;
    }
  }
  if (record) {
    record->flags = flags;
    record->block = block;
  } else {
    record = &newbreak(flags, low, high);
    record->block = block;
  }
  c.syms.defsym(".lbrk", record->number);
  if (edit) editlines(record->block);
}

void LowCore::listbreaks() {
  for (const AccessBreak& r : breaks_) {
    if (r.flags & abpending) continue;
    qprint("(%i) ", {r.number});
    if (!(r.flags & abanywhere)) {
      if (r.low == r.high) {
        const SymbolRecord* sym = c.syms.nearsym(r.low);
        if (sym && sym->value == r.low)
          qprint("%p ", {sym->name});
        else if (sym)
          qprint("%p+%l ", {sym->name, r.low - sym->value});
        else
          qprint("0x%+0nhl ", {4, r.low});
      } else {
        qprint("0x%+0nhl , 0x%+0nhl ", {4, r.low, 4, r.high});
      }
    }
    if ((r.flags & (abread | abwrite)) != (abread | abwrite))
      qprint("(%ac) ", {(r.flags & abread) ? 'r' : 'w'});
    if (r.flags & abanywhere) qprint("... ");
    if (r.block)
      for (std::size_t i = 0; i < r.block->size(); ++i)
        qprint(i == 0 ? "? %p" : "\n\t\t%p", {(*r.block)[i]});
    qprint("\n");
  }
}

CoreFunction* LowCore::findfunction(std::string_view name) {
  for (CoreFunction& function : functions_)
    if (function.name == name) return &function;
  return nullptr;
}

// func = "v" ("b" number | "f" name)
void LowCore::corefunc() {
  ++c.cursor;
  char letter = *c.cursor;
  if (letter == 'b') {
    ++c.cursor;
    auto number = static_cast<std::uint16_t>(qexpr(c));
    for (AccessBreak& r : breaks_)
      if (r.number == number && !(r.flags & abpending)) {
        editlines(r.block);
        return;
      }
    return;
  }
  if (letter != 'f') {
    c.errmsg(msgunknowncommand);
    return;
  }
  ++c.cursor;
  c.cursor = skipblanks(c.cursor);
  std::string name;
  if (readname(c, name, kNameSize) != name.size()) return;
  if (name.empty()) {
    c.errmsg(msgsyntax);
    return;
  }
  CoreFunction* function = findfunction(name);
  if (!function) function = &functions_.emplace_back(CoreFunction{name, nullptr});
  editlines(function->block);
  if (!function->block || function->block->empty())
    functions_.remove_if([&](const CoreFunction& f) { return &f == function; });
}

}  // namespace kiv
