// Values of a frame's variables as the stack window shows them: "name=value", and the line of
// a frame, the function's name with its arguments, "add(a=3,b=4)".
//
// A variable is addressed through the frame that holds it (the evaluator's rule for each
// storage class) and printed with the automatic format of its type: aggregates member by
// member or element by element, enumerations by name, pointers by their kind. The text is
// bounded, so that a large array cannot make a line without end.
#include <algorithm>

#include "kiv/core/expr.h"

namespace kiv {

using D = Debugger;

namespace {

// Longest text of one variable or one frame line; a longer one ends in "...".
constexpr std::size_t maxframetext = 1024;
// Elements of an array printed in a frame line.
constexpr std::uint32_t maxframeelements = 64;

void bound(std::string& text) {
  if (text.size() > maxframetext) text.replace(maxframetext - 3, std::string::npos, "...");
}

}  // namespace

// name = value, where an array is " name=element" per element, then a line end, and a
// structure " {member,member,}".
static std::string framevalue(D& d, ExprResult& r, int depth) {
  std::string text = r.name + "=";
  if (text.size() > maxframetext || depth > Values::maxdepth) return text;
  std::uint32_t code = r.type & 0xFF;
  std::uint32_t top = debuginfo::topderivation(r.type);
  if (top == debuginfo::kDvArray) {
    ExprResult e = r;
    e.type = debuginfo::derivedfrom(r.type);
    e.derivs.erase(e.derivs.begin(), e.derivs.begin() + std::min<std::size_t>(1, e.derivs.size()));
    e.kind = rkmemory;
    std::uint32_t count = r.derivs.empty() ? 0 : r.derivs[0], step = D::typesize(e);
    for (std::uint32_t i = 0; i < count && i < maxframeelements && text.size() <= maxframetext; ++i) {
      e.value = (r.value + i * step) & 0xFFFF;
      text += " " + framevalue(d, e, depth + 1);
    }
    return text + "\n";
  }
  if (top == debuginfo::kDvNone && (code == debuginfo::kTcStruct || code == debuginfo::kTcUnion)) {
    text += " {";
    if (r.members)
      for (const VarRecord& m : r.members->members) {
        if (text.size() > maxframetext) break;
        ExprResult member;
        static_cast<VarRecord&>(member) = m;
        member.value = (r.value + m.value) & 0xFFFF;
        member.kind = rkmemory;
        text += framevalue(d, member, depth + 1) + ",";
      }
    return text + "}";
  }
  d.loadresult(r);
  auto value = static_cast<std::uint32_t>(r.data.integer);
  if (top == debuginfo::kDvPointer) return text + (value == 0 ? " NULL" : fmtstring(Values::ptrformat(r), {value}));
  if (top != debuginfo::kDvNone) return text + fmtstring("0x%hl", {value});
  if (code >= debuginfo::kTcEnum && code <= debuginfo::kTcLongEnum && r.members)
    for (const VarRecord& m : r.members->members)
      if (static_cast<std::int32_t>(m.value) == r.data.integer) return text + m.name;
  if (r.isfloat()) return text + Values::floattext(r.data.real);
  std::string format = d.values.intformat(code);
  if (format.empty()) return text + "(no format)";
  if (code == debuginfo::kTcLongFract) return text + fmtstring(format, {static_cast<double>(r.data.integer) / 2147483648.0});
  return text + fmtstring(format, {value});
}

std::string D::framevartext(const VarRecord& var, const FrameRecord* frame) {
  ExprResult r;
  varresult(r, var, frame, false);
  std::string text = framevalue(*this, r, 0);
  bound(text);
  return text;
}

void D::putframevar(const VarRecord& var, const FrameRecord* frame) { putstrings({framevartext(var, frame)}); }


std::string D::frameentrytext(const FrameRecord& frame) {
  const FuncRecord* fn = frame.func;
  if (!fn) return {};
  std::string text = fn->name + "(";
  for (std::size_t i = 0; i < fn->frameargs(); ++i) {
    if (i > 0) text += ",";
    text += framevartext(fn->vars[i], &frame);
    if (text.size() > maxframetext) break;
  }
  text += ")";
  bound(text);
  return text;
}

void D::pushnewframeentry(const FrameRecord& frame) {
  FuncRecord* fn = frame.func;
  if (!fn || fn->frameargs() != 0) {
    services.pushframeentry(0, frameentrytext(frame));
    return;
  }
  fn->entrytext = frameentrytext(frame);
  services.pushframeentry(0, fn->entrytext);
}

}  // namespace kiv
