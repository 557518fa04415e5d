// The project browser's trees built from the debug information's records.
#include "kiv/views/model/projecttree.h"

#include <algorithm>

#include "kiv/core/debugger.h"

namespace kiv::views {

namespace {

constexpr std::uint32_t kRepeatedFile = 0x01;
constexpr std::uint8_t kGlobalClass = 6;

TreeItem makeItem(std::string text, TreeImage image, TreeGroup group = grpRecord) {
  TreeItem t;
  t.text = std::move(text);
  t.image = image;
  t.group = group;
  return t;
}

bool isArray(const VarRecord& v) { return debuginfo::topderivation(v.type) == debuginfo::kDvArray; }
bool isAggregate(const VarRecord& v) {
  std::uint32_t code = v.type & 0xFF;
  return debuginfo::topderivation(v.type) == debuginfo::kDvNone && (code == debuginfo::kTcStruct || code == debuginfo::kTcUnion);
}

void sortItems(std::vector<TreeItem>& items) {
  std::stable_sort(items.begin(), items.end(), [](const TreeItem& a, const TreeItem& b) { return a.text < b.text; });
}

const FuncRecord* fileScope(const FileRecord& f) {
  for (const FuncRecord& fn : f.funcs)
    if (fn.name.empty()) return &fn;
  return nullptr;
}

bool listedFunction(const FuncRecord& fn) { return !fn.name.empty() && fn.name[0] != '.'; }

TreeItem functionItem(const FuncRecord& fn) {
  TreeItem t = makeItem(fn.name + "(" + fn.argtext + ")", imgFunction);
  t.func = &fn;
  t.file = fn.file;
  return t;
}

TreeItem fileItem(const FileRecord& f) {
  TreeItem item = makeItem(f.name, imgFile);
  item.file = &f;
  TreeItem functions = makeItem("Functions", imgFunctions, grpFunctions);
  for (const FuncRecord& fn : f.funcs)
    if (listedFunction(fn)) functions.children.push_back(functionItem(fn));
  if (!functions.children.empty()) {
    sortItems(functions.children);
    item.children.push_back(std::move(functions));
  }
  TreeItem variables = makeItem("Variables", imgVariables, grpVariables);
  if (const FuncRecord* scope = fileScope(f))
    for (const VarRecord& v : scope->vars)
      if ((v.cls < 17 || v.cls > 19) && !v.name.empty()) variables.children.push_back(variableItem(v));
  if (!variables.children.empty()) {
    sortItems(variables.children);
    item.children.push_back(std::move(variables));
  }
  return item;
}

// The items of each context's files under its root folder, or at the top.
template <typename Add>
std::vector<TreeItem> byContext(const std::list<FileRecord>& files, bool secondContext, const ContextNames& names,
                                const char* kind, TreeGroup group, Add add) {
  std::vector<TreeItem> top;
  if (!secondContext) {
    for (const FileRecord& f : files)
      if (!(f.flags & kRepeatedFile)) add(f, top);
    sortItems(top);
    return top;
  }
  for (int ctx = 0; ctx < 2; ++ctx) {
    TreeItem root = makeItem(contextRootText(ctx == 0 ? names.first : names.second, kind), imgFolder, group);
    root.expanded = true;
    for (const FileRecord& f : files)
      if (!(f.flags & kRepeatedFile) && f.context == ctx) add(f, root.children);
    sortItems(root.children);
    top.push_back(std::move(root));
  }
  return top;
}

}  // namespace

std::string contextRootText(const std::string& name, const char* kind) {
  std::string n = name;
  if (n.size() >= 2 && (n.front() == '[' || n.front() == '(' || n.front() == '<')) n = n.substr(1, n.size() - 2);
  return n.empty() ? std::string(kind) : n + " " + kind;
}

std::vector<TreeItem> fileTree(const std::list<FileRecord>& files, bool secondContext, const ContextNames& names) {
  return byContext(files, secondContext, names, "Source Files", grpFilesRoot,
                   [](const FileRecord& f, std::vector<TreeItem>& into) { into.push_back(fileItem(f)); });
}

std::vector<TreeItem> functionTree(const std::list<FileRecord>& files, bool secondContext, const ContextNames& names) {
  return byContext(files, secondContext, names, "Functions", grpFunctionsRoot,
                   [](const FileRecord& f, std::vector<TreeItem>& into) {
                     for (const FuncRecord& fn : f.funcs)
                       if (listedFunction(fn)) into.push_back(functionItem(fn));
                   });
}

std::vector<TreeItem> variableTree(const std::list<FileRecord>& files) {
  std::vector<TreeItem> top;
  for (const FileRecord& f : files) {
    if (f.flags & kRepeatedFile) continue;
    if (const FuncRecord* scope = fileScope(f))
      for (const VarRecord& v : scope->vars)
        if (v.cls == kGlobalClass && !v.name.empty()) top.push_back(variableItem(v));
  }
  sortItems(top);
  return top;
}

TreeItem variableItem(const VarRecord& v) {
  TreeItem item = makeItem(v.name, imgVariable);
  item.var = &v;
  if (isArray(v)) {
    item.image = imgStructure;
    std::size_t word = 0;
    for (std::uint32_t t = v.type; debuginfo::topderivation(t) == debuginfo::kDvArray; t = debuginfo::derivedfrom(t), ++word)
      item.text += "[" + std::to_string(word < v.derivs.size() ? v.derivs[word] : 0) + "]";
  } else if (isAggregate(v)) {
    item.image = imgStructure;
    if (v.members)
      for (const VarRecord& m : v.members->members) item.children.push_back(variableItem(m));
  }
  return item;
}

std::string variablePath(const std::vector<const TreeItem*>& chain) {
  std::string path;
  for (const TreeItem* t : chain) {
    if (!t->var) continue;
    if (!path.empty()) path += '.';
    path += t->var->name;
  }
  return path;
}

bool updateAllowed(const VarRecord& v) {
  if (isArray(v)) return false;
  std::uint32_t code = v.type & 0xFF;
  return code != debuginfo::kTcStruct && code != debuginfo::kTcUnion && code != debuginfo::kTcFloat && code != debuginfo::kTcDouble && code != debuginfo::kTcLongDouble;
}

}  // namespace kiv::views
