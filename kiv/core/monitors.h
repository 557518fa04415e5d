// Monitors: the expressions that the debugger shows again after every stop (monitors.cpp).
// The part owns their list, ascending by number, and the monitors kept across a reload; the
// debugger reaches it by `Debugger::monitors`, the windows walk it as a list.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace kiv {

class Debugger;

// A monitor: an expression shown after every stop, with its display-format letter.
struct MonitorRecord {
  int number = 0;
  char format = 0;
  std::string text;
  char size = 0;               // of an address monitor: 'b', 'w' or 'l'; 0 for an expression
  std::uint16_t address = 0;   // of an address monitor
};

class Monitors {
 public:
  explicit Monitors(Debugger& d) : d(d) {}
  Monitors(const Monitors&) = delete;
  Monitors& operator=(const Monitors&) = delete;

  // The list, ascending by number.
  auto begin() { return list.begin(); }
  auto end() { return list.end(); }
  auto begin() const { return list.begin(); }
  auto end() const { return list.end(); }
  bool empty() const { return list.empty(); }
  std::size_t size() const { return list.size(); }
  const MonitorRecord& front() const { return list.front(); }
  void clear() { list.clear(); }

  // The commands: `monit`, and the monitor form of `delete` ("*", or expressions).
  const char* monit(const char* p);
  const char* removeexprs(const char* p);
  // An expression monitor (the format of one with the same text changed); the memory at an
  // address shown as a monitor "[text].b" (the popups' Monitor items); the removal of a
  // monitor by number (-1: all), false after the message when there is none.
  void add(const std::string& text, char format);
  void addaddress(const std::string& text, std::uint16_t address, char size);
  bool remove(int number);
  // The monitors with their values, as the Monitors window shows them.
  void show();
  // The commands that make the expression monitors again, a line each.
  void write(std::string& text) const;
  static std::string command(const MonitorRecord& m);  // "monit /x count"
  // Kept across a reload: the kept ones whose expressions still evaluate come back.
  void keep();
  void restore();

 private:
  MonitorRecord& fresh();

  Debugger& d;
  std::list<MonitorRecord> list;
  std::vector<std::pair<std::string, char>> kept;  // text and format letter
};

}  // namespace kiv
