// The template table and the template language: every row of every list expanded for
// operands that meet its constraints (one golden per list, assembled and linked with the
// run-time library, so a misspelt mnemonic or routine fails); the language's own forms; row
// selection's classes; and rows run on the simulator against values computed on the host.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <span>
#include <sstream>

#include "codegen/conditions.h"
#include "codegen/evaluate.h"
#include "codegen/context.h"
#include "codegen/expand.h"
#include "codegen/expanders.h"
#include "codegen/flow.h"
#include "codegen/function.h"
#include "codegen/select.h"
#include "codegen/statements.h"
#include "codegen/switch.h"
#include "support/process.h"
#include "codegen/templates.h"
#include "tests/common/golden.h"
#include "tests/runtime/lab.h"

namespace {

using namespace cg05;

// The position of a name matters twice: ListGolden casts the index to a RowList and opens the
// golden file of the same index. The names must therefore keep the order of the RowList values,
// and a list not named here gets no golden run, since the instantiation counts this array.
constexpr const char* kListNames[] = {
    "multiply", "divide", "remainder", "add", "subtract", "shiftleft", "shiftright", "and",
    "xor", "or", "complement", "negate", "compare", "assign", "blockcopy",
};

// A context whose output gathers in a string, with a current function for the call lines.
struct Bench {
  // Declared before ctx because members are built in order of declaration and ctx is given both
  // streams. err also keeps the text of a panic, which the switch table test reads.
  std::ostringstream out, err;
  CgContext ctx{out, err};
  // The name set here shows up in expected texts: a library call writes a .dcall line whose caller
  // reads _f, as in "_f:c_lmul". Each test that builds a new Bench starts again with no text, no
  // routines and the first free label.
  Bench() {
    makesections(ctx);
    ctx.function = "<@f";
    ctx.caller = ctx.function;
    ctx.framename = "<@f.L";
  }
  // The code buffer written through the output layer.
  std::string flush() {
    // Returns just the text this call adds, by cutting the output at its former length. The output
    // itself is not emptied, so a test that later reads ctx.output directly must clear it first.
    // codesize is left alone too, so it keeps counting over several expansions.
    std::size_t from = ctx.output.size();
    emit(ctx, ctx.codebuf);
    ctx.codebuf.clear();
    return ctx.output.substr(from);
  }
};

// The constant a constraint of 0 to 15 or 0x20 to 0x2F asks for.
std::int32_t constantfor(std::uint8_t k) {
  // Indexed by the low four bits of k for 0x20 to 0x2F: the powers of two from 32 to 4096, then 9
  // to 16. For example 0x23 gives 256 and 0x28 gives 9.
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
    // 0 to 8 ask for their own value, so a row constrained to 2 gets the constant 2.
    default: return k;
  }
}

// Classes whose value takes two bytes, hence the pair X:A, or X with its high-byte cell. A 16-bit
// field unit counts as wide as well.
bool iswide(std::uint8_t c) { return c == kInt || c == kUInt || c == kBits16; }
// A range test, so it relies on the long and floating classes being numbered without a gap between
// kLong and kDouble.
bool islong(std::uint8_t c) { return c >= kLong && c <= kDouble; }

// An operand that meets constraint `k`: a constant, or a place its class set accepts, in
// the order register A (or X:A, or the long register), X, page zero, a 16-bit address,
// through X, through a 16-bit pointer. `side` names the memory ("zp"/"far" on the left,
// "zp2"/"farb" on the right, as the lab program defines them).
OperandDesc operandfor(std::uint8_t k, bool left) {
  // The constant ranges are taken out first because their low four bits are part of the constant's
  // number. In the remaining constraints the low four bits are the class, and classset turns the
  // whole byte into the set of accepted places. Constants from 0x20 up are made unsigned int, the
  // small ones int.
  if (k <= 0x0F || (k >= 0x20 && k <= 0x2F)) return constantdesc(k >= 0x20 ? kUInt : kInt, constantfor(k));
  std::uint8_t c = k & 0x0F;
  unsigned set = classset(k);
  // A bit variable is not a byte address, so it gets the symbols lbit and rbit, which program()
  // defines as bit 3 of zp and bit 5 of zp2. Without those equates the bit rows would not
  // assemble.
  if (c == kBit) return memorydesc(c, left ? "lbit" : "rbit", 0, true);
  // The order of the tests from here decides which form a row is shown in when its set accepts
  // several. A row that takes both A and memory is expanded for the register, so its memory form
  // does not appear in the golden.
  if (set & kAccA) return registerdesc(c, islong(c) ? kLocLongReg : iswide(c) ? kLocXA : kLocA);
  if (set & kAccX) return registerdesc(c, iswide(c) ? kLocHX : kLocX);
  if (set & kAccZeroPage) return memorydesc(c, left ? "zp" : "zp2", 0, true);
  if (set & kAccAbs16) return memorydesc(c, left ? "far" : "farb", 0, false);
  if (set & kAccIndexed) {
    // The register holds an address here: level 1 means the operand is what X points at, and the
    // offset of 2 makes the displacement visible in the written text.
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
  // Reached when the set accepts none of the places above; a plain int constant then stands in the
  // row.
  return constantdesc(kInt, 5);
}

// Two upper-case digits of the low byte, high digit first, for the head bytes in the golden's
// comment lines.
std::string hex2(unsigned v) {
  static const char* digits = "0123456789ABCDEF";
  return {digits[(v >> 4) & 15], digits[v & 15]};
}

// The declarations of the routines the code calls, bit symbols for the bit-variable rows,
// and the program's main around the code.
std::string program(const CgContext& ctx, const std::string& code) {
  // The xref lines come from the routines the context has gathered, so this has to be called after
  // the expansions whose code it wraps. A routine called but not declared would be an undefined
  // symbol. The code must fall out at its end, where the rts returns to the lab.
  std::string text;
  for (const std::string& routine : ctx.routines) text += "\txref\tc_" + routine + "\n";
  return text + "lbit:   equ     zp:3\nrbit:   equ     zp2:5\n_main:\n" + code + "\trts\n";
}

class ListGolden : public testing::TestWithParam<int> {};

// Each row's text for operands that meet its head bytes, after a comment with the row's
// number, head bytes and text; the whole list must assemble and link with the library.
TEST_P(ListGolden, EveryRowExpandedAssemblesAndLinks) {
  // One Bench serves the whole list because all its rows are assembled as one program. A fresh
  // context hands out the same first label again (L2 in the cases of kLanguage), so rows expanded
  // in separate contexts would define a label twice.
  auto list = static_cast<RowList>(GetParam());
  Bench b;
  std::string text;
  int n = 0;
  for (const TemplateRow& row : rowlist(list)) {
    std::string head = hex2(row.left) + " " + hex2(row.right) + " " + hex2(row.flags);
    // A selector row has no text to expand. It still takes a number, which keeps the numbers in
    // the golden equal to the positions in the list, the same positions kSelection expects.
    if (row.flags & kRowSelector) {
      text += "; " + std::to_string(n++) + " " + head + " selector " + std::to_string(row.selector) + "\n";
      continue;
    }
    text += "; " + std::to_string(n++) + " " + head + " \"" + std::string(row.text) + "\"\n";
    RowNode node{operandfor(row.left, true), operandfor(row.right, false), static_cast<std::uint8_t>(row.left & 0x0F)};
    // operandfor makes its constants int or unsigned int. Beside a byte operand the constant takes
    // the left operand's class, so that the row sees two operands of one class.
    if (node.left.sizeclass() <= kUChar && node.right.isconstant()) node.right.classword = node.left.classword;
    // A register move between A and X takes the other register for the right operand.
    if (node.left.loc == kLocA && node.right.loc == kLocA && (classset(row.right) & kAccX)) node.right.loc = kLocX;
    // All registers are offered, so a refusal means that the operands do not fit the text. The
    // assertion ends the test at the first such row and shows its head bytes.
    ASSERT_TRUE(expandtmpl(b.ctx, node, row.text, kRegA | kRegX | kRegLong)) << head;
    text += b.flush();
  }
  // The golden pins the wording, the build below checks that the assembler and linker accept it. A
  // wrong mnemonic accepted into the golden by mistake would still fail in the second step.
  testing_support::expectgolden(text, HC05_TEST_DATA "/golden/templates/" + std::string(kListNames[GetParam()]) + ".s");
  rtlab::Program built = rtlab::Lab::get().program(program(b.ctx, text));
  EXPECT_EQ(built.error, "");
}

INSTANTIATE_TEST_SUITE_P(Lists, ListGolden, testing::Range(0, static_cast<int>(std::size(kListNames))),
                         [](const testing::TestParamInfo<int>& info) { return std::string(kListNames[info.param]); });

// ---- the template language ------------------------------------------------------------------

struct LanguageCase {
  // One template text with the operands it is expanded for. Both the assembly and the byte count
  // are checked, because branch layout works from the counted sizes and not from the written text.
  const char* name;
  const char* text;
  OperandDesc left, right;
  unsigned regs;
  const char* assembly;  // the code written, through the output layer
  int size;              // the bytes counted
};

// The flag makes the expander put a VL: label line after the access, as the case VolatileMarked
// expects; the label adds nothing to the byte count (2 for the lda, 2 for the sta).
OperandDesc volatiledesc() {
  OperandDesc d = memorydesc(kUChar, "<port", 0, true);
  d.flags |= kDescVolatile;
  return d;
}

// Level 0 stands for the address itself and not the memory at it, so the pieces of this operand
// come out as #high(_x) and #low(_x).
OperandDesc addressdesc(const char* name) {
  OperandDesc d = memorydesc(kUInt, name, 0, false);
  d.level = 0;
  return d;
}

// A long reached through the 16-bit pointer held in X and its high-byte cell. This is what makes
// the ?1 choice in kLanguage take its first text, the plain c_lmul; the page-zero long takes
// c_xlmul.
OperandDesc pointerdesc() {
  OperandDesc d = registerdesc(kLong, kLocHX);
  d.level = 1;
  return d;
}

constexpr unsigned kAll = kRegA | kRegX | kRegLong;

// The bytes lie high first, which the numbers show. For the long 0x12345678, R gives 22136
// (0x5678), SHR 18 (0x12), UHR 86 (0x56) and UVR 120 (0x78). For bclr the constant is the mask to
// keep: 0xF7FF lacks bit 11, which is bit 3 of the high byte at zp, while 0xFFF7 lacks bit 3 of
// the low byte at zp+1. The same text may give different code by place: F3Y is incx when the high
// byte is in X, and inc c_reg when it is in the register cell.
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

// The count is compared before the text so that a wrong size is reported by itself. A new Bench
// per case makes codesize start afresh and the first local label L2.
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
  // Both expansions share this Bench on purpose. The final flush must hold the second one's text
  // alone, which shows that the failed attempt left nothing in the code buffer.
  Bench b;
  RowNode node{registerdesc(kLong, kLocLongReg), memorydesc(kLong, "far", 0, false), kLong};
  EXPECT_FALSE(expandtmpl(b.ctx, node, "&R?1Kladd?Kxladd?", kRegA));
  // The address step loads the high byte through X into c_h and then the low byte into X, so it
  // destroys X. With A as the one free register there is no way to do it.
  RowNode far{registerdesc(kLong, kLocLongReg), memorydesc(kLong, "far", 0, false), kLong};
  ASSERT_TRUE(expandtmpl(b.ctx, far, "&R?1Kladd?Kxladd?", kAll));
  EXPECT_EQ(b.flush(), "\tldx\t#high(far)\n\tstx\tc_h\n\tldx\t#low(far)\n\tjsr\tc_ladd\n\t.dcall\t\"_f:c_ladd\"\n");
}

// ---- row selection -----------------------------------------------------------------------------

std::ptrdiff_t rowindex(RowList list, const TemplateRow* row) {
  // The difference is meaningful just for a row that lies in this list, so op and list in a case
  // must belong together. No row at all gives -1, which no case expects.
  return row ? row - rowlist(list).data() : -1;
}

// op chooses the list that findrow searches, while list is used to turn its answer into a
// position. row is that position, counted from 0 with selector rows included, so a row inserted
// into a list moves the expected numbers behind it.
struct SelectionCase {
  const char* name;
  std::uint8_t op;
  OperandDesc left, right;
  std::uint8_t nodeclass;
  bool nopromote;
  // The condition codes the code after the comparison will test. The same operands give row 6 or
  // row 8 of the compare list depending on this value.
  std::uint8_t ccneed;
  RowList list;
  std::ptrdiff_t row;
};

// The first three cases differ only in the constant: 8, 16 and 3 times an unsigned char lead to
// rows 2, 3 and 4. The two divisions by 2 differ only in sign: the signed one must not be a plain
// shift, as -1 / 2 is 0 while -1 shifted right stays -1.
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
  // Set in the context and not in the query, so it must be in place before findrow runs. The cases
  // on bytes set it, those on int and long do not.
  b.ctx.nopromote = c.nopromote;
  RowQuery q;
  // The query holds pointers to the operands; they point into the case, which outlives the search.
  q.op = c.op;
  q.left = &c.left;
  q.right = &c.right;
  q.nodeclass = c.nodeclass;
  q.ccneed = c.ccneed;
  // Only a comparison's query carries the access class of its left operand here; the arithmetic
  // cases leave the query's default.
  if (c.op == 174) q.leftaccess = accessclass(c.left, false);
  EXPECT_EQ(rowindex(c.list, findrow(b.ctx, q)), c.row);
}

INSTANTIATE_TEST_SUITE_P(Rows, Selection, testing::ValuesIn(kSelection),
                         [](const testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

// A constant of a wider class matches a byte row when its value fits: 200 as unsigned char,
// not 300; -5 fits a char row, 200 does not.
TEST(Rows, ConstantsReclassedByValue) {
  // The low four bits of the constraint are the class asked for: 0x42 asks for unsigned char, 0x41
  // for char. The constants come in as int, so it is the value that decides.
  EXPECT_TRUE(matchclass(constantdesc(kInt, 200), 0x42, 0, kInt, 2));
  EXPECT_FALSE(matchclass(constantdesc(kInt, 300), 0x42, 0, kInt, 2));
  EXPECT_TRUE(matchclass(constantdesc(kInt, -5), 0x41, 0, kInt, 1));
  EXPECT_FALSE(matchclass(constantdesc(kInt, 200), 0x41, 0, kInt, 1));
  // an evaluated operand must have the row's class exactly
  EXPECT_FALSE(matchclass(registerdesc(kChar, kLocA), 0x42, kAccA, kChar, 2));
  // 0x42 and 0x52 name the same class but different sets of places; the second does not take
  // register A, so the same operand fits the first and not the second.
  EXPECT_TRUE(matchclass(registerdesc(kUChar, kLocA), 0x42, kAccA, kUChar, 2));
  EXPECT_FALSE(matchclass(registerdesc(kUChar, kLocA), 0x52, kAccA, kUChar, 2));
}

// ---- rows on the simulator ---------------------------------------------------------------------

// Where a row's operand is put before its code runs, and where a result is read after it.
enum class Place { a, x, xa, areg, hx, zp, far, lreg, constant };

using Host = std::function<std::optional<std::uint32_t>(std::int64_t l, std::int64_t r)>;

// A row, the places and classes of its operands, and the same calculation on the host. One text
// can appear in several cases: a ?D choice in it expands to different code for signed and unsigned
// classes, and both need a run.
struct ExecCase {
  const char* name;
  RowList list;
  // Compared with the texts of the list before the run, so a row changed in the table makes its
  // case fail instead of leaving an old text under test.
  const char* text;        // the row, found by its text
  Place left, right;
  std::uint8_t leftclass, rightclass, nodeclass;
  // Built into the code when it is expanded. Rows with one operand give 0 here and have a host
  // function that ignores it.
  std::int32_t constant;   // the right operand when it is a constant
  Host host;
};

// Whatever is neither a char nor in the long range counts as two bytes. The field tests use
// unitbytes for their units instead.
int bytesof(std::uint8_t c) { return c == kChar || c == kUChar ? 1 : islong(c) ? 4 : 2; }
// Decides how asclass reads a bit pattern. The floating classes are not among these, so their
// patterns would be read as unsigned.
bool signedclass(std::uint8_t c) { return c == kChar || c == kInt || c == kLong; }

// Places a and areg give the same descriptor; the difference lies in the class. For a two-byte
// class in kLocA the low byte is in A and the high byte in c_reg, which setup and result must load
// and store, hence a place of its own.
OperandDesc placedesc(Place p, std::uint8_t c, bool left, std::int32_t constant) {
  switch (p) {
    case Place::a: return registerdesc(c, kLocA);
    case Place::x: return registerdesc(c, kLocX);
    case Place::xa: return registerdesc(c, kLocXA);
    case Place::areg: return registerdesc(c, kLocA);
    case Place::hx: return registerdesc(c, kLocHX);
    case Place::zp: return memorydesc(c, left ? "zp" : "zp2", 0, true);
    case Place::far: return memorydesc(c, left ? "far" : "farb", 0, false);
    case Place::lreg: return registerdesc(c, kLocLongReg);
    case Place::constant: return constantdesc(c, constant);
  }
  return {};
}

// Meant for zp and far; every other place would get the far name. The two sides have different
// cells, so that a row with two memory operands never reads its own result as the other operand.
std::string memoryname(Place p, bool left) {
  if (p == Place::zp) return left ? "zp" : "zp2";
  return left ? "far" : "farb";
}

// Loads an input cell into a place.
std::string setup(Place p, int n, const std::string& in, bool left) {
  // The input cells hold their value high byte first, so "in" is the high byte of a word and
  // "in"+1 the low one. n is used for the memory places alone; the register places have a fixed
  // width.
  std::string code;
  switch (p) {
    case Place::a: return "\tlda\t" + in + "\n";
    case Place::x: return "\tldx\t" + in + "\n";
    case Place::xa: return "\tldx\t" + in + "\n\tlda\t" + in + "+1\n";
    // The high byte passes through A on its way to c_reg, so it must go first; the low byte then
    // stays in A.
    case Place::areg: return "\tlda\t" + in + "\n\tsta\tc_reg\n\tlda\t" + in + "+1\n";
    // This destroys A, so an operand in A has to be loaded after one in this place.
    case Place::hx: return "\tlda\t" + in + "\n\tsta\tc_h\n\tldx\t" + in + "+1\n";
    case Place::zp: case Place::far:
      // Copies byte by byte through A, the reason why memory operands are set up before any
      // register is loaded.
      for (int i = 0; i < n; ++i)
        code += "\tlda\t" + in + "+" + std::to_string(i) + "\n\tsta\t" + memoryname(p, left) + "+" + std::to_string(i) + "\n";
      return code;
    case Place::lreg: return "\tmov4\tc_lreg," + in + "\n";
    case Place::constant: return "";
  }
  return "";
}

// Stores the result, which lies where the left operand was, into out1.
std::string result(Place p, int n) {
  // The counterpart of setup for the left side: it writes out1 high byte first, and n again
  // matters just for memory.
  std::string code;
  switch (p) {
    case Place::a: return "\tsta\tout1\n";
    case Place::x: return "\tstx\tout1\n";
    case Place::xa: return "\tstx\tout1\n\tsta\tout1+1\n";
    // A holds the low byte and is needed to fetch the high one from c_reg, so it is stored before
    // it is reloaded.
    case Place::areg: return "\tsta\tout1+1\n\tlda\tc_reg\n\tsta\tout1\n";
    case Place::hx: return "\tstx\tout1+1\n\tlda\tc_h\n\tsta\tout1\n";
    case Place::zp: case Place::far:
      for (int i = 0; i < n; ++i)
        code += "\tlda\t" + memoryname(p, true) + "+" + std::to_string(i) + "\n\tsta\tout1+" + std::to_string(i) + "\n";
      return code;
    case Place::lreg: return "\tmov4\tout1,c_lreg\n";
    case Place::constant: return "";
  }
  return "";
}

// The long register counts as a register although its four bytes are memory cells: code that
// handles other operands may change it, so it is loaded late like the others.
bool isregister(Place p) { return p != Place::zp && p != Place::far && p != Place::constant; }

// Bit patterns, not values: asclass gives them their sign. They gather around the places where
// carries, borrows and signs change, such as 0x7F, 0x80 and 0xFF for bytes and 0xFF, 0x100 and
// 0x8000 for words.
std::vector<std::int64_t> edges(std::uint8_t c) {
  static const std::vector<std::int64_t> bytes = {0, 1, 2, 3, 7, 0x55, 0x7F, 0x80, 0x81, 0xC3, 0xFE, 0xFF};
  static const std::vector<std::int64_t> words = {0, 1, 2, 3, 0x7F, 0xFF, 0x100, 0x1234, 0x7FFF, 0x8000, 0x8001, 0xABCD, 0xFFFE, 0xFFFF};
  static const std::vector<std::int64_t> longs = {0, 1, 3, 0xFF, 0x10000, 0x12345678, 0x7FFFFFFF, 0x80000000, 0x80000001, 0xEDCBA988, 0xFFFFFFF9, 0xFFFFFFFF};
  int n = bytesof(c);
  return n == 1 ? bytes : n == 2 ? words : longs;
}

// The value of `bits` as the class reads it.
std::int64_t asclass(std::int64_t bits, std::uint8_t c) {
  // Cuts the pattern to the class's width and, for a signed class with the top bit set, takes off
  // 2 to the power of the width. 0x80 as char is 128 - 255 - 1 = -128; as unsigned char it stays
  // 128.
  int n = bytesof(c);
  std::uint64_t mask = n == 4 ? 0xFFFFFFFFull : (1ull << (8 * n)) - 1;
  auto u = static_cast<std::uint64_t>(bits) & mask;
  if (signedclass(c) && (u >> (8 * n - 1))) return static_cast<std::int64_t>(u) - static_cast<std::int64_t>(mask) - 1;
  return static_cast<std::int64_t>(u);
}

// Keeps the low 32 bits, so a negative result becomes its two's complement pattern: -1 gives
// 0xFFFFFFFF, which the test then masks to the width of the result.
std::optional<std::uint32_t> value(std::int64_t v) { return static_cast<std::uint32_t>(v); }
// Takes a plain function pointer, so the lambdas passed to it must capture nothing.
Host op(std::int64_t (*f)(std::int64_t, std::int64_t)) { return [f](std::int64_t l, std::int64_t r) { return value(f(l, r)); }; }
Host division(bool remainder) {
  return [remainder](std::int64_t l, std::int64_t r) -> std::optional<std::uint32_t> {
    // No value is expected for a zero divisor, and the run skips the pair. The remaining divisions
    // are done in 64 bits, so -32768 / -1 gives 32768 without overflow on the host, and the mask
    // makes it 0x8000, the 16-bit wrap.
    if (r == 0) return std::nullopt;
    return value(remainder ? l % r : l / r);
  };
}
// The shift goes through an unsigned type so that a negative left operand keeps its bit pattern on
// the way.
Host shiftleft() { return [](std::int64_t l, std::int64_t r) { return value(static_cast<std::int64_t>(static_cast<std::uint64_t>(l) << r)); }; }
// For a negative l this is an arithmetic shift, matching the signed rows that keep the sign;
// unsigned classes arrive as non-negative numbers and so get zeros from the left.
Host shiftright() { return [](std::int64_t l, std::int64_t r) { return value(l >> r); }; }
// For assignments, whose result depends on the right operand alone. The right value has been read
// in its own class, so a char of 0x80 assigned to an int is expected as 0xFF80.
Host operand() { return [](std::int64_t, std::int64_t r) { return value(r); }; }
Host sum() { return op([](std::int64_t l, std::int64_t r) { return l + r; }); }
Host difference() { return op([](std::int64_t l, std::int64_t r) { return l - r; }); }
Host product() { return op([](std::int64_t l, std::int64_t r) { return l * r; }); }
Host negation() { return op([](std::int64_t l, std::int64_t) { return -l; }); }
Host complement() { return op([](std::int64_t l, std::int64_t) { return ~l; }); }

// The constants are picked to make both halves of a row work. With 0x12F4 added to 0x00FF the low
// bytes give 0x1F3, so a carry must reach the high byte: 0x00 + 0x12 + 1 = 0x13, in all 0x13F3.
// 0x1301 does the like for the borrow of a subtraction, and the byte constants 0xC5 and 0x35 for
// the branch that skips the step of the high byte.
const ExecCase kExec[] = {
    {"AddOneXA", RowList::add, "F3a; bne T;F3Y", Place::xa, Place::constant, kUInt, kInt, kUInt, 1, sum()},
    {"AddOneRegisterCell", RowList::add, "F3a; bne T;F3Y", Place::areg, Place::constant, kUInt, kInt, kUInt, 1, sum()},
    {"AddWordConstant", RowList::add, "F1VR;Pa;YM; adc HR;YC;Ga", Place::areg, Place::constant, kUInt, kUInt, kUInt, 0x12F4, sum()},
    {"AddWordConstantXA", RowList::add, "F1VR;Pa;YM; adc HR;YC;Ga", Place::xa, Place::constant, kUInt, kUInt, kUInt, 0x00FF, sum()},
    {"AddByteToWordInMemory", RowList::add, "Ma VL;F1VR;Ca VL; bcc T;F3 HL", Place::zp, Place::constant, kUInt, kUInt, kUInt, 0xC5, sum()},
    {"AddWordMemories", RowList::add, "Ma VL;F1VR;Ca VL;Ma HL; adc HR;Ca HL", Place::zp, Place::far, kUInt, kUInt, kUInt, 0, sum()},
    {"AddXAToMemory", RowList::add, "F1VL;Ca VL;YM; adc HL;Ca HL", Place::zp, Place::xa, kUInt, kUInt, kUInt, 0, sum()},
    {"SubtractWordConstant", RowList::subtract, "F2VR;Pa;YM; sbc HR;YC;Ga", Place::areg, Place::constant, kUInt, kUInt, kUInt, 0x1301, difference()},
    {"SubtractWordMemories", RowList::subtract, "Ma VL;F2VR;Ca VL;Ma HL; sbc HR;Ca HL", Place::zp, Place::far, kUInt, kUInt, kUInt, 0, difference()},
    {"SubtractByteFromWordInMemory", RowList::subtract, "Ma VL;F2VR;Ca VL; bcc T;F4 HL", Place::zp, Place::constant, kUInt, kUInt, kUInt, 0x35, difference()},
    {"MultiplyWords", RowList::multiply, "Kimul", Place::areg, Place::hx, kUInt, kUInt, kUInt, 0, product()},
    {"MultiplyWordInMemory", RowList::multiply, "Ma HL;YC;Ma VL;Kimul;Ca VL;YM;Ca HL", Place::zp, Place::hx, kUInt, kUInt, kUInt, 0, product()},
    {"MultiplyByteInMemory", RowList::multiply, "?6?Px;?Mx L; mul;?6?Gx;?Ca L", Place::zp, Place::a, kUChar, kUChar, kUChar, 0, product()},
    {"MultiplyWordByFour", RowList::multiply, "D4a;D5Y;D4a;D5Y", Place::xa, Place::constant, kUInt, kUInt, kUInt, 4, product()},
    {"DivideSignedBytes", RowList::divide, "Ksdiv", Place::a, Place::x, kChar, kChar, kChar, 0, division(false)},
    {"DivideUnsignedBytes", RowList::divide, "Kcdiv", Place::a, Place::x, kUChar, kUChar, kUChar, 0, division(false)},
    {"DivideIntByFour", RowList::divide, "?DQYX;Mx VR;Kidiv?D2Y;D3a;D2Y;D3a?", Place::areg, Place::constant, kInt, kInt, kInt, 4, division(false)},
    {"DivideUnsignedByFour", RowList::divide, "?DQYX;Mx VR;Kidiv?D2Y;D3a;D2Y;D3a?", Place::areg, Place::constant, kUInt, kUInt, kUInt, 4, division(false)},
    {"DivideInts", RowList::divide, "?DKidiv?Kudiv?", Place::areg, Place::hx, kInt, kInt, kInt, 0, division(false)},
    {"DivideUnsignedInts", RowList::divide, "?DKidiv?Kudiv?", Place::areg, Place::hx, kUInt, kUInt, kUInt, 0, division(false)},
    {"DivideLongByFour", RowList::divide, "?DZ1 L; bpl T;Ma UVL;F1#3I;Ca UVL; bcc T;F3 UL; bne T;F3 VL; bne T;F3 L;T::??Mx #2I;T:?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;F4x; bne T", Place::lreg, Place::constant, kLong, kLong, kLong, 4, division(false)},
    {"DivideUnsignedLongBySixteen", RowList::divide, "?DZ1 L; bpl T;Ma UVL;F1#15I;Ca UVL; bcc T;F3 UL; bne T;F3 VL; bne T;F3 L;T::??Mx #4I;T:?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;F4x; bne T", Place::lreg, Place::constant, kULong, kULong, kULong, 16, division(false)},
    {"DivideSignedLongBySixteen", RowList::divide, "?DZ1 L; bpl T;Ma UVL;F1#15I;Ca UVL; bcc T;F3 UL; bne T;F3 VL; bne T;F3 L;T::??Mx #4I;T:?DD1 L?D2 L?;D3 VL;D3 UL;D3 UVL;F4x; bne T", Place::lreg, Place::constant, kLong, kLong, kLong, 16, division(false)},
    {"DivideLongs", RowList::divide, "&R?DKxldiv?Kxludv?", Place::lreg, Place::zp, kLong, kLong, kLong, 0, division(false)},
    {"RemainderSignedBytes", RowList::remainder, "Ksdiv;A", Place::a, Place::x, kChar, kChar, kChar, 0, division(true)},
    {"RemainderIntByFour", RowList::remainder, "?DQYX;Mx VR;Kimod?N1#I3;QY?", Place::areg, Place::constant, kInt, kInt, kInt, 4, division(true)},
    {"RemainderUnsignedByFour", RowList::remainder, "?DQYX;Mx VR;Kimod?N1#I3;QY?", Place::areg, Place::constant, kUInt, kUInt, kUInt, 4, division(true)},
    {"RemainderInts", RowList::remainder, "?DKidiv?Kudiv?;MaYX;YC;A", Place::areg, Place::hx, kInt, kInt, kInt, 0, division(true)},
    {"ShiftWordLeftBySix", RowList::shiftleft, "D4a;D5Y;D4a;D5Y;D4a;D5Y;D4a;D5Y;D4a;D5Y;D4a;D5Y", Place::xa, Place::constant, kUInt, kInt, kUInt, 6, shiftleft()},
    {"ShiftWordLeftByNine", RowList::shiftleft, "D4a;YC;Qa", Place::areg, Place::constant, kUInt, kInt, kUInt, 9, shiftleft()},
    {"ShiftByteLeftBySix", RowList::shiftleft, "D3a;D3a;D3a;N1#I192", Place::a, Place::constant, kUChar, kInt, kUChar, 6, shiftleft()},
    {"ShiftWordLeftByVariable", RowList::shiftleft, "Z1x; beq $$;T:D4a;D5Y;F4x; bne T", Place::areg, Place::x, kUInt, kUChar, kUInt, 0, shiftleft()},
    {"ShiftLongLeftByEight", RowList::shiftleft, "Ma VL;Ca L;Ma UL;Ca VL;Ma UVL;Ca UL;Q UVL", Place::lreg, Place::constant, kULong, kInt, kULong, 8, shiftleft()},
    {"ShiftSignedWordRightByThree", RowList::shiftright, "?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a", Place::xa, Place::constant, kInt, kInt, kInt, 3, shiftright()},
    {"ShiftUnsignedWordRightByThree", RowList::shiftright, "?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a;?DD1Y?D2Y?;D3a", Place::areg, Place::constant, kUInt, kInt, kUInt, 3, shiftright()},
    {"ShiftSignedWordRightByTen", RowList::shiftright, "?DYM;QY;Z1a; bpl T;Z4Y;T:D1a;D1a?YM;QY;D2a;D2a?", Place::xa, Place::constant, kInt, kInt, kInt, 10, shiftright()},
    {"ShiftUnsignedWordRightByTen", RowList::shiftright, "?DYM;QY;Z1a; bpl T;Z4Y;T:D1a;D1a?YM;QY;D2a;D2a?", Place::areg, Place::constant, kUInt, kInt, kUInt, 10, shiftright()},
    {"ShiftSignedByteRight", RowList::shiftright, "D1L;D1L", Place::a, Place::constant, kChar, kInt, kChar, 2, shiftright()},
    {"ShiftSignedWordRightByVariable", RowList::shiftright, "Z1x; beq $$;T:?DD1Y?D2Y?;D3a;F4x; bne T", Place::areg, Place::x, kInt, kUChar, kInt, 0, shiftright()},
    {"ShiftSignedLongRightByEight", RowList::shiftright, "Ma UL;Ca UVL;Ma VL;Ca UL;Ma L;Ca VL;Qa;?DZ1 VL; bpl T;Z4a;T:??Ca L", Place::lreg, Place::constant, kLong, kInt, kLong, 8, shiftright()},
    {"ShiftUnsignedLongRightBySixteen", RowList::shiftright, "Ma VL;Ca UVL;Ma L;Ca UL;Qa;?DZ1 UL; bpl T;Z4a;T:??Ca VL;Ca L", Place::lreg, Place::constant, kULong, kInt, kULong, 16, shiftright()},
    {"ShiftSignedLongRightBySixteen", RowList::shiftright, "Ma VL;Ca UVL;Ma L;Ca UL;Qa;?DZ1 UL; bpl T;Z4a;T:??Ca VL;Ca L", Place::lreg, Place::constant, kLong, kInt, kLong, 16, shiftright()},
    {"AndWordConstant", RowList::bitand_, "N1VR;Pa;YM;N1HR;YC;Ga", Place::areg, Place::constant, kUInt, kUInt, kUInt, 0x0FF0, op([](std::int64_t l, std::int64_t r) { return l & r; })},
    {"AndWordByteConstant", RowList::bitand_, "N1VR;QY", Place::xa, Place::constant, kUInt, kUInt, kUInt, 0x35, op([](std::int64_t l, std::int64_t r) { return l & r; })},
    {"OrWordConstant", RowList::bitor_, "N3VR;Pa;YM;N3HR;YC;Ga", Place::xa, Place::constant, kUInt, kUInt, kUInt, 0x8421, op([](std::int64_t l, std::int64_t r) { return l | r; })},
    {"XorWordMemories", RowList::bitxor, "Ma VL;N4VR;Ca VL;Ma HL;N4HR;Ca HL", Place::zp, Place::far, kUInt, kUInt, kUInt, 0, op([](std::int64_t l, std::int64_t r) { return l ^ r; })},
    {"ComplementWord", RowList::complement, "Z4a;Z4Y", Place::xa, Place::constant, kUInt, kInt, kUInt, 0, complement()},
    {"ComplementLong", RowList::complement, "Z4 L;Z4 VL;Z4 UL;Z4 UVL", Place::zp, Place::constant, kULong, kInt, kULong, 0, complement()},
    {"NegateWordXA", RowList::negate, "Z4Y;Z3a; bcs T;F3Y", Place::xa, Place::constant, kUInt, kInt, kUInt, 0, negation()},
    {"NegateWordRegisterCell", RowList::negate, "Z4Y;Z3a; bcs T;F3Y", Place::areg, Place::constant, kUInt, kInt, kUInt, 0, negation()},
    {"NegateWordInMemory", RowList::negate, "Z4 HL;Z3 VL; bcs T;F3 HL", Place::zp, Place::constant, kUInt, kInt, kUInt, 0, negation()},
    {"NegateLong", RowList::negate, "Klneg", Place::lreg, Place::constant, kLong, kInt, kLong, 0, negation()},
    {"AssignLongToWord", RowList::assign, "?2Ma UVR;Mx UHR?Ma UHR;CaYY;Ma UVR?", Place::xa, Place::zp, kUInt, kLong, kUInt, 0, operand()},
    {"AssignLongToWordRegisterCell", RowList::assign, "?2Ma UVR;Mx UHR?Ma UHR;CaYY;Ma UVR?", Place::areg, Place::zp, kUInt, kLong, kUInt, 0, operand()},
    {"AssignCharToLong", RowList::assign, "Ca UVL;D4a;Qa; sbc #0I;Ca UHL;Ca VL;Ca HL", Place::zp, Place::a, kLong, kChar, kLong, 0, operand()},
    {"AssignUnsignedCharToLong", RowList::assign, "Ca UVL;Qa;Ca UHL;Ca VL;Ca HL", Place::zp, Place::a, kLong, kUChar, kLong, 0, operand()},
    {"AssignCharToInt", RowList::assign, "QY;Z1a; bpl T;Z4Y", Place::areg, Place::a, kInt, kChar, kInt, 0, operand()},
};

// Makes the test framework print a failing case by its name; without it the struct, which has no
// printer, would be shown as raw bytes.
void PrintTo(const ExecCase& c, std::ostream* os) { *os << c.name; }

class RowsRun : public testing::TestWithParam<ExecCase> {};

// The row's code, with its operands loaded from the input cells and its result (where the
// left operand was) stored to out1, gives the host's value for every pair of edge values.
TEST_P(RowsRun, MatchTheHost) {
  const ExecCase& c = GetParam();
  // The texts are compared by content, and the list is searched in full; which of several equal
  // rows it is does not matter, as the text is what gets expanded.
  bool inlist = false;
  for (const TemplateRow& row : rowlist(c.list)) inlist |= row.text == c.text;
  ASSERT_TRUE(inlist) << "no row " << c.text;
  Bench b;
  RowNode node{placedesc(c.left, c.leftclass, true, 0), placedesc(c.right, c.rightclass, false, c.constant), c.nodeclass};
  ASSERT_TRUE(expandtmpl(b.ctx, node, c.text, kAll));
  std::string code = b.flush();
  int ln = bytesof(c.leftclass), rn = bytesof(c.rightclass);
  // The lab program has input cells by width, with a second set ending in b for the right operand.
  // The widths can differ, as in an assignment of a char to a long.
  std::string in = ln == 1 ? "in1" : ln == 2 ? "in2" : "in4";
  std::string inb = rn == 1 ? "in1b" : rn == 2 ? "in2b" : "in4b";
  // A right operand in the left's register is the value converted in place.
  bool inplace = c.right == Place::a && (c.left == Place::areg || c.left == Place::xa);
  // Memory first (the copies use A), then the right operand's registers, then the left's.
  std::string load;
  // The order keeps each load from undoing an earlier one. For MultiplyWords the right operand in
  // X goes through A to fill c_h, and only then are c_reg and A filled for the left one; the other
  // way round A would hold the wrong byte.
  if (!isregister(c.left)) load += setup(c.left, ln, in, true);
  if (!isregister(c.right)) load += setup(c.right, rn, inb, false);
  if (isregister(c.right)) load += setup(c.right, rn, inb, false);
  if (isregister(c.left) && !inplace) load += setup(c.left, ln, in, true);
  // Must follow the expansion, since program() declares the routines that the expansion has noted
  // in the context. The program is built once per case and then run for each pair of inputs.
  LAB_LOAD(run, program(b.ctx, load + code + result(c.left, ln)));
  std::vector<std::int64_t> lefts = edges(c.leftclass), rights = edges(c.rightclass);
  // The constant is part of the built code, so other right values would not reach the program.
  if (c.right == Place::constant) rights = {c.constant};
  // Outside division and remainder a right operand in X is a shift count. Counts are kept to 0 to
  // 15: the edge value 0xFF would be beyond what a 64-bit shift on the host defines. 0 checks that
  // the row's loop is skipped altogether.
  if (c.right == Place::x && c.list != RowList::divide && c.list != RowList::remainder) rights = {0, 1, 2, 7, 8, 9, 15};
  for (std::int64_t lbits : lefts)
    for (std::int64_t rbits : rights) {
      // The cells get the raw patterns, the host the values they have in their classes. A constant
      // is already a value and is passed on as it stands.
      std::int64_t l = asclass(lbits, c.leftclass), r = c.right == Place::constant ? rbits : asclass(rbits, c.rightclass);
      std::optional<std::uint32_t> want = c.host(l, r);
      if (!want) continue;
      run.poke(in, rtlab::be(static_cast<std::uint32_t>(lbits), ln));
      run.poke(inb, rtlab::be(static_cast<std::uint32_t>(rbits), rn));
      ASSERT_TRUE(run.go());
      SCOPED_TRACE(testing::Message() << std::hex << "0x" << lbits << " , 0x" << rbits);
      // The result has the width of the left operand. Four bytes are a case apart because shifting
      // a 32-bit one by 32 is undefined.
      std::uint32_t mask = ln == 4 ? 0xFFFFFFFFu : (1u << (8 * ln)) - 1;
      EXPECT_EQ(rtlab::fromlbe(run.peek("out1", ln)), *want & mask) << code;
    }
}

INSTANTIATE_TEST_SUITE_P(Simulator, RowsRun, testing::ValuesIn(kExec),
                         [](const testing::TestParamInfo<ExecCase>& info) { return std::string(info.param.name); });

// ---- relations ---------------------------------------------------------------------------------

struct Relation {
  // A relation as the comparison functions number it. These numbers are not the operator codes of
  // the expression trees, though they overlap: 136 is "greater" here and an assignment in a tree,
  // 135 "greater or equal" here and a division in place there.
  std::uint8_t kind;
  // Gets the operands as the class reads them, so one function serves the signed and the unsigned
  // comparisons.
  bool (*holds)(std::int64_t, std::int64_t);
};

// The signed order kinds first.
const Relation kRelations[] = {{141, [](std::int64_t l, std::int64_t r) { return l < r; }},
                               {142, [](std::int64_t l, std::int64_t r) { return l <= r; }},
                               {136, [](std::int64_t l, std::int64_t r) { return l > r; }},
                               {135, [](std::int64_t l, std::int64_t r) { return l >= r; }},
                               {138, [](std::int64_t l, std::int64_t r) { return l == r; }},
                               {143, [](std::int64_t l, std::int64_t r) { return l != r; }}};

using Comparer = std::function<std::uint8_t(Bench&, RowNode&, std::uint8_t)>;

// One program compares the input cells, placed as `left` and `right`, by each relation in
// turn (the comparison's code from `compare`, then a branch of the kind it returns) and
// stores 1 or 0 to out1+i; every pair of `values` must give the host's answers.
void checkrelations(std::uint8_t c, Place left, Place right, std::int32_t constant, std::span<const Relation> relations,
                    const std::vector<std::int64_t>& values, const Comparer& compare) {
  // All relations share one Bench and one program, so the routines and labels of all comparisons
  // end up in the same context. The right operand must be memory or a constant: this function
  // loads no register for it.
  Bench b;
  int n = bytesof(c);
  std::string in = n == 1 ? "in1" : n == 2 ? "in2" : "in4", inb = n == 1 ? "in1b" : n == 2 ? "in2b" : "in4b";
  std::string code;
  int index = 0;
  for (const Relation& rel : relations) {
    // Each relation gets fresh descriptors and fresh loads, because the comparison before may have
    // changed the operands and the code that stores the answer uses A.
    RowNode node{placedesc(left, c, true, 0), placedesc(right, c, false, constant), 0};
    if (!isregister(left)) code += setup(left, n, in, true);
    if (!isregister(right)) code += setup(right, n, inb, false);
    if (isregister(left)) code += setup(left, n, in, true);
    // The comparison writes its code and returns the branch that is taken when the relation holds,
    // which need not be the kind asked for. 0 means that no code could be made; the assertion then
    // leaves this function.
    std::uint8_t kind = compare(b, node, rel.kind);
    ASSERT_NE(kind, 0) << "no comparison for kind " << int(rel.kind);
    code += b.flush();
    // index is raised here, so the labels below are numbered one above the cell: out1+0 goes with
    // t1 and d1.
    std::string out = "out1+" + std::to_string(index++);
    std::string taken = "t" + std::to_string(index), done = "d" + std::to_string(index);
    // Two kinds are no conditions: 139 is the jump that is taken in any case, and 161 needs no
    // branch, so the code runs on into the store of 0. They allow a relation whose answer is
    // fixed, such as an unsigned value below zero.
    if (kind == 139) code += "\tbra\t" + taken + "\n";
    else if (kind != 161) code += "\t" + std::string(branchkind(kind)->shortname) + "\t" + taken + "\n";
    // The path not taken stores 0 and jumps over the store of 1. Both paths meet at the d label,
    // where the code of the next relation begins.
    code += "\tlda\t#0\n\tsta\t" + out + "\n\tbra\t" + done + "\n" + taken + ":\tlda\t#1\n\tsta\t" + out + "\n" + done + ":\n";
  }
  LAB_LOAD(run, program(b.ctx, code));
  std::vector<std::int64_t> rights = right == Place::constant ? std::vector<std::int64_t>{constant} : values;
  for (std::int64_t lbits : values)
    for (std::int64_t rbits : rights) {
      std::int64_t l = asclass(lbits, c), r = asclass(rbits, c);
      run.poke(in, rtlab::be(static_cast<std::uint32_t>(lbits), n));
      run.poke(inb, rtlab::be(static_cast<std::uint32_t>(rbits), n));
      ASSERT_TRUE(run.go());
      // One run has answered all relations, so each is read from its own byte of out1 and a
      // failure names the one that is wrong.
      for (std::size_t i = 0; i < relations.size(); ++i)
        EXPECT_EQ(run.peek("out1", 1, static_cast<int>(i))[0], relations[i].holds(l, r) ? 1 : 0)
            << l << " kind " << int(relations[i].kind) << " " << r;
    }
}

// ---- signed order comparisons -----------------------------------------------------------------

// Two operands of one class placed for a comparison.
struct ComparisonCase {
  // Used by both comparison suites. The constant counts only when right is Place::constant.
  const char* name;
  std::uint8_t sizeclass;
  Place left, right;
  std::int32_t constant;
};

// 100 and -100 lie far enough apart that a byte difference overflows: -128 - 100 is -228, which
// wraps to 28 and has the wrong sign. -300 does the same for ints at the upper end.
const ComparisonCase kSigned[] = {
    {"CharInAWithConstant", kChar, Place::a, Place::constant, 100},
    {"CharInAWithNegativeConstant", kChar, Place::a, Place::constant, -100},
    {"CharInMemoryWithMemory", kChar, Place::zp, Place::far, 0},
    {"CharInAWithMemory", kChar, Place::a, Place::zp, 0},
    {"IntInMemoryWithConstant", kInt, Place::zp, Place::constant, -300},
    {"IntInMemoryWithMemory", kInt, Place::far, Place::zp, 0},
};

void PrintTo(const ComparisonCase& c, std::ostream* os) { *os << c.name; }

class SignedOrder : public testing::TestWithParam<ComparisonCase> {};

// Each signed order branch, taken after the comparison with flipped sign bits, agrees with
// the host for every pair of edge values, the pairs whose difference overflows among them
// ((signed char)-100 < 100).
TEST_P(SignedOrder, BranchesAgreeWithTheHost) {
  const ComparisonCase& c = GetParam();
  // The lists hold the constants' own patterns, so that equality is met too: 0x64 is 100, 0x9C is
  // -100 as a char, 0xFF9C is -100 and 0xFED4 is -300 as an int.
  std::vector<std::int64_t> values = bytesof(c.sizeclass) == 1
                                         ? std::vector<std::int64_t>{0, 1, 0x64, 0x7F, 0x80, 0x81, 0x9C, 0xFF}
                                         : std::vector<std::int64_t>{0, 1, 0x64, 0x7FFF, 0x8000, 0x8001, 0xFED4, 0xFF9C, 0xFFFF};
  // Takes the four order relations from the front of kRelations; equality and inequality, which
  // need no flipped sign, stand behind them. A relation added to the table has to respect this
  // split.
  checkrelations(c.sizeclass, c.left, c.right, c.constant, std::span(kRelations).first(4), values,
                 [](Bench& b, RowNode& node, std::uint8_t kind) {
                   std::uint8_t branch = signedcompare(b.ctx, node, kind, kAll);
                   // After the sign bits are flipped the signed order has become an unsigned one,
                   // so the branch may not look at the N flag, which would be wrong when the
                   // difference overflows. 0 passes here because checkrelations reports it itself.
                   EXPECT_TRUE(branch == 0 || (branchkind(branch)->tests & kCondN) == 0) << "branch " << int(branch);
                   return branch;
                 });
}

INSTANTIATE_TEST_SUITE_P(Conditions, SignedOrder, testing::ValuesIn(kSigned),
                         [](const testing::TestParamInfo<ComparisonCase>& info) { return std::string(info.param.name); });

// ---- switch dispatch ---------------------------------------------------------------------------

// Case labels 101, 103, ... that store their ordinal to out1; the fall-through stores 0xEE.
std::string cases(Bench& b, std::size_t count) {
  // The dispatch code falls into the first lines when no case matches, so they store 238 (0xEE)
  // and leave. No ordinal reaches that value: the largest table has 86 entries. The whole of
  // ctx.output is taken as the text of the cases, so it must be empty on entry.
  std::string code = "\tlda\t#238\n\tsta\tout1\n\tbra\tdone\n";
  for (std::size_t i = 0; i < count; ++i) {
    emit(b.ctx, "%n: lda #%u; sta out1; bra done;", {101 + 2 * i, i});
  }
  code += b.ctx.output;
  b.ctx.output.clear();
  return code + "done:\n";
}

// base is what has already been taken off the switch value in A, first the lowest label of a dense
// table. With dense false the values come from a formula in the test, and first is not used.
struct SwitchCase {
  const char* name;
  std::int32_t base, first;
  std::size_t count;
  bool dense;
};

// With base 200 and labels from 3, label 3 is reached when A is (3 - 200) & 0xFF = 59, so the
// cases lie at 59 to 62 and the wrap below the base is tested. Eighty-six entries are the most a
// table may have.
const SwitchCase kSwitches[] = {
    {"DenseFromTen", 0, 10, 5, true},
    {"DenseBelowTheBase", 200, 3, 4, true},
    {"DenseOfEightySix", 0, 0, 86, true},
    {"ListAroundTheBase", 0, 0, 6, false},
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class Switches : public testing::TestWithParam<SwitchCase> {};

// Every value of A reaches its case, or falls through outside the cases.
TEST_P(Switches, EveryValueReachesItsCase) {
  const SwitchCase& c = GetParam();
  Bench b;
  // Nothing in this test runs co05 over the text, so the code is asked for in the form that goes
  // straight to the assembler.
  b.ctx.opt.no = 1;
  std::vector<std::uint16_t> labels;
  std::vector<std::pair<std::int32_t, std::uint16_t>> pairs;
  std::map<int, int> expected;
  for (std::size_t i = 0; i < c.count; ++i) {
    labels.push_back(static_cast<std::uint16_t>(101 + 2 * i));
    // The values of the list form wrap around the byte and are not sorted: for i from 0 to 5 they
    // are 250, 71, 148, 225, 46 and 123.
    std::int32_t value = c.dense ? c.first + static_cast<std::int32_t>(i) : static_cast<std::int32_t>((i * 77 + 250) & 0xFF);
    pairs.emplace_back(value, labels.back());
    // Keyed by what A holds when the dispatch starts, which is the label less the base, modulo
    // 256.
    expected[(value - c.base) & 0xFF] = static_cast<int>(i);
  }
  // The dispatch functions are handed this local variable, and the expected map is complete before
  // they run.
  std::int32_t base = c.base;
  if (c.dense) densejump(b.ctx, base, c.first, labels);
  else caselist(b.ctx, base, pairs);
  std::string dispatch = b.flush();
  // flush has returned the dispatch text but left it in the output. If it stayed there, cases()
  // would put the same text into the program a second time.
  b.ctx.output.clear();
  LAB_LOAD(run, program(b.ctx, "\tlda\tin1\n" + dispatch + cases(b, c.count)));
  // A has just 256 values, so the test tries them all, which covers the values next to each case
  // and the wrap at both ends.
  for (int a = 0; a < 256; ++a) {
    run.poke("in1", {static_cast<std::uint8_t>(a)});
    ASSERT_TRUE(run.go());
    auto hit = expected.find(a);
    EXPECT_EQ(run.peek("out1", 1)[0], hit == expected.end() ? 0xEE : hit->second) << "A " << a;
  }
}

INSTANTIATE_TEST_SUITE_P(Dispatch, Switches, testing::ValuesIn(kSwitches),
                         [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// A table of 87 entries cannot be reached through one byte: the run ends with a panic that
// names the limit.
TEST(Dispatch, DenseTableOverEightySixPanics) {
  Bench b;
  std::int32_t base = 0;
  // One entry above the limit that the case DenseOfEightySix shows to work. The labels may all be
  // equal, since the size alone is refused.
  std::vector<std::uint16_t> labels(87, 101);
  EXPECT_THROW(densejump(b.ctx, base, 0, labels), support::Stop);
  EXPECT_NE(b.err.str().find("PANIC! SWITCH TABLE OVER 86 ENTRIES"), std::string::npos) << b.err.str();
}

// ---- branch shortening ------------------------------------------------------------------------

TEST(Flow, ShortReachIsMinus126To129) {
  // The target comes first, then the branch, and the distance counts from the start of the branch:
  // 132 - 3 = 129 is the last one forward and 3 - 129 = -126 the last one backward. A target of 0
  // is never short, even at a distance of -3.
  EXPECT_TRUE(isshort(132, 3));
  EXPECT_FALSE(isshort(133, 3));
  EXPECT_TRUE(isshort(3, 129));
  EXPECT_FALSE(isshort(3, 130));
  EXPECT_FALSE(isshort(0, 3));
}

// The size is what layout counts; the text is what is written, and the two need not agree. This
// lets a test claim 200 bytes with a single instruction. -1 marks an item without a target.
FlowItem code(int size, std::string text = ";") { return FlowItem{kFlowCode, size, -1, std::move(text)}; }
// The target is the index of a block, not a label number. The size starts at 0 and is filled in by
// shortenbr.
FlowItem branch(std::uint8_t kind, int target) { return FlowItem{kind, 0, target, {}}; }

struct ReachCase {
  const char* name;
  int between;      // bytes of code between the branch and its target
  bool backward;
  bool becomesshort;
};

// Offsets start at 3 and a long conditional branch takes 5 bytes. Forward over 124 bytes the
// target is at 3 + 5 + 124 = 132, a distance of 129; 125 bytes make it 130, too far. Backward, 126
// bytes put the branch at 129 and its target at 3, a distance of -126; one byte more is too far.
const ReachCase kReach[] = {
    {"ForwardInReach", 124, false, true},
    {"ForwardOutOfReach", 125, false, false},
    {"BackwardInReach", 126, true, true},
    {"BackwardOutOfReach", 127, true, false},
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class Reach : public testing::TestWithParam<ReachCase> {};

// A long conditional branch becomes short when its target lies within reach at layout time.
TEST_P(Reach, LongBranchShortened) {
  const ReachCase& c = GetParam();
  FlowGraph g;
  if (c.backward) {
    // For the backward case the block branches to its own start, so the distance is just the code
    // before the branch.
    g.blocks = {FlowBlock{">1", 1, true, 0, {code(c.between), branch(141, 0), code(1)}}};
  } else {
    g.blocks = {FlowBlock{"", 0, true, 0, {branch(141, 1), code(c.between)}}, FlowBlock{">1", 1, true, 0, {code(1)}}};
  }
  shortenbr(g);
  const FlowItem& b = c.backward ? g.blocks[0].items[1] : g.blocks[0].items[0];
  // 152 is the short form of kind 141. The sizes are 2 bytes for a short branch and 5 for a long
  // one, the opposite short branch with a 3-byte jump.
  EXPECT_EQ(b.kind, c.becomesshort ? 152 : 141);
  EXPECT_EQ(b.size, c.becomesshort ? 2 : 5);
}

INSTANTIATE_TEST_SUITE_P(Flow, Reach, testing::ValuesIn(kReach),
                         [](const testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

// A conditional branch over a jump to the instruction after the jump is inverted and takes
// the jump's target; a branch to the next instruction disappears; with -no a long branch is
// the opposite short branch over a jmp.
TEST(Flow, BranchOverJumpInverted) {
  FlowGraph g;
  g.blocks = {FlowBlock{"", 0, true, 0, {code(1, " tsta;"), branch(138, 1), branch(139, 2)}},
              FlowBlock{">1", 1, true, 0, {code(1, " inca;"), branch(139, 2)}},
              FlowBlock{">2", 2, true, 0, {code(1, " deca;")}}};
  // The end offset: layout starts at 3, then come 1 for tsta, 2 for the inverted branch and 1 each
  // for inca and deca. Both jumps are gone from the sum.
  EXPECT_EQ(shortenbr(g), 3 + 1 + 2 + 1 + 1);
  Bench b;
  emitflow(b.ctx, g, " rts;");
  EXPECT_EQ(b.ctx.output, "\ttsta\n\tbne\tL2\n\tinca\nL2:\n\tdeca\n");
  // The inverted branch goes to block 2, so nothing refers to block 1 any more and its label is
  // not written.
  EXPECT_EQ(g.blocks[1].uses, 0);
}

TEST(Flow, LongBranchWithoutOptimizer) {
  FlowGraph g;
  // The code item claims 200 bytes, which puts the target out of reach although the text is one
  // inca. The branch on equal is therefore written as bne around a jmp; L2 is a new label from the
  // context, L1 the block's own.
  g.blocks = {FlowBlock{"", 0, true, 0, {branch(138, 1), code(200, " inca;")}}, FlowBlock{">1", 1, true, 0, {FlowItem{kFlowReturn, 0, -1, {}}}}};
  shortenbr(g);
  Bench b;
  b.ctx.opt.no = 1;
  emitflow(b.ctx, g, " rts;");
  EXPECT_EQ(b.ctx.output, "\tbne\tL2\n\tjmp\tL1\nL2:\n\tinca\nL1:\n\trts\n");
}

// ---- special expanders --------------------------------------------------------------------------

std::uint16_t fieldclass(std::uint8_t unit, int p, int w) { return static_cast<std::uint16_t>(unit | p << 4 | w << 10); }

// p is the field's lowest bit, counted from the low end of the unit, and w its width. p + w must
// not go beyond the 8 or 16 bits of the unit.
struct FieldCase {
  const char* name;
  std::uint8_t unit;  // kBits8 or kBits16
  int p, w;
  Place place;        // zp or far
};

// The shapes cover single bits, fields at either end of a byte, and in 16-bit units fields in the
// low byte (bits 1 to 3), in the high byte (bits 9 to 12) and across both (bits 5 to 10, and 2 to
// 13).
const FieldCase kFields[] = {
    {"OneBitAtThree", kBits8, 3, 1, Place::zp},
    {"ThreeBitsAtTwo", kBits8, 2, 3, Place::zp},
    {"ThreeBitsAtFiveFar", kBits8, 5, 3, Place::far},
    {"FourBitsAtZero", kBits8, 0, 4, Place::zp},
    {"FiveBitsAtThreeFar", kBits8, 3, 5, Place::far},
    {"OneBitAtSix", kBits8, 6, 1, Place::zp},
    {"WideSpanning", kBits16, 5, 6, Place::zp},
    {"WideHigh", kBits16, 9, 4, Place::far},
    {"WideLow", kBits16, 1, 3, Place::zp},
    {"WideTwelve", kBits16, 2, 12, Place::far},
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class Fields : public testing::TestWithParam<FieldCase> {};

// The field's bits within the unit: for three bits at position 2 it is 7 << 2 = 0x1C.
std::uint32_t unitmask(const FieldCase& c) { return ((1u << c.w) - 1) << c.p; }
int unitbytes(const FieldCase& c) { return c.unit == kBits16 ? 2 : 1; }
// All zeros and all ones show a bit wrongly set or cleared beside the field; the mixed patterns
// show bits that moved. Byte units use the low byte of each.
const std::uint32_t kOld[] = {0x0000, 0xFFFF, 0xA55A, 0x5AA5, 0x1234};

// Runs `code` (the expansion) once per old unit value with the value v in in2 loaded as the
// case says, and returns the unit and out1 after each run.
struct FieldRun {
  std::uint32_t unit, out;
};

// Constants assigned to the field: only the field's bits change, to the constant's low bits.
TEST_P(Fields, ConstantAssigned) {
  const FieldCase& c = GetParam();
  std::uint32_t m = unitmask(c);
  // The larger values do not fit the narrow fields, which checks that the excess bits are cut off
  // and do not spill over the field: 5 in a one-bit field is stored as 1.
  for (std::uint32_t value : {0u, 1u, 5u, 7u, 0xFFFu}) {
    Bench b;
    RowNode node{placedesc(c.place, kUChar, true, 0), constantdesc(kInt, static_cast<std::int32_t>(value)), c.unit};
    // placedesc gives an ordinary byte in memory; the class word written over it turns the operand
    // into the field.
    node.left.classword = fieldclass(c.unit, c.p, c.w);
    // The expander returns a template text, not code, so it still has to go through expandtmpl.
    // Row 8 is the one findrow picks for a constant assigned to a field, as the Apply test below
    // shows.
    std::optional<std::string> text = bitfieldsetconst(b.ctx, node, kAll, rowlist(RowList::assign)[8]);
    ASSERT_TRUE(text);
    ASSERT_TRUE(expandtmpl(b.ctx, node, *text, kAll));
    int n = unitbytes(c);
    LAB_LOAD(run, program(b.ctx, setup(c.place, n, "in2", true) + b.flush() + result(c.place, n)));
    for (std::uint32_t old : kOld) {
      // old is the loop's own copy, so cutting it to the unit leaves kOld as it is for the next
      // case.
      old &= n == 2 ? 0xFFFF : 0xFF;
      run.poke("in2", rtlab::be(old, n));
      ASSERT_TRUE(run.go());
      EXPECT_EQ(rtlab::fromlbe(run.peek("out1", n)), (old & ~m) | ((value << c.p) & m)) << *text << " old " << old << " value " << value;
    }
  }
}

// A value in A (X:A for a 16-bit unit) assigned to the field, and the field read back.
TEST_P(Fields, ValueAssignedAndRead) {
  const FieldCase& c = GetParam();
  std::uint32_t m = unitmask(c);
  int n = unitbytes(c);
  Place value = n == 2 ? Place::xa : Place::a;
  Bench b;
  RowNode set{placedesc(c.place, kUChar, true, 0), placedesc(value, n == 2 ? kUInt : kUChar, false, 0), c.unit};
  set.left.classword = fieldclass(c.unit, c.p, c.w);
  std::optional<std::string> settext = bitfieldsetvalue(b.ctx, set, kAll, rowlist(RowList::assign)[10]);
  ASSERT_TRUE(settext);
  ASSERT_TRUE(expandtmpl(b.ctx, set, *settext, kAll));
  // The unit is set up first because the copy uses A; the value is then loaded into its registers.
  // The result is stored before the field is read back, and since that only copies the unit, the
  // read still finds it in place.
  std::string code = setup(c.place, n, "in2", true) + setup(value, n, "in2b", false) + b.flush() + result(c.place, n);
  RowNode get{placedesc(value, n == 2 ? kUInt : kUChar, true, 0), placedesc(c.place, kUChar, false, 0), n == 2 ? kUInt : kUChar};
  get.right.classword = fieldclass(c.unit, c.p, c.w);
  // placedesc names right-hand memory zp2 or farb, but the field to be read is the one just
  // written on the left side, so the name is set back.
  get.right.name = c.place == Place::zp ? "zp" : "far";
  std::optional<std::string> gettext = bitfieldread(b.ctx, get, kAll, rowlist(RowList::assign)[25]);
  ASSERT_TRUE(gettext);
  ASSERT_TRUE(expandtmpl(b.ctx, get, *gettext, kAll));
  code += b.flush();
  // The value read is in A, or in X:A for a 16-bit unit, and goes to out2 so that it does not
  // disturb the unit saved in out1.
  code += n == 2 ? "\tstx\tout2\n\tsta\tout2+1\n" : "\tsta\tout2\n";
  LAB_LOAD(run, program(b.ctx, code));
  for (std::uint32_t old : kOld)
    for (std::uint32_t v : {0u, 1u, 0x55u, 0xAAAu, 0xFFFFu}) {
      std::uint32_t unit = n == 2 ? 0xFFFF : 0xFF;
      old &= unit;
      v &= unit;
      run.poke("in2", rtlab::be(old, n));
      run.poke("in2b", rtlab::be(v, n));
      ASSERT_TRUE(run.go());
      std::uint32_t want = (old & ~m) | ((v << c.p) & m);
      EXPECT_EQ(rtlab::fromlbe(run.peek("out1", n)), want & unit) << *settext << " old " << old << " v " << v;
      // Reading back gives the value cut to the field's width with zeros above it, whatever the
      // unit held before: 0x55 through a three-bit field comes back as 5.
      EXPECT_EQ(rtlab::fromlbe(run.peek("out2", n)), (v & ((1u << c.w) - 1))) << *gettext << " old " << old << " v " << v;
    }
}

// and, or and exclusive or of the field with a constant, and the bit forms, change only the field.
TEST_P(Fields, LogicWithConstant) {
  const FieldCase& c = GetParam();
  std::uint32_t m = unitmask(c);
  int n = unitbytes(c);
  struct Op {
    const char* param;
    // Works on the field moved down to bit 0, with the constant cut to its width; the test shifts
    // the result back into place.
    std::uint32_t (*apply)(std::uint32_t field, std::uint32_t k);
  };
  // The bclr form goes with "and": it clears the bits that are 0 in the constant and keeps the
  // others. Likewise bset goes with "or" and sets those that are 1.
  const Op ops[] = {{"N1#", [](std::uint32_t f, std::uint32_t k) { return f & k; }},
                    {"N3#", [](std::uint32_t f, std::uint32_t k) { return f | k; }},
                    {"N4#", [](std::uint32_t f, std::uint32_t k) { return f ^ k; }},
                    {" bclr ", [](std::uint32_t f, std::uint32_t k) { return f & k; }},
                    {" bset ", [](std::uint32_t f, std::uint32_t k) { return f | k; }}};
  for (const Op& o : ops) {
    const std::uint32_t k = 0x5;
    Bench b;
    RowNode node{placedesc(c.place, kUChar, true, 0), constantdesc(kInt, static_cast<std::int32_t>(k)), c.unit};
    node.left.classword = fieldclass(c.unit, c.p, c.w);
    // The row is made here and not taken from the list, since its parameter text is what tells the
    // expander which operation to write.
    TemplateRow row(0x8D, 0x0F, 0x80, {}, 7, o.param);
    std::optional<std::string> text = bitfieldlogic(b.ctx, node, kAll, row);
    ASSERT_TRUE(text);
    ASSERT_TRUE(expandtmpl(b.ctx, node, *text, kAll));
    LAB_LOAD(run, program(b.ctx, setup(c.place, n, "in2", true) + b.flush() + result(c.place, n)));
    for (std::uint32_t old : kOld) {
      old &= n == 2 ? 0xFFFF : 0xFF;
      run.poke("in2", rtlab::be(old, n));
      ASSERT_TRUE(run.go());
      std::uint32_t field = (old & m) >> c.p;
      // For three bits at position 2 and an old byte of 0x5A the field is 6. 6 & 5 is 4, so the
      // unit becomes 0x42 | 0x10 = 0x52.
      std::uint32_t want = (old & ~m) | ((o.apply(field, k & ((1u << c.w) - 1)) << c.p) & m);
      EXPECT_EQ(rtlab::fromlbe(run.peek("out1", n)), want & (n == 2 ? 0xFFFFu : 0xFFu)) << o.param << " " << *text << " old " << old;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Expanders, Fields, testing::ValuesIn(kFields),
                         [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// The texts the bit forms take: one bset for a single bit, a bset/bclr line per bit for a
// three-bit field, a load, and/or and store when the value's low three bits are all ones.
TEST(Expanders, BitFormsOfConstantAssignment) {
  struct Case {
    int p, w;
    std::int32_t value;
    const char* text;
  };
  // 5 in three bits at position 2 is binary 101, so bits 2 and 4 are set and bit 3 cleared. When
  // all bits of the field are equal one operation does it: ones are put in with 28 (7 << 2), zeros
  // with the complement 227.
  const Case cases[] = {
      {3, 1, 1, " bset 3,BL"},
      {2, 3, 5, " bset 2,BL; bclr 3,BL; bset 4,BL"},
      {2, 3, 7, "Ma BL;N3#28I;Ca BL"},
      {2, 3, 0, "Ma BL;N1#227I;Ca BL"},
  };
  for (const Case& c : cases) {
    Bench b;
    RowNode node{memorydesc(kBits8, "zp", 0, true), constantdesc(kInt, c.value), kBits8};
    node.left.classword = fieldclass(kBits8, c.p, c.w);
    // An expander that gives no text yields "?", which matches no case, so the failure shows as a
    // difference instead of reading an empty optional.
    EXPECT_EQ(bitfieldsetconst(b.ctx, node, kAll, rowlist(RowList::assign)[8]).value_or("?"), c.text);
  }
}

// Structure copies: by bytes up to four in page zero, else an X-counted loop; the copy moves
// every byte and nothing beyond.
TEST(Expanders, BlockCopies) {
  for (std::int32_t length : {1, 2, 4, 6, 8}) {
    for (Place to : {Place::zp, Place::far}) {
      Bench b;
      RowNode node{placedesc(to, kRecord, true, 0), memorydesc(kRecord, "zp2", 0, true), kRecord};
      // The size of the record is kept in the node; the class alone does not tell it.
      node.length = length;
      std::optional<std::string> text = blockcopy(b.ctx, node, kAll, rowlist(RowList::blockcopy)[0]);
      ASSERT_TRUE(text);
      if (to == Place::zp && length == 6) {
        EXPECT_EQ(*text, "Mx #6I;T:Ma R,x;Ca L,x;F4x; bne T");
      }
      ASSERT_TRUE(expandtmpl(b.ctx, node, *text, kAll));
      std::string code;
      // The source bytes are 0x10 to 0x17 and the target is first filled with 0xFF, a value not
      // among them. A byte missed, misplaced or copied beyond the length therefore shows. A keeps
      // 255 through all the stores.
      for (int i = 0; i < 8; ++i) code += "\tlda\t#" + std::to_string(0x10 + i) + "\n\tsta\tzp2+" + std::to_string(i) + "\n";
      code += "\tlda\t#255\n";
      for (int i = 0; i < 8; ++i) code += "\tsta\t" + memoryname(to, true) + "+" + std::to_string(i) + "\n";
      code += b.flush() + result(to, 8);
      // The program makes its own data and needs no input cells, so one run per length and place
      // is enough.
      LAB_LOAD(run, program(b.ctx, code));
      ASSERT_TRUE(run.go());
      std::vector<std::uint8_t> out = run.peek("out1", 8);
      for (int i = 0; i < 8; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], i < length ? 0x10 + i : 0xFF) << *text << " byte " << i;
    }
  }
}

// ---- applying a row ------------------------------------------------------------------------------

// The row found for an assignment of a constant to a one-bit field in page zero is an
// expander's, which writes one bset; an assignment of a place to itself writes nothing.
TEST(Apply, FoundRowsExpandTheirTexts) {
  // Goes the whole way that the other tests take in parts: the query finds the row, and applyrow
  // calls the row's expander and expands the text it returns.
  Bench b;
  RowNode node{memorydesc(kBits8, "zp", 0, true), constantdesc(kInt, 1), kBits8};
  node.left.classword = fieldclass(kBits8, 3, 1);
  RowQuery q;
  q.op = 136;
  q.left = &node.left;
  q.right = &node.right;
  q.nodeclass = kBits8;
  q.leftaccess = accessclass(node.left, false);
  const TemplateRow* row = findrow(b.ctx, q);
  ASSERT_TRUE(row);
  EXPECT_EQ(rowindex(RowList::assign, row), 8);
  ASSERT_TRUE(applyrow(b.ctx, 136, node, *row, kAll));
  EXPECT_EQ(b.flush(), "\tbset\t3,zp\n");

  RowNode same{memorydesc(kUInt, "zp", 0, true), memorydesc(kUInt, "zp", 0, true), kUInt};
  // Here source and target are the same variable. The empty flush also confirms that the bset of
  // the first half is no longer in the buffer.
  ASSERT_TRUE(applyrow(b.ctx, 136, same, rowlist(RowList::assign)[52], kAll));
  EXPECT_EQ(b.flush(), "");
}

// Jump threading and placement: a branch to a block that only jumps goes to the final target,
// a jump to a block not yet placed becomes a fall into it with the block moved behind, and a
// block nobody reaches is not written.
TEST(Flow, ThreadedAndPlaced) {
  FlowGraph g;
  g.blocks = {FlowBlock{"", 0, true, 0, {code(1, " tsta;"), branch(138, 1), branch(139, 3)}},
              FlowBlock{">1", 1, true, 0, {branch(139, 2)}},
              FlowBlock{">2", 1, true, 0, {code(1, " inca;"), FlowItem{kFlowReturn, 0, -1, {}}}},
              FlowBlock{">3", 1, true, 0, {code(1, " deca;"), branch(139, 2)}},
              FlowBlock{">4", 0, true, 0, {code(1, " clra;")}}};
  // Threading comes before placement: the branch to block 1 is moved on to block 2, which leaves
  // block 1 without users, so it drops out of the order. Block 3 follows block 0 and block 2
  // follows block 3, so the jumps of both become falls.
  marklabels(g);
  EXPECT_EQ(g.blocks[0].items[1].target, 2);
  EXPECT_EQ(g.blocks[1].uses, 0);
  EXPECT_EQ(g.order, (std::vector<int>{0, 3, 2}));
  EXPECT_FALSE(g.blocks[4].reachable);
  // Sizes are worked out on the order that marklabels has set, and emitflow writes in that order,
  // so the three calls must come in this sequence.
  shortenbr(g);
  Bench b;
  emitflow(b.ctx, g, " rts;");
  EXPECT_EQ(b.ctx.output, "\ttsta\n\tbeq\tL2\n\tdeca\nL2:\n\tinca\n\trts\n");
}

// Returns of a long epilogue are merged: the first of two, having no label, jumps to the
// second, which gets one; a third jumps back to that label. A jump is no shorter than an
// epilogue of two bytes: those stay. With -v each label line tells its line and offset.
TEST(Flow, ReturnsOfALongEpilogueMerged) {
  FlowItem ret{kFlowReturn, 0, -1, {}};
  // Builds the same three returns for a given epilogue size, since marklabels and shortenbr change
  // the graph they work on. The last numbers of blocks 1 and 2 are the source lines shown with -v.
  auto graph = [&](int epilogue) {
    FlowGraph g;
    g.epilogue = epilogue;
    g.blocks = {FlowBlock{"", 0, true, 0, {code(1, " tsta;"), branch(138, 1), code(1, " inca;"), ret}},
                FlowBlock{">1", 1, true, 0, {code(1, " deca;"), branch(138, 2), code(1, " clra;"), ret}, false, 7},
                FlowBlock{">2", 1, true, 0, {code(1, " clrx;"), ret}, false, 9}};
    marklabels(g);
    return g;
  };
  FlowGraph g = graph(5);
  shortenbr(g);
  // The shared return needs a label, so it has been split off into a block of its own.
  ASSERT_EQ(g.blocks.size(), 4u);
  // Gives the new block a known label, so that the expected text does not depend on the number it
  // was given.
  g.blocks[3].label = ">3";
  Bench b;
  emitflow(b.ctx, g, " rti;");
  EXPECT_EQ(b.ctx.output, "\ttsta\n\tbeq\tL1\n\tinca\n\tbra\tL3\nL1:\n\tdeca\n\tbeq\tL2\n\tclra\nL3:\n\trti\nL2:\n\tclrx\n\tbra\tL3\n");
  Bench v;
  v.ctx.opt.v = 1;
  emitflow(v.ctx, g, " rti;");
  // The offset can be followed by hand: starting at 3, tsta takes 1, beq 2, inca 1 and bra 2,
  // which makes 9.
  EXPECT_NE(v.ctx.output.find("L1:\t\t; line 7, offset 9\n"), std::string::npos) << v.ctx.output;
  g = graph(2);
  shortenbr(g);
  EXPECT_EQ(g.blocks.size(), 3u);
  Bench c;
  emitflow(c.ctx, g, " rts;");
  EXPECT_EQ(c.ctx.output, "\ttsta\n\tbeq\tL1\n\tinca\n\trts\nL1:\n\tdeca\n\tbeq\tL2\n\tclra\n\trts\nL2:\n\tclrx\n\trts\n");
}

// ---- function level -------------------------------------------------------------------------

// Frames and entries of functions of each kind, and the epilogue each return writes: a frame
// left to the linker, one allocated here (public with its function, a static function's its
// unit's own), an interrupt function saving the cells its calls may change and having the
// library keep its work cells, a first argument stored from X:A, the spill cells' equates.
TEST(Function, FramesAndEpilogues) {
  struct Case {
    const char* name;
    std::uint16_t flags;
    bool nsh;
    FrameUse use;
    bool ispublic = true;
  };
  // The same frame use serves four cases, so their differences in the golden come from the flags,
  // the option and whether the function is public.
  FrameUse shared;
  shared.depth = -3;
  shared.argsize = 2;
  FrameUse argument;
  argument.registerargs = 2;
  argument.storeargs = true;
  argument.acell = true;
  FrameUse interrupt;
  interrupt.depth = -1;
  interrupt.call = true;
  interrupt.changedlreg = true;
  FrameUse cells;
  cells.acell = true;
  cells.xcell = true;
  cells.registerbyte = 8;
  const Case cases[] = {
      {"shared", 0, false, shared},
      {"allocated", 0, true, shared},
      {"allocatedstatic", 0, true, shared, false},
      {"noshare", kModNoShare, false, shared},
      {"argument", 0, false, argument},
      {"interrupt", kModInterrupt, false, interrupt},
      {"cells", 0, false, cells},
  };
  std::string text;
  for (const Case& c : cases) {
    Bench b;
    b.ctx.fn.text = std::string("<@") + c.name;
    // The frame's name has to be the function's own with .L added, because the Bench was built for
    // f.
    b.ctx.framename = b.ctx.fn.text + ".L";
    b.ctx.fnflags = c.flags;
    b.ctx.opt.nsh = c.nsh;
    if (c.ispublic) b.ctx.publics.insert(b.ctx.fn.text);
    // The entry code and the frame go to the output at once, while the epilogue is handed back as
    // text. It is written after its size line, so the golden shows the two apart.
    Epilogue epi = genframe(b.ctx, c.use);
    text += "; " + std::string(c.name) + "\n" + b.ctx.output + "; epilogue of " + std::to_string(epi.size) + " bytes\n";
    b.ctx.output.clear();
    emit(b.ctx, epi.text);
    text += b.ctx.output;
  }
  testing_support::expectgolden(text, HC05_TEST_DATA "/golden/templates/frames.s");
}

// ---- rows outside the lists -------------------------------------------------------------------

// The steps of a 16-bit pointer in X with the high-byte cell carry into the cell.
TEST(Direct, PointerStepsCarryIntoTheCell) {
  // The row is held by reference, so a copy of the table entry is not made; by is the step that
  // the row's text must perform.
  struct Step {
    const TemplateRow& row;
    int by;
  };
  const Step steps[] = {{kDirect.increment1, 1}, {kDirect.increment2, 2}, {kDirect.decrement1, -1}, {kDirect.decrement2, -2}};
  for (const Step& s : steps) {
    Bench b;
    RowNode node{registerdesc(kUInt, kLocHX), constantdesc(kInt, s.by), kUInt};
    ASSERT_TRUE(expandtmpl(b.ctx, node, s.row.text, kAll));
    LAB_LOAD(run, program(b.ctx, setup(Place::hx, 2, "in2", true) + b.flush() + result(Place::hx, 2)));
    for (std::int64_t v : edges(kUInt)) {
      run.poke("in2", rtlab::be(static_cast<std::uint32_t>(v), 2));
      ASSERT_TRUE(run.go());
      // The edge values take in the carries: 0xFF + 1 must raise the high-byte cell, 0x100 is
      // lowered through it, and 0xFFFF + 1 wraps to 0.
      EXPECT_EQ(rtlab::fromlbe(run.peek("out1", 2)), static_cast<std::uint32_t>(v + s.by) & 0xFFFF) << s.row.text << " " << v;
    }
  }
}

// Every row used outside the lists assembles and links with the library.
TEST(Direct, RowsAssembleAndLink) {
  const TemplateRow* rows[] = {&kDirect.shiftasmultiply, &kDirect.pairfromcell, &kDirect.pairtocell, &kDirect.argumentpair,
                               &kDirect.argumentmemory, &kDirect.eepromdirect, &kDirect.eeprompointer, &kDirect.eepromword,
                               &kDirect.eepromwordpointer, &kDirect.eepromlong, &kDirect.eepromlongpointer,
                               &kDirect.eepromfloat, &kDirect.eepromfloatpointer};
  Bench b;
  std::string text;
  for (const TemplateRow* row : rows) {
    RowNode node{operandfor(row->left, true), operandfor(row->right, false), static_cast<std::uint8_t>(row->left & 0x0F)};
    // For constraints with 7 in the high four bits the operand is set to a page-zero variable,
    // overriding the choice operandfor made.
    if (row->left >> 4 == 7) node.left = memorydesc(row->left & 0x0F, "zp", 0, true);
    ASSERT_TRUE(expandtmpl(b.ctx, node, row->text, kAll)) << row->text;
    text += b.flush();
  }
  // As with the lists, all rows form one program from one context, so that labels stay distinct
  // and each routine called is declared. It is built but not run.
  rtlab::Program built = rtlab::Lab::get().program(program(b.ctx, text));
  EXPECT_EQ(built.error, "");
}

// ---- comparisons for branches -------------------------------------------------------------------

const ComparisonCase kCompares[] = {
    {"UnsignedCharInAWithMemory", kUChar, Place::a, Place::zp, 0},
    {"UnsignedCharInAWithConstant", kUChar, Place::a, Place::constant, 100},
    {"UnsignedCharInMemoryWithZero", kUChar, Place::zp, Place::constant, 0},
    {"CharInAWithConstant", kChar, Place::a, Place::constant, -100},
    {"CharInMemoryWithMemory", kChar, Place::zp, Place::far, 0},
    {"UnsignedIntMemories", kUInt, Place::zp, Place::far, 0},
    {"UnsignedIntWithConstant", kUInt, Place::zp, Place::constant, 0x1234},
    {"UnsignedIntWithZero", kUInt, Place::far, Place::constant, 0},
    {"IntMemories", kInt, Place::far, Place::zp, 0},
    {"IntWithConstant", kInt, Place::zp, Place::constant, -300},
    {"IntWithZero", kInt, Place::zp, Place::constant, 0},
    {"LongRegisterWithMemory", kLong, Place::lreg, Place::zp, 0},
    {"UnsignedLongRegisterWithMemory", kULong, Place::lreg, Place::far, 0},
};

// Unlike SignedOrder, this uses gencompare, the general entry, and includes equality, unsigned
// classes, comparisons with zero and longs.
class Compares : public testing::TestWithParam<ComparisonCase> {};

// Every relation, compiled into a comparison and a branch, agrees with the host.
TEST_P(Compares, BranchesAgreeWithTheHost) {
  const ComparisonCase& c = GetParam();
  // The relation numbers are the same for signed and unsigned operands; the class in the
  // descriptors must lead gencompare to the right branch. 0x80 against 0x7F is less as char and
  // greater as unsigned char.
  checkrelations(c.sizeclass, c.left, c.right, c.constant, kRelations, edges(c.sizeclass),
                 [](Bench& b, RowNode& node, std::uint8_t kind) { return gencompare(b.ctx, node, kind, kAll); });
}

INSTANTIATE_TEST_SUITE_P(Conditions, Compares, testing::ValuesIn(kCompares),
                         [](const testing::TestParamInfo<ComparisonCase>& info) { return std::string(info.param.name); });

// ---- statements ----------------------------------------------------------------------------------

GenNode leafnode(std::uint8_t c, const char* name) {
  // Level 1 means the contents of the variable.
  GenNode n;
  n.type.classword = c;
  n.name.text = name;
  n.level = 1;
  // Covers both zp and zp2; far is left without the flag and so is reached by a 16-bit address.
  if (std::string(name).starts_with("zp")) n.type.flags = kModZeroPage;
  return n;
}

GenNode constnode(std::uint8_t c, std::int32_t v) {
  // A leaf with a value and no name, at the default level.
  GenNode n;
  n.type.classword = c;
  n.value = v;
  return n;
}

// For operators with two operands; trees with a single operand fill in a GenNode by hand.
GenNode opnode(std::uint16_t op, std::uint8_t c, GenNode l, GenNode r) {
  GenNode n;
  n.op = op;
  n.type.classword = c;
  n.operands = {std::move(l), std::move(r)};
  return n;
}

struct StatementCase {
  const char* name;
  std::uint8_t c;
  // A function and not a finished tree, so that the shared table hands each test a tree of its
  // own.
  std::function<GenNode()> tree;  // zp = f(zp2, far)
  std::function<std::int64_t(std::int64_t, std::int64_t)> host;
};

// The codes 142, 137 and 135 are additions, shifts and divisions in place: they read the target
// too, which the test fills with 0x11 bytes, so their host functions start from 0x1111 or 0x11. In
// the others the target is only written.
const StatementCase kStatements[] = {
    {"IntSum", kInt, [] { return opnode(136, kInt, leafnode(kInt, "zp"), opnode(222, kInt, leafnode(kInt, "zp2"), leafnode(kInt, "far"))); },
     [](std::int64_t a, std::int64_t b) { return a + b; }},
    {"UnsignedProduct", kUInt, [] { return opnode(136, kUInt, leafnode(kUInt, "zp"), opnode(226, kUInt, leafnode(kUInt, "far"), leafnode(kUInt, "zp2"))); },
     [](std::int64_t a, std::int64_t b) { return a * b; }},
    {"IntQuotient", kInt, [] { return opnode(136, kInt, leafnode(kInt, "zp"), opnode(133, kInt, leafnode(kInt, "zp2"), leafnode(kInt, "far"))); },
     [](std::int64_t a, std::int64_t b) { return b == 0 ? -1 : a / b; }},
    {"CharDifferencePlusFive", kUChar, [] {
       return opnode(136, kUChar, leafnode(kUChar, "zp"), opnode(222, kUChar, opnode(216, kUChar, leafnode(kUChar, "zp2"), leafnode(kUChar, "far")), constnode(kUChar, 5)));
     },
     [](std::int64_t a, std::int64_t b) { return a - b + 5; }},
    {"LongSum", kLong, [] { return opnode(136, kLong, leafnode(kLong, "zp"), opnode(222, kLong, leafnode(kLong, "far"), leafnode(kLong, "zp2"))); },
     [](std::int64_t a, std::int64_t b) { return a + b; }},
    {"IntShiftedRight", kInt, [] { return opnode(136, kInt, leafnode(kInt, "zp"), opnode(160, kInt, leafnode(kInt, "zp2"), constnode(kInt, 3))); },
     [](std::int64_t a, std::int64_t) { return a >> 3; }},
    {"IntSumTimesThree", kInt, [] {
       return opnode(136, kInt, leafnode(kInt, "zp"), opnode(226, kInt, opnode(222, kInt, leafnode(kInt, "zp2"), leafnode(kInt, "far")), constnode(kInt, 3)));
     },
     [](std::int64_t a, std::int64_t b) { return (a + b) * 3; }},
    {"IntNegated", kInt, [] {
       GenNode negated;
       negated.op = 108;
       negated.type.classword = kInt;
       negated.operands = {leafnode(kInt, "zp2")};
       return opnode(136, kInt, leafnode(kInt, "zp"), std::move(negated));
     },
     [](std::int64_t a, std::int64_t) { return -a; }},
    {"LongComplemented", kULong, [] {
       GenNode complemented;
       complemented.op = 67;
       complemented.type.classword = kULong;
       complemented.operands = {leafnode(kULong, "far")};
       return opnode(136, kULong, leafnode(kULong, "zp"), std::move(complemented));
     },
     [](std::int64_t, std::int64_t b) { return ~b; }},
    {"IntAddedInPlace", kInt, [] { return opnode(142, kInt, leafnode(kInt, "zp"), opnode(216, kInt, leafnode(kInt, "zp2"), leafnode(kInt, "far"))); },
     [](std::int64_t a, std::int64_t b) { return 0x1111 + a - b; }},
    {"CharShiftedInPlace", kUChar, [] { return opnode(137, kUChar, leafnode(kUChar, "zp"), constnode(kUChar, 2)); },
     [](std::int64_t, std::int64_t) { return 0x11 << 2; }},
    {"UnsignedDividedInPlace", kUInt, [] { return opnode(135, kUInt, leafnode(kUInt, "zp"), leafnode(kUInt, "far")); },
     [](std::int64_t, std::int64_t b) { return b == 0 ? -1 : 0x1111 / b; }},
    {"CharWidenedAndAdded", kInt, [] {
       GenNode widened;
       widened.op = 102;
       widened.type.classword = kInt;
       // The leaf is a char at the address of a word, so it reads the word's first byte, the high
       // one. For the cell 0xABCD that is 0xAB, or -85, which is why the host function shifts by 8
       // before it widens.
       widened.operands = {leafnode(kChar, "zp2")};
       return opnode(136, kInt, leafnode(kInt, "zp"), opnode(222, kInt, std::move(widened), leafnode(kInt, "far")));
     },
     [](std::int64_t a, std::int64_t b) { return static_cast<std::int8_t>(a >> 8 & 0xFF) + b; }},
    {"IntToLongTimesLong", kLong, [] {
       GenNode widened;
       widened.op = 102;
       widened.type.classword = kLong;
       // In the same way this int is the upper half of the long poked into zp2: 0x12345678 gives
       // 0x1234.
       widened.operands = {leafnode(kInt, "zp2")};
       return opnode(136, kLong, leafnode(kLong, "zp"), opnode(226, kLong, std::move(widened), leafnode(kLong, "far")));
     },
     [](std::int64_t a, std::int64_t b) { return static_cast<std::int16_t>(a >> 16 & 0xFFFF) * b; }},
};

void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.name; }

class Statements : public testing::TestWithParam<StatementCase> {};

// An assignment of an expression over two variables, evaluated and stored, gives the host's
// value in the class of the variables.
TEST_P(Statements, AssignmentMatchesTheHost) {
  const StatementCase& c = GetParam();
  Bench b;
  // Evaluates the tree and stores it, leaving the code in the code buffer; the context also notes
  // the library routines, which program() then declares.
  ASSERT_TRUE(genstatement(b.ctx, c.tree()));
  std::string code = b.flush();
  LAB_LOAD(run, program(b.ctx, code));
  int n = bytesof(c.c);
  for (std::int64_t abits : edges(c.c))
    for (std::int64_t bbits : edges(c.c)) {
      std::int64_t a = asclass(abits, c.c), bv = asclass(bbits, c.c);
      // Left out are a zero divisor and -32768 / -1, whose quotient does not fit an int. The tests
      // go by the case's name, so renaming a case in the table drops its exception.
      if (c.name == std::string("IntQuotient") && (bv == 0 || (a == -32768 && bv == -1))) continue;
      if (c.name == std::string("UnsignedDividedInPlace") && bv == 0) continue;
      // The tree names the lab's variables directly, so the values go straight into them and the
      // code needs no loads around it.
      run.poke("zp2", rtlab::be(static_cast<std::uint32_t>(abits), n));
      run.poke("far", rtlab::be(static_cast<std::uint32_t>(bbits), n));
      run.poke("zp", rtlab::be(0x11111111u, n));  // the old value of a compound assignment
      ASSERT_TRUE(run.go());
      std::uint32_t mask = n == 4 ? 0xFFFFFFFFu : (1u << (8 * n)) - 1;
      EXPECT_EQ(rtlab::fromlbe(run.peek("zp", n)), static_cast<std::uint32_t>(c.host(a, bv)) & mask) << code << a << " " << bv;
    }
}

INSTANTIATE_TEST_SUITE_P(Evaluation, Statements, testing::ValuesIn(kStatements),
                         [](const testing::TestParamInfo<StatementCase>& info) { return std::string(info.param.name); });

// ---- a function's flow ---------------------------------------------------------------------------

// zp = zp2 >= far ? zp2 : far as a conditional jump, two assignments, a jump and a return,
// laid out, shortened and written, for signed and unsigned ints and chars.
TEST(Function, LargerOfTwoAsFlowGraph) {
  for (std::uint8_t c : {kInt, kUInt, kChar, kUChar}) {
    Bench b;
    FlowGraph g;
    // The labels >3 and >5 keep clear of L2, the first label a fresh context hands out.
    g.blocks = {FlowBlock{"", 0, true, 0, {}, true}, FlowBlock{">3", 0, true, 0, {}}, FlowBlock{">5", 0, true, 0, {}}};
    // Block 0 jumps to block 1 when zp2 >= far; otherwise it goes on to store far and jumps to the
    // return in block 2. Block 1 stores zp2 and falls into block 2. Equal operands take the jump,
    // where either value would do.
    ASSERT_TRUE(genjump(b.ctx, g, 0, 135, leafnode(c, "zp2"), leafnode(c, "far"), 1));
    ASSERT_TRUE(genexpr(b.ctx, g, 0, opnode(136, c, leafnode(c, "zp"), leafnode(c, "far"))));
    genbranch(g, 0, 2);
    ASSERT_TRUE(genexpr(b.ctx, g, 1, opnode(136, c, leafnode(c, "zp"), leafnode(c, "zp2"))));
    g.blocks[2].items.push_back(FlowItem{kFlowReturn, 0, -1, {}});
    marklabels(g);
    shortenbr(g);
    b.ctx.opt.no = 1;
    emitflow(b.ctx, g, " rts;");
    // emitflow writes to the output and not to the code buffer, so the text is taken from there
    // directly.
    std::string code = b.ctx.output;
    b.ctx.output.clear();
    LAB_LOAD(run, program(b.ctx, code));
    int n = bytesof(c);
    for (std::int64_t abits : edges(c))
      for (std::int64_t bbits : edges(c)) {
        run.poke("zp2", rtlab::be(static_cast<std::uint32_t>(abits), n));
        run.poke("far", rtlab::be(static_cast<std::uint32_t>(bbits), n));
        ASSERT_TRUE(run.go());
        std::int64_t a = asclass(abits, c), bv = asclass(bbits, c);
        EXPECT_EQ(rtlab::fromlbe(run.peek("zp", n)), static_cast<std::uint32_t>(a >= bv ? abits : bbits)) << code << a << " " << bv;
      }
  }
}

}  // namespace
