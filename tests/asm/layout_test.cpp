// The layout predicted from the first pass: every output is the one the repeated passes give
// without the prediction, and a source whose sizes follow only its branch and jump targets
// settles in two passes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/asm/asmtest.h"

namespace {

// One run of the assembler paired with the number of passes it took, so that two runs of one
// source can be compared on both.
struct Outcome {
  asmtest::Result result;
  int passes = 0;
};

Outcome assemble(const std::string& source, bool predict, const std::vector<std::string>& options = {}) {
  Outcome run;
  ca05::RunEnvironment env;
  env.predict = predict;
  // The count comes back through this pointer into the local `run`, which therefore has to be
  // alive for the whole call below.
  env.passes = &run.passes;
  run.result = asmtest::assemble(source, options, {}, env);
  return run;
}

// Listing, messages and object of `source` with and without the prediction; returns the
// passes taken with it.
int samewithprediction(const std::string& source, const std::vector<std::string>& options = {"-l", "-c"}) {
  // Both runs get the same source and options, so any difference between them comes from `predict`
  // alone.
  Outcome with = assemble(source, true, options), without = assemble(source, false, options);
  // Without this check, two runs that fail in the same way would pass the comparisons below.
  EXPECT_EQ(with.result.status, 0) << with.result.err;
  EXPECT_EQ(with.result.status, without.result.status) << source;
  EXPECT_EQ(with.result.err, without.result.err) << source;
  EXPECT_EQ(with.result.listing, without.result.listing) << source;
  EXPECT_EQ(with.result.dump, without.result.dump) << source;
  EXPECT_LE(with.passes, without.passes) << source;
  return with.passes;
}

struct LayoutCase {
  const char* name;
  const char* source;
  bool predicted;  // settles in two passes
};

// The rows marked false let a label's value steer the layout through a directive such as `if`,
// `org` or `ds`. In the last one a two-byte `beq` makes e-s-2 zero and the gap 200 bytes, too far
// for a one-byte displacement, while each byte added to the branch shrinks the gap by 40.
const LayoutCase kCases[] = {
    {"near forward branches and a jsr that becomes bsr", " beq p\n nop\np: bne q\n jsr q\nq: rts\n", true},
    {"far forward branches", " beq far\n bra far\n bsr far\n ds 200\nfar: nop\n", true},
    {"a branch reuses a jmp to the same target", " jmp far\n beq far\n ds 200\nfar: nop\n", true},
    {"a jmp in another section is no stub here",
     "c2: section\nc1: section\n bne l\n switch c2\n beq l\n ds 88\n ds 90\nl: nop\n", true},
    {"brset and brclr", " brset 1,$10,far\n brclr 2,$11,near\nnear: ds 200\nfar: nop\n", true},
    {"labels shift by the code that shrinks before them", "s: jsr t\n jsr t\n beq t\n ds 120\nt: jmp s\n jsr s\n", true},
    {"local labels and a macro",
     "m: macro\n beq \\1\n jsr \\1\n endm\nf: m 1$\n nop\n1$: m 2$\n ds 130\n2$: rts\ng: bra 1$\n1$: rts\n", true},
    {"labels stored as data and constant equates", "k: equ 3\nt: fdb p,q+k\n fcb k*2\n beq q\np: ds k\nq: jsr p\n", true},
    {"external targets stay long", " xref e\n bra e\n beq e\n jsr e\n beq n\nn: nop\n", true},
    {"a condition on a label", "s: beq t\n if t-s>4\n nop\n endif\nt: nop\n", false},
    {"an equate of a label difference", "s: beq t\nt: nop\nd: equ t-s\n fcb d\n", false},
    {"an origin", " beq t\n org $40\nt: nop\n beq u\nu: nop\n", false},
    {"an alignment", " beq t\n even\nt: nop\n", false},
    {"a size that depends on a label", "s: beq t\ne: ds 200-40*(e-s-2)\nt: nop\n", false},
};

TEST(LayoutPrediction, SameOutputsAndPasses) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The empty list replaces the default `-l` and `-c`, so no listing pass is added to the count
    // checked below.
    int passes = samewithprediction(c.source, {});
    if (c.predicted) EXPECT_EQ(passes, 2);
    else EXPECT_GT(passes, 2);
    samewithprediction(c.source);  // the listing pass and the cross-reference too
  }
}

TEST(LayoutPrediction, OffWithMinusB) {
  Outcome run = assemble(" beq p\np: nop\n", true, {"-b"});
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.passes, 2);
  // 27 is `beq`, 00 its displacement, zero because p directly follows the branch, and 9d the
  // `nop`.
  EXPECT_EQ(run.result.bytes(), "27 00 9d");
}

// Sources of random branches, jumps, data and gaps over two sections, built by a fixed
// generator: the prediction must meet the repeated passes exactly.
std::string randomsource(std::uint32_t seed) {
  // The multiplier is odd, so different seeds give different starting states even though the
  // product wraps at 32 bits.
  std::uint32_t state = seed * 2654435761u + 1;
  auto next = [&](std::uint32_t n) {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so eight are dropped. The
    // result lies in 0 to n-1, and n must not be zero.
    return (state >> 8) % n;
  };
  // The draws `next(6)` and `next(7)` below repeat the lengths of these two tables and must change
  // with them.
  static const char* const kBranches[] = {"beq", "bne", "bra", "bsr", "bcc", "bmi"};
  static const char* const kPlain[] = {"lda #1", "lda $1234", "sta $20", "nop", "lda 5,x", "ldx $300,x", "inca"};
  int labels = 10 + static_cast<int>(next(40)), defined = 0;
  bool sections = next(2) == 0;
  std::string s = " xref ext\n";
  if (sections) s += "c2: section\nc1: section\n";
  // Picks among all labels, defined so far or not, which gives both forward and backward
  // references. The loop before the return defines the leftovers, so no reference stays open.
  auto label = [&]() { return "L" + std::to_string(next(static_cast<std::uint32_t>(labels))); };
  for (int line = 0; line < 3 * labels; ++line) {
    // One draw selects the line through cumulative bounds. An arm whose extra condition fails
    // passes its share on: once all labels are defined, r below 12 yields a branch, and without
    // sections 61 to 63 yield a reference to `ext`.
    std::uint32_t r = next(100);
    if (r < 12 && defined < labels) s += "L" + std::to_string(defined++) + ":\n";
    else if (r < 35) s += std::string(" ") + kBranches[next(6)] + " " + label() + "\n";
    else if (r < 42) s += " brset 3,$10," + label() + "\n";
    else if (r < 50) s += std::string(next(2) ? " jmp " : " jsr ") + label() + "\n";
    else if (r < 54) s += " ds " + std::to_string(1 + next(90)) + "\n";
    else if (r < 58) s += " fcb " + std::to_string(next(128)) + "," + std::to_string(next(128)) + "\n";
    else if (r < 61) s += " fdb " + label() + "\n";
    else if (r < 64 && sections) s += " switch c" + std::to_string(1 + next(2)) + "\n";
    else if (r < 66) s += std::string(next(2) ? " jsr" : " beq") + " ext\n";
    else if (r < 68) s += " beq " + label() + "+" + std::to_string(next(3)) + "\n";
    else s += std::string(" ") + kPlain[next(7)] + "\n";
  }
  while (defined < labels) s += "L" + std::to_string(defined++) + ": nop\n";
  return s;
}

TEST(LayoutPrediction, RandomSourcesMeetTheRepeatedPasses) {
  int twopass = 0;
  constexpr int kSources = 60;
  for (std::uint32_t seed = 1; seed <= kSources; ++seed) {
    std::string source = randomsource(seed);
    SCOPED_TRACE(source);
    if (samewithprediction(source) == 3) ++twopass;  // two passes and the listing pass
  }
  // The product is formed first: 60 * 9 / 10 is 54, so up to six sources may need more passes.
  // Their outputs must still agree.
  EXPECT_GE(twopass, kSources * 9 / 10);
}

}  // namespace
