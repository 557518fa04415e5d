// Debug information (the `DebugInfo` part): the debug entries of a container become the
// address-ordered list of debug records (with the option and string lists beside it),
// normalised so that every line belongs to a function; the C debug tables of ".debug" become
// the file and function records. Both are built once per load and freed at the next.
//
// The tables are read from the container's bytes; an address beyond the section reads as 0,
// so a damaged table yields empty names and ends its chains, never a read outside the file.
// A record list that cannot be normalised, or tables that contradict the records, are
// reported and the debug information is dropped whole: nothing half-built stays. Entry texts
// are cut, and the tables read, by the forms and offsets of debuginfo/debuginfo.h.
#include <algorithm>
#include <set>

#include "kiv/base/messages.h"
#include "kiv/base/numtext.h"
#include "kiv/core/debugger.h"

namespace kiv {
namespace {

// Longest string read from the tables.
constexpr std::size_t maxstring = 512;

// Cuts an entry's text into the record's file name, function name and numbers.
void parsetext(DebugRecord& r, const std::string& text) {
  using debuginfo::TextForm;
  // The entry's kind alone picks the form, and the form decides how much of the text counts: the
  // whole and second forms give a name and numbers, the entry form adds a value, and the rest give
  // a name and stop there with their numbers left at 0.
  TextForm form = debuginfo::textform(r.kind);
  debuginfo::EntryText t = debuginfo::decode(r.kind, text);
  r.funcname = t.function;
  if (form == TextForm::whole || form == TextForm::second) {
    r.text = t.name;
  } else {
    // The first form names a record by all its text up to the '~'.
    r.text = t.tilde ? t.name : text;
    if (form != TextForm::entry) return;
  }
  // The record's number fields are 16 bits wide, so a larger number keeps its low 16 bits.
  r.line = static_cast<std::uint16_t>(t.line);
  r.line2 = static_cast<std::uint16_t>(t.lastline());
  r.col = static_cast<std::uint16_t>(t.firstcol());
  // An entry record has no second column: its plus sign goes to `flags2` and its number to
  // `value`, where a missing number reads as 0.
  if (form == TextForm::entry) {
    if (t.plus2) r.flags2 |= 0x01;
    r.value = t.value.value_or(0);
    return;
  }
  r.col2 = static_cast<std::uint16_t>(t.lastcol());
  if (t.plus) r.flags |= rfplusline;
}

}  // namespace

// `load` adds to these counts and `clear` leaves them alone, so this has to run before the entries
// of a new program, or `build` would judge them by the old program's counts.
void DebugInfo::begin() {
  filemarkers = funcstarts = 0;
  second = false;
}

void DebugInfo::load(const std::vector<RawEntry>& entries) {
  d.dropindex();  // the records change: the index is built anew once they are complete
  if (!entries.empty()) {
    d.services.progress(ProgressStep::open, "DEBUG SYMBOLS", static_cast<long>(entries.size()));
    d.low.setsourcedisplay(true);
  }
  // `last` is where the previous record went in. Entries that come in rising address order
  // continue from there instead of walking the list from its front each time.
  RecordIt last = debugrecs.end();
  for (const RawEntry& e : entries) {
    if (d.loader.cancelled()) return;
    d.services.progress(ProgressStep::advance, "", 1);
    DebugRecord r;
    r.kind = e.type;
    r.loc = e.location;
    parsetext(r, e.text);
    // Options go in at the front, so where two carry the same file name, the search in `build`
    // finds the one loaded last.
    if (r.kind == debuginfo::kOption) {
      optionrecs.push_front(std::move(r));
      continue;
    }
    if (r.kind == debuginfo::kString) {
      // Strings stay ascending by address, and one that shares an address goes after those already
      // there.
      auto at = std::find_if(stringrecs.begin(), stringrecs.end(), [&](const DebugRecord& s) { return s.loc > r.loc; });
      stringrecs.insert(at, std::move(r));
      // The first string record also switches on the reading of cross-reference counts in
      // `readdebuginfo`.
      stringsflag = true;
      continue;
    }
    if (r.kind == debuginfo::kFileMarker) ++filemarkers;
    if (r.kind == debuginfo::kFuncStart) ++funcstarts;
    // The shortcut needs a strictly higher address. At an equal one the walk restarts at the
    // front, because `last` may stand past a function start that this record has to precede.
    RecordIt at = last != debugrecs.end() && r.loc > last->loc ? last : debugrecs.begin();
    while (at != debugrecs.end() && at->loc < r.loc) ++at;
    // Records of one address keep their order of arrival, with one exception: a function end goes
    // in front of a start that belongs to another file. If b.c's start at 0x120 is loaded before
    // a.c's end at 0x120, the end is still placed first, so `normalise` closes a.c's function
    // before it opens b.c's.
    while (at != debugrecs.end() && at->loc == r.loc &&
           !(r.kind == debuginfo::kFuncEnd && at->kind == debuginfo::kFuncStart && at->text != r.text))
      ++at;
    last = debugrecs.insert(at, std::move(r));
  }
  if (!normalise()) d.freedebuginfo(true);
  d.services.progress(ProgressStep::close, "", 0);
}

// Works in two passes. The first gives unnamed starts their file name; the second walks the list
// with the open function in hand, names the lines, drops redundant records, and returns false at
// the first line or end that has no function open.
bool DebugInfo::normalise() {
  // Module starts take the text of the line that follows them at the same place.
  for (RecordIt r = debugrecs.begin(); r != debugrecs.end(); ++r) {
    if (r->kind != debuginfo::kFuncStart || !r->funcname.empty()) continue;
    RecordIt n = std::next(r);
    if (n == debugrecs.end() || n->kind != debuginfo::kLine || n->loc != r->loc || n->text == r->text) continue;
    r->text = n->text;
    while (n != debugrecs.end() && n->kind == debuginfo::kLine) ++n;
    // The end that closes the module's run of lines takes the same name, so that start and end
    // agree on the file.
    if (n != debugrecs.end() && n->kind == debuginfo::kFuncEnd) n->text = r->text;
  }
  // Null means that no function is open; an empty string means that an unnamed module is. It
  // points into the start record itself, which works because list nodes do not move when others
  // are inserted or erased.
  const std::string* current = nullptr;
  RecordIt named = debugrecs.end();
  for (RecordIt r = debugrecs.begin(); r != debugrecs.end();) {
    if (r->kind == debuginfo::kFuncStart) {
      current = &r->funcname;
      // An unnamed start leaves `named` at the last named one, whose end is still to come.
      named = r->funcname.empty() ? named : r;
      if (r->funcname.empty()) {
        RecordIt n = std::next(r);
        // An unnamed start has no position of its own, so it borrows the one of the line record
        // right after it.
        if (n != debugrecs.end() && n->kind == debuginfo::kLine) {
          r->line = n->line;
          r->col = n->col;
          r->line2 = n->line2;
          r->col2 = n->col2;
        }
      }
      ++r;
    } else if (r->kind == debuginfo::kFuncEnd) {
      if (!current) {
        d.puterror({msgtext(Text::missingstartinfo), r->text, " at: ", Debugger::hexstr(r->loc), "\n"});
        return false;
      }
      // An unnamed module stays open after its end, so lines that follow it are still accepted.
      // After a named function the next line or end needs a new start.
      if (!current->empty()) current = nullptr;
      if (named != debugrecs.end()) {
        // Records between the start and its end that share the end's address are dropped, except
        // file markers and tables. With lines at 0x100 and 0x120 and the end at 0x120, the line at
        // 0x120 goes and the end alone stands there. The walk begins after the start, so the start
        // survives even in a function of no length.
        for (RecordIt x = std::next(named); x != r;)
          x = x->loc == r->loc && x->kind != debuginfo::kFileMarker && x->kind != debuginfo::kTable ? debugrecs.erase(x) : std::next(x);
        named = debugrecs.end();
      }
      ++r;
    } else if (r->kind == debuginfo::kLine) {
      if (!current) {
        d.puterror({msgtext(Text::missingfunctionforline), r->text, " ", std::to_string(r->line), "\n"});
        return false;
      }
      r->funcname = *current;
      RecordIt n = std::next(r);
      if (current->empty()) {
        while (n != debugrecs.end() && n->kind == debuginfo::kLine && n->line == r->line) n = debugrecs.erase(n);
        r = n;
      } else if (n != debugrecs.end() && n->kind == debuginfo::kLine && n->loc == r->loc) {
        r = debugrecs.erase(r);
      } else {
        r = n;
      }
    } else {
      ++r;
    }
  }
  return true;
}

std::uint32_t DebugInfo::debugword(std::uint32_t address) const {
  // The room left is found by subtraction, after the check that makes it non-negative; adding 4 to
  // an address near the top of 32 bits would wrap and pass.
  if (address > tables.size() || tables.size() - address < 4) return 0;
  // Words are stored high byte first: the bytes 00 00 01 08 give 0x108.
  return static_cast<std::uint32_t>(tables[address]) << 24 | static_cast<std::uint32_t>(tables[address + 1]) << 16 |
         static_cast<std::uint32_t>(tables[address + 2]) << 8 | tables[address + 3];
}

// Stops at a zero byte, at the end of the tables or at `maxstring` characters, so an address
// outside the tables gives an empty string.
std::string DebugInfo::debugstr(std::uint32_t address) const {
  std::string s;
  for (std::uint32_t a = address; a < tables.size() && s.size() < maxstring; ++a) {
    char ch = static_cast<char>(tables[a]);
    if (ch == '\0') break;
    s += ch;
  }
  return s;
}

void DebugInfo::readdebuginfo(const DebugRecord& marker, const DebugRecord* option) {
  std::uint32_t nameaddress = debugword(marker.loc + debuginfo::kFdName);
  FileRecord file;
  file.name = debugstr(nameaddress);
  // The model byte follows the name's closing zero: a name "a.c" at 0x40 puts it at 0x40 + 3 + 1 =
  // 0x44.
  std::uint32_t modelat = nameaddress + static_cast<std::uint32_t>(file.name.size()) + 1;
  file.model = modelat < tables.size() ? tables[modelat] : 0;
  file.context = file.model == debuginfo::kModelSecond || file.model == debuginfo::kModelSecondB;
  if (file.context) second = d.core.secondcontext = true;
  if (FileRecord* old = findfile(file.name)) {
    // A record that `build` made from line records alone gives way to the real one. A second real
    // one is kept but marked as a duplicate, or not kept at all when the NODUPFILES option begins
    // with y.
    if (old->flags & fffromlines) {
      filelist.remove_if([&](const FileRecord& f) { return &f == old; });
    } else {
      file.flags |= ffduplicate;
      std::string nodup = d.services.profilestring("Options", "NODUPFILES");
      if (!nodup.empty() && (nodup[0] == 'y' || nodup[0] == 'Y')) return;
    }
  }
  file.option = option;
  // The space table belongs to one file, so it is emptied before this file's option table is read;
  // otherwise the mappings of the file before would apply here.
  spacetableon = option != nullptr;
  spacetable.fill(0);
  if (option) readoptiontable(debugword(option->loc));
  d.services.progress(ProgressStep::note, file.name, 0);
  d.services.progress(ProgressStep::advance, "", 1);
  // Files are ascending by name, and an equal name goes after the ones present, so `findfile`
  // keeps returning the file that was read first.
  auto at = filelist.begin();
  while (at != filelist.end() && at->name <= file.name) ++at;
  FileRecord& f = *filelist.insert(at, std::move(file));
  std::set<std::uint32_t> seen;
  for (std::uint32_t desc = debugword(marker.loc + debuginfo::kFdFuncs); desc != 0 && !d.loader.cancelled();
       desc = debugword(desc + debuginfo::kFnNext)) {
    if (!seen.insert(desc).second || desc > tables.size()) break;  // a chain that loops or leaves the tables
    FuncRecord fn;
    fn.file = &f;
    fn.context = f.context;
    fn.descriptor = desc;
    std::uint32_t nameat = debugword(desc + debuginfo::kFnName);
    fn.name = nameat ? debugstr(nameat) : std::string();
    fn.firstline = debugword(desc + debuginfo::kFnFirstLine);
    fn.lastline = debugword(desc + debuginfo::kFnLastLine);
    fn.type = debugword(desc + debuginfo::kFnType);
    fn.activity = 1;
    d.services.progress(ProgressStep::note, fn.name, 0);
    RecordIt start = std::find_if(debugrecs.begin(), debugrecs.end(), [&](const DebugRecord& r) {
      return r.kind == debuginfo::kFuncStart && r.text == f.name && r.funcname == fn.name;
    });
    // This is overwritten at each descriptor, those skipped below included, so the last one in the
    // chain sets the file's line range.
    f.firstline = fn.firstline;
    f.lastline = fn.lastline;
    // A named function without a start record is left out. An unnamed descriptor is the file scope
    // and goes to the back of the list, where `findfunc` and the insertion below expect it.
    if (start == debugrecs.end()) {
      if (!fn.name.empty()) continue;
      functexts(f.funcs.emplace_back(std::move(fn)));
      continue;
    }
    d.services.progress(ProgressStep::advance, "", 1);
    fn.start = &*start;
    // Gives the first record of the kind at or after the function's start, or null.
    auto kindfrom = [&](std::uint8_t kind) -> DebugRecord* {
      for (RecordIt r = start; r != debugrecs.end(); ++r)
        if (r->kind == kind) return &*r;
      return nullptr;
    };
    fn.entry = fn.name == "." ? fn.start : kindfrom(debuginfo::kEntry);
    fn.end = kindfrom(debuginfo::kFuncEnd);
    if (fn.nxref1 = 0; stringsflag && !fn.name.empty()) {
      std::uint32_t block = debugword(desc + debuginfo::kFnXrefs);
      fn.nxref1 = debugword(block + debuginfo::kXbCalls);
      fn.nxref2 = debugword(block + debuginfo::kXbData);
    }
    // The walk stops at a higher start address or at a record without a start, which keeps the
    // file scope behind the functions. `functexts` then gets the record in its final place, so
    // pointers to it hold.
    auto pos = f.funcs.begin();
    while (pos != f.funcs.end() && pos->start && pos->start->loc <= fn.start->loc) ++pos;
    functexts(*f.funcs.insert(pos, std::move(fn)));
  }
}

void DebugInfo::build(std::span<const std::uint8_t> section) {
  tables = section;
  // The span is emptied on every way out, the early returns included, since the bytes are the
  // caller's and are lent for the build alone.
  struct Done {
    std::span<const std::uint8_t>& tables;
    ~Done() { tables = {}; }
  } done{tables};
  if (filemarkers == 0 && funcstarts == 0) {
    d.loader.linkmodules();
    d.buildindex();
    return;
  }
  d.services.progress(ProgressStep::open, "DEBUG INFO", static_cast<long>(2 * filemarkers + funcstarts));
  const DebugRecord* marker = nullptr;
  for (DebugRecord& r : debugrecs) {
    if (d.loader.cancelled()) {
      d.services.progress(ProgressStep::close, "", 0);
      return;
    }
    if (r.kind == debuginfo::kFileMarker) {
      marker = &r;
      const DebugRecord* option = nullptr;
      for (const DebugRecord& o : optionrecs)
        if (o.text == r.text) {
          option = &o;
          break;
        }
      readdebuginfo(r, option);
    } else if (r.kind == debuginfo::kLine && (!marker || r.text != marker->text)) {
      if (FileRecord* f = findfile(r.text)) {
        f->lastline = std::max<std::uint32_t>(f->lastline, r.line2);
      } else {
        FileRecord made;
        made.name = r.text;
        made.flags = fffromlines;
        made.firstline = made.lastline = 1;
        auto at = filelist.begin();
        while (at != filelist.end() && at->name <= made.name) ++at;
        FileRecord& nf = *filelist.insert(at, std::move(made));
        // The unnamed scope fills the last place of the list, which `findfunc` skips.
        FuncRecord scope;
        scope.file = &nf;
        nf.funcs.push_back(std::move(scope));
      }
    } else if (r.kind == debuginfo::kFuncStart) {
      // Start and entry flags exclude each other, so the record met last decides which one the
      // file carries.
      if (FileRecord* f = findfile(r.text)) f->flags = (f->flags & ~static_cast<std::uint32_t>(ffentry)) | fffuncstart;
    } else if (r.kind == debuginfo::kEntry) {
      if (FileRecord* f = findfile(r.text)) f->flags = (f->flags & ~static_cast<std::uint32_t>(fffuncstart)) | ffentry | ffmulti;
    }
  }
  for (FileRecord& f : filelist)
    if (f.funcs.size() >= 2) f.flags |= ffmulti;

  d.services.statustext(StatusField::right, "Checking Consistency");
  FuncRecord* current = nullptr;
  for (RecordIt r = debugrecs.begin(); r != debugrecs.end(); ++r) {
    if (r->kind == debuginfo::kFuncStart) {
      FileRecord* file = findfile(r->text);
      FuncRecord* fn = findfunc(r->funcname, file);
      // A start contradicts the tables when neither its file nor its function is known. Past this
      // check a missing function implies that the file exists, which the module code below relies
      // on when it uses `file`.
      if (!fn && !file) {
        d.puterror({msgtext(Text::inconsistentdebuginfo), msgtext(Text::filelabel), r->text, "\n", msgtext(Text::referencednotfound)});
        d.services.progress(ProgressStep::close, "", 0);
        d.freedebuginfo(true);
        return;
      }
      if (!fn || fn->start != &*r) {
        if (!fn) {
          FuncRecord module;
          module.file = file;
          module.name = ".";
          module.firstline = module.lastline = 1;
          module.start = &*r;
          for (RecordIt e = std::next(r); e != debugrecs.end(); ++e) {
            if (e->kind == debuginfo::kFuncEnd) {
              module.end = &*e;
              break;
            }
            if (e->kind == debuginfo::kLine) module.lastline = std::max<std::uint32_t>(module.lastline, e->line);
          }
          file->funcs.push_front(std::move(module));
          fn = &file->funcs.front();
        }
      }
      current = fn;
    }
    // Records before the first start get null, and those after a function's end keep that function
    // until the next start.
    r->func = current;
  }
  d.services.statustext(StatusField::right, "Updating Markers");
  d.loader.linkmodules();
  builddefines();
  d.buildindex();
  d.services.progress(ProgressStep::close, "", 0);
}

// A file's #define texts: the string records named '#' and the macro's name (after the
// compiler's '~') that lie in its tables, after its file marker and up to the next one; each
// record's place in the tables holds the macro's text.
void DebugInfo::builddefines() {
  for (RecordIt m = debugrecs.begin(); m != debugrecs.end(); ++m) {
    if (m->kind != debuginfo::kFileMarker) continue;
    RecordIt next = std::find_if(std::next(m), debugrecs.end(), [](const DebugRecord& r) { return r.kind == debuginfo::kFileMarker; });
    FileRecord* file = findfile(m->text);
    if (!file) continue;
    for (const DebugRecord& s : stringrecs) {
      if (s.loc <= m->loc || (next != debugrecs.end() && s.loc > next->loc)) continue;
      if (s.text.size() < 2 || s.text[1] != '#') continue;
      // The two lists grow together: a macro's record and its text have the same index.
      file->defrecs.push_back(&s);
      file->deftexts.push_back(debugstr(s.loc));
    }
  }
}

// All lists go together because file and function records point into the record lists. The marker
// counts and `second` are not touched here; `begin` resets them.
void DebugInfo::clear() {
  filelist.clear();
  debugrecs.clear();
  optionrecs.clear();
  stringrecs.clear();
  stringsflag = false;
  memberlists.clear();
  debugfault = false;
}

FileRecord* DebugInfo::findfile(std::string_view name) {
  for (FileRecord& f : filelist)
    if (f.name == name) return &f;
  return nullptr;
}

FuncRecord* DebugInfo::findfunc(std::string_view name, const FileRecord* file) {
  for (FileRecord& f : filelist) {
    if (file && f.name != file->name) continue;
    // The last record of each list is passed over because the file scope stands there, and names
    // with a leading '.' are modules, which are not found by name. A null `file` searches all
    // files.
    for (auto fn = f.funcs.begin(); fn != f.funcs.end() && std::next(fn) != f.funcs.end(); ++fn)
      if (fn->name == name && !fn->name.starts_with(".")) return &*fn;
  }
  return nullptr;
}

// The walk goes forward from `at`, so to see all records of an address the caller has to pass the
// first of them. The list's end is accepted and comes back.
RecordIt DebugInfo::findreckind(RecordIt at, std::uint8_t kind) {
  RecordIt found = debugrecs.end();
  for (RecordIt r = at; r != debugrecs.end() && r->loc == at->loc; ++r)
    if (r->kind == kind) {
      found = r;
      if (kind != debuginfo::kLine) break;
    }
  return found;
}

RecordIt DebugInfo::findlinerec(RecordIt from, std::string_view file, int line, int column, bool exact) {
  for (RecordIt r = from; r != debugrecs.end(); ++r) {
    if (r->text != file || !(r->kind == debuginfo::kLine || r->kind == debuginfo::kFuncEnd || r->kind == debuginfo::kFuncStart)) continue;
    // Without `exact`, a record covers its lines up to but not including `line2`, or its one line
    // when both are equal: 10 to 13 covers 10, 11 and 12, and 10 to 10 covers 10.
    if (exact ? r->line == line && r->col == column
              : r->line <= line && line < (r->line2 == r->line ? r->line + 1 : r->line2))
      return r;
  }
  return debugrecs.end();
}

}  // namespace kiv
