// The project browser's trees built from the debug information's records.
#include "kiv/views/model/projecttree.h"

#include <algorithm>

#include "kiv/core/debugger.h"

namespace kiv::views {

namespace {

// A file record with this flag bit adds nothing to any of the three trees.
constexpr std::uint32_t kRepeatedFile = 0x01;
constexpr std::uint8_t kGlobalClass = 6;

TreeItem makeitem(std::string text, TreeImage image, TreeGroup group = grprecord) {
  TreeItem t;
  t.text = std::move(text);
  t.image = image;
  t.group = group;
  return t;
}

bool isarray(const VarRecord& v) { return debuginfo::topderivation(v.type) == debuginfo::kDvArray; }
// The low byte of the type is the basic type, which a pointer to a structure has as well. The top
// derivation must therefore be none, or pointers would be opened like structures.
bool isaggregate(const VarRecord& v) {
  std::uint32_t code = v.type & 0xFF;
  return debuginfo::topderivation(v.type) == debuginfo::kDvNone && (code == debuginfo::kTcStruct || code == debuginfo::kTcUnion);
}

// Compares bytes, so uppercase names come before lowercase ones. The stable sort keeps items of
// equal text, such as statics of the same name in two files, in record order.
void sortitems(std::vector<TreeItem>& items) {
  std::stable_sort(items.begin(), items.end(), [](const TreeItem& a, const TreeItem& b) { return a.text < b.text; });
}

// The function record with an empty name carries the file's own variables. The result is null when
// the file has no such record, and the callers test for that.
const FuncRecord* filescope(const FileRecord& f) {
  for (const FuncRecord& fn : f.funcs)
    if (fn.name.empty()) return &fn;
  return nullptr;
}

bool listedfunction(const FuncRecord& fn) { return !fn.name.empty() && fn.name[0] != '.'; }

// Items hold plain pointers to the debug records and own none of them, so the records must outlive
// the tree.
TreeItem functionitem(const FuncRecord& fn) {
  TreeItem t = makeitem(fn.name + "(" + fn.argtext + ")", imgfunction);
  t.func = &fn;
  t.file = fn.file;
  return t;
}

TreeItem fileitem(const FileRecord& f) {
  TreeItem item = makeitem(f.name, imgfile);
  item.file = &f;
  // Each group is built apart and attached only when it has children, so a file without listed
  // functions or variables shows no empty group.
  TreeItem functions = makeitem("Functions", imgfunctions, grpfunctions);
  for (const FuncRecord& fn : f.funcs)
    if (listedfunction(fn)) functions.children.push_back(functionitem(fn));
  if (!functions.children.empty()) {
    sortitems(functions.children);
    item.children.push_back(std::move(functions));
  }
  TreeItem variables = makeitem("Variables", imgvariables, grpvariables);
  // Classes 17 to 19 are left out and the other classes stay. A file's branch can therefore show
  // variables that variabletree, which takes only kGlobalClass, does not.
  if (const FuncRecord* scope = filescope(f))
    for (const VarRecord& v : scope->vars)
      if ((v.cls < 17 || v.cls > 19) && !v.name.empty()) variables.children.push_back(variableitem(v));
  if (!variables.children.empty()) {
    sortitems(variables.children);
    item.children.push_back(std::move(variables));
  }
  return item;
}

// The items of each context's files under its root folder, or at the top.
template <typename Add>
std::vector<TreeItem> bycontext(const std::list<FileRecord>& files, bool secondcontext, const ContextNames& names,
                                const char* kind, TreeGroup group, Add add) {
  std::vector<TreeItem> top;
  // With one context the items go straight to the top level, without root folders, and names is
  // not used.
  if (!secondcontext) {
    for (const FileRecord& f : files)
      if (!(f.flags & kRepeatedFile)) add(f, top);
    sortitems(top);
    return top;
  }
  // Both root folders are made even when no file falls under them. A file whose context is neither
  // 0 nor 1 would appear under neither.
  for (int ctx = 0; ctx < 2; ++ctx) {
    TreeItem root = makeitem(contextroottext(ctx == 0 ? names.first : names.second, kind), imgfolder, group);
    root.expanded = true;
    for (const FileRecord& f : files)
      if (!(f.flags & kRepeatedFile) && f.context == ctx) add(f, root.children);
    // Sorting waits until every file has added its items, because functions of several files share
    // one list. The roots themselves are not sorted, so the first context stays first.
    sortitems(root.children);
    top.push_back(std::move(root));
  }
  return top;
}

}  // namespace

std::string contextroottext(const std::string& name, const char* kind) {
  std::string n = name;
  // An opening bracket takes the last character with it, whatever that is: "[Main]" gives "Main
  // Functions" for the kind "Functions". "[]" becomes empty and leaves the kind alone.
  if (n.size() >= 2 && (n.front() == '[' || n.front() == '(' || n.front() == '<')) n = n.substr(1, n.size() - 2);
  return n.empty() ? std::string(kind) : n + " " + kind;
}

std::vector<TreeItem> filetree(const std::list<FileRecord>& files, bool secondcontext, const ContextNames& names) {
  return bycontext(files, secondcontext, names, "Source Files", grpfilesroot,
                   [](const FileRecord& f, std::vector<TreeItem>& into) { into.push_back(fileitem(f)); });
}

std::vector<TreeItem> functiontree(const std::list<FileRecord>& files, bool secondcontext, const ContextNames& names) {
  return bycontext(files, secondcontext, names, "Functions", grpfunctionsroot,
                   [](const FileRecord& f, std::vector<TreeItem>& into) {
                     for (const FuncRecord& fn : f.funcs)
                       if (listedfunction(fn)) into.push_back(functionitem(fn));
                   });
}

std::vector<TreeItem> variabletree(const std::list<FileRecord>& files) {
  std::vector<TreeItem> top;
  for (const FileRecord& f : files) {
    if (f.flags & kRepeatedFile) continue;
    if (const FuncRecord* scope = filescope(f))
      for (const VarRecord& v : scope->vars)
        if (v.cls == kGlobalClass && !v.name.empty()) top.push_back(variableitem(v));
  }
  sortitems(top);
  return top;
}

TreeItem variableitem(const VarRecord& v) {
  TreeItem item = makeitem(v.name, imgvariable);
  item.var = &v;
  if (isarray(v)) {
    item.image = imgstructure;
    // Counts array levels from the outermost and picks the dimension of each from derivs: two
    // levels with 3 and 4 turn m into "m[3][4]". A level without a stored dimension shows as [0].
    std::size_t word = 0;
    for (std::uint32_t t = v.type; debuginfo::topderivation(t) == debuginfo::kDvArray; t = debuginfo::derivedfrom(t), ++word)
      item.text += "[" + std::to_string(word < v.derivs.size() ? v.derivs[word] : 0) + "]";
  } else if (isaggregate(v)) {
    item.image = imgstructure;
    // Recursion opens nested structures. It ends for a structure that points to itself, because a
    // pointer member is not an aggregate and gets no children.
    if (v.members)
      for (const VarRecord& m : v.members->members) item.children.push_back(variableitem(m));
  }
  return item;
}

// Takes the record's name rather than the item's text, so array dimensions stay out of the path.
// Group and file items have no variable and are skipped: a member x of s below "Variables" gives
// "s.x".
std::string variablepath(const std::vector<const TreeItem*>& chain) {
  std::string path;
  for (const TreeItem* t : chain) {
    if (!t->var) continue;
    if (!path.empty()) path += '.';
    path += t->var->name;
  }
  return path;
}

bool updateallowed(const VarRecord& v) {
  if (isarray(v)) return false;
  std::uint32_t code = v.type & 0xFF;
  return code != debuginfo::kTcStruct && code != debuginfo::kTcUnion && code != debuginfo::kTcFloat && code != debuginfo::kTcDouble && code != debuginfo::kTcLongDouble;
}

}  // namespace kiv::views
