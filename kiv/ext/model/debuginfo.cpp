// Lookups of the debug-information exports over the core's file, function and record lists.
#include "kiv/ext/model/debuginfo.h"

#include <algorithm>
#include <iterator>

namespace kiv::ext {

namespace {

// No file given selects every file.
bool selected(const FileRecord& f, FileName file) { return !file || f.name == *file; }

// The functions of a file that lookups and lists see: all but the file scope, which is last.
template <typename Visit>
bool forfunctions(FileRecord& f, Visit visit) {
  // The end test comes first because std::next on an empty list is invalid. With three entries two
  // are visited, with one none. A visitor returns true to stop the walk, and that becomes the
  // result.
  for (auto fn = f.funcs.begin(); fn != f.funcs.end() && std::next(fn) != f.funcs.end(); ++fn)
    if (visit(*fn)) return true;
  return false;
}

// The file-scope variables of a file: the leading variables of its file scope.
template <typename Visit>
bool forfilevars(FileRecord& f, Visit visit) {
  if (f.funcs.empty()) return false;
  const FuncRecord& scope = f.funcs.back();
  // The second bound keeps the index inside vars should nlocals be larger than the list.
  for (std::size_t i = 0; i < scope.nlocals && i < scope.vars.size(); ++i)
    if (visit(scope.vars[i])) return true;
  return false;
}

bool accepted(std::uint8_t cls, std::initializer_list<std::uint8_t> classes) {
  return std::find(classes.begin(), classes.end(), cls) != classes.end();
}

// An enumeration variable: the whole type word is an enumeration code, without derivations.
bool isenum(const VarRecord& v) { return v.type >= debuginfo::kTcEnum && v.type <= debuginfo::kTcLongEnum; }

}  // namespace

NameList filelist(Debugger& dbg) {
  NameList list;
  for (const FileRecord& f : dbg.debug.files()) list.add(f.name);
  return list;
}

NameList functionlist(Debugger& dbg, FileName file) {
  NameList list;
  for (FileRecord& f : dbg.debug.files())
    if (selected(f, file)) forfunctions(f, [&](const FuncRecord& fn) {
        // Entries named "." are left out of the list; returning false keeps the walk going.
        if (fn.name != ".") list.add(fn.name);
        return false;
      });
  return list;
}

NameList varlist(Debugger& dbg, FileName file, std::optional<std::uint32_t> size) {
  NameList list;
  for (FileRecord& f : dbg.debug.files())
    if (selected(f, file)) forfilevars(f, [&](const VarRecord& v) {
        // File statics are left out here, while filevariables includes them. Without a size every
        // size matches.
        if (accepted(v.cls, {kClassAbsolute, kClassExtern}) && (!size || v.size == *size)) list.add(v.name);
        return false;
      });
  return list;
}

NameList filevariables(Debugger& dbg, std::string_view file) {
  NameList list;
  for (FileRecord& f : dbg.debug.files())
    if (f.name == file) forfilevars(f, [&](const VarRecord& v) {
        if (accepted(v.cls, {kClassAbsolute, kClassExtern, kClassStatic})) list.add(v.name);
        return false;
      });
  return list;
}

// The first match in file order wins. The pointer leads into the debugger's own lists, so it is
// good only while those stay unchanged.
FuncRecord* findfunction(Debugger& dbg, std::string_view name, FileName file) {
  FuncRecord* found = nullptr;
  for (FileRecord& f : dbg.debug.files())
    if (selected(f, file) && forfunctions(f, [&](FuncRecord& fn) {
          if (fn.name == name) found = &fn;
          return found != nullptr;
        }))
      break;
  return found;
}

const VarRecord* findvariable(Debugger& dbg, std::string_view name, FileName file,
                              std::initializer_list<std::uint8_t> classes, bool enumonly) {
  const VarRecord* found = nullptr;
  for (FileRecord& f : dbg.debug.files())
    if (selected(f, file) && forfilevars(f, [&](const VarRecord& v) {
          // All the conditions must hold for the same variable, so a name with the wrong class, or
          // one that is no enumeration under enumonly, is passed over and the search goes on.
          if (accepted(v.cls, classes) && v.name == name && (!enumonly || isenum(v))) found = &v;
          return found != nullptr;
        }))
      break;
  return found;
}

const VarRecord* addressvariable(Debugger& dbg, std::string_view name, FileName file, bool enumonly) {
  // A static name can occur in several files, so it is accepted only when the file is given.
  return file ? findvariable(dbg, name, file, {kClassAbsolute, kClassExtern, kClassStatic}, enumonly)
              : findvariable(dbg, name, file, {kClassAbsolute, kClassExtern}, enumonly);
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> functionrange(Debugger& dbg, const FuncRecord& func) {
  if (!func.start) return std::nullopt;
  RecordIt start = dbg.iteratorof(func.start);
  // Runs on to the first function end record at or after the start; the two records' locations
  // form the pair.
  for (RecordIt r = start; r != dbg.debug.records().end(); ++r)
    if (r->kind == debuginfo::kFuncEnd) return std::pair{start->loc, r->loc};
  // No end record follows (the loader gives every function one): the range is empty.
  return std::pair{start->loc, start->loc};
}

std::optional<std::uint32_t> labeladdress(Debugger& dbg, std::string_view func, FileName file, std::string_view label) {
  const FuncRecord* fn = findfunction(dbg, func, file);
  if (!fn) return std::nullopt;
  // The statics are a block inside vars: with statics 4 and nstatics 2, entries 4 and 5 are tried.
  // The second bound guards against a block that runs past the list.
  for (std::size_t i = 0; i < fn->nstatics && fn->statics + i < fn->vars.size(); ++i) {
    const VarRecord& v = fn->vars[fn->statics + i];
    if (v.name == label && (v.cls == kClassLabel || v.cls == kClassLabel2)) return v.value;
  }
  return std::nullopt;
}

const DebugRecord* linematch(Debugger& dbg, const FileRecord* f, int line) {
  if (!f) return nullptr;
  // Only the low 16 bits of the line take part in the comparison.
  auto wanted = static_cast<std::uint16_t>(line);
  // A named first function means that the file can be searched function by function; otherwise the
  // records are matched by file name below.
  if (!f->funcs.empty() && !f->funcs.front().name.empty()) {
    for (const FuncRecord& fn : f->funcs) {
      if (fn.name.empty() || !fn.start) continue;
      // A function's records follow its start record, so the walk ends at the first one that
      // belongs to another function.
      for (RecordIt r = dbg.iteratorof(fn.start); r != dbg.debug.records().end() && r->func == &fn; ++r)
        if ((r->kind == debuginfo::kLine || r->kind == debuginfo::kFuncEnd || r->kind == debuginfo::kFuncStart) && r->line == wanted) return &*r;
    }
    // With named functions there is no fallback to the scan of all records.
    return nullptr;
  }
  for (const DebugRecord& r : dbg.debug.records())
    if (r.line == wanted && r.text == f->name) return &r;
  return nullptr;
}

std::optional<std::uint32_t> lineaddress(Debugger& dbg, std::string_view file, std::uint32_t line) {
  // An unknown file comes back from findfile as null, which linematch answers with null.
  const DebugRecord* r = linematch(dbg, dbg.debug.findfile(file), static_cast<int>(line));
  return r ? std::optional<std::uint32_t>(r->loc) : std::nullopt;
}

// With location set the result looks like "main.c:12 | text"; when the source text is absent it
// stops after the number.
std::string sourceline(std::string_view name, const std::optional<std::string>& text, int line, bool location) {
  std::string out;
  if (location) out = std::string(name) + ":" + std::to_string(line);
  if (!text) return out;
  if (location) out += " | ";
  std::string_view rest = *text;
  for (int n = 1; n < line && !rest.empty(); ++n) {
    std::size_t end = rest.find('\n');
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  // The loop above skips nothing for a line below 1, so without this test the first line would be
  // shown.
  if (line < 1) return out;
  rest = rest.substr(0, rest.find('\n'));
  std::size_t column = 0;
  for (char ch : rest) {
    // Keeps the carriage return of CRLF files out of the result.
    if (ch == '\r') continue;
    if (ch == '\t') {
      // Seven blanks at a multiple of 8, none at its last column.
      std::size_t blanks = 7 - column % 8;
      // After two characters a tab adds 7 - 2 = 5 blanks and leaves the column at 7.
      out.append(blanks, ' ');
      column += blanks;
    } else {
      out += ch;
      ++column;
    }
  }
  return out;
}

// The record's string pointers lead into texts, so texts must outlive the record and stay
// unchanged while it is used.
void fillspec(const PosSpec& spec, PosSpecRecord& record, SpecTexts& texts) {
  record = {};
  texts = {};
  // Remains -1 unless the spec carries a line, which tells "no column" from column 0.
  record.column = -1;
  record.endcolumn = -1;
  if (spec.kind == PosSpec::Kind::none) return;
  record.valid = 1;
  record.colonform = spec.colon >= 0;
  texts.file = spec.file;
  texts.function = spec.function;
  switch (spec.kind) {
    case PosSpec::Kind::address:
      record.absolute = 1;
      record.address = spec.value;
      break;
    case PosSpec::Kind::number: record.line = spec.value; break;
    case PosSpec::Kind::name:
      // In the colon form the name is what follows the colon.
      texts.name = spec.colon >= 0 ? spec.text.substr(static_cast<std::size_t>(spec.colon) + 1) : spec.text;
      break;
    default: break;
  }
  // Comes after the switch, so an explicit line replaces the one set from a plain number.
  if (spec.hasline) {
    record.line = static_cast<std::uint32_t>(spec.line);
    record.column = spec.column;
    record.endline = static_cast<std::uint32_t>(spec.endline);
    record.endcolumn = spec.endcolumn;
  }
  // Pointers are taken last, once the strings have their final contents, since an assignment can
  // move a string's buffer. An empty file or function becomes null, while a name spec always gets
  // a pointer.
  record.file = texts.file.empty() ? nullptr : texts.file.c_str();
  record.function = texts.function.empty() ? nullptr : texts.function.c_str();
  record.name = spec.kind == PosSpec::Kind::name ? texts.name.c_str() : nullptr;
}

std::optional<std::string> enumvalue(Debugger& dbg, std::string_view variable, FileName file) {
  const VarRecord* v = addressvariable(dbg, variable, file, true);
  if (!v) return std::nullopt;
  // The file prefix makes the expression name the same variable that was looked up above.
  std::string text = file ? std::string(*file) + ":" + std::string(variable) : std::string(variable);
  int isfloat = 0;
  std::int32_t value = 0;
  double real = 0;
  // A failed evaluation leaves the value 0, which is then looked up like any other.
  dbg.expression(true, text.c_str(), isfloat, value, real);
  // The cast cuts towards zero: 2.9 looks up 2.
  if (isfloat) value = static_cast<std::int32_t>(real);
  if (v->members)
    for (const VarRecord& m : v->members->members) {
      // An unnamed member ends the list.
      if (m.name.empty()) break;
      // Compared as signed, so a stored 0xFFFFFFFF matches -1. Of several members with one value
      // the first is returned.
      if (static_cast<std::int32_t>(m.value) == value) return m.name;
    }
  // Reached when no member matches or the type has no member list; nullopt is kept for a variable
  // that was not found.
  return std::string(kEnumOutOfBounds);
}

}  // namespace kiv::ext
