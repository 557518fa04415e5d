// The control bytes of the output layer's formatter (`emit`, codegen/output.cpp) with which
// code text is written: the mnemonic bytes, the verbatim switch, the jump over a jump and the
// call; and the lines of the marks that cg05 leaves for co05 and ld05 (support/handoff.h) in
// the formatter's language.
#pragma once

#include <string>
#include <string_view>

#include "support/handoff.h"

namespace cg05::emitcode {

inline constexpr char kNothing = 0x01;   // writes nothing
inline constexpr char kJumpOver = 0x05;  // after a short branch: a new label, a line "jmp", and the label after it
inline constexpr char kVerbatim = 0x06;  // verbatim output on and off: the bytes between are copied as they stand
inline constexpr char kCall = 0x07;      // "jsr" and a tab

// Mnemonic bytes, 8 to 31 (12 is none): a tab and the mnemonic, and a tab after it where an
// operand always follows.
enum Mnemonic : char {
  kTxa = 8, kSt = 9, kTax = 10, kLd = 11, kClr = 13, kCmp = 14, kAdd = 15, kSub = 16, kInc = 17, kDec = 18,
  kAsr = 19, kLsr = 20, kRor = 21, kLsl = 22, kRol = 23, kAnd = 24, kBit = 25, kOra = 26, kEor = 27, kTst = 28,
  kCpx = 29, kNeg = 30, kCom = 31,
};
inline constexpr int kFirstMnemonic = kTxa, kLastMnemonic = kCom;

// A control byte as text to append.
inline std::string code(char c) { return std::string(1, c); }
// Text copied as it stands, not read as the formatter's language.
inline std::string verbatim(std::string_view text) { return kVerbatim + std::string(text) + kVerbatim; }

// A mark label line for co05 ("VL:", "FL:"), ended by the formatter's line end.
inline std::string markline(std::string_view mark) { return std::string(mark) + ";"; }
// A hint line before a call or a return ("noa", "nox"), ended.
inline std::string hintline(std::string_view hint) { return " " + std::string(hint) + ";"; }
// A .dcall line of a record's text, not ended.
inline std::string dcallline(std::string_view record) {
  return " " + std::string(handoff::kCallDirective) + " \"" + std::string(record) + "\"";
}
// A .dcall line of the call edge from `caller` to `callee`, ended.
inline std::string calledgeline(std::string_view caller, std::string_view callee) {
  return dcallline(handoff::calledge(caller, callee)) + ";";
}

}  // namespace cg05::emitcode
