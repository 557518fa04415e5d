// Golden assembly of whole units: intermediate files written for the test in the codec's text
// form (data records the parser cannot make yet, a function frame) under several options,
// and every fixture of the parser under tests/ir. Each golden is also taken through co05 and
// ca05, so output the assembler refuses fails here. Then string data read back from the
// object file, and cc05 -s running the real parser and code generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>

#include "objfile/objfile.h"
#include "parser/ir/irformat.h"
#include "tests/codegen/cgtest.h"
#include "tests/common/toolinprocess.h"

namespace cgtest {

using testing_support::TempDir;

std::string irbytes(const std::string& text) {
  std::string bytes, error;
  EXPECT_TRUE(ir::assemble(text, bytes, error)) << error;
  return bytes;
}

std::string put(TempDir& dir, const std::string& name, const std::string& bytes) {
  std::string path = dir.file(name);
  testing_support::writefile(path, bytes);
  return path;
}

int runprogram(const std::string& program, const std::string& arguments) {
  return testing_support::runtoolinprocess(program, arguments);
}

namespace {
std::string inquotes(const std::string& path) { return "\"" + path + "\""; }
}  // namespace

std::string assemble(TempDir& dir, const std::string& assembly, const std::string& stem) {
  std::string source = put(dir, stem + ".s", assembly);
  put(dir, "macro.h05", "");
  if (assembly.find("\nFL:\n") != std::string::npos) {
    std::string optimized = dir.file(stem + ".opt.s");
    if (runprogram(CO05_PROGRAM, "-o " + inquotes(optimized) + " " + inquotes(source)) != 0) return {};
    source = optimized;
  }
  std::string object = dir.file(stem + ".o");
  if (runprogram(CA05_PROGRAM, "-i " + inquotes(dir.path()) + " -o " + inquotes(object) + " " + inquotes(source)) != 0)
    return {};
  return object;
}

}  // namespace cgtest

namespace {

using cgtest::cg05;
using testing_support::TempDir;

std::vector<std::string> words(const std::string& options) {
  std::istringstream in(options);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole output of a run on a fixture: the assembly, then any diagnostics and the status.
struct Generated {
  int status;
  std::string assembly, messages;
};

// The assembly is taken from standard output: a -o file is kept only after a run without
// errors. Messages name the input by its name in the folder.
Generated generate(TempDir& dir, const std::string& irtext, const std::string& options) {
  std::string input = cgtest::put(dir, "unit.ir", cgtest::irbytes(irtext));
  auto args = words(options);
  args.push_back(input);
  auto run = cg05(args);
  std::string messages = run.err;
  // The input's folder left out, written with either separator (Windows programs use '\\').
  for (const std::string& folder : {dir.path() + "/", dir.path() + "\\"})
    for (std::size_t at; (at = messages.find(folder)) != std::string::npos;) messages.erase(at, folder.size());
  return {run.status, run.out, messages};
}

void checkgolden(const Generated& run, const std::string& golden, TempDir& dir) {
  std::string text = run.assembly;
  if (!run.messages.empty() || run.status != 0)
    text += "; ---- status " + std::to_string(run.status) + "\n" + run.messages;
  testing_support::expectgolden(text, golden);
  EXPECT_FALSE(cgtest::assemble(dir, run.assembly, "unit").empty()) << "the assembler refused " << golden;
}

struct GoldenCase {
  const char* golden;
  const char* fixture;
  const char* options;
  bool debug = false;  // the header says the parser wrote debug information
};

// A fixture's text with the header of a parser that wrote debug information (the header is
// the first line that is not a comment).
std::string withdebug(std::string text) {
  std::size_t at = text.starts_with("header ") ? 0 : text.find("\nheader ") + 1;
  text.replace(at, text.find('\n', at) - at, "header 0 0x07 0xff 2 \"cp05\" \"V4.8.34\" \"27 Apr 2010\" \"f\"");
  return text;
}

// data: strings (control characters of the output layer, runs of 18 characters and of 6
// numbers, a 255-byte record with and without more bytes), integers, reals, bss gathering,
// page-zero objects, constants with a call-graph line, address constants of every size, bit
// objects and equates, pool labels, externals, a named section and top-level #asm text.
// function: a 4-byte switch table, #asm text, function values, split sections; with debug
// information the function's start, entry, line and end records, its returns joined into one
// that the end record stands before; with -dl line records by function name; with debug
// information each register slot that record 145 names taken gets its cell, used or not, and
// the equate of the cell's address that the debug tables name.
// registerlocals/axreg: with debug information the slots' equates of an axreg function name
// the exchanged cells.
// spaces: space declarations and the messages of space words and section records.
const GoldenCase kGoldenCases[] = {
    {"data", "data", ""},
    {"data-bss-ct", "data", "-bss -ct"},
    {"function", "function", ""},
    {"function-sf", "function", "-sf -a -nsh -bss -ct"},
    {"function-debug", "function", "", true},
    {"function-debug-no", "function", "-no", true},
    {"axreg-debug", "registerlocals/axreg", "", true},
    {"spaces", "spaces", ""},
};

class Golden : public testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, AssemblyAssembles) {
  const GoldenCase& c = GetParam();
  TempDir dir;
  std::string text = testing_support::readfile(HC05_TEST_DATA "/data/" + std::string(c.fixture) + ".txt");
  Generated run = generate(dir, c.debug ? withdebug(text) : text, c.options);
  checkgolden(run, HC05_TEST_DATA "/golden/" + std::string(c.golden) + ".s", dir);
}

INSTANTIATE_TEST_SUITE_P(Units, Golden, testing::ValuesIn(kGoldenCases),
                         [](const auto& info) {
                           std::string name = info.param.golden;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// Options whose whole effect is a few lines: the lines an option adds to the output of the
// same fixture without it, and the lines it takes away.
std::multiset<std::string> lines(const std::string& text) {
  std::multiset<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.insert(line);
  return out;
}

std::multiset<std::string> minus(const std::multiset<std::string>& a, std::multiset<std::string> b) {
  std::multiset<std::string> out;
  for (const std::string& line : a) {
    auto found = b.find(line);
    if (found == b.end())
      out.insert(line);
    else
      b.erase(found);
  }
  return out;
}

TEST(OptionEffect, LinesAddedAndTakenAway) {
  const struct {
    const char* fixture;
    const char* options;
    std::multiset<std::string> added, removed;
  } rows[] = {
      {"data", "-l", {"\tnolist", "\tlist"}, {}},
      {"data", "-l -na", {}, {"\txdef\t_alias", "\txdef\t_port"}},
      {"data", "-na", {}, {"\txdef\t_alias", "\txdef\t_port"}},
      {"function", "-no", {}, {"FL:", "FL:", "FL:", "FL:", "VL:", "\tnoa", "\tnoa", "\tnoa", "\tnoa", "\tnoa"}},
      {"function", "-a", {"\t.info\t\" -a\""}, {"VL:"}},
      // -dl: line records named by the function (the start's lines, then the statement's range)
      // instead of the debug records.
      {"function", "-dl 1", {"\t.dline\t\"main:2-3\"", "\t.dline\t\"main:2.1-9\"", "\t.dline\t\"second:0-0\""}, {}},
      {"function", "-dl 2", {"\t.dline\t\"f.c:2-3\"", "\t.dline\t\"f.c:2.1-9\"", "\t.dline\t\"f.c:0-0\""}, {}},
  };
  for (const auto& row : rows) {
    TempDir dir;
    std::string text = testing_support::readfile(HC05_TEST_DATA "/data/" + std::string(row.fixture) + ".txt");
    Generated base = generate(dir, text, "");
    Generated changed = generate(dir, text, row.options);
    EXPECT_EQ(changed.status, 0) << row.options << changed.messages;
    EXPECT_EQ(minus(lines(changed.assembly), lines(base.assembly)), row.added) << row.options;
    EXPECT_EQ(minus(lines(base.assembly), lines(changed.assembly)), row.removed) << row.options;
    EXPECT_FALSE(cgtest::assemble(dir, changed.assembly, "unit").empty()) << row.options;
  }
}

// The header's debug information clears -dl: the debugger's records are written.
TEST(OptionEffect, DebugHeaderClearsLineOption) {
  TempDir dir;
  std::string text = withdebug(testing_support::readfile(HC05_TEST_DATA "/data/function.txt"));
  EXPECT_EQ(generate(dir, text, "-dl 1").assembly, generate(dir, text, "").assembly);
}

// The sorted names of the entries of a folder that `pick` turns into a fixture name (empty:
// not a fixture).
template <class Pick>
std::vector<std::string> fixtures(const std::string& folder, Pick pick) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (std::string name = pick(entry.path()); !name.empty()) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

// Every unit the parser's fixtures hold.
std::vector<std::string> parserfixtures() {
  return fixtures(IR_FIXTURES, [](const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::file_size(path / "dump.txt", error) > 0 && !error ? path.filename().string() : std::string();
  });
}

class ParserFixture : public testing::TestWithParam<std::string> {};

// The records of a unit the parser wrote after errors, without the mark at its end by which
// the generator refuses such a unit (the mark's own test is in frame_test.cpp).
std::string withoutmark(std::string text) {
  if (std::size_t at = text.find("\nmessage \""); at != std::string::npos) text.erase(at + 1, text.find('\n', at + 1) - at);
  return text;
}

TEST_P(ParserFixture, AssemblyAssembles) {
  TempDir dir;
  Generated run = generate(dir, withoutmark(testing_support::readfile(IR_FIXTURES "/" + GetParam() + "/dump.txt")), "");
  checkgolden(run, HC05_TEST_DATA "/golden/ir/" + GetParam() + ".s", dir);
}

INSTANTIATE_TEST_SUITE_P(Units, ParserFixture, testing::ValuesIn(parserfixtures()));

// The function groups of the parser's writer tests (tests/ir/writer). Four of them the
// assembler cannot take whatever the generator writes: a debug table and the code of the
// branches and of the expressions name objects that no record of the unit declares, and #asm
// text that is no instruction.
const char* const kNotAssembly[] = {"debug", "ranges", "branches", "expressions"};

std::vector<std::string> writerfixtures() {
  return fixtures(IR_FIXTURES "/writer", [](const std::filesystem::path& path) {
    return path.extension() == ".txt" ? path.stem().string() : std::string();
  });
}

class WriterFixture : public testing::TestWithParam<std::string> {};

TEST_P(WriterFixture, FunctionGroupsRead) {
  TempDir dir;
  Generated run = generate(dir, testing_support::readfile(IR_FIXTURES "/writer/" + GetParam() + ".txt"), "");
  EXPECT_EQ(run.status, 0) << run.messages;
  testing_support::expectgolden(run.assembly, HC05_TEST_DATA "/golden/writer/" + GetParam() + ".s");
  bool assembly = std::find(std::begin(kNotAssembly), std::end(kNotAssembly), GetParam()) == std::end(kNotAssembly);
  EXPECT_EQ(!cgtest::assemble(dir, run.assembly, "unit").empty(), assembly) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Units, WriterFixture, testing::ValuesIn(writerfixtures()));

// String bytes reach the object file as they were, whatever characters the output layer
// would otherwise take for its own, each run ended by its zero.
TEST(StringData, BytesReachTheObjectUnchanged) {
  TempDir dir;
  Generated run = generate(dir, testing_support::readfile(HC05_TEST_DATA "/data/data.txt"), "");
  ASSERT_EQ(run.status, 0) << run.messages;
  std::string object = cgtest::assemble(dir, run.assembly, "unit");
  ASSERT_FALSE(object.empty());
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(objfile::readfilebytes(object, bytes));
  std::string error;
  auto file = objfile::decodeobject(bytes, error);
  ASSERT_TRUE(file) << error;
  std::string data;
  for (const auto& s : file->sections)
    if (s.name == ".data") data.assign(s.data.begin(), s.data.end());
  std::string expected = std::string("semi;colon$dollar<less>more/slash`tick{~%p") + '\0' +
                         "0123456789abcdefghXY\x01\x02\x03\x04\x05\x06\x07\x08" "A\n" + '\0';
  ASSERT_GE(data.size(), expected.size());
  EXPECT_EQ(data.substr(0, expected.size()), expected);
  // The 255-byte run: its zero only after the empty record that ends it.
  std::string run255;
  for (int i = 0; i < 255; ++i) run255 += static_cast<char>('a' + i % 26);
  EXPECT_EQ(data.substr(expected.size(), 256), run255 + '\0');
  EXPECT_EQ(data.substr(expected.size() + 256, 257), run255 + "z" + '\0');
}

// cc05 -s stops before the assembler, the parser and the code generator being the real ones:
// with the optimizer between them, or under -no with the generator writing the source itself.
TEST(Driver, StopsBeforeTheAssembler) {
  const struct {
    const char* options;
    bool optimized;
  } rows[] = {{"-s", true}, {"-s -no", false}};
  for (const auto& row : rows) {
    TempDir dir;
    std::string source = cgtest::put(dir, "unit.c", "int counter;\nchar flags;\n");
    ASSERT_EQ(cgtest::runprogram(CC05_PROGRAM, std::string(row.options) + " \"" + source + "\""), 0) << row.options;
    std::string assembly = testing_support::readtext(dir.file("unit.s"));
    EXPECT_NE(assembly.find("; Generator V4.3.2 - 29 Apr 2010\n"), std::string::npos) << assembly;
    EXPECT_EQ(assembly.find("; Optimizer V4.3.2") != std::string::npos, row.optimized) << assembly;
    EXPECT_NE(assembly.find("_counter:\n\tds.b\t2\n"), std::string::npos) << assembly;
    EXPECT_NE(assembly.find("\txdef\t_flags\n"), std::string::npos) << assembly;
    EXPECT_EQ(support::pathkind(dir.file("unit.o")), support::PathKind::missing);
    EXPECT_FALSE(cgtest::assemble(dir, assembly, "check").empty()) << row.options;
  }
}

}  // namespace

// An interrupt function with two returns writes its long epilogue (the saved cells put back,
// then rti) once: the first return jumps to the second, with and without the optimizer.
TEST(Function, ReturnsOfAnInterruptFunctionShareOneEpilogue) {
  const char* source =
      "int cnt; int lim;\n"
      "@interrupt void tick(void) {\n"
      "  if (cnt > lim) { cnt = 0; return; }\n"
      "  cnt = cnt * lim;\n"
      "}\n";
  for (const char* options : {"-s", "-s -no"}) {
    TempDir dir;
    std::string file = cgtest::put(dir, "unit.c", source);
    ASSERT_EQ(cgtest::runprogram(CC05_PROGRAM, std::string(options) + " \"" + file + "\""), 0) << options;
    std::string assembly = testing_support::readtext(dir.file("unit.s"));
    std::size_t rti = assembly.find("\trti\n");
    ASSERT_NE(rti, std::string::npos) << assembly;
    EXPECT_EQ(assembly.find("\trti\n", rti + 1), std::string::npos) << options << "\n" << assembly;
    EXPECT_EQ(assembly.find("\tlda\t_tick.L-1\n\tsta\tc_reg\n"), assembly.rfind("\tlda\t_tick.L-1\n\tsta\tc_reg\n")) << assembly;
    EXPECT_FALSE(cgtest::assemble(dir, assembly, "check").empty()) << options;
  }
}

// A far function's address as a value is read from its entry in the far-call table, made once
// per function in the constant section: its page word, then its address word.
TEST(FarCalls, TableEntryOncePerFunction) {
  TempDir dir;
  std::string file = cgtest::put(dir, "unit.c",
                                 "@far int inc(int a) { return a + 1; }\n"
                                 "unsigned long g, h;\n"
                                 "int main(void) { g = (unsigned long)inc; h = (unsigned long)inc; return inc(1); }\n");
  ASSERT_EQ(cgtest::runprogram(CC05_PROGRAM, "-s -no \"" + file + "\""), 0);
  std::string assembly = testing_support::readtext(dir.file("unit.s"));
  std::size_t entry = assembly.find(":\n\tdc.w\tpage(_inc),_inc\n");
  ASSERT_NE(entry, std::string::npos) << assembly;
  EXPECT_EQ(assembly.find("page(_inc)", entry + 10), std::string::npos) << assembly;
  std::string label = assembly.substr(assembly.rfind('\n', entry) + 1, entry - assembly.rfind('\n', entry) - 1);
  EXPECT_NE(assembly.find("\tldx\t#low(" + label + ")\n"), std::string::npos) << assembly;
  EXPECT_NE(assembly.find("\tjsr\t_inc\n"), std::string::npos) << assembly;
  EXPECT_EQ(assembly.find("#high(_inc)"), std::string::npos) << assembly;
  EXPECT_FALSE(cgtest::assemble(dir, assembly, "check").empty());
}

// The call-graph lines of calls through cc05: each call names its caller and callee; a call
// in an argument is made before any argument is stored, by the caller itself, while a run-time
// routine called while another call's arguments are stored is the receiving function's (its
// frame is in use); -nsh (frames allocated here) writes the run-time routines' lines only.
TEST(CallGraph, CallsInArgumentsAreMadeFirst) {
  const struct {
    const char* options;
    std::vector<std::string> edges;
  } rows[] = {
      {"-s -no", {"_sq:c_imul", "_main:_sq", "_main:_sq", "_main:_add", "_add:c_imul", "_main:_add"}},
      {"-s -no -gnsh", {"_sq:c_imul", "_add:c_imul"}},
  };
  const char* source =
      "int sq(int a) { return a * a; }\n"
      "int add(int a, int b) { return a + b; }\n"
      "int x;\n"
      "int main(void) { x = add(sq(2), sq(3)); return add(1, x * x); }\n";
  for (const auto& row : rows) {
    TempDir dir;
    std::string file = cgtest::put(dir, "unit.c", source);
    ASSERT_EQ(cgtest::runprogram(CC05_PROGRAM, std::string(row.options) + " \"" + file + "\""), 0) << row.options;
    std::vector<std::string> edges;
    std::istringstream in(testing_support::readtext(dir.file("unit.s")));
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("\t.dcall\t\"_")) edges.push_back(line.substr(9, line.size() - 10));
    EXPECT_EQ(edges, row.edges) << row.options;
  }
}

// -l: each function's head (its declarator to its opening brace) and each statement's line go
// to the assembler's listing through .source lines, once each; with -f the lines between
// them (comments, declarations) as well.
TEST(Listing, SourceLinesBeforeTheirCode) {
  const std::string unit =
      "header 0 0x03 0xff 2 \"cp05\" \"V4.8.34\" \"27 Apr 2010\" \"f\"\n"
      "file [0 0x00 \"f.c\"]\n"
      "function [0 0x84 \"main\"] 0x0000 0\nfnlines 1 2\nparamsize 0\nfreeslots 12\n"
      "line 4\nstmt (= {char} (leaf {char} [0 0x81 \"x\"] 0 0 1) (leaf {char} [0] 1 0 0))\n"
      "line 4\nstmt (= {char} (leaf {char} [0 0x81 \"x\"] 0 0 1) (leaf {char} [0] 2 0 0))\n"
      "line 6\nstmt (= {char} (leaf {char} [0 0x81 \"x\"] 0 0 1) (leaf {char} [0] 3 0 0))\n"
      "return\nendfunction\npublic [0 0x84 \"main\"] 0x0000 0\n"
      "object 0 [0 0x81 \"x\"]\nreserve 1\nenddata\n";
  const struct {
    const char* options;
    std::vector<std::string> ranges;
  } rows[] = {
      {"-l -no", {"f.c:1-2", "f.c:4", "f.c:6"}},
      {"-l -f -no", {"f.c:1-2", "f.c:3-4", "f.c:5-6"}},
      {"-no", {}},
  };
  for (const auto& row : rows) {
    TempDir dir;
    Generated run = generate(dir, unit, row.options);
    std::vector<std::string> ranges;
    std::istringstream in(run.assembly);
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("\t.source\t\"")) ranges.push_back(line.substr(10, line.size() - 11));
    EXPECT_EQ(ranges, row.ranges) << row.options;
    // Each line comes before the code of its statement.
    if (!row.ranges.empty()) {
      EXPECT_LT(run.assembly.find("\t.source\t\"" + row.ranges[0]), run.assembly.find("_main:"));
      EXPECT_LT(run.assembly.find("\t.source\t\"" + row.ranges[2]), run.assembly.find("#3"));
      EXPECT_GT(run.assembly.find("\t.source\t\"" + row.ranges[2]), run.assembly.find("#2"));
    }
  }
}

// #asm text inside a function: "$L" names the block's local label, "$N" starts another; each
// line counts as 3 bytes, so that a branch over many lines takes its long form and the unit
// assembles.
TEST(AsmText, LocalLabelsAndSize) {
  std::string lines;
  for (int i = 0; i < 50; ++i) lines += "asm \" lda _x\"\n";
  const std::string unit =
      "header 0 0x03 0xff 2 \"cp05\" \"V4.8.34\" \"27 Apr 2010\" \"f\"\n"
      "function [0 0x84 \"main\"] 0x0000 0\nparamsize 0\nfreeslots 12\n"
      "jeq 3 (leaf {char} [0 0x81 \"x\"] 0 0 1) (leaf {char} [0] 0 0 0)\n"
      "asm \" bra $L\"\nasm \"$L:\"\nasm \"$N bra $L\"\nasm \"$L:\"\n" + lines +
      "label 3 5\nreturn\nendfunction\npublic [0 0x84 \"main\"] 0x0000 0\n"
      "object 0 [0 0x81 \"x\"]\nreserve 1\nenddata\n";
  const struct {
    const char* options;
    const char* branch;  // the long branch over the text to label 3
  } rows[] = {{"-no", "\tjmp\tL3\n"}, {"", "\tjbeq\tL3\n"}};
  for (const auto& [options, branch] : rows) {
    TempDir dir;
    Generated run = generate(dir, unit, options);
    EXPECT_EQ(run.status, 0) << run.messages;
    EXPECT_NE(run.assembly.find(branch), std::string::npos) << options << "\n" << run.assembly;
    std::size_t first = run.assembly.find(" bra L");
    ASSERT_NE(first, std::string::npos) << run.assembly;
    std::string label = run.assembly.substr(first + 5, run.assembly.find('\n', first) - first - 5);
    EXPECT_NE(run.assembly.find("\n" + label + ":\n"), std::string::npos) << run.assembly;
    std::size_t second = run.assembly.find(" bra L", first + 1);
    ASSERT_NE(second, std::string::npos) << run.assembly;
    EXPECT_NE(run.assembly.substr(second + 5, label.size() + 1), label + "\n") << "$N made no new label";
    EXPECT_FALSE(cgtest::assemble(dir, run.assembly, "unit").empty()) << options << "\n" << run.assembly;
  }
}
