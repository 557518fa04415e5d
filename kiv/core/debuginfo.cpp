// Debug information: the debug entries of a container become the address-ordered list of
// debug records (with the option and string lists beside it), normalised so that every line
// belongs to a function; the C debug tables of ".debug" become the file and function
// records. Both are built once per load and freed at the next.
//
// The tables are read from the container's bytes; an address beyond the section reads as 0,
// so a damaged table yields empty names and ends its chains, never a read outside the file.
// A record list that cannot be normalised, or tables that contradict the records, are
// reported and the debug information is dropped whole: nothing half-built stays.
#include <algorithm>
#include <set>

#include "kiv/base/numtext.h"
#include "kiv/core/debugger.h"

namespace kiv {
namespace {

// Digits read for a line or column number, and for an entry record's value and column.
constexpr std::size_t linedigits = 7, valuedigits = 12;
// Longest string read from the tables.
constexpr std::size_t maxstring = 512;
// Bytes of a function descriptor.
constexpr std::uint32_t descriptorsize = 36;

// Reads a decimal number of at most `limit` characters at `pos`; false when none is there.
bool decimal(std::string_view s, std::size_t& pos, std::size_t limit, std::uint32_t& value) {
  std::size_t start = pos;
  value = 0;
  while (pos < s.size() && pos - start < limit && s[pos] >= '0' && s[pos] <= '9')
    value = value * 10 + static_cast<std::uint32_t>(s[pos++] - '0');
  return pos > start;
}

bool firstform(std::uint8_t kind) { return (kind & 0xA8) == 0 && kind != rkstring; }

// Cuts an entry's text into the record's file name, function name and numbers.
void parsetext(DebugRecord& r, const std::string& text) {
  if (r.kind == rkstring) {
    r.text = text;
    return;
  }
  if (firstform(r.kind)) {
    std::size_t tilde = text.find('~');
    r.text = text.substr(0, tilde);
    if (tilde == std::string::npos) return;
    std::size_t colon = text.find(':', tilde + 1);
    r.funcname = text.substr(tilde + 1, colon == std::string::npos ? std::string::npos : colon - tilde - 1);
    if (r.kind != rkentry || colon == std::string::npos) return;
    // entry numbers = ["-"] line ["." ["+"] line2] ["." value] ["." col]
    std::string_view s(text);
    std::size_t pos = colon + 1;
    if (pos < s.size() && s[pos] == '-') ++pos;
    std::uint32_t v = 0;
    decimal(s, pos, linedigits, v);
    r.line = static_cast<std::uint16_t>(v);
    r.line2 = r.line;
    if (pos < s.size() && s[pos] == '.') {
      ++pos;
      if (pos < s.size() && s[pos] == '+') {
        r.flags2 |= 0x01;
        ++pos;
      }
      if (decimal(s, pos, linedigits, v)) r.line2 = static_cast<std::uint16_t>(v);
    }
    if (pos < s.size() && s[pos] == '.') {
      ++pos;
      if (decimal(s, pos, valuedigits, v)) r.value = v;
    }
    if (pos < s.size() && s[pos] == '.') {
      ++pos;
      if (decimal(s, pos, valuedigits, v)) r.col = static_cast<std::uint16_t>(v);
    }
    return;
  }
  std::string rest = text;
  if (r.kind == rkfuncstart) {
    std::size_t tilde = rest.find('~');
    if (tilde != std::string::npos) {
      r.funcname = rest.substr(tilde + 1);
      rest.resize(tilde);
    }
  }
  std::string& named = r.kind == rkfuncstart && !r.funcname.empty() ? r.funcname : rest;
  std::size_t colon = named.rfind(':');
  std::string numbers;
  if (colon != std::string::npos) {
    numbers = named.substr(colon + 1);
    named.resize(colon);
  }
  r.text = rest;
  // numbers = ["+"] line ["." col] (["-" line2 ["." col2]] | ["." col2])
  // (the code generator writes a statement that ends on its own line as line.col.col2)
  std::string_view s(numbers);
  std::size_t pos = 0;
  std::uint32_t v = 0;
  if (pos < s.size() && s[pos] == '+') {
    r.flags |= rfplusline;
    ++pos;
  }
  decimal(s, pos, linedigits, v);
  r.line = static_cast<std::uint16_t>(v);
  if (pos < s.size() && s[pos] == '.' && decimal(s, ++pos, linedigits, v)) r.col = static_cast<std::uint16_t>(v);
  r.line2 = r.line;
  r.col2 = r.col;
  if (pos < s.size() && s[pos] == '-') {
    ++pos;
    if (decimal(s, pos, linedigits, v)) r.line2 = static_cast<std::uint16_t>(v);
    if (pos < s.size() && s[pos] == '.' && decimal(s, ++pos, linedigits, v)) r.col2 = static_cast<std::uint16_t>(v);
  } else if (pos < s.size() && s[pos] == '.' && decimal(s, ++pos, linedigits, v)) {
    r.col2 = static_cast<std::uint16_t>(v);
  }
}

}  // namespace

void Debugger::loaddebugrecs(const std::vector<RawEntry>& entries) {
  dropindex();  // the records change: the index is built anew once they are complete
  if (!entries.empty()) {
    services.progress(ProgressStep::open, "DEBUG SYMBOLS", static_cast<long>(entries.size()));
    low.setsourcedisplay(true);
  }
  RecordIt last = debugrecs.end();
  for (const RawEntry& e : entries) {
    if (loadcancel) return;
    services.progress(ProgressStep::advance, "", 1);
    DebugRecord r;
    r.kind = e.type;
    r.loc = e.location + (e.section ? sectionbase[e.section - 1] : 0);
    parsetext(r, e.text);
    if (r.kind == rkoption) {
      optionrecs.push_front(std::move(r));
      continue;
    }
    if (r.kind == rkstring) {
      auto at = std::find_if(stringrecs.begin(), stringrecs.end(), [&](const DebugRecord& s) { return s.loc > r.loc; });
      stringrecs.insert(at, std::move(r));
      stringsflag = true;
      continue;
    }
    if (r.kind == rkfile) ++filemarkers;
    if (r.kind == rkfuncstart) ++funcstarts;
    RecordIt at = last != debugrecs.end() && r.loc > last->loc ? last : debugrecs.begin();
    while (at != debugrecs.end() && at->loc < r.loc) ++at;
    while (at != debugrecs.end() && at->loc == r.loc &&
           !(r.kind == rkfuncend && at->kind == rkfuncstart && at->text != r.text))
      ++at;
    last = debugrecs.insert(at, std::move(r));
  }
  if (!normalise()) freedebuginfo(true);
  services.progress(ProgressStep::close, "", 0);
}

bool Debugger::normalise() {
  // Module starts take the text of the line that follows them at the same place.
  for (RecordIt r = debugrecs.begin(); r != debugrecs.end(); ++r) {
    if (r->kind != rkfuncstart || !r->funcname.empty()) continue;
    RecordIt n = std::next(r);
    if (n == debugrecs.end() || n->kind != rkline || n->loc != r->loc || n->text == r->text) continue;
    r->text = n->text;
    while (n != debugrecs.end() && n->kind == rkline) ++n;
    if (n != debugrecs.end() && n->kind == rkfuncend) n->text = r->text;
  }
  const std::string* current = nullptr;
  RecordIt named = debugrecs.end();
  for (RecordIt r = debugrecs.begin(); r != debugrecs.end();) {
    if (r->kind == rkfuncstart) {
      current = &r->funcname;
      named = r->funcname.empty() ? named : r;
      if (r->funcname.empty()) {
        RecordIt n = std::next(r);
        if (n != debugrecs.end() && n->kind == rkline) {
          r->line = n->line;
          r->col = n->col;
          r->line2 = n->line2;
          r->col2 = n->col2;
        }
      }
      ++r;
    } else if (r->kind == rkfuncend) {
      if (!current) {
        puterror({"MISSING START INFO FOR: ", r->text, " at: ", hexstr(r->loc), "\n"});
        return false;
      }
      if (!current->empty()) current = nullptr;
      if (named != debugrecs.end()) {
        for (RecordIt x = std::next(named); x != r;)
          x = x->loc == r->loc && x->kind != rkfile && x->kind != rktable ? debugrecs.erase(x) : std::next(x);
        named = debugrecs.end();
      }
      ++r;
    } else if (r->kind == rkline) {
      if (!current) {
        puterror({"Missing function for Line: ", r->text, " ", std::to_string(r->line), "\n"});
        return false;
      }
      r->funcname = *current;
      RecordIt n = std::next(r);
      if (current->empty()) {
        while (n != debugrecs.end() && n->kind == rkline && n->line == r->line) n = debugrecs.erase(n);
        r = n;
      } else if (n != debugrecs.end() && n->kind == rkline && n->loc == r->loc) {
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

std::uint32_t Debugger::debugword(std::uint32_t address) const {
  if (address > debugsize || debugsize - address < 4) return 0;
  return get32at(debugoffset + address);
}

std::uint32_t Debugger::get32at(std::size_t at) const {
  return static_cast<std::uint32_t>(objbytes[at]) << 24 | static_cast<std::uint32_t>(objbytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(objbytes[at + 2]) << 8 | objbytes[at + 3];
}

std::string Debugger::debugstr(std::uint32_t address) const {
  std::string s;
  for (std::uint32_t a = address; a < debugsize && s.size() < maxstring; ++a) {
    char ch = static_cast<char>(objbytes[debugoffset + a]);
    if (ch == '\0') break;
    s += ch;
  }
  return s;
}

void Debugger::readdebuginfo(const DebugRecord& marker, const DebugRecord* option) {
  std::uint32_t nameaddress = debugword(marker.loc);
  FileRecord file;
  file.name = debugstr(nameaddress);
  std::uint32_t modelat = nameaddress + static_cast<std::uint32_t>(file.name.size()) + 1;
  file.model = modelat < debugsize ? objbytes[debugoffset + modelat] : 0;
  file.context = file.model == model2a || file.model == model2b;
  if (file.context) secondcontext = core.secondcontext = true;
  if (FileRecord* old = findfile(file.name)) {
    if (old->flags & fffromlines) {
      files.remove_if([&](const FileRecord& f) { return &f == old; });
    } else {
      file.flags |= ffduplicate;
      std::string nodup = services.profilestring("Options", "NODUPFILES");
      if (!nodup.empty() && (nodup[0] == 'y' || nodup[0] == 'Y')) return;
    }
  }
  file.option = option;
  spacetableon = option != nullptr;
  spacetable.fill(0);
  if (option) readoptiontable(debugword(option->loc));
  services.progress(ProgressStep::note, file.name, 0);
  services.progress(ProgressStep::advance, "", 1);
  auto at = files.begin();
  while (at != files.end() && at->name <= file.name) ++at;
  FileRecord& f = *files.insert(at, std::move(file));
  std::set<std::uint32_t> seen;
  for (std::uint32_t d = debugword(marker.loc + 4); d != 0 && !loadcancel; d = debugword(d)) {
    if (!seen.insert(d).second || d > debugsize) break;  // a chain that loops or leaves the tables
    FuncRecord fn;
    fn.file = &f;
    fn.context = f.context;
    fn.descriptor = d;
    std::uint32_t nameat = debugword(d + 8);
    fn.name = nameat ? debugstr(nameat) : std::string();
    fn.firstline = debugword(d + 12);
    fn.lastline = debugword(d + 16);
    fn.type = debugword(d + 20);
    fn.activity = 1;
    services.progress(ProgressStep::note, fn.name, 0);
    RecordIt start = std::find_if(debugrecs.begin(), debugrecs.end(), [&](const DebugRecord& r) {
      return r.kind == rkfuncstart && r.text == f.name && r.funcname == fn.name;
    });
    f.firstline = fn.firstline;
    f.lastline = fn.lastline;
    if (start == debugrecs.end()) {
      if (!fn.name.empty()) continue;
      functexts(f.funcs.emplace_back(std::move(fn)));
      continue;
    }
    services.progress(ProgressStep::advance, "", 1);
    fn.start = &*start;
    auto kindfrom = [&](std::uint8_t kind) -> DebugRecord* {
      for (RecordIt r = start; r != debugrecs.end(); ++r)
        if (r->kind == kind) return &*r;
      return nullptr;
    };
    fn.entry = fn.name == "." ? fn.start : kindfrom(rkentry);
    fn.end = kindfrom(rkfuncend);
    if (fn.nxref1 = 0; stringsflag && !fn.name.empty()) {
      std::uint32_t block = debugword(d + 32);
      fn.nxref1 = debugword(block);
      fn.nxref2 = debugword(block + 4);
    }
    auto pos = f.funcs.begin();
    while (pos != f.funcs.end() && pos->start && pos->start->loc <= fn.start->loc) ++pos;
    functexts(*f.funcs.insert(pos, std::move(fn)));
  }
  (void)descriptorsize;
}

void Debugger::builddebuginfo() {
  if (filemarkers == 0 && funcstarts == 0) {
    readmodulesections();
    buildindex();
    return;
  }
  services.progress(ProgressStep::open, "DEBUG INFO", static_cast<long>(2 * filemarkers + funcstarts));
  const DebugRecord* marker = nullptr;
  for (DebugRecord& r : debugrecs) {
    if (loadcancel) {
      services.progress(ProgressStep::close, "", 0);
      return;
    }
    if (r.kind == rkfile) {
      marker = &r;
      const DebugRecord* option = nullptr;
      for (const DebugRecord& o : optionrecs)
        if (o.text == r.text) {
          option = &o;
          break;
        }
      readdebuginfo(r, option);
    } else if (r.kind == rkline && (!marker || r.text != marker->text)) {
      if (FileRecord* f = findfile(r.text)) {
        f->lastline = std::max<std::uint32_t>(f->lastline, r.line2);
      } else {
        FileRecord made;
        made.name = r.text;
        made.flags = fffromlines;
        made.firstline = made.lastline = 1;
        auto at = files.begin();
        while (at != files.end() && at->name <= made.name) ++at;
        FileRecord& nf = *files.insert(at, std::move(made));
        FuncRecord scope;
        scope.file = &nf;
        nf.funcs.push_back(std::move(scope));
      }
    } else if (r.kind == rkfuncstart) {
      if (FileRecord* f = findfile(r.text)) f->flags = (f->flags & ~static_cast<std::uint32_t>(ffentry)) | fffuncstart;
    } else if (r.kind == rkentry) {
      if (FileRecord* f = findfile(r.text)) f->flags = (f->flags & ~static_cast<std::uint32_t>(fffuncstart)) | ffentry | ffmulti;
    }
  }
  for (FileRecord& f : files)
    if (f.funcs.size() >= 2) f.flags |= ffmulti;

  services.statustext(StatusField::right, "Checking Consistency");
  FuncRecord* current = nullptr;
  for (RecordIt r = debugrecs.begin(); r != debugrecs.end(); ++r) {
    if (r->kind == rkfuncstart) {
      FileRecord* file = findfile(r->text);
      FuncRecord* fn = findfunc(r->funcname, file);
      if (!fn && !file) {
        puterror({"INCONSISTENT DEBUG INFO.\n", "FILE: ", r->text, "\n", "IS REREFENCED BUT CANNOT BE FOUND\n"});
        services.progress(ProgressStep::close, "", 0);
        freedebuginfo(true);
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
            if (e->kind == rkfuncend) {
              module.end = &*e;
              break;
            }
            if (e->kind == rkline) module.lastline = std::max<std::uint32_t>(module.lastline, e->line);
          }
          file->funcs.push_front(std::move(module));
          fn = &file->funcs.front();
        }
      }
      current = fn;
    }
    r->func = current;
  }
  services.statustext(StatusField::right, "Updating Markers");
  readmodulesections();
  builddefines();
  buildindex();
  services.progress(ProgressStep::close, "", 0);
}

void Debugger::readmodulesections() {
  for (ModuleRecord& m : modules) {
    std::string stem = m.name.substr(0, m.name.find('.'));
    if (!stem.empty())
      for (FileRecord& f : files)
        if (f.name.compare(0, stem.size(), stem) == 0) {
          m.file = &f;
          break;
        }
    for (std::uint32_t i = 0; i < m.count; ++i) {
      std::size_t r = m.offset + i * 24;
      std::uint8_t section = objbytes[r];
      if (section == 0 || section > modsections.size()) continue;
      std::size_t n = std::min<std::size_t>(objbytes[r + 1] & 0x7F, 14);
      ModuleSection ms{&m, std::string(reinterpret_cast<const char*>(&objbytes[r + 2]), n), get32at(r + 16)};
      auto& list = modsections[section - 1];
      auto at = list.begin();
      while (at != list.end() && at->start < ms.start) ++at;
      list.insert(at, std::move(ms));
    }
  }
}

// A file's #define texts: the string records named '#' and the macro's name (after the
// compiler's '~') that lie in its tables, after its file marker and up to the next one; each
// record's place in the tables holds the macro's text.
void Debugger::builddefines() {
  for (RecordIt m = debugrecs.begin(); m != debugrecs.end(); ++m) {
    if (m->kind != rkfile) continue;
    RecordIt next = std::find_if(std::next(m), debugrecs.end(), [](const DebugRecord& r) { return r.kind == rkfile; });
    FileRecord* file = findfile(m->text);
    if (!file) continue;
    for (const DebugRecord& s : stringrecs) {
      if (s.loc <= m->loc || (next != debugrecs.end() && s.loc > next->loc)) continue;
      if (s.text.size() < 2 || s.text[1] != '#') continue;
      file->defrecs.push_back(&s);
      file->deftexts.push_back(debugstr(s.loc));
    }
  }
}

void Debugger::freedebuginfo(bool all) {
  for (std::size_t n = frames.size(); n-- > 0;) services.dropframeentry(0);
  frames.clear();
  lastpopped.reset();
  curframe = nullptr;
  pendingend = nullptr;
  entryline = nullptr;
  if (!all) return;
  files.clear();
  debugrecs.clear();
  optionrecs.clear();
  stringrecs.clear();
  stringsflag = false;
  memberlists.clear();
  debugfault = false;
  dropindex();
}

}  // namespace kiv
