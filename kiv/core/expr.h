// Expression results: the typed object or value a C expression designates.
#pragma once

#include <string>

#include "kiv/core/debugger.h"

namespace kiv {

// What a result designates.
enum ResultKind : std::uint8_t {
  rkvalue = 0,      // a plain value
  rkmemory = 1,     // an object in target memory
  rkregvar = 4,     // a register variable
  rkunderscore = 6, // a program symbol found as "_" + name
  rkregister = 13,  // a machine register, $name
  rklabel18 = 18,
  rklabel19 = 19,
  rkcounter = 25,   // $time or $xtime
  rkdebugvar = 26,  // .name
  rksymbol = 27,    // a program symbol that is no variable
  rknovalue = 127,
};

// A result: the object's record (its address in `value`), the value, its kind and the count
// of elements of the '#' index forms.
struct ExprResult : VarRecord {
  Debugger::TargetValue data;
  std::uint8_t kind = rkvalue;
  std::uint32_t count = 0;
  std::string text;  // the expression text consumed
  std::string symbol; // of kind 26: the debugger variable's symbol name

  bool isfloat() const { return type == tcfloat || type == tcdouble || type == tclongdouble; }
  bool ispointerlike() const {
    std::uint32_t top = topderivation(type);
    return top == dvpointer || top == dvarray;
  }
  bool isaggregate() const {
    return topderivation(type) == dvarray ||
           (topderivation(type) == dvnone && ((type & 0xFF) == tcstruct || (type & 0xFF) == tcunion));
  }
};

}  // namespace kiv
