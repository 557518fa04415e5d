// The output layer and the number helpers in-process: the formatter's control characters and
// conversions, section lines, the packing of floating constants, number and label texts.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <sstream>

#include "codegen/context.h"

namespace {

using namespace cg05;

// The streams must stay declared before ctx, which is initialized from them, because members are
// constructed in the order of their declaration.
struct Context {
  std::ostringstream out, err;
  CgContext ctx{out, err};
};

// Each call has a context of its own, so label numbers start afresh and no unfinished conversion
// passes from one row to the next.
std::string emitted(std::string_view format, std::initializer_list<EmitArg> args = {}) {
  Context c;
  emit(c.ctx, format, args);
  return c.ctx.output;
}

TEST(Emit, ControlCharactersAndConversions) {
  // In the "controls" row $ gives *, < gives _, > gives L, { gives ~ and ~ gives _, while %~ and
  // %% give the bare character and the unknown %z stays whole. In "numbers" %i cuts to 16 signed
  // bits, so 40000 prints as 40000 - 65536 = -25536, and %l keeps -100000.
  const struct {
    const char* name;
    std::string actual;
    const char* expected;
  } rows[] = {
      {"a name drops its class mark", emitted(" lda %p;", {"<@x"}), "\tlda\t_x\n"},
      {"label 9", emitted("%n:;", {9}), "L11:\n"},
      {"label 8, least significant digit first", emitted("%n", {8}), "L01"},
      {"a comment keeps its blanks", emitted("/ Parser %p - %p;", {"V4.8.34", "27 Apr 2010"}), "; Parser V4.8.34 - 27 Apr 2010\n"},
      {"controls", emitted("$<x>{~%~%%%z"), "*_xL~_~%%z"},
      {"a backquote ends the text", emitted("ab`cd;"), "ab"},
      {"verbatim", emitted(" dc.b \"%p\";", {"\x06;$<>/`{~% \x06"}), "\tdc.b\t\";$<>/`{~% \"\n"},
      {"mnemonics", emitted("\x0b" "a #1;\x0e#2;\x09x <y;\x08;"), "\tlda\t#1\n\tcmp\t#2\n\tstx\t_y\n\ttxa\n"},
      {"call", emitted("\x07<@f;"), "\tjsr\t_f\n"},
      {"a branch over a jump", emitted(" beq\x05 <@far;"), "\tbeq\tL2\n\tjmp\t_far\nL2:\n"},
      {"numbers", emitted("%i,%u,%o,%l,%i;", {-1, -1, 8, -100000, 40000}), "-1,65535,10,-100000,-25536\n"},
      {"directives", emitted("%S\"x\";%F;"), "\t.dstring\t\"x\"\n\t.dendfn\t\n"},
      {"a text inside a text", emitted("%p;", {"<^g %n", 1}), "_g\tL1\n"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.name;
}

// The context remembers a % that ends a text, so the u that opens the next text is taken as its
// conversion and prints 7.
TEST(Emit, TrailingPercentTakesTheNextTextsLetter) {
  Context c;
  emit(c.ctx, "x%");
  emit(c.ctx, "u;", {7});
  EXPECT_EQ(c.ctx.output, "x7\n");
}

TEST(Sections, LinesOnFirstUseAndSwitchesAfter) {
  Context c;
  makesections(c.ctx);
  selsection(c.ctx, kSecConst);  // not yet declared
  selsection(c.ctx, kSecData);
  selsection(c.ctx, kSecConst);
  selsection(c.ctx, kSecConst);  // current: nothing
  selsection(c.ctx, kSecBsct);
  selsection(c.ctx, kSecBit);
  // With no section current, selecting the text section has to write a line; here it is the full
  // declaration with "new", as this is its first use.
  c.ctx.current = -1;            // a split function section
  selsection(c.ctx, kSecText);
  EXPECT_EQ(c.ctx.output,
            ".const:\tsection\t.text\n\tswitch\t.data\n\tswitch\t.const\n\tbsct\n.bit:\tsection\t.bsct,bit\n"
            ".text:\tsection\t.text,new\n");
}

TEST(Sections, ConstantsInCodeAndNoBss) {
  Context c;
  // With these options constants share the text section and zeroed data goes to .data, so the two
  // selections leave a single line.
  c.ctx.opt.ct = c.ctx.opt.bss = 1;
  makesections(c.ctx);
  selsection(c.ctx, kSecConst);  // the text section, current already
  selsection(c.ctx, kSecBss);
  EXPECT_EQ(c.ctx.output, "\tswitch\t.data\n");
}

TEST(Routines, DeclaredOnceInReverseOrderOfFirstUse) {
  Context c;
  makesections(c.ctx);
  // A routine's name ends at ; or ?, so the first and third requests both mean c_lmul, which keeps
  // the place of its first use and is declared once.
  needroutine(c.ctx, "lmul;x");
  needroutine(c.ctx, "jltab");
  needroutine(c.ctx, "lmul?");
  needzp(c.ctx, "<@f.L");
  c.ctx.usedh = true;
  putend(c.ctx);
  EXPECT_EQ(c.ctx.output, "\txref.b\tc_h\n\txref\tc_jltab\n\txref\tc_lmul\n\txref.b\t_f.L\n\tend\n");
}

TEST(LongPool, OneLabelPerValue) {
  Context c;
  makesections(c.ctx);
  // Labels advance by two, so the first is 8, octal 10, written backwards as 01, and the second is
  // 10, octal 12, written as 21. The repeated 100000 gets its first label again and adds no line.
  c.ctx.labelcounter = 6;
  EXPECT_EQ(longconst(c.ctx, 100000), ">01");
  EXPECT_EQ(longconst(c.ctx, 0xFFFFFFFF), ">21");
  EXPECT_EQ(longconst(c.ctx, 100000), ">01");
  EXPECT_EQ(c.ctx.poolfloor, 10);
  EXPECT_EQ(c.ctx.output, ".const:\tsection\t.text\nL01:\n\tdc.l\t100000\nL21:\n\tdc.l\t-1\n");
}

TEST(PackReal, SingleAndDoubleWords) {
  const struct {
    double value;
    bool isdouble;
    // The words run from the most significant down, as signed 16-bit values: 0xCCCC appears as
    // -0x3334 and the sign bit alone as -0x8000.
    std::vector<std::int16_t> words;
    bool reported;
  } rows[] = {
      {1.5, false, {0x3FC0, 0}, false},
      {0.1, false, {0x3DCC, -0x3334}, false},        // 0x3DCCCCCC: dropped bits, not rounded
      {0.0, false, {0, 0}, false},
      {-0.0, false, {-0x8000, 0}, false},            // a zero keeps its sign
      {FLT_MAX, false, {0x7F7F, -1}, false},
      {1e-40, false, {0x0001, 0x16C2}, false},       // a single's denormal
      {1e39, false, {0x7F80, 0}, true},              // too large: infinity, reported
      {-1e39, false, {-0x0080, 0}, true},
      {1e-50, false, {0, 0}, true},                  // nothing left: zero, reported
      {-1e-50, false, {-0x8000, 0}, true},
      {HUGE_VAL, false, {0x7F80, 0}, false},
      {1.5, true, {0x3FF8, 0, 0, 0}, false},
      {-2.0, true, {-0x4000, 0, 0, 0}, false},
  };
  for (const auto& row : rows) {
    Context c;
    EXPECT_EQ(packreal(c.ctx, row.value, row.isdouble), row.words) << row.value;
    // The count is compared with a bool, so a reported value must give exactly one error. An
    // infinity passed in is not reported, unlike 1e39, which only becomes one in a single.
    EXPECT_EQ(c.ctx.errors, row.reported) << row.value;
    if (row.reported) {
      EXPECT_NE(c.err.str().find("floating constant out of range: "), std::string::npos);
    }
  }
}

TEST(Numbers, TextsAndLabelNames) {
  // A negative base asks for a signed text: -8 in base -8 is "-10", while the 16-bit pattern of -1
  // in base 10 is "65535".
  EXPECT_EQ(numtext(255, 16), "ff");
  EXPECT_EQ(numtext(-1, -10), "-1");
  EXPECT_EQ(numtext(static_cast<std::uint16_t>(-1), 10), "65535");
  EXPECT_EQ(numtext(0, 0), "0");
  EXPECT_EQ(numtext(-8, -8), "-10");
  // Label names are octal with the lowest digit first: 9 is 11 either way, 8 is 10 and becomes 01,
  // and 65535 is 177777 and becomes 777771.
  EXPECT_EQ(labelname(9), ">11");
  EXPECT_EQ(labelname(8), ">01");
  EXPECT_EQ(labelname(0), ">0");
  EXPECT_EQ(labelname(65535), ">777771");
}

}  // namespace
