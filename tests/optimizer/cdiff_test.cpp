// Compiled C through the whole chain. Every examples/*.c is compiled by cc05 through its four
// passes to an object with a defined _main. The differential run compiles each C program (the
// examples, the code generator's end-to-end programs tests/codegen/e2e/*.c, and the folders named in HC05_DIFF_C,
// separated by ';', and the small programs on globals under cprograms/) with `cc05 -no` and
// with co05, links both behind crt0 with the run-time library (assembled by ca05 for the run),
// runs both in the simulator and compares main's value and the program's own data;
// the optimized code must not be longer. The code sizes are printed, with their sum at the end.
// Generated programs of byte or word variables go through the same differential run
// (HC05_CDIFF_SEEDS=FIRST:COUNT picks their seeds).
//
// A program the compiler or the linker does not take yet is skipped with the reason, never
// failed: the differential run is about co05, not about the code generator's coverage.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <random>
#include <sstream>

#include "kiv/base/core.h"
#include "kiv/base/recorder.h"
#include "kiv/base/tools/progrun.h"
#include "objfile/objfile.h"
#include "support/process.h"
#include "tests/common/golden.h"
#include "tests/common/runtimelib.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

using testing_support::inquotes;

int runtool(const std::string& program, const std::string& arguments) {
  return testing_support::runtoolinprocess(program, arguments);
}

// The programs of one unit in the folders: a program of several (its line "e2e units:" names
// the others) is left to the e2e run.
std::vector<fs::path> csources(const std::vector<std::string>& folders) {
  std::vector<fs::path> found;
  for (const auto& folder : folders) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
      if (entry.path().extension() == ".c" &&
          testing_support::readtext(entry.path().string()).find("/* e2e units: ") == std::string::npos)
        found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<fs::path> examples() { return csources({HC05_EXAMPLES}); }

std::vector<fs::path> programs() {
  std::vector<std::string> folders = {HC05_EXAMPLES, HC05_CODEGEN_PROGRAMS, HC05_TEST_DATA "/cprograms"};
  if (const char* more = std::getenv("HC05_DIFF_C")) {
    std::istringstream list(more);
    for (std::string folder; std::getline(list, folder, ';');)
      if (!folder.empty()) folders.push_back(folder);
  }
  return csources(folders);
}

std::string testname(const testing::TestParamInfo<fs::path>& info) {
  std::string name = info.param.stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name + "_" + std::to_string(info.index);
}

// One compilation: the object file, or the compiler's messages when it did not make one.
struct Compiled {
  std::string object;
  std::string log;
  bool ok = false;
};

// cc05 with `options` on `source`, its object, error file and temporary files in `dir`. The
// assembler finds macro.h05 through its include path.
Compiled compile(TempDir& dir, const fs::path& source, const std::string& options) {
  Compiled result;
  // The folder without a trailing separator: a backslash before '"' would escape it.
  const std::string& folder = dir.path();
  int status = runtool(CC05_PROGRAM, options + " -e -ce" + inquotes(folder) + " -co" + inquotes(folder) + " -t" +
                                         inquotes(folder) + " -a-i" + inquotes(HC05_RUNTIME_SOURCES) + " " +
                                         inquotes(source.string()));
  std::string errors = dir.file(source.stem().string() + ".err");
  if (support::pathkind(errors) == support::PathKind::file) result.log = testing_support::readtext(errors);
  result.object = dir.file(source.stem().string() + ".o");
  result.ok = status == 0 && support::pathkind(result.object) == support::PathKind::file;
  return result;
}

std::optional<objfile::ObjectFile> readobject(const std::string& path, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!objfile::readfilebytes(path, bytes)) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  return objfile::decodeobject(bytes, error);
}

std::size_t codesize(const objfile::ObjectFile& object) {
  std::size_t size = 0;
  for (const auto& section : object.sections)
    if (section.attributes & objfile::kCode) size += section.size;
  return size;
}

class Examples : public testing::TestWithParam<fs::path> {};

TEST_P(Examples, CompileThroughAllPasses) {
  TempDir dir;
  Compiled c = compile(dir, GetParam(), "");
  if (!c.ok) GTEST_SKIP() << GetParam().filename().string() << " does not compile yet:\n" << c.log;
  std::string error;
  auto object = readobject(c.object, error);
  ASSERT_TRUE(object) << error;
  // Each pass leaves its name and version in the information section: all four ran.
  std::string info;
  for (const auto& section : object->sections)
    if (section.name == ".info.") info.append(section.data.begin(), section.data.end());
  for (const char* pass : {"cp05 V", "cg05 V", "co05 V", "ca05 V"})
    EXPECT_NE(info.find(pass), std::string::npos) << pass << "did not run";
  EXPECT_GT(codesize(*object), 0u);
  bool hasmain = false;
  for (const auto& symbol : object->symbols)
    hasmain |= symbol.name == "_main" && (symbol.flags & objfile::kDefined);
  EXPECT_TRUE(hasmain);
}

INSTANTIATE_TEST_SUITE_P(C, Examples, testing::ValuesIn(examples()), testname);

// What a linked program leaves behind: main's value and the bytes of the data the user's own
// object defines (its non-code sections, read back at their linked addresses), and the
// program's symbols by address.
struct Outcome {
  std::string error;
  int value = 0;
  std::vector<std::uint8_t> data;
  std::map<std::uint32_t, std::string> symbols;
};

// Empty when two runs left the same data, else where they differ. co05 changes the code's
// size, which moves the functions and the data behind the code: two words that differ are the
// same when they hold the same place, a symbol and an offset, each in its own program.
std::string datadiffer(const Outcome& one, const Outcome& other) {
  if (one.data.size() != other.data.size()) return "the data differ in size";
  auto place = [](const Outcome& run, std::size_t at) -> std::string {
    if (at + 1 >= run.data.size()) return "";
    std::uint32_t value = static_cast<std::uint32_t>(run.data[at] << 8 | run.data[at + 1]);
    auto found = run.symbols.upper_bound(value);
    if (found == run.symbols.begin()) return "";
    --found;
    return found->second + "+" + std::to_string(value - found->first);
  };
  for (std::size_t at = 0; at < one.data.size(); ++at) {
    if (one.data[at] == other.data[at]) continue;
    // The differing byte may be the low one of an address whose high bytes agree.
    bool same = false;
    for (std::size_t from : {at, at - 1}) {
      if (from > at) continue;
      std::string name = place(one, from);
      if (!name.empty() && name == place(other, from)) {
        same = true;
        at = from + 1;
        break;
      }
    }
    if (!same) return "the data differ at byte " + std::to_string(at);
  }
  return "";
}

const testing_support::RuntimeLibrary& library() { return testing_support::runtimelibrary(); }

Outcome linkandrun(TempDir& dir, const Compiled& c, const std::string& name) {
  Outcome outcome;
  std::string program = dir.file(name + ".h05");
  kiv::RecordingServices services;
  kiv::Core core(services);
  objfile::ObjectFile linked;
  auto value = testing_support::linkandrunc(core, program, c.object, linked, outcome.error);
  if (!value) return outcome;
  outcome.value = *value;
  // The user's data: each defined data symbol up to the next one in its section or the
  // section's end.
  for (const auto& symbol : linked.symbols)
    if ((symbol.flags & objfile::kDefined) && symbol.section) outcome.symbols.emplace(symbol.value, symbol.name);
  auto object = readobject(c.object, outcome.error);
  if (!object) return outcome;
  // By name: the two compilations may list the symbols in different orders.
  std::map<std::string, std::vector<std::uint8_t>> objects;
  for (const auto& symbol : object->symbols) {
    if (!(symbol.flags & objfile::kDefined) || symbol.section == 0 || symbol.section > object->sections.size())
      continue;
    const auto& section = object->sections[symbol.section - 1];
    if (section.attributes & objfile::kCode) continue;
    std::uint32_t end = section.size;
    for (const auto& other : object->symbols)
      if (other.section == symbol.section && other.value > symbol.value && other.value < end) end = other.value;
    auto address = kiv::tools::symbolvalue(linked, symbol.name);
    if (!address) continue;
    for (std::uint32_t i = 0; i < end - symbol.value; ++i)
      objects[symbol.name].push_back(core.mem.peekbyte(static_cast<std::uint16_t>(*address + i)));
  }
  for (const auto& [name, bytes] : objects) outcome.data.insert(outcome.data.end(), bytes.begin(), bytes.end());
  return outcome;
}

// Under cc05 -ga co05 optimizes a function's #asm text: a number too large for a long in an
// operand there (a bit test of a load, a clear stored to a number) ended co05 by an uncaught
// exception ("co05 crashed (signal 6, Aborted)"). co05 leaves the lines as they are, and the
// assembler names the number.
TEST(AsmText, NumberTooLargeIsTheAssemblersToRefuse) {
  const char* program =
      "unsigned char hc;\n"
      "int main(void) {\n"
      " #asm\n"
      "\tlda\t99999999999999999999\n"
      "\tand\t#8\n"
      "\tbeq\tL1\n"
      "\tinc\t_hc\n"
      "L1:\n"
      "\tclra\n"
      "\tsta\t88888888888888888888\n"
      " #endasm\n"
      "  return hc;\n"
      "}\n";
  TempDir dir;
  testing_support::writefile(dir.file("big.c"), program);
  support::ErrCapture capture;
  Compiled c = compile(dir, dir.file("big.c"), "-ga");
  EXPECT_FALSE(c.ok);
  EXPECT_NE(c.log.find("big.c (assembly):"), std::string::npos) << c.log;
  EXPECT_NE(c.log.find("value too large"), std::string::npos) << c.log;
  EXPECT_EQ(capture.text().find("crashed"), std::string::npos) << capture.text();
}

// Each C example's value from main, worked out from its source, through all four passes on
// shared frames. An example that the code generator does not take yet is passed over.
TEST(ExampleValues, AsWorkedOut) {
  struct Case {
    const char* file;
    int value;
  } cases[] = {
      {"counter.c", 20},  // 20 counts; the output bit toggled twice
      {"lookup.c", 70},   // 20 + 10 + 4 + 10 + 5 - 5 + 20 + 6
      {"pointer.c", 80},  // 120 + 0 (350 is over its limit) - 40
  };
  ASSERT_EQ(library().error, "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    Compiled compiled = compile(dir, fs::path(HC05_EXAMPLES) / c.file, "");
    if (!compiled.ok) {
      std::printf("%s does not compile yet:\n%s", c.file, compiled.log.c_str());
      continue;
    }
    Outcome run = linkandrun(dir, compiled, "prog");
    ASSERT_TRUE(run.error.empty()) << run.error;
    EXPECT_EQ(run.value, c.value);
  }
}

struct Sizes {
  std::size_t before = 0, after = 0;
  std::vector<std::string> ran;
};
Sizes& sizes() {
  static Sizes all;
  return all;
}

class CompiledDifferential : public testing::TestWithParam<fs::path> {
 public:
  static void TearDownTestSuite() {
    const Sizes& all = sizes();
    std::string names;
    for (const auto& name : all.ran) names += (names.empty() ? "" : " ") + name;
    std::printf("compiled C: %zu programs ran (%s); code size without co05 %zu bytes, with co05 %zu bytes\n",
                all.ran.size(), names.c_str(), all.before, all.after);
  }
};

// Compiles `source` with and without co05, runs both and compares them; the sizes join the
// sum unless `counted` is false. A program that the code generator or the link does not take
// yet is skipped.
void differential(const fs::path& source, bool counted = true) {
  ASSERT_EQ(library().error, "");
  TempDir plaindir, optdir;
  Compiled plain = compile(plaindir, source, "-no");
  Compiled opt = compile(optdir, source, "");
  if (!plain.ok) GTEST_SKIP() << source.filename().string() << " does not compile yet:\n" << plain.log;
  ASSERT_TRUE(opt.ok) << "compiles without co05 but not with it:\n" << opt.log;

  Outcome plainrun = linkandrun(plaindir, plain, "plain");
  if (!plainrun.error.empty()) GTEST_SKIP() << source.filename().string() << " does not run yet: " << plainrun.error;
  Outcome optrun = linkandrun(optdir, opt, "opt");
  ASSERT_TRUE(optrun.error.empty()) << "runs without co05 but not with it: " << optrun.error;
  EXPECT_EQ(optrun.value, plainrun.value);
  EXPECT_EQ(datadiffer(optrun, plainrun), "");

  std::string error;
  auto plainobject = readobject(plain.object, error);
  auto optobject = readobject(opt.object, error);
  ASSERT_TRUE(plainobject && optobject) << error;
  std::size_t before = codesize(*plainobject), after = codesize(*optobject);
  EXPECT_LE(after, before);
  std::printf("%s: main returns %d; code %zu bytes without co05, %zu with\n", source.filename().string().c_str(),
              plainrun.value, before, after);
  if (!counted) return;
  sizes().before += before;
  sizes().after += after;
  sizes().ran.push_back(source.filename().string());
}

TEST_P(CompiledDifferential, SameResultsNeverLonger) { differential(GetParam()); }

INSTANTIATE_TEST_SUITE_P(C, CompiledDifferential, testing::ValuesIn(programs()), testname);

// Generated programs: globals, locals and a parameter of one integer type in straight code,
// branches, loops and calls, in combinations that no hand-written program holds, so that the
// rules meet stores, reloads and calls between them in ever new orders. main leaves a
// checksum in a global, which the differential run compares with the other globals.
class Generator {
 public:
  Generator(unsigned seed, bool word) : random_(seed), word_(word) {}

  std::string program() {
    std::string type = word_ ? "int" : "unsigned char";
    std::string text;
    for (const char* g : kGlobals) text += type + " " + g + ";\n";
    text += type + " check;\n";
    // f1 may call f0, and ends with a call of it; run may call both; nothing calls itself.
    // Each adds its argument to g4, so that every argument counts.
    for (int f = 0; f < 2; ++f) {
      callees_ = f == 0 ? std::vector<std::string>{} : std::vector<std::string>{"f0"};
      locals_ = {"a", "b", "c"};
      // b starts from a value that is set already: a local read before it is set differs from
      // run to run, with or without co05.
      std::string first = atom();
      if (first == "b" || first == "c") first = "a";
      text += "\nvoid f" + std::to_string(f) + "(" + type + " v)\n{\n\t" + type + " a, b, c, i, j;\n\n\ta = v;\n\tb = " +
              first + ";\n\tc = 0;\n\tg4 = g4 + v;\n" + statements(4, 0) + (f ? "\tf0(" + atom() + ");\n" : "") + "}\n";
    }
    callees_ = {"f0", "f1"};
    text += "\n" + type + " run(void)\n{\n\t" + type + " a, b, c, i, j;\n\n\ta = 1;\n\tb = 2;\n\tc = 3;\n" + statements(8, 0) +
            "\ta = a ^ b;\n\ta = a ^ c;\n\treturn a;\n}\n";
    text += "\nint main(void)\n{\n";
    for (const char* g : kGlobals) text += std::string("\t") + g + " = " + constant() + ";\n";
    text += "\tcheck = run();\n";
    for (const char* g : kGlobals) text += std::string("\tcheck = check ^ ") + g + ";\n";
    return text + "\treturn 0;\n}\n";
  }

 private:
  static constexpr const char* kGlobals[] = {"g0", "g1", "g2", "g3", "g4"};

  unsigned pick(unsigned n) { return static_cast<unsigned>(random_() % n); }
  std::string constant() { return std::to_string(word_ ? static_cast<int>(pick(6001)) - 3000 : static_cast<int>(pick(256))); }
  std::string variable() {
    unsigned n = pick(std::size(kGlobals) + locals_.size());
    return n < std::size(kGlobals) ? kGlobals[n] : locals_[n - std::size(kGlobals)];
  }
  std::string atom() { return pick(10) < 3 ? constant() : variable(); }
  // expression = atom | "(" expression op expression ")" | "(" expression shift constant ")"
  std::string expression(int depth) {
    if (depth > 1 || pick(10) < 3) return atom();
    static const char* const kOperators[] = {"+", "-", "&", "|", "^", "<<", ">>"};
    std::string op = kOperators[pick(std::size(kOperators))];
    if (op == "<<" || op == ">>") return "(" + expression(depth + 1) + " " + op + " " + std::to_string(pick(4)) + ")";
    return "(" + expression(depth + 1) + " " + op + " " + expression(depth + 1) + ")";
  }
  std::string condition() {
    static const char* const kRelations[] = {"<", ">", "<=", ">=", "==", "!="};
    return atom() + " " + kRelations[pick(std::size(kRelations))] + " " + atom();
  }
  // Loops count with i, or j inside another loop, which no statement assigns.
  std::string statements(int count, int depth) {
    std::string indent(static_cast<std::size_t>(depth) + 1, '\t'), text;
    for (int n = 0; n < count; ++n) {
      unsigned kind = pick(20);
      if (kind < 10 || depth > 1) {
        text += indent + variable() + " = " + expression(0) + ";\n";
      } else if (kind < 13) {
        text += indent + "if (" + condition() + ") {\n" + statements(2, depth + 1) + indent + "} else {\n" +
                statements(1, depth + 1) + indent + "}\n";
      } else if (kind < 15) {
        text += indent + variable() + "++;\n";
      } else if (kind < 17 && !callees_.empty()) {
        text += indent + callees_[pick(static_cast<unsigned>(callees_.size()))] + "(" + atom() + ");\n";
      } else {
        std::string k = depth == 0 ? "i" : "j";
        text += indent + "for (" + k + " = 0; " + k + " < " + std::to_string(1 + pick(4)) + "; " + k + "++) {\n" +
                statements(2, depth + 1) + indent + "}\n";
      }
    }
    return text;
  }

  std::mt19937 random_;
  bool word_;
  std::vector<std::string> callees_;
  std::vector<std::string> locals_;
};

struct Generated {
  unsigned seed;
  bool word;
};

class GeneratedDifferential : public testing::TestWithParam<Generated> {};

TEST_P(GeneratedDifferential, SameResultsNeverLonger) {
  TempDir dir;
  std::string name = std::string(GetParam().word ? "words" : "bytes") + std::to_string(GetParam().seed) + ".c";
  std::string program = Generator(GetParam().seed, GetParam().word).program();
  testing_support::writefile(dir.file(name), program);
  differential(dir.file(name), false);
  if (HasFailure()) std::printf("program:\n%s", program.c_str());
}

// Seeds 1 to 12, or HC05_CDIFF_SEEDS=FIRST:COUNT for a longer hunt.
std::vector<Generated> seeds() {
  auto [first, count] = testing_support::seedrange("HC05_CDIFF_SEEDS", {1, 12});
  std::vector<Generated> all;
  for (unsigned seed = first; seed < first + count; ++seed) {
    all.push_back({seed, false});
    all.push_back({seed, true});
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(C, GeneratedDifferential, testing::ValuesIn(seeds()), [](const auto& info) {
  return std::string(info.param.word ? "words" : "bytes") + std::to_string(info.param.seed);
});

}  // namespace
