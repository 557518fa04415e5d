// Events and breakpoints (events.cpp): the part owns the list of events, ascending by number,
// the number of the newest one and the user events kept across a reload; the debugger reaches
// it by `Debugger::events`. Run control walks the list to test and report hits (runctl.cpp),
// the bus through its headers, the views as a list. The part also keeps what a run reads of
// the list: the bus's list, the addresses it flagged in the address index, whether an event
// tests every line, the data events' hit lines and the stopping event of the last turn.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "kiv/base/services.h"

namespace kiv {

class Debugger;
struct DebugRecord;
struct ExprResult;
struct FileRecord;
struct FuncRecord;

// An event as run control needs it: a break at an address, or a data event (the header the
// simulated bus tests). Temporary events go after the command that made them.
struct EventRecord : EventHeader {
  int number = 0;
  std::uint16_t address = 0;  // of a break event
  bool watch = false;
  bool temporary = false;
  bool on = true;
  long count = 1;  // passes that make one hit
  long left = 0;   // passes still needed
  long hits = 0;   // hits of a watchpoint
  // Sub-kind: 'a' address, 's' symbol, 'l' label, 't' source position, 'd' variable value;
  // data events 'A', 'R', 'W' (their access).
  char subkind = 'a';
  std::string block;
  std::string text;  // the symbol name or the expression text
  const FileRecord* file = nullptr;
  const FuncRecord* func = nullptr;
  std::uint32_t firstline = 0, lastline = 0;
  std::vector<std::uint8_t> seen;  // 'd': the variable's last bytes
  // 'd': its bytes as the bus's list marks them (`valuemark`): a store to them is what can
  // change the value.
  EventHeader stored;
};

class Events {
 public:
  explicit Events(Debugger& d) : d(d) {}
  Events(const Events&) = delete;
  Events& operator=(const Events&) = delete;

  // The list, ascending by number.
  auto begin() { return events.begin(); }
  auto end() { return events.end(); }
  auto begin() const { return events.begin(); }
  auto end() const { return events.end(); }
  auto rbegin() { return events.rbegin(); }
  auto rend() { return events.rend(); }
  bool empty() const { return events.empty(); }
  std::size_t size() const { return events.size(); }
  const std::list<EventRecord>& list() const { return events; }
  int last() const { return lastnumber; }  // the number the newest event took

  // The commands: `break` and `watch`, `dbreak` and `dwatch`, and the events' `delete`.
  const char* code(const char* p, bool watch);
  const char* data(const char* p, bool watch);
  const char* removeitems(const char* p);

  // A new event with the smallest free number; a user event or an internal one.
  EventRecord& add(char subkind, bool watch, bool user, long count);
  // A value-change event on a variable, and a data event over its bytes for the accesses
  // of `access` ('A', 'R', 'W').
  EventRecord& addvariable(const ExprResult& r, bool watch, long count);
  EventRecord& adddata(const ExprResult& r, char access, bool watch, long count);
  // The views are told of a user event that changed.
  void changed(const EventRecord& e);
  // Activates ('a') or suspends an event by number, or the internal ones for -1; false after
  // the message when there is none.
  bool set(char mode, int number);
  // Removes an event by number, or every one for -1; false when none went (told when
  // `report`).
  bool remove(int number, bool report);
  // The temporary events removed (after the command that made them); the bus's list follows.
  void removetemporary();
  // Every event removed at a load, with a pending data hit.
  void removeall();
  // An address event: a run argument's temporary one, or a user event.
  EventRecord& addaddress(std::uint16_t address, bool watch, bool temporary);
  // The commands that make the user events again, a line each.
  void write(std::string& text) const;
  // Kept across a reload: the kept ones whose positions still resolve come back.
  void keep();
  void restore();

  // ---- what a run reads (runctl.cpp) ----
  // Where the bus finds its list (`Core::eventhead`).
  EventHeader** bushead() { return &head; }
  // The bus's list holds every event: it tests every access (after the list changed).
  void link();
  // The events that the test after an instruction looks at: the bus's list holds the data
  // events alone and tests only the addresses they cover, the address index flags the
  // addresses of the break events that are on (a source position's: the starts of its
  // lines), and the data events' hit lines are made.
  // Events change only between the turns of a run, so this runs when a loop starts and
  // after an event's block.
  void index();
  // Whether a value event that is on compares its bytes at every line now: a store reached
  // them since they were compared last (the bus marks it), or something besides the
  // program's stores may change memory while the run goes on (an extension that follows the
  // instructions or the memory accesses, a message pump that runs the windows).
  bool testslines() const;
  // The line that reports a data event's hit: the one `index` made, else made now.
  std::string hitline(const EventRecord& e) const;
  // The stopping event of the last turn, which run control takes once.
  const EventRecord* pending() const { return pendinghit; }
  void setpending(const EventRecord* e) { pendinghit = e; }

  static bool matches(const EventRecord& e, const DebugRecord& at);
  static std::string positiontext(const EventRecord& e);
  static std::string addresstext(std::uint16_t address);  // an address event's position
  static std::string commandposition(const EventRecord& e);  // as `break` would read it

 private:
  // A user event kept across a reload, as the command that makes it would name it.
  struct Kept {
    char cls = 'C';     // 'C' code event, 'D' data event
    char access = 'A';  // of a data event
    bool on = true, watch = false;
    long count = 1;
    std::string text;  // the position or the expression
    std::string block;
  };
  template <class Match>
  std::size_t drop(Match match);
  const char* takeblock(const char* p, EventRecord& e, bool replace);
  void print(const EventRecord& e);
  static std::string hittext(const EventRecord& e);
  void show(bool watch);

  Debugger& d;
  std::list<EventRecord> events;
  int lastnumber = 0;
  std::vector<Kept> kept;
  EventHeader* head = nullptr;  // the list as the bus reads it
  const EventRecord* pendinghit = nullptr;
  std::vector<std::uint16_t> breakaddrs;  // addresses flagged `afbreak` in the address index
  // What of the break events that are on decides where they are flagged, as `index` last
  // flagged them, and the build of the address index it flagged.
  struct Placed {
    char subkind;
    std::uint16_t address;
    const FileRecord* file;
    const FuncRecord* func;
    std::uint32_t firstline, lastline;
    bool operator==(const Placed&) const = default;
  };
  std::vector<Placed> placed;
  std::uint32_t flaggedindex = 0;
  bool valueevents = false;  // a value event is on
  // The hit line of each data event, made once per run rather than once per hit.
  std::vector<std::pair<const EventRecord*, std::string>> hittexts;
};

}  // namespace kiv
