// Macros and repeat blocks: capture of bodies, expansion, argument substitution, exits.
//
// A `macro` statement starts capturing the following lines into the macro's body (first pass
// only; later passes skip them) up to the matching `endm`; repeat bodies are captured in every
// pass and expanded at their outermost `endr`. An expansion is an input frame that delivers
// its body line by line, substituting \@ (invocation number), \# (argument count), \0 (size
// suffix), \1..\9 and \A..\Z or named parameters, \* (all arguments) and \\ (look the
// operation up past the macro). A substituted line is bounded: text beyond the limit is cut
// with an error, never written past a buffer.
#include <cctype>

#include "asm/context.h"
#include "asm/messages.h"

namespace ca05 {

namespace {

constexpr std::size_t kMaxArgs = 62;
constexpr std::size_t kMaxExpanded = 240;
constexpr std::size_t kMaxNesting = 200;  // input frames: a macro that calls itself stops here

// A dot counts as part of a name, so \reg.b looks for a parameter called "reg.b"; the form
// \(reg).b ends the name at the parenthesis. The cast matters because isalnum is undefined for
// negative char values.
bool isparamchar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// arguments = [argument { "," argument }] ; argument = quoted-text | text-without-","-or-";"
bool splitargs(std::string_view text, bool oldsyntax, std::vector<std::string>& out) {
  // Appends to out and returns false only when a 63rd argument turns up; the first 62 are then
  // already in out, and the callers report the error and carry on with them.
  std::size_t p = 0, n = text.size();
  auto blank = [&](std::size_t i) { return i < n && (text[i] == ' ' || text[i] == '\t'); };
  auto stop = [&](std::size_t i) {
    return i >= n || text[i] == '\n' || text[i] == '\r' || text[i] == ';' || (text[i] == '/' && i + 1 < n && text[i + 1] == '/');
  };
  while (blank(p)) ++p;
  // An operand that is blank or only a comment gives no arguments at all, whereas a trailing comma
  // counts: "a," gives two, "a" and an empty one.
  if (stop(p)) return true;
  for (;;) {
    while (blank(p)) ++p;
    std::string arg;
    // Quotes protect commas and semicolons and are themselves removed; whatever follows the
    // closing quote up to the next comma is dropped, so "a,b"x,c gives a,b and c. In the old
    // syntax a quote is an ordinary character and the comma inside it splits.
    if (!oldsyntax && p < n && (text[p] == '"' || text[p] == '\'')) {
      char quote = text[p++];
      std::size_t start = p;
      while (p < n && text[p] != quote && text[p] != '\n') ++p;
      arg.assign(text.substr(start, p - start));
      if (p < n && text[p] == quote) ++p;
      while (p < n && text[p] != ',' && !stop(p)) ++p;
    } else {
      std::size_t start = p;
      while (p < n && text[p] != ',' && !stop(p)) ++p;
      std::size_t end = p;
      while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
      arg.assign(text.substr(start, end - start));
    }
    if (out.size() >= kMaxArgs) return false;
    out.push_back(std::move(arg));
    if (p < n && text[p] == ',') {
      ++p;
      continue;
    }
    return true;
  }
}

bool inrepeatexpansion(const AsmContext& ctx) {
  for (const InputFrame& f : ctx.inputs)
    if (f.expansion && f.expansion->isrepeat) return true;
  return false;
}

bool inexpansion(const AsmContext& ctx) {
  for (const InputFrame& f : ctx.inputs)
    if (f.expansion) return true;
  return false;
}

void popframe(AsmContext& ctx) {
  InputFrame& f = ctx.inputs.back();
  // Macro calls save mlist on entry and get it back here, so every way out of a macro has to go
  // through this function. Repeats do not restore it: a change made inside one outlives it.
  if (f.expansion && !f.expansion->isrepeat) ctx.mlist = f.expansion->savedmlist;
  ctx.inputs.pop_back();
}

std::string substitute(AsmContext& ctx, const Expansion& e, const std::string& raw) {
  std::string out;
  out.reserve(raw.size() + 16);
  const std::vector<std::string>& args = e.args;
  std::size_t n = raw.size();
  for (std::size_t i = 0; i < n; ++i) {
    char c = raw[i];
    // A backslash that ends the text has nothing to select and is copied as it is.
    if (c != '\\' || i + 1 >= n) {
      out += c;
      continue;
    }
    char d = raw[i + 1];
    if (d == '@') {
      // The seventh invocation yields ".7", which makes a label such as loop\@ distinct in every
      // expansion and every repeat round.
      out += '.';
      out += std::to_string(e.invocation);
      ++i;
    } else if (d == '#') {
      out += std::to_string(args.size());
      ++i;
    } else if (d == '0') {
      if (e.suffix) out += e.suffix;
      ++i;
    } else if (d == '*') {
      for (std::size_t k = 0; k < args.size(); ++k) {
        if (k) out += ',';
        out += args[k];
      }
      ++i;
    } else if (d == '\\') {
      // Both backslashes vanish from the line; only the flag remains to tell that they were there.
      ctx.skippast = true;
      ++i;
    } else if (e.macro->named && (d == '(' || isparamchar(d))) {
      // For \(reg).w at i = 0, start is 2 and end is 5; i moves to the closing parenthesis and the
      // loop goes on at the dot. Without parentheses i stops on the last character of the name, as
      // the loop's own increment steps past it.
      std::size_t start = i + 1 + (d == '(' ? 1 : 0), end = start;
      while (end < n && isparamchar(raw[end])) ++end;
      std::string_view name(raw.data() + start, end - start);
      std::size_t k = 0;
      while (k < e.macro->params.size() && e.macro->params[k] != name) ++k;
      // An unknown name is an error, but a known parameter for which the call gave no argument
      // silently becomes empty.
      if (k == e.macro->params.size()) {
        seterror(ctx, asmmsg(AsmText::unknownmacroargument, {name}));
      } else if (k < args.size()) {
        out += args[k];
      }
      i = (d == '(' && end < n && raw[end] == ')') ? end : end - 1;
    } else if (!e.macro->named && ((d >= '1' && d <= '9') || (d >= 'A' && d <= 'Z'))) {
      // \1 to \9 map to indexes 0 to 8 and \A to \Z to 9 to 34; in a macro without named
      // parameters, later arguments can be reached only through \*.
      std::size_t k = d <= '9' ? static_cast<std::size_t>(d - '1') : static_cast<std::size_t>(d - 'A' + 9);
      if (k < args.size()) out += args[k];
      else if (!ctx.opt.m) seterror(ctx, asmmsg(AsmText::badargumentnumber));
      ++i;
    } else {
      // Not a known escape: just the backslash is copied, and the next round of the loop copies
      // the character after it.
      out += c;
    }
  }
  if (out.size() > kMaxExpanded) {
    seterror(ctx, asmmsg(AsmText::expandedtoolong));
    // The limit includes the newline, so a cut line keeps 239 characters of text and stays a
    // complete line.
    out.resize(kMaxExpanded);
    if (out.back() != '\n') out.back() = '\n';
  }
  if (out.empty() || out.back() != '\n') out += '\n';
  return out;
}

void startrepeat(AsmContext& ctx) {
  auto e = std::make_unique<Expansion>();
  e->isrepeat = true;
  e->macro = ctx.capturebody;
  e->condlevel = ctx.conds.size();
  // Must be worked out before the push, or the repeat would find its own frame and never be at top
  // level.
  e->toplevel = !inexpansion(ctx);
  if (ctx.repeatlist) {
    if (ctx.repeatitems.empty()) return;
    e->items = ctx.repeatitems;
    e->args = {e->items[0]};
  } else {
    if (ctx.repeatcount <= 0) return;
    // The push itself delivers the first round, so only the further ones are counted: "repeat 3"
    // stores 2. A count of zero or less expands nothing.
    e->repeatcount = ctx.repeatcount - 1;
  }
  e->invocation = ++ctx.invocation;
  pushexpansion(ctx, std::move(e));
}

}  // namespace

void pushexpansion(AsmContext& ctx, std::unique_ptr<Expansion> e) {
  if (ctx.inputs.size() >= kMaxNesting) {
    // A macro that calls itself would hit the bound again on every call left in the levels
    // below: the cause is reported once and the source given up.
    seterror(ctx, asmmsg(AsmText::macronesting), true);
    ctx.runaway = true;
    return;
  }
  InputFrame f;
  f.kind = 'M';
  f.expansion = std::move(e);
  ctx.inputs.push_back(std::move(f));
}

// macro-statement = name ":" "macro" ["\" param { "," "\" param }]
void domacro(AsmContext& ctx, const DirectiveRow&, const std::string& label) {
  // Later passes and faulty definitions still go through the capture below, with store off, so
  // that the body lines are skipped instead of being assembled.
  bool store = ctx.passno == 1;
  if (std::isdigit(static_cast<unsigned char>(label[0]))) {
    seterror(ctx, asmmsg(AsmMsg::badsymbol, label), true);
    store = false;
  }
  if (inrepeatexpansion(ctx)) {
    seterror(ctx, asmmsg(AsmText::misplacedmacro));
    store = false;
  }
  auto macro = std::make_shared<Macro>();
  std::string_view rest = restofline(ctx);
  std::size_t p = 0;
  while (p < rest.size() && rest[p] == '\\') {
    std::size_t start = ++p;
    while (p < rest.size() && isparamchar(rest[p])) ++p;
    if (p == start) seterror(ctx, asmmsg(AsmText::missingargumentname));
    else macro->params.emplace_back(rest.substr(start, p - start));
    while (p < rest.size() && (rest[p] == ' ' || rest[p] == '\t')) ++p;
    if (p < rest.size() && rest[p] == ',') ++p;
    while (p < rest.size() && (rest[p] == ' ' || rest[p] == '\t')) ++p;
  }
  // One named parameter switches the whole body to lookup by name; \1 is then sought as a
  // parameter called "1".
  macro->named = !macro->params.empty();
  skiprest(ctx);
  if (store) {
    const NameEntry* existing = findname(ctx, label);
    // Only an earlier macro makes a duplicate; a name of another kind does not stop the
    // definition.
    if (existing && existing->kind == NameKind::macro) {
      seterror(ctx, asmmsg(AsmMsg::multiplydefined, label), true);
      store = false;
    } else {
      NameEntry e;
      e.kind = NameKind::macro;
      // The entry is added while the body is still empty; it shares the object with capturebody,
      // so the lines captureline appends later reach it.
      e.macro = macro;
      e.flags = kMacroName;
      addname(ctx, label, e);
    }
  }
  ctx.capture = Capture::macro;
  ctx.capturedepth = 1;
  ctx.capturebody = macro;
  ctx.capturestore = store;
}

void captureline(AsmContext& ctx, const NameEntry* entry) {
  std::string_view name = entry && entry->kind == NameKind::directive ? entry->directive->name : "";
  skiprest(ctx);
  if (ctx.capture == Capture::macro) {
    if (name == "macro") {
      ++ctx.capturedepth;
    } else if (name == "endm" && --ctx.capturedepth == 0) {
      ctx.capture = Capture::none;
      ctx.capturebody.reset();
      return;
    }
    if (name == ".sfile") return;
    if (ctx.capturestore) ctx.capturebody->body.push_back(ctx.line);
    return;
  }
  if (name == "repeat" || name == "repeatl" || name == "irp") {
    ++ctx.capturedepth;
  } else if (name == "endr" && --ctx.capturedepth == 0) {
    ctx.capture = Capture::none;
    // Has to come before the reset, since startrepeat takes its share of the body from
    // capturebody.
    startrepeat(ctx);
    ctx.capturebody.reset();
    return;
  }
  // Inside an expansion the line has usually been substituted already, so an enclosing macro's
  // arguments are fixed in the repeat body here.
  ctx.capturebody->body.push_back(ctx.line);
}

// macro-call = name ["." suffix] arguments
void expandmacro(AsmContext& ctx, const NameEntry& entry, char suffix) {
  auto e = std::make_unique<Expansion>();
  e->macro = entry.macro;
  if (!splitargs(restofline(ctx), ctx.opt.m, e->args)) seterror(ctx, asmmsg(AsmText::toomanyarguments));
  skiprest(ctx);
  e->invocation = ++ctx.invocation;
  e->condlevel = ctx.conds.size();
  e->suffix = suffix;
  e->savedmlist = ctx.mlist;
  pushexpansion(ctx, std::move(e));
}

// repeat-statement = "repeat" expr | ("repeatl" | "irp") ["\" param] items
void dorepeat(AsmContext& ctx, const DirectiveRow& row, const std::string&) {
  auto body = std::make_shared<Macro>();
  ctx.repeatlist = row.arg == 1;
  ctx.repeatitems.clear();
  ctx.repeatcount = 0;
  if (row.arg == 0) {
    AsmValue v = evalexpr(ctx);
    // The count stays 0, so the body is still captured up to its endr and then dropped.
    if (!v.absolute()) seterror(ctx, asmmsg(AsmMsg::badreloc));
    else ctx.repeatcount = v.value;
  } else {
    std::string_view rest = restofline(ctx);
    if (!rest.empty() && rest[0] == '\\') {
      std::size_t p = 1;
      while (p < rest.size() && isparamchar(rest[p])) ++p;
      if (p == 1) seterror(ctx, asmmsg(AsmText::missingargumentname));
      else body->params.emplace_back(rest.substr(1, p - 1));
      body->named = !body->params.empty();
      rest.remove_prefix(p);
    }
    if (!splitargs(rest, ctx.opt.m, ctx.repeatitems)) seterror(ctx, asmmsg(AsmText::toomanyarguments));
  }
  skiprest(ctx);
  ctx.capture = Capture::repeat;
  ctx.capturedepth = 1;
  ctx.capturebody = body;
  ctx.capturestore = true;
}

// exit-statement = "mexit" | "rexit"
void doexit(AsmContext& ctx, const DirectiveRow& row, const std::string&) {
  bool repeat = row.name[0] == 'r';
  std::size_t i = ctx.inputs.size();
  // Searches from the innermost frame outwards; i ends as one more than the index of the match.
  // Frames above the match are dropped with it, so mexit inside a repeat ends that repeat too, and
  // rexit gives up all remaining rounds.
  while (i > 0) {
    const InputFrame& f = ctx.inputs[i - 1];
    if (f.expansion && f.expansion->isrepeat == repeat) break;
    --i;
  }
  if (i == 0) {
    seterror(ctx, asmmsg(repeat ? AsmText::norepeatinexpansion : AsmText::nomacroinexpansion));
    return;
  }
  // Conditionals opened since the expansion began are closed, as their endif lines will not be
  // read. Fewer than at entry means that one opened outside was closed inside.
  std::size_t level = ctx.inputs[i - 1].expansion->condlevel;
  if (ctx.conds.size() < level) seterror(ctx, asmmsg(AsmText::badifbalance));
  else ctx.conds.resize(level);
  while (ctx.inputs.size() >= i) popframe(ctx);
}

// The endm that closes a definition is consumed by captureline; one met outside a capture has no
// effect.
void doendm(AsmContext&, const DirectiveRow&, const std::string&) {}

// Needs an expansion as the top frame. False means that the frame was popped and ctx.line was not
// set, so the caller has to look at the new top; e is dangling from then on.
bool expansionline(AsmContext& ctx) {
  Expansion& e = *ctx.inputs.back().expansion;
  while (e.bodyline >= e.macro->body.size()) {
    bool again = false;
    if (e.isrepeat) {
      if (!e.items.empty() && e.item + 1 < e.items.size()) {
        e.args = {e.items[++e.item]};
        again = true;
      } else if (e.items.empty() && e.repeatcount > 0) {
        --e.repeatcount;
        again = true;
      }
    }
    // A repeat with an empty body ends at once instead of spinning through its count.
    if (!again || e.macro->body.empty()) {
      popframe(ctx);
      return false;
    }
    e.bodyline = 0;
    e.invocation = ++ctx.invocation;
  }
  const std::string& raw = e.macro->body[e.bodyline++];
  // Lines in a skipped conditional branch stay raw, so bad parameters there raise no error.
  ctx.line = assembling(ctx) ? substitute(ctx, e, raw) : raw;
  return true;
}

}  // namespace ca05
