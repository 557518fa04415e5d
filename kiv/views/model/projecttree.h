// The project browser's three trees as data: the Files tree (files with their Functions and
// Variables groups, or one root folder per execution context), the Functions tree and the
// Variables tree, each item with its text, image and what it stands for; the text of a
// variable item (arrays as m[3][4], structures opened into their members), the dotted path
// of a chosen member, and whether Update applies to it. Items are sorted by text within
// their parent. The Windows layer (kiv/views/project.cpp) inserts them into tree views.
#pragma once

#include <list>
#include <string>
#include <vector>

namespace kiv {
struct FileRecord;
struct FuncRecord;
struct VarRecord;
}  // namespace kiv

namespace kiv::views {

// Images of the tree image list, in its order (closed form; the open form follows).
enum TreeImage { imgFolder = 0, imgFile = 2, imgFunction = 4, imgFunctions = 6, imgVariables = 8, imgVariable = 10,
                 imgStructure = 11 };
// What an item stands for: a group kind number, or a record.
enum TreeGroup { grpRecord = 0, grpFunctions = 1, grpVariables = 2, grpFilesRoot = 3, grpFunctionsRoot = 4 };

struct TreeItem {
  std::string text;
  TreeImage image = imgVariable;
  TreeGroup group = grpRecord;
  const FileRecord* file = nullptr;
  const FuncRecord* func = nullptr;
  const VarRecord* var = nullptr;
  bool expanded = false;
  std::vector<TreeItem> children;
};

// Names of the two execution contexts as the target conventions give them, brackets and all.
struct ContextNames {
  std::string first, second;
};

std::vector<TreeItem> fileTree(const std::list<FileRecord>& files, bool secondContext, const ContextNames& names);
std::vector<TreeItem> functionTree(const std::list<FileRecord>& files, bool secondContext, const ContextNames& names);
std::vector<TreeItem> variableTree(const std::list<FileRecord>& files);
TreeItem variableItem(const VarRecord& v);
// The root text of a context: its name without brackets, a blank and the kind; the kind
// alone for a context without a name.
std::string contextRootText(const std::string& name, const char* kind);
// The path of a chosen item from the outermost variable down, joined by '.'.
std::string variablePath(const std::vector<const TreeItem*>& fromOutermost);
// Update is grayed for arrays, structures, unions and floating types.
bool updateAllowed(const VarRecord& v);

}  // namespace kiv::views
