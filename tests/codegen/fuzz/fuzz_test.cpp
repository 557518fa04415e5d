// Random integer expressions compiled by cc05 and run on the simulator against values worked
// out on the host (exprgen.h). Each seed's program is compiled with co05 and without it
// (-no), linked behind crt0 with the run-time library (assembled by this build's ca05) and
// run in-process; main must return 0. A check that fails is cut down to its smallest wrong
// subexpression, which the failure prints as one line of C with its expected value.
//
// HC05_FUZZ_SEEDS=FIRST:COUNT runs those seeds in place of the fixed set, to look for more;
// HC05_FUZZ_KNOWN=1 runs the programs of known faults too, to see which are mended.
#include <gtest/gtest.h>
#include <array>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/codegen/crun.h"
#include "tests/codegen/fuzz/exprgen.h"

namespace {

using testing_support::compileandrun;

const testing_support::RuntimeLibrary& library() { return testing_support::runtimelibrary(); }

// What goes wrong with check `k` run alone with the globals as they were before it: its
// smallest subexpression that does not compile or has a wrong value, as a line of C; empty
// when the check alone holds.
std::string diagnose(const fuzz::ExprGen& gen, int k, const std::string& options) {
  const fuzz::Check& check = gen.check(k);
  testing_support::COutcome run = compileandrun(gen.narrowed(check), options);
  if (!run.compiled) {
    for (const auto& part : check.parts)
      if (testing_support::COutcome alone = compileandrun(gen.reproducer(check, part) + "\n", options); !alone.compiled)
        return gen.reproducer(check, part) + "  (does not compile: " + alone.error + ")";
    return "check " + std::to_string(k) + " does not compile, though each part alone does";
  }
  if (!run.error.empty()) return "check " + std::to_string(k) + ": " + run.error;
  if (run.value < 1 || run.value > static_cast<int>(check.parts.size())) return "";
  const fuzz::Term& part = check.parts[static_cast<std::size_t>(run.value - 1)];
  return gen.reproducer(check, part) + "  (expected " + fuzz::literal(part.type, part.value) + ")";
}

// Every check that goes wrong alone, one line each.
std::string diagnoseall(const fuzz::ExprGen& gen, const std::string& options) {
  std::string text;
  for (int k = 1; k <= gen.checks(); ++k)
    if (std::string fault = diagnose(gen, k, options); !fault.empty())
      text += "check " + std::to_string(k) + ": " + fault + "\n";
  return text.empty() ? "each check alone holds\n" : text;
}

// Families of programs: every shape, and programs of one type, whose faults stand apart.
struct Family {
  const char* name;
  fuzz::Shapes shapes;
};
constexpr unsigned bit(fuzz::Type type) { return 1u << static_cast<int>(type); }
const Family kFamilies[] = {
    {"all", {}},
    {"statements", {.assignvalue = false}},
    {"int", {.assignvalue = false, .types = bit(fuzz::Type::sint)}},
    {"unsigned", {.assignvalue = false, .types = bit(fuzz::Type::uint)}},
    {"long", {.assignvalue = false, .types = bit(fuzz::Type::slong)}},
    {"ulong", {.assignvalue = false, .types = bit(fuzz::Type::ulong)}},
};

struct Seed {
  const Family* family;
  unsigned seed;
  const char* options;
};
void PrintTo(const Seed& seed, std::ostream* out) {
  *out << seed.family->name << " seed " << seed.seed << " cc05 " << (*seed.options ? seed.options : "(co05)");
}

// Programs that still meet a fault of the compiler, with and without co05: skipped with the
// first check that goes wrong, cut down, until the fault is mended; then taken out of this list.
struct Known {
  const char* family;
  unsigned seed;
  const char* fault;
};
constexpr std::array<Known, 0> kKnown{};

std::vector<Seed> runs() {
  auto [first, count] = testing_support::seedrange("HC05_FUZZ_SEEDS", {1, 8});
  std::vector<Seed> all;
  for (const auto& family : kFamilies)
    for (unsigned seed = first; seed < first + count; ++seed)
      for (const char* options : {"", "-no"}) all.push_back({&family, seed, options});
  return all;
}

class Expressions : public testing::TestWithParam<Seed> {};

TEST_P(Expressions, ValuesAsOnTheHost) {
  const Seed& run = GetParam();
  for (const auto& known : kKnown)
    if (!std::getenv("HC05_FUZZ_KNOWN") && known.seed == run.seed && std::string(known.family) == run.family->name)
      GTEST_SKIP() << "known fault: " << known.fault;
  ASSERT_EQ(library().error, "");
  fuzz::ExprGen gen(run.seed, run.family->shapes);
  testing_support::COutcome outcome = compileandrun(gen.program(), run.options);
  // A program must fit a small part's memory, so that a fault shows as a wrong value.
  EXPECT_LE(outcome.code, 6144u);
  std::printf("%u bytes of code\n", static_cast<unsigned>(outcome.code));
  if (!outcome.compiled || !outcome.error.empty() || outcome.value != 0)
    FAIL() << (outcome.error.empty() ? "check " + std::to_string(outcome.value) + " fails" : outcome.error) << "\n"
           << diagnoseall(gen, run.options) << "program:\n" << gen.program();
}

INSTANTIATE_TEST_SUITE_P(Seeds, Expressions, testing::ValuesIn(runs()),
                         [](const testing::TestParamInfo<Seed>& info) {
                           return std::string(info.param.family->name) + "_seed" + std::to_string(info.param.seed) + (*info.param.options ? "_no" : "_co05");
                         });

}  // namespace
