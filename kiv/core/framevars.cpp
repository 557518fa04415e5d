// Values of a frame's variables as the stack window shows them: "name=value", and the line of
// a frame, the function's name with its arguments, "add(a=3,b=4)".
//
// The source loop does not make the line of a call when it pushes the frame: it keeps the
// bytes and registers that the line reads (`captureentry`, planned once per function by
// `planargs`), and the line is made from them when something reads the window (`tellentry`),
// as it would have been made at the call.
//
// A variable is addressed through the frame that holds it (the evaluator's rule for each
// storage class) and printed with the automatic format of its type: aggregates member by
// member or element by element, enumerations by name, pointers by their kind. The text is
// bounded, so that a large array cannot make a line without end.
#include <algorithm>
#include <array>

#include "kiv/base/dataconv.h"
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

// Whether an argument that comes in registers is read from them while its function's locals
// are not in place (`readvar` reads these types of the register classes from A or X:A).
static bool readfromregisters(const VarRecord& v) {
  if (v.cls != debuginfo::kScLastArgument && v.cls != debuginfo::kScFrameLastArgument) return false;
  const std::uint32_t top = debuginfo::topderivation(v.type), code = v.type & 0xFF;
  if (top == debuginfo::kDvPointer) return true;
  return top == debuginfo::kDvNone && code != debuginfo::kTcStruct && code != debuginfo::kTcUnion &&
         code != debuginfo::kTcDouble && code != debuginfo::kTcLongDouble;
}

// The bytes of a function's arguments as `framevartext` reads them through a frame made at the
// function's start: each argument's address through a frame of base 0 and one of base 0x100
// says whether it moves with the frame, its type's size how many bytes it reads; one that is
// read from the registers then reads none. The span from the first byte to the last is what a
// call keeps. Told at once (false) where the span is larger than a capture keeps, an
// argument's size is unknown, or some bytes move with the frame and others do not.
bool D::planargs(FuncRecord& fn) {
  using Plan = FuncRecord::ArgPlan;
  fn.argbytes.clear();
  fn.spanat = fn.spansize = 0;
  fn.spanrelative = false;
  fn.argsplanned = Plan::name;
  if (fn.frameargs() == 0) return true;
  auto holds = [](std::uint8_t, const void*, std::string_view) { return true; };
  // The span [first, last): addresses, or offsets from the frame base (which may be below it).
  std::int32_t first = 0, last = 0;
  std::size_t total = 0;
  bool fits = true;
  for (std::size_t i = 0; i < fn.frameargs() && fits; ++i) {
    const VarRecord& v = fn.vars[i];
    if (readfromregisters(v)) continue;
    const VarView view{v.cls, v.type, static_cast<std::int32_t>(v.value), v.name};
    const FrameView low{nullptr, nullptr, 1, 0}, high{nullptr, nullptr, 1, 0x100};
    const std::uint16_t at = varaddr(core, view, &low, holds);
    const bool relative = varaddr(core, view, &high, holds) != at;
    const std::uint32_t size = D::typesize(v);
    const std::int32_t from = relative ? static_cast<std::int16_t>(at) : at;
    total += size;
    if (size == 0 || total > EntryCapture::most || (!relative && from + size > 0x10000) ||
        (!fn.argbytes.empty() && relative != fn.spanrelative)) {
      fits = false;
      break;
    }
    first = fn.argbytes.empty() ? from : std::min(first, from);
    last = fn.argbytes.empty() ? from + static_cast<std::int32_t>(size) : std::max(last, from + static_cast<std::int32_t>(size));
    fn.spanrelative = relative;
    fn.argbytes.push_back({at, static_cast<std::uint16_t>(size), relative});
  }
  if (!fits || last - first > static_cast<std::int32_t>(EntryCapture::most)) {
    fn.argbytes.clear();
    fn.spanrelative = false;
    fn.argsplanned = Plan::atonce;
    return false;
  }
  fn.argsplanned = Plan::span;
  fn.spanat = static_cast<std::uint16_t>(first);
  fn.spansize = static_cast<std::uint16_t>(last - first);
  return true;
}

// The span of a call's arguments byte by byte, as the debugger reads memory: where it crosses
// a page's end, or while the access tests are on.
void D::keepspan(const FuncRecord& fn, std::uint16_t at, EntryCapture& kept) {
  for (std::uint16_t i = 0; i < fn.spansize; ++i) kept.bytes[i] = core.mem.peekbyte(static_cast<std::uint16_t>(at + i));
}

bool D::captureentry(const FrameRecord& frame, EntryCapture& kept) {
  if (!frame.func || !captureentry(frame.func, frame.framebase, kept)) return false;
  kept.frame = frame;
  return true;
}

// The kept bytes and registers stand in memory while the line is made, and what stands there
// now comes back after (in reverse order: the ranges of two arguments may overlap).
void D::tellentry(const EntryCapture& kept) {
  const FuncRecord* fn = kept.frame.func;
  if (fn->frameargs() == 0) {
    pushframeentry(kept.frame);
    return;
  }
  std::array<std::uint8_t, EntryCapture::most> now;
  auto place = [&](const FuncRecord::ArgBytes& b) {
    return static_cast<std::uint16_t>(b.relative ? kept.frame.framebase + b.address : b.address);
  };
  std::size_t n = 0;
  for (const FuncRecord::ArgBytes& b : fn->argbytes) {
    const auto from = static_cast<std::uint16_t>(b.address - fn->spanat);  // in the kept span
    for (std::uint16_t i = 0, at = place(b); i < b.size; ++i, ++n) {
      const auto address = static_cast<std::uint16_t>(at + i);
      now[n] = core.mem.peekbyte(address);
      core.mem.pokebyte(address, kept.bytes[from + i]);
    }
  }
  const std::uint8_t a = core.regs.a, x = core.regs.x;
  core.regs.a = kept.a;
  core.regs.x = kept.x;
  std::string text = frameentrytext(kept.frame);
  core.regs.a = a;
  core.regs.x = x;
  for (auto b = fn->argbytes.rbegin(); b != fn->argbytes.rend(); ++b)
    for (std::uint16_t i = b->size, at = place(*b); i-- > 0;) core.mem.pokebyte(static_cast<std::uint16_t>(at + i), now[--n]);
  services.pushframeentry(0, text);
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
