// The program-level differential test: whole random C programs (proggen.h) compiled by cc05
// with co05 and without it (-no), run on the simulator, and compared with the model: the same
// program written in the host's C so that it computes what C with a 16-bit int computes,
// compiled by the host's cc and run. The answer of each is the program's checksum `ck`: read
// from memory after our run, printed by the model. A cc05 answer other than the model's fails.
//
// Where SDCC is installed (Debian's packages sdcc and sdcc-ucsim; scripts/deps.sh test installs
// them) the program is also compiled by it for the 68HC08 (sdcc -mhc08 --fsigned-char), an
// independent compiler of 16-bit-int C, and run in its simulator shc08, as a second witness:
// where it alone differs from the model and cc05 the line "the reference differs (its own
// fault)" is printed; where it agrees with cc05 and not with the model, the test fails (the
// model, or both, wrong); where it fails on its own (an internal error) the model judges
// alone. HC05_PROGDIFF_MODEL_ONLY=1 leaves SDCC out, for long hunts.
//
// Without a host cc the comparisons are skipped with a message. HC05_PROGDIFF_SEEDS=FIRST:COUNT
// runs those seeds in place of the fixed set, for a longer hunt; a program whose answers differ
// is kept under the temporary folder (hc05-progdiff/seedN.c, seedN-sdcc.c, seedN-host.c). Each
// seed prints one line of its answers ("seed N: model ..., cc05 ..., cc05 -no ..., reference ...").
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/codegen/crun.h"
#include "tests/codegen/fuzz/proggen.h"
#include "tests/codegen/linkedrun.h"
#include "tests/codegen/fuzz/references.h"

namespace {

using testing_support::COutcome;
using testing_support::TempDir;

bool havecc() {
  static const bool found = std::system("command -v cc >/dev/null 2>&1") == 0;
  return found;
}

bool modelonly() {
  const char* value = std::getenv("HC05_PROGDIFF_MODEL_ONLY");
  return value && *value && std::string(value) != "0";
}

using fuzz::Answer;
using fuzz::firstline;
using fuzz::hex;

// The model's answer: the host form compiled by the host's cc and run (it prints ck in hex).
Answer modelanswer(const std::string& text) { return fuzz::modelanswer({{"prog.c", text}}); }

// Keeps a differing program in its three forms; returns where.
std::string keep(unsigned seed, const fuzz::ProgGen& gen) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "hc05-progdiff";
  std::filesystem::create_directories(dir);
  std::string base = (dir / ("seed" + std::to_string(seed))).string();
  std::ofstream(base + ".c") << gen.program(fuzz::Dialect::hc05);
  std::ofstream(base + "-sdcc.c") << gen.program(fuzz::Dialect::sdcc);
  std::ofstream(base + "-host.c") << gen.program(fuzz::Dialect::host);
  return base + ".c";
}

std::vector<unsigned> seeds() {
  auto [first, count] = testing_support::seedrange("HC05_PROGDIFF_SEEDS", {1, 30});
  std::vector<unsigned> all;
  for (unsigned seed = first; seed < first + count; ++seed) all.push_back(seed);
  return all;
}

// Programs that still meet a fault of the compiler: skipped with what goes wrong until the
// fault is mended, then taken out of this list (HC05_PROGDIFF_KNOWN=1 runs them all the same).
struct Known {
  unsigned seed;
  const char* fault;
};
const std::vector<Known> kKnown = {};

class Programs : public testing::TestWithParam<unsigned> {};

TEST_P(Programs, SameChecksumAsTheModel) {
  if (!havecc()) GTEST_SKIP() << "no host C compiler (cc) on the PATH: no model to compare with";
  unsigned seed = GetParam();
  for (const auto& known : kKnown)
    if (!std::getenv("HC05_PROGDIFF_KNOWN") && known.seed == seed) GTEST_SKIP() << "known fault: " << known.fault;
  ASSERT_EQ(testing_support::runtimelibrary().error, "");
  fuzz::ProgGen gen(seed);
  Answer truth = modelanswer(gen.program(fuzz::Dialect::host));
  ASSERT_TRUE(truth.ck) << truth.error << "\nprogram kept as " << keep(seed, gen);
  const std::string want = hex(*truth.ck);
  std::string line = "seed " + std::to_string(seed) + ": model " + want;
  bool differs = false;
  bool oursright = true;              // every cc05 answer is the model's
  std::vector<std::string> answers;   // cc05's answers
  for (const char* options : {"", "-no"}) {
    COutcome ours = testing_support::compileandrun(gen.program(fuzz::Dialect::hc05), options, "_ck");
    std::printf("cc05 %s: %u bytes of code\n", *options ? options : "(co05)", static_cast<unsigned>(ours.code));
    std::string name = std::string("cc05") + (*options ? " " : "") + options;
    if (!ours.compiled || !ours.error.empty() || !ours.global) {
      ADD_FAILURE() << name << ": " << ours.error << "\nprogram kept as " << keep(seed, gen);
      line += ", " + name + " fails";
      oursright = false;
      differs = true;
      continue;
    }
    std::string got = hex(*ours.global);
    answers.push_back(got);
    line += ", " + name + " " + got;
    if (got != want) {
      ADD_FAILURE() << name << " gives " << got << ", the model " << want << "\nprogram kept as " << keep(seed, gen);
      oursright = false;
      differs = true;
    }
  }
  if (fuzz::havesdcc() && !modelonly()) {
    Answer ref = fuzz::sdccanswer(gen.program(fuzz::Dialect::sdcc));
    if (!ref.ck && !ref.internal) {
      ADD_FAILURE() << ref.error << "\nprogram kept as " << keep(seed, gen);
      line += ", reference fails";
    } else if (!ref.ck) {
      // The reference fails on its own fault: the model judges alone.
      std::printf("the reference fails on its own: %s\n", firstline(ref.error).c_str());
      line += ", reference fails on its own";
    } else {
      std::string theirs = hex(*ref.ck);
      line += ", reference " + theirs;
      if (theirs != want) {
        differs = true;
        if (oursright) {
          std::printf("the reference differs (its own fault)\n");
        } else if (std::find(answers.begin(), answers.end(), theirs) != answers.end()) {
          ADD_FAILURE() << "the reference and cc05 agree on " << theirs << ", the model gives " << want
                        << ": the model or both are wrong\nprogram kept as " << keep(seed, gen);
        }
      }
    }
  }
  if (differs) line += " (kept as " + keep(seed, gen) + ")";
  std::printf("%s\n", line.c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, Programs, testing::ValuesIn(seeds()),
                         [](const testing::TestParamInfo<unsigned>& info) { return "seed" + std::to_string(info.param); });

// The generator's interrupt program of each seed (an interrupt function calling run-time
// routines alone, a C function, or nothing, beside a short main that computes in the same
// cells and routines), compiled by cc05 with and without co05 and run once as it is and once
// with the interrupt raised before each of its steps in turn: main's checksum must be the
// model's every time, the interrupt's own checksum and count those of one call of it.
class InterruptPrograms : public testing::TestWithParam<unsigned> {};

TEST_P(InterruptPrograms, SameChecksumsWhereverTheInterruptComes) {
  if (!havecc()) GTEST_SKIP() << "no host C compiler (cc) on the PATH: no model to compare with";
  unsigned seed = GetParam();
  fuzz::ProgGen gen(seed);
  const std::string& program = gen.interruptprogram(fuzz::Dialect::hc05);
  std::string error;
  std::optional<std::string> printed = fuzz::modelrun({{"prog.c", gen.interruptprogram(fuzz::Dialect::host)}}, error);
  ASSERT_TRUE(printed) << error;
  std::istringstream words(*printed);
  std::uint32_t modelck = 0, modelick = 0;
  ASSERT_TRUE(words >> std::hex >> modelck >> modelick) << "the model printed " << *printed;
  std::printf("interrupt program %u (an interrupt function calling %s): model %s %04x\n", seed, gen.interruptkind().c_str(),
              hex(modelck).c_str(), static_cast<unsigned>(modelick));
  for (const char* options : {"", "-no"}) {
    SCOPED_TRACE(std::string("cc05 ") + options + "\n" + program);
    testing_support::Built built = testing_support::build({program}, options);
    ASSERT_EQ(built.error, "");
    ASSERT_EQ(built.linkstatus, 0) << built.linkerr;
    testing_support::Bench bench(built.bytes);
    ASSERT_TRUE(bench.loaded());
    std::uint16_t ck = bench.symbol("_ck"), ick = bench.symbol("_ick"), ticks = bench.symbol("_ticks");
    constexpr std::uint16_t kVector = 0xFFFC;
    bench.setword(kVector, bench.symbol("_tick"));
    kiv::tools::RunOutcome plain = bench.run();
    ASSERT_EQ(plain.end, kiv::tools::RunEnd::swi) << kiv::tools::endtext(plain);
    ASSERT_EQ(hex(bench.bytes(ck, 4)), hex(modelck));
    ASSERT_EQ(bench.word(ticks), 0);
    long wrong = 0;
    std::string first;
    for (std::uint64_t at = 0; at < plain.steps; ++at) {
      kiv::tools::Raise raise{kVector, at};
      kiv::tools::RunOutcome r = bench.run({&raise, 1});
      std::string what;
      if (r.end != kiv::tools::RunEnd::swi) what = kiv::tools::endtext(r);
      else if (bench.word(ticks) != 1) what = "ticks " + std::to_string(bench.word(ticks));
      else if (bench.bytes(ck, 4) != modelck) what = "ck " + hex(bench.bytes(ck, 4));
      else if (bench.bytes(ick, 2) != modelick) what = "ick " + std::to_string(bench.bytes(ick, 2));
      if (!what.empty() && wrong++ == 0) first = "interrupt before step " + std::to_string(at) + ": " + what;
    }
    EXPECT_EQ(wrong, 0) << wrong << " of " << plain.steps << " interrupt positions differ from the model, the first " << first;
    std::printf("cc05 %s: %llu steps, an interrupt before each\n", *options ? options : "(co05)", static_cast<unsigned long long>(plain.steps));
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, InterruptPrograms, testing::ValuesIn(seeds()),
                         [](const testing::TestParamInfo<unsigned>& info) { return "seed" + std::to_string(info.param); });

// The host form names every integer type wider than a char by its width on the target: a bare
// int, short or long there would be the host's, wider, and the model would compute another C.
TEST(ProgramModel, NamesEveryIntegerTypeByItsWidth) {
  for (unsigned seed : seeds()) {
    fuzz::ProgGen gen(seed);
    const std::string& text = gen.program(fuzz::Dialect::host);
    EXPECT_EQ(text.find('@'), std::string::npos) << "seed " << seed << ": a keyword of the target";
    std::size_t at = 0;
    while (at < text.size()) {
      auto isname = [&](std::size_t i) { return i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'); };
      if (!isname(at)) {
        ++at;
        continue;
      }
      std::size_t end = at;
      while (isname(end)) ++end;
      std::string word = text.substr(at, end - at), next;
      for (std::size_t n = end; n < text.size() && text[n] != '\n'; ++n)
        if (isname(n)) {
          std::size_t e = n;
          while (isname(e)) ++e;
          next = text.substr(n, e - n);
          break;
        } else if (text[n] != ' ') {
          break;
        }
      bool bare = word == "int" || word == "short" || word == "long" || ((word == "unsigned" || word == "signed") && next != "char");
      EXPECT_FALSE(bare && !(word == "int" && next == "main")) << "seed " << seed << ": " << text.substr(at, 60);
      at = end;
    }
  }
}

// The generator's coverage over the seeds: every construct it knows is written at least once
// (a change that loses one shows here); the counts are printed.
TEST(ProgramCoverage, EveryConstructWritten) {
  std::map<std::string, int> total;
  std::size_t programs = 0;
  for (unsigned seed : seeds()) {
    fuzz::ProgGen gen(seed);
    for (const auto& [name, count] : gen.features()) total[name] += count;
    ++programs;
  }
  std::printf("%zu programs\n", programs);
  for (const std::string& name : fuzz::ProgGen::featurenames()) {
    std::printf("%-28s %d\n", name.c_str(), total[name]);
    EXPECT_GT(total[name], 0) << name << " is never written";
  }
  for (const auto& [name, count] : total)
    EXPECT_NE(std::find(fuzz::ProgGen::featurenames().begin(), fuzz::ProgGen::featurenames().end(), name),
              fuzz::ProgGen::featurenames().end())
        << "feature " << name << " is not in the list";
}

}  // namespace
