// The marks that cg05 leaves in its assembly for the passes after it: co05 reads the mark
// labels and the hints, ld05 the .dcall records that ca05 carries into the object file as
// debug entries. The writer and both readers take the spellings from here. And the list of
// the files cp05 and ca05 read, which they leave for cc05.
#pragma once

#include <string>
#include <string_view>

namespace handoff {

// Label lines that co05 takes as marks, not as labels: "FL:" before and after the code of a
// function (co05 optimizes between the two), "VL:" after a line that must stay as written
// (a volatile access, a line of #asm text).
inline constexpr std::string_view kFunctionMark = "FL:";
inline constexpr std::string_view kVolatileMark = "VL:";

// The mark whose name a label line of assembly text takes: the mark's name and colon as its
// first word, blanks before it and anything after it ("FL:", "  VL: ; x", "FL: nop"); empty
// for any other line. co05 would take such a label of #asm or _asm() text for the mark and
// split or join the functions it optimizes, so the parser refuses it.
inline std::string_view markof(std::string_view line) {
  std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  line.remove_prefix(first);
  for (std::string_view mark : {kFunctionMark, kVolatileMark})
    if (line.starts_with(mark)) return mark.substr(0, mark.size() - 1);
  return {};
}

// The code generator names the labels of a function's code 'L' and octal digits ("L12",
// "L02"); a label of another name inside a function is one of its #asm text, where code
// that co05 does not see may come in.
inline bool isgeneratedlabel(std::string_view name) {
  return name.size() >= 2 && name[0] == 'L' && name.find_first_not_of("01234567", 1) == std::string_view::npos;
}

// Hints before a call or a return: the call takes no value in A (nor in X), or none in X.
inline constexpr std::string_view kNoA = "noa";
inline constexpr std::string_view kNoX = "nox";

// The debug directive of the frame and call-graph records, and the texts it carries:
//   frame  = locals "," args ("," | interrupt mark) name     "4,2,f.L"
//   edge   = [caller] ":" [callee]                            "g:f", ":f", "g:", "x.T:f"
//   object = name "@" address "," bytes                       "_RAMX@144,1"
//   saved  = name "=" bytes                                   "f.L=10"
// An object record gives the bytes of an object at an absolute address (decimal numbers),
// which the linker keeps the bytes it lays out in page zero away from. A saved record gives
// the bytes of a frame that each call of its function by itself keeps on the run-time
// library's frame stack (locals, arguments and the staging bytes after them; a structure
// result that comes back past them is not kept), from which the linker works out how deep
// the function can go.
inline constexpr std::string_view kCallDirective = ".dcall";
inline constexpr std::string_view kFrameSeparator = ",";
inline constexpr std::string_view kEdgeSeparator = ":";
inline constexpr std::string_view kObjectSeparator = "@";
inline constexpr std::string_view kSavedSeparator = "=";
// An interrupt function's frame has this in place of its second ',': cg05 writes ';' between
// two of its formatter's verbatim switches (0x06), which the formatter spends, so an object
// holds the ';' alone; ld05 takes either form.
inline constexpr std::string_view kInterruptMark = "\x06;\x06";
inline constexpr std::string_view kInterruptSeparator = ";";
// A frame's name is its function's name and ".L"; a constant object that holds function
// addresses is named in an edge by its name and ".T".
inline constexpr std::string_view kFrameSuffix = ".L";
inline constexpr std::string_view kTableSuffix = ".T";

// jumptab's table names each entry "R" and its target ("R_main" jumps to "_main"); co05 routes
// calls through the entries, so that an object calls the entry where its records name the
// target.
inline constexpr std::string_view kJumpEntryPrefix = "R";

// The text of an absolute object's record.
inline std::string objectrecord(std::string_view name, unsigned long address, unsigned long bytes) {
  return std::string(name) + std::string(kObjectSeparator) + std::to_string(address) + std::string(kFrameSeparator) +
         std::to_string(bytes);
}

// The files a pass read (cp05: its source and every header; ca05: its sources and every file
// they include), for cc05, which checks the outputs written after it against them: the pass
// writes their names, each ended by kReadListEnd (a name may hold any other character), into
// the file this environment variable names, only when cc05 made that file for it
// (support/readlist.h).
inline constexpr const char* kReadListVariable = "QVREAD";
inline constexpr char kReadListEnd = '\0';

// The text of a call edge.
inline std::string calledge(std::string_view caller, std::string_view callee) {
  return std::string(caller) + std::string(kEdgeSeparator) + std::string(callee);
}

}  // namespace handoff
