// Monitors: expressions that the debugger shows again after every stop. This file keeps
// their list (ascending by number, a new one taking the first free number) and implements
// `monit`, the monitor form of `delete`, and the lines that `write` saves them as. Showing
// their values is the Monitors window's.
#include <cstring>

#include "kiv/base/messages.h"
#include "kiv/core/expr.h"

namespace kiv {

using D = Debugger;

// A new monitor in the first free number.
MonitorRecord& Monitors::fresh() {
  int number = 1;
  auto at = list.begin();
  while (at != list.end() && at->number == number) ++at, ++number;
  MonitorRecord& m = *list.emplace(at);
  m.number = number;
  return m;
}

void Monitors::add(const std::string& text, char format) {
  for (MonitorRecord& m : list)
    if (m.text == text) {
      m.format = format;
      d.services.monitoradded(m.number);
      return;
    }
  MonitorRecord& m = fresh();
  m.format = format;
  m.text = text;
  d.services.monitoradded(m.number);
}

void Monitors::addaddress(const std::string& text, std::uint16_t address, char size) {
  MonitorRecord& m = fresh();
  m.format = 'x';
  m.size = size == 'w' || size == 'l' ? size : 'b';
  m.address = address;
  m.text = "[" + text + "]." + m.size;
  d.run.refreshdata();
}

bool Monitors::remove(int number) {
  if (std::erase_if(list, [&](const MonitorRecord& m) { return number == -1 || m.number == number; }) != 0 ||
      number == -1)
    return true;
  d.puterror({msgtext(msgnomonitor), "\n"});
  return false;
}

// monit = ("monit" | "m") {"/" letter} expr {"," expr}
const char* Monitors::monit(const char* p) {
  char format = 0;
  if (!d.options(p, [&](char ch, const char*) {
        char lower = static_cast<char>(ch | 0x20);
        if (!std::strchr("dbuxsoc", lower)) return false;
        format = lower == 's' ? 'S' : lower == 'c' ? 'C' : lower;
        return true;
      }))
    return D::empty;
  p = D::skipblanks(p);
  if (*p == '\0' || *p == ';') {  // no expression: the monitors with their values
    show();
    d.norefresh = true;
    return p;
  }
  for (;;) {
    p = D::skipblanks(p);
    if (*p == '\0' || *p == ';') break;
    int error = 0;
    std::unique_ptr<ExprResult> r = d.xexpr(p, error, true);
    bool accepted = error == msgnotaddressable && (r->kind == rkregvar || r->kind == debuginfo::kScRegisterArgument ||
                                                     r->kind == debuginfo::kScLastArgument || r->kind == debuginfo::kScFramelessArgument);
    if (error && !accepted) {
      d.puterror({msgtext(error), ": ", D::excerpt(r->text), "\n"});
      break;
    }
    add(r->text, format);
    p = D::skipblanks(p);
    if (*p != ',') break;
    ++p;
  }
  d.run.refreshdata();
  return p;
}

// The monitor form of `delete`: "*", or expressions whose monitors go.
const char* Monitors::removeexprs(const char* p) {
  p = D::skipblanks(p);
  if (*p == '*') {
    remove(-1);
    return p + 1;
  }
  for (;;) {
    p = D::skipblanks(p);
    if (*p == '\0' || *p == ';') return p;
    const char* start = p;
    int error = 0;
    std::unique_ptr<ExprResult> r = d.xexpr(p, error, true);
    bool accepted = error == msgnotaddressable && (r->kind == rkregvar || r->kind == debuginfo::kScRegisterArgument ||
                                                     r->kind == debuginfo::kScLastArgument || r->kind == debuginfo::kScFramelessArgument);
    if (error && !accepted) {
      d.puterror({msgtext(error), ": ", D::excerpt(r->text), "\n"});
      return p;
    }
    if (std::erase_if(list, [&](const MonitorRecord& m) { return m.text == r->text; }) == 0)
      d.puterror({msgtext(Text::unknownmonitor), std::string(start, p), "\n"});
    p = D::skipblanks(p);
    if (*p != ',') return p;
    ++p;
  }
}

std::string Monitors::command(const MonitorRecord& m) {
  return m.format && m.format != ' ' ? std::string("monit /") + static_cast<char>(m.format | 0x20) + " " + m.text
                                     : "monit " + m.text;
}

// Address monitors name no expression, so no command makes them again: they are not written.
void Monitors::write(std::string& text) const {
  for (const MonitorRecord& m : list)
    if (!m.size) text += command(m) + "\n";
}

void Monitors::keep() {
  kept.clear();
  for (const MonitorRecord& m : list)
    if (!m.size) kept.emplace_back(m.text, m.format);
}

// The kept monitors whose expressions still evaluate over the program as it is now.
void Monitors::restore() {
  for (const auto& [text, format] : kept) {
    const char* p = text.c_str();
    int error = 0;
    std::unique_ptr<ExprResult> r = d.xexpr(p, error, false);
    if (!error) add(r->text, format);
  }
  kept.clear();
  d.run.refreshdata();
}

// The monitors with their values, as the Monitors window shows them.
void Monitors::show() {
  for (const MonitorRecord& m : list) {
    d.putstrings({"(", std::to_string(m.number), ")  "});
    if (m.size) {  // the memory at the address, unsigned of the monitor's size
      ExprResult r;
      r.type = m.size == 'b' ? 10 : m.size == 'w' ? 17 : 33;
      r.data = d.readvar(m.address, 0, 1, r.type);
      d.putstrings({m.text, " = "});
      d.values.put(r, m.format);
      d.putstrings({"\n"});
      continue;
    }
    const char* p = m.text.c_str();
    int error = 0;
    std::unique_ptr<ExprResult> r = d.xexpr(p, error, true);
    if (error) {
      d.putstrings({m.text, " = ", msgtext(error), "\n"});
      continue;
    }
    d.putstrings({m.text, " = "});
    d.values.put(*r, m.format);
    d.putstrings({"\n"});
  }
}

const char* D::cmdmonit(const char* p, int) { return monitors.monit(p); }

}  // namespace kiv
