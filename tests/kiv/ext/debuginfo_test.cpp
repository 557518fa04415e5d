// The lookups of the debug-information exports over programs that ca05 and ld05 make at test
// time: the types program of the core's tests (an enumeration, globals, two functions), a
// variant of it with a static variable and a label, and the assembler module, whose file is
// made from line records alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "kiv/core/tools/dbgsession.h"
#include "kiv/ext/model/debuginfo.h"
#include "support/process.h"
#include "tests/common/golden.h"
#include "tests/common/programrun.h"

namespace {

using testing_support::TempDir;
using testing_support::runprogram;
using namespace kiv::ext;

const std::string programs = std::string(HC05_TEST_DATA) + "/../core/programs/";

void replaceonce(std::string& text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

class Programs : public testing::Environment {
 public:
  void SetUp() override {
    dir = std::make_unique<TempDir>();
    std::string types = testing_support::readtext(programs + "tprog.s");
    testing_support::writefile(dir->file("tprog.s"), types);
    // The variant: c is static, col a word enumeration, and add has a label "again" at its
    // second instruction.
    replaceonce(types, "Nc:     dc.b \"c\",0,6", "Nc:     dc.b \"c\",0,1");
    replaceonce(types, "Ncol, _col, $4A000000", "Ncol, _col, $4C000000");
    replaceonce(types, "        dc.l 0, 0, 0, 0\nNsum:", "        dc.l Nagain, _add+1, 0, 0\n        dc.l 0, 0, 0, 0\nNsum:");
    replaceonce(types, "Na:     dc.b", "Nagain: dc.b \"again\",0,18\nNa:     dc.b");
    testing_support::writefile(dir->file("sprog.s"), types);
    testing_support::writefile(dir->file("aprog.s"), testing_support::readtext(programs + "aprog.s"));
    std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(dir->path());
    const std::pair<const char*, const char*> steps[] = {
        {CA05_PROGRAM, "-o tprog.o tprog.s"},   {LD05_PROGRAM, "-b .vect=0x3ffe -o tprog.h05 tprog.o"},
        {CA05_PROGRAM, "-o sprog.o sprog.s"},   {LD05_PROGRAM, "-b .vect=0x3ffe -o sprog.h05 sprog.o"},
        {CA05_PROGRAM, "-x -o aprog.o aprog.s"}, {LD05_PROGRAM, "-o aprog.h05 aprog.o"},
    };
    std::string failed;
    for (const auto& [program, arguments] : steps) {
      int status = runprogram(program, arguments);
      if (status != 0) failed += std::string(program) + " " + arguments + " gave " + std::to_string(status) + "\n";
    }
    std::filesystem::current_path(home);
    ASSERT_EQ(failed, "") << "in " << dir->path();
  }
  void TearDown() override { dir.reset(); }
  static inline std::unique_ptr<TempDir> dir;
};

const auto* environment = testing::AddGlobalTestEnvironment(new Programs);

// A name for the load command: relative where there is such a name, as a '/' at the start of
// a word would read as an option; else (another drive) the name as it is, with '/'.
std::string loadname(const std::string& path) {
  std::filesystem::path r = std::filesystem::relative(path);
  return r.empty() ? std::filesystem::path(path).generic_string() : r.generic_string();
}

// A session with one program loaded (none for an empty name).
struct Loaded {
  explicit Loaded(const std::string& name) {
    if (!name.empty()) session.command("load " + loadname(Programs::dir->file(name)));
  }
  kiv::Debugger& dbg() { return *session.dbg; }
  kiv::tools::DbgSession session;
};

// The list as the block an extension gets, NULs shown as '|'.
std::string shown(const NameList& list) {
  std::string text = list.block();
  for (char& c : text)
    if (c == '\0') c = '|';
  return text;
}

TEST(NameLists, NoProgramGivesNoListAndNoLookup) {
  Loaded none("");
  EXPECT_TRUE(filelist(none.dbg()).empty());
  EXPECT_TRUE(functionlist(none.dbg(), std::nullopt).empty());
  EXPECT_TRUE(varlist(none.dbg(), std::nullopt, std::nullopt).empty());
  EXPECT_EQ(shown(filelist(none.dbg())), "");
  EXPECT_EQ(findfunction(none.dbg(), "main", std::nullopt), nullptr);
  EXPECT_FALSE(lineaddress(none.dbg(), "tprog.c", 22));
  EXPECT_FALSE(enumvalue(none.dbg(), "col", std::nullopt));
}

TEST(NameLists, NamesEndedByNulAndOneMoreAndFileScopeLeftOut) {
  Loaded t("tprog.h05");
  EXPECT_EQ(shown(filelist(t.dbg())), "tprog.c||");
  EXPECT_EQ(shown(functionlist(t.dbg(), std::nullopt)), "add|main||");
  EXPECT_EQ(shown(functionlist(t.dbg(), "tprog.c")), "add|main||");
  EXPECT_TRUE(functionlist(t.dbg(), "other.c").empty());
  EXPECT_EQ(shown(varlist(t.dbg(), std::nullopt, 4)), "l|ul|f|n1|n2|un|farp||");
  // The static c is in the file's variables but not in the extern list.
  Loaded s("sprog.h05");
  std::string all = shown(filevariables(s.dbg(), "tprog.c"));
  EXPECT_TRUE(all.starts_with("c|uc|")) << all;
  EXPECT_TRUE(shown(varlist(s.dbg(), std::nullopt, std::nullopt)).starts_with("uc|"));
  EXPECT_TRUE(filevariables(s.dbg(), "").empty());
}

TEST(NameLists, AssemblerModuleIsNoFunction) {
  Loaded a("aprog.h05");
  EXPECT_TRUE(functionlist(a.dbg(), std::nullopt).empty());
}

TEST(Lookups, StaticVariableFoundByAddressOnlyWithItsFile) {
  Loaded s("sprog.h05");
  EXPECT_EQ(addressvariable(s.dbg(), "c", std::nullopt), nullptr);
  const kiv::VarRecord* named = addressvariable(s.dbg(), "c", "tprog.c");
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(findvariable(s.dbg(), "c", std::nullopt, {kClassAbsolute, kClassExtern, kClassStatic}), named);
  EXPECT_EQ(addressvariable(s.dbg(), "c", "other.c"), nullptr);
}

TEST(Lookups, FunctionRangeLinesAndLabel) {
  Loaded s("sprog.h05");
  const kiv::FuncRecord* add = findfunction(s.dbg(), "add", std::nullopt);
  ASSERT_NE(add, nullptr);
  auto range = functionrange(s.dbg(), *add);
  ASSERT_TRUE(range);
  // add: nop at 0x105, lda #0 at 0x106, its end record at the rts.
  EXPECT_EQ(range->first, 0x105u);
  EXPECT_EQ(range->second, 0x108u);
  EXPECT_EQ(lineaddress(s.dbg(), "tprog.c", 21), 0x105u);
  EXPECT_EQ(lineaddress(s.dbg(), "tprog.c", 22), 0x106u);
  EXPECT_EQ(lineaddress(s.dbg(), "tprog.c", 20), 0x105u) << "the function start record's line";
  EXPECT_FALSE(lineaddress(s.dbg(), "tprog.c", 25));
  EXPECT_FALSE(lineaddress(s.dbg(), "other.c", 22));
  EXPECT_EQ(labeladdress(s.dbg(), "add", std::nullopt, "again"), 0x106u);
  EXPECT_FALSE(labeladdress(s.dbg(), "main", std::nullopt, "again"));
  EXPECT_FALSE(labeladdress(s.dbg(), "add", std::nullopt, "sum")) << "a local is no label";
}

TEST(Lookups, LineOfFileMadeFromLineRecords) {
  Loaded a("aprog.h05");
  EXPECT_EQ(lineaddress(a.dbg(), "aprog.s", 8), 0x105u);  // loop: jsr inc
  EXPECT_FALSE(lineaddress(a.dbg(), "aprog.s", 1));
}

TEST(Lookups, EnumValueNamesTheEnumerator) {
  Loaded s("sprog.h05");
  EXPECT_EQ(enumvalue(s.dbg(), "col", std::nullopt), "green");
  EXPECT_EQ(enumvalue(s.dbg(), "col", "tprog.c"), "green");
  const kiv::VarRecord* col = addressvariable(s.dbg(), "col", std::nullopt);
  ASSERT_NE(col, nullptr);
  s.dbg().core.mem.pokeword(static_cast<std::uint16_t>(col->value), 7);
  EXPECT_EQ(enumvalue(s.dbg(), "col", std::nullopt), kEnumOutOfBounds);
  EXPECT_FALSE(enumvalue(s.dbg(), "arr", std::nullopt)) << "not an enumeration";
  EXPECT_FALSE(enumvalue(s.dbg(), "nothing", std::nullopt));
}

// GetSrcLine's text of a line: tabs to the next column that is 7 modulo 8 (seven blanks at
// column 0, none at column 7), carriage returns dropped, the location before it on request.
TEST(SourceLines, TabsLocationAndLinesOutsideTheFile) {
  const std::optional<std::string> text = "int a;\r\n\tx = 1;\n1234567\ty\n\t\tz\n";
  struct Case {
    int line;
    bool location;
    const char* expected;
  };
  const Case cases[] = {
      {1, false, "int a;"},
      {1, true, "f.c:1 | int a;"},
      {2, false, "       x = 1;"},
      {3, false, "1234567y"},
      {4, false, "       z"},  // the second tab stands at column 7
      {0, true, "f.c:0 | "},
      {9, true, "f.c:9 | "},
      {9, false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(sourceline("f.c", text, c.line, c.location), c.expected) << c.line;
  // A file that could not be read: the location alone.
  EXPECT_EQ(sourceline("gone.c", std::nullopt, 3, true), "gone.c:3");
  EXPECT_EQ(sourceline("gone.c", std::nullopt, 3, false), "");
}

// AnalyzeString's record: the flags, numbers and texts of each form of specification.
TEST(PositionRecord, EveryFormFillsItsFields) {
  Loaded t("tprog.h05");
  struct Case {
    const char* text;
    const char* fields;  // valid absolute colon line column endline endcolumn address file function name
    const char* rest;
  };
  const Case cases[] = {
      {"@0x100 x", "1 1 0 0 -1 0 -1 256 - - -", " x"},
      {"0x100", "1 0 0 256 -1 0 -1 0 - - -", ""},
      {"count+1", "1 0 0 0 -1 0 -1 0 - - count", "+1"},
      {"main()", "1 0 0 0 -1 0 -1 0 - main -", ""},
      {"tprog.c:12:30", "1 0 1 12 -1 30 -1 0 tprog.c - -", ""},
      {"tprog.c:12.5", "1 0 1 12 -1 0 -1 0 tprog.c - -", ".5"},
      {"main():12", "1 0 1 12 -1 0 -1 0 - main -", ""},
      {"tprog.c:count", "1 0 1 0 -1 0 -1 0 tprog.c - count", ""},
      {"x:y", "1 0 0 0 -1 0 -1 0 - - x:y", ""},
      {"   ", "0 0 0 0 -1 0 -1 0 - - -", ""},
  };
  for (const Case& c : cases) {
    const char* cursor = c.text;
    kiv::PosSpec spec = t.dbg().analyzespec(cursor);
    PosSpecRecord record;
    SpecTexts texts;
    fillspec(spec, record, texts);
    auto text = [](const char* p) { return std::string(p ? p : "-"); };
    std::string fields = std::to_string(record.valid) + " " + std::to_string(record.absolute) + " " +
                         std::to_string(record.colonform) + " " + std::to_string(record.line) + " " +
                         std::to_string(record.column) + " " + std::to_string(record.endline) + " " +
                         std::to_string(record.endcolumn) + " " + std::to_string(record.address) + " " +
                         text(record.file) + " " + text(record.function) + " " + text(record.name);
    EXPECT_EQ(fields, c.fields) << c.text;
    EXPECT_EQ(std::string(cursor), c.rest) << c.text;
  }
}

TEST(Lookups, LineMatchIsTheRecordOfLineAddress) {
  Loaded t("tprog.h05");
  const kiv::FileRecord* file = t.dbg().debug.findfile("tprog.c");
  ASSERT_NE(file, nullptr);
  const kiv::DebugRecord* r = linematch(t.dbg(), file, 22);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->line, 22);
  EXPECT_EQ(lineaddress(t.dbg(), "tprog.c", 22), r->loc);
  EXPECT_EQ(linematch(t.dbg(), file, 25), nullptr);
  EXPECT_EQ(linematch(t.dbg(), nullptr, 22), nullptr);
}

}  // namespace
