// Queries over the debug records (line and function records by address, the record of a
// source line), the line profile, and the two listings: `print`/`perf` and the current
// statement.
//
// The run loops ask for the records at the PC and feed the profile once per instruction, so
// those lookups go through address indexes built once per load (`buildindex`): per address
// the first record there, the line record at or below it, the record a source step looks
// at, the record whose profile takes its cycles, and flags (`AddressFlag`). Each entry is
// what the walk over the records in address order gives; the walks remain for addresses
// outside the index and for the time before it is built. The other queries walk the list as
// the commands need.
#include <algorithm>
#include <cstring>

#include "kiv/base/messages.h"
#include "kiv/core/debugger.h"

namespace kiv {
namespace {

constexpr std::size_t addresses = 0x10000;

bool linekind(std::uint8_t kind) { return kind == debuginfo::kLine || kind == debuginfo::kFuncStart; }
// Records that mark a place in the code, where a listing's range of addresses may end.
bool marksplace(std::uint8_t kind) {
  return linekind(kind) || kind == debuginfo::kEntry || kind == debuginfo::kQuit || kind == debuginfo::kFuncEnd;
}
// Records that own no code for the profile: the call records too, which sit at the return
// address of a call, inside the line that goes on there.
bool passedover(std::uint8_t kind) { return kind == debuginfo::kEntry || kind == debuginfo::kTable || kind == debuginfo::kFileMarker || kind == debuginfo::kCall; }

// Whether a function is of the main context, by itself and by its file.
bool mainfunc(const FuncRecord* fn) { return fn && fn->context == 0 && (!fn->file || fn->file->context == 0); }

// The kind of turn of a step record and its group (`Turn`).
Turn turnof(const DebugRecord* step, const RecordGroup& g) {
  if (g.start == step && !step->funcname.empty() && (!g.line || g.line->func == step->func) && !g.end &&
      mainfunc(step->func))
    return Turn::call;
  if (g.end == step && !g.start && !g.line && !g.locals && mainfunc(step->func)) return Turn::ret;
  if (g.line && !g.start && !g.end && !g.locals && g.line->func == step->func) return Turn::line;
  if (g.locals && g.line && !g.start && !g.end && g.line->func == step->func && mainfunc(step->func)) return Turn::locals;
  return Turn::other;
}

}  // namespace

void Debugger::buildindex() {
  RecordList& records = debug.records();
  recordat.assign(addresses, records.end());
  static_assert(addresses == std::tuple_size_v<decltype(AddressLooks::flags)>);
  if (!addrlooks) addrlooks = std::make_unique<AddressLooks>();
  addrlooks->entries.fill(AddressEntry{});
  addrlooks->profile.fill(0);
  addrindex = addrlooks->entries;
  lineat.assign(addresses, nullptr);
  linestarts.clear();
  groups.clear();
  owners.assign(addresses, nullptr);
  profiled.clear();
  for (RecordIt r = records.begin(); r != records.end(); ++r)
    if (r->loc < addresses && recordat[r->loc] == records.end()) recordat[r->loc] = r;
  // The profile's owner of an address without a line record: the record before the next
  // range end (a quit, line or function end record) above it.
  DebugRecord* previous = nullptr;
  auto own = [&](std::uint32_t from, std::uint32_t to, DebugRecord* owner) {
    for (std::uint32_t a = from; a < std::min<std::uint32_t>(to, addresses); ++a) owners[a] = owner;
  };
  for (DebugRecord& r : records) {
    if (passedover(r.kind)) continue;
    if (previous && (r.kind == debuginfo::kQuit || r.kind == debuginfo::kLine || r.kind == debuginfo::kFuncEnd) && r.loc > previous->loc)
      own(previous->loc + 1, r.loc, previous);
    previous = &r;
  }
  if (previous) own(previous->loc + 1, addresses, previous);
  // The line record at or below each address: the first one at it, else the last one below.
  DebugRecord* last = nullptr;
  std::uint32_t next = 0;
  for (DebugRecord& r : records) {
    if (!linekind(r.kind)) continue;
    if (r.loc >= addresses) break;
    for (; next < r.loc; ++next) lineat[next] = last;
    if (next == r.loc) lineat[next++] = &r;
    last = &r;
  }
  for (; next < addresses; ++next) lineat[next] = last;
  // Whether a line starts at an address when the records there do not decide it: the first
  // function start (no) or function end (yes) above it.
  next = 0;
  for (const DebugRecord& r : records) {
    if (r.kind != debuginfo::kFuncStart && r.kind != debuginfo::kFuncEnd) continue;
    for (; next < std::min<std::uint32_t>(r.loc, addresses); ++next)
      if (r.kind == debuginfo::kFuncEnd) addrindex[next].flags |= afline;
  }
  for (std::uint32_t a = 0; a < addresses; ++a) {
    if (recordat[a] == records.end()) continue;
    AddressEntry& e = addrindex[a];
    // A source step looks at the code record there, else at a function end there.
    e.step = funcrecat(a);
    for (RecordIt r = recordat[a]; !e.step && r != records.end() && r->loc == a; ++r)
      if (r->kind == debuginfo::kFuncEnd) e.step = &*r;
    if (e.step) {
      e.flags |= afstep;
      RecordGroup& g = groups.emplace_back(groupfrom(iteratorof(e.step)));
      e.group = &g;
      if (!g.start && !g.end && !g.locals) e.flags |= g.line ? afplainline : afpassed;
      e.turn = turnof(e.step, g);
      // A return whose frame goes at its end record: the end's instruction returns, else the
      // frame waits for the instructions that do (`Frames::reachend`).
      if (e.turn == Turn::ret && !frames.returnsat(static_cast<std::uint16_t>(a))) e.turn = Turn::other;
      if (e.turn == Turn::call) {
        // The frame of a call at its start: at the start record, then at its first line.
        FuncRecord* fn = e.step->func;
        g.entry = FrameRecord{.func = fn, .haslocals = g.locals != nullptr, .line = fn->firstline};
        g.entryadjust = static_cast<std::int16_t>(frameadjust(static_cast<int>(fn->type & 0xFF), 0));
        Frames::place(g.entry, Frames::placement(e.step));
        if (g.line) Frames::place(g.entry, g.lineplace);
      }
    }
    for (RecordIt r = recordat[a]; r != records.end() && r->loc == a; ++r) {
      if (r->kind == debuginfo::kLine) {
        e.flags |= afline;
        break;
      }
      if (r->kind == debuginfo::kFuncStart && r->funcname.empty()) {
        RecordIt n = std::next(r);
        e.flags = n != records.end() && n->kind == debuginfo::kLine && n->loc == a ? e.flags | afline : e.flags & ~afline;
        break;
      }
    }
    // The profile counts an instruction at a line record there; a function start followed
    // by another record there counts for both, the cycles going to the second record after it.
    for (RecordIt r = recordat[a]; r != records.end() && r->loc == a; ++r) {
      if (!linekind(r->kind)) continue;
      e.flags |= afcounted;
      owners[a] = &*r;
      RecordIt second = std::next(r);
      if (second != records.end()) ++second;
      if (r->kind == debuginfo::kFuncStart && second != records.end() && second->loc == a) {
        owners[a] = &*second;
        e.flags |= afentrycounted;
      }
      break;
    }
  }
  // The second context: the functions of its files and the ".x" segments.
  auto second = [&](std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t a = from; a < std::min<std::uint32_t>(to, addresses); ++a) addrindex[a].flags |= afsecond;
  };
  if (debug.secondcontext())
    for (FileRecord& f : debug.files()) {
      if (!f.context) continue;
      for (auto fn = f.funcs.begin(); fn != f.funcs.end() && std::next(fn) != f.funcs.end(); ++fn)
        if (fn->start && fn->end) second(fn->start->loc, fn->end->loc);
    }
  for (const SegmentRecord& s : loader.segments())
    if (s.name.starts_with(".x")) second(s.address, s.end >= addresses ? addresses : s.end + 1);
  // The calls of C functions outside the second context, whose frames may wait.
  for (AddressEntry& e : addrindex)
    if (e.turn == Turn::call && !(e.flags & afsecond) && e.step->func->cfunction()) e.turn = Turn::leaf;
  // The line and function start records where a line starts, which a source position's
  // event tests.
  for (DebugRecord& r : records)
    if (linekind(r.kind) && r.loc < addresses && (addrindex[r.loc].flags & afline)) linestarts.push_back(&r);
  for (std::uint32_t a = 0; a < addresses; ++a) addrlooks->flags[a] = addrindex[a].flags;
  ++indexbuilds;
}

void Debugger::dropindex() {
  recordat.clear();
  addrindex = {};
  lineat.clear();
  linestarts.clear();
  groups.clear();
  owners.clear();
  profiled.clear();
  ++indexbuilds;
}

std::uint64_t Debugger::handprofile() {
  std::uint64_t instructions = 0;
  for (std::uint16_t a : profiled) {
    const AddressEntry& e = addrindex[a];
    std::uint64_t& profile = addrlooks->profile[a];
    const auto count = static_cast<std::uint32_t>(profile);
    instructions += count;
    if (DebugRecord* owner = owners[a]) {
      owner->cycles += static_cast<std::uint32_t>(profile >> 32);
      if (e.flags & afcounted) {
        owner->count += count;
        if (e.flags & afentrycounted) lineat[a]->count += count;
      }
    }
    profile = 0;
    e.flags |= afunprofiled;
    addrlooks->flags[a] = e.flags;
  }
  profiled.clear();
  return instructions;
}

RecordGroup Debugger::groupfrom(RecordIt at) {
  RecordGroup g;
  for (RecordIt r = at; r != debug.records().end() && r->loc == at->loc; ++r) {
    if (r->kind == debuginfo::kFuncStart && !g.start) g.start = &*r;
    if (r->kind == debuginfo::kLine) {
      g.line = &*r;
      g.lineplace = Frames::placement(g.line);
    }
    if (r->kind == debuginfo::kFuncEnd && !g.end) g.end = &*r;
    if (r->kind == debuginfo::kEntry && !g.locals) g.locals = &*r;
  }
  return g;
}

RecordIt Debugger::iteratorof(const DebugRecord* record) {
  if (record && record->loc < recordat.size())
    for (RecordIt r = recordat[record->loc]; r != debug.records().end() && r->loc == record->loc; ++r)
      if (&*r == record) return r;
  for (RecordIt r = debug.records().begin(); r != debug.records().end(); ++r)
    if (&*r == record) return r;
  return debug.records().end();
}

DebugRecord* Debugger::linerecat(std::uint32_t address) {
  if (address < lineat.size()) return lineat[address];
  DebugRecord* found = nullptr;
  for (DebugRecord& r : debug.records()) {
    if (r.loc > address) break;
    if (linekind(r.kind)) {
      found = &r;
      if (r.loc == address) break;
    }
  }
  return found;
}

DebugRecord* Debugger::funcrecat(std::uint32_t address) {
  if (address >= recordat.size()) return nullptr;
  for (RecordIt r = recordat[address]; r != debug.records().end() && r->loc == address; ++r) {
    if (debuginfo::iscoderecord(r->kind)) return &*r;
    if (r->kind == debuginfo::kFuncEnd) {
      // The next function's start, past the records that mark no code: a call record, and a
      // table or file marker, whose location is an offset in the debug section that may
      // equal the address.
      RecordIt n = std::next(r);
      while (n != debug.records().end() && n->loc == address &&
             (n->kind == debuginfo::kCall || n->kind == debuginfo::kTable || n->kind == debuginfo::kFileMarker))
        ++n;
      if (n != debug.records().end() && n->loc == address) return &*n;
    }
  }
  return nullptr;
}

const DebugRecord* Debugger::getlinematch(const FileRecord* file, int line) {
  if (!file || file->funcs.empty()) return nullptr;
  constexpr std::uint8_t kinds = debuginfo::kLine | debuginfo::kFuncEnd | debuginfo::kFuncStart;
  if (!file->funcs.front().name.empty()) {
    for (const FuncRecord& fn : file->funcs) {
      if (fn.name.empty() || !fn.start || line < static_cast<int>(fn.firstline) || line > static_cast<int>(fn.lastline))
        continue;
      for (RecordIt r = iteratorof(fn.start); r != debug.records().end() && r->func == &fn; ++r)
        if ((r->kind & kinds) && r->line == line) return &*r;
    }
    return nullptr;
  }
  for (const DebugRecord& r : debug.records())
    if (r.line == line && r.text == file->name) return &r;
  return nullptr;
}

const DebugRecord* Debugger::nextlinerec(const DebugRecord* line) {
  if (!line) return nullptr;
  for (RecordIt r = std::next(iteratorof(line)); r != debug.records().end(); ++r)
    if ((r->kind == debuginfo::kLine || r->kind == debuginfo::kFuncEnd || r->kind == debuginfo::kFuncStart) && r->loc > line->loc) return &*r;
  return nullptr;
}

int Debugger::addrctxwalk(std::uint32_t address) {
  if (debug.secondcontext())
    for (FileRecord& f : debug.files()) {
      if (!f.context) continue;
      for (auto fn = f.funcs.begin(); fn != f.funcs.end() && std::next(fn) != f.funcs.end(); ++fn)
        if (fn->start && fn->end && fn->start->loc <= address && address < fn->end->loc) return 1;
    }
  for (const SegmentRecord& s : loader.segments())
    if (s.address <= address && address <= s.end && s.name.starts_with(".x")) return 1;
  return 0;
}

bool Debugger::islineaddr(std::uint32_t address) {
  if (address < addrindex.size()) return addrindex[address].flags & afline;
  for (RecordIt r = debug.records().begin(); r != debug.records().end(); ++r) {
    if (r->kind == debuginfo::kLine && r->loc == address) return true;
    if (r->kind == debuginfo::kFuncStart && !r->funcname.empty()) {
      if (r->loc > address) return false;
    } else if (r->kind == debuginfo::kFuncStart) {
      RecordIt n = std::next(r);
      if (n != debug.records().end() && n->kind == debuginfo::kLine && n->loc == address) return true;
      if (address <= r->loc) return false;
    } else if (r->kind == debuginfo::kFuncEnd && r->loc > address) {
      return true;
    }
  }
  return false;
}

void Debugger::printlisting(bool mixed, const PosSpec& spec, bool profile, bool reset) {
  RecordList& records = debug.records();
  int first = spec.hasline ? spec.line : 1;
  int last = spec.hasline ? (spec.endline >= spec.line ? spec.endline : spec.line) : 0;
  std::string filename;
  auto clamp = [&](std::uint32_t low, std::uint32_t high) {
    if (first < static_cast<int>(low) || first > static_cast<int>(high)) first = static_cast<int>(low);
    if (last == 0 || last < static_cast<int>(low) || last > static_cast<int>(high)) last = static_cast<int>(high);
  };
  if (!spec.file.empty() && debug.findfile(spec.file)) {
    FileRecord* f = debug.findfile(spec.file);
    filename = f->name;
    if (spec.hasline) {
      if (first < static_cast<int>(f->firstline) || first > static_cast<int>(f->lastline)) first = static_cast<int>(f->firstline);
      if (last < static_cast<int>(f->firstline) || last > static_cast<int>(f->lastline)) last = static_cast<int>(f->lastline);
    }
  } else if (!spec.function.empty()) {
    FuncRecord* fn = debug.findfunc(spec.function, nullptr);
    if (!fn) {
      puterror({spec.function, "(): ", msgtext(msgfuncnotfound), "\n"});
      return;
    }
    filename = fn->file->name;
    if (!spec.hasline) first = last = 0;
    clamp(fn->firstline, fn->lastline);
  } else if (!spec.hasline) {
    puterror({msgtext(msgbadargument), "\n"});
    return;
  } else if (frames.current()) {
    filename = frames.current()->func->file->name;
  } else {
    filename = spec.file;
  }
  auto counted = [&](const DebugRecord& r, int line) {
    return (r.kind == debuginfo::kLine || r.kind == debuginfo::kFuncStart) && r.line == line && r.func && r.func->file &&
           r.func->file->name == filename;
  };
  // Which lines the source file has: read once to know the range's end.
  std::vector<std::string> lines;
  sources.close();
  for (int n = 1; last == 0 || n <= last; ++n) {
    std::optional<std::string> text = sources.line(filename, n);
    if (!text) break;
    if (n == 1 && sources.missing()) {
      putstrings({*text, "\n"});
      sources.close();
      return;
    }
    lines.push_back(*text);
  }
  sources.close();
  int end = std::min<int>(last == 0 ? static_cast<int>(lines.size()) : last, static_cast<int>(lines.size()));
  std::uint32_t total = 0;
  if (profile)
    for (DebugRecord& r : records)
      for (int n = first; n <= end; ++n)
        if (counted(r, n)) {
          if (reset)
            r.count = 0;
          else
            total += r.count;
        }
  if (profile && reset) return;
  int width = static_cast<int>(std::to_string(total).size());
  RecordIt match = records.begin();
  for (int n = first; n <= end; ++n) {
    if (profile) {
      bool any = false;
      std::uint32_t count = 0;
      for (const DebugRecord& r : records)
        if (counted(r, n)) {
          any = true;
          count += r.count;
        }
      if (any) {
        putstrings({decstrpad(count, width, ' ')});
        if (total != 0) {
          double p = static_cast<double>(count) / total * 100.0;
          auto whole = static_cast<std::uint32_t>(p);
          auto frac = static_cast<std::uint32_t>((p - whole) * 100.0);
          std::string f = std::to_string(frac);
          if (f.size() < 2) f.insert(0, "0");
          putstrings({" / ", decstrpad(total, width, ' '), " = ", decstrpad(whole, 3, ' '), ".", f, "% | "});
        } else {
          putstrings({" | "});
        }
      } else {
        putstrings({std::string(static_cast<std::size_t>(total ? 2 * width + 13 : width), ' '), " | "});
      }
    }
    putstrings({std::to_string(n), "  ", lines[static_cast<std::size_t>(n - 1)], "\n"});
    if (!mixed) continue;
    RecordIt r = debug.findlinerec(match, filename, n, 0, false);
    if (r == records.end()) continue;
    match = r;
    // The statement: from the record's line to the end of the run of records of that line.
    // Call records mark no code: the line goes on after the call they follow. Nor do the
    // records placed in the debug tables (a function's table, a file's descriptor, a string,
    // the options), whose offsets may equal a code address inside the line.
    auto following = [&](RecordIt x) {
      do ++x;
      while (x != records.end() && !marksplace(x->kind));
      return x;
    };
    RecordIt nx = following(r);
    while (nx != records.end() && (nx->kind == debuginfo::kEntry || nx->kind == debuginfo::kQuit || nx->line == r->line)) nx = following(nx);
    if (nx == records.end()) break;
    int stmtend = r->line;
    for (int k = n + 1; k <= stmtend && k <= end; ++k)
      putstrings({std::to_string(k), "  ", lines[static_cast<std::size_t>(k - 1)], "\n"});
    core.mem.accesson = false;
    core.quietlisting = true;
    auto examine = [&](RecordIt c) {
      std::string command = "e " + std::to_string(c->loc) + " , " + std::to_string(following(c)->loc);
      low.corecmd(command.c_str(), true);
    };
    for (RecordIt c = r; c != nx; c = following(c)) {
      if (c != r) putstrings({"\n"});
      examine(c);
      if (following(c) == nx) break;
    }
    // The line's code placed elsewhere (a loop's step and test after its body, a function's
    // return under its first line): each further record that covers the line, one range each.
    for (RecordIt c = debug.findlinerec(nx, filename, n, 0, false); c != records.end();
         c = debug.findlinerec(std::next(c), filename, n, 0, false)) {
      if (following(c) == records.end()) break;
      putstrings({"\n"});
      examine(c);
    }
    core.quietlisting = false;
    match = nx;
    n = std::max(n, stmtend);
  }
  sources.close();
}

void Debugger::framelisting() {
  const FrameRecord* frame = frames.current();
  if (!frame) return;
  std::uint32_t endline = frame->endline ? frame->endline : frame->line;
  for (std::uint32_t n = frame->line; n <= endline; ++n) {
    const FuncRecord* fn = frame->func;
    putstrings({"| ", fn->name == "." ? fn->file->name + ":" : fn->name + "():", std::to_string(n), "|"});
    if (std::optional<std::string> text = sources.line(fn->file->name, static_cast<int>(n))) putstrings({*text});
    putstrings({"\n"});
  }
  sources.close();
}

void Debugger::refreshregs() { services.refreshregs(); }

}  // namespace kiv
