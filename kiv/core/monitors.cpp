// Monitors: expressions that the debugger shows again after every stop. This file keeps
// their list (ascending by number, a new one taking the first free number) and implements
// `monit`, the monitor form of `delete`, and the lines that `write` saves them as. Showing
// their values is the Monitors window's.
#include <cstring>

#include "kiv/base/messages.h"
#include "kiv/core/expr.h"

namespace kiv {

using D = Debugger;

namespace {

// A new monitor in the first free number.
MonitorRecord& newmonitor(std::list<MonitorRecord>& monitors) {
  int number = 1;
  auto at = monitors.begin();
  while (at != monitors.end() && at->number == number) ++at, ++number;
  MonitorRecord& m = *monitors.emplace(at);
  m.number = number;
  return m;
}

}  // namespace

void D::addmonitor(const std::string& text, char format) {
  for (MonitorRecord& m : monitors)
    if (m.text == text) {
      m.format = format;
      services.monitoradded(m.number);
      return;
    }
  MonitorRecord& m = newmonitor(monitors);
  m.format = format;
  m.text = text;
  services.monitoradded(m.number);
}

void D::addaddrmonitor(const std::string& text, std::uint16_t address, char size) {
  MonitorRecord& m = newmonitor(monitors);
  m.format = 'x';
  m.size = size == 'w' || size == 'l' ? size : 'b';
  m.address = address;
  m.text = "[" + text + "]." + m.size;
  refreshdata();
}

bool D::rmmonitor(int number) {
  if (std::erase_if(monitors, [&](const MonitorRecord& m) { return number == -1 || m.number == number; }) != 0 ||
      number == -1)
    return true;
  puterror({msgtext(msgnomonitor), "\n"});
  return false;
}

// monit = ("monit" | "m") {"/" letter} expr {"," expr}
const char* D::cmdmonit(const char* p, int) {
  char format = 0;
  if (!options(p, [&](char ch, const char*) {
        char lower = static_cast<char>(ch | 0x20);
        if (!std::strchr("dbuxsoc", lower)) return false;
        format = lower == 's' ? 'S' : lower == 'c' ? 'C' : lower;
        return true;
      }))
    return empty;
  p = skipblanks(p);
  if (*p == '\0' || *p == ';') {  // no expression: the monitors with their values
    listmonitors();
    norefresh = true;
    return p;
  }
  for (;;) {
    p = skipblanks(p);
    if (*p == '\0' || *p == ';') break;
    int error = 0;
    std::unique_ptr<ExprResult> r = xexpr(p, error, true);
    bool accepted = error == msgnotaddressable && (r->kind == rkregvar || r->kind == debuginfo::kScRegisterArgument ||
                                                     r->kind == debuginfo::kScLastArgument || r->kind == debuginfo::kScFramelessArgument);
    if (error && !accepted) {
      puterror({msgtext(error), ": ", r->text, "\n"});
      break;
    }
    addmonitor(r->text, format);
    p = skipblanks(p);
    if (*p != ',') break;
    ++p;
  }
  refreshdata();
  return p;
}

// The monitor form of `delete`: "*", or expressions whose monitors go.
const char* D::deletemonitors(const char* p) {
  p = skipblanks(p);
  if (*p == '*') {
    rmmonitor(-1);
    return p + 1;
  }
  for (;;) {
    p = skipblanks(p);
    if (*p == '\0' || *p == ';') return p;
    const char* start = p;
    int error = 0;
    std::unique_ptr<ExprResult> r = xexpr(p, error, true);
    bool accepted = error == msgnotaddressable && (r->kind == rkregvar || r->kind == debuginfo::kScRegisterArgument ||
                                                     r->kind == debuginfo::kScLastArgument || r->kind == debuginfo::kScFramelessArgument);
    if (error && !accepted) {
      puterror({msgtext(error), ": ", r->text, "\n"});
      return p;
    }
    if (std::erase_if(monitors, [&](const MonitorRecord& m) { return m.text == r->text; }) == 0)
      puterror({msgtext(Text::unknownmonitor), std::string(start, p), "\n"});
    p = skipblanks(p);
    if (*p != ',') return p;
    ++p;
  }
}

std::string D::monitorcommand(const MonitorRecord& m) {
  return m.format && m.format != ' ' ? std::string("monit /") + static_cast<char>(m.format | 0x20) + " " + m.text
                                     : "monit " + m.text;
}

// Address monitors name no expression, so no command makes them again: they are not written.
void D::writemonitors(std::string& text) {
  for (const MonitorRecord& m : monitors)
    if (!m.size) text += monitorcommand(m) + "\n";
}

void D::keepmonitors() {
  keptmonitors.clear();
  for (const MonitorRecord& m : monitors)
    if (!m.size) keptmonitors.emplace_back(m.text, m.format);
}

// The kept monitors whose expressions still evaluate over the program as it is now.
void D::restoremonitors() {
  for (const auto& [text, format] : keptmonitors) {
    const char* p = text.c_str();
    int error = 0;
    std::unique_ptr<ExprResult> r = xexpr(p, error, false);
    if (!error) addmonitor(r->text, format);
  }
  keptmonitors.clear();
  refreshdata();
}

// The monitors with their values, as the Monitors window shows them.
void D::listmonitors() {
  for (const MonitorRecord& m : monitors) {
    putstrings({"(", std::to_string(m.number), ")  "});
    if (m.size) {  // the memory at the address, unsigned of the monitor's size
      ExprResult r;
      r.type = m.size == 'b' ? 10 : m.size == 'w' ? 17 : 33;
      r.data = readvar(m.address, 0, 1, r.type);
      putstrings({m.text, " = "});
      putresult(r, m.format);
      putstrings({"\n"});
      continue;
    }
    const char* p = m.text.c_str();
    int error = 0;
    std::unique_ptr<ExprResult> r = xexpr(p, error, true);
    if (error) {
      putstrings({m.text, " = ", msgtext(error), "\n"});
      continue;
    }
    putstrings({m.text, " = "});
    putresult(*r, m.format);
    putstrings({"\n"});
  }
}

}  // namespace kiv
