// What the variable windows show: the variables browser that `vars` opens, the items of a
// browser (a header per function or file, its variables below, members and elements on
// demand) and the line of each item, "     at 0x50    int  count = 3".
//
// The windows keep the trees; this file says which records fill them, at which addresses,
// and with which text. The model flag of the selected frame (its locals are set up) decides
// whether a function's locals are shown and where an argument of a register class lives.
#include <algorithm>

#include "kiv/base/dataconv.h"
#include "kiv/core/expr.h"

namespace kiv {

using D = Debugger;

namespace {

// Browser kinds, as the Variables menu numbers them.
constexpr int kindfunction = 630, kindfile = 631, kindapplication = 632;

bool modelflag(const FrameRecord* frame) { return frame && frame->haslocals; }

// The storage kind as the windows read it: with the model flag an argument of class 7 or 15
// is in memory (1); without it a class 5 register argument is not in its register yet (2).
std::uint8_t itemkind(std::uint8_t cls, bool model) {
  if (model && (cls == debuginfo::kScLastArgument || cls == debuginfo::kScFrameLastArgument)) return 1;
  if (!model && cls == debuginfo::kScRegisterArgument) return 2;
  return cls;
}

bool registerheld(std::uint8_t kind, std::uint32_t type) {
  switch (kind) {
    case debuginfo::kScRegister: case debuginfo::kScRegisterArgument: case debuginfo::kScLastArgument:
    case debuginfo::kScFrameLastArgument: case debuginfo::kScRegArgument: case debuginfo::kScLastRegArgument:
    case debuginfo::kScFramelessArgument: case debuginfo::kScWholeArgument:
      return true;
    case debuginfo::kScRegArgumentWord: return type == debuginfo::kTcBool || type == debuginfo::kTcFloat || type == debuginfo::kTcDouble || type == debuginfo::kTcLongDouble;
    default: return false;
  }
}

bool isaggregate(const VarRecord& v) {
  std::uint32_t top = debuginfo::topderivation(v.type), code = v.type & 0xFF;
  return top == debuginfo::kDvArray || (top == debuginfo::kDvNone && (code == debuginfo::kTcStruct || code == debuginfo::kTcUnion));
}

// An array of a character type: it shows a value only as a string.
bool ischararray(const VarRecord& v) {
  return debuginfo::topderivation(v.type) == debuginfo::kDvArray && debuginfo::topderivation(debuginfo::derivedfrom(v.type)) == debuginfo::kDvNone && (v.type & 0xFF) >= 8 &&
         (v.type & 0xFF) <= 10;
}

bool isstringformat(std::string_view format) { return format.find('p') != std::string_view::npos; }

}  // namespace

// vars options: 'V' or 'v' accepted, 'p' shows values, '&' locations; any other letter ends
// the reading. The browser that opens is of kind 1, filled as the current function's.
void D::varsoptions(const FrameRecord*, std::string_view letters, const PosSpec&) {
  bool value = false, location = false;
  for (char ch : letters) {
    if (ch == 'p')
      value = true;
    else if (ch == '&')
      location = true;
    else if (ch != 'v' && ch != 'V')
      break;
  }
  services.openvariables(1, value, location);
}

std::vector<D::VarItem> D::browseritems(int kind, bool showlocation, bool showvalue, int context) {
  std::vector<VarItem> items;
  auto header = [&](std::string text) {
    VarItem h;
    h.header = true;
    h.text = std::move(text);
    items.push_back(std::move(h));
  };
  auto add = [&](VarRecord& v, const FrameRecord* frame) {
    VarItem item;
    item.var = v;
    item.record = &v;
    ExprResult r;
    varresult(r, v, frame, false);
    item.address = static_cast<std::uint16_t>(r.value);
    item.depth = 1;
    item.text = itemline(item, showlocation, showvalue);
    items.push_back(std::move(item));
  };
  // The variables under the last header in record order (by address, else as listed), or
  // in the order in which the tree sorts texts.
  auto order = [&](std::size_t from, bool byaddress) {
    auto first = items.begin() + static_cast<std::ptrdiff_t>(from);
    if (byaddress)
      std::stable_sort(first, items.end(), [](const VarItem& a, const VarItem& b) { return a.address < b.address; });
    else
      std::stable_sort(first, items.end(), [](const VarItem& a, const VarItem& b) { return a.text < b.text; });
  };
  if (kind == kindfile) {
    const FrameRecord* current = frames.current();
    if (context != 0 || !current || !current->func || !current->func->file || current->func->file->funcs.empty()) return items;
    FileRecord& file = *current->func->file;
    FuncRecord& scope = file.funcs.back();
    if (scope.vars.empty()) return items;
    header(file.name);
    std::size_t from = items.size();
    for (std::size_t i = 0; i < scope.nlocals && i < scope.vars.size(); ++i)
      if (VarRecord& v = scope.vars[i]; v.cls != debuginfo::kScTypedef && v.cls != debuginfo::kScLocal && v.cls != debuginfo::kScGlobal)
        add(v, nullptr);
    order(from, false);
  } else if (kind == kindapplication) {
    for (FileRecord& file : debug.files()) {
      if (file.funcs.empty() || file.context != context) continue;
      FuncRecord& scope = file.funcs.back();
      std::size_t from = items.size();
      for (std::size_t i = 0; i < scope.nlocals && i < scope.vars.size(); ++i) {
        VarRecord& v = scope.vars[i];
        if (v.cls != debuginfo::kScExtern) continue;
        if (items.size() == from) header(file.name), ++from;
        add(v, nullptr);
      }
      order(from, true);
    }
  } else {
    const FrameRecord* frame = context == 0 ? frames.current() : nullptr;
    if (!frame || !frame->func || frame->func->vars.empty()) return items;
    FuncRecord& fn = *frame->func;
    header(fn.name + "()");
    std::size_t from = items.size();
    std::size_t end = modelflag(frame) ? fn.nlocals : fn.firstlocal;
    for (std::size_t i = 0; i < end && i < fn.vars.size(); ++i)
      if (fn.vars[i].cls != debuginfo::kScTypedef) add(fn.vars[i], frame);
    order(from, true);
  }
  return items;
}

// Members at the item's address plus their offsets; elements "name[i]" at the item's
// address plus i element sizes.
std::vector<D::VarItem> D::expanditem(const VarItem& item, bool showlocation, bool showvalue) {
  std::vector<VarItem> children;
  const VarRecord& v = item.var;
  if (debuginfo::topderivation(v.type) == debuginfo::kDvArray) {
    VarRecord element = v;
    element.type = debuginfo::derivedfrom(v.type);
    element.derivs.erase(element.derivs.begin(), element.derivs.begin() + std::min<std::size_t>(1, element.derivs.size()));
    std::uint32_t count = std::min(v.derivs.empty() ? 0 : v.derivs[0], Values::maxelements), step = typesize(element);
    for (std::uint32_t i = 0; i < count; ++i) {
      VarItem child;
      child.var = element;
      child.var.name = v.name + "[" + std::to_string(i) + "]";
      child.address = static_cast<std::uint16_t>(item.address + i * step);
      children.push_back(std::move(child));
    }
  } else if (isaggregate(v) && v.members) {
    for (const VarRecord& m : v.members->members) {
      if (m.name.empty()) break;
      VarItem child;
      child.var = m;
      child.address = static_cast<std::uint16_t>(item.address + m.value);
      children.push_back(std::move(child));
    }
  }
  for (VarItem& child : children) {
    child.depth = item.depth + 1;
    child.text = itemline(child, showlocation, showvalue);
  }
  return children;
}

// The location part of an item's line: "     at " and where it lives, or 14 blanks for an
// item whose record holds its value.
std::string D::itemlocation(const VarItem& item) {
  const VarRecord& v = item.var;
  std::uint8_t kind = itemkind(v.cls, modelflag(frames.current()));
  if (kind == debuginfo::kScEnumMember) return std::string(14, ' ');
  if (registerheld(kind, v.type)) return std::string("     at ") + (v.type < debuginfo::kTcShort ? "reg. a" : "reg. x:a") + " ";
  if (v.type == debuginfo::kTcBool)
    return "     at " + hexdotstr(item.address, static_cast<int>(v.derivs.empty() ? 0 : v.derivs[0] & 31)) + " ";
  return "     at " + hexstrpad(item.address) + " ";
}

std::uint8_t D::itemstorage(const VarRecord& v) { return itemkind(v.cls, modelflag(frames.current())); }

// The value part: " = " and the value; none for structures, unions and arrays but a
// character array shown as a string.
std::string D::itemvaluepart(const VarItem& item, std::string_view format) {
  const VarRecord& v = item.var;
  bool hasvalue = !isaggregate(v) || (ischararray(v) && isstringformat(format));
  return hasvalue ? " = " + itemvalue(v, item.address, format) : std::string();
}

// location, description and value, each as the window's flags ask.
std::string D::itemline(const VarItem& item, bool showlocation, bool showvalue, std::string_view format) {
  const VarRecord& v = item.var;
  std::string line = showlocation ? itemlocation(item) : std::string();
  line += v.name.empty() ? hexstrpad(item.address) + " " : describeitem(v);
  if (showvalue) line += itemvaluepart(item, format);
  return line;
}

// The Locals and Globals windows: the raw name, the value, then the location.
std::string D::localsline(const VarItem& item, std::string_view format) {
  const VarRecord& v = item.var;
  std::string line = v.name.empty() ? hexstrpad(item.address) + " " : v.name;
  return line + itemvaluepart(item, format) + itemlocation(item);
}

std::string D::itemvalue(const VarRecord& v, std::uint16_t address, std::string_view ownformat) {
  std::uint8_t kind = itemkind(v.cls, modelflag(frames.current()));
  std::uint32_t code = v.type & 0xFF, top = debuginfo::topderivation(v.type);
  std::uint32_t deriv = v.derivs.empty() ? 0 : v.derivs[0];
  if (top == debuginfo::kDvArray) {  // a character array shown as a string, at most its length
    std::string text;
    for (std::uint32_t i = 0; i < deriv && i < Values::maxelements; ++i) {
      std::uint8_t ch = core.mem.peekbyte(static_cast<std::uint16_t>(address + i));
      if (ch == 0) break;
      text += Values::escapechar(ch);
    }
    return "\"" + text + "\"";
  }
  if (top == debuginfo::kDvNone && code >= debuginfo::kTcEnum && code <= debuginfo::kTcLongEnum && v.members) {
    TargetValue t = readvar(address, deriv, kind, code);
    for (const VarRecord& m : v.members->members)
      if (!m.name.empty() && static_cast<std::int32_t>(m.value) == t.integer) return m.name;
  }
  std::string format(ownformat);
  if (top == debuginfo::kDvPointer) {
    auto value = getptrval(core, kind, address, deriv);
    if (isstringformat(format)) return values.targetstring(value, true);
    if (value == 0) return " NULL";
    return fmtstring(format.empty() ? Values::ptrformat(v) : format, {value});
  }
  if (format.empty()) format = values.intformat(code);
  if (format.empty()) return "(no format)";
  if (top != debuginfo::kDvNone) return format;
  TargetValue t = readvar(address, deriv, kind, code);
  if (code == debuginfo::kTcFloat || code == debuginfo::kTcDouble || code == debuginfo::kTcLongDouble) return Values::floattext(t.real);
  // Fractions are fixed-point: a short one over 2^15, a long one (unsigned) over 2^31.
  if (code == debuginfo::kTcShortFract) return fmtstring(format, {static_cast<double>(t.integer) / 32768.0});
  if (code == debuginfo::kTcLongFract) return fmtstring(format, {static_cast<double>(static_cast<std::uint32_t>(t.integer)) / 2147483648.0});
  if ((code == debuginfo::kTcLong || code == debuginfo::kTcULong || code == debuginfo::kTcLongField || code == debuginfo::kTcLongEnum) && isstringformat(format))
    return values.targetstring(static_cast<std::uint32_t>(t.integer) & 0xFFFF, true);
  return fmtstring(format, {t.integer});
}

}  // namespace kiv
