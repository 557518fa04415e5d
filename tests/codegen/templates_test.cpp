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

// ---- the template language ------------------------------------------------------------------

struct LanguageCase {
  const char* name;
  const char* text;
  OperandDesc left, right;
  unsigned regs;
  const char* assembly;  // the code written, through the output layer
  int size;              // the bytes counted
};

OperandDesc volatiledesc() {
  OperandDesc d = memorydesc(kUChar, "<port", 0, true);
  d.flags |= kDescVolatile;
  return d;
}

OperandDesc addressdesc(const char* name) {
  OperandDesc d = memorydesc(kUInt, name, 0, false);
  d.level = 0;
  return d;
}

OperandDesc pointerdesc() {
  OperandDesc d = registerdesc(kLong, kLocHX);
  d.level = 1;
  return d;
}

constexpr unsigned kAll = kRegA | kRegX | kRegLong;

const LanguageCase kLanguage[] = {
    {"CallThroughPointer", "?1Klmul?Kxlmul?", registerdesc(kLong, kLocLongReg), pointerdesc(), kAll,
     "\tjsr\tc_lmul\n\t.dcall\t\"_f:c_lmul\"\n", 4},
    {"CallThroughPageZero", "?1Klmul?Kxlmul?", registerdesc(kLong, kLocLongReg), memorydesc(kLong, "zp", 0, true), kAll,
     "\tjsr\tc_xlmul\n\t.dcall\t\"_f:c_xlmul\"\n", 4},
    {"LocalLabelAfterText", "F3a; bne T;F3Y", registerdesc(kUInt, kLocXA), constantdesc(kInt, 1), kAll,
     "\tinca\n\tbne\tL2\n\tincx\nL2:\n", 4},
    {"HighByteInTheRegisterCell", "F3a; bne T;F3Y", registerdesc(kUInt, kLocA), constantdesc(kInt, 1), kAll,
     "\tinca\n\tbne\tL2\n\tinc\tc_reg\nL2:\n", 5},
    {"AbsoluteAddress", "Ma BL;F3a;Ca L", memorydesc(kUChar, "", 0x40, false), constantdesc(kInt, 1), kAll,
     "\tlda\t64\n\tinca\n\tsta\t64\n", 5},
    {"EmptyText", "", registerdesc(kUChar, kLocA), constantdesc(kInt, 0), kAll, "", 0},
    {"ConstantBytes", "Ma HR;Mx BR", registerdesc(kUInt, kLocXA), constantdesc(kUInt, 0x1234), kAll,
     "\tlda\t#18\n\tldx\t#52\n", 4},
    {"LongConstantPieces", "Ma R;Ma SHR;Ma UHR;Ma UVR", registerdesc(kLong, kLocLongReg), constantdesc(kLong, 0x12345678), kAll,
     "\tlda\t#22136\n\tlda\t#18\n\tlda\t#86\n\tlda\t#120\n", 8},
    {"AddressParts", "Ma HR;Mx WVR", registerdesc(kUInt, kLocXA), addressdesc("<x"), kAll,
     "\tlda\t#high(_x)\n\tldx\t#low(_x)\n", 4},
    {"VolatileMarked", "Ma BL;Ca R", volatiledesc(), memorydesc(kUChar, "zp", 0, true), kAll,
     "\tlda\t_port\nVL:\n\tsta\tzp\n", 4},
    {"EndLabelAndLocationCounter", "Z1a; beq $$; bra $", registerdesc(kUChar, kLocA), constantdesc(kInt, 0), kAll,
     "\ttsta\n\tbeq\tL2\n\tbra\t*\nL2:\n", 5},
    {"LowBitNumber", " bset }R,BL", memorydesc(kUChar, "zp", 0, true), constantdesc(kInt, 0x10), kAll,
     "\tbset\t4,zp\n", 2},
    {"ComplementBitNumber", " bclr {R,BL", memorydesc(kUChar, "zp", 0, true), constantdesc(kInt, 0xEF), kAll,
     "\tbclr\t4,zp\n", 2},
    {"HighBitNumberTakesTheHighByte", " bclr {R,VL", memorydesc(kUInt, "zp", 0, true), constantdesc(kUInt, 0xF7FF), kAll,
     "\tbclr\t3,zp\n", 2},
    {"LowBitNumberTakesTheLowByte", " bclr {R,VL", memorydesc(kUInt, "zp", 0, true), constantdesc(kUInt, 0xFFF7), kAll,
     "\tbclr\t3,zp+1\n", 2},
    {"AddressOfPageZeroIntoX", "&LMa L", memorydesc(kUChar, "zp", 2, true), constantdesc(kInt, 0), kAll,
     "\tldx\t#zp+2\n\tlda\tx\n", 3},
    {"SignedChoice", "?DD1Y?D2Y?;D3a", registerdesc(kInt, kLocXA), constantdesc(kInt, 1), kAll,
     "\tasrx\n\trora\n", 2},
};

class Language : public testing::TestWithParam<LanguageCase> {};

TEST_P(Language, WritesAndCounts) {
  const LanguageCase& c = GetParam();
  Bench b;
  RowNode node{c.left, c.right, c.left.sizeclass()};
  ASSERT_TRUE(expandtmpl(b.ctx, node, c.text, c.regs));
  EXPECT_EQ(b.ctx.codesize, c.size);
  EXPECT_EQ(b.flush(), c.assembly);
}

INSTANTIATE_TEST_SUITE_P(Template, Language, testing::ValuesIn(kLanguage),
                         [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

// The '&' step needs X; without it the row fails and nothing counts as written.
TEST(Template, AddressStepFailsWithoutX) {
  Bench b;
  RowNode node{registerdesc(kLong, kLocLongReg), memorydesc(kLong, "far", 0, false), kLong};
  EXPECT_FALSE(expandtmpl(b.ctx, node, "&R?1Kladd?Kxladd?", kRegA));
  RowNode far{registerdesc(kLong, kLocLongReg), memorydesc(kLong, "far", 0, false), kLong};
  ASSERT_TRUE(expandtmpl(b.ctx, far, "&R?1Kladd?Kxladd?", kAll));
  EXPECT_EQ(b.flush(), "\tldx\t#high(far)\n\tstx\tc_h\n\tldx\t#low(far)\n\tjsr\tc_ladd\n\t.dcall\t\"_f:c_ladd\"\n");
}

// ---- row selection -----------------------------------------------------------------------------

std::ptrdiff_t rowindex(RowList list, const TemplateRow* row) {
  return row ? row - rowlist(list).data() : -1;
}

struct SelectionCase {
  const char* name;
  std::uint8_t op;
  OperandDesc left, right;
  std::uint8_t nodeclass;
  bool nopromote;
  std::uint8_t ccneed;
  RowList list;
  std::ptrdiff_t row;
};

const SelectionCase kSelection[] = {
    {"MultiplyByEightShifts", 226, registerdesc(kUChar, kLocA), constantdesc(kUChar, 8), kUChar, true, 0, RowList::multiply, 2},
    {"MultiplyBySixteenTableConstant", 226, registerdesc(kUChar, kLocA), constantdesc(kUChar, 16), kUChar, true, 0, RowList::multiply, 3},
    {"MultiplyByThreeMul", 226, registerdesc(kUChar, kLocA), constantdesc(kUChar, 3), kUChar, true, 0, RowList::multiply, 4},
    {"SignedCharDivisionCallsTheRoutine", 133, registerdesc(kChar, kLocA), constantdesc(kChar, 2), kChar, true, 0, RowList::divide, 0},
    {"UnsignedCharDivisionShifts", 133, registerdesc(kUChar, kLocA), constantdesc(kUChar, 2), kUChar, true, 0, RowList::divide, 1},
    {"CompareForEqualityTests", 174, registerdesc(kUChar, kLocA), constantdesc(kUChar, 0), 0, true, 0x08, RowList::compare, 6},
    {"CompareForUnsignedOrderNeedsCarry", 174, registerdesc(kUChar, kLocA), constantdesc(kUChar, 0), 0, true, 0x20, RowList::compare, 8},
    {"IntPlusOne", 222, registerdesc(kInt, kLocXA), constantdesc(kInt, 1), kInt, false, 0, RowList::add, 14},
    {"LongPlusLong", 222, registerdesc(kLong, kLocLongReg), memorydesc(kLong, "zp", 0, true), kLong, false, 0, RowList::add, 27},
};

class Selection : public testing::TestWithParam<SelectionCase> {};

TEST_P(Selection, FirstMatchingRow) {
  const SelectionCase& c = GetParam();
  Bench b;
  b.ctx.nopromote = c.nopromote;
  RowQuery q;
  q.op = c.op;
  q.left = &c.left;
  q.right = &c.right;
  q.nodeclass = c.nodeclass;
  q.ccneed = c.ccneed;
  if (c.op == 174) q.leftaccess = accessclass(c.left, false);
  EXPECT_EQ(rowindex(c.list, findrow(b.ctx, q)), c.row);
}

INSTANTIATE_TEST_SUITE_P(Rows, Selection, testing::ValuesIn(kSelection),
                         [](const testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

// A constant of a wider class matches a byte row when its value fits: 200 as unsigned char,
// not 300; -5 fits a char row, 200 does not.
TEST(Rows, ConstantsReclassedByValue) {
  EXPECT_TRUE(matchclass(constantdesc(kInt, 200), 0x42, 0, kInt, 2));
  EXPECT_FALSE(matchclass(constantdesc(kInt, 300), 0x42, 0, kInt, 2));
  EXPECT_TRUE(matchclass(constantdesc(kInt, -5), 0x41, 0, kInt, 1));
  EXPECT_FALSE(matchclass(constantdesc(kInt, 200), 0x41, 0, kInt, 1));
  // an evaluated operand must have the row's class exactly
  EXPECT_FALSE(matchclass(registerdesc(kChar, kLocA), 0x42, kAccA, kChar, 2));
  EXPECT_TRUE(matchclass(registerdesc(kUChar, kLocA), 0x42, kAccA, kUChar, 2));
  EXPECT_FALSE(matchclass(registerdesc(kUChar, kLocA), 0x52, kAccA, kUChar, 2));
}

}  // namespace
