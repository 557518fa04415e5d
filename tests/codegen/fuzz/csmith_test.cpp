// The csmith oracle: random C programs written by csmith (Debian's package, a generator we did
// not write) for a platform of 16-bit int and pointers, compiled by cc05 with co05 and without
// it (-no), linked by ld05 and run on the simulator, and compiled by two reference compilers of
// 16-bit-int C, each run on its own simulator: avr-gcc in simavr and SDCC in ucsim
// (references.h). Each program's answer is the CRC of its globals at the end of main, as our
// stand-in of csmith's header computes it (csmith/csmith.h; platform.info tells csmith the
// sizes, probabilities.txt keeps its bit-fields unsigned, as this C's are).
//
// csmith writes pointers of types that differ only in signedness into one comparison or
// assignment, which C forbids and cp05 refuses ("incompatible compare types"); each place that
// avr-gcc -pedantic-errors shows is given casts through void * first (the program means the
// same to every compiler). Its programs read union members other than the one written, so that
// a program with a union that differs from avr-gcc's little-endian answer alone is not judged:
// SDCC's target is big-endian like ours.
//
// Each seed prints a line "csmith N: VERDICT | answers", VERDICT one of: agree; no reference
// (neither reference gave an answer); refused: WHY (a limit this C admits, such as page zero);
// fails: WHY (cc05, ld05 or the run went wrong: ours until shown otherwise); differs (from
// every reference that answered, or with and without co05); not C: WHY (csmith's program breaks
// a rule of C that could not be mended). "fails" and "differs" fail the test, and their
// program is kept under the temporary folder (hc05-csmith/seedN.c, with csmith.h beside it) to
// cut down with creduce. The end of the run prints the verdicts counted.
//
// HC05_CSMITH_SEEDS=FIRST:COUNT runs those seeds in place of the suite's; without csmith or
// avr-gcc the tests are skipped, without SDCC avr-gcc judges alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "kiv/base/core.h"
#include "kiv/base/recorder.h"
#include "kiv/base/tools/progrun.h"
#include "objfile/objfile.h"
#include "tests/codegen/fuzz/references.h"
#include "tests/common/golden.h"
#include "tests/common/runtimelib.h"

namespace {

using fuzz::Answer;
using testing_support::inquotes;
using testing_support::readtext;
using testing_support::TempDir;

const std::string kFolder = HC05_TEST_DATA "/csmith";

// csmith's options, each row with the reason for it.
const char* const kOptions[][2] = {
    {"--no-longlong --no-math64", "this C has no long long"},
    {"--no-argc", "main(void): there is no command line"},
    {"--no-hash-value-printf", "nothing printed on the way: the package has no standard library"},
    {"--no-packed-struct", "no #pragma pack"},
    {"--no-inline-function", "no inline (C99)"},
    {"--no-addr-taken-of-locals", "an automatic array initialized with addresses of locals is C99"},
    {"--max-funcs 3 --max-block-depth 2 --max-block-size 3", "frames live in page zero: fewer and smaller functions"},
    {"--max-array-dim 2 --max-array-len-per-dim 3", "smaller local arrays, for the same reason"},
    {"--max-struct-fields 4 --max-union-fields 3", "smaller local records, for the same reason"},
};

// Limits that this C admits (the README says so): a cc05, ld05 or run message holding the
// text is a refusal with the reason given, not a fault.
const char* const kLimits[][2] = {
    {"page zero overflow", "page zero overflow"},
    {"invalid pointer initializer", "an automatic aggregate initialized with addresses (C99)"},
    {"overlapping", "the program is larger than the target's memory"},
};

// Seeds of the suite that still meet a fault of the compiler: skipped with the fault until it
// is mended, then taken out of this list (HC05_CSMITH_KNOWN=1 runs them all the same).
struct Known {
  unsigned seed;
  const char* fault;
};
const std::vector<Known> kKnown = {};

bool have(const char* command) { return std::system(("command -v " + std::string(command) + " >/dev/null 2>&1").c_str()) == 0; }

bool havecsmith() {
  static const bool found = have("csmith") && fuzz::haveavr();
  return found;
}

// ---- the program ---------------------------------------------------------------------------

// csmith's program for `seed`, written as prog.c in `dir` (csmith reads platform.info in the
// folder it runs in); empty when csmith failed.
std::string generate(unsigned seed, const TempDir& dir) {
  std::filesystem::copy_file(kFolder + "/platform.info", dir.file("platform.info"));
  std::string options;
  for (const auto& row : kOptions) options += std::string(" ") + row[0];
  std::string cd = "cd " + inquotes(dir.path()) + " && ";
  std::string command = cd + "csmith --seed " + std::to_string(seed) + options + " --probability-configuration " +
                        inquotes(kFolder + "/probabilities.txt") + " -o prog.c >csmith.txt 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  return readtext(dir.file("prog.c"));
}

// A place where avr-gcc says the program breaks a rule of C.
struct Break {
  std::size_t line = 0, column = 0;  // both from 1
  std::string message;
};

std::vector<Break> constraintbreaks(const std::string& text) {
  TempDir dir;
  testing_support::writefile(dir.file("prog.c"), text);
  std::string cd = "cd " + inquotes(dir.path()) + " && ";
  std::system((cd + "avr-gcc -std=c99 -fsyntax-only -pedantic-errors -Werror=pointer-sign -I" + inquotes(kFolder) +
               " prog.c >gcc.txt 2>&1")
                  .c_str());
  std::vector<Break> breaks;
  std::istringstream lines(readtext(dir.file("gcc.txt")));
  for (std::string l; std::getline(lines, l);) {
    // prog.c:LINE:COLUMN: error: MESSAGE
    if (!l.starts_with("prog.c:")) continue;
    std::istringstream fields(l.substr(7));
    Break b;
    char colon1 = 0, colon2 = 0;
    std::string kind;
    if (!(fields >> b.line >> colon1 >> b.column >> colon2 >> kind) || kind != "error:") continue;
    std::getline(fields >> std::ws, b.message);
    breaks.push_back(b);
  }
  return breaks;
}

// Where an operand that ends at `at` (inclusive) begins, and where one that begins at `at`
// ends (exclusive): at the bracket, ',' or ';' around it. csmith writes every operator of an
// expression inside parentheses, so that these are the operand's bounds.
std::size_t operandstart(const std::string& s, std::size_t at) {
  int depth = 0;
  for (std::size_t i = at + 1; i-- > 0;) {
    char c = s[i];
    if (c == ')' || c == ']' || c == '}') ++depth;
    else if ((c == '(' || c == '[' || c == '{') && depth-- == 0) return i + 1;
    else if ((c == ',' || c == ';') && depth == 0) return i + 1;
  }
  return 0;
}
std::size_t operandend(const std::string& s, std::size_t at) {
  int depth = 0;
  for (std::size_t i = at; i < s.size(); ++i) {
    char c = s[i];
    if (c == '(' || c == '[' || c == '{') ++depth;
    else if ((c == ')' || c == ']' || c == '}') && depth-- == 0) return i;
    else if ((c == ',' || c == ';') && depth == 0) return i;
  }
  return s.size();
}

std::string trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::string throughvoid(const std::string& operand) { return "(void *)(" + trim(operand) + ")"; }

// Mends one break in its line: a comparison of pointers to different types compares them as
// void *; a pointer value given to a pointer of another type (assigned, initialized, passed,
// returned) goes through void *. False when the place is not one of those.
bool mend(std::string& s, const Break& b) {
  std::size_t at = b.column - 1;
  if (at >= s.size()) return false;
  if (b.message.find("comparison of distinct pointer types") != std::string::npos) {
    std::size_t length = s.compare(at, 2, "==") == 0 || s.compare(at, 2, "!=") == 0 || s.compare(at, 2, "<=") == 0 ||
                                 s.compare(at, 2, ">=") == 0
                             ? 2
                             : 1;
    if (at == 0) return false;
    std::size_t start = operandstart(s, at - 1), end = operandend(s, at + length);
    s = s.substr(0, start) + throughvoid(s.substr(start, at - start)) + " " + s.substr(at, length) + " " +
        throughvoid(s.substr(at + length, end - at - length)) + s.substr(end);
    return true;
  }
  if (b.message.find("differ in signedness") != std::string::npos ||
      b.message.find("incompatible pointer type") != std::string::npos ||
      b.message.find("discards") != std::string::npos) {
    bool assignment = s[at] == '=';  // an assignment's place is its '='
    if (assignment) ++at;
    std::size_t end = operandend(s, at);
    s = s.substr(0, at) + (assignment ? " " : "") + throughvoid(s.substr(at, end - at)) + s.substr(end);
    return true;
  }
  return false;
}

// The program with every break mended, mending one place of a line at a time (a mended line's
// columns move) until avr-gcc finds none; nothing, with the first break left, when one cannot
// be mended.
std::optional<std::string> mendbreaks(std::string text, std::string& left) {
  for (int round = 0; round < 16; ++round) {
    std::vector<Break> breaks = constraintbreaks(text);
    if (breaks.empty()) return text;
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::size_t done = 0;
    for (const Break& b : breaks) {
      if (b.line == 0 || b.line > lines.size() || b.line == done) continue;
      if (!mend(lines[b.line - 1], b)) {
        left = b.message;
        return std::nullopt;
      }
      done = b.line;
    }
    text.clear();
    for (const std::string& l : lines) text += l + "\n";
  }
  left = "still breaking rules after 16 rounds";
  return std::nullopt;
}

// ---- our answer ----------------------------------------------------------------------------

// cc05's answer: the checksum, or why there is none (`limit` when it is an admitted limit).
struct Ours {
  std::optional<std::uint32_t> ck;
  std::string why;
  bool limit = false;
};

// The reason in one line of tool messages: "cp05: invalid pointer initializer" from
// "#error cp05 prog.c:12(5) invalid pointer initializer", "cg05: PANIC! VOID" from a panic.
std::string reason(const std::string& messages, const std::string& fallback) {
  std::istringstream lines(messages);
  for (std::string l; std::getline(lines, l);) {
    if (!l.starts_with("#error ")) continue;
    std::istringstream words(l.substr(7));
    std::string pass;
    words >> pass;
    if (std::size_t panic = l.find("PANIC!"); panic != std::string::npos) return pass + ": " + trim(l.substr(panic));
    std::size_t bad = l.find("bad intermediate file");
    if (bad != std::string::npos) return pass + ": bad intermediate file (" + l.substr(l.find(": ", bad) + 2) + ")";
    // After the place (file:line(column) or file:line and a tab-separated function) comes the text.
    std::string rest;
    std::getline(words, rest);
    std::size_t tab = rest.rfind('\t');
    if (tab != std::string::npos) rest = rest.substr(tab + 1);
    else if (std::size_t close = rest.find(") "); close != std::string::npos) rest = rest.substr(close + 2);
    if (pass == "ca05") rest = rest.substr(rest.find_first_not_of("0123456789\t "));
    return pass + ": " + trim(rest);
  }
  // Else the first line that is more than the file's name, which cc05 prints first.
  std::istringstream again(messages);
  for (std::string l; std::getline(again, l);)
    if (!trim(l).empty() && l != "prog.c:") return trim(l);
  return fallback;
}

Ours limitor(Ours o) {
  for (const auto& row : kLimits)
    if (o.why.find(row[0]) != std::string::npos) {
      o.why = row[1];
      o.limit = true;
    }
  return o;
}

std::uint64_t steplimit() { return 500000000; }

Ours ouranswer(const std::string& text, const char* options) {
  Ours ours;
  TempDir dir;
  testing_support::writefile(dir.file("prog.c"), text);
  const std::string& d = dir.path();
  std::string cd = "cd " + inquotes(d) + " && ";
  int status = std::system((cd + inquotes(CC05_PROGRAM) + " " + options + " -co" + inquotes(d) + " -t" + inquotes(d) +
                            " -a-i" + inquotes(HC05_RUNTIME_SOURCES) + " -i" + inquotes(kFolder) + " prog.c >cc.txt 2>&1")
                               .c_str());
  if (status != 0 || !std::filesystem::exists(dir.file("prog.o"))) {
    ours.why = reason(readtext(dir.file("cc.txt")), "cc05 stops without a message (a pass died)");
    return limitor(ours);
  }
  const auto& library = testing_support::runtimelibrary();
  if (std::system((cd + inquotes(LD05_PROGRAM) + " -o prog.h05" + library.before + " prog.o" + library.after + " >ld.txt 2>&1").c_str()) !=
      0) {
    ours.why = reason(readtext(dir.file("ld.txt")), "ld05 fails");
    return limitor(ours);
  }
  std::vector<std::uint8_t> bytes;
  objfile::ObjectFile linked;
  kiv::RecordingServices services;
  kiv::Core core(services);
  core.initcore();
  kiv::readtarget(core);
  if (!objfile::readfilebytes(dir.file("prog.h05"), bytes) || !kiv::tools::loadprogram(core, bytes, linked, ours.why)) {
    ours.why = "the linked program does not load: " + ours.why;
    return ours;
  }
  auto end = kiv::tools::runprogram(core, steplimit());
  if (end.end != kiv::tools::RunEnd::swi) {
    ours.why = end.end == kiv::tools::RunEnd::steplimit ? "the run does not end in " + std::to_string(steplimit() / 1000000) + "M steps"
                                                        : "the run meets an illegal opcode";
    return ours;
  }
  auto at = kiv::tools::symbolvalue(linked, "_csmith_ck");
  if (!at) {
    ours.why = "no _csmith_ck";
    return ours;
  }
  std::uint32_t ck = 0;
  for (int i = 0; i < 4; ++i) ck = ck << 8 | core.mem.peekbyte(static_cast<std::uint16_t>(*at + i));
  ours.ck = ck;
  return ours;
}

// ---- verdicts ------------------------------------------------------------------------------

// The verdicts of the run, counted for the summary at its end.
struct Tally {
  std::mutex lock;
  std::map<std::string, std::vector<unsigned>> seeds;  // verdict: the seeds that got it
};
Tally& tally() {
  static Tally t;
  return t;
}

class Summary : public testing::Environment {
 public:
  void TearDown() override {
    auto& t = tally();
    std::lock_guard<std::mutex> hold(t.lock);
    if (t.seeds.empty()) return;
    std::size_t total = 0;
    for (const auto& [verdict, seeds] : t.seeds) total += seeds.size();
    std::printf("csmith summary: %zu programs\n", total);
    for (const auto& [verdict, seeds] : t.seeds) {
      std::string some;
      for (std::size_t i = 0; i < seeds.size() && i < 8; ++i) some += " " + std::to_string(seeds[i]);
      std::printf("%6zu  %s (seeds%s%s)\n", seeds.size(), verdict.c_str(), some.c_str(), seeds.size() > 8 ? " ..." : "");
    }
  }
};
[[maybe_unused]] const auto* const kSummary = testing::AddGlobalTestEnvironment(new Summary);

// Keeps a program with the header it includes; returns where.
std::string keep(unsigned seed, const std::string& text) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "hc05-csmith";
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(kFolder + "/csmith.h", dir / "csmith.h", std::filesystem::copy_options::overwrite_existing);
  std::string name = (dir / ("seed" + std::to_string(seed) + ".c")).string();
  std::ofstream(name) << text;
  return name;
}

std::vector<unsigned> seeds() {
  auto [first, count] = testing_support::seedrange("HC05_CSMITH_SEEDS", {1, 30});
  std::vector<unsigned> all;
  for (unsigned seed = first; seed < first + count; ++seed) all.push_back(seed);
  return all;
}

class Programs : public testing::TestWithParam<unsigned> {};

TEST_P(Programs, SameChecksumAsTheReferences) {
  if (!havecsmith()) GTEST_SKIP() << "no csmith or no avr-gcc and simavr on the PATH";
  unsigned seed = GetParam();
  for (const auto& known : kKnown)
    if (!std::getenv("HC05_CSMITH_KNOWN") && known.seed == seed) GTEST_SKIP() << "known fault: " << known.fault;
  ASSERT_EQ(testing_support::runtimelibrary().error, "");
  std::string verdict, answers;
  auto report = [&](const std::string& v, const std::string& a) {
    verdict = v;
    answers = a;
  };
  TempDir dir;
  std::string text = generate(seed, dir);
  ASSERT_FALSE(text.empty()) << "csmith fails: " << readtext(dir.file("csmith.txt"));
  std::string left;
  std::optional<std::string> mended = mendbreaks(text, left);
  if (!mended) {
    report("not C: " + left, "");
  } else {
    text = *mended;
    // The references' answers. A program with a union may read bytes that another member
    // wrote, which avr-gcc's little-endian target lays out otherwise: agreeing with its answer
    // still counts, differing from it alone proves nothing.
    bool unions = text.find("union U") != std::string::npos;
    Ours with = ouranswer(text, ""), without = ouranswer(text, "-no");
    // A program that cc05 refuses both ways for an admitted limit needs no reference (their
    // runs are the slow part: avr-gcc's may run a minute).
    bool refusedboth = !with.ck && with.limit && !without.ck && without.limit;
    Answer avr = refusedboth ? Answer{std::nullopt, "not run", true} : fuzz::avranswer(text, kFolder);
    Answer sdcc = refusedboth || !fuzz::havesdcc() ? Answer{std::nullopt, refusedboth ? "not run" : "no sdcc", true}
                                                   : fuzz::sdccanswer(text, kFolder);
    auto shown = [](const std::optional<std::uint32_t>& ck, const std::string& why) { return ck ? fuzz::hex(*ck) : "(" + why + ")"; };
    answers = "cc05 " + shown(with.ck, with.why) + ", cc05 -no " + shown(without.ck, without.why) + ", avr-gcc " +
              shown(avr.ck, fuzz::firstline(avr.error)) + (unions && avr.ck ? " (a union: byte order)" : "") + ", sdcc " +
              shown(sdcc.ck, fuzz::firstline(sdcc.error));
    bool avrended = avr.ck.has_value() || avr.error.find("did not end") == std::string::npos;
    if (!with.ck || !without.ck) {
      const Ours& failed = !with.ck ? with : without;
      bool toolong = failed.why.find("does not end") != std::string::npos && !avrended;
      report(failed.limit    ? "refused: " + failed.why
             : toolong       ? "no reference: runs too long for every compiler"
                             : "fails: " + failed.why + (with.ck || without.ck ? (!with.ck ? " (with co05 only)" : " (-no only)") : ""),
             answers);
    } else if (*with.ck != *without.ck) {
      report("differs: with co05 and without it", answers);
    } else if (*with.ck == avr.ck || *with.ck == sdcc.ck) {
      bool split = avr.ck && sdcc.ck && *avr.ck != *sdcc.ck;
      report(split ? "agree (with one reference; the other differs)" : "agree", answers);
    } else if (!avr.ck && !sdcc.ck) {
      report("no reference", answers);
    } else if (!sdcc.ck && unions) {
      report("no reference: a union, and only avr-gcc's answer, in another byte order", answers);
    } else {
      report("differs", answers);
    }
  }
  std::printf("csmith %u: %s | %s\n", seed, verdict.c_str(), answers.c_str());
  {
    auto& t = tally();
    std::lock_guard<std::mutex> hold(t.lock);
    t.seeds[verdict].push_back(seed);
  }
  if (verdict.starts_with("fails") || verdict.starts_with("differs"))
    ADD_FAILURE() << verdict << ": " << answers << "\nprogram kept as " << keep(seed, text);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Programs, testing::ValuesIn(seeds()),
                         [](const testing::TestParamInfo<unsigned>& info) { return "seed" + std::to_string(info.param); });

// The mending of csmith's pointer mixes, on the shapes avr-gcc reports.
TEST(Mend, PointerMixesGoThroughVoid) {
  struct Case {
    const char* line;
    const char* place;  // where avr-gcc's column points
    const char* message;
    const char* mended;
  };
  const Case cases[] = {
      {"    x = (((&g_38 != p_43) , 1));", "!=", "comparison of distinct pointer types lacks a cast",
       "    x = ((((void *)(&g_38) != (void *)(p_43)) , 1));"},
      {"                p_22 = l_286;", "=", "pointer targets in assignment differ in signedness [-Wpointer-sign]",
       "                p_22 = (void *)(l_286);"},
      {"    f((((*l_3) = p_2) != p_2), 7);", "!=", "comparison of distinct pointer types lacks a cast",
       "    f(((void *)(((*l_3) = p_2)) != (void *)(p_2)), 7);"},
      {"    return l_574;", "l_574", "pointer targets in return differ in signedness [-Wpointer-sign]",
       "    return (void *)(l_574);"},
      {"    g(l_1, &g_2[1]);", "&g_2", "pointer targets in passing argument 2 of 'g' differ in signedness",
       "    g(l_1, (void *)(&g_2[1]));"},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_TRUE(mend(line, Break{1, line.find(c.place) + 1, c.message})) << c.line;
    EXPECT_EQ(line, c.mended);
  }
  std::string other = "    int x;";
  EXPECT_FALSE(mend(other, Break{1, 5, "expected ';' before 'x'"}));
}

}  // namespace
