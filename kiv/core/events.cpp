// Events and breakpoints: the `break`, `watch`, `dbreak`, `dwatch` and `delete` commands, the
// descriptions and listings of events, and their command lines for `write`.
//
// An event is reached at an address ('a'), a program symbol ('s'), a label ('l'), a source
// position ('t'), a change of a variable's bytes ('d'), or a data access ('A', 'R', 'W').
// The list stays in ascending number; a new event takes the smallest free number. Creating an
// event at a place that already has one of the same kind updates that one. The hit test, which
// counts passes, runs blocks and prints hits, is run control's (`testevents`, runctl.cpp).
#include <algorithm>
#include <cstring>

#include "kiv/base/messages.h"
#include "kiv/core/expr.h"

namespace kiv {

using D = Debugger;

namespace {

// Most digits of a /C: count.
constexpr int maxcountdigits = 10;

// One item of a comma-separated list: the text up to a ',', ';', '{' or blank.
std::string itemtext(const char* p) {
  // Nothing is consumed: callers move on by the item's size, and an empty result means that `p`
  // already stands on a separator or at the end.
  const char* e = p;
  while (*e && *e != ',' && *e != ';' && *e != '{' && !Debugger::isblank(*e)) ++e;
  return std::string(p, e);
}

}  // namespace

// Removes the events that match, telling the views of each user event that goes. A pending
// data hit may name one of them, so it is cleared first.
template <class Match>
std::size_t Events::drop(Match match) {
  pendinghit = nullptr;
  d.core.lastdatahit = nullptr;
  // The numbers are collected first and reported after `link`, so a view that reads the events in
  // its callback finds the list and the chain already in step.
  std::vector<int> gone;
  std::size_t n = std::erase_if(events, [&](const EventRecord& e) {
    if (!match(e)) return false;
    if (!e.temporary) gone.push_back(e.number);
    return true;
  });
  // The old chain may still run through records that were just erased, so it has to be rebuilt
  // before anything walks it.
  link();
  for (int number : gone) d.services.eventchanged(number);
  return n;
}

// The views show user events only: internal events come and go with every run command.
void Events::changed(const EventRecord& e) {
  if (!e.temporary) d.services.eventchanged(e.number);
}

// A value-change event on a variable: its bytes as they are now are the ones a change is
// measured against.
EventRecord& Events::addvariable(const ExprResult& r, bool watch, long count) {
  EventRecord& e = add('d', watch, true, count);
  e.text = r.text;
  e.address = static_cast<std::uint16_t>(r.value);
  // The length is capped at the whole address space, and the address of each byte wraps at 16
  // bits: two bytes at 0xFFFF are read from 0xFFFF and 0x0000.
  e.length = std::min<std::uint32_t>(d.typesize(r), 0x10000);
  for (std::uint32_t i = 0; i < e.length; ++i) e.seen.push_back(d.core.mem.peekbyte(static_cast<std::uint16_t>(r.value + i)));
  return e;
}

// A data event over the variable's bytes, for the accesses of `access` ('A', 'R', 'W').
EventRecord& Events::adddata(const ExprResult& r, char access, bool watch, long count) {
  EventRecord& e = add(access, watch, true, count);
  // `add` makes a code event, so the kind is corrected here. The subkind keeps the access letter,
  // which `positiontext` turns into its "(read)" or "(write)".
  e.kind = 'D';
  e.access = access;
  e.text = r.text;
  e.start = r.value & 0xFFFF;
  // The range is cut at the top of memory and covers at least one byte: four bytes at 0xFFFE
  // become two, and a variable of size 0 is watched as one byte.
  e.length = std::max<std::uint32_t>(1, std::min<std::uint32_t>(d.typesize(r), 0x10000 - e.start));
  return e;
}

// The walk stops at the first gap in the numbers: with 1, 2 and 4 taken it halts at 4 with 3 in
// hand and inserts before it, which also keeps the list ascending. The caller fills in the place
// afterwards.
EventRecord& Events::add(char subkind, bool watch, bool user, long count) {
  int number = 1;
  auto at = events.begin();
  while (at != events.end() && at->number == number) ++at, ++number;
  EventRecord& e = *events.emplace(at);
  e.number = number;
  e.kind = 'B';
  e.subkind = subkind;
  e.watch = watch;
  e.temporary = !user;
  // A count of 0 or less means that none was given, and the event then hits at its first pass.
  e.count = count > 0 ? count : 1;
  e.left = e.count;
  lastnumber = number;
  link();
  return e;
}

// The block after an event's position: "{...}" taken whole; none leaves the event's own.
const char* Events::takeblock(const char* p, EventRecord& e, bool replace) {
  p = D::skipblanks(p);
  if (*p == '{') {
    e.block = d.grabblock(p);
    // The closing brace is stepped over only if the block ended on one, so an unclosed block does
    // not push `p` past the end of the text.
    if (*p == '}') ++p;
  } else if (!replace) {
    // For a new event the block is set to empty; with `replace` an event that exists keeps the
    // block it had.
    e.block.clear();
  }
  return p;
}

bool Events::matches(const EventRecord& e, const DebugRecord& at) {
  if (e.firstline != 0 && (at.line < e.firstline || at.line > e.lastline)) return false;
  if (e.file && at.text != e.file->name) return false;
  if (e.func && at.func && at.func != e.func) return false;
  return true;
}

std::string Events::addresstext(std::uint16_t address) { return " at absolute address: " + D::hexstrpad(address); }

std::string Events::positiontext(const EventRecord& e) {
  switch (e.subkind) {
    case 'a': return addresstext(e.address);
    case 's': return " at: " + e.text + " (" + D::hexstr(e.address) + ")";
    case 'l': return " " + e.text + " (" + D::hexstr(e.address) + ")";
    case 't': {
      std::string t = " " + (e.file ? e.file->name : std::string());
      if (e.func) t += " " + e.func->name + "()";
      if (e.firstline == 0) return t + ":anyline";
      t += ":" + std::to_string(e.firstline);
      if (e.lastline != e.firstline) t += ":" + std::to_string(e.lastline);
      return t;
    }
    case 'd': return e.text + " ";
    // Data events come here, since their subkind is the access letter.
    default: {
      const char* access = e.subkind == 'W' ? " (write) " : e.subkind == 'R' ? " (read) " : " (access) ";
      return " " + e.text + access;
    }
  }
}

// The position of an event as the commands that make events read it: "main():12:14",
// "cprog.c:", "@0x108", or the symbol or expression.
std::string Events::commandposition(const EventRecord& e) {
  // `keep` and `write` store this text, and `restore` reads it back through `analyzespec`, so a
  // change of form here has to be one that the parser accepts.
  switch (e.subkind) {
    case 't': {
      // The function alone names the place where there is one, and the file only where there is
      // none.
      std::string t = e.func ? e.func->name + "()" : e.file ? e.file->name : std::string();
      t += ":";
      if (e.firstline != 0) {
        t += std::to_string(e.firstline);
        if (e.lastline != e.firstline) t += ":" + std::to_string(e.lastline);
      }
      return t;
    }
    case 'a': return fmtstring("@0x%hs", {e.address});
    default: return e.text;
  }
}

void Events::print(const EventRecord& e) {
  d.putstrings({positiontext(e), "  {", e.block, "} ", e.temporary ? "(internal)" : "(user)",
              " (count = ", std::to_string(e.count), ", left = ", std::to_string(e.left), ") ",
              e.on ? "(on)" : "(off)", "\n"});
}

void Events::show(bool watch) {
  bool any = false;
  // Internal events are listed too, unlike in the views and in `write`.
  for (const EventRecord& e : events) {
    if (e.watch != watch) continue;
    any = true;
    d.putstrings({"(", std::to_string(e.number), ")   "});
    print(e);
  }
  if (!any) d.puterror({msgtext(msgnobreakpoint), "\n"});
}

void Events::write(std::string& text) const {
  for (const EventRecord& e : events) {
    if (e.temporary) continue;
    // The line is built up to the form "dwatch /T:w /C:3 name {block}". Setting bit 0x20 makes the
    // access letter small, 'W' to 'w'; access 'A' and count 1 are left out, as they are what the
    // command takes without the option.
    std::string line = e.kind == 'D' ? "d" : "";
    line += e.watch ? "watch" : "break";
    if (e.kind == 'D' && e.access != 'A') line += std::string(" /T:") + static_cast<char>(e.access | 0x20);
    if (e.count > 1) line += " /C:" + std::to_string(e.count);
    line += " " + commandposition(e);
    if (!e.block.empty()) line += " {" + e.block + "}";
    text += line + "\n";
  }
}

bool Events::set(char mode, int number) {
  for (EventRecord& e : events) {
    // The number -1 stands for all user events and succeeds even with an empty list. A real number
    // can also reach an internal event, and `changed` then tells no view.
    if (number == -1 ? e.temporary : e.number != number) continue;
    e.on = mode == 'a';
    changed(e);
    if (number != -1) return true;
  }
  if (number == -1) return true;
  d.puterror({msgtext(msgbreaknotfound), "\n"});
  return false;
}

void Events::removetemporary() {
  // The views are not told, as they show no internal events, and the chain is rebuilt only if a
  // record went.
  if (std::erase_if(events, [](const EventRecord& e) { return e.temporary; }) != 0) link();
}

// Unlike `remove` with -1, this drops the list without telling the views of each event.
void Events::removeall() {
  events.clear();
  link();
  pendinghit = nullptr;
  d.core.lastdatahit = nullptr;
}

EventRecord& Events::addaddress(std::uint16_t address, bool watch, bool temporary) {
  EventRecord& e = add('a', watch, !temporary, 1);
  e.address = address;
  return e;
}

void Events::link() {
  EventHeader* list = nullptr;
  // Walking backwards makes the chain run forwards: for events 1, 2 and 3 it sets 3 to null, 2 to
  // 3 and 1 to 2, and the head ends at 1. `index` uses the same `next` fields, so whichever of the
  // two ran last decides what the chain holds.
  for (auto e = events.rbegin(); e != events.rend(); ++e) {
    e->next = list;
    list = &*e;
  }
  head = list;
  d.core.datalow = 0;  // the list holds every event: the bus tests every access
  d.core.datahigh = 0x10000;
}

// Prepares the events for running: the chain is cut down to what a memory access can hit, the
// address range to what those events cover, and the code events become flags in the address index.
// Adding or removing an event calls `link`, which widens chain and range again.
void Events::index() {
  EventHeader* list = nullptr;
  // Low above high stands for an empty range until an event narrows it.
  std::uint32_t low = 0x10000, high = 0;
  for (auto e = events.rbegin(); e != events.rend(); ++e)
    if (e->kind == 'D') {
      e->next = list;
      list = &*e;
      if (e->length == 0) continue;
      low = std::min(low, e->start);
      high = std::max(high, e->start + e->length);
    }
  // The value events' bytes first: a store marks them before a data event's hit ends the walk.
  valueevents = false;
  for (auto e = events.rbegin(); e != events.rend(); ++e)
    if (e->on && e->kind == 'B' && e->subkind == 'd' && !e->seen.empty()) {
      valueevents = true;
      // The header in the chain is a part of the event itself and covers the bytes remembered in
      // `seen`. It is put in front of the data events already chained.
      e->stored = {list, valuemark, 'W', e->address, static_cast<std::uint32_t>(e->seen.size())};
      list = &e->stored;
      low = std::min(low, e->stored.start);
      high = std::max(high, std::min<std::uint32_t>(e->stored.start + e->stored.length, 0x10000));
    }
  // Memory may have changed since the values were compared last (commands, an event's block).
  d.core.valuestored = valueevents;
  head = list;
  // Data at 0x200 of length 2 and a value of 4 bytes at 0x180 give the range 0x180 up to 0x202,
  // the end excluded. With no such event both bounds become 0, a range that holds no address.
  d.core.datalow = low < high ? low : 0;
  d.core.datahigh = low < high ? high : 0;
  // The hit texts are made ahead, for data events only, and found again by the address of their
  // event; they have to be remade whenever the events change.
  hittexts.clear();
  std::vector<Placed> now;
  for (const EventRecord& e : events) {
    if (e.kind == 'D') hittexts.emplace_back(&e, hittext(e));
    // Collects what decides where flags go: the kind of place, the address, and the file, function
    // and lines. Events that are off are absent, so switching one counts as a change.
    if (e.on && e.kind == 'B') now.push_back({e.subkind, e.address, e.file, e.func, e.firstline, e.lastline});
  }
  // The flags stay where the events that set them are the same, over the same index: a
  // watchpoint's block runs this at every hit.
  if (now == placed && flaggedindex == d.indexbuilds) return;
  // The old flags are taken back first. The bound is checked again because the index may have been
  // rebuilt at another size since they were set. The index and its copy in `addrlooks` are written
  // together so that they agree.
  for (std::uint16_t a : breakaddrs)
    if (a < d.addrindex.size()) d.addrlooks->flags[a] = d.addrindex[a].flags &= ~afbreak;
  breakaddrs.clear();
  // An address past the index is ignored, and one that is already flagged is skipped, so
  // `breakaddrs` holds each address once even where several events share it.
  auto flag = [&](std::uint16_t a) {
    if (a >= d.addrindex.size() || (d.addrindex[a].flags & afbreak)) return;
    d.addrlooks->flags[a] = d.addrindex[a].flags |= afbreak;
    breakaddrs.push_back(a);
  };
  for (const EventRecord& e : events) {
    if (!e.on || e.kind != 'B') continue;
    if (e.subkind == 'd') {
      continue;  // tested at the lines after a store to its bytes (`testslines`)
    } else if (e.subkind == 't') {
      // A source position is tested where a line of it starts.
      for (const DebugRecord* r : d.linestarts)
        if (matches(e, *r)) flag(static_cast<std::uint16_t>(r->loc));
    } else {
      // Address, symbol and label events are flagged at their own address, whether a line starts
      // there or not.
      flag(e.address);
    }
  }
  // Both are remembered for the comparison above. The build number matters as much as the events,
  // since flags set in an earlier index say nothing about a new one.
  placed = std::move(now);
  flaggedindex = d.indexbuilds;
}

// Without active value events the lines need no test. With them, one is due after a store to their
// bytes, and also while one of the hook conditions holds or there is no pump counter.
bool Events::testslines() const {
  if (!valueevents) return false;
  const Core& c = d.core;
  return c.valuestored || c.instrhooks || c.hooklow < c.hookhigh || !d.services.pumpcounter;
}

// Other events than data events have no text prepared and get theirs composed here.
std::string Events::hitline(const EventRecord& e) const {
  auto text = std::find_if(hittexts.begin(), hittexts.end(), [&](const auto& t) { return t.first == &e; });
  return text != hittexts.end() ? text->second : hittext(e);
}

std::string Events::hittext(const EventRecord& e) {
  return (e.watch ? "***** watchpoint:" : "***** breakpoint:") + positiontext(e) + "\n";
}

bool Events::remove(int number, bool report) {
  pendinghit = nullptr;
  d.core.lastdatahit = nullptr;
  // The number -1 removes all events, internal ones included, and `report` decides whether an
  // empty list is worth a message. An unknown number is reported whatever `report` says.
  if (number == -1) {
    if (events.empty()) {
      if (report) d.puterror({msgtext(msgnobreakpoint), "\n"});
      return false;
    }
    drop([](const EventRecord&) { return true; });
    return true;
  }
  std::size_t removed = drop([&](const EventRecord& e) { return e.number == number; });
  if (removed == 0) d.puterror({msgtext(msgbreaknotfound), "\n"});
  return removed != 0;
}

// Options of the event commands: /A /S /E /I /C:n, and for data events /T:a|r|w.
struct EventOptions {
  char mode = 0;  // 'a' activate, 's' suspend
  bool entryonly = false;
  bool suspended = false;
  // 0 means that no count was given: a new event then gets 1, and an existing one keeps the count
  // it has.
  long count = 0;
  char access = 'A';
};

// Reads the option groups; false after a message.
static bool eventoptions(D& d, const char*& p, EventOptions& o, bool data) {
  p = D::skipblanks(p);
  while (*p == '/') {
    // Letters can share one slash, so "/EI" sets both options. The group ends at a blank, ':' or
    // ';'.
    for (++p; *p && *p != ':' && *p != ';' && !D::isblank(*p); ++p) {
      // Bit 0x20 makes a letter small, so both cases are accepted.
      char ch = static_cast<char>(*p | 0x20);
      if (ch == 'a' || ch == 's') {
        o.mode = ch;
      } else if (ch == 'e' && !data) {
        o.entryonly = true;
      } else if (ch == 'i' && !data) {
        o.suspended = true;
      } else if (ch == 'c' || (ch == 't' && data)) {
        // These two options need their ':' right after the letter; the value is then read from two
        // characters on.
        if (p[1] != ':') {
          d.puterror({msgtext(Text::wrongoption), p, "\n"});
          return false;
        }
        p += 2;
        if (ch == 't') {
          char a = static_cast<char>(*p | 0x20);
          if (a != 'a' && a != 'r' && a != 'w') {
            d.puterror({msgtext(Text::wrongoption), p, "\n"});
            return false;
          }
          // The event stores the capital letter: 'w' less 0x20 is 'W'. The loop's own step then
          // passes the letter.
          o.access = static_cast<char>(a - 0x20);
          continue;
        }
        // At most `maxcountdigits` digits are taken; one more would be read as an option letter
        // and refused. No digits at all leave the count at 0, as if the option were absent.
        long n = 0;
        int digits = 0;
        while (*p >= '0' && *p <= '9' && digits < maxcountdigits) n = n * 10 + (*p++ - '0'), ++digits;
        o.count = n;
        // The digits left `p` one past the number, and the loop is about to step on, so it goes
        // back by one. Without this the character after the count would be skipped, even the
        // text's closing zero.
        --p;
      } else {
        d.puterror({msgtext(Text::unknownoption), p, "\n"});
        return false;
      }
    }
    p = D::skipblanks(p);
  }
  return true;
}

// Activate or suspend: "*" or a list of numbers.
static const char* switchevents(D& d, const char* p, char mode) {
  for (;;) {
    p = D::skipblanks(p);
    if (*p == '*') {
      d.events.set(mode, -1);
      ++p;
    } else {
      std::string item = itemtext(p);
      std::uint32_t n = 0;
      if (item.empty() || !D::isplainnum(item, n)) {
        // A bad item ends the list, and the rest is skipped up to the ';' so that a following
        // command is still read. A number that no event has is reported by `set`, and the list
        // goes on.
        d.puterror({msgtext(msgbadargument), msgtext(Text::breakwatchfor), msgtext(mode == 'a' ? Text::breakwatchactivate : Text::breakwatchsuspend), "\n"});
        while (*p && *p != ';') ++p;
        return p;
      }
      d.events.set(mode, static_cast<int>(n));
      p += item.size();
    }
    p = D::skipblanks(p);
    if (*p != ',') return p;
    ++p;
  }
}

// break = ("break" | "b" | "watch" | "w") {option} [position {block} {"," position {block}}]
const char* Events::code(const char* p, bool watch) {
  // Each item goes through the same steps: find out what place it names, look for a user event
  // already there, update that one or make a new one, then take the block that follows.
  EventOptions o;
  if (!eventoptions(d, p, o, false)) return D::empty;
  // With /A or /S the rest is a list of event numbers, and no event is made.
  if (o.mode) return switchevents(d, p, o.mode);
  for (;;) {
    p = D::skipblanks(p);
    std::string item = itemtext(p);
    if (item.empty()) {
      if (*p == '\0' || *p == ';') {
        show(watch);
        d.norefresh = true;
      }
      return p;
    }
    // The position is parsed from a copy that ends where the item ends, so the parser cannot run
    // into the block or the next item. `p` moves by the item's size, however much the parser used.
    const char* ip = item.c_str();
    PosSpec spec = d.analyzespec(ip);
    p += item.size();
    EventRecord* e = nullptr;
    bool existed = false;
    // Internal events are left out: a temporary event at the same address must not turn into the
    // user's.
    auto find = [&](auto same) -> EventRecord* {
      for (EventRecord& x : events)
        if (!x.temporary && x.kind == 'B' && same(x)) return &x;
      return nullptr;
    };
    if (spec.kind == PosSpec::Kind::source) {
      const FileRecord* file;
      const FuncRecord* func;
      std::uint32_t first, last;
      if (!d.resolveposition(spec, o.entryonly, watch, file, func, first, last)) return D::empty;
      e = find([&](const EventRecord& x) {
        return x.subkind == 't' && x.file == file && x.func == func && x.firstline == first && x.lastline == last;
      });
      existed = e != nullptr;
      if (!e) {
        e = &add('t', watch, true, o.count);
        e->file = file;
        e->func = func;
        e->firstline = first;
        e->lastline = last;
      }
    } else if (spec.kind == PosSpec::Kind::address) {
      // Addresses are compared in 16 bits, the width the event stores: 0x10108 finds the event at
      // 0x0108.
      e = find([&](const EventRecord& x) { return x.subkind == 'a' && x.address == (spec.value & 0xFFFF); });
      existed = e != nullptr;
      if (!e) {
        e = &add('a', watch, true, o.count);
        e->address = static_cast<std::uint16_t>(spec.value);
      }
    } else {
      const char* q = item.c_str();
      int error = 0;
      std::unique_ptr<ExprResult> r = d.xexpr(q, error, true);
      // A plain value names no place, and neither does a symbol that the table lacks; both are
      // refused before an event is made.
      if (!error && r->kind == rkvalue) error = msgillegalbreak;
      const SymbolRecord* sym = !error && r->kind == rksymbol ? d.core.syms.rensym(r->text) : nullptr;
      if (!error && r->kind == rksymbol && !sym) error = msgillegalbreak;
      if (error) {
        d.puterror({msgtext(error), ": ", D::excerpt(item, q - item.c_str()), "\n"});
        return D::empty;
      }
      if (sym) {
        // Symbols are recognised by the name the table holds, labels by their address, and
        // variables by the text of the expression, so two spellings of one variable make two
        // events.
        e = find([&](const EventRecord& x) { return x.subkind == 's' && x.text == sym->name; });
        existed = e != nullptr;
        if (!e) {
          e = &add('s', watch, true, o.count);
          e->text = sym->name;
          e->address = static_cast<std::uint16_t>(sym->value);
        }
      } else if (r->kind == rklabel18) {
        e = find([&](const EventRecord& x) { return x.subkind == 'l' && x.address == (r->value & 0xFFFF); });
        existed = e != nullptr;
        if (!e) {
          e = &add('l', watch, true, o.count);
          e->text = r->text;
          e->address = static_cast<std::uint16_t>(r->value);
        }
      } else {
        e = find([&](const EventRecord& x) { return x.subkind == 'd' && x.text == r->text; });
        existed = e != nullptr;
        if (!e) e = &addvariable(*r, watch, o.count);
      }
    }
    if (existed) {
      // A new count also restarts the passes still left. Without /C both stay as they were, and
      // without a block the old block stays.
      if (o.count > 0) e->count = e->left = o.count;
      p = takeblock(p, *e, true);
      print(*e);
      changed(*e);
    } else {
      e->on = !o.suspended;
      p = takeblock(p, *e, false);
      // Address, symbol and source events are shown with their number, and not at all in quiet
      // mode. Label and value events are shown without a number, even when quiet.
      bool numbered = e->subkind == 'a' || e->subkind == 's' || e->subkind == 't';
      if (numbered && !d.quiet) d.putstrings({"(", std::to_string(e->number), ")  "});
      if (!numbered || !d.quiet) print(*e);
      changed(*e);
    }
    p = D::skipblanks(p);
    if (*p != ',') return p;
    ++p;
  }
}

// dbreak = ("dbreak" | "db" | "dwatch" | "dw") {option} [variable {block} {"," variable {block}}]
const char* Events::data(const char* p, bool watch) {
  // Unlike `code`, this does not look for an event on the same variable: each item makes a new
  // one.
  EventOptions o;
  if (!eventoptions(d, p, o, true)) return D::empty;
  p = D::skipblanks(p);
  // The test for an empty list comes before the one for the mode, so /A or /S without numbers
  // lists the events.
  if (*p == '\0' || *p == '\n') {
    show(watch);
    d.norefresh = true;
    return p;
  }
  if (o.mode) return switchevents(d, p, o.mode);
  for (;;) {
    p = D::skipblanks(p);
    int error = 0;
    // The expression is read straight from the command and decides itself where it ends; it is not
    // cut out by `itemtext` first.
    std::unique_ptr<ExprResult> r = d.xexpr(p, error, false);
    if (error) {
      d.puterror({msgtext(Text::badvariablebreak), "\n"});
      return D::empty;
    }
    // Only an object of fixed place: in memory, a global or a static.
    if (r->kind != rkmemory && r->kind != rkunderscore && r->kind != debuginfo::kScExtern && r->kind != debuginfo::kScStatic)
      d.puterror({msgtext(Text::dynamicvariablebreak), "\n"});
    EventRecord& e = adddata(*r, o.access, watch, o.count);
    p = takeblock(p, e, false);
    if (!d.quiet) {
      d.putstrings({"(", std::to_string(e.number), ")  "});
      print(e);
    }
    changed(e);
    p = D::skipblanks(p);
    if (*p != ',') return p;
    ++p;
  }
}

// delete = ("delete" | "del") {"/" ("e" | "m")} ("*" | item {"," item})
const char* Events::removeitems(const char* p) {
  bool monitorsonly = false;
  if (!d.options(p, [&](char ch, const char*) {
        // The comma expression sets the flag and then returns true for an option that was
        // recognised. Of several letters the last one decides.
        if ((ch | 0x20) == 'e') return monitorsonly = false, true;
        if ((ch | 0x20) == 'm') return monitorsonly = true, true;
        return false;
      }))
    return D::empty;
  p = D::skipblanks(p);
  if (monitorsonly) return d.monitors.removeexprs(p);
  if (*p == '*') {
    remove(-1, true);
    return p + 1;
  }
  for (;;) {
    p = D::skipblanks(p);
    std::string item = itemtext(p);
    if (item.empty()) return p;
    p += item.size();
    const char* ip = item.c_str();
    PosSpec spec = d.analyzespec(ip);
    // Takes out all user events that match, which can be several for one item, and complains only
    // if there was none.
    auto removeall = [&](auto match, const char* unknown) {
      std::size_t n = drop([&](const EventRecord& e) { return !e.temporary && match(e); });
      if (n == 0) d.puterror({unknown, item, "\n"});
    };
    // A bare number means the event of that number, not a line or an address.
    if (spec.kind == PosSpec::Kind::number) {
      remove(static_cast<int>(spec.value), true);
    } else if (spec.kind == PosSpec::Kind::source) {
      const FileRecord* file;
      const FuncRecord* func;
      std::uint32_t first, last;
      if (!d.resolveposition(spec, false, false, file, func, first, last)) return D::empty;
      removeall([&](const EventRecord& e) {
        // Overlapping lines are enough: deleting main():12 also removes an event on 10:14, because
        // 10 <= 12 and 12 <= 14. An event without a file, function or lines matches on that point,
        // and so does an item that names no function.
        return e.subkind == 't' && (!e.file || e.file == file) && (!e.func || !func || e.func == func) &&
               (e.firstline == 0 || (e.firstline <= last && first <= e.lastline));
      }, "Unknown Code Event: ");
    } else if (spec.kind == PosSpec::Kind::address) {
      removeall([&](const EventRecord& e) { return e.subkind == 'a' && e.address == (spec.value & 0xFFFF); },
                "Unknown Absolute Event: ");
    } else {
      const char* q = item.c_str();
      int error = 0;
      std::unique_ptr<ExprResult> r = d.xexpr(q, error, true);
      if (!error && r->kind == rkvalue) error = msgillegalbreak;
      if (error) {
        d.puterror({msgtext(error), ": ", D::excerpt(item, q - item.c_str()), "\n"});
        return D::empty;
      }
      // Symbols are compared by name and labels by address, as `code` stored them. The data case
      // covers value-change events and data accesses on the same expression alike.
      if (r->kind == rksymbol)
        removeall([&](const EventRecord& e) { return e.subkind == 's' && e.text == r->text; }, "Unknown Symbol Event: ");
      else if (r->kind == rklabel18)
        removeall([&](const EventRecord& e) { return e.subkind == 'l' && e.address == (r->value & 0xFFFF); },
                  "Unknown Label Event: ");
      else
        removeall([&](const EventRecord& e) { return (e.subkind == 'd' || e.kind == 'D') && e.text == r->text; },
                  "Unknown Data Event: ");
    }
    p = D::skipblanks(p);
    if (*p != ',') return p;
    ++p;
  }
}

// Each user event as the command that makes it would name it, with its flags and block.
void Events::keep() {
  // Positions are kept as text because the file and function pointers of the events end with the
  // program's debug information. Numbers and passes left are not kept: a restored event gets the
  // next free number and its full count.
  kept.clear();
  for (const EventRecord& e : events) {
    if (e.temporary) continue;
    Kept k;
    k.cls = e.kind == 'D' ? 'D' : 'C';
    // Code events carry no access letter of their own, so the field gets the default one.
    k.access = e.access ? e.access : 'A';
    k.on = e.on;
    k.watch = e.watch;
    k.count = e.count;
    k.block = e.block;
    k.text = commandposition(e);
    kept.push_back(std::move(k));
  }
}

// The kept events made again over the program as it is now, silently: a position, a symbol
// or a variable that is gone takes its event with it.
void Events::restore() {
  for (const Kept& k : kept) {
    const char* p = k.text.c_str();
    PosSpec spec = d.analyzespec(p);
    EventRecord* e = nullptr;
    if (spec.kind == PosSpec::Kind::source) {
      const FileRecord* file;
      const FuncRecord* func;
      std::uint32_t first, last;
      // The last argument keeps this quiet. The position is checked against the new program's
      // lines, so an event whose lines lie outside the range or have no code now is passed over.
      if (!d.resolveposition(spec, false, k.watch, file, func, first, last, false)) continue;
      e = &add('t', k.watch, true, k.count);
      e->file = file;
      e->func = func;
      e->firstline = first;
      e->lastline = last;
    } else if (spec.kind == PosSpec::Kind::address) {
      e = &add('a', k.watch, true, k.count);
      e->address = static_cast<std::uint16_t>(spec.value);
    } else {
      // The scope lookup reports a missing function or file itself: look first.
      if (!spec.function.empty() && !d.debug.findfunc(spec.function, nullptr)) continue;
      if (!spec.file.empty() && !d.debug.findfile(spec.file)) continue;
      const char* q = k.text.c_str();
      int error = 0;
      std::unique_ptr<ExprResult> r = d.xexpr(q, error, true);
      if (error || r->kind == rkvalue) continue;
      if (k.cls == 'D') {
        e = &adddata(*r, k.access, k.watch, k.count);
      } else if (r->kind == rksymbol) {
        // The address comes from the new program's symbol table, so the event follows a symbol
        // that has moved.
        const SymbolRecord* sym = d.core.syms.rensym(r->text);
        if (!sym) continue;
        e = &add('s', k.watch, true, k.count);
        e->text = sym->name;
        e->address = static_cast<std::uint16_t>(sym->value);
      } else if (r->kind == rklabel18) {
        e = &add('l', k.watch, true, k.count);
        e->text = r->text;
        e->address = static_cast<std::uint16_t>(r->value);
      } else {
        // The bytes to compare with are read anew here, so a change is measured from the memory as
        // it is at the restore.
        e = &addvariable(*r, k.watch, k.count);
      }
    }
    e->on = k.on;
    e->block = k.block;
    changed(*e);
  }
  // What was kept serves one restore; a second call makes nothing.
  kept.clear();
}

bool D::resolveposition(const PosSpec& spec, bool entryonly, bool watch, const FileRecord*& file,
                        const FuncRecord*& func, std::uint32_t& first, std::uint32_t& last, bool report) {
  // Hides the member of the same name, so that each message below obeys `report`.
  auto puterror = [&](std::initializer_list<std::string_view> texts) {
    if (report) this->puterror(texts);
  };
  file = nullptr;
  func = nullptr;
  first = last = 0;
  if (!spec.function.empty()) {
    func = debug.findfunc(spec.function, spec.file.empty() ? nullptr : debug.findfile(spec.file));
    if (!func) {
      puterror({spec.function, "(): ", msgtext(msgfuncnotfound), "\n"});
      return false;
    }
    file = func->file;
  } else if (!spec.file.empty()) {
    file = debug.findfile(spec.file);
    if (!file) {
      puterror({spec.file, ": ", msgtext(msgfilenotfound), "\n"});
      return false;
    }
  } else if (frames.current() && frames.current()->func) {
    // With neither function nor file given, the file of the current frame's function is used.
    // `func` stays null, so the line may lie anywhere in that file.
    file = frames.current()->func->file;
  }
  if (!file) {
    puterror({msgtext(Text::missingeventplace), watch ? msgtext(Text::forwatchpoint) : msgtext(Text::forbreakpoint)});
    return false;
  }
  std::string where = func ? func->name + "():" : file->name + ":";
  if (!spec.hasline) {
    if (func) {
      first = func->firstline;
      // /E narrows a function to its first line. A whole file keeps its full range with or without
      // it.
      last = entryonly ? func->firstline : func->lastline;
    } else {
      first = file->firstline;
      last = file->lastline;
    }
    return true;
  }
  first = static_cast<std::uint32_t>(spec.line);
  // Without an end line the range is the one line.
  last = spec.endline > 0 ? static_cast<std::uint32_t>(spec.endline) : first;
  std::uint32_t low = func ? func->firstline : file->firstline, high = func ? func->lastline : file->lastline;
  // Both ends have to lie inside the function, or inside the file where no function is named. Ends
  // in the wrong order, such as 14:12, pass here, but no record can fit them, so they end at the
  // message about missing code.
  if (first < low || first > high || last < low || last > high) {
    puterror({where, std::to_string(first), ": ", msgtext(msglinenotfound), "\n"});
    return false;
  }
  for (const DebugRecord& r : debug.records())
    if ((r.kind & (debuginfo::kLine | debuginfo::kFuncEnd | debuginfo::kFuncStart)) && r.text == file->name && r.line >= first && r.line <= last)
      return true;
  puterror({where, std::to_string(first), ": ", msgtext(msgnocode), "\n"});
  return false;
}

// activ = ("activ" | "a" | "deact") ("*" | function "()" {"," function "()"})
const char* D::activfunc(const char* p, bool on) {
  p = skipblanks(p);
  if (*p == '\0' || *p == ';') {
    puterror({msgtext(Text::missingactivatefunction)});
    return p;
  }
  // A function counts as in a frame if it stands anywhere on the call stack, not just at the top.
  auto inframe = [&](const FuncRecord* fn) {
    return std::any_of(frames.begin(), frames.end(), [&](const auto& f) { return f->func == fn; });
  };
  auto set = [&](FuncRecord& fn) {
    // A function that is in a frame cannot be switched off; it is reported and keeps its state.
    // Switching on has no such limit.
    if (!on && inframe(&fn)) {
      puterror({fn.name, "(): ", msgtext(msginframe), "\n"});
      return;
    }
    fn.activity = on ? 1 : 0;
    fn.activity2 = 0;
  };
  if (*p == '*') {
    // File scopes and assembler modules are passed over. A refusal for one function does not stop
    // the others.
    for (FileRecord& f : debug.files())
      for (FuncRecord& fn : f.funcs)
        if (!fn.name.empty() && !fn.name.starts_with(".")) set(fn);
    return p + 1;
  }
  for (;;) {
    p = skipblanks(p);
    PosSpec spec = analyzespec(p);
    if (spec.kind == PosSpec::Kind::none) return p;
    // Only the bare form "name()" is accepted here, without a file or a line. A wrong item gets
    // its message and the list goes on after the next comma.
    if (spec.kind != PosSpec::Kind::source || spec.function.empty() || spec.hasline || !spec.file.empty()) {
      puterror({msgtext(msgbadargument), ": ", spec.text, "\n"});
    } else if (FuncRecord* fn = debug.findfunc(spec.function, nullptr)) {
      set(*fn);
    } else {
      puterror({spec.function, "(): ", msgtext(msgfuncnotfound), "\n"});
    }
    p = skipblanks(p);
    if (*p != ',') return p;
    ++p;
  }
}

const char* D::cmdbreak(const char* p, int) { return events.code(p, false); }
const char* D::cmdwatch(const char* p, int) { return events.code(p, true); }
const char* D::cmddbreak(const char* p, int) { return events.data(p, false); }
const char* D::cmddwatch(const char* p, int) { return events.data(p, true); }
const char* D::cmddelete(const char* p, int) { return events.removeitems(p); }
const char* D::cmdactiv(const char* p, int) { return activfunc(p, true); }
const char* D::cmddeact(const char* p, int) { return activfunc(p, false); }

}  // namespace kiv
