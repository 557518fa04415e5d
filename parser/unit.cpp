// The parts of the pass that follow the lexer, in the shape the top loop and the directives
// call them: external declarations, the pragmas that configure spaces, sections and
// attributes, enumeration values for #if, and the intermediate file.
//
// Until the declaration parser and the intermediate-file writer arrive, an external
// declaration is read as a balanced run of tokens up to its ';' or closing '}', the pragma
// parsers take their operands as they stand, and nothing is written. Each routine keeps the
// contract its real counterpart will have, so the top loop does not change when they land.
#include "parser/context.h"

namespace cp05 {

void enterspacemodifiers(CpContext&) {}

void putheader(CpContext&) {}

void putasmtext(CpContext&, const Token&) {}

// external-declaration = declaration | function-definition
void externaldeclaration(CpContext& ctx) {
  int depth = 0;
  for (;;) {
    const Token& t = gettoken(ctx);
    if (t.code == kEnd) {
      ungettoken(ctx);
      return;
    }
    if (t.code == kLBrace) ++depth;
    else if (t.code == kRBrace && depth > 0 && --depth == 0) return;
    else if (t.code == kSemi && depth == 0) return;
  }
}

void endofunit(CpContext&) {}

std::optional<std::int32_t> enumvalue(CpContext&, std::string_view) { return std::nullopt; }

namespace {

// Takes the operands of a pragma up to the ';' that ends its line.
bool operands(CpContext& ctx) {
  for (;;) {
    const Token& t = gettoken(ctx);
    if (t.code == kSemi || t.code == kEnd) {
      ungettoken(ctx);
      return true;
    }
  }
}

}  // namespace

bool spacepragma(CpContext& ctx) { return operands(ctx); }
bool sectionpragma(CpContext& ctx) { return operands(ctx); }
bool attributepragma(CpContext& ctx) { return operands(ctx); }
bool infunction(const CpContext&) { return false; }

}  // namespace cp05
