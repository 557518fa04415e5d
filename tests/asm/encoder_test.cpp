// Instruction encodings: every opcode row, the addressing-mode choice, and branch and jump
// optimisation with stubs, -b, and convergence of sources whose forms would alternate.
#include <gtest/gtest.h>

#include <regex>

#include "asm/context.h"
#include "isa/hc05.h"
#include "tests/asm/asmtest.h"

namespace {

// Checks the encoder from three sides: hand-written bytes and cycle counts for chosen lines, the
// whole opcode table walked row by row, and the rewriting of branches and jumps by distance.
// Encoding tests pass -b so that the written form is the one encoded, while most optimisation
// tests leave it off. Cycle counts are read from the listing, where -t and -l show them in square
// brackets. The optimisation tests reserve 200 bytes to put a label out of reach of a one-byte
// displacement, which goes up to 127.
struct Encoding {
  const char* line;
  const char* bytes;
  int cycles;
};

// Expected bytes from the 68HC05 opcode map, written out by hand.
const Encoding kEncodings[] = {
    {"lda #$12", "a6 12", 2},     {"lda $12", "b6 12", 3},      {"lda $1234", "c6 12 34", 4},
    {"lda ,x", "f6", 3},          {"lda 0,x", "f6", 3},         {"lda x", "f6", 3},
    {"lda 5,X", "e6 05", 4},      {"lda $300,x", "d6 03 00", 5}, {"sta $80", "b7 80", 4},
    {"stx $1234", "cf 12 34", 5}, {"jmp $10", "bc 10", 2},      {"jsr ,x", "fd", 5},
    {"jsr $10,x", "ed 10", 6},    {"asl $10", "38 10", 5},      {"lsl 3,x", "68 03", 6},
    {"tst ,x", "7d", 5},          {"clra", "4f", 3},            {"negx", "50", 3},
    {"mul", "42", 11},            {"rti", "80", 9},             {"rts", "81", 6},
    {"swi", "83", 10},            {"wait", "8f", 2},            {"stop", "8e", 2},
    {"bset 3,$10", "16 10", 5},   {"bclr 7,$ff", "1f ff", 5},   {"brset 0,$20,*", "00 20 fd", 5},
    {"brclr 0,$20,*", "01 20 fd", 5}, {"bhs *", "24 fe", 3},    {"blo *", "25 fe", 3},
    {"bsr *", "ad fe", 6},        {"lda.b $10", "b6 10", 3},    {"LDA #1", "a6 01", 2},
    {"cpx #-1", "a3 ff", 2},      {"and low($1234)", "b4 34", 3}, {"eor high($1234),x", "e8 12", 4},
};

class EncodingTest : public testing::TestWithParam<Encoding> {};

TEST_P(EncodingTest, BytesAndCycles) {
  const Encoding& e = GetParam();
  auto r = asmtest::assemble(std::string(" ") + e.line + "\n", {"-t", "-l", "-b"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.bytes(), e.bytes);
  std::smatch m;
  // The first bracketed number is the count; a source line with brackets and digits of its own
  // would confuse this search.
  ASSERT_TRUE(std::regex_search(r.listing, m, std::regex(R"(\[(\d+)\])")));
  EXPECT_EQ(std::stoi(m[1]), e.cycles);
}

INSTANTIATE_TEST_SUITE_P(Table, EncodingTest, testing::ValuesIn(kEncodings));

std::string hex(std::uint8_t b) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02x", b);
  return buf;
}

// Every row of the opcode table is reachable through its operand syntax and gives its
// opcode and cycle count.
TEST(OpcodeTable, EveryRowAssembles) {
  // All rows go into one source, so bytes and cycles come out in table order and can be compared
  // as whole lists.
  std::string source, expected;
  std::vector<int> cycles;
  for (int i = 0; i < ca05::kOpcodeCount; ++i) {
    const ca05::OpcodeRow& row = ca05::kOpcodes[i];
    std::string operand, bytes = hex(row.opcode);
    // The operand is what selects the row's mode: $12 fits the direct page and $1234 does not,
    // which separates direct from extended and the two indexed forms. A branch to * returns to its
    // own start, so its displacement is minus its length: fe for two bytes, fd for the three of a
    // bit branch.
    switch (row.mode) {
      case ca05::kInh: break;
      case ca05::kImm: operand = "#$12"; bytes += " 12"; break;
      case ca05::kDir: operand = "$12"; bytes += " 12"; break;
      case ca05::kExt: operand = "$1234"; bytes += " 12 34"; break;
      case ca05::kIx: operand = ",x"; break;
      case ca05::kIx1: operand = "$12,x"; bytes += " 12"; break;
      case ca05::kIx2: operand = "$1234,x"; bytes += " 12 34"; break;
      case ca05::kBit: operand = "0,$12"; bytes += " 12"; break;
      case ca05::kRel: operand = "*"; bytes += " fe"; break;
      case ca05::kBitRel: operand = "0,$12,*"; bytes += " 12 fd"; break;
    }
    source += " " + std::string(isa::kMnemonicNames[row.mnemonic]) + " " + operand + "\n";
    expected += (expected.empty() ? "" : " ") + bytes;
    cycles.push_back(row.cycles);
  }
  auto r = asmtest::assemble(source, {"-t", "-l", "-b"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.bytes(), expected);
  std::vector<int> listed;
  std::regex cycle(R"(\[(\d+)\])");
  for (auto it = std::sregex_iterator(r.listing.begin(), r.listing.end(), cycle); it != std::sregex_iterator(); ++it)
    listed.push_back(std::stoi((*it)[1]));
  EXPECT_EQ(listed, cycles);
}

struct ErrorCase {
  const char* source;
  const char* message;
};

const ErrorCase kErrors[] = {
    {" lda #300\n", "value too large"},
    {" asl $1234\n", "bad addressing mode"},
    {" lda 5,a\n", "bad index register"},
    {" bset 8,$10\n", "value too large"},
    {" bset 1,$1234\n", "bad addressing mode"},
    {" sta #1\n", "bad addressing mode"},
    {" nop 1\n", "bad comment delimiter"},
    {" xref e\n bra e\n", "bad relocatable expression"},
};

TEST(EncoderErrors, MessagesAndStatus) {
  for (const ErrorCase& c : kErrors) {
    // -b matters for the last row: without it a conditional branch to an external gets a long form
    // through a jmp, as the stub test below shows.
    auto r = asmtest::assemble(c.source, {"-b"});
    EXPECT_EQ(r.status, 1) << c.source;
    EXPECT_NE(r.err.find(std::string("\t") + c.message + "\n"), std::string::npos) << c.source << r.err;
    EXPECT_FALSE(r.object) << c.source;
  }
}

TEST(BranchOptimisation, FarBranchesBecomeJumps) {
  auto r = asmtest::assemble(" bra far\n ds 200\nfar: nop\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The jmp takes 3 bytes, so far is at 3+200 = 203, or cb.
  EXPECT_EQ(r.bytes().substr(0, 8), "cc 00 cb");
  r = asmtest::assemble(" beq far\n ds 200\nfar: nop\n", {"-l", "-t"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The condition is inverted, beq to bne (26), to step over the 3 bytes of the jmp; far is then
  // at 2+3+200 = 205, or cd. The listed [6] covers the pair.
  EXPECT_EQ(r.bytes().substr(0, 14), "26 03 cc 00 cd");
  EXPECT_NE(r.listing.find("[6]  beq far"), std::string::npos) << r.listing;
  r = asmtest::assemble(" bsr far\n ds 200\nfar: nop\n");
  EXPECT_EQ(r.bytes().substr(0, 8), "cd 00 cb");
}

TEST(BranchOptimisation, OffWithMinusB) {
  for (const char* src : {" bra far\n ds 200\nfar: nop\n", " beq far\n ds 200\nfar: nop\n"}) {
    auto r = asmtest::assemble(src, {"-b"});
    EXPECT_EQ(r.status, 1);
    // The same sources that assemble above now fail, as the short form has no replacement.
    EXPECT_NE(r.err.find("value too large"), std::string::npos) << r.err;
  }
}

TEST(BranchOptimisation, BranchReusesAJumpToTheSameTarget) {
  auto r = asmtest::assemble(" jmp far\n beq far\n ds 200\nfar: nop\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The beq keeps its condition (27) and goes to the jmp at 0: it ends at 5, hence fb, or -5. This
  // saves the 3 bytes of a jmp of its own.
  EXPECT_EQ(r.bytes().substr(0, 14), "cc 00 cd 27 fb");
}

TEST(BranchOptimisation, StubsMatchTheSymbolNotOnlyTheValue) {
  // Both externals have the value 0 here; a jmp to one is no stub for a branch to the other.
  auto r = asmtest::assemble(" xref e1,e2\n jmp e1\n beq e2\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.bytes(), "cc 00 00 26 03 cc 00 00");
  ASSERT_TRUE(r.object);
  // The beq pair starts at 3 and its jmp at 5, so the address to relocate is at 6 and must name
  // e2.
  EXPECT_NE(r.dump.find("reloc 0006 type 1 index 3 symbol e2"), std::string::npos) << r.dump;
}

TEST(BranchOptimisation, JumpsToNearLabelsShrink) {
  auto r = asmtest::assemble(" jsr near\n ds 20\nnear: rts\n xref ext\n jsr ext\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string b = r.bytes();
  // near is 20 bytes past the bsr, or 14. The jsr to the external stays long with its relocation,
  // since its distance is not known here.
  EXPECT_EQ(b.substr(0, 5), "ad 14");
  EXPECT_EQ(b.substr(b.size() - 8), "cd 00 00");
  EXPECT_NE(r.dump.find("type 1 index"), std::string::npos);
}

TEST(BranchOptimisation, BitBranchesGetTheLongFormFromTheSecondPass) {
  auto r = asmtest::assemble(" brset 1,$10,far\n ds 200\nfar: nop\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The pair takes 3+3 bytes, so far is at 206, or ce.
  EXPECT_EQ(r.bytes().substr(0, 17), "03 10 03 cc 00 ce");  // inverted to brclr 1, over a jmp
}

TEST(BranchOptimisation, AlternatingFormsStillConverge) {
  // A short beq makes the gap far, a long one makes it near: without a bound the passes
  // would alternate for ever. After the bound the long form stays.
  auto r = asmtest::assemble("s: beq t\ne: ds 200-40*(e-s-2)\nt: nop\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.bytes().substr(0, 8), "26 03 cc");
}

}  // namespace
