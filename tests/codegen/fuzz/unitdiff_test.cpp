// The differential test of programs of several files: random programs of a device header and
// three units (unitgen.h) compiled by cc05 with co05 and without it, linked and run, and put
// through the jump table's round as a user makes it (compiled with listings and linked, the
// table of its most-called functions written by jumptab, the units compiled again with it and
// the table linked in page zero), each answer compared with the model: the same files in the
// host's C, compiled together by the host's cc and run. Where the files' checksum differs, or
// cc05, ld05 or the run fails, the test fails and keeps the files under the temporary folder
// (hc05-unitdiff/seedN/ and seedN-host/).
//
// Without a host cc the comparisons are skipped. HC05_UNITDIFF_SEEDS=FIRST:COUNT runs those
// seeds in place of the fixed set. Each seed prints one line of its answers ("units N: model
// ..., cc05 ..., cc05 -no ..., through the table ...").
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/codegen/fuzz/references.h"
#include "tests/codegen/fuzz/unitgen.h"
#include "tests/common/unitsrun.h"

namespace {

using testing_support::UnitsProgram;

bool havecc() {
  static const bool found = std::system("command -v cc >/dev/null 2>&1") == 0;
  return found;
}

// Keeps a differing program's files in both forms; returns where.
std::string keep(unsigned seed, const fuzz::UnitGen& gen) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "hc05-unitdiff";
  std::string base = (dir / ("seed" + std::to_string(seed))).string();
  for (bool host : {false, true}) {
    std::filesystem::path folder = base + (host ? "-host" : "");
    std::filesystem::create_directories(folder);
    for (const auto& [name, text] : gen.files(host)) std::ofstream((folder / name).string()) << text;
  }
  return base;
}

std::vector<unsigned> seeds() {
  auto [first, count] = testing_support::seedrange("HC05_UNITDIFF_SEEDS", {1, 12});
  std::vector<unsigned> all;
  for (unsigned seed = first; seed < first + count; ++seed) all.push_back(seed);
  return all;
}

class UnitPrograms : public testing::TestWithParam<unsigned> {};

TEST_P(UnitPrograms, SameChecksumAsTheModel) {
  if (!havecc()) GTEST_SKIP() << "no host C compiler (cc) on the PATH: no model to compare with";
  unsigned seed = GetParam();
  fuzz::UnitGen gen(seed);
  fuzz::Answer truth = fuzz::modelanswer(gen.files(true));
  ASSERT_TRUE(truth.ck) << truth.error << "\nprogram kept as " << keep(seed, gen);
  const std::string want = fuzz::hex(*truth.ck);
  std::string line = "units " + std::to_string(seed) + ": model " + want;
  bool differs = false;
  auto judge = [&](const std::string& name, const UnitsProgram::Run& run) {
    if (!run.value || !run.global) {
      ADD_FAILURE() << name << ": " << run.error;
      line += ", " + name + " fails";
      differs = true;
      return;
    }
    std::string got = fuzz::hex(*run.global);
    line += ", " + name + " " + got;
    if (got != want) {
      ADD_FAILURE() << name << " gives " << got << ", the model " << want;
      differs = true;
    }
  };
  for (const char* options : {"", "-no"}) {
    UnitsProgram program(gen.files(false));
    std::string name = std::string("cc05") + (*options ? " " : "") + options;
    if (std::string failed = program.compile(options); !failed.empty()) {
      UnitsProgram::Run refused;
      refused.error = failed;
      judge(name, refused);
      continue;
    }
    judge(name, program.linkandrun("", "_ck"));
    if (*options) continue;
    // The round: the table of the program as linked, the units compiled with it, the table
    // in page zero; its eight most-called names, so that the entries leave the frames room.
    std::string table;
    judge("through the table", program.roundtrip(options, "_ck", table, "-n 8"));
    if (table.find("\tjmp\t") == std::string::npos) ADD_FAILURE() << "an empty table:\n" << table;
  }
  if (differs) {
    line += " (kept as " + keep(seed, gen) + ")";
    ADD_FAILURE() << "program kept as " << keep(seed, gen);
  }
  std::printf("%s\n", line.c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, UnitPrograms, testing::ValuesIn(seeds()),
                         [](const testing::TestParamInfo<unsigned>& info) { return "seed" + std::to_string(info.param); });

// The generator's coverage over the seeds: every construct it knows is written at least once.
TEST(UnitCoverage, EveryConstructWritten) {
  std::map<std::string, int> total;
  for (unsigned seed : seeds()) {
    fuzz::UnitGen gen(seed);
    for (const auto& [name, count] : gen.features()) total[name] += count;
  }
  for (const std::string& name : fuzz::UnitGen::featurenames()) {
    std::printf("%-45s %d\n", name.c_str(), total[name]);
    EXPECT_GT(total[name], 0) << name << " is never written";
  }
  for (const auto& [name, count] : total)
    EXPECT_NE(std::find(fuzz::UnitGen::featurenames().begin(), fuzz::UnitGen::featurenames().end(), name),
              fuzz::UnitGen::featurenames().end())
        << "feature " << name << " is not in the list";
}

}  // namespace
