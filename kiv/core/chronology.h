// The chronology: when an extension switches it on, the entry, exit, suspend and resume times
// of C functions (chronology.cpp). The part owns the switch; the times live in each function's
// record. The debugger reaches it by `Debugger::chronology`.
#pragma once

#include <cstdint>

namespace kiv {

class Debugger;
struct FuncRecord;

class Chronology {
 public:
  explicit Chronology(Debugger& d) : d(d) {}
  Chronology(const Chronology&) = delete;
  Chronology& operator=(const Chronology&) = delete;

  // The export SetChronology: any value but 0 switches it on; the value comes back.
  int set(int on) {
    enabled = on != 0;
    return on;
  }
  bool on() const { return enabled; }
  // A call (the caller suspended, the function called entered) or a return (the function
  // returning left, its caller resumed) at the time now; inline, as every frame push and pop
  // asks.
  void change(FuncRecord* left, FuncRecord* next) {
    if (enabled) record(left, next);
  }

 private:
  void record(FuncRecord* left, FuncRecord* next);

  Debugger& d;
  bool enabled = false;
};

}  // namespace kiv
