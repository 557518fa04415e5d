// What the statement parser, the function definition and the frame layout share: the
// statement kinds, the statement flags that only they use, and the positioned diagnostic.
#pragma once

#include "parser/context.h"

namespace cp05 {

// Statement kinds: the code of the token that starts the statement; 28 copies a register
// parameter into its slot at the function's entry.
inline constexpr std::uint8_t kStExpr = 0, kStTestless = 1, kStBlock = 16, kStRegCopy = 28, kStAsm = 31,
                              kStBreak = 129, kStContinue = 133,
                              kStDo = 135, kStFor = 141, kStGoto = 142, kStIf = 143, kStReturn = 147,
                              kStSwitch = 153, kStWhile = 159;

// The operator of a statement wrapper: its statements (`stmt`) run before its value (`right`).
inline constexpr std::uint8_t kOpWrapper = 254;

// Flags beside those of records.h: a goto lies inside this loop; control never falls out of
// the end of this statement.
inline constexpr std::uint16_t kSGotoInside = 0x4, kSEndsJump = 0x8;

// Reports a message at a position of the source other than the current token's.
void diagat(CpContext& ctx, long line, std::uint32_t column, CpMsg message, std::string_view argument = {});
void diagunreachable(CpContext& ctx, const StmtNode* s);
// Moves the symbols a block made that are not its own (functions declared by their call, names
// used without a declaration) off its list to the enclosing scope.
void hoist(CpContext& ctx, Symbol*& locals);
// A leaf that reads symbol `s`; a statement of `kind` at the current token; `target = value`
// as a statement (the value converted to the target's type), the target being a temporary or
// a local the compiler sets.
ExprNode* leafof(CpContext& ctx, Symbol* s);
StmtNode* newstatement(CpContext& ctx, std::uint8_t kind);
StmtNode* assignment(CpContext& ctx, ExprNode* target, ExprNode* value);
// A free temporary of the type in the scopes seen from here, or a new one in the current block;
// it stays taken until the statement that took it ends.
ExprNode* newtemp(CpContext& ctx, TypeNode* type);
// Refuses a structure result of more than page zero's 256 bytes, of the function `name`
// (defined, or called at `line` and `column`): a caller receives it in a temporary of its
// frame, which lies in page zero, through a one-byte pointer.
void checkresult(CpContext& ctx, TypeNode* result, std::string_view name, long line, std::uint32_t column);
// Refuses, in a function `fn` that calls itself by name, each local or parameter whose address
// is handed on rather than read or written through where it is taken: its frame is static.
void checkselfaddresses(CpContext& ctx, const Symbol* fn, const StmtNode* body);
// Warns of each automatic local that some path reads before it is set (not under -ns).
void usedbeforeset(CpContext& ctx, const StmtNode* body);
// The lifetimes of the scalar locals and parameters (not under -ns): stores nobody reads are
// removed, and locals of one size never live together are merged into one place.
void analyselocals(CpContext& ctx, StmtNode* body, Symbol* params);
// Removes what constant tests make dead, simplifies switches of one case, and rewrites the
// expressions for the writer (typed argument nodes, narrowed reads).
void transformtree(CpContext& ctx, StmtNode* s);
// The narrowing pass over the expression at `e`, of which the width of `target` (a type code;
// 0 the whole value) is needed.
void foldconst(CpContext& ctx, ExprNode*& e, std::uint8_t target);
// Reports the division or modulus by a constant zero that the leaf `e` stands for, once.
bool reportzerodivisor(CpContext& ctx, ExprNode* e);

}  // namespace cp05
