// Preprocessor directives and the preprocessed output of -e.
//
// Every logical line passes `dodirective`: a directive line is executed (14 directives, one
// table), the lines of skipped groups are dropped, #asm block lines become assembly text, and
// any other line is macro-expanded. Conditional groups form a stack of CondFrames; a handler
// runs in skipped groups too, where only the conditional directives act, to keep the nesting.
// `writepreproc` writes the filtered lines as text, each token with the white space before it.
#include <cctype>
#include <cstring>
#include <optional>
#include <utility>

#include "parser/context.h"

namespace cp05 {

namespace {

using Handler = void (*)(CpContext&, PPToken* name);

bool isident(const PPToken* t, std::string_view text) { return t->code == kIdent && t->chars() == text; }

// The tokens after a directive's operands must be the end of line under -sa.
void checkend(CpContext& ctx, const PPToken* t) {
  if (ctx.opt.sa && t->code != kEol) diagmsg(ctx, CpMsg::unexpectedtoken);
}

bool definedname(CpContext& ctx, std::string_view name) { return isbuiltin(name) || findmacro(ctx, name); }

void pushcond(CpContext& ctx, char state, bool taken) { ctx.conds.push_back({curfile(ctx), curline(ctx), state, taken}); }

// The operands of #if and #elif as the expression parser reads them: without -sa, sizeof with
// its parenthesised operand stays, and so does the name of an enumeration member, which the
// parser reads as the constant it is in any expression: its value with its type, negative
// values and unsigned ones alike (a number token cannot spell a sign, nor say that 40000 is an
// unsigned short); every other identifier is 0; the end of line is ';'.
void ifoperands(CpContext& ctx, PPToken* t) {
  for (; t; t = t->next) {
    if (t->code == kEol) {
      t->code = kSemi;
      t->text = ";";
      t->len = 1;
      break;
    }
    if (t->code != kIdent) continue;
    if (!ctx.opt.sa && t->chars() == "sizeof" && t->next->code == kLParen) {
      int depth = 0;
      for (PPToken* u = t->next; u->code != kEol; u = u->next) {
        if (u->code == kLParen) ++depth;
        else if (u->code == kRParen && --depth == 0) {
          t = u;
          break;
        }
        t = u;
      }
      continue;
    }
    if (!ctx.opt.sa && isenummember(ctx, t->chars())) continue;
    t->text = "0";
    t->len = 1;
    t->code = kNumber;
  }
}

// Evaluates the operands of #if or #elif; `elif` selects the messages.
bool ifcondition(CpContext& ctx, PPToken* name, bool elif) {
  expandmacros(ctx, &name->next, 0);
  ifoperands(ctx, name->next);
  settokensource(ctx, name->next);
  std::int32_t value = 0;
  bool ok = ifexpression(ctx, value);
  int left = endtokensource(ctx);
  if (!ok) {
    diagmsg(ctx, elif ? CpMsg::badelifexpr : CpMsg::badifexpr);
    return false;
  }
  if (left != kSemi) diagmsg(ctx, elif ? CpMsg::incompleteelif : CpMsg::incompleteif);
  return value != 0;
}

// #if expression
void doif(CpContext& ctx, PPToken* name) {
  if (!groupactive(ctx)) return pushcond(ctx, 'i', false);
  bool taken = ifcondition(ctx, name, false);
  pushcond(ctx, 'I', taken);
}

// #ifdef name / #ifndef name
void ifdefined(CpContext& ctx, PPToken* name, bool wanted, CpMsg bad) {
  if (!groupactive(ctx)) return pushcond(ctx, 'i', false);
  PPToken* t = name->next;
  if (t->code != kIdent) {
    diagmsg(ctx, bad);
    return pushcond(ctx, 'I', false);
  }
  checkend(ctx, t->next);
  pushcond(ctx, 'I', definedname(ctx, t->chars()) == wanted);
}

void doifdef(CpContext& ctx, PPToken* name) { ifdefined(ctx, name, true, CpMsg::badifdef); }
void doifndef(CpContext& ctx, PPToken* name) { ifdefined(ctx, name, false, CpMsg::badifndef); }

// #elif expression
void doelif(CpContext& ctx, PPToken* name) {
  guardswitched(ctx);
  if (ctx.conds.empty() || ctx.conds.back().state == 'E' || ctx.conds.back().state == 'e')
    return diagmsg(ctx, CpMsg::badelse);
  CondFrame& c = ctx.conds.back();
  c.file = curfile(ctx);
  c.line = curline(ctx);
  if (c.state != 'I') return;
  if (c.taken) {
    c.taken = false;
    c.state = 'i';
    return;
  }
  bool taken = ifcondition(ctx, name, true);
  ctx.conds.back().taken = taken;
}

// #else
void doelse(CpContext& ctx, PPToken* name) {
  guardswitched(ctx);
  checkend(ctx, name->next);
  if (ctx.conds.empty() || ctx.conds.back().state == 'E' || ctx.conds.back().state == 'e')
    return diagmsg(ctx, CpMsg::badelse);
  CondFrame& c = ctx.conds.back();
  c.file = curfile(ctx);
  c.line = curline(ctx);
  if (c.state == 'I') {
    c.state = 'E';
    c.taken = !c.taken;
  } else {
    c.state = 'e';
  }
}

// #endif
void doendif(CpContext& ctx, PPToken* name) {
  checkend(ctx, name->next);
  if (ctx.conds.empty()) return diagmsg(ctx, CpMsg::badendif);
  ctx.conds.pop_back();
}

// #include "name" | #include <name> | #include macro-text
void doinclude(CpContext& ctx, PPToken* name) {
  if (!groupactive(ctx)) return;
  if (name->next->code != kLt && name->next->code != kString) expandmacros(ctx, &name->next, 0);
  PPToken* t = name->next;
  std::string file;
  if (t->code == kString) {
    std::string_view text = t->chars();
    if (text.size() >= 2 && text[0] == 'L') text.remove_prefix(1);
    file = text.substr(1, text.size() >= 2 && text.back() == '"' ? text.size() - 2 : text.size() - 1);
  } else if (t->code == kLt) {
    for (t = t->next; t->code != kGt; t = t->next) {
      if (t->code == kEol) return diagmsg(ctx, CpMsg::missinggt);
      file += t->chars();
    }
  } else {
    return diagmsg(ctx, CpMsg::badinclude);
  }
  if (file.empty()) return diagmsg(ctx, CpMsg::missingfilename);
  std::size_t depth = ctx.stack.size();
  if (opensource(ctx, file, true) && ctx.stack.size() > depth) watchguard(ctx);
}

// Defines `name` from the tokens that follow it, or checks a redefinition.
void definefrom(CpContext& ctx, PPToken* name) {
  std::string_view text = name->chars();
  if (text == "defined" || isbuiltin(text)) return diagmsg(ctx, CpMsg::cantredefine, text);
  std::uint32_t hash = MacroTable::hashof(text);
  Macro* old = ctx.macros.find(text, hash);
  if (!old) {
    definemacro(ctx, text, name->next, hash);
    return;
  }
  splitdefinetext(ctx, name);
  if (!samedefinition(ctx, *old, name->next)) diagmsg(ctx, CpMsg::cantredefine, text);
}

// #define name replacement | #define name(params) replacement
void dodefine(CpContext& ctx, PPToken* name) {
  if (!groupactive(ctx)) return;
  if (name->next->code != kIdent) return diagmsg(ctx, CpMsg::baddefine);
  definefrom(ctx, name->next);
}

// #undef name
void doundef(CpContext& ctx, PPToken* name) {
  if (!groupactive(ctx)) return;
  PPToken* t = name->next;
  if (t->code != kIdent) return diagmsg(ctx, CpMsg::badundef);
  checkend(ctx, t->next);
  if (t->chars() == "defined" || isbuiltin(t->chars())) return diagmsg(ctx, CpMsg::cantundef, t->chars());
  undefmacro(ctx, t->chars());
}

// #line number ["file"]
void doline(CpContext& ctx, PPToken* name) {
  if (!groupactive(ctx)) return;
  expandmacros(ctx, &name->next, 0);
  PPToken* t = name->next;
  if (t->code == kEol) return diagmsg(ctx, CpMsg::missinglinenumber);
  Token value;
  if (t->code == kNumber) convnumber(ctx, value, *t);
  if (t->code != kNumber || value.code < kIntConst || value.code > kULongConst)
    return diagmsg(ctx, CpMsg::invalidlinenumber);
  ctx.linenumber = static_cast<long>(static_cast<std::uint32_t>(value.value)) - 1;
  ctx.lineset = true;
  t = t->next;
  if (t->code == kEol) return;
  if (t->code != kString) return diagmsg(ctx, CpMsg::stringexpected);
  std::string file = convstring(ctx, t->chars());
  if (file != curfile(ctx)) ctx.linefile = file;
}

// The characters of the tokens after `from`, with the white space between them.
std::string jointext(const PPToken* t) {
  std::string text;
  for (bool first = true; t && t->code != kEol; t = t->next, first = false) {
    if (!first) text += t->space();
    text += t->chars();
  }
  return text;
}

// #error text
void doerror(CpContext& ctx, PPToken* name) {
  if (!groupactive(ctx)) return;
  diagerror(ctx, jointext(name->next));
}

// #asm
void doasm(CpContext& ctx, PPToken*) {
  if (!groupactive(ctx)) return;
  if (ctx.asmflag) return diagmsg(ctx, CpMsg::badasm);
  ctx.asmflag = 1;
}

// #endasm
void doendasm(CpContext& ctx, PPToken*) {
  if (!groupactive(ctx)) return;
  if (!ctx.asmflag) return diagmsg(ctx, CpMsg::badendasm);
  ctx.asmflag = 0;
}

// Runs a pragma's own parser over the rest of the line (its end read as ';').
bool pragmaparse(CpContext& ctx, PPToken* word, bool (*parser)(CpContext&)) {
  PPToken* t = word->next;
  while (t->code != kEol) t = t->next;
  t->code = kSemi;
  settokensource(ctx, word->next);
  bool ok = parser(ctx);
  int left = endtokensource(ctx);
  return ok && left == kSemi;
}

// #pragma space ... | asm | endasm | section ... | message text | attribute ...
void dopragma(CpContext& ctx, PPToken* name) {
  if (!groupactive(ctx)) return;
  PPToken* word = name->next;
  if (word->code != kIdent) return;
  std::string_view w = word->chars();
  if (w == "space") {
    if (!pragmaparse(ctx, word, spacepragma)) diagmsg(ctx, CpMsg::badspacepragma);
  } else if (w == "asm") {
    doasm(ctx, word);
  } else if (w == "endasm") {
    doendasm(ctx, word);
  } else if (w == "section") {
    if (!pragmaparse(ctx, word, sectionpragma)) diagmsg(ctx, CpMsg::badsectionpragma);
    else if (infunction(ctx)) diagmsg(ctx, CpMsg::misplacedsection);
  } else if (w == "message") {
    expandmacros(ctx, &word->next, 0);
    std::fflush(stdout);
    diagline(ctx, "#message " + jointext(word->next) + "\n");
  } else if (w == "attribute") {
    if (!pragmaparse(ctx, word, attributepragma)) diagmsg(ctx, CpMsg::badattributepragma);
  }
}

struct DirectiveRow {
  std::string_view name;
  Handler handler;
};

const DirectiveRow kDirectives[] = {
    {"if", doif},
    {"asm", doasm},
    {"else", doelse},
    {"elif", doelif},
    {"line", doline},
    {"endif", doendif},
    {"error", doerror},
    {"undef", doundef},
    {"ifdef", doifdef},
    {"define", dodefine},
    {"endasm", doendasm},
    {"ifndef", doifndef},
    {"pragma", dopragma},
    {"include", doinclude},
};
static_assert(std::size(kDirectives) == 14);

// A line that begins with '#': executes the directive; returns the line itself only for a
// pragma that -e passes through.
PPToken* directive(CpContext& ctx, PPToken* list) {
  PPToken* name = list->next;
  bool active = groupactive(ctx);
  if (name->code == kIdent) {
    // A comment that starts on the line and runs on belongs to the directive.
    PPToken** last = &list;
    while (ctx.incomment) {
      while ((*last)->next) last = &(*last)->next;
      if (!appendline(ctx, last)) break;
    }
    const DirectiveRow* row = nullptr;
    for (const DirectiveRow& r : kDirectives)
      if (r.name == name->chars()) {
        row = &r;
        break;
      }
    if (!row) {
      if (active) diagmsg(ctx, CpMsg::baddirective, name->chars());
    } else if (ctx.opt.e && row->handler == dopragma && active &&
               !(name->next->code == kIdent && (isident(name->next, "asm") || isident(name->next, "endasm")))) {
      return list;
    } else {
      ctx.indirective = true;
      row->handler(ctx, name);
      ctx.indirective = false;
    }
  } else if (name->code != kEol && active) {
    diagmsg(ctx, CpMsg::badsyntax);
  }
  freepptokens(ctx, list);
  return nullptr;
}

// Writes `text` with every backslash doubled.
std::string doubledbackslashes(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\\') out += c;
  }
  return out;
}

// Copies `n` characters to `to`; returns the end of the copy. Most are a few characters
// long, which a loop copies faster than a call.
char* put(char* to, const char* from, std::size_t n) {
  if (n > 16) {
    std::memcpy(to, from, n);
    return to + n;
  }
  while (n--) *to++ = *from++;
  return to;
}

// Appends the tokens of an expanded line to `text` as written, each with the white space
// before it, a newline before a token that begins past column 2048 (assembly text aside:
// with `asmtext` every token but an end of line is that, as the line will be marked);
// gives the tokens back and returns the column after them.
long writeplain(CpContext& ctx, std::string& text, PPToken* list, long column, bool asmtext) {
  std::size_t room = 0;
  PPToken* last = list;
  long count = 0;
  for (PPToken* t = list; t; t = t->next, ++count) {
    room += t->wslen + t->len + 1;
    last = t;
  }
  std::size_t start = text.size();
  text.resize(start + room);
  char* w = text.data() + start;
  for (const PPToken* t = list; t; t = t->next) {
    if (t->code == kEol && t->len == 0) {
      w = put(w, t->ws, t->wslen);
      column = 0;
      continue;
    }
    // Any other token, "//" made by pasting included.
    if (t->code != kAsmText && !(asmtext && t->code != kEol) && column > 2048) {
      *w++ = '\n';
      column = 0;
    }
    w = put(w, t->ws, t->wslen);
    w = put(w, t->text, t->len);
    column += t->wslen + t->len;
  }
  text.resize(static_cast<std::size_t>(w - text.data()));
  freepptokens(ctx, list, last, count);
  return column;
}

// The text of -e as it is gathered: what runs on from line to line (the output column, the
// line marks of -cr) with the text not yet written. A line's text is written after the
// line's diagnostics, as writing it token by token would; into a file, in pieces of 64 KB or
// more (what a stopped run wrote is removed in any case), and there also while a long
// expansion of the line goes on.
struct PreprocText {
  explicit PreprocText(CpContext& ctx) : ctx(ctx), tofile(ctx.opt.output && !ctx.opt.md) {}

  // Writes the tokens of a list and gives them back (`asmtext`: see writeplain; `ahead`: the
  // front of a line whose expansion goes on).
  void tokens(PPToken* list, bool asmtext, bool ahead = false) {
    if (!ctx.opt.cr) {
      column = writeplain(ctx, text, list, column, asmtext);
      return;
    }
    for (PPToken* t = list; t; t = t->next) {
      // A line mark goes only before the first token of an output line. Before a front
      // written ahead it waits for the end of the line (`settlemark`).
      if (markdue) {
        if (ahead) marklater = {text.size(), t->line};
        else mark(t->line);
        markdue = false;
      }
      if (t->code == kEol && t->len == 0) {
        markdue = true;
        text += '\n';
        ++knownline;
        column = 0;
        continue;
      }
      // Any other token, "//" made by pasting included.
      if (t->code != kAsmText && !(asmtext && t->code != kEol) && column > 2048) {
        text += '\n';
        column = 0;
      }
      if (t->wslen) {
        std::size_t blanks = 0;
        while (blanks < t->wslen && (t->ws[blanks] == ' ' || t->ws[blanks] == '\t')) ++blanks;
        if (blanks) text.append(t->ws, blanks);
        else text += ' ';
        column += blanks ? blanks : 1;
      }
      text += t->chars();
      column += t->len;
    }
    freepptokens(ctx, list);
  }

  // The line mark of an output line, when its line or the file is not the one known.
  void mark(long line) {
    if (line == knownline && curfile(ctx) == knownfile) return;
    knownfile = curfile(ctx);
    text += "#line " + std::to_string(line) + " \"" + doubledbackslashes(knownfile) + "\"\n";
    knownline = line;
  }

  // At the end of a line whose front went ahead: the mark before it, in its place, with the
  // file of the end of the line (a call may have been completed from the lines after the end
  // of a header), as writing the line whole there would make it.
  void settlemark() {
    if (!marklater) return;
    std::string rest = text.substr(marklater->first);
    text.resize(marklater->first);
    mark(marklater->second);
    text += rest;
    marklater.reset();
  }

  // After a line: its text goes out (into a file, once 64 KB are gathered).
  void written() {
    if (tofile && text.size() < 65536) return;
    ctx.out.write(text);
    text.clear();
  }

  // The front of a line written while its expansion goes on: into a file as the text grows;
  // for the standard output it waits for the end of the line and its diagnostics.
  void ahead(PPToken* list) {
    if (ctx.opt.md) return freepptokens(ctx, list);
    tokens(list, ctx.asmflag != 0, true);
    if (tofile && !marklater) written();
  }

  CpContext& ctx;
  const bool tofile;
  std::string text;
  long column = 0;
  bool markdue = true;
  long knownline = -1;
  std::string knownfile;
  std::optional<std::pair<std::size_t, long>> marklater;  // where a waiting mark goes, and its line
};

}  // namespace

namespace {

PPToken* filterline(CpContext& ctx, PPToken* list) {
  if (list->code == kHash) return directive(ctx, list);
  if (!groupactive(ctx)) {
    freepptokens(ctx, list);
    return nullptr;
  }
  if (!ctx.asmflag || ctx.opt.ad) expandmacros(ctx, &list, 0);
  // (A line whose front went to the output ahead did not begin with it.)
  if (ctx.written == 0 && list->code == kBackHash) {
    list->code = kHash;
    list->text += 1;
    list->len -= 1;
    return directive(ctx, list);
  }
  if (ctx.asmflag) {
    for (PPToken* t = list; t; t = t->next)
      if (t->code != kEol) t->code = kAsmText;
    if (ctx.asmflag == 1) {
      list->asmfirst = true;
      ctx.asmflag = 2;
    }
  }
  return list;
}

}  // namespace

PPToken* dodirective(CpContext& ctx, PPToken* list) {
  bool guard = guardlinebefore(ctx, list);
  PPToken* result = filterline(ctx, list);
  if (guard) guardlineafter(ctx);
  return result;
}

void definearg(CpContext& ctx, const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
  if (i == 0 || (i < text.size() && text[i] != '=')) return diagmsg(ctx, CpMsg::badsymboldef);
  std::string definition = i == text.size() ? text + " 1" : text.substr(0, i) + " " + text.substr(i + 1);
  const char* stored = linetext(ctx, definition + "\n");
  PPToken* list = tokenizeline(ctx, stored, definition.size() + 1, false);
  if (list->code == kIdent) definefrom(ctx, list);
  else diagmsg(ctx, CpMsg::badsymboldef);
  freepptokens(ctx, list);
  ctx.linepool.clear();
}

void checkendif(CpContext& ctx) {
  // An #asm block still open at the end would have turned the rest of the file into text.
  if (ctx.asmflag) {
    diagmsg(ctx, CpMsg::missingendasm);
    ctx.asmflag = 0;
  }
  if (ctx.conds.empty()) return;
  const CondFrame& c = ctx.conds.back();
  // Reported at the group's own position, without a column.
  std::optional<std::string> savedfile = ctx.linefile;
  bool savedset = ctx.lineset;
  long savednumber = ctx.linenumber;
  ctx.linefile = c.file;
  ctx.lineset = true;
  ctx.linenumber = c.line;
  int savedcurrent = ctx.lex.cur;
  ctx.lex.cur = -1;
  diagmsg(ctx, CpMsg::missingendif);
  ctx.lex.cur = savedcurrent;
  ctx.linefile = savedfile;
  ctx.lineset = savedset;
  ctx.linenumber = savednumber;
}

void writepreproc(CpContext& ctx) {
  support::OutputFile& out = ctx.out;
  bool asmopen = false;
  PreprocText w(ctx);
  std::string& text = w.text;
  long& column = w.column;
  ctx.frontwriter = [&w](PPToken* list) { w.ahead(list); };
  struct Unhook {
    CpContext& ctx;
    ~Unhook() { ctx.frontwriter = nullptr; }
  } unhook{ctx};
  // No declaration is read: the nodes an #if expression makes serve that line only, and are
  // taken again by the next, so the pools stay the size of one expression.
  ctx.types.keep();
  ctx.exprs.keep();
  while (readlogline(ctx, false)) {
    ctx.types.reset();
    ctx.exprs.reset();
    std::string_view line = logline(ctx);
    if (unreadline(ctx, line)) continue;
    PPToken* list = dodirective(ctx, tokenizelogline(ctx));
    w.settlemark();
    if (ctx.opt.md) {
      freepptokens(ctx, list);
      continue;
    }
    if (ctx.asmflag && !asmopen) {
      text += "#asm\n";
      asmopen = true;
      column = 0;
    } else if (!ctx.asmflag && asmopen) {
      text += "#endasm\n";
      asmopen = false;
      column = 0;
    }
    // A guarded header skipped: what its lines outside its group wrote.
    if (!ctx.guardtext.empty()) {
      text += ctx.guardtext;
      ctx.guardtext.clear();
      column = 0;
    }
    // A line whose tokens all stand as they were read (nothing expanded) is its own text, up
    // to its newline; one shorter than the break column needs no look at its tokens.
    if (!ctx.opt.cr && list) {
      const char* at = list->ws;
      PPToken* t = list;
      long count = 1;
      for (; t->next && t->ws == at && t->text == t->ws + t->wslen; t = t->next, ++count) at = t->text + t->len;
      if (!t->next && t->ws == at && t->code == kEol && t->len == 0 && column + (t->ws + t->wslen - list->ws) <= 2048) {
        text.append(list->ws, static_cast<std::size_t>(t->ws + t->wslen - list->ws));
        column = 0;
        w.written();
        freepptokens(ctx, list, t, count);
        continue;
      }
    }
    if (list) w.tokens(list, false);
    w.written();
  }
  out.write(text);
  if (asmopen) out.write("#endasm\n");
  checkendif(ctx);
}

}  // namespace cp05
