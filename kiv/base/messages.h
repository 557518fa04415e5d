// The numbered message texts of the debugger (1 to 99) and their lookup.
//
// One table of (number, text) rows serves the debugger base and the symbolic core alike.
// A number without a text reads " **** Err " followed by the number and " ****".
#pragma once

#include <string>

namespace kiv {

// The text of message n; at most 255 characters.
std::string msgtext(int n);

// Message numbers the debugger base and its command core report by name.
enum Msg : int {
  msgsure = 2,
  msgcantopen = 5,
  msgreaderror = 8,
  msgmemoverflow = 9,
  msgunknowncommand = 11,
  msgzerodivide = 12,
  msgsyntax = 13,
  msgnametoolong = 14,
  msgsymnotfound = 15,
  msgunknownreg = 16,
  msgillegalinstr = 17,
  msgseekerror = 19,
  msgoffsettoolarge = 23,
  msgvaluetoolarge = 25,
  msgbadindex = 26,
  msgredirect = 22,
  msgbadmode = 28,
  msgbadsize = 29,
  msgstackoverflow = 30,
  msgbadargument = 32,
  msgtoomanyargs = 33,
  msgstringtoolong = 34,
  msgsourceline = 39,
  msgsourcedisplay = 40,
  msgnosourceline = 41,
  // The symbolic core's.
  msgnodebugtable = 3,
  msgabsolute = 6,
  msglogopen = 36,
  msgcantcreate = 37,
  msgnoinputname = 44,
  msgnosource = 45,
  msgnoframe = 46,
  msgillegalbreak = 59,
  msgentryat = 63,
  msgbadentry = 64,
  msgbadfunction = 67,
  msgmissing = 68,
  msgfilenotfound = 75,
  msgfuncnotfound = 76,
  msglinenotfound = 77,
  msgfunctionsin = 78,
  msgstrikekey = 83,
  msgcalls = 95,
  // Raised by the evaluator, the event lookup, the monitors and run control.
  msgnotsupported = 35,     // "command not supported"
  msginternal = 51,         // "internal error"
  msgbadvariable = 52,      // "incorrect variable"
  msgnotaddressable = 53,   // "not an addressable variable"
  msgnoaccess = 54,         // "variable can't be accessed"
  msgillegaltype = 55,      // "illegal type"
  msgunknownfield = 56,     // "unkown field"
  msgillegaloperator = 57,  // "illegal operator"
  msgnotupdatable = 61,     // "expression not updatable"
  msgnomonitor = 66,        // "monitor not found"
  msgmodified = 70,         // " modified"
  msgbreaknotfound = 73,    // "breakpoint not found"
  msgnobreakpoint = 74,     // "no breakpoint"
  msgnocode = 85,           // "no code at that location"
  msginframe = 86,          // "function in stack frame"
};

}  // namespace kiv
