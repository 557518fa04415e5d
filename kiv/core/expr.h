// Expression results: the typed object or value a C expression designates.
#pragma once

#include <string>

#include "kiv/core/debugger.h"

namespace kiv {

// What a result designates: a variable's result has its storage class as its kind.
enum ResultKind : std::uint8_t {
  rkvalue = 0,                                 // a plain value
  rkmemory = 1,                                // an object in target memory
  rkregvar = debuginfo::kScRegister,           // a register variable
  rkunderscore = 6,                            // a program symbol found as "_" + name
  rkregister = debuginfo::kScMachineRegister,  // a machine register, $name
  rklabel18 = debuginfo::kScLocal,
  rklabel19 = debuginfo::kScGlobal,
  rkcounter = debuginfo::kScTiming,            // $time or $xtime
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

  bool isfloat() const { return type == debuginfo::kTcFloat || type == debuginfo::kTcDouble || type == debuginfo::kTcLongDouble; }
  bool ispointerlike() const {
    std::uint32_t top = debuginfo::topderivation(type);
    return top == debuginfo::kDvPointer || top == debuginfo::kDvArray;
  }
  bool isaggregate() const {
    return debuginfo::topderivation(type) == debuginfo::kDvArray ||
           (debuginfo::topderivation(type) == debuginfo::kDvNone && ((type & 0xFF) == debuginfo::kTcStruct || (type & 0xFF) == debuginfo::kTcUnion));
  }
};

}  // namespace kiv
