// Include guards: a header whose whole text is one `#ifndef G` ... `#endif` group (or
// `#if !defined(G)`, `#if !defined G`) is read once more while G is defined, and from then on
// skipped while G is defined, with the same outcome as reading it.
//
// Nothing is taken on trust from the text's shape alone: a header is watched while it is read
// with G defined, line by line as the directives see its lines, and it is remembered as
// guarded only when that read did nothing but count its lines: its first directive opened the
// group untaken, the group stayed so (no #else or #elif of its own) and closed at the file's
// end, no line outside it held more than white space and comments, no diagnostic was
// reported, and its last line joins no line after the file. What such a read does depends on
// nothing but G, so a later include while G is defined (outside #asm blocks) counts the
// header's lines (a #line number in force counts on), names it for the dependency line, and
// writes under -e what its lines outside the group wrote (their comments and newlines; under
// -cr no such line is allowed, as its line marks depend on what came before). A header is
// known by the path it was opened by: another spelling of it is watched and remembered on its
// own.
#include "parser/context.h"

namespace cp05 {

namespace {

// The lines outside the group are written out as they stand (-e without -cr): what a skip
// writes again.
bool writesoutside(const CpContext& ctx) { return ctx.opt.e && !ctx.opt.md; }

bool isname(const PPToken* t, std::string_view text) { return t && t->code == kIdent && t->chars() == text; }
bool is(const PPToken* t, int code) { return t && t->code == code; }

// The guard's name when `list` is `#ifndef G`, `#if !defined G` or `#if !defined(G)` with
// nothing after it; else empty.
std::string_view guardname(const PPToken* list) {
  const PPToken* t = list->next;
  if (isname(t, "ifndef")) {
    t = t->next;
    return is(t, kIdent) && is(t->next, kEol) ? t->chars() : std::string_view();
  }
  if (!isname(t, "if") || !is(t->next, kNot) || !isname(t->next->next, "defined")) return {};
  t = t->next->next->next;
  bool paren = is(t, kLParen);
  if (paren) t = t->next;
  if (!is(t, kIdent)) return {};
  const PPToken* name = t;
  t = t->next;
  if (paren) {
    if (!is(t, kRParen)) return {};
    t = t->next;
  }
  return is(t, kEol) ? name->chars() : std::string_view();
}

// Whether a line of the watched file, outside its group, is where the watch stands.
bool watching(const CpContext& ctx) {
  const GuardWatch& w = ctx.guardwatch;
  return w.record && !ctx.stack.empty() && ctx.stack.back().file == w.file && ctx.conds.size() == w.depth;
}

void endwatch(CpContext& ctx, bool never) {
  if (never) ctx.guardwatch.record->state = GuardRecord::never;
  ctx.guardwatch = GuardWatch{};
}

}  // namespace

const GuardRecord* skippable(CpContext& ctx, const std::string& path) {
  auto at = ctx.guards.find(path);
  if (!ctx.skipguarded || at == ctx.guards.end() || at->second.state != GuardRecord::guarded || ctx.asmflag) return nullptr;
  const std::string& name = at->second.macro;
  return isbuiltin(name) || findmacro(ctx, name) ? &at->second : nullptr;
}

void watchguard(CpContext& ctx) {
  const OpenFile& f = ctx.stack.back();
  GuardRecord& record = ctx.guards[f.file->name];
  // One file at a time: a file watched includes nothing while the watch lasts.
  if (record.state != GuardRecord::unknown || ctx.asmflag || ctx.guardwatch.record) return;
  if (!f.data.empty() && static_cast<unsigned char>(f.data[0]) == kScrambled) {
    record.state = GuardRecord::never;
    return;
  }
  ctx.guardwatch = GuardWatch{&record, f.file, ctx.conds.size(), 0, ctx.diagcount, ctx.macros.generation(), {}, {}};
}

bool guardlinebefore(CpContext& ctx, const PPToken* list) {
  if (!watching(ctx)) return false;
  GuardWatch& w = ctx.guardwatch;
  if (w.phase == 1) w.phase = 2;  // the group closed with the line before
  if (list->code == kEol) {
    // White space and comments: written as they stand under -e, and with -cr under line
    // marks that depend on what came before.
    if (writesoutside(ctx)) {
      if (ctx.opt.cr) endwatch(ctx, true);
      else w.text += list->space();
    }
    return false;
  }
  if (w.phase == 0 && list->code == kHash) {
    std::string_view name = guardname(list);
    if (!name.empty()) {
      w.macro = name;
      return true;
    }
  }
  endwatch(ctx, true);
  return false;
}

void guardlineafter(CpContext& ctx) {
  GuardWatch& w = ctx.guardwatch;
  if (!w.record) return;
  if (ctx.conds.size() != w.depth + 1) return endwatch(ctx, true);
  // The guard's macro is not defined: this read compiles the header; a later one may tell.
  if (ctx.conds.back().taken) return endwatch(ctx, false);
  w.phase = 1;
}

void guardswitched(CpContext& ctx) {
  const GuardWatch& w = ctx.guardwatch;
  if (w.record && w.phase == 1 && ctx.conds.size() == w.depth + 1) endwatch(ctx, true);
}

void guardended(CpContext& ctx, const OpenFile& f) {
  GuardWatch& w = ctx.guardwatch;
  if (!w.record || f.file != w.file) return;
  bool closed = w.phase == 2 || (w.phase == 1 && ctx.conds.size() == w.depth);
  // A last line that ends in a backslash (or its trigraph) joins the line after the file.
  std::string_view text(f.data);
  if (text.ends_with('\n')) text.remove_suffix(1);
  if (text.ends_with('\r')) text.remove_suffix(1);
  bool joins = text.ends_with('\\') || text.ends_with("?\?/");
  if (!closed || joins || ctx.diagcount != w.diagnostics || ctx.incomment || ctx.asmflag ||
      ctx.macros.generation() != w.generation)
    return endwatch(ctx, true);
  GuardRecord& record = *w.record;
  record.state = GuardRecord::guarded;
  record.macro = std::move(w.macro);
  record.lines = f.file->lines;
  record.text = std::move(w.text);
  ctx.guardwatch = GuardWatch{};
}

}  // namespace cp05
