// The project browser's trees: files with their groups, files without functions or
// variables, repeated files left out, the two-context roots, variable items (arrays,
// structures opened into members), dotted member paths and where Update applies.
#include "kiv/views/model/projecttree.h"

#include <gtest/gtest.h>

#include "kiv/core/debugger.h"

namespace {

using namespace kiv::views;

// The tree as indented text: one item a line, its image and its group kind.
void dump(const std::vector<TreeItem>& items, int depth, std::string& out) {
  for (const TreeItem& t : items) {
    // Group and expansion are written only when set, so a plain leaf ends after its image number.
    out += std::string(depth * 2, ' ') + t.text + " #" + std::to_string(t.image) +
           (t.group ? " g" + std::to_string(t.group) : "") + (t.expanded ? " +" : "") + "\n";
    // Children follow their parent directly, one level deeper, so the text shows order as well as
    // nesting.
    dump(t.children, depth + 1, out);
  }
}
std::string dump(const std::vector<TreeItem>& items) {
  std::string out;
  dump(items, 0, out);
  return out;
}

// The records point at each other: functions at their file, and structure variables at the member
// lists held here. The fixture must therefore outlive the trees built from it, and a copy would
// still point into the first object. The std::list keeps file references valid as more files are
// added.
struct Program {
  std::list<kiv::FileRecord> files;
  kiv::MemberList inner, outer;
  kiv::FileRecord& file(const char* name, std::uint8_t context = 0) {
    kiv::FileRecord& f = files.emplace_back();
    f.name = name;
    f.context = context;
    return f;
  }
  static kiv::FuncRecord& func(kiv::FileRecord& f, const char* name, const char* args = "") {
    kiv::FuncRecord& fn = f.funcs.emplace_back();
    fn.name = name;
    fn.argtext = args;
    fn.file = &f;
    return fn;
  }
  static kiv::VarRecord& var(kiv::FuncRecord& scope, const char* name, std::uint32_t type, std::uint8_t cls = 6) {
    kiv::VarRecord& v = scope.vars.emplace_back();
    v.name = name;
    v.type = type;
    v.cls = cls;
    return v;
  }
  Program() {
    kiv::FileRecord& m = file("main.c");
    func(m, "main");
    func(m, "add", "int a, int b");
    // The function with the empty name holds the file's own variables. It must not appear under
    // Functions, but its variables fill the Variables group.
    kiv::FuncRecord& scope = func(m, "");
    var(scope, "count", 0x05);
    // Two array levels are packed into the top bits, at 30 and 28, and derivs gives their sizes in
    // the same order, so the item reads "m[3][4]".
    kiv::VarRecord& arr = var(scope, "m", (3u << 30) | (3u << 28) | 0x05);
    arr.derivs = {3, 4};
    inner.members.push_back({});
    inner.members.back().name = "x";
    inner.members.back().type = 0x05;
    outer.members.push_back({});
    outer.members.back().name = "inner";
    outer.members.back().type = 0x48;
    outer.members.back().members = &inner;
    outer.members.push_back({});
    outer.members.back().name = "f";
    outer.members.back().type = 0x28;
    // s leads to outer and its member inner to the inner list, which gives two levels to open: s,
    // then inner, then x.
    kiv::VarRecord& s = var(scope, "s", 0x48);
    s.members = &outer;
    var(scope, "stat", 0x05, 7);
    scope.vars.emplace_back();  // the empty slot the debug tables put before a scope's statics
    var(scope, "tag", 0x48, 18);
    // The only file of the second context. Its single function "." is not listed, so the file has
    // no groups below it.
    kiv::FileRecord& boot = file("boot.s", 1);
    func(boot, ".");
    file("empty.c");
    file("main.c").flags = 0x01;  // a repeated file
  }
};

TEST(ProjectTree, FilesFunctionsVariables) {
  Program p;
  // Files and functions come out sorted by name, not in the order they were added: main.c was
  // first, and main came before add. The record "tag" and the empty slot are absent, and main.c
  // stands there once.
  EXPECT_EQ(dump(filetree(p.files, false, {})),
            "boot.s #2\n"
            "empty.c #2\n"
            "main.c #2\n"
            "  Functions #6 g1\n"
            "    add(int a, int b) #4\n"
            "    main() #4\n"
            "  Variables #8 g2\n"
            "    count #10\n"
            "    m[3][4] #11\n"
            "    s #11\n"
            "      inner #11\n"
            "        x #10\n"
            "      f #10\n"
            "    stat #10\n");
  EXPECT_EQ(dump(functiontree(p.files, false, {})), "add(int a, int b) #4\nmain() #4\n");
  // Unlike the file tree, the tree of all variables leaves out "stat", whose class is 7 instead of
  // the default 6.
  EXPECT_EQ(dump(variabletree(p.files)), "count #10\nm[3][4] #11\ns #11\n  inner #11\n    x #10\n  f #10\n");
}

TEST(ProjectTree, TwoContexts) {
  Program p;
  ContextNames names{"[Main]", "[Interrupt]"};
  // A context root is shown even with nothing below it, as the second one is here. The brackets of
  // the context names are dropped from the root texts.
  EXPECT_EQ(dump(functiontree(p.files, true, names)),
            "Main Functions #0 g4 +\n"
            "  add(int a, int b) #4\n"
            "  main() #4\n"
            "Interrupt Functions #0 g4 +\n");
  std::string files = dump(filetree(p.files, true, names));
  EXPECT_EQ(files.substr(0, files.find('\n')), "Main Source Files #0 g3 +");
  EXPECT_NE(files.find("Interrupt Source Files #0 g3 +\n  boot.s #2\n"), std::string::npos);
}

TEST(ProjectTree, MemberPathAndUpdate) {
  Program p;
  std::vector<TreeItem> vars = variabletree(p.files);
  // Index 2 is s, after count and m. These references and the pointers in the cases below point
  // into vars, so it must stay unchanged while they are used.
  const TreeItem& s = vars[2];
  const TreeItem& inner = s.children[0];
  const TreeItem& x = inner.children[0];
  // The path is given from the root down to the item, and the names are joined with dots in that
  // order.
  EXPECT_EQ(variablepath({&s, &inner, &x}), "s.inner.x");
  EXPECT_EQ(variablepath({&vars[0]}), "count");
  struct Case {
    const TreeItem* item;
    bool update;
  };
  // Update applies to the plain values count and x; the array, both structures and the member f
  // are refused.
  const Case cases[] = {{&vars[0], true}, {&vars[1], false}, {&s, false}, {&inner, false}, {&x, true}, {&s.children[1], false}};
  for (const Case& c : cases) EXPECT_EQ(updateallowed(*c.item->var), c.update) << c.item->text;
  EXPECT_EQ(contextroottext("[A]", "Functions"), "A Functions");
  EXPECT_EQ(contextroottext("B", "Functions"), "B Functions");
  // With no name left, whether empty or only brackets, the text must not start with a blank.
  EXPECT_EQ(contextroottext("", "Functions"), "Functions");
  EXPECT_EQ(contextroottext("[]", "Functions"), "Functions");
}

}  // namespace
