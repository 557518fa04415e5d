// The message texts of the debugger and their lookup.
//
// One table of (number, text) rows, 1 to 99, serves the debugger base and the symbolic core
// alike; a number without a text reads " **** Err " followed by the number and " ****". The
// texts the debugger prints beside that table (its "Can't Open" lines, the option and format
// complaints) form a second table, raised by name (`Text`).
#pragma once

#include <string>
#include <string_view>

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
  msgbreakhit = 18,         // "***** breakpoint"
};

// The texts outside the numbered table, by name; one row each in messages.cpp, in this order.
enum class Text : int {
  cantopen,            // "Can't Open: "
  cantopenbare,        // "Can't Open:" (a channel's file)
  cantopenname,        // "Can't Open " (a source file, a redirection file)
  cantopensource,      // "Can't open " (a source file looked up for a line)
  cantopensession,     // "Can't Open Session File: "
  cantopenlayout,      // "Can't Open Layout File: "
  cantopeninterrupts,  // "Can't open INTERRUPT file " (a message box's title)
  forredirection,      // " for output redirection\n"
  changepath,          // "\n Would you like to change the PATH ??"
  wrongoption,             // "Wrong option "
  wrongoptionspaced,       // " Wrong option "
  unknownoption,           // "Unknown Option "
  unknownoptionspaced,     // " Unknown Option "
  channel,                 // "Channel "
  alreadyused,             // " already used\n"
  unknownchannel,          // "Unknown Channel:"
  unknownchannelspaced,    // " Unknown Channel: "
  cantwrite,               // "Can't Write:"
  cantremove,              // "Can't remove file: "
  missingchannel,          // " Missing channel "
  missingformat,           // "Missing Format "
  invalidformat,           // "Invalid Format: "
  formaterror,             // "Format Error (or missing args) at: "
  toomanyarguments,        // "Too many arguments: "
  wrongformatf,            // "Wrong Format for /F: "
  missingquote,            // "Missing \" "
  missingstartinfo,        // "MISSING START INFO FOR: "
  missingfunctionforline,  // "Missing function for Line: "
  inconsistentdebuginfo,   // "INCONSISTENT DEBUG INFO.\n"
  filelabel,               // "FILE: "
  referencednotfound,      // "IS REREFENCED BUT CANNOT BE FOUND\n"
  missingeventplace,       // "Missing File/function specification for "
  forwatchpoint,           // "WatchPoint\n"
  forbreakpoint,           // "Breakpoint\n"
  badvariablebreak,        // "Incorrect argument for Variable break"
  dynamicvariablebreak,    // "Illegal argument for Variable break (dynamic allocation)"
  missingactivatefunction, // "Missing function for activate \n"
  exitingnotcalled,        // " EXITING non called function -> "
  codebroken,              // "Code Probably BROKEN"
  targetlabel,             // "TARGET = "
  frameusage,              // "usage: i[udtb] (Up Down Top Bottom)\n"
  itis,                    // ": it is "
  semicolon,               // "';': "
  bracemissing,            // "'}' missing, assumed at end of line\n"
  dbcom,                   // "DBCOM: "
  panic,                   // "!PANIC "
  oldformat,               // "Unsupported Old V3 format \n"
  absolute,                // " absolu\n"
  imagetoolarge,           // ": the image is larger than the 64 KB of memory\n"
  srecordhex,              // " S-record/Hex: "
  section,                 // "section\n"
  noverify,                // " NO Verify at: "
  wrongoptionf,            // " Wrong Option for /F "
  dumpstart,               // " Wrong Start Address for DUMP "
  dumpsize,                // " Wrong Size or End Address for DUMP "
  dumprange,               // " Wrong Range for DUMP "
  fillstart,               // " Wrong Start Address for FILL "
  zerocount,               // " Illegal count (zero) "
  fillrange,               // " Wrong Range for FILL "
  missingfiller,           // " Missing Filler Value "
  missingvalue,            // " Missing Value "
  unknownmonitor,          // " Unknown Monitor: "
  nestedruns,              // ": runs nested in event blocks\n"
  cantwritesession,        // "Can't Write Session File: "
  cantwritelayout,         // "Can't Write Layout File: "
  filecolon,               // "File: "
  notasession,             // " Not a Session file"
  objecttoolarge,          // "object too large in the debug tables: "
  brokentype,              // "broken type in the debug tables: "
  breakwatchfor,           // "for: "
  breakwatchactivate,      // " Break/Watch activate "
  breakwatchsuspend,       // " Break/Watch suspend"
  count
};

// The text of a named message.
std::string_view msgtext(Text text);

}  // namespace kiv
