// Expressions through the harness: declarations and statements in, folded trees in prefix form
// and diagnostics out (tree text: tests/parser/exprshow.cpp). Tables by rule family: constant
// typing, casts, operand semantics, '&&'/'||', range folding, signed comparison, arithmetic
// rewrites and gathering, pointers, assignments, known values, the parser's grammar and calls,
// 32-bit folding at its edges, and constant expressions in declarations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/parser/cptest.h"
#include "tests/parser/exprshow.h"

namespace {

using cptest::showexpr;

// One table row. The text in statements is parsed by showexpr against some declarations, and the
// printed result must equal expected character for character. Rows are positional aggregates, so a
// row that needs its own declarations but no options writes {} for the options to reach the last
// field, as those in kMixedRanges do.
struct Case {
  // Becomes the last part of the gtest name through casename, so it must be unique within its
  // table and made of letters and digits. Two tables may share a name, as SameOperands does,
  // because each suite has its own prefix.
  const char* name;
  // Every statement ends with ';' and gives one tree line. All statements of a row go through one
  // parser context in order, so what an earlier one assigns can change how a later one folds.
  const char* statements;
  // For each statement, its tree line comes first, then its diagnostics as lines starting with "!
  // ". Messages from the declarations come before the first tree.
  const char* expected;
  // The harness matches these by exact text and sets the named option to 1; "-w" with one digit
  // sets the warning level instead. A name missing from its list has no effect, so a new option
  // must be added there before a row can rely on it.
  std::vector<std::string> options = {};
  // A row's own text replaces kDeclarations rather than adding to it, so it must declare every
  // variable its statements use.
  const char* declarations = nullptr;  // null: kDeclarations
};

// The variables most cases use.
constexpr const char* kDeclarations =
    "int x, y, a, b, c, i, *p, *q; unsigned u; char ch; unsigned char uc; long l; unsigned long ul;"
    "struct { unsigned b1:1; unsigned b3:3; } s; int arr[10]; int @far *fp; int @far *fq;"
    "unsigned char f(void); int k(int); void @nostack g(int, ...); const int ci = 1;";

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Case. Without
// it, gtest would print a parameter as raw bytes in failures and test listings.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// An empty fixture that lets every table of Case rows share the one test body below. Rows can't
// affect each other, since showexpr builds a new parser context and a new diagnostics file on each
// call.
class Trees : public testing::TestWithParam<Case> {};

TEST_P(Trees, FoldAsTheRulesSay) {
  const Case& c = GetParam();
  // The whole text is compared at once, so a missing, extra or reordered diagnostic fails the row
  // just as a wrong tree does. The statements are added to the message because PrintTo shows only
  // the row's name.
  EXPECT_EQ(showexpr(c.declarations ? c.declarations : kDeclarations, c.statements, c.options), c.expected)
      << "statements: " << c.statements;
}

// Gives full names such as ConstantTyping/Trees.FoldAsTheRulesSay/DecimalLimits, so a single row
// can be picked with --gtest_filter instead of by an index that shifts when rows are added.
std::string casename(const testing::TestParamInfo<Case>& info) { return info.param.name; }

// ---- constant typing -----------------------------------------------------------------------

const Case kConstantTyping[] = {
    {"DecimalLimits", "32767; 32768; -32768; -(32768); 65536;", "32767:int\n32768:long\n-32768:int\n-32768:long\n65536:long\n"},
    {"HexAndOctal", "0x8000; 0xFFFF; 037777777777;", "32768:uint\n65535:uint\n4294967295:ulong\n"},
    {"LongLimits", "2147483647; 2147483648; -2147483648; -0x80000000; 4294967295;",
     "2147483647:long\n2147483648:ulong\n-2147483648:long\n-2147483648:long\n4294967295:ulong\n"},
    {"Suffixes", "1u; 70000u; 1l; 1ul; 0x8000u;", "1:uint\n70000:ulong\n1:long\n1:ulong\n32768:uint\n"},
    {"CharacterAndSizeof", "'a'; sizeof(char); sizeof(long); sizeof arr; sizeof @ arr;",
     "97:int\n1:uint\n4:uint\n20:uint\n2:uint\n"},
};
// An int has 16 bits here. Unsuffixed decimals skip uint, so 32768 is a long, while hex 0x8000 is
// a uint. A minus directly before a decimal is typed together with it: -32768 is an int, but
// -(32768) stays a long because the parenthesised constant was already one.
INSTANTIATE_TEST_SUITE_P(ConstantTyping, Trees, testing::ValuesIn(kConstantTyping), casename);

// ---- casts and prefix operators ------------------------------------------------------------

const Case kCasts[] = {
    {"CharOf300", "(char)300; (unsigned char)300;", "44:char\n44:uchar\n"},
    {"CharOf300KeptWithCc", "(char)300;", "300:char\n", {"-cc"}},
    {"FloatTruncatesTowardZero", "(int)3.9; (int)-3.9; (unsigned long)3e9;", "3:int\n-3:int\n3000000000:ulong\n"},
    {"FloatTooLargeWarns", "(long)5e9; (long)-5e9;",
     "-1:long\n! warning: float value too large for integer cast\n-2147483648:long\n! warning: float value too large for integer cast\n",
     {"-w1"}},
    {"FloatTooLargeQuietWithoutWarnings", "(long)5e9;", "-1:long\n"},
    {"IntegerToFloat", "(float)3 / 2; (double)(unsigned char)255;", "1.5:float\n255:float\n"},
    {"NarrowingAnOperatorRetypesIt", "(unsigned char)(a + b); (unsigned char)(x >> 4); (unsigned char)(x & 0x100);",
     "(+:uchar a:int b:int)\n(cvt:uchar (>>:int x:int 4:int))\n0:uchar\n"},
    {"WideningKeepsAConversion", "(int)ch; (unsigned)x;", "(cvt:int ch:char)\n(cvt:uint x:int)\n"},
    {"ConstantAddresses", "(char *)5; (char *)0x1234; (char *)0x12345;", "5:tiny*char\n4660:*char\n9029:*char\n"},
    {"IndirectionThroughConstants", "*(char *)0x10; *(char @far *)0x10; *(const char *)0x10; *p;",
     "*16:char\n(deref:char 16:far*char)\n(deref:char 16:tinyconst*char)\n(deref:int p:*int)\n"},
    {"AddressAndIndirectionCancel", "&*p; *&x; &s.b1;", "p:*int\nx:int\n(addr:*int s:bits8<0,1>)\n! error: invalid address type\n"},
    {"NegateAndComplement", "-x; ~ch; - -x; ~~x; -(a - b);",
     "(neg:int x:int)\n(cvt:int (~:char ch:char))\nx:int\nx:int\n(-:int b:int a:int)\n"},
    {"LogicalNot", "!x; !5; !0; !(x < y);", "(==:int x:int 0:int)\n0:int\n1:int\n(>=:int x:int y:int)\n"},
    {"UnaryPlusPromotes", "+ch; +5;", "(cvt:int ch:char)\n5:int\n"},
};
// 300 is 0x12C, so its low byte gives 44, and -cc keeps 300. 0x12345 is cut to 16 bits, 0x2345 or
// 9029. A sum may be computed directly as uchar because its low byte depends only on the operands'
// low bytes; x >> 4 may not, since bits of the high byte move down into the result, so there the
// conversion stays outside the shift.
INSTANTIATE_TEST_SUITE_P(Casts, Trees, testing::ValuesIn(kCasts), casename);

// Going from a plain to a tiny pointer can lose part of the address, so it is an error unless -np
// is given; the same tree is built either way. Going to a far pointer loses nothing and gives no
// message.
const Case kPointerCasts[] = {
    {"NarrowPointerCast", "(char @tiny *)p;", "(cvt:tiny*char p:*int)\n! error: invalid narrow pointer cast\n"},
    {"NarrowPointerCastAllowed", "(char @tiny *)p;", "(cvt:tiny*char p:*int)\n", {"-np"}},
    {"WideningPointerCast", "(char @far *)p;", "(cvt:far*char p:*int)\n"},
};
INSTANTIATE_TEST_SUITE_P(PointerCasts, Trees, testing::ValuesIn(kPointerCasts), casename);

// ---- range folding and signed comparison ---------------------------------------------------

const Case kRanges[] = {
    {"UnsignedBelowZero", "uc < 0; uc >= 0;",
     "0:int\n! warning: compare out of range\n1:int\n! warning: compare out of range\n", {"-w2"}},
    {"UnsignedBelowZeroAtLevelOne", "uc < 0;", "0:int\n! warning: compare out of range\n", {"-w1"}},
    {"UnsignedBelowZeroQuiet", "uc < 0;", "0:int\n"},
    {"CharEdges", "ch > 127; ch > 126; ch < -128; ch >= -128;", "0:int\n(>:int ch:char 126:int)\n0:int\n1:int\n"},
    {"SideEffectsKeptByComma", "f() == 300; f() != 300;",
     "(,:int (call:uchar &f:*fn()uchar) 0:int)\n(,:int (call:uchar &f:*fn()uchar) 1:int)\n"},
    {"LongAgainstUnsignedConstant", "l < 4294967295; ul >= 0; l < 0;", "(<:int (cvt:ulong l:long) 4294967295:ulong)\n1:int\n(<:int l:long 0:int)\n"},
    {"NormalForms", "x >= 1; u < 1; x <= -1;", "(>:int x:int 0:int)\n(==:int u:uint 0:int)\n(<:int x:int 0:int)\n"},
    {"OneBitCompares", "s.b1 == 1; s.b1 != 1; s.b1 < 1;",
     "(!=:int s:bits8<0,1> 0:int)\n(==:int s:bits8<0,1> 0:int)\n(==:int s:bits8<0,1> 0:int)\n"},
    {"ComparisonWithComparison", "(x < y) == 0; (x < y) != 0; (x < y) == 1; (x < y) < 0; (x < y) <= 1;",
     "(>=:int x:int y:int)\n(<:int x:int y:int)\n(<:int x:int y:int)\n0:int\n1:int\n"},
    {"ConstantsFirstAreMirrored", "3 < x; 3 >= x;", "(>:int x:int 3:int)\n(<=:int x:int 3:int)\n"},
    {"SameOperands", "x == x; x < x; x >= x;", "1:int\n0:int\n1:int\n"},
    {"ConditionalOfConstants", "(ch ? 2 : 3) == 5; (ch ? 2 : 3) == 2; (ch ? 2 : 3) != 3;",
     "0:int\n(!=:int ch:char 0:int)\n(!=:int ch:char 0:int)\n"},
    {"MixedSignEightBit", "ch < uc; ch < ch;", "(<:int (cvt:int ch:char) (cvt:int uc:uchar))\n0:int\n"},
};
// A comparison folds when the operand's type decides it: ch lies in -128..127, so ch > 127 is 0,
// while ch > 126 still depends on ch. f() == 300 can't hold for a uchar, but the call must still
// run, so it becomes the left side of a comma. In (ch ? 2 : 3) == 2 just the true arm matches,
// which leaves ch != 0; with 5 neither arm matches and the result is 0.
INSTANTIATE_TEST_SUITE_P(RangeFolding, Trees, testing::ValuesIn(kRanges), casename);

// The usual conversions come first: a signed operand compared unsigned wraps, so its range
// decides nothing; an unsigned one is compared with the constant as converted.
const Case kMixedRanges[] = {
    {"SignedAgainstUnsigned", "ch <= 19782u; x > 65535u; sc < 3003266472; l < 4294967295; x <= 0u;",
     "(<=:int (cvt:uint ch:char) 19782:uint)\n(>:int (cvt:uint x:int) 65535:uint)\n"
     "(<:int (cvt:ulong sc:char) 3003266472:ulong)\n(<:int (cvt:ulong l:long) 4294967295:ulong)\n"
     "(<=:int (cvt:uint x:int) 0:uint)\n",
     {}, "char ch; int x; signed char sc; long l;"},
    {"UnsignedAgainstWiderConstant", "4294967295 < u; uc >= 4294967295; u <= -1; ul <= -1; ul < -1; 0UL > ul; ul >= 0UL;",
     "0:int\n0:int\n1:int\n1:int\n(<:int ul:ulong -1:int)\n0:int\n1:int\n",
     {}, "unsigned u; unsigned char uc; unsigned long ul;"},
    {"SignedStaysSigned", "ch <= 19782; uc > -1; x <= -1;", "1:int\n1:int\n(<:int x:int 0:int)\n",
     {}, "char ch; unsigned char uc; int x;"},
};
// With ch at -1, ch <= 19782u compares 65535 with 19782 and is false, so the range -128..127 must
// not fold it to 1; against the signed 19782 it does fold. For ul, -1 converts to 4294967295, the
// largest value, so ul <= -1 is 1, but ul < -1 can go either way and stays.
INSTANTIATE_TEST_SUITE_P(MixedRanges, Trees, testing::ValuesIn(kMixedRanges), casename);

// A product or quotient by a power of two is a shift of the operand converted to the result's type.
const Case kWideShifts[] = {
    {"IntTimesUnsigned", "x * 512u;", "(<<:uint (cvt:uint x:int) 9:uint)\n", {}, "int x;"},
    {"CharTimesLong", "33554432L * sc;", "(<<:long (cvt:long sc:char) 25:long)\n", {}, "signed char sc;"},
    {"IntOverUnsignedLong", "x / 2147483648UL;", "(>>:ulong (cvt:ulong x:int) 31:ulong)\n", {}, "int x;"},
};
// 512 is 2 to the 9th, 33554432 to the 25th and 2147483648 to the 31st. The conversion has to come
// before the shift: x at -1 becomes 4294967295, and shifting that right by 31 gives 1, the same as
// the unsigned division. Shifting the 16-bit signed x itself would not.
INSTANTIATE_TEST_SUITE_P(WideShifts, Trees, testing::ValuesIn(kWideShifts), casename);

// Both operands are constants here, so the usual conversions alone decide. In -1 < 1u the -1
// becomes 65535 and the result is 0; in -1 < 1L both are signed and it is 1. A uchar of 200
// promotes to int and so is above -1. Under -sa, -1 no longer equals 0xFFFF but still equals
// 0xFFFFFFFF.
const Case kSignedCompare[] = {
    {"UsualConversions", "-1 < 1u; 1u > -1; -1 == 0xFFFF; 0xFFFF > -1; -1 < 1L; -1 >= 0UL; (unsigned char)200 > -1;",
     "0:int\n0:int\n1:int\n0:int\n1:int\n1:int\n1:int\n"},
    {"ByValueStrict", "-1 < 1u; -1 == 0xFFFF; -1 == 0xFFFFFFFF;", "0:int\n0:int\n1:int\n", {"-sa"}},
    {"FloatingConstants", "1.5 < 2; 2.0 == 2; 3 > 2.5;", "1:int\n1:int\n1:int\n"},
};
INSTANTIATE_TEST_SUITE_P(SignedCompare, Trees, testing::ValuesIn(kSignedCompare), casename);

// ---- '&&', '||' and '?:' -------------------------------------------------------------------

const Case kLogical[] = {
    {"Tables", "(x < y) && (x == y); (x < y) || (x == y); (x >= y) && (x <= y); (x != y) || (x == y);",
     "0:int\n(<=:int x:int y:int)\n(==:int x:int y:int)\n1:int\n"},
    {"ConstantRight", "x && 0; x || 1; f() && 0; x && 1; (x < y) || 0;",
     "0:int\n1:int\n(&&:int (!=:int (call:uchar &f:*fn()uchar) 0:int) 0:int)\n(!=:int x:int 0:int)\n(<:int x:int y:int)\n"},
    {"ConstantLeft", "0 && f(); 1 || f(); 1 && x; 0 || (x < y);", "0:int\n1:int\n(!=:int x:int 0:int)\n(<:int x:int y:int)\n"},
    {"BothConstant", "2 && 3; 0 || 0; 0 && 1;", "1:int\n0:int\n0:int\n"},
    {"SameOperands", "x && x;", "(!=:int x:int 0:int)\n"},
    {"Conditional", "a ? b : c ? x : y; 1 ? x : l; 0 ? x : ch;",
     "(?::int (!=:int a:int 0:int) b:int (?::int (!=:int c:int 0:int) x:int y:int))\n(cvt:long x:int)\n(cvt:int ch:char)\n"},
    {"ConditionalArithmetic", "(ch ? 2 : 3) * 4; (ch ? 8 : 4) / 2;",
     "(?::int (!=:int ch:char 0:int) 8:int 12:int)\n(?::int (!=:int ch:char 0:int) 4:int 2:int)\n"},
    {"ConditionalTests", "!(ch ? 1 : 0); (ch ? 0 : 5) && x;",
     "(==:int ch:char 0:int)\n(&&:int (==:int ch:char 0:int) (!=:int x:int 0:int))\n"},
    {"BitTestThroughShift", "((x & 8) >> 3) == 1 && y; ((x & 8) >> 3) == 0 || y;",
     "(&&:int (!=:int (&:int x:int 8:int) 0:int) (!=:int y:int 0:int))\n"
     "(||:int (==:int (&:int x:int 8:int) 0:int) (!=:int y:int 0:int))\n"},
};
// Which side a constant is on matters: in f() && 0 the call runs before the 0 is seen and must
// stay, while in 0 && f() it never runs and is dropped. An arm that isn't chosen still sets the
// type, so 1 ? x : l gives x converted to long. (x & 8) >> 3 can only be 0 or 1, so comparing it
// with 1 is the same as testing x & 8 for non-zero.
INSTANTIATE_TEST_SUITE_P(Logical, Trees, testing::ValuesIn(kLogical), casename);

// Every pair of comparisons of the same operands joined by '&&' or '||' must keep its truth for
// x below, equal to and above y: the combined result is checked by evaluating it.
TEST(LogicalTables, EveryCombinationKeepsItsTruth) {
  // Six operators on each side and two ways to join them make 72 expressions, each checked for
  // three orders of x and y.
  const char* ops[] = {"<", ">=", ">", "<=", "==", "!="};
  // Evaluates one comparison knowing only how x and y are ordered. Text that matches none of the
  // tests counts as "!=", so a new operator needs its own line here.
  auto holds = [](const std::string& op, int order) {  // order: -1 x < y, 0 equal, 1 x > y
    if (op == "<") return order < 0;
    if (op == ">=") return order >= 0;
    if (op == ">") return order > 0;
    if (op == "<=") return order <= 0;
    if (op == "==") return order == 0;
    return order != 0;
  };
  for (const char* join : {"&&", "||"}) {
    for (const char* left : ops) {
      for (const char* right : ops) {
        std::string text = std::string("(x ") + left + " y) " + join + " (x " + right + " y);";
        // One parse serves all three orders, because the tree can't depend on the run-time values
        // of x and y.
        std::string tree = showexpr("int x, y;", text);
        for (int order = -1; order <= 1; ++order) {
          // The truth of the source text, worked out from the two separate comparisons without
          // looking at the tree.
          bool want = std::string(join) == "&&" ? holds(left, order) && holds(right, order) : holds(left, order) || holds(right, order);
          bool got;
          // Pairs that exclude each other fold to 0, such as x < y && x == y, and pairs that cover
          // every order fold to 1, such as x != y || x == y. The answer is then the same for all
          // three orders.
          if (tree == "0:int\n" || tree == "1:int\n") {
            got = tree[0] == '1';
          } else {
            // The first colon ends the operator's name. In "(<=:int x:int y:int)" it is at index
            // 3, so the two characters from index 1 are "<=".
            std::size_t at = tree.find(':');
            // Reading the operator makes sense only if the tree is a single int comparison with x
            // on the left and y on the right. Anything else ends the whole test here, whereas a
            // wrong truth value below is recorded and the loop goes on.
            ASSERT_EQ(tree.substr(at), ":int x:int y:int)\n") << text << " gave " << tree;
            got = holds(tree.substr(1, at - 1), order);
          }
          EXPECT_EQ(got, want) << text << " gave " << tree << " for order " << order;
        }
      }
    }
  }
}

// ---- arithmetic rewrites and gathering -----------------------------------------------------

const Case kRewrites[] = {
    {"PowersOfTwo", "x * 8; u / 8; x / 8; u % 8; ul / 2;",
     "(<<:int x:int 3:int)\n(>>:uint u:uint 3:uint)\n(/:int x:int 8:int)\n(&:uint u:uint 7:uint)\n(>>:ulong ul:ulong 1:ulong)\n"},
    {"IdentityConstants", "x + 0; x * 1; x * 0; x & -1; x | -1; x ^ -1; x * -1; x % 1;",
     "x:int\nx:int\n0:int\nx:int\n-1:int\n(~:int x:int)\n(neg:int x:int)\n0:int\n"},
    {"WholeMasks", "uc & 0xFF; uc | 0xFF; u ^ 0xFFFF; uc ^ 0xFF; s.b3 & 1; s.b3 & 7;",
     "(cvt:int uc:uchar)\n255:int\n(~:uint u:uint)\n(^:int uc:uchar 255:int)\ns:bits8<1,1>\n(cvt:int s:bits8<1,3>)\n"},
    {"ShiftsOut", "u >> 16; 1 << x; uc << 16;",
     "0:uint\n! warning: shift count out of range\n(<<:int 1:int x:int)\n0:int\n! warning: shift count out of range\n", {"-w2"}},
    {"SameOperands", "x - x; x / x; x ^ x; x | x; x + x; f() - f();",
     "0:int\n1:int\n0:int\nx:int\n(<<:int x:int 1:int)\n(-:int (call:uchar &f:*fn()uchar) (call:uchar &f:*fn()uchar))\n"},
    {"ZeroLeft", "0 / x; 0 - x;", "0:int\n(neg:int x:int)\n"},
    {"Algebra", "x & ~x; x | ~x; ~a & ~b; ~a | ~b; -a + -b; -a * -b; 1 - s.b1; a * b + a * c; (a << 2) | (b << 2);",
     "0:int\n-1:int\n(~:int (|:int a:int b:int))\n(~:int (&:int a:int b:int))\n(neg:int (+:int a:int b:int))\n"
     "(*:int a:int b:int)\n(^:int s:bits8<0,1> 1:int)\n(*:int (+:int b:int c:int) a:int)\n(<<:int (|:int a:int b:int) 2:int)\n"},
    {"Gathering", "(x + 1) + 2; (x << 2) << 3; (x + 2) * 3; (x - 5) + 5; (x + 1) - 3; 5 - (x + 5); 5 - (7 - x); (x * 6) / 3;",
     "(+:int x:int 3:int)\n(<<:int x:int 5:int)\n(+:int (*:int x:int 3:int) 6:int)\nx:int\n(-:int x:int 2:int)\n"
     "(neg:int x:int)\n(+:int x:int -2:int)\n(<<:int x:int 1:int)\n"},
    // '(y * K) / k' gathers only where the product keeps every bit: not through a narrowing
    // cast, and unsigned only where y's range keeps it from wrapping.
    {"GatheringKeepsTheProduct", "(unsigned char)(u * 9) / 3; (u * 9) / 3; (uc * 9u) / 3u; (x * 9) / 3;",
     "(/:int (*:uchar u:uint 9:int) 3:int)\n(/:uint (*:uint u:uint 9:int) 3:int)\n"
     "(*:uint uc:uchar 3:uint)\n(*:int x:int 3:int)\n"},
    // Gathering under '/' only when the product fits the node's type; '*' only on signed types.
    {"GatheringLimits", "(x * 3) * 5; (u * 3) * 5; (x / 300) / 300; (l / 300) / 300; (u / 3) / 5; (u / 300) / 300; (x / 2) / 3;",
     "(*:int x:int 15:int)\n(*:uint (*:uint u:uint 3:int) 5:int)\n(/:int (/:int x:int 300:int) 300:int)\n"
     "(/:long l:long 90000:long)\n(/:uint u:uint 15:uint)\n(/:uint (/:uint u:uint 300:int) 300:int)\n(/:int x:int 6:int)\n"},
    {"ConstantsFolded", "(unsigned char)1 + (unsigned char)2; 7 / 2; -7 % 3; 0xFFFF + 1; 32767 + 1; 1.5 + 2; 2 * 1.5;",
     "3:int\n3:int\n-1:int\n0:uint\n-32768:int\n3.5:float\n3:float\n"},
    {"ZeroDivisorsMarked", "x / 0; x % 0; 1.0 / 0.0; 7 / 0;",
     "(/:int x:int 0:int!zerodiv)\n(%:int x:int 0:int!zeromod)\n(/:float 1:float 0:float!zerodiv)\n(/:int 7:int 0:int!zerodiv)\n"},
    {"ShiftedMasks", "(u >> 4) & 0xF; (u >> 4) & 0xFFF; (uc >> 4) & 0x10;",
     "(cvt:uint (&:uchar (>>:uchar u:uint 4:int) 15:uchar))\n(>>:uint u:uint 4:int)\n0:int\n"},
    {"FloatingOperators", "1.5 % 2; 1.5 << 1; x << 1.5;",
     "(%:float 1.5:float 2:int)\n! error: invalid floating point operation\n(<<:float 1.5:float 1:int)\n! error: invalid floating point operation\n"
     "(<<:int x:int 1.5:float)\n! error: invalid shift count type\n"},
};
// Two divisions join only if the product of the divisors fits the type: 300 * 300 is 90000, too
// big for int but not for long. Signed x / 8 is no shift, since -1 / 8 is 0 but -1 >> 3 is -1. (u
// * 9) / 3 must stay because it can wrap: u at 8000 gives 72000, cut to 6464, then 2154 rather
// than 24000. A uchar times 9 reaches 2295 at most, so that one becomes a product by 3.
INSTANTIATE_TEST_SUITE_P(Rewrites, Trees, testing::ValuesIn(kRewrites), casename);

// ---- 32-bit folding at its edges -----------------------------------------------------------

const Case kEdges[] = {
    {"LowestByMinusOne", "(-2147483647L - 1) / -1; (-2147483647L - 1) % -1;", "-2147483648:long\n0:long\n"},
    {"LowestByMinusOneInBranches", "(ch ? -2147483647L - 1 : 4L) / -1;",
     "(?::long (!=:int ch:char 0:int) -2147483648:long -4:long)\n"},
    {"LowestByMinusOneGathered", "(l * -2147483647L) / -1; (l / -1) / -2147483647L;",
     "(neg:long (*:long l:long -2147483647:long))\n(/:long (neg:long l:long) -2147483647:long)\n"},
    {"WideShiftCounts", "1L << 32; 1L << 33; 0x80000000 >> 31; -8L >> 1; l << 40;",
     "1:long\n2:long\n1:ulong\n-4:long\n0:long\n"},
    {"LowestValueAsAConstantOperand", "ul % 2147483648; ul / 2147483648; s.b3 & 0x7FFFFFFF; (l + 2147483647) + 1;",
     "(&:ulong ul:ulong 2147483647:ulong)\n(>>:ulong ul:ulong 31:ulong)\n(cvt:long s:bits8<1,3>)\n(+:long l:long -2147483648:long)\n"},
    {"FloatBeyondBothEnds", "(unsigned long)1e30; (long)-1e30; (int)-1e30;", "4294967295:ulong\n-2147483648:long\n0:int\n"},
};
// The lowest long divided by -1 would be 2147483648, which no signed 32-bit value holds; it folds
// to the lowest long again, with remainder 0. Constants shift by the count modulo 32, so 1L << 33
// is 2, yet l << 40 folds to 0. (int)-1e30 is first limited to -2147483648, whose low 16 bits are
// 0.
INSTANTIATE_TEST_SUITE_P(Edges, Trees, testing::ValuesIn(kEdges), casename);

// ---- pointers ------------------------------------------------------------------------------

const Case kPointers[] = {
    {"ScaledIndex", "arr + 3; p + x; p + 1; p - 1; 3 + p;",
     "&arr+6:*int\n(+:*int p:*int (<<:int x:int 1:int))\n(+:*int p:*int 2:int)\n(-:*int p:*int 2:int)\n(+:*int p:*int 6:int)\n"},
    {"Differences", "p - q; &arr[5] - &arr[1]; fp - fq;",
     "(/:int (-:int p:*int q:*int) 2:int)\n4:int\n(/:long (-:long fp:far*int fq:far*int) 2:long)\n"},
    {"ConstantOffsetMovesIntoTheAddress", "arr + (i + 2); arr + (i - 1);",
     "(+:*int &arr+4:*int (<<:int i:int 1:int))\n(+:*int &arr-2:*int (<<:int i:int 1:int))\n"},
    {"ConstantAddressChangesSpace", "(char *)0xFF + 1; (char *)0x100 - 1;", "256:*char\n255:tiny*char\n"},
    {"FarIndexOfUnsignedChar", "fp[uc]; fp[x];",
     "(deref:int (+:far*int fp:far*int (<<:uint uc:uchar 1:int)))\n(deref:int (+:far*int fp:far*int (<<:int x:int 1:int)))\n"},
    {"Subscripts", "arr[2]; arr[i]; &arr[2];", "arr+4:int\n(deref:int (+:*int &arr:*int (<<:uchar i:int 1:int)))\n&arr+4:*int\n"},
    {"Errors", "p * 2; 2 - p; p - fp;",
     "(*:*int p:*int 2:int)\n! error: invalid pointer operation\n(-:*int 2:int p:*int)\n! error: invalid pointer operation\n"
     "(/:long (-:long p:*int fp:far*int) 2:long)\n"},
};
// Offsets in trees are in bytes, and an int takes 2: arr + 3 prints as &arr+6. Differences divide
// the other way, so &arr[5] - &arr[1] is (10 - 2) / 2, or 4. A constant in the index moves into
// the address and only i << 1 is left to compute. Constant addresses up to 255 are tiny, so adding
// 1 to 0xFF changes the pointer type as well as the value.
INSTANTIATE_TEST_SUITE_P(Pointers, Trees, testing::ValuesIn(kPointers), casename);

// The array sizes are what matters: t takes 32 bytes, so a byte can hold any offset into it, while
// big takes 400 and needs more than a byte.
const char* const kSmallArrays = "char t[4][8]; int big[200]; int i, j;";
// t[i][j] lies at i * 8 + j, at most 3 * 8 + 7 = 31, so both indexes are cut to uchar and added
// there. The index of big runs up to byte offset 398 and keeps its int type.
const Case kSmallArrayCases[] = {
    {"TwoIndexesMakeOneByteSum", "t[i][j];",
     "(deref:char (+:*char &t:*char[8] (+:uchar (<<:uchar i:int 3:int) (cvt:uchar j:int))))\n", {}, kSmallArrays},
    {"LargeArrayKeepsItsIndex", "big[i];", "(deref:int (+:*int &big:*int (<<:int i:int 1:int)))\n", {}, kSmallArrays},
};
INSTANTIATE_TEST_SUITE_P(SmallArrays, Trees, testing::ValuesIn(kSmallArrayCases), casename);

// ---- assignments ---------------------------------------------------------------------------

const Case kAssignments[] = {
    {"CompoundForms", "x = x + 1; x = 3 * x; x = x - 1; x = 1 - x; x = x / 1;",
     "(+=:int x:int 1:int)\n(*=:int x:int 3:int)\n(-=:int x:int 1:int)\n(=:int x:int (-:int 1:int x:int))\nx:int\n"},
    {"PowersOfTwo", "x *= 8; u /= 4; i /= 4; i /= -1; u /= -1; u %= 8;",
     "(<<=:int x:int 3:int)\n(>>=:uint u:uint 2:int)\n(/=:int i:int 4:int)\n(=:int i:int (neg:int i:int))\n(/=:uint u:uint -1:int)\n"
     "(&=:uint u:uint 7:int)\n"},
    {"ByValue", "x += 0; x *= 0; x %= 1; x |= -1; x += x; x -= x; x /= x; x &= x; x /= 0;",
     "x:int\n(=:int x:int 0:int)\n(=:int x:int 0:int)\n(=:int x:int -1:int)\n(<<=:int x:int 1:int)\n(=:int x:int 0:int)\n"
     "(=:int x:int 1:int)\nx:int\n(/=:int x:int 0:int!zerodiv)\n"},
    {"Lvalues", "(x + 0) = 1; f() = 1; 5 = x; ci = 2; (x) = 1;",
     "(=:int x:int 1:int)\n! error: invalid lvalue\n"
     "(=:uchar (call:uchar &f:*fn()uchar) 1:int)\n! error: invalid lvalue\n"
     "(=:int 5:int x:int)\n! error: invalid lvalue\n(=:int ci:int 2:int)\n! error: const assignment\n(=:int x:int 1:int)\n"},
    {"CastIsNoLvalue", "(char)x = 1;", "(=:char (cvt:char x:int) 1:int)\n! error: invalid lvalue\n"},
    {"ValueOutOfRange", "ch = 300; uc = -1; ch = 127;",
     "(=:char ch:char 300:int)\n! warning: value out of range\n(=:uchar uc:uchar -1:int)\n! warning: value out of range\n"
     "(=:char ch:char 127:int)\n",
     {"-w2"}},
    {"TruncatingAssignment", "ch = l; ch += l; x <<= l; x = ch;",
     "(=:char ch:char l:long)\n! warning: truncating assignment\n(+=:char ch:char l:long)\n! warning: truncating assignment\n"
     "(<<=:int x:int (cvt:int l:long))\n(=:int x:int ch:char)\n",
     {"-w1"}},
    {"PointerTargets", "p = 0; p = &x; p = &ch; p += 2; p -= 0; p *= 2; p = p + 1;",
     "(=:*int p:*int 0:int)\n(=:*int p:*int &x:*int)\n(=:*int p:*int &ch:*char)\n! error: incompatible pointer types\n"
     "(+=:*int p:*int 4:int)\np:*int\n(*=:*int p:*int 2:int)\n! error: incompatible pointer operation\n(+=:*int p:*int 2:int)\n"},
    {"PostfixAndPrefix", "x++; y = x++; ++x; --y;",
     "(+=:int x:int 1:int)\n(=:int y:int (post++:int x:int 1:int))\n(+=:int x:int 1:int)\n(-=:int y:int 1:int)\n"},
    {"ConstantAssignmentInATest", "(x = 5) && y;",
     "(&&:int (!=:int (=:int x:int 5:int) 0:int) (!=:int y:int 0:int))\n! warning: constant assignment in a test\n", {"-w4"}},
};
// x = 3 * x becomes a compound assignment because a product can be swapped; x = 1 - x can't, since
// x is on the wrong side of the minus. A bare x++ turns into += 1, but y = x++ needs the old value
// and keeps post++. Pointer steps are scaled, so p += 2 adds 4. Rejected assignments still print a
// tree, with the error on the next line.
INSTANTIATE_TEST_SUITE_P(Assignments, Trees, testing::ValuesIn(kAssignments), casename);

// ---- known values --------------------------------------------------------------------------

const char* const kTracked = "int x, y, a, b, c, *p; char buf[4]; char *q; char g; int t;";
// The order of statements in a row is part of the test: each assignment may leave a known value
// that a later one folds with. Adding or moving a statement can therefore change the expected text
// of all that follow it.
const Case kKnownValues[] = {
    {"AssignedValueIsUsed", "x = 5; y = x + 1; x += 2; y = x; x++; y = x;",
     "(=:int x:int 5:int)\n(=:int y:int 6:int)\n(+=:int x:int 2:int)\n(=:int y:int 7:int)\n(+=:int x:int 1:int)\n(=:int y:int x:int)\n",
     {}, kTracked},
    {"CompoundValuesFoldOn32Bits", "x = 7; x /= 2; y = x; x = -8; x >>= 1; y = x; x <<= 33; y = x; x %= 0; y = x;",
     "(=:int x:int 7:int)\n(/=:int x:int 2:int)\n(=:int y:int 3:int)\n(=:int x:int -8:int)\n(>>=:int x:int 1:int)\n(=:int y:int -4:int)\n"
     "(<<=:int x:int 33:int)\n(=:int y:int -8:int)\n(%=:int x:int 0:int!zeromod)\n(=:int y:int 0:int)\n",
     {}, kTracked},
    {"AddressTakenStopsTracking", "t = 3; p = &t; t = 4; y = t;",
     "(=:int t:int 3:int)\n(=:*int p:*int &t:*int)\n(=:int t:int 4:int)\n(=:int y:int t:int)\n", {}, kTracked},
    {"ChainedZeroIsSplit", "a = b = 0; y = a + b; a = b = 5; y = a * b;",
     "(,:int (=:int b:int 0:int) (=:int a:int 0:int))\n(=:int y:int 0:int)\n(=:int a:int (=:int b:int 5:int))\n(=:int y:int 25:int)\n",
     {}, kTracked},
    {"AssignmentInAConditionalForgets", "x = 1; y = c ? (x = 2) : 0; y = x;",
     "(=:int x:int 1:int)\n(=:int y:int (?::int (!=:int c:int 0:int) (=:int x:int 2:int) 0:int))\n(=:int y:int x:int)\n", {}, kTracked},
    {"ConditionalOperandMakesUnknown", "x = 1; c && (x = 2); y = x;",
     "(=:int x:int 1:int)\n(&&:int (!=:int c:int 0:int) (!=:int (=:int x:int 2:int) 0:int))\n(=:int y:int x:int)\n", {}, kTracked},
    {"CallForgets", "x = 1; k(); y = x;",
     "(=:int x:int 1:int)\n(call:int &k:*fn()int)\n(=:int y:int x:int)\n", {}, "int x, y; int k(void);"},
    // A store through a pointer may change any variable: nothing known survives it.
    {"StoreThroughAPointerForgets", "buf[0] = 1; buf[1] = 3; *q = 2; g = buf[0]; g = buf[1];",
     "(=:char buf:char 1:int)\n(=:char buf+1:char 3:int)\n(=:char (deref:char q:*char) 2:int)\n(=:char g:char buf:char)\n"
     "(=:char g:char buf+1:char)\n",
     {}, kTracked},
    {"ElementsAreTrackedApart", "buf[0] = 1; buf[1] = 3; g = buf[0] + buf[1];",
     "(=:char buf:char 1:int)\n(=:char buf+1:char 3:int)\n(=:char g:char 4:int)\n", {}, kTracked},
    {"NothingWithCp", "x = 5; y = x;", "(=:int x:int 5:int)\n(=:int y:int x:int)\n", {"-cp"}, kTracked},
    {"StringCharacters", "g = \"abc\"[1] + 0; g = \"abc\"[3] + 0;", "(=:char g:char 98:int)\n(=:char g:char 0:int)\n", {}, kTracked},
};
// In CompoundValuesFoldOn32Bits, 7 / 2 leaves 3, -8 >> 1 leaves -4, and a shift by 33 counts as 1,
// which gives -8. Where c decides whether x = 2 runs, x could be 1 or 2 afterwards, so y = x stays
// a read. Once &t has been taken, even a direct t = 4 is not remembered. "abc"[3] reads the
// terminating zero.
INSTANTIATE_TEST_SUITE_P(KnownValues, Trees, testing::ValuesIn(kKnownValues), casename);

// ---- grammar and calls ---------------------------------------------------------------------

const Case kGrammar[] = {
    {"Grouping", "a - b - c; a = b = c; a ? b , c : y;",
     "(-:int (-:int a:int b:int) c:int)\n(=:int a:int (=:int b:int c:int))\n(?::int (!=:int a:int 0:int) c:int y:int)\n"},
    {"Precedence", "a + b * c; a << b + c; a & b == c; a || b && c;",
     "(+:int (*:int b:int c:int) a:int)\n(<<:int a:int (+:int b:int c:int))\n(&:int (==:int b:int c:int) a:int)\n"
     "(||:int (!=:int a:int 0:int) (&&:int (!=:int b:int 0:int) (!=:int c:int 0:int)))\n"},
    {"CommaDropsWhatHasNoEffect", "(a, b); (x = 1, b);", "b:int\n(,:int (=:int x:int 1:int) b:int)\n"},
    {"MissingOperands", "a + ; (); a ? : b;",
     "a:int\n! error: missing expression\n0:int\n! error: invalid expression\n"
     "(?::int (!=:int a:int 0:int) 0:int b:int)\n! error: missing ? test expression\n"},
    {"Arguments", "k(); k(1, 2); k(p); g(1); h(3);",
     "(call:int &k:*fn()int)\n! error: missing argument\n(call:int &k:*fn()int (arg:? 1:int 2:int))\n! error: too many arguments\n"
     "(call:int &k:*fn()int p:*int)\n! error: incompatible argument type\n(call:void &g:*fn()void 1:int)\n! warning: variable arguments in nostack mode\n"
     "(call:int &h:*fn()int 3:int)\n",
     {"-w3"}},
    {"MissingPrototype", "h(3);", "(call:int &h:*fn()int 3:int)\n! error: missing prototype\n", {"-p"}},
    {"Members", "s.b3; sp->m; sp->n; st.n = 1; f2().n = 1; sp->z;",
     "s:bits8<1,3>\n(deref:int sp:*int)\n(deref:int (+:*int sp:*char 2:int))\n(=:int st+2:int 1:int)\n"
     "(=:int (deref:int (+:*int (addr:*char (call:struct &f2:*fn()struct)) 2:int)) 1:int)\n! error: invalid lvalue\n"
     "(deref:int sp:*int)\n! error: z not a member\n",
     {}, "struct { unsigned b1:1; unsigned b3:3; } s; struct S { int m; int n; } st, *sp; struct S f2(void);"},
    {"SizeofErrors", "sizeof s.b1; sizeof(int x);", "1:uint\n! error: invalid sizeof(type)\n2:uint\n! error: name unexpected in abstract type\n"},
    {"TypedefIsNoValue", "T + 1;", "(+:int T:int 1:int)\n! error: invalid typedef usage\n", {}, "typedef int T;"},
};
// The middle operand of '?:' is a full expression, so a ? b , c : y takes the comma inside, and b
// is dropped for having no effect. '==' binds tighter than '&', so a & b == c compares first. An
// int member n after m sits at byte 2. Errors don't stop the parser: a missing operand or unknown
// member still yields a tree, and the next statement is read.
INSTANTIATE_TEST_SUITE_P(Grammar, Trees, testing::ValuesIn(kGrammar), casename);

// Nesting beyond the parser's bound gives one message, which names the expression as what is
// too deep; the next statement parses as usual.
TEST(Limits, DeepExpressionIsReportedOnceAndTheNextOneParses) {
  // The parentheses are never closed, so the parser has to recover without finding their matching
  // ends.
  std::string deep(300, '(');
  // The operand that was given up shows as 0 in the first tree. The message must come once, not
  // once for each open parenthesis, and y = 2 must be untouched by it.
  EXPECT_EQ(showexpr("int x, y;", "x = " + deep + "1; y = 2;"),
            "(=:int x:int 0:int)\n! error: expression nested too deeply\n(=:int y:int 2:int)\n");
  // The same bound is met while an array size is read. The bracket is then reported as missing,
  // and b is still declared, as its tree shows. Both messages precede the tree because the harness
  // collects them after the declarations.
  EXPECT_EQ(showexpr("int a[" + deep + "1]; int b;", "b;"),
            "! error: expression nested too deeply\n! error: missing ]\nb:int\n");
}

// Each way an expression nests reaches the bound: parentheses (99 pairs are read, 100 are
// not), unary operators, '?:' in a '?:' and assignment chains. Statements nested past it name
// the statement.
TEST(Limits, WhatNestsTooDeeplyIsNamed) {
  // With n copies of an opening and of a closing piece, a case can set the exact nesting depth.
  auto repeat = [](const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
  };
  // Hides the outer Case inside this test; these rows hold the source of a function body and not
  // statements for showexpr.
  struct Case {
    std::string body;
    const char* message;  // null: compiled without a message
  };
  // The pair with 99 and 100 parentheses fixes the exact bound; the other rows go far beyond it.
  // The minus signs are separated by spaces because "--" would be read as one decrement operator.
  // In the '?:' row each new conditional is the true operand of the one before.
  const Case cases[] = {
      {"return " + repeat("(", 99) + "x" + repeat(")", 99) + ";", nullptr},
      {"return " + repeat("(", 100) + "x" + repeat(")", 100) + ";", "expression nested too deeply"},
      {"x = " + repeat("- ", 5000) + "1;", "expression nested too deeply"},
      {"x = " + repeat("x ? ", 300) + "1" + repeat(" : 0", 300) + ";", "expression nested too deeply"},
      {repeat("x = ", 300) + "1;", "expression nested too deeply"},
      {repeat("{", 300) + "x = 2;" + repeat("}", 300), "statement nested too deeply"},
  };
  for (const Case& c : cases) {
    // showexpr reads only expressions as statements, so nested braces and return need a whole
    // function run through the pass.
    cptest::Result r = cptest::runcp05("int main(void) { int x = 1; " + c.body + " return x; }\n", {"-o", "t.ir"});
    if (!c.message) {
      // The message text is cut to 300 characters so that a failure doesn't flood the log.
      EXPECT_EQ(r.status, 0) << r.err.substr(0, 300);
      // The row that fits within the bound has no message to look for, so the checks for a failed
      // run are skipped.
      continue;
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.starts_with("#error cp05 t.c:1")) << r.err.substr(0, 300);
    // The space before and the newline after make the search match the complete message and not a
    // part of a longer one.
    EXPECT_NE(r.err.find(std::string(" ") + c.message + "\n"), std::string::npos) << r.err.substr(0, 300);
    // The body is itself part of a declaration, so the bound could also be blamed on that. The
    // message must name the inner construct that went too deep.
    EXPECT_EQ(r.err.find("declaration nested too deeply"), std::string::npos) << r.err.substr(0, 300);
  }
}

// ---- constant expressions in declarations --------------------------------------------------

struct DeclCase {
  const char* name;
  const char* declarations;
  // May be empty; the expected text is then only what the declarations report.
  const char* statements;
  const char* expected;
};

// A gtest fixture takes one parameter type, so DeclCase rows need their own. Here the declarations
// are under test, and the statements serve to show what was made of them.
class Declarations : public testing::TestWithParam<DeclCase> {};

TEST_P(Declarations, TakeFullConstantExpressions) {
  const DeclCase& c = GetParam();
  // The declarations are always given, with no fallback to kDeclarations, and no options are set.
  EXPECT_EQ(showexpr(c.declarations, c.statements), c.expected);
}

// Sizes reveal the folded values: 4 * 2 + 1 makes a 9 bytes long, and 1 << 3 ints take 16. In the
// enum, C is 7 << 2 | 1, or 29. Field g starts at bit 3, after the three bits of f. x * 0 folds to
// 0 in a statement, but as an array size it is refused, because a dropped variable does not make
// the expression constant; an unused arm of '?:' is allowed.
const DeclCase kDeclCases[] = {
    {"ArraySizes", "char a[sizeof(long) * 2 + (3 > 2 ? 1 : 0)]; int b[1 << 3];", "sizeof a; sizeof b;", "9:uint\n16:uint\n"},
    {"EnumValues", "enum { A = 2 * 3, B, C = B << 2 | 1, D = (A < B) ? -1 : 1 };", "A; B; C; D;", "6:int\n7:int\n29:int\n-1:int\n"},
    {"BitfieldWidths", "struct { unsigned f : 2 + 1; unsigned g : sizeof(char); } s;", "s.f & 7; s.g;",
     "(cvt:int s:bits8<0,3>)\ns:bits8<3,1>\n"},
    {"NotConstant", "int x; int a[x]; int b[(1, 2)];", "", "! error: invalid constant expression\n! error: invalid constant expression\n"},
    {"ZeroDivisorReported", "int a[1 / 0];", "", "! error: zero divide\n"},
    {"DroppedOperandIsNoConstant", "int x; int a[x * 0]; int b[x - x]; int c[+5]; int d[1 ? 2 : x];", "sizeof c; sizeof d;",
     "! error: invalid constant expression\n! error: invalid constant expression\n10:uint\n4:uint\n"},
};
// casename takes the parameter info of a Case, so this table needs its own function to name its
// rows.
INSTANTIATE_TEST_SUITE_P(Constants, Declarations, testing::ValuesIn(kDeclCases),
                         [](const testing::TestParamInfo<DeclCase>& info) { return std::string(info.param.name); });

}  // namespace
