// The browse lists and the list windows' texts: repeated files listed once by name but their
// functions kept, file scopes, '.' names and functions without code left out, globals of the
// first file of a name, the on/off tag and its replacement of equal length, the command a
// click on it runs, the file a function line belongs to, the symbol list in both orders,
// and the saved and printed lists.
#include "kiv/views/model/browselists.h"

#include <gtest/gtest.h>

#include "kiv/core/debugger.h"
#include "kiv/shared/printing.h"
#include "kiv/views/model/viewtext.h"

namespace {

using namespace kiv::views;

// Markup shown readably: a colour pair as {n}, a tag as <K...>.
std::string visible(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\x01' && i + 1 < text.size()) out += "{" + std::to_string(static_cast<int>(text[++i])) + "}";
    else if (c == '\x15' && i + 1 < text.size()) out += std::string("<") + text[++i];
    else if (c == '\x1A') out += ">";
    else out += c;
  }
  return out;
}

// Two files main.c and io.c, and a second io.c read later (a repeated file).
struct Program {
  std::list<kiv::FileRecord> files;
  std::list<kiv::DebugRecord> starts;
  kiv::FileRecord& file(const char* name, std::uint32_t flags = 0) {
    kiv::FileRecord& f = files.emplace_back();
    f.name = name;
    f.flags = flags;
    return f;
  }
  kiv::FuncRecord& func(kiv::FileRecord& f, const char* name, std::uint32_t at, bool active = true) {
    kiv::FuncRecord& fn = f.funcs.emplace_back();
    fn.name = name;
    fn.file = &f;
    fn.rettext = "int ";
    fn.argtext = "void";
    fn.activity = active ? 1 : 0;
    if (at) {
      starts.emplace_back().loc = at;
      fn.start = &starts.back();
    }
    return fn;
  }
  static void var(kiv::FuncRecord& scope, const char* name, std::uint8_t cls) {
    kiv::VarRecord& v = scope.vars.emplace_back();
    v.name = name;
    v.cls = cls;
  }
  Program() {
    kiv::FileRecord& m = file("main.c");
    func(m, "main", 0x100);
    func(m, "add", 0x12a, false);
    func(m, ".hidden", 0x140);
    func(m, "proto", 0);  // no code
    kiv::FuncRecord& ms = func(m, "", 0);
    var(ms, "count", 6);
    var(ms, "pair_t", 17);
    var(ms, "", 6);
    var(ms, "seed", 1);
    kiv::FileRecord& io = file("io.c");
    func(io, "put", 0x200);
    var(func(io, "", 0), "port", 6);
    kiv::FileRecord& again = file("io.c", kRepeatedFile);
    func(again, "get", 0x300);
    var(func(again, "", 0), "shadow", 6);
  }
};

std::vector<std::string> names(const auto& records) {
  std::vector<std::string> out;
  for (const auto* r : records) out.push_back(r->name);
  return out;
}

TEST(BrowseLists, FilesFunctionsAndGlobalsInBoxOrder) {
  Program p;
  EXPECT_EQ(browserfiles(p.files), (std::vector<std::string>{"main.c", "io.c"}));
  using V = std::vector<std::string>;
  struct Case {
    const char* file;
    V functions, globals;
  };
  const Case cases[] = {
      {"*.*", {"main", "add", "proto", "put", "get"}, {"count", "seed", "port"}},
      {"", {"main", "add", "proto", "put", "get"}, {"count", "seed", "port"}},
      {"io.c", {"put", "get"}, {"port"}},  // both io.c files' functions; the first one's globals
      {"none.c", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(names(browserfunctions(p.files, c.file)), c.functions);
    EXPECT_EQ(names(browserglobals(p.files, c.file)), c.globals);
  }
}

TEST(BrowseLists, FileListTaggedOncePerName) {
  Program p;
  EXPECT_EQ(visible(filelisttext(p.files)),
            "\n         {4}<Fmain.c>{1}         \n"
            "         {4}<Fio.c>{1}         \n\n");
  EXPECT_EQ(savedfilelisttext(p.files), "\n\t\tFiles List\n\n\tmain.c\n\tio.c\n");
}

TEST(BrowseLists, FunctionListOfAllFilesAndOfOne) {
  Program p;
  EXPECT_EQ(visible(functionlisttext(p.files, nullptr)),
            "{2}\nFunctions in file: {4}<Lmain.c>{1}\n"
            " ({12}<Son>{1})   {3}int {2}<Emain>{1}(void) at {2}0x100  \n"
            " ({13}<Soff>{1})  {3}int {2}<Eadd>{1}(void) at {2}0x12a  \n"
            "\n"
            "{2}\nFunctions in file: {4}<Lio.c>{1}\n"
            " ({12}<Son>{1})   {3}int {2}<Eput>{1}(void) at {2}0x200  \n"
            "\n"
            "{2}\nFunctions in file: {4}<Lio.c>{1}\n"
            " ({12}<Son>{1})   {3}int {2}<Eget>{1}(void) at {2}0x300  \n"
            "\n");
  std::string io = "io.c";
  EXPECT_EQ(visible(functionlisttext(p.files, &io)),
            "{2}\nFunctions in file: {4}<Lio.c>{1}\n"
            " ({12}<Son>{1})   {3}int {2}<Eput>{1}(void) at {2}0x200  \n\n");
}

TEST(BrowseLists, FunctionListSavedAndPrintedCoverRepeatedFiles) {
  Program p;
  EXPECT_EQ(savedfunctionlisttext(p.files, false),
            "\n\t\tFunction List\n\n"
            "\n\tFunctions in file: main.c\n\tint main(void) at 0x100  \n\n\tint add(void) at 0x12a  \n\n"
            "\n\tFunctions in file: io.c\n\tint put(void) at 0x200  \n\n"
            "\n\tFunctions in file: io.c\n\tint get(void) at 0x300  \n\n");
  EXPECT_TRUE(savedfunctionlisttext(p.files, true)
                  .starts_with("\n\t\tFunction List\n\n\nFunctions in file: main.c\nint main(void) at 0x100  \n\n"));
}

// A click on the on/off tag writes 13 bytes over the line's start; the two blanks after them
// stay, so the line keeps its length and shows the same columns.
TEST(BrowseLists, OnOffTagAndItsReplacementAgree) {
  for (bool active : {true, false}) {
    SCOPED_TRACE(active);
    EXPECT_EQ(onoffprefix(active).size(), 15u);
    EXPECT_EQ(onoffreplacement(active).size(), 13u);
    EXPECT_EQ(onoffprefix(active).substr(0, 13), onoffreplacement(active));
    EXPECT_EQ(onoffprefix(active).substr(13), "  ");
    EXPECT_EQ(kiv::shell::printableline(onoffprefix(active)), active ? " (on)   " : " (off)  ");
  }
}

TEST(BrowseLists, OnOffClickCommands) {
  Program p;
  std::string text = functionlisttext(p.files, nullptr);
  struct Case {
    int line;
    std::optional<std::string> command;
    const char* file;
  };
  const Case cases[] = {
      {1, std::nullopt, ""},  // the blank line before the first header
      {2, std::nullopt, ""},  // a header names a file, no function
      {3, "deact main()", "main.c"},
      {4, "activ add()", "main.c"},
      {8, "deact put()", "io.c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string_view line = textline(text, c.line);
    EXPECT_EQ(onoffcommand(line), c.command);
    EXPECT_EQ(listlinefile(text, c.line), c.file);
  }
  // After the click the line shows the new state and the next click runs the other command.
  std::string line(textline(text, 3));
  line.replace(0, 13, onoffreplacement(false));
  EXPECT_EQ(onoffcommand(line), "activ main()");
  EXPECT_EQ(functiontagname(line), "main");
}

struct Symbols {
  std::list<kiv::SymbolRecord> list;
  std::vector<std::string> sections{"CODE", "DATA"};
  std::list<kiv::ModuleRecord> modules;
  std::vector<std::list<kiv::ModuleSection>> modsections{2};
  kiv::FileRecord file;
  void add(const char* name, std::uint32_t value, std::uint8_t section) {
    kiv::SymbolRecord& s = list.emplace_back();
    s.name = name;
    s.value = value;
    s.loaderbytes[0] = section;
  }
  Symbols() {
    file.name = "main.c";
    modules.push_back({&file, 0, 1, "main.o"});
    modules.push_back({nullptr, 0, 1, "crt.o"});
    modsections[0] = {{&modules.back(), "CODE", 0x100}, {&modules.front(), "CODE", 0x120}};
    add("start", 0x100, 1);
    add("zeta", 0x120, 1);
    add("PORTA", 0x0, 0);
    add(".loc", 0x130, 1);
    add("alpha", 0x200, 9);  // a section the program does not have reads as absolute
    add("main", 0x120, 1);
  }
};

TEST(BrowseLists, SymbolListInValueAndNameOrder) {
  Symbols s;
  EXPECT_EQ(visible(symbollisttext(symbolsbyvalue(s.list), s.sections, s.modsections)),
            "  0x0100  {2}start{1} in segment {3}CODE{1} in object file: crt.o  \n"
            "  0x0120  {2}zeta{1} in segment {3}CODE{1} in: {4}<Fmain.c>{1}  \n"
            "  0x0000  {2}PORTA{1}  absolute  \n"
            "  0x0200  {2}alpha{1}  absolute  \n"
            "  0x0120  {2}main{1} in segment {3}CODE{1} in: {4}<Fmain.c>{1}  \n");
  EXPECT_EQ(names(symbolsbyname(s.list)), (std::vector<std::string>{".loc", "PORTA", "alpha", "main", "start", "zeta"}));
}

TEST(BrowseLists, EqualNamesKeepValueOrder) {
  Symbols s;
  s.list.clear();
  s.add("x", 3, 0);
  s.add("b", 1, 0);
  s.add("x", 5, 0);
  std::vector<const kiv::SymbolRecord*> order = symbolsbyname(s.list);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[1]->value, 3u);
  EXPECT_EQ(order[2]->value, 5u);
}

}  // namespace
