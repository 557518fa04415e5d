// Expression trees as the generator reads them: the rewrites that bring a tree into the shapes
// the template rows expect, and the panic of an operator on a structure.
#include <gtest/gtest.h>

#include <sstream>

#include "codegen/context.h"
#include "parser/ir/irformat.h"
#include "support/options.h"
#include "support/process.h"

namespace {

using namespace cg05;

// op:class for an operator, name[+offset]:class or #value:class for a leaf.
std::string show(const GenNode& n) {
  std::string cls = ":" + std::to_string(n.type.sizeclass());
  // A named leaf shows its offset only when that is not zero, so the address a with offset 4 in
  // class 5 gives "a+4:5" and with offset 0 gives "a:5".
  if (n.op == 0) return (n.name.chars.empty() ? "#" + std::to_string(n.value) : n.name.chars + (n.value ? "+" + std::to_string(n.value) : "")) + cls;
  std::string s = "(" + std::to_string(n.op) + cls;
  // Operands print in their stored order, so the exact comparison in the tests also catches two
  // sides that changed places.
  for (const GenNode& o : n.operands) s += " " + show(o);
  return s + ")";
}

// Wraps the text in a one-statement module, assembles it and decodes the bytes, so each tree
// reaches readexpr as ir::decode builds it. The checks are EXPECT because ASSERT can only stand in
// a function that returns void; when no record was decoded, the result is an empty node.
ir::Node tree(const std::string& text) {
  std::string bytes, error;
  EXPECT_TRUE(ir::assemble("header 0 0x01 0xff 2 \"cp05\"\nstmt " + text + "\n", bytes, error)) << error;
  ir::File file;
  EXPECT_TRUE(ir::decode(bytes, file, error)) << error;
  return file.records.empty() ? ir::Node{} : file.records[0].fields[0].tree;
}

// Leaves of the cases below.
#define VAR(type, name) "(leaf {" type "} [0 0x81 \"" name "\"] 0 0 1)"
// The value stands in the slot where VAR has 0. The last slot is 0, as in the address leaves of
// the rows, while VAR's 1 marks the value of a variable: 4 plus the address a folds to "a+4", 4
// plus the value of i does not.
#define NUM(type, value) "(leaf {" type "} [0] " value " 0 0)"
// An operand that is not a leaf, for the rows where that decides the order of the sides: i & x * y
// swaps, i & j stays.
#define PRODUCT "(* {int} " VAR("int", "x") " " VAR("int", "y") ")"

// A reordered tree must keep its value: c - d * e in char becomes -(d * e - c), shown as 108
// around 216, and (x * y + 1) + 2 ends as one sum with #3.
TEST(Trees, RewrittenForTheTemplates) {
  const struct {
    const char* name;
    bool nopromote;
    std::string input;
    const char* shape;
  } rows[] = {
      {"a conversion that keeps the size and the promoted class goes", false, "(cvt {char} " VAR("uchar", "u") ")", "u:1"},
      {"a char widened to int is kept: read as an int it would read past its byte", false, "(cvt {int} " VAR("char", "c") ")", "(102:3 c:1)"},
      {"without promotion it stays", true, "(cvt {int} " VAR("char", "c") ")", "(102:3 c:1)"},
      {"a constant takes a class below long", false, "(cvt {uint} " NUM("int", "5") ")", "#5:5"},
      {"but not long", false, "(cvt {long} " NUM("int", "5") ")", "(102:6 #5:3)"},
      {"a truth value is its operand", false, "(test {int} " VAR("int", "i") ")", "i:3"},
      {"a call's bit result is unsigned char", false, "(call0 {bits8 0 0} " VAR("ptr 0x0000", "f") ")", "(105:2 f:5)"},
      {"and: the complex operand goes left", false, "(& {int} " VAR("int", "i") " " PRODUCT ")", "(193:3 (226:3 x:3 y:3) i:3)"},
      {"and: two leaves stay", false, "(& {int} " VAR("int", "i") " " VAR("int", "j") ")", "(193:3 i:3 j:3)"},
      {"char subtraction swaps under a negation", false,
       "(- {char} " VAR("char", "c") " (* {char} " VAR("char", "d") " " VAR("char", "e") "))",
       "(108:1 (216:1 (226:1 d:1 e:1) c:1))"},
      {"int subtraction stays", false, "(- {int} " VAR("int", "i") " " PRODUCT ")", "(216:3 i:3 (226:3 x:3 y:3))"},
      {"an address plus a constant folds", false,
       "(+ {ptr 0x0000} " NUM("int", "4") " (leaf {ptr 0x0000} [0 0x81 \"a\"] 0 0 0))", "a+4:5"},
      {"a variable's value does not", false, "(+ {int} " NUM("int", "4") " " VAR("int", "i") ")", "(222:3 i:3 #4:3)"},
      {"a constant goes right", false, "(+ {int} " NUM("int", "4") " " PRODUCT ")", "(222:3 (226:3 x:3 y:3) #4:3)"},
      {"constants of a sum meet", false, "(+ {int} (+ {int} " PRODUCT " " NUM("int", "1") ") " NUM("int", "2") ")",
       "(222:3 (226:3 x:3 y:3) #3:3)"},
      {"two floats keep the float class", false, "(* {double} " VAR("float", "f") " " VAR("float", "g") ")",
       "(226:9 f:9 g:9)"},
      {"a structure assignment is a block copy", false, "(= {record 6} " VAR("record 6", "s") " " VAR("record 6", "t") ")",
       "(164:14 s:14 t:14)"},
  };
  for (const auto& row : rows) {
    // Each row gets a new context, so that nopromote and whatever readexpr leaves behind do not
    // reach the next row.
    std::ostringstream out, err;
    CgContext ctx(out, err);
    ctx.nopromote = row.nopromote;
    EXPECT_EQ(show(readexpr(ctx, tree(row.input))), row.shape) << row.name;
  }
}

// The parser hands an operator of the higher class its narrower operand as it stands: the
// generator converts it by its own sign first, cuts a wider one to a byte or 16-bit result,
// and gives the two sides of a relation one class.
TEST(Trees, OperandsTakeTheOperatorsClass) {
  // In the shapes, 102 is a conversion node with its target class after the colon. Some leaves
  // change class without one: the unsigned char 200 becomes #200:8, where sign extension would
  // have made it -56, and an int compared with an unsigned becomes i:5.
  const struct {
    const char* name;
    std::string input;
    const char* shape;
  } rows[] = {
      {"long - int widens the int", "(- {long} " VAR("long", "l") " " VAR("int", "i") ")", "(216:6 l:6 (102:6 i:3))"},
      {"int + char widens the char (the sum puts the complex side left)", "(+ {int} " VAR("int", "i") " " VAR("char", "c") ")", "(222:3 (102:3 c:1) i:3)"},
      {"a constant takes the class without code", "(* {ulong} " VAR("ulong", "u") " " NUM("uchar", "200") ")", "(226:8 u:8 #200:8)"},
      {"x -= i widens the right side to x's class", "(-= {long} " VAR("long", "l") " " VAR("int", "i") ")", "(139:6 l:6 (102:6 i:3))"},
      {"a float meets an int", "(+ {float} " VAR("float", "f") " " VAR("int", "i") ")", "(222:9 (102:9 i:3) f:9)"},
      {"a byte sum cuts its int operand", "(+ {uchar} " VAR("uchar", "u") " " VAR("int", "i") ")", "(222:2 (102:2 i:3) u:2)"},
      {"a shift count is cut to a byte, the shifted value widened", "(<< {long} " VAR("int", "i") " " VAR("int", "n") ")",
       "(151:6 (102:6 i:3) (102:2 n:3))"},
      {"a relation widens its narrower side", "(< {int} " VAR("long", "l") " " VAR("int", "i") ")", "(149:3 l:6 (102:6 i:3))"},
      {"a constant that the other side holds takes its class", "(== {int} " VAR("uchar", "u") " " NUM("int", "3") ")",
       "(148:3 u:2 #3:2)"},
      {"int against unsigned compares unsigned", "(< {int} " VAR("int", "i") " " VAR("uint", "u") ")", "(149:3 i:5 u:5)"},
      {"a bit-field in a sum is read into the sum's class", "(+ {uint} " VAR("bits16 4 4", "f") " " NUM("int", "1") ")",
       "(222:5 (102:5 f:4) #1:3)"},
  };
  for (const auto& row : rows) {
    std::ostringstream out, err;
    CgContext ctx(out, err);
    EXPECT_EQ(show(readexpr(ctx, tree(row.input))), row.shape) << row.name;
  }
}

TEST(Trees, OperatorOnAStructurePanics) {
  std::ostringstream out, err;
  CgContext ctx(out, err);
  // Built before the guarded call, so that only readexpr runs under the guard. A panic gives 1
  // there, while a normal return would give the lambda's 0 and fail the test.
  ir::Node sum = tree("(+ {record 6} " VAR("record 6", "s") " " VAR("record 6", "t") ")");
  EXPECT_EQ(support::runguarded([&] {
              readexpr(ctx, sum);
              return 0;
            }),
            1);
  EXPECT_EQ(err.str(), "#error " + support::progname() + ":0\tPANIC! STROP\n");
}

// Both trees share one context, whose output accumulates: f read as a value writes one line, with
// nothing before the colon and an underscore before the name, and the _asm leaf adds none.
TEST(Trees, FunctionValuesMakeCallGraphLines) {
  std::ostringstream out, err;
  CgContext ctx(out, err);
  readexpr(ctx, tree("(= {ptr 0x0000} " VAR("ptr 0x0000", "p") " (leaf {ptr 0x0000} [0 0x84 \"f\"] 0 0 0))"));
  readexpr(ctx, tree("(leaf {ptr 0x0000} [0 0x84 \"_asm\"] 0 0 0)"));
  EXPECT_EQ(ctx.output, "\t.dcall\t\":_f\"\n");
}

TEST(Trees, NodePredicates) {
  // The offset starts at bit 4 of the type word and the width at bit 10, so offset 2 and width 3
  // give 7 << 2 = 0x1C.
  EXPECT_EQ(fieldmask(kBits8 | 2 << 4 | 3 << 10), 0x1Cu);
  EXPECT_EQ(fieldmask(kBits16 | 8 << 4 | 8 << 10), 0xFF00u);
  EXPECT_EQ(fieldmask(kBits32 | 0 << 4 | 32 << 10), 0xFFFFFFFFu);
  // The interrupt flag drops the const and zero page flags but leaves kModAxReg; without it, as
  // the next check shows, both stay.
  EXPECT_EQ(flagsnorm(kModInterrupt | kModConst | kModAxReg | kModZeroPage), kModInterrupt | kModAxReg);
  EXPECT_EQ(flagsnorm(kModConst | kModZeroPage), kModConst | kModZeroPage);
  for (std::uint16_t code : {134, 138, 142, 145, 146}) EXPECT_TRUE(isassignop(code)) << code;
  // 143 and 144 lie between accepted codes, so one range test from 134 to 146 would not do.
  for (std::uint16_t code : {133, 143, 144, 222}) EXPECT_FALSE(isassignop(code)) << code;
  EXPECT_TRUE(isbitfield(kBits8));
  EXPECT_FALSE(isbitfield(kBits32));
  std::ostringstream out, err;
  CgContext ctx(out, err);
  GenNode address = readexpr(ctx, tree("(leaf {ptr 0x0000} [0 0x81 \"a\"] 0 0 0)"));
  GenNode number = readexpr(ctx, tree(NUM("int", "7")));
  GenNode variable = readexpr(ctx, tree(VAR("int", "i")));
  EXPECT_TRUE(isnamedleaf(address) && !isconstleaf(address));
  EXPECT_TRUE(isconstleaf(number) && !isnamedleaf(number));
  // A variable's value has no operator, yet it does not count as a plain leaf.
  EXPECT_FALSE(isplainleaf(variable));
}

}  // namespace
