// The special expanders: template texts that depend on numbers only the operands know (a
// bit-field's position and width, a constant's value, a structure's length, the registers in
// use). A selector row of the template table names one by its number; the expander builds a
// text in the template language, or returns nothing, which fails the row.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "codegen/context.h"
#include "codegen/expand.h"
#include "codegen/templates.h"

namespace cg05 {

using Expander = std::optional<std::string> (*)(CgContext& ctx, RowNode& node, unsigned regs, const TemplateRow& row);

std::optional<std::string> bitfieldtest(CgContext&, RowNode&, unsigned, const TemplateRow&);      // 0
std::optional<std::string> bitfieldsetconst(CgContext&, RowNode&, unsigned, const TemplateRow&);  // 1
std::optional<std::string> bitfieldsetvalue(CgContext&, RowNode&, unsigned, const TemplateRow&);  // 2
std::optional<std::string> bitfieldread(CgContext&, RowNode&, unsigned, const TemplateRow&);      // 3
std::optional<std::string> blockcopy(CgContext&, RowNode&, unsigned, const TemplateRow&);         // 4
std::optional<std::string> longassign(CgContext&, RowNode&, unsigned, const TemplateRow&);        // 5
std::optional<std::string> bitfieldaddconst(CgContext&, RowNode&, unsigned, const TemplateRow&);  // 6
std::optional<std::string> bitfieldlogic(CgContext&, RowNode&, unsigned, const TemplateRow&);     // 7
std::optional<std::string> wordmove(CgContext&, RowNode&, unsigned, const TemplateRow&);          // 8
std::optional<std::string> wordcompare(CgContext&, RowNode&, unsigned, const TemplateRow&);       // 9

// By the selector's number.
inline constexpr std::array<Expander, 10> kExpanders = {
    bitfieldtest, bitfieldsetconst, bitfieldsetvalue, bitfieldread, blockcopy,
    longassign,   bitfieldaddconst, bitfieldlogic,    wordmove,     wordcompare,
};


}  // namespace cg05
