// The template table: for each of the 29 operators an ordered list of rows, each stating what
// its left operand (and the result), its right operand and its flags must be, and either a
// template text in the letter code of the template language or the number of a special
// expander (expanders.h). Row selection takes the first row whose constraints the operands
// meet.
//
// The operator table and the size of every list are fixed here; the rows themselves and the
// selection and expansion that walk them come with the code templates.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "codegen/context.h"

namespace cg05 {

// Byte 2 of a row. For comparison rows (kOpCompare) bits 3 to 5 are instead the condition
// flags the row leaves valid: 0x08 Z, 0x10 N, 0x20 C.
enum RowFlag : std::uint8_t {
  kRowUsesA = 0x01,
  kRowMultiByte = 0x02,
  kRowSetsCC = 0x04,
  kRowUsesX = 0x08,
  kRowCondOnly = 0x40,
  kRowSelector = 0x80,
};

// Byte 3 of a selector row: with this bit, its low 6 bits are the rows to skip on a match;
// without it, the number of the expander that builds the text.
inline constexpr std::uint8_t kSelectSkip = 0x40;

struct TemplateRow {
  constexpr TemplateRow(std::uint8_t left, std::uint8_t right, std::uint8_t flags, std::string_view text,
                        std::uint8_t selector = 0, std::string_view param = {})
      : left(left), right(right), flags(flags), text(text), selector(selector), param(param) {}
  std::uint8_t left;        // constraint of the left operand and of the result
  std::uint8_t right;       // constraint of the right operand
  std::uint8_t flags;
  std::string_view text;    // template text (rows without kRowSelector)
  std::uint8_t selector;    // byte 3 of a selector row
  std::string_view param;   // parameter text of expanders 6 and 7
  bool isexpander() const { return (flags & kRowSelector) && !(selector & kSelectSkip); }
};

enum class RowList : std::uint8_t {
  multiply, divide, remainder, add, subtract, shiftleft, shiftright, bitand_, bitxor, bitor_,
  complement, negate, compare, assign, blockcopy,
};

// Bit 1 promotes the left operand's class and the result class, bit 0 the right operand's.
enum PromoteFlag : std::uint8_t { kPromoteRight = 0x01, kPromoteLeft = 0x02 };

struct OperatorRow {
  std::uint8_t code;
  std::uint8_t flags;
  RowList list;
};

// The operator codes as the intermediate file has them, and the generator's comparison that
// sets the condition codes for a branch and its structure copy.
inline constexpr OperatorRow kOperators[] = {
    {ir::kXMul, 2, RowList::multiply},
    {ir::kXDiv, 0, RowList::divide},
    {ir::kXMod, 0, RowList::remainder},
    {ir::kXAdd, 2, RowList::add},
    {ir::kXSub, 2, RowList::subtract},
    {ir::kXShl, 3, RowList::shiftleft},
    {ir::kXShr, 1, RowList::shiftright},
    {ir::kXAnd, 3, RowList::bitand_},
    {ir::kXXor, 3, RowList::bitxor},
    {ir::kXOr, 3, RowList::bitor_},
    {ir::kXComplement, 3, RowList::complement},
    {ir::kXNegate, 3, RowList::negate},
    {kOpCompare, 0, RowList::compare},
    {ir::kXAssign, 2, RowList::assign},
    {ir::kXMulAssign, 2, RowList::multiply},
    {ir::kXDivAssign, 0, RowList::divide},
    {ir::kXModAssign, 0, RowList::remainder},
    {ir::kXAddAssign, 2, RowList::add},
    {ir::kXSubAssign, 2, RowList::subtract},
    {ir::kXNegateSelf, 2, RowList::negate},
    {ir::kXComplementSelf, 2, RowList::complement},
    {ir::kXShlAssign, 3, RowList::shiftleft},
    {ir::kXShrAssign, 1, RowList::shiftright},
    {ir::kXAndAssign, 3, RowList::bitand_},
    {ir::kXXorAssign, 3, RowList::bitxor},
    {ir::kXOrAssign, 3, RowList::bitor_},
    {ir::kXPostInc, 3, RowList::add},
    {ir::kXPostDec, 3, RowList::subtract},
    {kOpBlockCopy, 0, RowList::blockcopy},
};
static_assert(std::size(kOperators) == 29);

// Rows of each list, in RowList order.
inline constexpr std::uint16_t kListRows[] = {22, 23, 14, 31, 26, 52, 98, 28, 21, 25, 10, 9, 53, 99, 10};
static_assert(std::size(kListRows) == static_cast<std::size_t>(RowList::blockcopy) + 1);
static_assert([] {
  int total = 0;
  for (auto n : kListRows) total += n;
  return total == 521;
}());

// Rows the code generator applies directly, outside the lists.
struct DirectRows {
  TemplateRow shiftasmultiply{0x42, 0xA2, 0x00, "Mx BR; mul"};  // a byte shifted left by a constant below 8, byte products
  TemplateRow pairfromcell{0x45, 0x45, 0x00, "MxYY"};           // A and the register cell into X:A
  TemplateRow pairtocell{0x45, 0x45, 0x00, "CxYY"};             // X:A into A and the register cell
  TemplateRow argumentpair{0x42, 0x42, 0x00, "MxY"};            // an argument in A and the register cell into X:A
  TemplateRow argumentmemory{0x45, 0x45, 0x00, "Ma VR;Mx HR"};  // an argument from memory into X:A
  // A 16-bit value in X with the high-byte cell stepped by 1 or 2, the carry into the cell.
  TemplateRow increment1{0x55, 0x0F, 0x00, "F3x; bne T;F3YX"};
  TemplateRow increment2{0x55, 0x0F, 0x00, "F3x; bne T;F3YX;T::F3x; bne T;F3YX"};
  TemplateRow decrement1{0x55, 0x0F, 0x00, "Z1x; bne T;F4YX;T:F4x"};
  TemplateRow decrement2{0x55, 0x0F, 0x00, "Z1x; bne T;F4YX;T::F4x;Z1x; bne T;F4YX;T:F4x"};
  TemplateRow eepromdirect{0x72, 0x42, 0x00, "&LKeewrc"};       // eeprom byte reached directly
  TemplateRow eeprompointer{0xE2, 0x42, 0x00, "&LKeewrc"};      // eeprom byte through a 16-bit pointer
  TemplateRow eepromword{0x75, 0x45, 0x00, "&LKeewrw"};
  TemplateRow eepromwordpointer{0xE5, 0x45, 0x00, "&LKeewrw"};
  TemplateRow eepromlong{0x78, 0x48, 0x00, "&LKeewrl"};
  TemplateRow eepromlongpointer{0xE8, 0x48, 0x00, "&LKeewrl"};
  TemplateRow eepromfloat{0x79, 0x49, 0x00, "&LKeewrl"};
  TemplateRow eepromfloatpointer{0xE9, 0x49, 0x00, "&LKeewrl"};
};
inline constexpr DirectRows kDirect{};

// The operator's row, or none for a code outside the table.
const OperatorRow* findoperator(std::uint8_t code);
// The rows of a list; empty while the list's rows are still to be written.
std::span<const TemplateRow> rowlist(RowList list);

}  // namespace cg05
