// co05 in-process: every rule fixture under -c -v against its golden (the optimized text and
// the statistics line), and the frame's behaviour: usage, errors, long lines, rule switches,
// the table file and the output file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "optimizer/co05.h"
#include "support/process.h"
#include "tests/common/golden.h"
#include "tests/common/toolrun.h"

namespace {

using testing_support::TempDir;

testing_support::ToolOutcome co05(std::vector<std::string> args) {
  return testing_support::runtool<co05::Co05>("co05", std::move(args));
}

// A unit of generated shape around some instruction lines.
std::string unit(const std::string& body, const std::string& name = "_f") {
  return "\tswitch\t.text\n" + name + ":\nFL:\n" + body + "FL:\n";
}

std::string withfile(TempDir& dir, const std::string& text, const std::string& name = "in.s") {
  testing_support::writefile(dir.file(name), text);
  return dir.file(name);
}

class RuleGolden : public testing::TestWithParam<const char*> {};

TEST_P(RuleGolden, KeptCommentsAndCounts) {
  std::string base = std::string(HC05_TEST_DATA) + "/data/" + GetParam();
  auto run = co05({"-c", "-v", base + ".s"});
  EXPECT_EQ(run.status, 0) << run.err;
  testing_support::expectgolden(run.out + run.err, base + ".out");
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleGolden,
                         testing::Values("A0", "B0", "B0b", "B1", "B1f", "B1q", "B3", "B3b", "B3c", "B4", "C0", "C0b", "C0c", "C1", "F0", "J0", "J2", "L0",
                                         "L1", "L1b", "L2", "L3", "M1", "M2", "M3", "M4", "O0", "P0", "S0", "S2",
                                         "S2b", "S2c", "S3", "S4", "S5", "T0", "T2", "T2b", "T2c", "Z0", "t1"));

// Behaviours named by a body of instructions, the options, the text the output must hold and
// the text it must not.
struct EdgeCase {
  const char* name;
  const char* options;
  const char* body;
  const char* holds;
  const char* lacks;
};

const EdgeCase kEdgeCases[] = {
    {"clear", "", "\tlda\t#0\n\tsta\t_a\n\trts\n", "\tclra\n\tsta\t_a\n", "lda"},
    {"increment", "", "\tlda\t#4\n\tsta\t_a\n\tlda\t#5\n\tsta\t_b\n\trts\n", "\tinca\n\tsta\t_b\n", "#5"},
    {"doubling", "", "\tlda\t#4\n\tsta\t_a\n\tlda\t#8\n\tsta\t_b\n\trts\n", "\tlsla\n\tsta\t_b\n", "#8"},
    {"store twice", "", "\tsta\t_a\n\tsta\t_a\n\trts\n", "\tsta\t_a\n\trts\n", "\tsta\t_a\n\tsta"},
    {"transfer of a load", "", "\tlda\t_m\n\ttax\n\tstx\t_a\n\tclra\n\trts\n", "\tldx\t_m\n\tstx\t_a\n", "tax"},
    {"bit test", "", "\tlda\t12\n\tand\t#8\n\tbeq\tL1\n\tinc\t_a\nL1:\n\tclra\n\trts\n", "\tbrclr\t3,12,L1\n", "and"},
    {"bit test of a page-zero name", "", "\tlda\t_z+1\n\tand\t#1\n\tbne\tL1\n\tinc\t_a\nL1:\n\tclra\n\trts\n",
     "\tbrset\t0,_z+1,L1\n", "and"},
    {"branch chain", "", "\tbeq\tL1\n\tinca\nL1:\n\tbra\tL2\n\tdeca\nL2:\n\tsta\t_a\n\trts\n", "\tbeq\tL2\n", "L1"},
    {"jump out of the unit is not followed", "", "\tbeq\tL1\n\tinca\n\tsta\t_b\n\trts\nL1:\n\tjmp\t_g\n",
     "\tbeq\tL1\n", "beq\t_g"},
    {"branch to the next label", "", "\tinca\n\tbra\tL1\nL1:\n\tsta\t_a\n\trts\n", "\tinca\n\tsta\t_a\n", "bra"},
    {"branch to the next label kept with -dB6", "-dB6", "\tinca\n\tbra\tL1\nL1:\n\tsta\t_a\n\trts\n", "\tbra\tL1\n", ""},
    {"tail call", "", "\tinca\n\tsta\t_a\n\tjsr\t_g\n\trts\n", "\tjmp\t_g\n", "rts"},
    {"tail call at a function end record", "",
     "\tjsr\t_g\n\t.dcall\t\"_f:_g\"\n\t.dquit\t\"a.c~f:1\"\n\t.dendfn\t\"a.c:1-1\"\n\trts\n",
     "\tjsr\t_g\n", "jmp"},
    {"marked return after an endless loop", "", "L1:\n\tinc\t_a\n\tbra\tL1\n\t.dendfn\t\"a.c:1-1\"\n\trts\nVL:\n",
     "\trts\n", ""},
    {"no hint in the output", "", "\tlda\t_a\n\tnoa\n\tjsr\t_g\n\tsta\t_b\n\trts\n", "\tjsr\t_g\n", "noa"},
    {"interrupt mask kept", "", "\tsei\n\tsei\n\tcli\n\trts\n", "\tsei\n\tsei\n\tcli\n", ""},
    {"label and instruction on one line", "", "\tlda\t_n\nLoop: deca\n\tsta\t_a\n\tbne\tLoop\n\trts\n",
     "Loop:\n\tdeca\n", ""},
    {"capitals", "", "\tLDA\t#0\n\tsta\t_a\n\trts\n", "\tclra\n", "LDA"},
    {"table rows keep their label", "", "\tlda\t_a\n\trts\nL12:\n\tdc.w\tL12\n", "L12:\n\tdc.w\tL12\n", ""},
    {"store through X keeps a reload", "", "\tlda\t_a\n\tsta\t_b\n\tstx\t,x\n\tlda\t_a\n\tsta\t_c\n\trts\n",
     "\tstx\t,x\n\tlda\t_a\n", ""},
    {"call keeps a reload", "", "\tlda\t_a\n\tsta\t_b\n\tjsr\t_g\n\tlda\t_a\n\tsta\t_c\n\trts\n",
     "\tjsr\t_g\n\tlda\t_a\n", ""},
    {"read-modify-write keeps a reload", "", "\tlda\t_a\n\tsta\t_b\n\tinc\t_a\n\tlda\t_a\n\tsta\t_c\n\trts\n",
     "\tinc\t_a\n\tlda\t_a\n", ""},
    {"bit operation keeps a fetch", "",
     "\tldx\t_p\n\tlda\t_p+1\n\tsta\tc_h\n\tjsr\tc_getb\n\tbset\t1,_z\n\tldx\t_p\n\tlda\t_p+1\n\tsta\tc_h\n\tjsr\tc_getb\n"
     "\tsta\t_a\n\trts\n",
     "\tbset\t1,_z\n\tldx\t_p\n\tlda\t_p+1\n\tsta\tc_h\n\tjsr\tc_getb\n", ""},
    {"volatile lines stay", "", "\tlda\t_v\nVL:\n\tlda\t_v\nVL:\n\tsta\t_a\n\trts\n", "\tlda\t_v\n\tlda\t_v\n\tsta\t_a\n", "VL:"},
    {"dead write on two paths back goes once", "",
     "\tlda\t_b\n\tsta\t_c\n\tldx\t_x\n\tinca\n\ttstx\n\tbeq\tL1\n\tclr\t_d\nL1:\n\tlda\t_b\n\tsta\t_e\n\trts\n",
     "\tlda\t_b\n\tsta\t_c\n\tldx\t_x\n", "inca"},
    {"load whose flags are read past a transfer stays below its label", "",
     "\tlda\t_m\n\tsta\t_a\n\tldx\t_n\n\tbeq\tL1\n\tinc\t_c\nL1:\n\tlda\t_m\n\ttax\n\tbeq\tL2\n\tinc\t_d\nL2:\n"
     "\tstx\t_e\n\trts\n",
     "L1:\n\tlda\t_m\n\ttax\n", ""},
    {"clear reached back from a jump on the unit's last line", "",
     "\tbra\tL2\nL1:\n\tclrx\n\tstx\t_a\n\trts\nL2:\n\tlda\t_b\n\tclrx\n\tbra\tL1\n", "L1:\n\tstx\t_a\n", ""},
    {"call in a loop keeps the store", "", "\tlda\t_n\nL1:\n\tdeca\n\tsta\t_a\n\tjsr\t_g\n\tbne\tL1\n\trts\n",
     "\tsta\t_a\n\tjsr\t_g\n", ""},
    // F0 at L4 empties L2's block and L2 takes L4's references: both branches before L2 now go
    // to the next line, and B6 at the earlier label takes them away in the same label phase,
    // before the instruction rules (B1) get the first.
    {"branch made next to its label by a later label's rule goes in the same phase", "-c",
     "\tlda\t_a\n\tjbne\tL2\n\tclrx\n\tjbr\tL4\nL2:\n\tclrx\nL4:\n\tstx\t_b\n\trts\n",
     ";***** jbne L2 ***** B6\n", "***** B1"},
    // Flags and registers judged dead over every later reader, not the next line only.
    {"compare with one kept where a jump's target reads the register", "",
     "\ttst\t_c\n\tbeq\tL1\n\tlda\t_b\n\tcmp\t#1\n\tbra\tL2\nL1:\n\tclra\nL2:\n\tsta\t_a\n\trts\n", "\tcmp\t#1\n", "deca"},
    {"shifts kept where a line between them sets the flags read", "",
     "\tlda\t_b\n\tlsra\n\tclr\t_c\n\tlsla\n\tbeq\tL1\n\tinc\t_a\nL1:\n\tsta\t_d\n\trts\n", "\tlsra\n\tclr\t_c\n\tlsla\n", "#254"},
    {"shift and mask kept where a line between them sets the flags read", "",
     "\tlda\t_b\n\tlsra\n\tclr\t_c\n\tand\t#3\n\tbeq\tL1\n\tinc\t_a\nL1:\n\tsta\t_d\n\trts\n", "\tlsra\n\tclr\t_c\n\tand\t#3\n",
     "#6"},
    {"shifts with a line between that leaves the flags become a mask", "",
     "\tlda\t_b\n\tlsra\n\tbset\t1,_z\n\tlsla\n\tsta\t_d\n\trts\n", "\tand\t#254\n", "lsla"},
    {"bit test kept where N is read past the branch", "",
     "\tlda\t12\n\tand\t#8\n\tbeq\tL1\n\tinc\t_a\nL1:\n\tbmi\tL2\n\tinc\t_b\nL2:\n\tclra\n\trts\n", "\tand\t#8\n", "brclr"},
    {"bit branch after setting the bit kept where its C is read at the target", "",
     "\tbset\t1,_z\n\tbrset\t1,_z,L1\n\tinc\t_a\nL1:\n\tbcs\tL2\n\tinc\t_b\nL2:\n\tclra\n\trts\n", "\tbrset\t1,_z,L1\n", ""},
    {"bit branch after setting the bit kept where its C is read after it", "",
     "\tbset\t1,_z\n\tbrclr\t1,_z,L1\n\tbcc\tL2\n\tinc\t_a\nL1:\n\tinc\t_b\nL2:\n\tclra\n\trts\n", "\tbrclr\t1,_z,L1\n", ""},
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class EdgeCases : public testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeCases, Output) {
  const EdgeCase& c = GetParam();
  TempDir dir;
  std::vector<std::string> args;
  if (*c.options) args.push_back(c.options);
  args.push_back(withfile(dir, "\txref.b\t_z\n" + unit(c.body)));
  auto run = co05(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(c.holds), std::string::npos) << run.out;
  if (*c.lacks) {
    EXPECT_EQ(run.out.find(c.lacks), std::string::npos) << run.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, EdgeCases, testing::ValuesIn(kEdgeCases), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

// Objects that equates place at one address share their bytes under other names: a store to
// one, by a bit name, a byte of a word, or the number itself, ends what a register holds of
// another at that byte; a store to another byte does not.
TEST(Flow, NamesOfOneAbsoluteByteAreOnePlace) {
  const std::string equates = "_AR:\tequ\t24\n_AB0:\tequ\t24:0\n_AW:\tequ\t26\n_AWH:\tequ\t26\n_AWL:\tequ\t27\n";
  struct Case {
    const char* body;
    const char* holds;
  };
  const Case cases[] = {
      {"\tlda\t#255\n\tsta\t_AR\n\tbset\t_AB0\n\tlda\t_AR\n\tsta\t_b\n\trts\n", "\tbset\t_AB0\n\tlda\t_AR\n"},
      {"\tlda\t#255\n\tsta\t_AR\n\tbrclr\t_AB0,L1\n\tbclr\t_AB0\nL1:\n\tlda\t_AR\n\tsta\t_b\n\trts\n", "L1:\n\tlda\t_AR\n"},
      {"\tlda\t_AW+1\n\tsta\t_b\n\tinc\t_AWL\n\tlda\t_AW+1\n\tsta\t_c\n\trts\n", "\tinc\t_AWL\n\tlda\t_AW+1\n"},
      {"\tldx\t_AWH\n\tstx\t_b\n\tclr\t_AW\n\tldx\t_AWH\n\tstx\t_c\n\trts\n", "\tclr\t_AW\n\tldx\t_AWH\n"},
      {"\tlda\t_AR\n\tsta\t_b\n\tclr\t24\n\tlda\t_AR\n\tsta\t_c\n\trts\n", "\tclr\t24\n\tlda\t_AR\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    auto run = co05({withfile(dir, equates + unit(c.body))});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.holds), std::string::npos) << run.out;
  }
  // Another byte leaves the register's value standing: the second load goes.
  TempDir dir;
  auto run = co05({withfile(dir, equates + unit("\tlda\t_AR\n\tsta\t_b\n\tclr\t_AWL\n\tlda\t_AR\n\tsta\t_c\n\trts\n"))});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\tclr\t_AWL\n\tsta\t_c\n"), std::string::npos) << run.out;
}

// The backward search keeps at most 16 branches open: a label with 17 references stops it.
TEST(Flow, SeventeenReferencesStopTheBackwardSearch) {
  for (int refs : {16, 17}) {
    TempDir dir;
    std::string body;
    for (int i = 0; i < refs; ++i) body += "\tlda\t_m\n\tbeq\tL1\n\tinc\t_c\n";
    body += "L1:\n\tlda\t_m\n\tsta\t_a\n\tclra\n\trts\n";
    auto run = co05({"-dM3", withfile(dir, unit(body))});  // M3 searches each reference alone
    bool kept = run.out.find("L1:\n\tlda\t_m\n") != std::string::npos;
    EXPECT_EQ(kept, refs == 17) << refs << "\n" << run.out;
  }
}

// A label keeps every reference, however many: a long function's 1,200 conditional branches
// to one label (C's gotos to one place) are no "bad branch label", and the jump after them is
// still one within the unit: it goes as a jump to the next line, and A stays live at the label.
TEST(Flow, LabelsKeepEveryReference) {
  TempDir dir;
  std::string body;
  for (int i = 0; i < 1200; ++i) body += "\tlda\t_m\n\tcmp\t#" + std::to_string(i % 200) + "\n\tbeq\tL1\n";
  body += "\tlda\t_k\n\tjbr\tL1\n\tclra\nL1:\n\tsta\t_a\n\trts\n";
  auto run = co05({withfile(dir, unit(body))});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\tlda\t_k\nL1:\n\tsta\t_a\n"), std::string::npos) << run.out.substr(run.out.size() - 200);
}

// What runs before the function's entry label (top-level #asm text ending in a return, a jump,
// a load) and before a label of #asm text inside the function (VL:, an entry that other code
// calls, or one that an #asm branch names) is not known: no rule takes the lines above such a
// label, or its one branch, for every way into it. Each rule that walks back across a label,
// or takes a label as entered from its one branch, kept the lines it took away here; so does
// a walk back across a line of #asm text that co05 does not read as an instruction.
TEST(Flow, LabelsEnteredFromOutsideTheUnitStopTheWalks) {
  struct Case {
    const char* rule;
    const char* before;  // lines before the unit's opening mark
    const char* body;
    const char* holds;
    const char* lacks;
  };
  const Case cases[] = {
      {"L1", "\trts\n", "\tlda\t_m\n\tsta\t_a\n\trts\n", "_f:\n\tlda\t_m\n", ""},
      {"L1", "\tlda\t_m\n", "\tlda\t_m\n\tsta\t_a\n\trts\n", "_f:\n\tlda\t_m\n", ""},
      {"L1", "\trts\n_t:\tdc.b\t1,2\n", "\tlda\t_m\n\tsta\t_a\n\trts\n", "_f:\n\tlda\t_m\n", ""},
      {"t1", "\trts\n", "\ttst\t_m\n\tbeq\tL1\n\tinc\t_a\nL1:\n\trts\n", "_f:\n\ttst\t_m\n", ""},
      {"L1", "", "\tlda\t_m\n\tsta\t_a\nL9:\nVL:\n\tlda\t_m\n\tsta\t_b\n\trts\n", "L9:\n\tlda\t_m\n", ""},
      {"L1", "", "\tlda\t_m\n\tsta\t_a\n\tbra\tL9\nVL:\nL9:\nVL:\n\tlda\t_m\n\tsta\t_b\n\trts\n", "L9:\n\tlda\t_m\n", ""},
      {"S2", "", "\tlda\t_m\n\tsta\t_a\n\tbeq\tL9\n\tsta\t_a\nL9:\nVL:\n\tinc\t_c\n\trts\n", "L9:\n\tinc\t_c\n", "L9:\n\tsta"},
      {"Z0", "", "\tlda\t_m\n\tbeq\tL9\n\tinc\t_a\n\trts\nL9:\nVL:\n\tclra\n\tsta\t_b\n\trts\n", "L9:\n\tclra\n", ""},
      {"M2", "", "\ttst\t_m\n\tbeq\tL9\n\ttax\n\tstx\t_a\n\trts\nL9:\nVL:\n\ttax\n\tstx\t_b\n\trts\n", "L9:\n\ttax\n", ""},
      {"S4", "", "\tlda\t_m\n\tcmp\t_n\n\tbhi\tL9\n\tsub\t_n\n\tsta\t_a\n\trts\nL9:\nVL:\n\tsub\t_n\n\tsta\t_b\n\trts\n",
       "L9:\n\tsub\t_n\n", ""},
      {"C0", "", "\tclra\n\tbra\tL9\nVL:\n\trts\nVL:\nL9:\nVL:\n\tora\t_m\n\tsta\t_a\n\trts\n", "\tclra\n", ""},
      {"B2", "", "\tlda\t_m\n\tsta\t_a\n\trts\nL9:\nVL:\n\tinc\t_b\n\trts\n", "L9:\n\tinc\t_b\n", ""},
      {"S5", "", "\tldx\t#4\nL9:\nVL:\n\tlda\t_m\n\tsta\t_a\n\tdecx\n\tbne\tL9\n\tclra\n\trts\n", "\tsta\t_a\n\tdecx\n", ""},
      // A line of #asm text co05 does not read (data, a macro) may be code: lda #7 here.
      {"L1", "", "\tlda\t#5\n\tsta\t_a\n\tdc.b\t$A6,7\nVL:\n\tlda\t#5\n\tsta\t_b\n\trts\n", "\tdc.b\t$A6,7\n\tlda\t#5\n", ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    auto run = co05({withfile(dir, std::string(c.before) + unit(c.body))});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.holds), std::string::npos) << c.rule << "\n" << run.out;
    if (*c.lacks) {
      EXPECT_EQ(run.out.find(c.lacks), std::string::npos) << c.rule << "\n" << run.out;
    }
  }
}

// Every number a rule reads from operand text is read checked: one too large for a long, or
// a sign with no number before it, is no number, and the line stays as written. Each of these
// ended co05 by an uncaught exception or an overflow, the first ones leaving the new output
// file beside the target.
struct NumberCase {
  const char* name;
  const char* before;  // lines before the unit
  std::string body;
  const char* holds;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

std::string lines(const char* line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

const NumberCase kNumberCases[] = {
    {"bit test of a number too large", "", "\tlda\t99999999999999999999\n\tand\t#8\n\tbeq\tL1\n\tinc\t_a\nL1:\n\tclra\n\trts\n",
     "\tlda\t99999999999999999999\n\tand\t#8\n"},
    {"bit test of a sign alone", "", "\tlda\t+5\n\tand\t#8\n\tbeq\tL1\n\tinc\t_a\nL1:\n\tclra\n\trts\n", "\tlda\t+5\n\tand\t#8\n"},
    {"bit test of an equate too large", "_big:\tequ\t-99999999999999999999\n",
     "\tlda\t_big\n\tand\t#8\n\tbeq\tL1\n\tinc\t_a\nL1:\n\tclra\n\trts\n", "\tlda\t_big\n\tand\t#8\n"},
    {"clear stored to a number too large", "", "\tclra\n\tsta\t99999999999999999999\n\tclra\n\trts\n",
     "\tsta\t99999999999999999999\n"},
    {"load counted from the largest number", "", "\tlda\t#9223372036854775807\n\tinca\n\tsta\t_a\n\tlda\t#5\n\tsta\t_b\n\trts\n",
     "\tlda\t#5\n"},
    {"mask shifted by seventy", "", "\tlda\t_a\n\tand\t#3\n" + lines("\tlsla\n", 70) + "\tsta\t_b\n\trts\n", "\tand\t#3\n\tlsla\n"},
    {"offset past the largest equate", "_AR:\tequ\t9223372036854775807\n",
     "\tlda\t_AR+5\n\tsta\t_b\n\tclr\t_AR\n\tlda\t_AR+5\n\tsta\t_c\n\trts\n", "\tclr\t_AR\n\tsta\t_c\n"},
};

class Numbers : public testing::TestWithParam<NumberCase> {};

TEST_P(Numbers, AreReadChecked) {
  const NumberCase& c = GetParam();
  TempDir dir;
  auto run = co05({"-o", dir.file("out.s"), withfile(dir, c.before + unit(c.body))});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string out = testing_support::readtext(dir.file("out.s"));
  EXPECT_NE(out.find(c.holds), std::string::npos) << out;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 2)
      << "only the input and the output";
}

INSTANTIATE_TEST_SUITE_P(Operands, Numbers, testing::ValuesIn(kNumberCases), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

// A conditional branch in text that co05 does not optimize (before a function's opening
// mark, between functions, after the last, a file without marks, a function's own #asm line)
// to a label of such text: accepted and left as written, every line as it stood; what it may
// read where it goes (A here, cleared before it) stays. Each ended the run with "bad branch
// label".
TEST(Flow, BranchesToLabelsOutsideTheUnitStayAsWritten) {
  const std::string loop = "_count5:\n\tclra\nLp:\n\tinca\n\tcmp\t#5\n\tbne\tLp\n\trts\n";
  const std::string bits = "_wait:\n\tbrclr\t0,_z,_wait\n\tbrset\t1,_z,Lw\n\tinc\t_z\nLw:\n\trts\n";
  const std::string f = unit("\tlda\t#1\n\tsta\t_a\n\trts\n");
  struct Case {
    const char* name;
    std::string in;
    std::string holds;  // the whole output when empty
  };
  const Case cases[] = {
      {"loop before a function", "\tswitch\t.text\n" + loop + f, ""},
      {"loop between functions", f + loop + unit("\tclra\n\tsta\t_b\n\trts\n", "_g"), ""},
      {"loop after the last function", f + loop, ""},
      {"loop in a file without marks", loop, ""},
      {"bit branches before a function", "\tswitch\t.text\n" + bits + f, ""},
      {"bit branches after the last function", f + bits, ""},
      {"branch of a function's #asm line to a label before it", loop + unit("\tclra\n\tbne\tLp\nVL:\n\tlda\t#3\n\tsta\t_a\n\trts\n"),
       "\tclra\n\tbne\tLp\n\tlda\t#3\n"},
      {"bit branch of a function's #asm line to a label after it", unit("\tclra\n\tbrset\t0,_z,_wait\nVL:\n\tlda\t#3\n\tsta\t_a\n\trts\n") + bits,
       "\tclra\n\tbrset\t0,_z,_wait\n\tlda\t#3\n"},
      {"branch of a function's line under -ga to a label before it", loop + unit("\tclra\n\tbeq\tLp\n\tlda\t#3\n\tsta\t_a\n\trts\n"),
       "\tclra\n\tbeq\tLp\n\tlda\t#3\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    auto run = co05({withfile(dir, "\txref.b\t_z\n" + c.in)});
    ASSERT_EQ(run.status, 0) << c.name << "\n" << run.err;
    if (c.holds.empty()) {
      std::string expected = "\txref.b\t_z\n" + c.in;
      for (const char* mark : {"FL:\n", "VL:\n"})
        for (std::size_t at; (at = expected.find(mark)) != std::string::npos;) expected.erase(at, 4);
      std::string out = run.out;
      const std::string banner = "; Optimizer V4.3.2 - 29 Apr 2010\n";  // after the third text line
      if (std::size_t at = out.find(banner); at != std::string::npos) out.erase(at, banner.size());
      EXPECT_EQ(out, expected) << c.name;
    } else {
      EXPECT_NE(run.out.find(c.holds), std::string::npos) << c.name << "\n" << run.out;
    }
  }
}

TEST(Frame, NoFilePrintsUsageAndFails) {
  for (auto args : {std::vector<std::string>{}, std::vector<std::string>{"-c"}}) {
    auto run = co05(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("usage: co05 [options] file"), std::string::npos) << run.err;
  }
}

TEST(Frame, FatalErrors) {
  TempDir dir;
  auto missing = co05({dir.file("none.s")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "co05: can't open " + dir.file("none.s") + "\n");

  // A conditional branch that names no label at all.
  auto badlabel = co05({withfile(dir, unit("\tbne\n\trts\n"))});
  EXPECT_EQ(badlabel.status, 1);
  EXPECT_EQ(badlabel.err, "co05: bad branch label : line 4 of " + dir.file("in.s") + "\n");

  withfile(dir, "L1:\n\tbne\tL1\n");
  auto sameio = co05({"-o", dir.file("in.s"), dir.file("in.s")});
  EXPECT_EQ(sameio.status, 1);
  EXPECT_EQ(testing_support::readfile(dir.file("in.s")), "L1:\n\tbne\tL1\n");
}

TEST(Frame, LongLinesAreReadWholeOrRefused) {
  TempDir dir;
  std::string longest = "; " + std::string(508, 'x');  // 510 characters
  auto kept = co05({withfile(dir, longest + "\n" + unit("\trts\n"))});
  EXPECT_EQ(kept.status, 0);
  EXPECT_EQ(kept.out.substr(0, longest.size() + 1), longest + "\n");

  auto refused = co05({"-o", dir.file("out.s"), withfile(dir, "\trts\n" + longest + "y\n")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "co05: line longer than 510 characters: line 2 of " + dir.file("in.s") + "\n");
  EXPECT_EQ(support::pathkind(dir.file("out.s")), support::PathKind::missing);
}

// The input is read a block at a time: lines that run across the blocks' borders, with a
// carriage return before their newline or none at the end, come out whole, and a line too
// long across a border is refused with its number.
TEST(Frame, LinesAcrossReadBlocksComeOutWhole) {
  TempDir dir;
  std::string in, expected;
  for (int i = 0; in.size() < 200000; ++i) {
    std::string line = "; " + std::string(static_cast<std::size_t>(i * 37 % 500 + 1), static_cast<char>('a' + i % 26));
    in += line + (i % 3 ? "\n" : "\r\n");
    expected += line + "\n";
  }
  in += unit("\tlda\t#0\n\tsta\t_a\n\trts\n") + "; the last line";
  expected += "\tswitch\t.text\n_f:\n\tclra\n\tsta\t_a\n\trts\n; the last line\n";
  auto run = co05({"-o", dir.file("out.s"), withfile(dir, in)});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string out = testing_support::readtext(dir.file("out.s"));
  const std::string banner = "; Optimizer V4.3.2 - 29 Apr 2010\n";
  if (std::size_t at = out.find(banner); at != std::string::npos) out.erase(at, banner.size());
  std::size_t differ = std::mismatch(out.begin(), out.end(), expected.begin(), expected.end()).first - out.begin();
  EXPECT_TRUE(out == expected) << "first difference at byte " << differ << " of " << expected.size() << ": \""
                               << out.substr(differ, 40) << "\"";

  std::string longline = std::string(65530, '\n') + "; " + std::string(600, 'x') + "\n";
  auto refused = co05({"-o", dir.file("out.s"), withfile(dir, longline + unit("\trts\n"))});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "co05: line longer than 510 characters: line 65531 of " + dir.file("in.s") + "\n");
}

// A NUL byte would end its line for the assembler and drop what follows it unseen: the line
// is refused, as one too long is, in the input and in the table file.
TEST(Frame, NulByteIsRefused) {
  TempDir dir;
  const std::string nul(1, '\0');
  auto refused = co05({"-o", dir.file("out.s"), withfile(dir, unit("\tlda\t#1\n" + nul + "\tnop\n\trts\n"))});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "co05: bad character \\x00: line 5 of " + dir.file("in.s") + "\n");
  EXPECT_EQ(support::pathkind(dir.file("out.s")), support::PathKind::missing);
  std::string table = withfile(dir, "R_f:\n\tjmp\t_f" + nul + "\n", "tab.s");
  refused = co05({"-t", table, withfile(dir, unit("\trts\n"))});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "co05: bad character \\x00: line 2 of " + table + "\n");
}

TEST(Frame, DisableSwitchesTakeEitherCase) {
  TempDir dir;
  std::string in = withfile(dir, unit("\tlda\t#0\n\tsta\t_a\n\tclra\n\ttsta\n\tbeq\tL1\n\tinca\nL1:\n\tsta\t_b\n\trts\n"));
  auto all = co05({in});
  EXPECT_EQ(all.out.find("lda\t#0"), std::string::npos) << all.out;
  for (const char* off : {"-dL0", "-d l0,b1"}) {
    auto run = co05({off, in});
    EXPECT_NE(run.out.find("\tlda\t#0\n"), std::string::npos) << off << "\n" << run.out;
  }
  // -dT5 stops both rules of that id: the test before the branch stays.
  auto t5 = co05({"-dT5Z0T0", in});
  EXPECT_NE(t5.out.find("\ttsta\n\tbeq\tL1\n"), std::string::npos) << t5.out;
}

// Without markers nothing is a unit the rules may change.
TEST(Frame, NoMarkersNoChange) {
  TempDir dir;
  const std::string text = "\tswitch\t.text\n_f:\n\tlda\t#0\n\tsta\t_a\n\tlda\t#0\n\tjmp\tL1\nL1:\n\trts\n";
  auto run = co05({withfile(dir, text)});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, text);
}

TEST(Frame, JumpFormsAreWrittenAsBranches) {
  TempDir dir;
  auto run = co05({"-dB1B2", withfile(dir, unit("\tjbne\tL1\n\tjbr\tL2\nL1:\n\tinca\nL2:\n\trts\n"))});
  EXPECT_NE(run.out.find("\tbne\tL1\n\tbra\tL2\n"), std::string::npos) << run.out;
}

TEST(Frame, TableEntriesAreDeclaredOnce) {
  TempDir dir;
  withfile(dir, ";\tJUMP TABLE FOR 68HC05\nR_g:\n\tjmp\t_g\n;\n\txdef\tR_g\n\txref\t_g\t; 2\n\tend\n", "tab.s");
  std::string in = withfile(dir, unit("\tjsr\t_g\n\tinca\n\tjsr\t_h\n\tsta\t_x\n\trts\n") + unit("\tjsr\t_g\n\tinca\n\trts\n", "_k"));
  auto run = co05({"-t", dir.file("tab.s"), in});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\tjsr\tR_g\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\tjsr\t_h\n"), std::string::npos);
  std::size_t first = run.out.find("\txref.b\tR_g\n");
  ASSERT_NE(first, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("\txref.b\tR_g\n", first + 1), std::string::npos);
}

// An entry names a public function of the program: a unit's calls of a function it defines
// without xdef (a static function, whose name another unit's public function may share) stay
// calls of its own; calls of its public functions and of other units' go through the entries.
TEST(Frame, TableEntriesLeaveTheUnitsStaticFunctions) {
  TempDir dir;
  withfile(dir, "R_g:\n\tjmp\t_g\nR_h:\n\tjmp\t_h\nR_k:\n\tjmp\t_k\n;\n\txdef\tR_g\n\txref\t_g\t; 2\n\tend\n", "tab.s");
  std::string in = withfile(dir, "\txdef\t_f\n\txdef\t_k,_x\n" + unit("\tclra\n\trts\n", "_g") + unit("\tinca\n\trts\n", "_k") +
                                     unit("\tjsr\t_g\n\tjsr\t_h\n\tjsr\t_k\n\tsta\t_x\n\trts\n"));
  auto run = co05({"-t", dir.file("tab.s"), in});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\tjsr\t_g\n\tjsr\tR_h\n\tjsr\tR_k\n"), std::string::npos) << run.out;
}

TEST(Frame, OutputFileAndInfoEntry) {
  TempDir dir;
  std::string in = withfile(dir, "; a\n; b\n; c\n\t.info\n" + unit("\trts\n") + "\t.info\n\t.info\t\"x\"\n");
  auto run = co05({"-c", "-dB1", "-o", dir.file("out.s"), in});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(testing_support::readtext(dir.file("out.s")),
            "; a\n; b\n; c\n; Optimizer V4.3.2 - 29 Apr 2010\n\t.info\n\tswitch\t.text\n_f:\n\trts\n"
            "\t.info\n\t.info\t\"co05 V4.3.2:\"\n\t.info\t\" -c\"\n\t.info\t\" -d B1\"\n\t.info\n\t.info\t\"x\"\n");
}

TEST(Frame, LocalLabelsNumberAcrossUnits) {
  TempDir dir;
  std::string body = "\tlda\t_a\n\tbmi\tL1\n\tbeq\tL2\n\tsta\t_b\n\tbra\tL1\nL2:\n\tinca\n\tsta\t_b\nL1:\n\trts\n";
  auto run = co05({withfile(dir, unit(body) + unit(body, "_g"))});
  EXPECT_NE(run.out.find("LC001:"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("LC002:"), std::string::npos) << run.out;
}

// The label rules go on after a firing from the first label it can have changed; the plain
// order starts again from the unit's first label. Both must give the same text and counts.
struct RestartingCo05 : co05::Co05 {
  RestartingCo05(std::ostream& out, std::ostream& err) : Co05(out, err) { restartlabels(true); }
};

// A long function of generated blocks in the code generator's shapes, among them the ones the
// label rules act on: equal tails before jumps to one label, loads made on every way into a
// label, branches whose two successors start alike, loops that store, branches to the next line.
std::string longfunction(unsigned seed, int blocks) {
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto cell = [&] { return "_z" + std::to_string(pick(12)); };
  int next = 2;
  auto label = [&] { return "L" + std::to_string(next += 2); };
  std::string body;
  for (int b = 0; b < blocks; ++b) {
    std::string a = cell(), c = cell(), l1 = label(), l2 = label();
    switch (pick(9)) {
      case 0: body += "\tlda\t" + a + "\n\tcmp\t#0\n\tjbne\t" + l1 + "\n\tjbr\t" + l2 + "\n" + l1 + ":\n\tclra\n\tsta\t" + c + "\n" + l2 + ":\n"; break;
      case 1: body += "\tlda\t#" + std::to_string(pick(20) + 1) + "\n" + l1 + ":\n\tdeca\n\tsta\t" + a + "\n\tjbne\t" + l1 + "\n"; break;
      case 2: body += "\tlda\t" + a + "\n\tbeq\t" + l1 + "\n\tldx\t" + c + "\n\tstx\t" + a + "\n\tjbr\t" + l2 + "\n" + l1 + ":\n\tldx\t" + c + "\n\tinc\t" + a + "\n" + l2 + ":\n\tlda\t" + c + "\n\tsta\t" + a + "\n"; break;
      case 3: body += "\tlda\t" + a + "\n\tbmi\t" + l1 + "\n\tsta\t" + c + "\n\tlda\t" + a + "\n\tjbr\t" + l2 + "\n" + l1 + ":\n\tclr\t" + c + "\n\tlda\t" + a + "\n" + l2 + ":\n\tadd\t#1\n\tsta\t" + a + "\n"; break;
      case 4: body += "\tlda\t" + a + "\n\tbne\t" + l1 + "\n\tjbr\t" + l1 + "\n" + l1 + ":\n\tsta\t" + c + "\n"; break;
      case 5: body += "\tldx\t" + a + "\n\tlda\t" + c + "\n\tbeq\t" + l1 + "\n\tinca\n\tsta\t" + c + "\n\tbra\t" + l2 + "\n" + l1 + ":\n\tdeca\n\tsta\t" + c + "\n" + l2 + ":\n"; break;
      case 6: body += "\tlda\t" + a + "\n\tsta\tc_h\n\tldx\t" + a + "+1\n\tjsr\tc_getw\n\tstx\t" + c + "\n\tsta\t" + a + "\n"; break;
      case 7: body += "\tclra\n\ttsta\n\tldx\t#" + std::to_string(pick(256)) + "\n\tstx\t" + c + "\n"; break;
      default: body += "\tlda\t#" + std::to_string(pick(256)) + "\n\tora\t#3\n\tand\t#" + std::to_string(pick(256)) + "\n\tsta\t" + c + "\n"; break;
    }
  }
  std::string zero = "\tswitch\t.bsct\n";
  for (int i = 0; i < 12; ++i) zero += "_z" + std::to_string(i) + ":\n\tds.b\t1\n";
  return zero + unit(body + "\trts\n");
}

TEST(LabelOrder, SameResultAsStartingAgainFromTheFirstLabel) {
  TempDir dir;
  std::vector<std::string> inputs;
  for (unsigned seed = 1; seed <= 12; ++seed)
    inputs.push_back(withfile(dir, longfunction(seed, 400), "gen" + std::to_string(seed) + ".s"));
  for (const auto& entry : std::filesystem::directory_iterator(std::string(HC05_TEST_DATA) + "/data"))
    if (entry.path().extension() == ".s") inputs.push_back(entry.path().string());
  std::string fired;  // every label rule's comment seen in the outputs
  for (const std::string& in : inputs) {
    auto quick = co05({"-c", "-v", in});
    auto plain = testing_support::runtool<RestartingCo05>("co05", {"-c", "-v", in});
    ASSERT_EQ(quick.status, plain.status) << in;
    ASSERT_EQ(quick.err, plain.err) << in;
    ASSERT_EQ(quick.out, plain.out) << in;
    fired += quick.out;
  }
  // The label rules that leave a comment fired (the others move lines).
  for (const char* id : {"***** B6", "***** F0"}) EXPECT_NE(fired.find(id), std::string::npos) << id;
}

}  // namespace
