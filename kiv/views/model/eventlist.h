// The breakpoint browser's text: one line per user event of the core's list (internal
// events never appear and never shift a line), the painted form of a line, the event a
// click on a line picks, the first code event on a source line, and the saved list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>

namespace kiv {
struct EventRecord;
}

namespace kiv::views {

// One event's line with its leading colour byte (0x0F on, 0x0E off) and its "\n".
std::string eventlistline(const EventRecord& e);
// The painted line: no markup byte, "At Absolute address: " and "(on)" for an active event,
// no "\n".
std::string eventpaintline(const EventRecord& e);
// The whole list text, user events only, in list order.
std::string eventlisttext(const std::list<EventRecord>& events);
// The user event shown on line `line` (from 0) of the list, or none.
const EventRecord* usereventatline(const std::list<EventRecord>& events, int line);
// The first user source-position event of file `file` that holds `line` (first line 0: any).
const EventRecord* codeeventatline(const std::list<EventRecord>& events, std::string_view file, int line);
// The first user event at an address of the disassembly: an absolute-address event, else a
// symbol event there.
const EventRecord* addresseventat(const std::list<EventRecord>& events, std::uint16_t address);
// The saved .bkp text of a list text: a heading, then its lines without markup.
std::string savedeventstext(std::string_view listtext);

}  // namespace kiv::views
