// Compiled C through the whole chain. Every examples/*.c is compiled by cc05 through its four
// passes to an object with a defined _main. The differential run compiles each C program (the
// examples, the code generator's end-to-end programs tests/codegen/e2e/*.c, and the folders named in HC05_DIFF_C,
// separated by ';', and the small programs on globals under cprograms/) with `cc05 -no` and
// with co05, links both behind crt0 with the run-time library (assembled by ca05 for the run),
// runs both in the simulator and compares main's value and the program's own data;
// the optimized code must not be longer. The code sizes are printed, with their sum at the end.
//
// A program the compiler or the linker does not take yet is skipped with the reason, never
// failed: the differential run is about co05, not about the code generator's coverage.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "kiv/base/core.h"
#include "kiv/base/recorder.h"
#include "kiv/base/tools/progrun.h"
#include "objfile/objfile.h"
#include "support/process.h"
#include "tests/common/golden.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

std::string inquotes(const std::string& path) { return "\"" + path + "\""; }

// Runs a tool; returns its exit status.
int runtool(const std::string& program, const std::string& arguments) {
  return support::spawnwait(program, inquotes(program) + " " + arguments).value_or(-1);
}

std::vector<fs::path> csources(const std::vector<std::string>& folders) {
  std::vector<fs::path> found;
  for (const auto& folder : folders) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
      if (entry.path().extension() == ".c") found.push_back(entry.path());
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
// object defines (its non-code sections, read back at their linked addresses).
struct Outcome {
  std::string error;
  int value = 0;
  std::vector<std::uint8_t> data;
};

// The run-time library, assembled once by this build's ca05: the link's inputs after the
// program's object (crt0 first), or the reason it could not be made.
struct Library {
  TempDir dir;
  std::string before, after, error;
  Library() {
    std::istringstream modules(HC05_RUNTIME_MODULES);
    for (std::string module; modules >> module;) {
      std::string object = dir.file(module + ".o");
      std::string source = HC05_RUNTIME_SOURCES "/" + module + ".s";
      if (runtool(CA05_PROGRAM, "-i " + inquotes(HC05_RUNTIME_SOURCES) + " -o " + inquotes(object) + " " +
                                    inquotes(source)) != 0)
        error += "ca05 failed on " + source + "\n";
      (module == "crt0" ? before : after) += " " + inquotes(object);
    }
  }
};
const Library& library() {
  static const Library made;
  return made;
}

Outcome linkandrun(TempDir& dir, const Compiled& c, const std::string& name) {
  Outcome outcome;
  std::string program = dir.file(name + ".h05");
  std::string arguments = "-o " + inquotes(program) + library().before + " " + inquotes(c.object) + library().after;
  if (int status = runtool(LD05_PROGRAM, arguments); status != 0) {
    outcome.error = "ld05 exits " + std::to_string(status) + " (its messages above)";
    return outcome;
  }
  std::vector<std::uint8_t> bytes;
  if (!objfile::readfilebytes(program, bytes)) {
    outcome.error = "cannot read " + program;
    return outcome;
  }
  kiv::RecordingServices services;
  kiv::Core core(services);
  core.initcore();
  kiv::readtarget(core);
  objfile::ObjectFile linked;
  if (!kiv::tools::loadprogram(core, bytes, linked, outcome.error)) return outcome;
  auto end = kiv::tools::runprogram(core, 10000000);
  if (end.end != kiv::tools::RunEnd::swi) {
    outcome.error = "the program did not end: " + kiv::tools::endtext(end);
    return outcome;
  }
  auto exitcell = kiv::tools::symbolvalue(linked, "c_exit");
  if (!exitcell) {
    outcome.error = "no c_exit";
    return outcome;
  }
  outcome.value = static_cast<std::int16_t>(core.mem.peekbyte(static_cast<std::uint16_t>(*exitcell)) << 8 |
                                            core.mem.peekbyte(static_cast<std::uint16_t>(*exitcell + 1)));
  // The user's data: each defined data symbol up to the next one in its section or the
  // section's end.
  auto object = readobject(c.object, outcome.error);
  if (!object) return outcome;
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
      outcome.data.push_back(core.mem.peekbyte(static_cast<std::uint16_t>(*address + i)));
  }
  return outcome;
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

TEST_P(CompiledDifferential, SameResultsNeverLonger) {
  const fs::path& source = GetParam();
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
  EXPECT_EQ(optrun.data, plainrun.data);

  std::string error;
  auto plainobject = readobject(plain.object, error);
  auto optobject = readobject(opt.object, error);
  ASSERT_TRUE(plainobject && optobject) << error;
  std::size_t before = codesize(*plainobject), after = codesize(*optobject);
  EXPECT_LE(after, before);
  std::printf("%s: main returns %d; code %zu bytes without co05, %zu with\n", source.filename().string().c_str(),
              plainrun.value, before, after);
  sizes().before += before;
  sizes().after += after;
  sizes().ran.push_back(source.filename().string());
}

INSTANTIATE_TEST_SUITE_P(C, CompiledDifferential, testing::ValuesIn(programs()), testname);

}  // namespace
