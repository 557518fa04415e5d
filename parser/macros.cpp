// Macros: definition, redefinition checks, expansion with '#' and '##', and the predefined
// names.
//
// A macro keeps its replacement list as preprocessing tokens whose characters live in the
// macro's own text block; a parameter is a token of code 0 whose length holds its index.
// Expansion walks a token list and replaces each macro name by a copy of its body with the
// arguments put in, then rescans the copy: first with the macro disabled (mode 1), then, as
// long as something changes, also skipping every macro expanded already within this copy's
// rescans (mode 3). A name that meets its own disabled macro is marked never to expand again.
// These rules are this preprocessor's own; where they differ from the C standard they are kept
// on purpose. A macro expanded earlier in the line but outside the copy (a call in an earlier
// argument or an earlier part of the enclosing expansion) does not hold back a later call of
// it: `LIST(X)` giving `X(10) X(20)` expands the same macros for both.
#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <utility>

#include "parser/context.h"
#include "support/namehash.h"
#include "support/process.h"

namespace cp05 {

namespace {

constexpr std::string_view kBuiltins[] = {"defined", "__DATE__", "__TIME__", "__FILE__", "__LINE__",
                                          "__STDC__", "__NRVL__", "__TRGT__"};
enum Builtin { kDefined = 1, kDate, kTime, kFile, kLine, kStdc, kNrvl, kTrgt };
static_assert(std::size(kBuiltins) == kTrgt);

int codeof(const PPToken* t) { return t ? static_cast<int>(t->code) : static_cast<int>(kEol); }

PPToken* copytoken(CpContext& ctx, const PPToken* from) { return copypptoken(ctx, *from); }

// A copy of a list, without its end-of-line tokens; `end`, if given, receives the slot after
// the copy's last token.
PPToken* copytokens(CpContext& ctx, const PPToken* list, PPToken*** end = nullptr) {
  PPToken* head = nullptr;
  PPToken** tail = &head;
  for (; list; list = list->next) {
    if (list->code == kEol) continue;
    *tail = copytoken(ctx, list);
    tail = &(*tail)->next;
  }
  if (end) *end = head ? tail : nullptr;
  return head;
}

// An argument put in place of its parameter's last use: the list itself instead of a copy,
// dropping what a copy would drop. `end` receives the slot after its last token.
PPToken* takeargument(CpContext& ctx, PPToken* list, PPToken*** end) {
  PPToken** at = &list;
  while (PPToken* t = *at) {
    if (t->code == kEol) {
      *at = t->next;
      t->next = nullptr;
      freepptokens(ctx, t);
      continue;
    }
    at = &t->next;
  }
  *end = list ? at : nullptr;
  return list;
}

// The macro an identifier token names, looked up once while the table stays as it is (a
// token of an argument is rescanned at every level of the calls it passes through).
Macro* macroof(CpContext& ctx, PPToken* t) {
  std::uint32_t now = ctx.macros.generation();
  if (t->looked != now) {
    t->macro = ctx.macros.find(t->chars());
    t->looked = now;
  }
  return t->macro;
}

// Reads a macro's parameter list from `rest` (the tokens after its name): the parameter
// names and count (-1 for "()", 0 for an object-like macro); returns the first token of the
// replacement list, or null after the message of a malformed list.
PPToken* readparams(CpContext& ctx, PPToken* rest, std::vector<std::string_view>& params, int& nparams, bool report) {
  params.clear();
  nparams = 0;
  PPToken* t = rest;
  if (t->code != kLParen || t->wslen != 0) return t;
  t = t->next;
  if (t->code == kRParen) {
    nparams = -1;
    return t->next;
  }
  for (;;) {
    if (t->code != kIdent) {
      if (report) diagmsg(ctx, CpMsg::badmacroarg);
      return nullptr;
    }
    for (std::string_view p : params)
      if (p == t->chars() && report) diagmsg(ctx, CpMsg::redeclaredparam);
    params.push_back(t->chars());
    t = t->next;
    if (t->code == kComma) {
      t = t->next;
      continue;
    }
    if (t->code == kRParen) break;
    if (report) diagmsg(ctx, CpMsg::badmacroargsyntax);
    return nullptr;
  }
  nparams = static_cast<int>(params.size());
  return t->next;
}

// The token code a replacement-list token has: a parameter (its index in `len`) or its own.
std::uint16_t bodycode(const PPToken* u, const std::vector<std::string_view>& params, std::uint32_t& len) {
  len = u->len;
  if (u->code == kIdent)
    for (std::size_t i = 0; i < params.size(); ++i)
      if (params[i] == u->chars()) {
        len = static_cast<std::uint32_t>(i);
        return kParam;
      }
  return u->code;
}

// Makes the tokens of `m`'s replacement list from the list that begins at `first` (the
// tokens of its definition line): their characters and white space (none before the first)
// copied in order.
void buildrun(CpContext& ctx, Macro& m, const std::vector<std::string_view>& params, const PPToken* first) {
  std::size_t size = 0, count = 0;
  for (const PPToken* u = first; u && u->code != kEol; u = u->next, ++count) size += (u == first ? 0 : u->wslen) + u->len;
  MacroRun* r = ctx.macros.run(count, size);
  char* text = r->text;
  std::size_t used = 0;
  MacroToken* b = r->body;
  for (const PPToken* u = first; u && u->code != kEol; u = u->next, ++b) {
    std::uint32_t wslen = u == first ? 0 : u->wslen, len = 0;
    std::uint16_t code = bodycode(u, params, len);
    new (b) MacroToken{nullptr, wslen, len, code};
    std::memcpy(text + used, u->ws, wslen);
    used += wslen;
    if (b->code == kParam) ++r->params;
    if (b->code == kHashHash || (b->code == kHash && m.nparams != 0)) r->hashes = true;
    if (b->code == kIdent) r->names = true;
    if (b->code != kParam) {
      std::memcpy(text + used, u->text, u->len);
      used += u->len;
    }
  }
  m.run = r;
}

// The tokens of a macro whose definition was kept as text: the text is cut into tokens once
// more, as its line was (no message again, no comment state or #asm rule of the moment).
MacroRun& runof(CpContext& ctx, Macro& m) {
  if (m.run) return *m.run;
  bool incomment = ctx.incomment;
  int asmflag = ctx.asmflag;
  long linetokens = ctx.linetokens;
  ctx.incomment = false;
  ctx.asmflag = 0;
  std::string_view text = m.definition();
  PPToken* list = tokenizeline(ctx, text.data(), text.size() + 1, false, false);
  ctx.incomment = incomment;
  ctx.asmflag = asmflag;
  std::vector<std::string_view>& params = ctx.macroparams;
  int nparams = 0;
  const PPToken* first = readparams(ctx, list, params, nparams, false);
  buildrun(ctx, m, params, first);
  freepptokens(ctx, list);
  ctx.linetokens = linetokens;
  return *m.run;
}

// The replacement list of `m` as a fresh token list. Its identifiers come with their macros,
// looked up once for the list while the table stays as it is.
PPToken* bodytokens(CpContext& ctx, Macro& m) {
  std::uint32_t now = ctx.macros.generation();
  MacroRun& r = runof(ctx, m);
  if (r.lookedat != now) {
    const char* at = r.text;
    for (std::uint32_t i = 0; i < r.bodylen; ++i) {
      MacroToken& b = r.body[i];
      at += b.wslen;
      if (b.code == kParam) continue;
      if (b.code == kIdent) b.macro = ctx.macros.find({at, b.len});
      at += b.len;
    }
    r.lookedat = now;
  }
  // Each stored token widened, in order: its white space and characters follow on in the text.
  PPToken* head = nullptr;
  PPToken** tail = &head;
  const char* at = r.text;
  for (std::uint32_t i = 0; i < r.bodylen; ++i) {
    const MacroToken& b = r.body[i];
    PPToken* t = ctx.freetokens ? ctx.freetokens : moretokens(ctx);
    ctx.freetokens = t->next;
    ++ctx.linetokens;
    ++ctx.livetokens;
    bool param = b.code == kParam;
    const char* text = at + b.wslen;
    *t = PPToken{.ws = at, .text = param ? nullptr : text, .wslen = b.wslen, .len = b.len, .code = b.code,
                 .looked = now, .macro = b.macro};
    at = text + (param ? 0 : b.len);
    *tail = t;
    tail = &t->next;
  }
  return head;
}

PPToken* lastof(PPToken* list) {
  while (list && list->next) list = list->next;
  return list;
}

// Puts `list` in place of the token at `slot`: the first token takes the replaced token's
// white space (unless `ownspace`: the expansion's first token went to the output ahead, with
// that white space). Returns the slot after the list. An expansion in the line itself (`top`)
// takes the replaced token's position for every token, and every token but its last may be
// expanded again; deeper down this is left to the line's own expansion, which covers every
// token of it. `end`, when known, is the slot after the last token of a list that is not empty.
PPToken** replacetoken(CpContext& ctx, PPToken** slot, PPToken* list, bool top, PPToken** end = nullptr,
                       bool ownspace = false) {
  PPToken* old = *slot;
  PPToken* rest = old->next;
  if (list && !ownspace) {
    list->ws = old->ws;
    list->wslen = old->wslen;
  }
  PPToken** tail = slot;
  *slot = list;
  if (top) {
    for (PPToken* t = list; t; t = t->next) {
      t->line = old->line;
      t->column = old->column;
      if (t->next) t->noexpand = false;
      tail = &t->next;
    }
  } else if (list) {
    if (end) {
      tail = end;
    } else {
      PPToken* t = list;
      while (t->next) t = t->next;
      tail = &t->next;
    }
  }
  *tail = rest;
  old->next = nullptr;
  freepptokens(ctx, old);
  return tail;
}

// A fresh token with `text` (kept in the line's text pool) in place of the token at `slot`.
PPToken* maketoken(CpContext& ctx, const PPToken* like, Tk code, std::string_view text) {
  PPToken* t = newpptoken(ctx);
  t->ws = like->ws;
  t->wslen = like->wslen;
  t->line = like->line;
  t->column = like->column;
  t->code = code;
  t->text = linetext(ctx, text);
  t->len = static_cast<std::uint32_t>(text.size());
  return t;
}

void enablemacros(CpContext& ctx) {
  for (Macro* m : ctx.activelist) {
    m->state = 0;
    m->active = false;
  }
  ctx.activelist.clear();
}

std::string quoted(const std::string& text, bool doublebackslashes) {
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '\\' && doublebackslashes) out += c;
  }
  return out + "\"";
}

// The time of the run, in the C library's textual form ("Mon Dec 14 12:00:00 2026").
const std::string& runtime(CpContext& ctx) {
  if (ctx.timestamp.empty()) {
    if (!ctx.fixedtime.empty()) {
      ctx.timestamp = ctx.fixedtime;
    } else {
      std::time_t now = std::time(nullptr);
      char buf[64];
      std::strftime(buf, sizeof buf, "%a %b %d %H:%M:%S %Y", std::localtime(&now));
      ctx.timestamp = buf;
      if (ctx.timestamp.size() > 8 && ctx.timestamp[8] == '0') ctx.timestamp[8] = ' ';  // day padded by a blank
    }
    if (ctx.timestamp.size() < 24) ctx.timestamp.resize(24, ' ');
  }
  return ctx.timestamp;
}

// Replaces a predefined name (or `defined` with its operand) by one token; returns it.
PPToken* expandbuiltin(CpContext& ctx, PPToken** slot, int kind, int mode) {
  PPToken* name = *slot;
  std::string text;
  Tk code = kNumber;
  PPToken* last = name;  // the last token replaced
  switch (kind) {
    case kDefined: {
      PPToken* t = name->next;
      if (mode == 1 && !t) return name;  // the operand may follow the call in the line
      bool paren = codeof(t) == kLParen;
      if (paren) t = t->next;
      text = "0";
      if (codeof(t) != kIdent) {
        diagmsg(ctx, CpMsg::baddefined);
        if (paren) last = name->next;
        break;
      }
      std::string_view operand = t->chars();
      if (isbuiltin(operand) || findmacro(ctx, operand)) text = "1";
      last = t;
      if (paren) {
        if (codeof(t->next) == kRParen) last = t->next;
        else diagmsg(ctx, CpMsg::missingdefinedparen);
      }
      break;
    }
    case kDate: {
      const std::string& now = runtime(ctx);
      text = "\"" + now.substr(4, 7) + now.substr(20, 4) + "\"";
      code = kString;
      break;
    }
    case kTime:
      text = "\"" + runtime(ctx).substr(11, 8) + "\"";
      code = kString;
      break;
    case kFile:
      text = quoted(curfile(ctx), true);
      code = kString;
      break;
    case kLine:
      text = std::to_string(curline(ctx));
      break;
    case kStdc:
      text = "1";
      break;
    case kNrvl:
      text = std::to_string(nrvlvalue(ctx));
      break;
    default:
      text = "\"68HC05\"";
      code = kString;
      break;
  }
  PPToken* made = maketoken(ctx, name, code, text);
  made->next = last->next;
  last->next = nullptr;
  *slot = made;
  freepptokens(ctx, name);
  return made;
}

// The white space between two tokens of a stringized argument: blanks and tabs as written;
// a run that holds a line break or a comment is one blank, as a string literal cannot hold
// either.
std::string_view stringspace(std::string_view space) {
  return space.find_first_not_of(" \t") == std::string_view::npos ? space : std::string_view(" ");
}

// '#' applied to an argument: its tokens joined with the white space between them, in double
// quotes, with every backslash and double quote inside strings and character constants escaped.
PPToken* stringize(CpContext& ctx, const Macro& m, const PPToken* hash, const PPToken* arg) {
  std::string text = "\"";
  for (const PPToken* t = arg; t; t = t->next) {
    if (t != arg) text += stringspace(t->space());
    if (t->code == kString || t->code == kCharConst) {
      for (char c : t->chars()) {
        if (c == '\\' || c == '"') text += '\\';
        text += c;
      }
    } else {
      text += t->chars();
    }
  }
  text += '"';
  // Read back with its escapes: an argument that ends in a lone backslash swallows the quote.
  bool closed = false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '\\') ++i;
    else if (text[i] == '"') {
      closed = i + 1 == text.size();
      break;
    }
  }
  if (!closed) diagmsg(ctx, CpMsg::unbalancedstring);
  (void)m;
  return maketoken(ctx, hash, kString, text);
}

// Puts a copy of argument `arg` in place of the parameter at `slot`; returns the slot of its
// last token (or `slot` when the argument is empty).
PPToken** spliceargument(CpContext& ctx, PPToken** slot, const PPToken* arg) {
  PPToken* copy = copytokens(ctx, arg);
  PPToken* param = *slot;
  PPToken* rest = param->next;
  if (!copy) return slot;
  copy->ws = param->ws;
  copy->wslen = param->wslen;
  PPToken** at = slot;
  *slot = copy;
  PPToken* t = copy;
  while (t->next) {
    at = &t->next;
    t = t->next;
  }
  t->next = rest;
  param->next = nullptr;
  freepptokens(ctx, param);
  return at;
}

bool namechars(std::string_view text) {
  for (char c : text)
    if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

bool blanks(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n') return false;
  return true;
}

// Pastes the token at `*left` with the one after the '##' that follows it. Returns the slot of
// the result's last token.
PPToken** pastetokens(CpContext& ctx, const Macro& m, PPToken** left, const std::vector<PPToken*>& args) {
  if ((*left)->code == kParam) left = spliceargument(ctx, left, args[(*left)->len]);
  PPToken* l = *left;
  PPToken* op = l->next;
  PPToken** rightslot = &op->next;
  if ((*rightslot)->code == kParam) {
    PPToken* param = *rightslot;
    const PPToken* arg = args[param->len];
    PPToken* copy = copytokens(ctx, arg);
    if (copy) {
      PPToken* tail = lastof(copy);
      tail->next = param->next;
      param->next = nullptr;
      freepptokens(ctx, param);
      *rightslot = copy;
    }
  }
  PPToken* r = *rightslot;
  std::string text(l->space());
  text += l->chars();
  text += r->chars();
  const char* stored = linetext(ctx, text);
  // A name and name characters paste to one name: the tokens a scan of the text would make.
  if (l->code == kIdent && namechars(r->chars()) && blanks(l->space())) {
    PPToken* made = newpptoken(ctx);
    made->ws = stored;
    made->wslen = l->wslen;
    made->text = stored + l->wslen;
    made->len = l->len + r->len;
    made->code = kIdent;
    made->line = l->line;
    made->column = l->column;
    made->next = r->next;
    r->next = nullptr;
    freepptokens(ctx, l);  // l, op and r
    *left = made;
    return left;
  }
  bool comment = ctx.incomment;
  ctx.incomment = false;
  PPToken* made = tokenizeline(ctx, stored, text.size(), false);
  ctx.incomment = comment;
  // The end-of-line token that closes the text goes.
  PPToken** drop = &made;
  while ((*drop)->next) drop = &(*drop)->next;
  PPToken* eol = *drop;
  *drop = nullptr;
  if (!made) {
    if (l->chars() == "/" && r->chars() == "/") {
      // "//" comments out the rest of the line: an end of line that keeps its characters.
      eol->code = kEol;
      eol->text = linetext(ctx, "//");
      eol->len = 2;
      made = eol;
      eol = nullptr;
    } else {
      diagmsg(ctx, CpMsg::badpaste, m.name());
      freepptokens(ctx, eol);
      // The left operand stays; '##' and the right operand go.
      l->next = r->next;
      r->next = nullptr;
      op->next = nullptr;
      freepptokens(ctx, op);
      return left;
    }
  }
  freepptokens(ctx, eol);
  for (PPToken* t = made; t; t = t->next) {
    t->line = l->line;
    t->column = l->column;
  }
  PPToken* tail = lastof(made);
  tail->next = r->next;
  r->next = nullptr;
  freepptokens(ctx, l);  // l, op and r
  *left = made;
  PPToken** at = left;
  for (PPToken* t = made; t != tail; t = t->next) at = &t->next;
  return at;
}

// '#' and '##' of an expansion, left to right; returns whether a parameter token remains.
// `uses` counts the parameters that remain, by index.
bool hashoperators(CpContext& ctx, const Macro& m, PPToken** expansion, const std::vector<PPToken*>& args,
                   std::vector<int>& uses) {
  bool paramleft = false;
  PPToken** q = expansion;
  while (*q) {
    bool stringized = false;
    PPToken* cur = *q;
    if (cur->code == kHash && m.nparams != 0) {
      if (codeof(cur->next) == kParam) {
        PPToken* param = cur->next;
        PPToken* str = stringize(ctx, m, cur, args[param->len]);
        str->next = param->next;
        param->next = nullptr;
        freepptokens(ctx, cur);
        *q = str;
        stringized = true;
      } else {
        diagmsg(ctx, CpMsg::badhashargument, m.name());
      }
    } else if (cur->code == kHashHash && q == expansion) {
      diagmsg(ctx, CpMsg::missinghashhash, m.name());
    }
    while (codeof((*q)->next) == kHashHash) {
      if (stringized) {
        diagmsg(ctx, CpMsg::missinghashhash, m.name());
        stringized = false;
      }
      PPToken* op = (*q)->next;
      if (!op->next) {
        diagmsg(ctx, CpMsg::missinghashhash, m.name());
        (*q)->next = nullptr;
        freepptokens(ctx, op);
        break;
      }
      q = pastetokens(ctx, m, q, args);
    }
    if ((*q)->code == kParam) {
      paramleft = true;
      ++uses[(*q)->len];
    }
    q = &(*q)->next;
  }
  return paramleft;
}

// The parameters an expansion holds after its '#' and '##' operators (none to apply in most
// lists): whether one remains, and `uses` counting them by index.
bool paramsleft(CpContext& ctx, const Macro& m, PPToken** expansion, const std::vector<PPToken*>& args,
                std::vector<int>& uses) {
  const MacroRun& r = *m.run;
  if (r.hashes) return hashoperators(ctx, m, expansion, args, uses);
  if (r.params == 0) return false;
  for (std::uint32_t i = 0; i < r.bodylen; ++i)
    if (r.body[i].code == kParam) ++uses[r.body[i].len];
  return true;
}

// A call's parenthesised part spread over later lines is joined from them (not in directives).
// At the end of input, or when the line buffer is full ("line too long" said), the joining
// stops: a call that the buffer cannot hold whole stays as it stands, unexpanded ("bad
// invocation of macro"), and the lines after what the buffer took are read as they come.
void completecall(CpContext& ctx, PPToken* name) {
  PPToken** at = &name->next;
  if ((*at)->code == kEol && !appendline(ctx, at)) return;
  if ((*at)->code != kLParen) return;
  int depth = 0;
  for (;;) {
    PPToken* t = *at;
    if (t->code == kEol) {
      if (!appendline(ctx, at)) return;
      continue;
    }
    if (t->code == kLParen) ++depth;
    else if (t->code == kRParen && --depth == 0) return;
    at = &t->next;
  }
}

enum class CallResult { ok, notcall, stop };

// The arguments of the calls being expanded, one record for each call inside the one before,
// kept for the next calls at the same depth.
struct CallFrame {
  explicit CallFrame(CpContext& ctx) : ctx(ctx), call(take(ctx)) {}
  ~CallFrame() { --ctx.calldepth; }
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;
  static MacroCall& take(CpContext& ctx) {
    if (ctx.calldepth == ctx.calls.size()) ctx.calls.emplace_back();
    MacroCall& call = ctx.calls[ctx.calldepth++];
    call.args.clear();
    return call;
  }
  CpContext& ctx;
  MacroCall& call;
};

// Collects the arguments of a call of `m` whose name is `name`, and removes the call's
// parenthesised part from the line. The arguments' tokens are cut out of the line once the
// call is known to be whole (until then the line stays as it is).
CallResult collectargs(CpContext& ctx, Macro& m, PPToken* name, std::vector<PPToken*>& args) {
  std::vector<PPToken*>& lasts = ctx.argends;
  lasts.clear();
  PPToken* open = name->next;
  if (codeof(open) != kLParen) return CallResult::notcall;
  PPToken* first = open->next;
  if (codeof(first) == kEol) {
    diagmsg(ctx, CpMsg::badinvocation, m.name());
    return CallResult::stop;
  }
  PPToken* close = nullptr;
  if (first->code == kRParen) {
    if (m.nparams != -1) {
      diagmsg(ctx, CpMsg::missingargument, m.name());
      return CallResult::stop;
    }
    close = first;
  } else if (m.nparams == -1) {
    return CallResult::stop;
  } else {
    PPToken* cur = first;
    bool closed = false;
    for (int i = 0; i < m.nparams; ++i) {
      int depth = 0;
      PPToken* end = cur;
      PPToken* last = nullptr;
      while (codeof(end) != kEol && !(depth == 0 && (end->code == kComma || end->code == kRParen))) {
        if (end->code == kLParen) ++depth;
        else if (end->code == kRParen) --depth;
        last = end;
        end = end->next;
      }
      if (codeof(end) == kEol) {
        args.clear();
        diagmsg(ctx, CpMsg::badinvocation, m.name());
        return CallResult::stop;
      }
      if (end == cur) break;  // an empty argument ends the collection
      args.push_back(cur);
      lasts.push_back(last);
      cur = end->next;
      if (end->code == kRParen) {
        closed = true;
        close = end;
        break;
      }
    }
    if (static_cast<int>(args.size()) < m.nparams) {
      args.clear();
      diagmsg(ctx, CpMsg::missingargument, m.name());
      return CallResult::stop;
    }
    if (!closed) {
      diagmsg(ctx, CpMsg::toomanyarguments, m.name());
      // The call still ends at the ')' that closes it.
      int depth = 1;
      PPToken* t = open->next;
      for (; codeof(t) != kEol; t = t->next) {
        if (t->code == kLParen) ++depth;
        else if (t->code == kRParen && --depth == 0) break;
      }
      if (codeof(t) == kEol) {
        args.clear();
        diagmsg(ctx, CpMsg::badinvocation, m.name());
        return CallResult::stop;
      }
      close = t;
    }
  }
  PPToken* before = open;
  for (std::size_t i = 0; i < args.size(); ++i) {
    before->next = lasts[i]->next;
    lasts[i]->next = nullptr;
    before = before->next;
  }
  name->next = close->next;
  close->next = nullptr;
  freepptokens(ctx, open);
  return CallResult::ok;
}

// Tokens of the line after a call that a call left open at the end of the expansion needs.
void completefromline(CpContext& ctx, PPToken* expansion, PPToken* name) {
  if (!expansion) return;
  bool pending = false;
  int depth = 0;
  PPToken* last = nullptr;
  for (PPToken* t = expansion; t; t = t->next) {
    last = t;
    const PPToken* after = t->next ? t->next : name->next;
    if (t->code == kIdent && codeof(after) == kLParen) {
      bool call = after->wslen == 0 ? [&] {
        Macro* m = macroof(ctx, t);
        return m && !(m->state & kDisabled);
      }()
                                    : t->chars() == "defined";
      if (call) {
        pending = true;
        depth = 0;
      }
    } else if (t->code == kLParen) {
      ++depth;
    } else if (t->code == kRParen && pending && --depth == 0) {
      pending = false;
    }
  }
  PPToken* moved = nullptr;
  if (pending) {
    for (PPToken* t = name->next; t && t->code != kEol; t = t->next) {
      if (t->code == kLParen) ++depth;
      else if (t->code == kRParen && --depth == 0) {
        moved = t;
        break;
      }
    }
  } else if (last->code == kIdent && last->chars() == "defined" && codeof(name->next) == kIdent) {
    moved = name->next;
  }
  if (!moved) return;
  PPToken* first = name->next;
  name->next = moved->next;
  moved->next = nullptr;
  last->next = first;
}

}  // namespace

int isbuiltin(std::string_view name) {
  if (name.size() < 7 || (name[0] != '_' && name[0] != 'd')) return 0;
  for (std::size_t i = 0; i < std::size(kBuiltins); ++i)
    if (kBuiltins[i] == name) return static_cast<int>(i) + 1;
  return 0;
}

int nrvlvalue(const CpContext& ctx) {
  const CpOptions& o = ctx.opt;
  return 1 | 2 | (o.u ? 4 : 0) | (o.rb ? 16 : 0) | (o.ne ? 32 : 0) | (o.nb ? 0 : 64) | (o.nc ? 128 : 0) |
         (o.cp ? 256 : 0) | (o.p ? 512 : 0);
}

Macro* parsemacro(CpContext& ctx, std::string_view name, PPToken* rest) {
  std::vector<std::string_view>& params = ctx.macroparams;
  int nparams = 0;
  PPToken* first = readparams(ctx, rest, params, nparams, true);
  if (!first) return nullptr;
  // What follows the name is kept as the text it is when its tokens lie one after another in
  // the line (the list is cut into tokens at the first expansion); a line a macro expansion
  // made (a line beginning with \#) has its list made now.
  const PPToken* eol = rest;
  bool contiguous = true;
  for (; eol->code != kEol; eol = eol->next)
    if (eol->next->ws != eol->text + eol->len || eol->text != eol->ws + eol->wslen) contiguous = false;
  if (contiguous && static_cast<std::size_t>(eol->ws - rest->ws) > kMacroTextMax) contiguous = false;
  std::string_view text = contiguous ? std::string_view(rest->ws, static_cast<std::size_t>(eol->ws - rest->ws)) : std::string_view();
  Macro* m = ctx.macros.make(name, text.size());
  m->nparams = nparams;
  if (!text.empty()) std::memcpy(m->text() + m->namelen, text.data(), text.size());
  if (!contiguous) buildrun(ctx, *m, params, first);
  return m;
}

bool samedefinition(CpContext& ctx, Macro& old, PPToken* rest) {
  std::vector<std::string_view>& params = ctx.macroparams;
  int nparams = 0;
  const PPToken* first = readparams(ctx, rest, params, nparams, true);
  if (!first) return false;
  std::vector<std::string_view> mine = params;  // runof reads its own parameters
  const MacroRun& r = runof(ctx, old);
  if (old.nparams != nparams) return false;
  const MacroToken* b = r.body;
  const MacroToken* end = r.body + r.bodylen;
  const char* at = r.text;
  for (const PPToken* u = first; u->code != kEol; u = u->next, ++b) {
    if (b == end) return false;
    std::uint32_t len = 0;
    std::uint16_t code = bodycode(u, mine, len);
    std::uint32_t wslen = u == first ? 0 : u->wslen;
    if (b->code != code || (b->wslen != 0) != (wslen != 0) || b->len != len) return false;
    at += b->wslen;
    if (code == kParam) continue;
    if ((code == kString || code == kIdent || code == kNumber || code == kCharConst) && std::string_view(at, b->len) != u->chars())
      return false;
    at += b->len;
  }
  return b == end;
}

void dropmacro(CpContext& ctx, Macro* m) {
  if (m) ctx.macros.release(m);
}

Macro* definemacro(CpContext& ctx, std::string_view name, PPToken* rest, std::uint32_t hash) {
  Macro* m = parsemacro(ctx, name, rest);
  if (!m) return nullptr;
  m->serial = static_cast<std::uint32_t>(++ctx.macroserial);
  return ctx.macros.add(m, hash);
}

std::vector<std::pair<std::string, std::string>> takeusedmacros(CpContext& ctx) {
  std::vector<Macro*> used;
  ctx.macros.each([&](Macro& m) {
    if (m.used) used.push_back(&m);
  });
  std::sort(used.begin(), used.end(), [](const Macro* a, const Macro* b) { return a->serial > b->serial; });
  std::vector<std::pair<std::string, std::string>> out;
  for (Macro* m : used) {
    m->used = false;
    const MacroRun& r = runof(ctx, *m);
    const MacroToken* first = r.bodylen ? r.body : nullptr;
    out.emplace_back(std::string(m->name()),
                     first && first->code != kParam ? std::string(r.text + first->wslen, first->len) : std::string());
  }
  return out;
}

Macro* findmacro(CpContext& ctx, std::string_view name) { return ctx.macros.find(name); }

void undefmacro(CpContext& ctx, std::string_view name) {
  Macro* m = ctx.macros.remove(name);
  if (!m) return;
  if (m->active) std::erase(ctx.activelist, m);
  dropmacro(ctx, m);
}

std::size_t MacroTable::slotof(std::string_view name, std::uint32_t hash) const {
  std::size_t mask = nslots_ - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& s = slot(i);
    if (!s.place || (s.hash == hash && at(s.place)->name() == name)) return i;
  }
}

std::uint32_t MacroTable::placeof(const Macro* macro) const {
  // The newest blocks first: a record just made lies in the last block or the one before it.
  auto p = reinterpret_cast<std::uintptr_t>(macro);
  for (std::size_t i = blocks_.size(); i-- > 0;) {
    std::uintptr_t offset = p - reinterpret_cast<std::uintptr_t>(blocks_[i].get());
    if (offset < blocks_[i].size()) return static_cast<std::uint32_t>((i << kOffsetBits) | (offset / 8)) + 1;
  }
  return 0;
}

std::uint32_t MacroTable::hashof(std::string_view name) { return static_cast<std::uint32_t>(support::namehash(name)); }

Macro* MacroTable::find(std::string_view name, std::uint32_t hash) const {
  if (count_ == 0) return nullptr;
  const Slot& s = slot(slotof(name, hash));
  return s.place ? at(s.place) : nullptr;
}

char* MacroTable::carve(std::size_t size) {
  size = (size + 7) / 8 * 8;
  if (blocks_.empty() || blockused_ + size > blocks_.back().size()) {
    if (blocks_.size() == kMaxBlocks) throw std::bad_alloc();
    blocks_.emplace_back(std::max(size, blocks_.empty() ? kFirstBlock : support::kBigBlock));
    blockused_ = 0;
  }
  char* at = blocks_.back().get() + blockused_;
  blockused_ += size;
  return at;
}

Macro* MacroTable::make(std::string_view name, std::size_t size) {
  Macro* m = new (carve(Macro::blocksize(name.size(), size))) Macro{};
  std::memcpy(m->text(), name.data(), name.size());
  m->namelen = static_cast<std::uint32_t>(name.size());
  m->textlen = static_cast<std::uint16_t>(size);
  m->text()[name.size() + size] = '\n';  // what the tokenizer stops at
  return m;
}

MacroRun* MacroTable::run(std::size_t tokens, std::size_t size) {
  static_assert(sizeof(MacroRun) % alignof(MacroToken) == 0);
  // Not cleared: the list's maker writes every token and character.
  char* block = carve(sizeof(MacroRun) + tokens * sizeof(MacroToken) + size);
  auto* r = new (block) MacroRun{};
  r->bodylen = static_cast<std::uint32_t>(tokens);
  r->body = reinterpret_cast<MacroToken*>(r + 1);
  r->text = reinterpret_cast<char*>(r->body + tokens);
  return r;
}

void MacroTable::release(Macro* macro) {
  // The newest block of the current large block is given back; an older one stays.
  char* block = reinterpret_cast<char*>(macro);
  std::size_t size = Macro::blocksize(macro->namelen, macro->textlen);
  if (!blocks_.empty() && block + size == blocks_.back().get() + blockused_) blockused_ -= size;
}

Macro* MacroTable::add(Macro* macro, std::uint32_t hash) {
  if ((count_ + 1) * 4 > nslots_ * 3) {
    // Four times the room: the names are all different, so each goes to the first empty slot
    // from its home, no name compared.
    support::BigBlock old = std::move(slots_);
    std::size_t oldslots = std::exchange(nslots_, nslots_ ? nslots_ * 4 : 1024);
    slots_ = support::BigBlock(nslots_ * sizeof(Slot));
    std::size_t mask = nslots_ - 1;
    const Slot* from = reinterpret_cast<const Slot*>(old.get());
    for (std::size_t k = 0; k < oldslots; ++k) {
      const Slot& s = from[k];
      if (!s.place) continue;
      std::size_t i = s.hash & mask;
      while (slot(i).place) i = (i + 1) & mask;
      slot(i) = s;
    }
  }
  Slot& s = slot(slotof(macro->name(), hash));
  s.hash = hash;
  s.place = placeof(macro);
  ++count_;
  ++generation_;
  return macro;
}

Macro* MacroTable::remove(std::string_view name) {
  if (count_ == 0) return nullptr;
  std::size_t mask = nslots_ - 1;
  std::size_t hole = slotof(name, hashof(name));
  std::uint32_t place = std::exchange(slot(hole).place, 0);
  if (!place) return nullptr;
  Macro* gone = at(place);
  --count_;
  ++generation_;
  // Entries after the hole whose home slot does not lie between the hole and them move back.
  for (std::size_t i = (hole + 1) & mask; slot(i).place; i = (i + 1) & mask) {
    std::size_t home = slot(i).hash & mask;
    if (((i - home) & mask) >= ((i - hole) & mask)) {
      slot(hole) = std::exchange(slot(i), Slot{});
      hole = i;
    }
  }
  return gone;
}


namespace {

// Macros that multiply their arguments can grow a line without bound: past the limit of the
// tokens the line holds (or makes) its expansion is given up, where it stands, with one message.
// The tokens written ahead count as held, as they would be without the writing ahead.
bool toolarge(CpContext& ctx) {
  if (!ctx.toolarge && (ctx.livetokens - ctx.linelive + ctx.written > kMaxLineTokens || ctx.linetokens > kMaxLineWork))
    ctx.toolarge = true;
  if (ctx.toolarge && !ctx.toolargereported) {
    diagmsg(ctx, CpMsg::expansiontoolarge);
    ctx.toolargereported = true;
  }
  return ctx.toolarge;
}

// A walk of `rescan`, on the context's stack of walks while it runs.
struct WalkScope {
  WalkScope(CpContext& ctx, PPToken** head, PPToken*** at, bool* started) : ctx(ctx) {
    ctx.walks.push_back({head, at, started, ctx.rescanevents});
  }
  ~WalkScope() { ctx.walks.pop_back(); }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;
  CpContext& ctx;
};

// Under -e, writes ahead the front of the line that no later step of its expansion can change,
// so that the line holds the text of a long expansion rather than its tokens: the tokens before
// the name that each walk is at, from the line's own walk down through the first walks over
// the expansions being made inside one another (not into an argument, whose expansion is put
// in later, once or more), as long as nothing has happened in those walks that calls for a
// further pass. A further pass would find nothing to do in that front in any case (each name
// there is expanded, marked never to expand, or no macro), and calls start at their names.
// The tokens take the white space and position that putting the expansions in place would
// give them; the line's first token is never a '\#' that makes it a directive.
void writeahead(CpContext& ctx) {
  // The next look, a step on (none: at every name).
  auto nextlook = [&ctx] {
    ctx.writeahead = ctx.writeaheadstep ? ctx.livetokens - ctx.linelive + ctx.writeaheadstep : LONG_MIN;
  };
  nextlook();
  std::vector<ExpansionWalk>& walks = ctx.walks;
  if (!ctx.frontwriter || ctx.indirective || walks.empty()) return;
  std::size_t deepest = 0;
  if (walks.size() > 1 && walks[1].started && walks[1].events == ctx.rescanevents)
    while (deepest + 1 < walks.size() && walks[deepest + 1].started) ++deepest;
  if (ctx.written == 0) {
    for (std::size_t i = 0; i <= deepest; ++i) {
      PPToken* first = *walks[i].head;
      if (first == **walks[i].at) continue;
      if (first->code == kBackHash) {
        ctx.writeahead = LONG_MAX;  // the line is a directive: it stays whole
        return;
      }
      break;
    }
  }
  const PPToken* name0 = **walks[0].at;  // the line's name whose expansion is being made
  const char* ws = nullptr;
  std::uint32_t wslen = 0;
  for (std::size_t i = 0; i <= deepest; ++i) {
    ExpansionWalk& w = walks[i];
    PPToken* name = **w.at;
    bool inherits = i > 0 && !*w.started;  // its first token will take the white space from above
    PPToken* first = *w.head;
    if (first == name) {
      if (!inherits) {
        ws = name->ws;
        wslen = name->wslen;
      }
      continue;
    }
    if (inherits) {
      first->ws = ws;
      first->wslen = wslen;
    }
    for (std::size_t k = 1; k <= i; ++k) *walks[k].started = true;
    PPToken* last = first;
    long count = 1;
    for (; last->next != name; ++count) last = last->next;
    if (i > 0)
      for (PPToken* t = first;; t = t->next) {
        t->line = name0->line;
        t->column = name0->column;
        if (t == last) break;
      }
    last->next = nullptr;
    *w.head = name;
    *w.at = w.head;
    ctx.written += count;
    ctx.aheadtotal += count;
    ctx.frontwriter(first);
    ws = name->ws;
    wslen = name->wslen;
  }
  nextlook();
}

// One pass of expansion over the list at `slot`. `end` receives the slot after the list's last
// token when the pass reaches it, or null.
//
// A pass after one that changed the list is needed only where that pass may have left
// something to do: a name whose call it could not complete, a predefined name, a pass given
// up early. Each of these counts in `ctx.rescanevents`; a pass that met none of them, itself or
// in the expansions inside it, leaves every name either expanded, marked never to expand, or
// no macro, so that the next pass would neither change the list nor mark a name.
//
// `started` marks the first pass over a macro's expansion, whose front may be written ahead
// (see writeahead): it is set when the expansion's first token went.
bool rescan(CpContext& ctx, PPToken** slot, int mode, PPToken*** end, long since = 0, bool* started = nullptr) {
  if (mode == 0) enablemacros(ctx);
  bool any = false;
  PPToken** p = slot;
  WalkScope walk(ctx, slot, &p, started);
  if (end) *end = nullptr;
  while (*p) {
    PPToken* t = *p;
    if (t->code != kIdent) {
      p = &t->next;
      continue;
    }
    // A name with a macro (as looked up already) is no predefined name.
    bool knownmacro = t->looked == ctx.macros.generation() && t->macro;
    if (int kind = knownmacro ? 0 : isbuiltin(t->chars())) {
      ++ctx.rescanevents;
      PPToken* made = expandbuiltin(ctx, p, kind, mode);
      if (made != t) any = true;
      p = &made->next;
      continue;
    }
    Macro* m = t->noexpand ? nullptr : macroof(ctx, t);
    if (m && toolarge(ctx)) {
      ++ctx.rescanevents;
      return any;
    }
    if (!m) {
      p = &t->next;
      continue;
    }
    // Mode 3 skips a macro expanded within the rescans of the expansion being rescanned (its
    // serial is above `since`); that bounds the passes by the number of macros.
    if ((m->state & mode & kDisabled) || (mode == 3 && (m->state & kExpanded) && m->run->expandedat > since)) {
      t->noexpand = true;
      p = &t->next;
      continue;
    }
    if (ctx.livetokens - ctx.linelive >= ctx.writeahead) writeahead(ctx);
    m->used = true;
    if (mode == 0 && !ctx.indirective && (m->nparams != 0 || codeof(t->next) == kLParen)) completecall(ctx, t);
    CallFrame frame(ctx);
    std::vector<PPToken*>& args = frame.call.args;
    if (m->nparams != 0) {
      CallResult r = collectargs(ctx, *m, t, args);
      if (r != CallResult::ok) ++ctx.rescanevents;
      if (r == CallResult::notcall) {
        p = &t->next;
        continue;
      }
      if (r == CallResult::stop) return any;
    }
    PPToken* expansion = bodytokens(ctx, *m);
    std::vector<int>& uses = frame.call.uses;
    uses.assign(args.size(), 0);
    if (paramsleft(ctx, *m, &expansion, args, uses) && m->nparams > 0) {
      for (PPToken*& a : args) rescan(ctx, &a, 1, nullptr);
      for (PPToken** q = &expansion; *q;) {
        if ((*q)->code == kParam) {
          std::uint32_t i = (*q)->len;
          PPToken** end = nullptr;
          PPToken* copy = nullptr;
          if (toolarge(ctx)) copy = nullptr;
          else if (--uses[i] == 0) copy = takeargument(ctx, std::exchange(args[i], nullptr), &end);
          else copy = copytokens(ctx, args[i], &end);
          q = replacetoken(ctx, q, copy, false, end);
        } else {
          q = &(*q)->next;
        }
      }
    }
    for (PPToken* a : args) freepptokens(ctx, a);
    m->state = kDisabled;
    // A list of no names and no parameters (a number, say) leaves a rescan nothing to do.
    const MacroRun& run = *m->run;
    bool plain = !run.names && run.params == 0 && !run.hashes;
    if (!plain) completefromline(ctx, expansion, t);
    if (!m->active) {
      m->active = true;
      ctx.activelist.push_back(m);
    }
    PPToken** last = nullptr;
    long events = ctx.rescanevents;
    long began = ++ctx.expansionserial;
    bool started = false;
    for (bool again = !plain && rescan(ctx, &expansion, 1, &last, 0, &started); again && ctx.rescanevents != events;) {
      events = ctx.rescanevents;
      again = rescan(ctx, &expansion, 3, &last, began);
    }
    m->state = kExpanded;
    m->run->expandedat = ++ctx.expansionserial;
    p = replacetoken(ctx, p, expansion, mode == 0, last, started);
    if (mode == 0) enablemacros(ctx);
    any = true;
  }
  if (end) *end = p;
  return any;
}

}  // namespace

bool expandmacros(CpContext& ctx, PPToken** slot, int mode) { return rescan(ctx, slot, mode, nullptr); }

}  // namespace cp05
