// C variables and types: the locals tables, derivation words and struct descriptors of the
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
#include "kiv/core/debugger.h"

namespace kiv {

using D = Debugger;

namespace {

// Bytes of a locals-table or member entry.
constexpr std::uint32_t entrysize = 16;
// Longest type or argument text built from program data.
constexpr std::size_t maxtext = 511;
// The largest object the tables may describe.
constexpr std::uint32_t maxobject = 0x10000;
// Most entries read from one table (a table without its end entry stops there).
constexpr std::uint32_t maxentries = 4096;

struct TypeName {
  std::uint8_t code;
  const char* name;
};
constexpr TypeName typenames[] = {
    {0x01, "_Bool"},
    {0x08, "signed char"},
    {0x09, "char"},
    {0x0A, "unsigned char"},
    {0x0B, "char bit-field"},
    {0x10, "short"},
    {0x11, "unsigned short"},
    {0x18, "int"},
    {0x19, "bit-field"},
    {0x1A, "unsigned int"},
    {0x20, "long"},
    {0x21, "unsigned long"},
    {0x22, "long bit-field"},
    {0x28, "float"},
    {0x29, "double"},
    {0x2A, "long double"},
    {0x2C, "short _Fract"},
    {0x2D, "long _Fract"},
    {0x40, "pointer to"},
    {0x41, "array"},
    {0x48, "struct"},
    {0x49, "union"},
    {0x4A, "enum"},
    {0x4B, "(char) enum "},
    {0x4C, "(short) enum "},
    {0x4D, "(int) enum"},
    {0x4E, "(long) enum"},
    {0x50, "void"},
    {0x58, "label "},
    {0x00, "label "},
};
static_assert(std::is_sorted(std::begin(typenames), std::end(typenames) - 1,
                             [](const TypeName& a, const TypeName& b) { return a.code < b.code; }));

// Storage class texts, by class 0 to 27.
constexpr const char* classtexts[] = {
    "",         "static ",  "argument ", "auto ",    "register ",        "register ",
    "extern ",  "argument ", "absolute ", "",        "",                 "",
    "enum member ", "",     "static argument ", "static argument ", "static auto ", "typedef ",
    "local ",   "global ",  "argument ", "argument ", "argument ",      "argument ",
    "argument ", " ",       " ",        " ",
};
static_assert(std::size(classtexts) == 28);

bool isregclass(std::uint8_t cls) { return cls == 4 || cls == 5 || cls == 20 || cls == 21 || cls == 22; }
bool hasregword(std::uint8_t cls) { return cls == 5 || cls == 21 || cls == 22; }

// Appends to a text built from program data, never beyond the limit.
void bounded(std::string& text) {
  if (text.size() > maxtext) text.resize(maxtext);
}

}  // namespace

void D::readoptiontable(std::uint32_t address) {
  for (std::uint32_t i = 0; i < spacetable.size(); ++i)
    spacetable[i] = static_cast<std::uint16_t>(debugword(address + 4 * i));
}

// A space word of the tables in the form the pointer kinds are read from (bits 0x3000).
std::uint16_t D::mapspace(std::uint32_t w) const {
  if ((w & 0x3000) == 0x2000) w &= ~0x2000u;
  else if ((w & 0x3000) == 0x3000) w &= ~0x1000u;
  std::uint16_t mapped = 0x8000;
  for (std::size_t i = 0; i < spacetable.size(); ++i)
    if (w & (0x8000u >> i)) mapped |= spacetable[i];
  return mapped;
}

std::uint32_t D::unmapspace(std::uint16_t v) const {
  std::uint32_t w = 0;
  for (std::size_t i = 0; i < spacetable.size(); ++i)
    if (spacetable[i] & v) w |= 0x8000u >> i;
  return w == 0x2000 ? 0x3000 : w;
}

std::string_view D::typename_(std::uint32_t code) {
  for (const TypeName& t : typenames)
    if (t.code == (code & 0xFF)) return t.name;
  return "?";
}

std::string_view D::classtext(std::uint8_t cls) { return cls < std::size(classtexts) ? classtexts[cls] : ""; }

bool D::isargclass(std::uint8_t cls) {
  switch (cls) {
    case 2: case 5: case 7: case 14: case 15: case 20: case 21: case 22: case 23: case 24: return true;
    default: return false;
  }
}

// A type word is stored least significant byte first: the code byte, then the derivation
// fields upwards, the top field in the last byte. `debugword` reads words most significant
// byte first, so the bytes are turned round.
static std::uint32_t storedtype(std::uint32_t word) {
  return word >> 24 | (word >> 8 & 0xFF00u) | (word << 8 & 0xFF0000u) | word << 24;
}

MemberList* D::memberlist(std::uint32_t descriptor) {
  for (MemberList& m : memberlists)
    if (m.descriptor == descriptor) return &m;
  MemberList& list = memberlists.emplace_front();
  list.descriptor = descriptor;
  list.tag = debugstr(debugword(descriptor));
  std::uint32_t at = descriptor + 4, n = 0;
  while (debugword(at) != 0 && at + entrysize <= debugsize && n < maxentries) at += entrysize, ++n;
  list.size = debugword(at + 4);
  if (list.size > maxobject) {
    if (!debugfault) puterror({"object too large in the debug tables: ", list.tag, "\n"});
    debugfault = true;
    list.size = 0;
  }
  list.members.resize(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    VarRecord& m = list.members[i];
    if (!readentry(m, descriptor + 4 + i * entrysize)) {
      list.members.resize(i);
      break;
    }
  }
  return &list;
}

// Name with class, value, type and derivations of one entry; false when it is broken.
bool D::readentry(VarRecord& var, std::uint32_t entry) {
  std::uint32_t nameat = debugword(entry);
  var.name = debugstr(nameat);
  std::uint32_t classat = nameat + static_cast<std::uint32_t>(var.name.size()) + 1;
  var.cls = classat < debugsize ? objbytes[debugoffset + classat] : 0;
  var.value = debugword(entry + 4);
  var.type = storedtype(debugword(entry + 8));
  if (hasregword(var.cls)) var.value2 = debugword(classat + 1);
  if (!readtypeinfo(var, entry)) return false;
  var.size = typesize(var);
  if (var.size > maxobject) {
    if (!debugfault) puterror({"object too large in the debug tables: ", var.name, "\n"});
    debugfault = true;
    return false;
  }
  return true;
}

// The derivation words of one entry: bit-field or bit word, one per pointer or array field,
// then the struct descriptor.
bool D::readtypeinfo(VarRecord& var, std::uint32_t entry) {
  std::uint32_t at = debugword(entry + 12);
  var.derivs.clear();
  var.members = nullptr;
  if (at == 0) return true;
  auto word = [&](std::uint32_t& w) {
    if (at > debugsize || debugsize - at < 4) return false;
    w = debugword(at);
    at += 4;
    return true;
  };
  auto fault = [&]() {
    if (!debugfault) puterror({"broken type in the debug tables: ", var.name, "\n"});
    debugfault = true;
    return false;
  };
  std::uint32_t code = var.type & 0xFF, w = 0;
  if (spacetableon) {
    if (!word(w)) return fault();
    var.space = mapspace(w);
  }
  if (isbitfield(code) || code == tcbool) {
    if (!word(w)) return fault();
    var.derivs.push_back(w);
  }
  int fields = 0;
  for (std::uint32_t t = var.type; topderivation(t) != dvnone; t = derivedfrom(t)) {
    if (++fields > maxderivations) return fault();
    if (topderivation(t) == dvfunction) continue;
    if (!word(w)) return fault();
    var.derivs.push_back(topderivation(t) == dvpointer && spacetableon ? mapspace(w) : w);
  }
  if (hastag(code)) {
    if (!word(w)) return fault();
    if (w != 0 && debugword(w) != 0) var.members = memberlist(w);
  }
  return true;
}

void D::setowner(VarRecord& var, FuncRecord* func) {
  if (var.owner) return;
  var.owner = func;
  if (var.members && ((var.type & 0xFF) == tcstruct || (var.type & 0xFF) == tcunion))
    for (VarRecord& m : var.members->members) setowner(m, func);
}

void D::readlocals(std::uint32_t table, FuncRecord& func) {
  std::uint32_t n = 0;
  while (table + n * entrysize + entrysize <= debugsize && debugword(table + n * entrysize) != 0 &&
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
    if (isregclass(v.cls)) func.usesregs = true;
    if (v.type == tcbool) {
      if (!v.derivs.empty() && v.derivs[0] != 0) {
        v.derivs[0] >>= 8;
      } else {
        if (v.derivs.empty()) v.derivs.push_back(0);
        v.derivs[0] = v.value & 7;
        v.value >>= 3;
      }
    }
    if (isargclass(v.cls) && func.type == tcstruct) v.value += 2;
    if (hasregword(v.cls)) std::swap(v.value, v.value2);
    if (v.cls == 2 && func.start && (func.start->flags & rfplusline)) v.value += 1;
  }
  // Arguments first, ascending by offset; the others keep their order.
  std::stable_sort(read.begin(), read.end(), [](const VarRecord& a, const VarRecord& b) {
    bool aa = isargclass(a.cls), ba = isargclass(b.cls);
    if (aa != ba) return aa;
    return aa && a.value < b.value;
  });
  func.vars.clear();
  func.nargs = func.nlocals = func.nstatics = 0;
  for (VarRecord& v : read) {
    if (v.cls == 18) continue;
    if (v.cls == 22) {
      std::swap(v.value, v.value2);
      v.value &= 0xFFFF;
    }
    if (isargclass(v.cls)) ++func.nargs;
    setowner(v, &func);
    func.vars.push_back(v);
  }
  func.nlocals = func.vars.size();
  func.firstlocal = func.nlocals;
  for (std::size_t i = 0; i < func.nlocals; ++i) {
    std::uint8_t c = func.vars[i].cls;
    if (c == 1 || c == 3 || c == 4 || c == 16) {
      func.firstlocal = i;
      break;
    }
  }
  func.vars.emplace_back();
  func.statics = func.vars.size();
  for (VarRecord& v : read) {
    if (v.cls != 18) continue;
    v.owner = &func;
    func.vars.push_back(v);
    ++func.nstatics;
  }
  // A function whose code has no frame keeps its register arguments in registers.
  if (func.start && func.end && func.start->loc == func.end->loc)
    for (std::size_t i = 0; i < func.nlocals; ++i)
      if (func.vars[i].cls == 7) func.vars[i].cls = 23;
}

// Walks a variable's derivations from the outermost, with the word each pointer or array
// derivation takes (its pointer kind or its dimension); a bit-field or _Bool keeps its width in
// the first word. At most `maxderivations` are walked.
template <typename Visit>
static void forderivations(const VarRecord& var, Visit visit) {
  std::size_t word = (isbitfield(var.type & 0xFF) || (var.type & 0xFF) == tcbool) ? 1 : 0;
  int fields = 0;
  for (std::uint32_t t = var.type; topderivation(t) != dvnone && fields < maxderivations;
       t = derivedfrom(t), ++fields) {
    std::uint32_t w = word < var.derivs.size() ? var.derivs[word] : 0;
    int kind = topderivation(t);
    if (kind == dvpointer || kind == dvarray) ++word;
    visit(kind, w);
  }
}

// The declarator of a variable, built outwards from its name.
static std::string declarator(const VarRecord& var, bool framed) {
  std::string text = var.name;
  forderivations(var, [&](int kind, std::uint32_t w) {
    if (kind == dvpointer)
      ptrtypeprefix(text, w, framed);
    else if (kind == dvarray)
      text += "[" + std::to_string(w) + "]";
    else
      text = "(" + text + ")()";
    bounded(text);
  });
  return text;
}

std::string D::describevar(const VarRecord& var) {
  if (var.cls == 13) return "machine register " + var.name;
  if (var.cls == 25) return var.value == 1 ? "timing register $time" : "????? ";
  std::string tag = hastag(var.type & 0xFF) && var.members ? var.members->tag : std::string();
  std::string text = std::string(classtext(var.cls)) + std::string(typename_(var.type)) + " " + tag + " " +
                     declarator(var, false);
  bounded(text);
  return text;
}

std::string D::describeitem(const VarRecord& var) {
  if (var.cls == 13) return "machine register " + var.name;
  if (var.cls == 25) return var.value == 1 ? "timing register $time" : "????? ";
  std::string decl = declarator(var, true);
  if (isbitfield(var.type) && !var.derivs.empty()) decl += ":" + std::to_string(var.derivs[0] & 0xFF);
  std::string text = var.cls == 6 ? std::string() : std::string(classtext(var.cls));
  text += typename_(var.type);
  text += " ";
  if (hastag(var.type & 0xFF) && var.members) text += var.members->tag + " ";
  text += decl;
  bounded(text);
  return text;
}

std::string D::typetext(const VarRecord& var, std::size_t indent) {
  std::string text;
  forderivations(var, [&](int kind, std::uint32_t w) {
    if (kind == dvpointer)
      text.insert(0, ptrtypename(w, false));
    else if (kind == dvarray)
      text += "[" + std::to_string(w) + "]";
    else
      text = "(" + text + ")()";
  });
  text.insert(0, " ");
  std::uint32_t code = var.type & 0xFF;
  if (hastag(code) && var.members) text.insert(0, var.members->tag);
  // Members are listed only at the outer level and through direct struct types, so that a
  // structure reached again through a pointer to itself is named, not listed again.
  if (var.members && (code == tcstruct || code == tcunion) && !var.members->members.empty() &&
      topderivation(var.type) == dvnone && indent < 64) {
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
  text.insert(0, std::string(classtext(var.cls)) + std::string(typename_(code)) + " ");
  return text;
}

void D::functexts(FuncRecord& func) {
  std::uint32_t d = func.descriptor;
  func.type = storedtype(debugword(d + 20));
  func.retderivs = debugword(d + 24);
  func.rettext.clear();
  func.entrytext.clear();
  func.argtext.clear();
  std::uint32_t table = debugword(d + 28);
  if (table != 0) readlocals(table, func);
  if (func.name.empty()) return;
  std::uint32_t nameat = debugword(d + 8);
  std::uint32_t classat = nameat + static_cast<std::uint32_t>(func.name.size()) + 1;
  std::uint8_t cls = classat < debugsize ? objbytes[debugoffset + classat] : 0;
  int pointers = 0;
  for (std::uint32_t t = func.type; topderivation(t) == dvpointer && pointers < maxderivations;
       t = derivedfrom(t))
    ++pointers;
  std::uint32_t firstword = 0;
  if (spacetableon && func.retderivs) {
    func.space = mapspace(debugword(func.retderivs));
    firstword = 1;
  }
  func.rettext = std::string(classtext(cls)) + std::string(typename_(func.type)) + " ";
  if ((func.type & 0xFF) == tcstruct && func.retderivs) {
    std::uint32_t sd = debugword(func.retderivs + 4 * (firstword + static_cast<std::uint32_t>(pointers)));
    if (sd && debugword(sd)) func.rettext += debugstr(debugword(sd)) + " ";
  }
  func.rettext.append(static_cast<std::size_t>(pointers), '*');
  if (table == 0) return;
  // The argument declarations as the table lists them, last first.
  std::string text;
  std::uint32_t n = 0;
  while (table + n * entrysize + entrysize <= debugsize && debugword(table + n * entrysize) != 0 &&
         n < maxentries)
    ++n;
  for (std::uint32_t i = n; i-- > 0;) {
    VarRecord v;
    if (!readentry(v, table + i * entrysize) || !isargclass(v.cls)) continue;
    std::string decl = std::string(typename_(v.type)) + " ";
    if (hastag(v.type & 0xFF) && v.members) decl += v.members->tag;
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

const VarRecord* D::findfilevar(std::string_view name, std::string_view file, std::uint8_t cls) {
  for (const FileRecord& f : files) {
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
