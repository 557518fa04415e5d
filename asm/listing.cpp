// Listing, cross-reference and error reporting.
//
// Errors are latched per line (the first one wins, and only from the second pass on, except
// for the few that must show in the first pass). At the end of the line the error goes into
// the listing when the line is listed, and to the error output ("#error prog file:line\t..."
// or, with -ge, "file:line:1: ..."). The error output of a pass is held until the pass ends:
// a pass that will be repeated because labels moved drops its messages, so only the errors
// of the settled assembly are shown, each once; after a bounded number of errors the source
// is given up. The listing is written in its own pass after the assembly passes (or in the
// last one with -b), with page headers, code bytes, addresses, cycle counts and, with -c, the
// symbol table and cross-reference. A listing that cannot be written fails the source.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "asm/context.h"
#include "asm/messages.h"
#include "asm/outputs.h"
#include "support/options.h"

namespace ca05 {

namespace {

// Errors one source may report before it is given up: past them the messages would bury the
// first ones, and a runaway expansion would repeat one cause without end.
constexpr int kMaxErrors = 100;

bool paging(const AsmContext& ctx) {
  return (ctx.opt.ft || !ctx.prevtitles.empty() || !ctx.titles.empty()) && ctx.plen >= 10;
}

const std::string* applying(const std::vector<AsmContext::TitleMark>& prev, const std::vector<AsmContext::TitleMark>& now,
                            long limit) {
  const auto& marks = prev.empty() ? now : prev;
  const std::string* found = nullptr;
  for (const auto& m : marks)
    if (m.line <= limit) found = &m.text;
  return found;
}

void header(AsmContext& ctx) {
  // Titles are looked up by their line in the pass before, which inserted no C lines.
  long limit = ctx.globalline - ctx.clines + ctx.plen - 6;
  const std::string* title = applying(ctx.prevtitles, ctx.titles, limit);
  const std::string* subtitle = applying(ctx.prevsubtitles, ctx.subtitles, limit);
  int n = static_cast<int>(ctx.source.size());
  std::string out;
  if (title) {
    int w = 80 - (n + 30);
    out = strprintf("%s %-*.*s %s page %d\n", ctx.date.c_str(), w, w, title->c_str(), ctx.source.c_str(), ctx.page);
  } else {
    int w = std::max(11, 80 - (n + 10));
    out = strprintf("%-*.*s %s page %d\n", w, w, ctx.date.c_str(), ctx.source.c_str(), ctx.page);
  }
  if (subtitle) out += *subtitle + "\n";
  out += "\n\n";
  ctx.list.write(out);
  ctx.pageline = (title ? 6 : 3) + (subtitle ? 1 : 0);
}

void newline(AsmContext& ctx) {
  if (!paging(ctx)) return;
  if (ctx.page == 0 || ++ctx.pageline > ctx.plen) {
    if (ctx.page > 0) ctx.list.write(ctx.opt.ff ? "\f" : "\n\n");
    ++ctx.page;
    header(ctx);
    ++ctx.pageline;
  }
}

void fillpage(AsmContext& ctx) {
  if (!paging(ctx) || ctx.page == 0) return;
  if (ctx.opt.ff) {
    ctx.pageline = ctx.plen;
    return;
  }
  for (; ctx.pageline < ctx.plen; ++ctx.pageline) ctx.list.put('\n');
}

// The place of a message about the current line: "#error" (or "#warning") with the program,
// file and line, or with -ge file, line and column 1.
std::string errorprefix(AsmContext& ctx, bool warning = false) {
  std::string file = ctx.linefile ? ctx.linefile->name : ctx.source;
  long line = ctx.linenumber;
  if (!ctx.sfilename.empty() && ctx.linefile == ctx.sfilefile) {
    file = ctx.sfilename;
    line = ctx.sfilebase + (ctx.linenumber - ctx.sfileat - 1);
  }
  if (ctx.opt.ge) return strprintf("%s:%ld:1: %s", file.c_str(), line, warning ? "warning: " : "");
  return strprintf("#%s %s %s:%ld\t", warning ? "warning" : "error", support::progname().c_str(), file.c_str(), line);
}

void listsymbols(AsmContext& ctx) {
  std::vector<const AsmSymbol*> syms;
  std::size_t longest = 0;
  for (const AsmSymbol& s : ctx.symbols) {
    if (s.state & (kLocalLabel | kRegister | kAuxLabel)) continue;
    syms.push_back(&s);
    longest = std::max(longest, s.name.size());
  }
  std::sort(syms.begin(), syms.end(), [](const AsmSymbol* a, const AsmSymbol* b) { return a->name < b->name; });
  int width = static_cast<int>(longest) + 2;
  std::string out = "\nSymbol table:\n\n";
  for (const AsmSymbol* s : syms) {
    out += strprintf("%-*.*s ", width, static_cast<int>(s->name.size()), s->name.c_str());
    if (s->state & kLiteral) {
      std::string q = "\"" + *s->text + "\"";
      if (q.size() < 9) q.resize(9, ' ');
      out += q;
    } else {
      out += strprintf("%-10.08x ", static_cast<unsigned>(s->value));
    }
    std::vector<const char*> items;
    bool defined = isdefined(s);
    if (s->line == -1) items.push_back("Multiply");
    else if (!defined) items.push_back("Not Defined");
    if (defined && s->line != -1) items.push_back("Defined");
    if (!(s->flags & objfile::kReferenced)) items.push_back("Not Referenced");
    if (s->flags & objfile::kIndexed) items.push_back("Public");
    if (s->flags & objfile::kZeroPage) items.push_back("Zero Page");
    if (defined && (s->flags & objfile::kAbsolute)) items.push_back("Absolute");
    for (std::size_t i = 0; i < items.size(); ++i) out += std::string(i ? "," : "") + " " + items[i];
    if (!defined || s->line == -1) out += strprintf("\n%*s", width + 6, "***");
    else out += strprintf("\n%*ld", width + 6, static_cast<long>(s->defglobal));
    int inrow = 1;
    static const std::vector<long> kNoRefs;
    // The line of the definition stands in front unless "***" does: then it is one of the
    // references (a symbol defined twice keeps both lines).
    bool defshown = defined && s->line != -1;
    for (long ref : s->refs ? *s->refs : kNoRefs) {
      if (defshown && ref == s->defglobal) continue;
      if (inrow == 10) {
        out += strprintf("\n%*s", width, "");
        inrow = 0;
      }
      out += strprintf("%6ld", ref);
      ++inrow;
    }
    out += "\n";
  }
  ctx.list.write(out);
}

}  // namespace

void seterror(AsmContext& ctx, const std::string& text, bool firstpass) {
  if (ctx.passno == 1 && !firstpass) return;
  if (ctx.lineerror) return;
  ctx.lineerror = true;
  ctx.lineerrortext = text;
}

void setwarning(AsmContext& ctx, const std::string& text) {
  // Once a source: every later line that meets the same trouble would only repeat it.
  std::string key = "warning " + text;
  if (!ctx.reported.insert(key).second) return;
  ctx.passreported.push_back(key);
  ctx.linewarning = text;
}

namespace {

// A warning goes under its line in the listing and to the error output; it is not counted.
void reportwarning(AsmContext& ctx, bool listed) {
  if (ctx.list.isopen() && ctx.listing && listed) ctx.list.write("******** WARNING:  " + ctx.linewarning + "  ********\n");
  ctx.passmessages += errorprefix(ctx, true) + ctx.linewarning + "\n";
  ctx.linewarning.clear();
}

}  // namespace

void reportline(AsmContext& ctx, bool listed, bool hiddenexpansion) {
  if (!ctx.linewarning.empty()) reportwarning(ctx, listed);
  if (!ctx.lineerror) return;
  ctx.lineerror = false;
  const std::string& text = ctx.lineerrortext;
  if (ctx.list.isopen() && ctx.listing) {
    if (hiddenexpansion) {
      std::string line = ctx.line;
      if (line.empty() || line.back() != '\n') line += '\n';
      ctx.list.write(strprintf("%4ld  --- (expanded) --- %s", ctx.opt.c ? ctx.globalline : ctx.linenumber, line.c_str()));
      listed = true;
    }
    if (listed) ctx.list.write("******** ERROR:  " + text + "  ********\n");
  }
  // A line reports its error once over the passes. Lines are told apart by their place in the
  // pass, as several lines of one expansion share a file and line.
  std::string message = errorprefix(ctx) + text + "\n";
  std::string key = std::to_string(ctx.globalline - ctx.clines) + " " + message;
  if (!ctx.reported.insert(key).second) return;
  ctx.passmessages += message;
  ctx.passreported.push_back(key);
  ++ctx.passerrors;
  if (ctx.errors + ctx.passerrors >= kMaxErrors && !ctx.runaway) {
    ctx.passmessages += errorprefix(ctx) + asmmsg(AsmText::toomanyerrors, {std::to_string(kMaxErrors)});
    ++ctx.passerrors;
    ctx.runaway = true;
  }
}

// The error file named by -e (noted as used, so that it is kept), else the standard error.
void writeerror(AsmContext& ctx, const std::string& text) {
  if (ctx.quiet) return;
  if (ctx.errfile.isopen()) {
    ctx.errfile.write(text);
    ctx.errwritten += text;
    ctx.errfileused = true;
  } else {
    std::fputs(text.c_str(), stderr);
  }
}

void flushpass(AsmContext& ctx, bool repeated) {
  if (repeated) {
    for (const std::string& m : ctx.passreported) ctx.reported.erase(m);
  } else if (!ctx.passmessages.empty()) {
    writeerror(ctx, ctx.passmessages);
    ctx.errors += ctx.passerrors;
  }
  ctx.passmessages.clear();
  ctx.passreported.clear();
  ctx.passerrors = 0;
}

void fileerror(AsmContext& ctx, const std::string& name, const std::string& text) {
  if (ctx.quiet) return;
  std::string prefix = ctx.opt.ge ? strprintf("%s:1 ", name.c_str())
                                  : strprintf("#error %s %s:0 ", support::progname().c_str(), name.c_str());
  std::fputs((prefix + text).c_str(), stderr);
}

bool openerrfile(AsmContext& ctx) {
  if (!ctx.opt.errfile) return true;
  if (!ctx.errfile.openmessages(*ctx.opt.errfile)) {
    std::fputs((asmmsg(AsmMsg::cantcreate, *ctx.opt.errfile) + ": " + ctx.errfile.reason() + "\n").c_str(), stderr);
    return false;
  }
  ctx.errfileused = false;
  return true;
}

// The error file turned out to be a file the run reads: it is left as it is, and the messages
// meant for it go to the error stream, those written so far included.
void droperrfile(AsmContext& ctx) {
  ctx.errfile.discard();
  std::fputs(ctx.errwritten.c_str(), stderr);
  ctx.errwritten.clear();
  ctx.errfileused = false;
}

void closeerrfile(AsmContext& ctx) {
  if (!ctx.errfile.isopen()) return;
  if (!ctx.errfileused) {
    ctx.errfile.abandon();  // nothing to report: no error file, not even an old one
    return;
  }
  if (!ctx.errfile.commit()) {
    // The messages go where they can still be read, and no old file of its name stays to pass
    // for this run's; the run fails.
    std::fputs(ctx.errwritten.c_str(), stderr);
    std::fputs((asmmsg(AsmMsg::cantcreate, *ctx.opt.errfile) + ": " + ctx.errfile.reason() + "\n").c_str(), stderr);
    ctx.errfile.abandon();
    ++ctx.totalerrors;
    return;
  }
  if (ctx.totalerrors) std::fputs(asmmsg(AsmText::errorsreported, {*ctx.opt.errfile}).c_str(), stderr);
}

namespace {

// An output of the listing pass that cannot be created or written fails the source.
void outputfailed(AsmContext& ctx, const std::string& name, const std::string& reason) {
  fileerror(ctx, ctx.source, asmmsg(AsmMsg::cantcreate, name) + ": " + reason + "\n");
  ++ctx.errors;
}

}  // namespace

void openlisting(AsmContext& ctx) {
  ctx.list.discard();
  ctx.listing = false;
  if (ctx.listfailed) return;
  if (overwritesinput(ctx, "listing", ctx.listname) || (ctx.opt.verilog && overwritesinput(ctx, "verilog file", *ctx.opt.verilog))) {
    ctx.listfailed = true;
    ctx.heldlisting = false;
    return;
  }
  if (!ctx.list.open(ctx.listname, false)) {
    outputfailed(ctx, ctx.listname, ctx.list.reason());
    ctx.listfailed = true;
    ctx.heldlisting = false;
    return;
  }
  // With -b every pass after the first writes the listing afresh: so does its cross-reference.
  for (AsmSymbol& sym : ctx.symbols) sym.refs.reset();
  ctx.listing = true;
  ctx.page = 0;
  ctx.pageline = 0;
  if (ctx.opt.verilog && !ctx.verilog.open(*ctx.opt.verilog, false)) outputfailed(ctx, *ctx.opt.verilog, ctx.verilog.reason());
}

// A listing or verilog file is put in place when every write went well; one that failed is
// removed, and fails the source.
void closelisting(AsmContext& ctx) {
  if (ctx.list.isopen()) {
    if (ctx.opt.c) listsymbols(ctx);
    if (paging(ctx) && ctx.page > 0) {
      if (ctx.opt.ff) ctx.list.put('\f');
      else fillpage(ctx);
    }
    if (!ctx.list.commit()) {
      outputfailed(ctx, ctx.listname, ctx.list.reason());
      ctx.list.abandon();
    }
  }
  if (ctx.verilog.isopen() && !ctx.verilog.commit()) {
    outputfailed(ctx, *ctx.opt.verilog, ctx.verilog.reason());
    ctx.verilog.abandon();
  }
  ctx.listing = false;
  ctx.listfailed = false;
}

void listline(AsmContext& ctx) {
  if (!ctx.list.isopen()) return;
  newline(ctx);
  std::string out = strprintf("%4ld  ", ctx.opt.c ? ctx.globalline : ctx.linenumber);
  if (ctx.lineshowaddr && !ctx.linevalue) out += strprintf("%0*lx ", 4, static_cast<unsigned long>(ctx.lineaddr));
  else out += "     ";
  int fields = 0;
  if (ctx.linevalue) {
    std::uint32_t v = static_cast<std::uint32_t>(ctx.linevaluebytes);
    out += strprintf("%02x%02x%02x%02x", v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    fields = 4;
  } else {
    for (std::uint8_t b : ctx.linebytes) {
      if (fields == 6) break;
      out += strprintf("%02x", b);
      ++fields;
    }
  }
  for (; fields < 6; ++fields) out += "  ";
  if (ctx.opt.t) {
    if (ctx.linecycles < 0) out += "      ";
    else if (ctx.linecycles < 10) out += strprintf("  [%d] ", ctx.linecycles);
    else out += strprintf(" [%d] ", ctx.linecycles);
  } else {
    out += "  ";
  }
  out += ctx.line;
  if (ctx.line.empty() || ctx.line.back() != '\n') out += '\n';
  ctx.list.write(out);
}

void listbyte(AsmContext& ctx, std::uint8_t b) {
  if (ctx.linebytes.size() < 40) ctx.linebytes.push_back(b);
}

void addref(AsmContext& ctx, AsmSymbol* sym) {
  if (!ctx.listing || !ctx.opt.c) return;
  if (!sym->refs) sym->refs = std::make_unique<std::vector<long>>();
  if (sym->refs->empty() || sym->refs->back() != ctx.globalline) sym->refs->push_back(ctx.globalline);
}

// list-statement = "list" | "nolist" | "nol"
void dolist(AsmContext& ctx, const DirectiveRow& row, const std::string&) { ctx.liston = row.arg == 0; }

// switch-list-statement = ("clist" | "dlist" | "mlist") ("on" | "off" | "of")
void doswitchlist(AsmContext& ctx, const DirectiveRow& row, const std::string&) {
  Token t = gettoken(ctx);
  bool on;
  if (t.code == Tok::Ident && (t.text == "on" || t.text == "ON")) on = true;
  else if (t.code == Tok::Ident && (t.text == "off" || t.text == "of" || t.text == "OFF" || t.text == "OF")) on = false;
  else {
    seterror(ctx, asmmsg(AsmMsg::syntax));
    return;
  }
  (row.arg == 0 ? ctx.clist : row.arg == 1 ? ctx.dlist : ctx.mlist) = on;
}

void dopage(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  if (!ctx.list.isopen() || !ctx.listing || !ctx.liston || !paging(ctx) || ctx.page == 0) return;
  fillpage(ctx);
}

// plen-statement = "plen" expr
void doplen(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  AsmValue v = evalexpr(ctx);
  if (!v.absolute()) seterror(ctx, asmmsg(AsmMsg::relocnotallowed));
  else ctx.plen = v.value;
}

// spc-statement = "spc" [expr]
void dospc(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  std::int32_t n = 1;
  if (!atend(ctx)) {
    AsmValue v = evalexpr(ctx);
    if (!v.absolute()) {
      seterror(ctx, asmmsg(AsmMsg::relocnotallowed));
      return;
    }
    n = v.value;
  }
  if (!ctx.list.isopen() || !ctx.listing || !ctx.liston) return;
  for (std::int32_t i = 0; i < n && i < 1000; ++i) {
    newline(ctx);
    ctx.list.put('\n');
  }
}

// title-statement = ("title" | "ttl" | "subttl") (string | text up to a comment)
void dotitle(AsmContext& ctx, const DirectiveRow& row, const std::string&) {
  std::string text;
  if (!readstring(ctx, text)) text.assign(unquotedrest(ctx));
  auto& marks = std::string_view(row.name) == "subttl" ? ctx.subtitles : ctx.titles;
  marks.push_back({ctx.globalline - ctx.clines, text});
}

// funa-statement = "funa" name ["," expr] [("+" | "-") expr]
void dofuna(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  Token name = gettoken(ctx);
  if (name.code != Tok::Ident) {
    seterror(ctx, asmmsg(AsmMsg::syntax));
    return;
  }
  std::string text(name.text);
  AsmValue v;
  v.value = static_cast<std::int32_t>(ctx.cur->address());
  if (peektoken(ctx).code == Tok::Comma) {
    gettoken(ctx);
    v = evalexpr(ctx);
  }
  Tok sign = peektoken(ctx).code;
  if (sign == Tok::Plus || sign == Tok::Minus) {
    // The offset is read as a signed term of its own: funa NAME+2 is two past the location.
    AsmValue offset = evalexpr(ctx);
    v.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v.value) + static_cast<std::uint32_t>(offset.value));
  }
  if (ctx.verilog.isopen() && ctx.listing)
    ctx.verilog.write(strprintf("%.*s = 16'h%04x;\n", static_cast<int>(text.size()), text.c_str(), static_cast<unsigned>(v.value) & 0xFFFF));
}

// sfile-statement = ".sfile" string "," expr
void dosfile(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  std::string name;
  ctx.sfilename.clear();
  if (!readstring(ctx, name) || gettoken(ctx).code != Tok::Comma) {
    seterror(ctx, asmmsg(AsmMsg::syntax));
    skiprest(ctx);
    return;
  }
  AsmValue v = evalexpr(ctx);
  if (!v.absolute()) {
    seterror(ctx, asmmsg(AsmMsg::relocnotallowed));
    return;
  }
  ctx.sfilename = name;
  ctx.sfilebase = v.value;
  ctx.sfileat = ctx.linenumber;
  ctx.sfilefile = ctx.linefile;
}

void verilogline(AsmContext& ctx, std::string_view text) {
  if (!ctx.verilog.isopen() || !ctx.listing) return;
  ctx.verilog.write(text);
  if (text.empty() || text.back() != '\n') ctx.verilog.put('\n');
}

std::string datestamp() {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t now = std::time(nullptr);
  std::tm* t = std::localtime(&now);
  if (!t) return "01 Jan 1970 00:00";
  return strprintf("%2d %s %04d %02d:%02d", t->tm_mday, kMonths[t->tm_mon % 12], t->tm_year + 1900, t->tm_hour, t->tm_min);
}

}  // namespace ca05
