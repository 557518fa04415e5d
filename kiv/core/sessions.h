// Sessions and layouts, the core's side (sessions.cpp): saving and loading the files that
// keep the loaded program, the paths, the windows' places, the user events and the monitors
// (a layout only the places). The part owns how deep sessions are loaded one inside another;
// the debugger reaches it by `Debugger::sessions`.
#pragma once

#include <string>
#include <vector>

namespace kiv {

class Debugger;

class Sessions {
 public:
  explicit Sessions(Debugger& d) : d(d) {}
  Sessions(const Sessions&) = delete;
  Sessions& operator=(const Sessions&) = delete;

  // The `session` and `layout` commands: "/s" saves (the default), "/l" loads.
  const char* command(const char* p, bool session);
  bool save(const std::string& name, bool session);
  bool load(const std::string& name, bool session);

 private:
  std::vector<std::string> eventlines() const;

  Debugger& d;
  int depth = 0;  // sessions loaded from within a session
};

}  // namespace kiv
