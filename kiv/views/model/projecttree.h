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
enum TreeImage { imgfolder = 0, imgfile = 2, imgfunction = 4, imgfunctions = 6, imgvariables = 8, imgvariable = 10,
                 imgstructure = 11 };
// What an item stands for: a group kind number, or a record.
enum TreeGroup { grprecord = 0, grpfunctions = 1, grpvariables = 2, grpfilesroot = 3, grpfunctionsroot = 4 };

struct TreeItem {
  std::string text;
  TreeImage image = imgvariable;
  TreeGroup group = grprecord;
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

std::vector<TreeItem> filetree(const std::list<FileRecord>& files, bool secondcontext, const ContextNames& names);
std::vector<TreeItem> functiontree(const std::list<FileRecord>& files, bool secondcontext, const ContextNames& names);
std::vector<TreeItem> variabletree(const std::list<FileRecord>& files);
TreeItem variableitem(const VarRecord& v);
// The root text of a context: its name without brackets, a blank and the kind; the kind
// alone for a context without a name.
std::string contextroottext(const std::string& name, const char* kind);
// The path of a chosen item from the outermost variable down, joined by '.'.
std::string variablepath(const std::vector<const TreeItem*>& fromoutermost);
// Update is grayed for arrays, structures, unions and floating types.
bool updateallowed(const VarRecord& v);

}  // namespace kiv::views
