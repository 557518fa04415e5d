// The statement parser: one source line at a time.
//
// A line is [label] [operation [operands]] [comment]. `parseline` handles the whole-line
// forms, reads the label (an identifier directly followed by ':', or in old syntax one that
// starts in column 1) and the operation, looks the operation up with the size-suffix rule,
// and then either stores the line in a macro or repeat body being captured, runs a
// conditional directive inside a false region, or defines the label and runs the directive,
// macro or instruction. It ends by deciding whether the line is listed and reporting the
// line's latched error.
#include <cctype>

#include "asm/context.h"
#include "asm/messages.h"

namespace ca05 {

namespace {

// operation lookup: "name" | "name.c" (size suffix, unless "name" is a directive) | "name.cc"
const NameEntry* lookupop(AsmContext& ctx, std::string_view op, char& suffix) {
  suffix = 0;
  std::size_t n = op.size();
  if (n >= 3 && op[n - 2] == '.') {
    const NameEntry* base = findname(ctx, op.substr(0, n - 2), ctx.skippast);
    if (base && base->kind == NameKind::directive) return findname(ctx, op, ctx.skippast);
    if (base) {
      suffix = op[n - 1];
      return base;
    }
  } else if (n >= 4 && op[n - 3] == '.') {
    if (const NameEntry* base = findname(ctx, op.substr(0, n - 3), ctx.skippast)) return base;
  }
  return findname(ctx, op, ctx.skippast);
}

bool toplevelrepeat(const AsmContext& ctx) {
  for (auto it = ctx.inputs.rbegin(); it != ctx.inputs.rend(); ++it)
    if (it->expansion) return it->expansion->toplevel;
  return false;
}

}  // namespace

bool linelistable(const AsmContext& ctx) {
  return ctx.liston && (!ctx.lineexpanded || ctx.mlist || toplevelrepeat(ctx)) &&
         !(ctx.linesection && (ctx.linesection->state & kAuxiliary) && !ctx.dlist);
}

bool linelisted(const AsmContext& ctx) { return ctx.listing && linelistable(ctx); }

namespace {

// `opflags`: the name-table flags of the line's operation (a copy: a handler may have
// changed the name table since). A hidden line of a macro expansion shows in the listing in
// its expanded form when it has an error, unless `nolist` is in force.
void finishline(AsmContext& ctx, std::uint8_t opflags, bool wasassembling) {
  bool selected = !(opflags & kNotListed) && (wasassembling || ctx.clist) && !((opflags & kDebugDirective) && !ctx.dlist);
  bool listed = selected && linelisted(ctx);
  if (listed) listline(ctx);
  bool hidden = !listed && ctx.lineexpanded && ctx.listing && ctx.liston;
  reportline(ctx, listed, hidden);
}

}  // namespace

// line = [label (":" | column-1 in old syntax)] [operation [operands]] [comment]
namespace {

// The start of a statement: its label and its operation word.
struct LineHead {
  std::string label;
  std::string_view op;
  bool colonlabel = false;
  bool garbage = false;  // neither a name nor the end where the label or the operation stands
};

// line-head = [label [":"]] [operation], the label with ":" or (under -m) in the first column;
// an operation starting with "#" or "-" is the word up to a blank or ";"
LineHead linehead(AsmContext& ctx, std::string_view line) {
  std::size_t p = skipblanks(line.data(), 0, line.size());
  LineHead head;
  bool literals = ctx.anyliteral;
  ctx.anyliteral = false;  // labels and operations are never text literals
  if (p < line.size() && (line[p] == '#' || line[p] == '-')) {
    std::size_t q = p;
    while (q < line.size() && !std::isspace(static_cast<unsigned char>(line[q])) && line[q] != ';') ++q;
    head.op = line.substr(p, q - p);
    ctx.scan.pos = q;
  } else {
    Token t = gettoken(ctx);
    if (t.code == Tok::Ident) {
      std::size_t after = ctx.scan.pos;
      if (after < line.size() && line[after] == ':') {
        head.label.assign(t.text);
        head.colonlabel = true;
        ctx.scan.pos = after + 1;
      } else if (ctx.opt.m && p == 0) {
        head.label.assign(t.text);
      } else {
        head.op = t.text;
      }
      if (!head.label.empty()) {
        Token o = gettoken(ctx);
        if (o.code == Tok::Ident) head.op = o.text;
        else ungettoken(ctx, o);
      }
    } else if (t.code != Tok::End) {
      ungettoken(ctx, t);
      head.garbage = true;
    }
  }
  ctx.anyliteral = literals;
  return head;
}

}  // namespace

void parseline(AsmContext& ctx) {
  std::string_view line = ctx.line;
  setline(ctx, line);
  ctx.scan.bodymode = ctx.capture != Capture::none;
  bool wasassembling = assembling(ctx);

  if (ctx.capture == Capture::none && !line.empty()) {
    if (line[0] == '&' && ctx.opt.verilog) {
      if (wasassembling) verilogline(ctx, line.substr(1));
      finishline(ctx, 0, wasassembling);
      return;
    }
    if (line[0] == '*' && ctx.opt.m) {
      finishline(ctx, 0, wasassembling);
      return;
    }
  }

  LineHead head = linehead(ctx, line);
  const std::string& label = head.label;
  std::string_view op = head.op;

  char suffix = 0;
  const NameEntry* entry = op.empty() ? nullptr : lookupop(ctx, op, suffix);
  std::uint8_t opflags = entry ? entry->flags : 0;

  if (ctx.capture != Capture::none) {
    captureline(ctx, entry);
    finishline(ctx, opflags, wasassembling);
    return;
  }
  if (!wasassembling) {
    if (entry && (entry->flags & kInFalse)) entry->directive->handler(ctx, *entry->directive, std::string());
    skiprest(ctx);
    finishline(ctx, opflags, wasassembling);
    return;
  }
  if (!op.empty() && !entry) {
    seterror(ctx, asmmsg(AsmMsg::unknowninstruction, op), true);
    skiprest(ctx);
  }

  bool ownlabel = entry && ((entry->flags & kNeedsLabel) ||
                            (entry->kind == NameKind::directive && entry->directive->handler == dosection));
  if (!label.empty() && !ownlabel) {
    definelabel(ctx, label);
    if (head.colonlabel && ctx.opt.mi)
      if (AsmSymbol* sym = findsym(ctx, label)) sym->flags |= objfile::kIndexed;
  }

  if (entry) {
    if ((entry->flags & kNeedsLabel) && label.empty()) {
      seterror(ctx, asmmsg(AsmMsg::missinglabel), true);
      skiprest(ctx);
    } else if (entry->kind == NameKind::macro) {
      expandmacro(ctx, *entry, suffix);
    } else if (entry->kind == NameKind::instruction) {
      leaveoffset(ctx);
      if (xon(ctx)) lineinfo(ctx);
      encodeinsn(ctx, entry->firstrow);
    } else {
      entry->directive->handler(ctx, *entry->directive, label);
    }
  }
  if (head.garbage || !atend(ctx)) {
    seterror(ctx, asmmsg(AsmMsg::badcomment));
    skiprest(ctx);
  }
  finishline(ctx, opflags, wasassembling);
}

}  // namespace ca05
