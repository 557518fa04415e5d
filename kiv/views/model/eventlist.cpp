// The breakpoint browser's lines, built from the core's event records.
#include "kiv/views/model/eventlist.h"

#include <cstdio>

#include "kiv/core/debugger.h"
#include "kiv/shared/printing.h"
#include "kiv/views/model/sourcetext.h"
#include "kiv/views/model/viewtext.h"

namespace kiv::views {

namespace {

std::string hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%x", v);
  return buf;
}

bool isuser(const EventRecord& e) { return !e.temporary; }

// Data events branch off before the subkind switch, because for them the subkind stands in as the
// access letter when access is zero. A letter other than 'W' or 'R' reads as plain access.
std::string position(const EventRecord& e, const char* absoluteprefix) {
  if (e.kind == 'D') {
    char access = e.access ? e.access : e.subkind;
    return " " + e.text + (access == 'W' ? " (write) " : access == 'R' ? " (read) " : " (access) ");
  }
  switch (e.subkind) {
    case 't': {
      std::string p = " " + std::string(e.file ? e.file->name : "");
      if (e.func) p += " " + e.func->name + "()";
      if (e.firstline == 0) return p + ":anyline";
      p += ":" + std::to_string(e.firstline);
      if (e.lastline != e.firstline) p += ":" + std::to_string(e.lastline);
      return p;
    }
    case 's': return "at: " + e.text + " (" + hex(e.address) + ")";
    case 'a': {
      char buf[16];
      // Pads to seven characters, so 0x1f0 gets two trailing blanks.
      std::snprintf(buf, sizeof buf, "%-7s", hex(e.address).c_str());
      return absoluteprefix + std::string(buf);
    }
    default: return e.text + " ";
  }
}

// Shared by the list line and the painted line, so the two can differ only in the prefix, the "on"
// text, the leading colour byte and the line feed.
std::string body(const EventRecord& e, const char* absoluteprefix, const char* ontext) {
  return "(" + std::to_string(e.number) + ") " + (e.watch ? " W " : " B ") + position(e, absoluteprefix) +
         "  {" + e.block + "} " + (isuser(e) ? "(user)" : "(internal)") + " (count = " +
         std::to_string(e.count) + ", left = " + std::to_string(e.left) + ") " + (e.on ? ontext : "(off)");
}

}  // namespace

std::string eventlistline(const EventRecord& e) {
  return std::string(1, e.on ? kEventOn : kEventOff) + body(e, "at Absolute address: ", "(on) ") + "\n";
}

std::string eventpaintline(const EventRecord& e) { return body(e, "At Absolute address: ", "(on)"); }

std::string eventlisttext(const std::list<EventRecord>& events) {
  std::string out;
  for (const EventRecord& e : events)
    if (isuser(e)) out += eventlistline(e);
  return out;
}

const EventRecord* usereventatline(const std::list<EventRecord>& events, int line) {
  if (line < 0) return nullptr;
  for (const EventRecord& e : events)
    if (isuser(e) && line-- == 0) return &e;
  return nullptr;
}

const EventRecord* codeeventatline(const std::list<EventRecord>& events, std::string_view file, int line) {
  for (const EventRecord& e : events) {
    // Data events must be ruled out by kind, as their subkind can hold an access letter.
    if (!isuser(e) || e.kind == 'D' || e.subkind != 't' || !e.file || e.file->name != file) continue;
    // List order decides between overlapping events: an any-line event early in the list wins over
    // a later one on the exact line.
    if (e.firstline == 0) return &e;
    std::uint32_t last = e.lastline ? e.lastline : e.firstline;
    if (line >= static_cast<int>(e.firstline) && line <= static_cast<int>(last)) return &e;
  }
  return nullptr;
}

const EventRecord* addresseventat(const std::list<EventRecord>& events, std::uint16_t address) {
  const EventRecord* symbol = nullptr;
  for (const EventRecord& e : events) {
    if (!isuser(e) || e.kind == 'D' || e.address != address) continue;
    // An absolute event ends the search even after a symbol event was seen; the symbol event is
    // only remembered, and just the first one.
    if (e.subkind == 'a') return &e;
    if (e.subkind == 's' && !symbol) symbol = &e;
  }
  return symbol;
}

std::string savedeventstext(std::string_view listtext) {
  std::string out = "\n\tEvents\n\n";
  // textline counts from 1 and drops the line feed, which is therefore added back to each line.
  for (int n = 1, count = textlinecount(listtext); n <= count; ++n)
    out += shell::printableline(textline(listtext, n)) + "\n";
  return out;
}

}  // namespace kiv::views
