// The browse lists and list window texts, built from the core's files, functions and symbols.
#include "kiv/views/model/browselists.h"

#include <algorithm>
#include <cstdio>

#include "kiv/core/debugger.h"
#include "kiv/shared/listtext.h"
#include "kiv/shared/printing.h"
#include "kiv/views/model/viewtext.h"

namespace kiv::views {

namespace {

// Markup of the list texts: a colour pair, and a tag of a kind around a text.
std::string colour(int index) { return {'\x01', static_cast<char>(index)}; }
// A tag is the byte 0x15, the kind letter, the text, then 0x1A. functiontagname and listlinefile
// search for those bytes, so this layout can't change without them.
std::string tag(char kind, std::string_view text) { return "\x15" + std::string(1, kind) + std::string(text) + "\x1A"; }

bool repeated(const FileRecord& f) { return f.flags & kRepeatedFile; }
bool allfiles(std::string_view file) { return file.empty() || file == kAllFiles; }
// The empty name is tested first so that name[0] is read only from a name with at least one
// character.
bool listedfunction(const FuncRecord& fn) { return !fn.name.empty() && fn.name[0] != '.'; }
// A function of the lists: one with code.
bool codedfunction(const FuncRecord& fn) { return listedfunction(fn) && fn.start; }
std::string address(const FuncRecord& fn) { return Debugger::hexstrpad(fn.start ? fn.start->loc : 0); }

// The files a function list covers: all, or the first of the name.
std::vector<const FileRecord*> listedfiles(const std::list<FileRecord>& files, const std::string* file) {
  // A null file takes in every record, repeated ones too. A given name stops at its first match,
  // so later records of the same name are left out.
  std::vector<const FileRecord*> out;
  for (const FileRecord& f : files) {
    if (file && f.name != *file) continue;
    out.push_back(&f);
    if (file) break;
  }
  return out;
}

}  // namespace

std::vector<std::string> browserfiles(const std::list<FileRecord>& files) {
  std::vector<std::string> out;
  for (const FileRecord& f : files)
    if (!repeated(f)) out.push_back(f.name);
  return out;
}

std::vector<const FuncRecord*> browserfunctions(const std::list<FileRecord>& files, std::string_view file) {
  std::vector<const FuncRecord*> out;
  for (const FileRecord& f : files) {
    // There is no break after a match: repeated files of that name add their functions to the same
    // list.
    if (!allfiles(file) && f.name != file) continue;
    for (const FuncRecord& fn : f.funcs)
      if (listedfunction(fn)) out.push_back(&fn);
  }
  return out;
}

std::vector<const VarRecord*> browserglobals(const std::list<FileRecord>& files, std::string_view file) {
  std::vector<const VarRecord*> out;
  for (const FileRecord& f : files) {
    // Repeated files are passed over before the name is compared, so the break below leaves at the
    // first file of that name that is not repeated, whether or not it had globals.
    if (repeated(f) || (!allfiles(file) && f.name != file)) continue;
    // The file scope is the function record without a name, and it is looked for only at the end
    // of the list. The test for empty must come first, as back() needs an element.
    if (!f.funcs.empty() && f.funcs.back().name.empty())
      for (const VarRecord& v : f.funcs.back().vars)
        if (!v.name.empty() && v.cls != 17 && v.cls != 18 && v.cls != 19) out.push_back(&v);
    if (!allfiles(file)) break;
  }
  return out;
}

std::string filelisttext(const std::list<FileRecord>& files) {
  const std::string nine(9, ' ');
  std::string text = "\n";
  for (const std::string& name : browserfiles(files))
    text += nine + colour(4) + tag('F', name) + colour(1) + nine + "\n";
  return text + "\n";
}

std::string onoffprefix(bool active) { return onoffreplacement(active) + "  "; }

std::string onoffreplacement(bool active) {
  // Both forms must be 13 bytes, since one is written over the other: 2 for the opening, 2 for the
  // colour, 5 or 6 for the tag, 2 for the colour, then ") " or ")". The extra blank after "on"
  // makes up for its missing letter.
  return active ? " (" + colour(12) + tag('S', "on") + colour(1) + ") " : " (" + colour(13) + tag('S', "off") + colour(1) + ")";
}

std::string functionlisttext(const std::list<FileRecord>& files, const std::string* file) {
  std::string text;
  for (const FileRecord* f : listedfiles(files, file)) {
    bool any = false;
    for (const FuncRecord& fn : f->funcs) {
      if (!codedfunction(fn)) continue;
      // The header waits for the first function with code, so a file without one leaves nothing in
      // the text. Its 'L' tag is what listlinefile later finds above a function line.
      if (!any) text += colour(2) + "\nFunctions in file: " + colour(4) + tag('L', f->name) + colour(1) + "\n";
      any = true;
      text += onoffprefix(fn.activity != 0) + colour(3) + fn.rettext + colour(2) + tag('E', fn.name) + colour(1) + "(" +
              fn.argtext + ")" + " at " + colour(2) + address(fn) + "\n";
    }
    if (any) text += "\n";
  }
  return text;
}

std::string functiontagname(std::string_view line) {
  // The literal is split because E is a hexadecimal digit: written as one piece, it would be taken
  // into the \x15 escape.
  std::size_t at = line.find("\x15" "E");
  if (at == std::string_view::npos) return {};
  line.remove_prefix(at + 2);
  // Without an end mark find gives npos, and substr then returns the rest of the line.
  return std::string(line.substr(0, line.find('\x1A')));
}

std::optional<std::string> onoffcommand(std::string_view line) {
  std::string name = functiontagname(line);
  if (name.empty()) return std::nullopt;
  // The state comes from the line's own text, not from the function record, and the command asks
  // for the opposite of what is shown.
  bool on = line.find("\x15" "Son\x1A") != std::string_view::npos;
  return (on ? "deact " : "activ ") + name + "()";
}

std::string listlinefile(std::string_view text, int n) {
  std::string file;
  for (int i = 1; i < n; ++i) {
    std::string_view line = textline(text, i);
    std::size_t at = line.rfind("\x15" "L");
    if (at == std::string_view::npos) continue;
    line.remove_prefix(at + 2);
    file = line.substr(0, line.find('\x1A'));
  }
  return file;
}

std::vector<const SymbolRecord*> symbolsbyvalue(const std::list<SymbolRecord>& symbols) {
  std::vector<const SymbolRecord*> out;
  // Nothing is sorted here: the result has the order of the list, so it is by value only if the
  // list already is.
  for (const SymbolRecord& s : symbols) out.push_back(&s);
  return out;
}

std::vector<const SymbolRecord*> symbolsbyname(const std::list<SymbolRecord>& symbols) {
  std::vector<const SymbolRecord*> out = symbolsbyvalue(symbols);
  std::stable_sort(out.begin(), out.end(), [](const SymbolRecord* a, const SymbolRecord* b) { return a->name < b->name; });
  return out;
}

std::string symbollisttext(const std::vector<const SymbolRecord*>& order, const std::vector<std::string>& sectionnames,
                           const std::vector<std::list<ModuleSection>>& modulesections) {
  std::string text;
  for (const SymbolRecord* s : order) {
    if (s->name.empty() || s->name[0] == '.') continue;
    text += "  " + shell::hexfieldtext(s->value, 4) + "  " + colour(2) + s->name + colour(1);
    std::size_t section = s->loaderbytes[0];
    // Section numbers count from 1, and 0 means none. With three section names, 1 to 3 read
    // entries 0 to 2, while 0 and 4 are both written as absolute.
    if (section == 0 || section > sectionnames.size()) {
      text += "  absolute  \n";
      continue;
    }
    text += " in segment " + colour(3) + sectionnames[section - 1] + colour(1);
    // The last module starting at or below the value wins, which relies on the sections being in
    // ascending order of start. For starts 0, 0x100 and 0x300, the value 0x180 gives the second.
    const ModuleSection* holder = nullptr;
    // This list is checked on its own because it may be shorter than the list of names; the symbol
    // then keeps its segment but gets no module.
    if (section <= modulesections.size())
      for (const ModuleSection& m : modulesections[section - 1])
        if (m.start <= s->value) holder = &m;
    if (holder && holder->module) {
      if (holder->module->file) text += " in: " + colour(4) + tag('F', holder->module->file->name) + colour(1);
      else text += " in object file: " + holder->module->name;
    }
    text += "  \n";
  }
  return text;
}

std::string savedfilelisttext(const std::list<FileRecord>& files) {
  std::string text = "\n\t\tFiles List\n\n";
  for (const std::string& name : browserfiles(files)) text += "\t" + name + "\n";
  return text;
}

std::string savedfunctionlisttext(const std::list<FileRecord>& files, bool forprint) {
  std::string text = "\n\t\tFunction List\n\n";
  const char* indent = forprint ? "" : "\t";
  // Unlike the file list, this runs over repeated files too, so one with coded functions gets its
  // own header under the same name.
  for (const FileRecord& f : files) {
    bool any = false;
    for (const FuncRecord& fn : f.funcs) {
      if (!codedfunction(fn)) continue;
      if (!any) text += std::string(forprint ? "\n" : "\n\t") + "Functions in file: " + f.name + "\n";
      any = true;
      text += indent + fn.rettext + fn.name + "(" + fn.argtext + ") at " + address(fn) + "\n\n";
    }
  }
  return text;
}

}  // namespace kiv::views
