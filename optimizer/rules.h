// The peephole rules: label rules (labelrules.cpp), rules on data operations (datarules.cpp)
// and rules on branches and calls (branchrules.cpp), each named by its id.
//
// A rule first makes its id current and does nothing when the id is disabled (`ruleon`);
// retry-phase rules also wait for the retry phase (`retryphase`). A rule returns true when it
// changed the unit; an instruction rule may leave `line` at another line to look at next.
#pragma once

#include "optimizer/context.h"

namespace co05 {

using InsnRule = bool (*)(OptContext& ctx, Line*& line);
using LabelRule = bool (*)(OptContext& ctx, Line* label);

bool ruleB6(OptContext&, Line*);
bool ruleF0(OptContext&, Line*);
bool ruleM3(OptContext&, Line*);
bool ruleM2(OptContext&, Line*);
bool ruleS5(OptContext&, Line*);

bool ruleA0(OptContext&, Line*&);
bool ruleB0(OptContext&, Line*&);
bool ruleB1(OptContext&, Line*&);
bool ruleB2(OptContext&, Line*&);
bool ruleB3(OptContext&, Line*&);
bool ruleB4(OptContext&, Line*&);
bool ruleB5(OptContext&, Line*&);
bool ruleB7(OptContext&, Line*&);
bool ruleC0(OptContext&, Line*&);
bool ruleC1(OptContext&, Line*&);
bool ruleC2(OptContext&, Line*&);
bool ruleC3(OptContext&, Line*&);
bool ruleE0(OptContext&, Line*&);
bool ruleJ0(OptContext&, Line*&);
bool ruleJ1(OptContext&, Line*&);
bool ruleJ2(OptContext&, Line*&);
bool ruleL0(OptContext&, Line*&);
bool ruleL1(OptContext&, Line*&);
bool ruleL2(OptContext&, Line*&);
bool ruleL3(OptContext&, Line*&);
bool ruleM0(OptContext&, Line*&);
bool ruleM1(OptContext&, Line*&);
bool ruleM4(OptContext&, Line*&);
bool ruleO0(OptContext&, Line*&);
bool ruleP0(OptContext&, Line*&);
bool ruleS0(OptContext&, Line*&);
bool ruleS1(OptContext&, Line*&);
bool ruleS2(OptContext&, Line*&);
bool ruleS3(OptContext&, Line*&);
bool ruleS4(OptContext&, Line*&);
bool ruleT0(OptContext&, Line*&);
bool ruleT2(OptContext&, Line*&);
bool ruleT3(OptContext&, Line*&);
bool ruleT4(OptContext&, Line*&);
bool ruleT5(OptContext&, Line*&);
bool ruleT5b(OptContext&, Line*&);
bool ruleX0(OptContext&, Line*&);
bool ruleZ0(OptContext&, Line*&);
bool rulet1(OptContext&, Line*&);

// The memory operand of an instruction: the byte of a bit instruction, else the operand.
std::string_view memoperand(const Line* line);
// True when the instruction reads or writes memory through X (an indexed operand).
bool indexed(const Line* line);
// The register a transfer, load, store, test or register operation acts on.
std::uint16_t otherreg(std::uint16_t reg);
// Replaces a line by the parse of `text` in its place (a modification); returns the new line.
Line* replaceline(OptContext& ctx, Line* line, const std::string& text);
// A call of any kind, which may read or write any cell.
inline bool callslike(const Line* line) {
  return isinsn(line) && (iscall(line) || (line->kind & kBareCall) || ismnemonic(line, "jsr") || ismnemonic(line, "bsr"));
}
// The next line that is not a text line.
Line* nextline(Line* line);
// True when a label is entered only by its one reference: nothing falls into it from above.
bool onlyentry(const Line* label);
bool isreturn(const Line* line);
// Text of an instruction for `parseline`.
std::string insntext(std::string_view mnemonic, std::string_view operand = {});

}  // namespace co05
