// C variables and types (the `DebugInfo` part's reading of them): the locals tables, derivation words and struct descriptors of the
// debug tables read into `VarRecord`s, and the texts the debugger shows for them.
//
// Each function's table is read while its `FuncRecord` is built: arguments come first,
// ascending by offset, then the other non-statics, an empty slot, and the statics. Struct,
// union and enum descriptors become `MemberList`s shared by address; a list is filed before
// its members are read, so that a structure that points to itself finds its own list. Every
// read is bounded by the tables' size: a table that runs past its end or derives a type more
// than twelve times is reported once and read no further. Type texts (the declaration of a
// variable, the full listing with members) are built here too; sizes and target values are
// typeutil.cpp's.
#include <algorithm>
#include <array>

#include "kiv/base/dataconv.h"
#include "kiv/base/messages.h"
#include "kiv/core/debugger.h"

namespace kiv {

using D = Debugger;

namespace {

// Bytes of a locals-table or member entry.
constexpr std::uint32_t entrysize = debuginfo::kLeSize;
// Longest type or argument text built from program data.
constexpr std::size_t maxtext = 511;
// The largest object the tables may describe.
constexpr std::uint32_t maxobject = 0x10000;
// Most entries read from one table (a table without its end entry stops there).
constexpr std::uint32_t maxentries = 4096;

// Appends to a text built from program data, never beyond the limit.
void bounded(std::string& text) {
  if (text.size() > maxtext) text.resize(maxtext);
}

}  // namespace

void DebugInfo::readoptiontable(std::uint32_t address) {
  for (std::uint32_t i = 0; i < spacetable.size(); ++i)
    spacetable[i] = static_cast<std::uint16_t>(debugword(address + 4 * i));
}

// A space word of the tables in the form the pointer kinds are read from (bits 0x3000).
std::uint16_t DebugInfo::mapspace(std::uint32_t w) const {
  if ((w & 0x3000) == 0x2000) w &= ~0x2000u;
  else if ((w & 0x3000) == 0x3000) w &= ~0x1000u;
  std::uint16_t mapped = 0x8000;
  for (std::size_t i = 0; i < spacetable.size(); ++i)
    if (w & (0x8000u >> i)) mapped |= spacetable[i];
  return mapped;
}

std::string_view D::typename_(std::uint32_t code) { return debuginfo::typename_(code); }

std::string_view D::classtext(std::uint8_t cls) { return debuginfo::classtext(cls); }

bool D::isargclass(std::uint8_t cls) { return debuginfo::isargument(cls); }

// A type word is stored code byte first; `debugword` reads words most significant byte first.
static std::uint32_t storedtype(std::uint32_t word) { return debuginfo::storedtype(word); }

MemberList* DebugInfo::memberlist(std::uint32_t descriptor) {
  for (MemberList& m : memberlists)
    if (m.descriptor == descriptor) return &m;
  MemberList& list = memberlists.emplace_front();
  list.descriptor = descriptor;
  list.tag = debugstr(debugword(descriptor + debuginfo::kSdTag));
  std::uint32_t at = descriptor + debuginfo::kSdMembers, n = 0;
  while (debugword(at) != 0 && at + entrysize <= tables.size() && n < maxentries) at += entrysize, ++n;
  list.size = debugword(at + debuginfo::kLeValue);  // the end entry's value word is the size
  if (list.size > maxobject) {
    if (!debugfault) d.puterror({msgtext(Text::objecttoolarge), list.tag, "\n"});
    debugfault = true;
    list.size = 0;
  }
  list.members.resize(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    VarRecord& m = list.members[i];
    if (!readentry(m, descriptor + debuginfo::kSdMembers + i * entrysize)) {
      list.members.resize(i);
      break;
    }
  }
  return &list;
}

// Name with class, value, type and derivations of one entry; false when it is broken.
bool DebugInfo::readentry(VarRecord& var, std::uint32_t entry) {
  std::uint32_t nameat = debugword(entry + debuginfo::kLeName);
  var.name = debugstr(nameat);
  std::uint32_t classat = nameat + static_cast<std::uint32_t>(var.name.size()) + 1;
  var.cls = classat < tables.size() ? tables[classat] : 0;
  var.value = debugword(entry + debuginfo::kLeValue);
  var.type = storedtype(debugword(entry + debuginfo::kLeType));
  if (debuginfo::hasregword(var.cls)) var.value2 = debugword(classat + 1);
  if (!readtypeinfo(var, entry)) return false;
  var.size = D::typesize(var);
  if (var.size > maxobject) {
    if (!debugfault) d.puterror({msgtext(Text::objecttoolarge), var.name, "\n"});
    debugfault = true;
    return false;
  }
  return true;
}

// The derivation words of one entry: bit-field or bit word, one per pointer or array field,
// then the struct descriptor.
bool DebugInfo::readtypeinfo(VarRecord& var, std::uint32_t entry) {
  std::uint32_t at = debugword(entry + debuginfo::kLeDerivs);
  var.derivs.clear();
  var.members = nullptr;
  if (at == 0) return true;
  auto word = [&](std::uint32_t& w) {
    if (at > tables.size() || tables.size() - at < 4) return false;
    w = debugword(at);
    at += 4;
    return true;
  };
  auto fault = [&]() {
    if (!debugfault) d.puterror({msgtext(Text::brokentype), var.name, "\n"});
    debugfault = true;
    return false;
  };
  std::uint32_t code = var.type & 0xFF, w = 0;
  if (spacetableon) {
    if (!word(w)) return fault();
    var.space = mapspace(w);
  }
  if (debuginfo::isbitfield(code) || code == debuginfo::kTcBool) {
    if (!word(w)) return fault();
    var.derivs.push_back(w);
  }
  int fields = 0;
  for (std::uint32_t t = var.type; debuginfo::topderivation(t) != debuginfo::kDvNone; t = debuginfo::derivedfrom(t)) {
    if (++fields > debuginfo::kMaxDerivations) return fault();
    if (debuginfo::topderivation(t) == debuginfo::kDvFunction) continue;
    if (!word(w)) return fault();
    var.derivs.push_back(debuginfo::topderivation(t) == debuginfo::kDvPointer && spacetableon ? mapspace(w) : w);
  }
  if (debuginfo::hastag(code)) {
    if (!word(w)) return fault();
    if (w != 0 && debugword(w) != 0) var.members = memberlist(w);
  }
  return true;
}

void D::setowner(VarRecord& var, FuncRecord* func) {
  if (var.owner) return;
  var.owner = func;
  if (var.members && ((var.type & 0xFF) == debuginfo::kTcStruct || (var.type & 0xFF) == debuginfo::kTcUnion))
    for (VarRecord& m : var.members->members) D::setowner(m, func);
}

void DebugInfo::readlocals(std::uint32_t table, FuncRecord& func) {
  std::uint32_t n = 0;
  while (table + n * entrysize + entrysize <= tables.size() && debugword(table + n * entrysize) != 0 &&
         n < maxentries)
    ++n;
  std::vector<VarRecord> read(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    VarRecord& v = read[i];
    if (!readentry(v, table + i * entrysize)) {
      read.resize(i);
      break;
    }
    v.context = func.context;
    if (debuginfo::isregisterclass(v.cls)) func.usesregs = true;
    if (v.type == debuginfo::kTcBool) {
      if (!v.derivs.empty() && v.derivs[0] != 0) {
        v.derivs[0] >>= 8;
      } else {
        if (v.derivs.empty()) v.derivs.push_back(0);
        v.derivs[0] = v.value & 7;
        v.value >>= 3;
      }
    }
    if (D::isargclass(v.cls) && func.type == debuginfo::kTcStruct) v.value += 2;
    if (debuginfo::hasregword(v.cls)) std::swap(v.value, v.value2);
    if (v.cls == debuginfo::kScArgument && func.start && (func.start->flags & rfplusline)) v.value += 1;
  }
  // Arguments first, ascending by offset; the others keep their order.
  std::stable_sort(read.begin(), read.end(), [](const VarRecord& a, const VarRecord& b) {
    bool aa = D::isargclass(a.cls), ba = D::isargclass(b.cls);
    if (aa != ba) return aa;
    return aa && a.value < b.value;
  });
  func.vars.clear();
  func.nargs = func.nlocals = func.nstatics = 0;
  for (VarRecord& v : read) {
    if (v.cls == debuginfo::kScLocal) continue;
    if (v.cls == debuginfo::kScLastRegArgument) {
      std::swap(v.value, v.value2);
      v.value &= 0xFFFF;
    }
    if (D::isargclass(v.cls)) ++func.nargs;
    D::setowner(v, &func);
    func.vars.push_back(v);
  }
  func.nlocals = func.vars.size();
  func.firstlocal = func.nlocals;
  for (std::size_t i = 0; i < func.nlocals; ++i) {
    std::uint8_t c = func.vars[i].cls;
    if (c == debuginfo::kScStatic || c == debuginfo::kScAuto || c == debuginfo::kScRegister || c == debuginfo::kScFrameAuto) {
      func.firstlocal = i;
      break;
    }
  }
  func.vars.emplace_back();
  func.statics = func.vars.size();
  for (VarRecord& v : read) {
    if (v.cls != debuginfo::kScLocal) continue;
    v.owner = &func;
    func.vars.push_back(v);
    ++func.nstatics;
  }
  // A function whose code has no frame keeps its register arguments in registers.
  if (func.start && func.end && func.start->loc == func.end->loc)
    for (std::size_t i = 0; i < func.nlocals; ++i)
      if (func.vars[i].cls == debuginfo::kScLastArgument) func.vars[i].cls = debuginfo::kScFramelessArgument;
}

// Walks a variable's derivations from the outermost, with the word each pointer or array
// derivation takes (its pointer kind or its dimension); a bit-field or _Bool keeps its width in
// the first word. At most `debuginfo::kMaxDerivations` are walked.
template <typename Visit>
static void forderivations(const VarRecord& var, Visit visit) {
  std::size_t word = (debuginfo::isbitfield(var.type & 0xFF) || (var.type & 0xFF) == debuginfo::kTcBool) ? 1 : 0;
  int fields = 0;
  for (std::uint32_t t = var.type; debuginfo::topderivation(t) != debuginfo::kDvNone && fields < debuginfo::kMaxDerivations;
       t = debuginfo::derivedfrom(t), ++fields) {
    std::uint32_t w = word < var.derivs.size() ? var.derivs[word] : 0;
    int kind = debuginfo::topderivation(t);
    if (kind == debuginfo::kDvPointer || kind == debuginfo::kDvArray) ++word;
    visit(kind, w);
  }
}

// The declarator of a variable, built outwards from its name.
static std::string declarator(const VarRecord& var, bool framed) {
  std::string text = var.name;
  forderivations(var, [&](int kind, std::uint32_t w) {
    if (kind == debuginfo::kDvPointer)
      ptrtypeprefix(text, w, framed);
    else if (kind == debuginfo::kDvArray)
      text += "[" + std::to_string(w) + "]";
    else
      text = "(" + text + ")()";
    bounded(text);
  });
  return text;
}

std::string D::describevar(const VarRecord& var) {
  if (var.cls == debuginfo::kScMachineRegister) return "machine register " + var.name;
  if (var.cls == debuginfo::kScTiming) return var.value == 1 ? "timing register $time" : "????? ";
  std::string tag = debuginfo::hastag(var.type & 0xFF) && var.members ? var.members->tag : std::string();
  std::string text = std::string(D::classtext(var.cls)) + std::string(D::typename_(var.type)) + " " + tag + " " +
                     declarator(var, false);
  bounded(text);
  return text;
}

std::string D::describeitem(const VarRecord& var) {
  if (var.cls == debuginfo::kScMachineRegister) return "machine register " + var.name;
  if (var.cls == debuginfo::kScTiming) return var.value == 1 ? "timing register $time" : "????? ";
  std::string decl = declarator(var, true);
  if (debuginfo::isbitfield(var.type) && !var.derivs.empty()) decl += ":" + std::to_string(var.derivs[0] & 0xFF);
  std::string text = var.cls == debuginfo::kScExtern ? std::string() : std::string(D::classtext(var.cls));
  text += D::typename_(var.type);
  text += " ";
  if (debuginfo::hastag(var.type & 0xFF) && var.members) text += var.members->tag + " ";
  text += decl;
  bounded(text);
  return text;
}

std::string D::typetext(const VarRecord& var, std::size_t indent) {
  std::string text;
  forderivations(var, [&](int kind, std::uint32_t w) {
    if (kind == debuginfo::kDvPointer)
      text.insert(0, ptrtypename(w, false));
    else if (kind == debuginfo::kDvArray)
      text += "[" + std::to_string(w) + "]";
    else
      text = "(" + text + ")()";
  });
  text.insert(0, " ");
  std::uint32_t code = var.type & 0xFF;
  if (debuginfo::hastag(code) && var.members) text.insert(0, var.members->tag);
  // Members are listed only at the outer level and through direct struct types, so that a
  // structure reached again through a pointer to itself is named, not listed again.
  if (var.members && (code == debuginfo::kTcStruct || code == debuginfo::kTcUnion) && !var.members->members.empty() &&
      debuginfo::topderivation(var.type) == debuginfo::kDvNone && indent < 64) {
    text += "{";
    std::size_t memberindent = text.size() + (indent == 0 ? 15 : indent + 6);
    bool first = true;
    for (const VarRecord& m : var.members->members) {
      if (!first) text.append(memberindent, ' ');
      first = false;
      text += typetext(m, memberindent) + m.name + ";\n";
      if (text.size() > maxtext * 8) break;
    }
    text.append(memberindent, ' ');
    text += "}";
  }
  text.insert(0, std::string(D::classtext(var.cls)) + std::string(D::typename_(code)) + " ");
  return text;
}

void DebugInfo::functexts(FuncRecord& func) {
  std::uint32_t desc = func.descriptor;
  func.type = storedtype(debugword(desc + debuginfo::kFnType));
  func.retderivs = debugword(desc + debuginfo::kFnDerivs);
  func.rettext.clear();
  func.entrytext.clear();
  func.argbytes.clear();
  func.argsplanned = FuncRecord::ArgPlan::unplanned;
  func.argtext.clear();
  std::uint32_t table = debugword(desc + debuginfo::kFnLocals);
  if (table != 0) readlocals(table, func);
  if (func.name.empty()) return;
  std::uint32_t nameat = debugword(desc + debuginfo::kFnName);
  std::uint32_t classat = nameat + static_cast<std::uint32_t>(func.name.size()) + 1;
  std::uint8_t cls = classat < tables.size() ? tables[classat] : 0;
  int pointers = 0;
  for (std::uint32_t t = func.type; debuginfo::topderivation(t) == debuginfo::kDvPointer && pointers < debuginfo::kMaxDerivations;
       t = debuginfo::derivedfrom(t))
    ++pointers;
  std::uint32_t firstword = 0;
  if (spacetableon && func.retderivs) {
    func.space = mapspace(debugword(func.retderivs));
    firstword = 1;
  }
  func.rettext = std::string(D::classtext(cls)) + std::string(D::typename_(func.type)) + " ";
  if ((func.type & 0xFF) == debuginfo::kTcStruct && func.retderivs) {
    std::uint32_t sd = debugword(func.retderivs + 4 * (firstword + static_cast<std::uint32_t>(pointers)));
    if (sd && debugword(sd)) func.rettext += debugstr(debugword(sd)) + " ";
  }
  func.rettext.append(static_cast<std::size_t>(pointers), '*');
  if (table == 0) return;
  // The argument declarations as the table lists them, last first.
  std::string text;
  std::uint32_t n = 0;
  while (table + n * entrysize + entrysize <= tables.size() && debugword(table + n * entrysize) != 0 &&
         n < maxentries)
    ++n;
  for (std::uint32_t i = n; i-- > 0;) {
    VarRecord v;
    if (!readentry(v, table + i * entrysize) || !D::isargclass(v.cls)) continue;
    std::string decl = std::string(D::typename_(v.type)) + " ";
    if (debuginfo::hastag(v.type & 0xFF) && v.members) decl += v.members->tag;
    decl += " " + declarator(v, false);
    std::string joined = text.empty() ? decl : ", " + decl;
    if (text.size() + joined.size() > maxtext) {
      text += "...";
      break;
    }
    text += joined;
  }
  func.argtext = text;
}

const VarRecord* DebugInfo::findfilevar(std::string_view name, std::string_view file, std::uint8_t cls) {
  for (const FileRecord& f : filelist) {
    if (f.name != file) continue;
    if (f.funcs.empty()) return nullptr;
    const FuncRecord& scope = f.funcs.back();
    for (std::size_t i = 0; i < scope.nlocals; ++i)
      if (scope.vars[i].name == name && scope.vars[i].cls == cls) return &scope.vars[i];
    return nullptr;
  }
  return nullptr;
}

}  // namespace kiv
