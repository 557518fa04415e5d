// The template table and the template language: every row of every list expanded for
// operands that meet its constraints (one golden per list, assembled and linked with the
// run-time library, so a misspelt mnemonic or routine fails); the language's own forms; row
// selection's classes; and rows run on the simulator against values computed on the host.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "codegen/context.h"
#include "codegen/expand.h"
#include "codegen/select.h"
#include "codegen/templates.h"
#include "tests/common/golden.h"
#include "tests/runtime/lab.h"

namespace {

using namespace cg05;

constexpr const char* kListNames[] = {
    "multiply", "divide", "remainder", "add", "subtract", "shiftleft", "shiftright", "and",
    "xor", "or", "complement", "negate", "compare", "assign", "blockcopy",
};

// A context whose output gathers in a string, with a current function for the call lines.
struct Bench {
  std::ostringstream out, err;
  CgContext ctx{out, err};
  Bench() {
    makesections(ctx);
    ctx.function = "<@f";
    ctx.framename = "<@f.L";
  }
  // The code buffer written through the output layer.
  std::string flush() {
    std::size_t from = ctx.output.size();
    emit(ctx, ctx.codebuf);
    ctx.codebuf.clear();
    return ctx.output.substr(from);
  }
};

// The constant a constraint of 0 to 15 or 0x20 to 0x2F asks for.
std::int32_t constantfor(std::uint8_t k) {
  static constexpr std::int32_t kTable[16] = {32, 64, 128, 256, 512, 1024, 2048, 4096, 9, 10, 11, 12, 13, 14, 15, 16};
  if (k >= 0x20) return kTable[k - 0x20];
  switch (k) {
    case 9: return -1;
    case 10: return 0x1234;
    case 11: return 0xF7;
    case 12: return 0x08;
    case 13: return 0x35;
    case 14: return 0x1200;
    case 15: return 3;
    default: return k;
  }
}

bool iswide(std::uint8_t c) { return c == kInt || c == kUInt || c == kBits16; }
bool islong(std::uint8_t c) { return c >= kLong && c <= kDouble; }

// An operand that meets constraint `k`: a constant, or a place its class set accepts, in
// the order register A (or X:A, or the long register), X, page zero, a 16-bit address,
// through X, through a 16-bit pointer. `side` names the memory ("zp"/"far" on the left,
// "zp2"/"farb" on the right, as the lab program defines them).
OperandDesc operandfor(std::uint8_t k, bool left) {
  if (k <= 0x0F || (k >= 0x20 && k <= 0x2F)) return constantdesc(k >= 0x20 ? kUInt : kInt, constantfor(k));
  std::uint8_t c = k & 0x0F;
  unsigned set = classset(k);
  if (c == kBit) return memorydesc(c, left ? "lbit" : "rbit", 0, true);
  if (set & kAccA) return registerdesc(c, islong(c) ? kLocLongReg : iswide(c) ? kLocXA : kLocA);
  if (set & kAccX) return registerdesc(c, iswide(c) ? kLocHX : kLocX);
  if (set & kAccZeroPage) return memorydesc(c, left ? "zp" : "zp2", 0, true);
  if (set & kAccAbs16) return memorydesc(c, left ? "far" : "farb", 0, false);
  if (set & kAccIndexed) {
    OperandDesc d = registerdesc(c, kLocX);
    d.level = 1;
    d.offset = 2;
    return d;
  }
  if (set & kAccPointer16) {
    OperandDesc d = registerdesc(c, kLocHX);
    d.level = 1;
    return d;
  }
  return constantdesc(kInt, 5);
}

std::string hex2(unsigned v) {
  static const char* digits = "0123456789ABCDEF";
  return {digits[(v >> 4) & 15], digits[v & 15]};
}

// The declarations of the routines the code calls, bit symbols for the bit-variable rows,
// and the program's main around the code.
std::string program(const CgContext& ctx, const std::string& code) {
  std::string text;
  for (const std::string& routine : ctx.routines) text += "\txref\tc_" + routine + "\n";
  return text + "lbit:   equ     zp:3\nrbit:   equ     zp2:5\n_main:\n" + code + "\trts\n";
}

class ListGolden : public testing::TestWithParam<int> {};

// Each row's text for operands that meet its head bytes, after a comment with the row's
// number, head bytes and text; the whole list must assemble and link with the library.
TEST_P(ListGolden, EveryRowExpandedAssemblesAndLinks) {
  auto list = static_cast<RowList>(GetParam());
  Bench b;
  std::string text;
  int n = 0;
  for (const TemplateRow& row : rowlist(list)) {
    std::string head = hex2(row.left) + " " + hex2(row.right) + " " + hex2(row.flags);
    if (row.flags & kRowSelector) {
      text += "; " + std::to_string(n++) + " " + head + " selector " + std::to_string(row.selector) + "\n";
      continue;
    }
    text += "; " + std::to_string(n++) + " " + head + " \"" + std::string(row.text) + "\"\n";
    RowNode node{operandfor(row.left, true), operandfor(row.right, false), static_cast<std::uint8_t>(row.left & 0x0F)};
    if (node.left.sizeclass() <= kUChar && node.right.isconstant()) node.right.classword = node.left.classword;
    // A register move between A and X takes the other register for the right operand.
    if (node.left.loc == kLocA && node.right.loc == kLocA && (classset(row.right) & kAccX)) node.right.loc = kLocX;
    ASSERT_TRUE(expandtmpl(b.ctx, node, row.text, kRegA | kRegX | kRegLong)) << head;
    text += b.flush();
  }
  testing_support::expectgolden(text, HC05_TEST_DATA "/golden/templates/" + std::string(kListNames[GetParam()]) + ".s");
  rtlab::Program built = rtlab::Lab::get().program(program(b.ctx, text));
  EXPECT_EQ(built.error, "");
}

INSTANTIATE_TEST_SUITE_P(Lists, ListGolden, testing::Range(0, static_cast<int>(std::size(kListNames))),
                         [](const testing::TestParamInfo<int>& info) { return std::string(kListNames[info.param]); });

}  // namespace
