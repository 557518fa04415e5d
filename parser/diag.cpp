// The reporter of every error and warning of the pass, in the native form
// (#error cp05 f.c:12(4+5) text) or the GNU form (f.c:12:4: text).
//
// A text that begins with 'W' and a digit is a warning of that level, shown when the level set
// by -w is not above the digit and made an error by -ck. After an error, a second diagnostic
// at the same position is dropped: the same line and column, or without a column the same
// line while a parser token is current. The hundredth error ends the pass.
#include "parser/context.h"
#include "support/options.h"
#include "support/process.h"

namespace cp05 {

namespace {

// Errors after which the pass gives up.
constexpr int kMaxErrors = 100;

const char* kindword(bool iserror) { return iserror ? "error" : "warning"; }

}  // namespace

void report(CpContext& ctx, const std::string& message, bool warnable);

std::string diagnofile(const CpContext& ctx, const std::string& name, bool iserror) {
  char buf[64];
  if (ctx.opt.ge) {
    std::snprintf(buf, sizeof buf, ":1:1:%s ", iserror ? "" : " warning:");
    return name + buf;
  }
  return std::string("#") + kindword(iserror) + " " + support::progname() + " " + name + ":0 ";
}

void report(CpContext& ctx, const std::string& message, bool warnable) {
  std::string text = message;
  bool iserror = true;
  if (warnable && text.size() >= 2 && text[0] == 'W' && text[1] >= '0' && text[1] <= '9') {
    int level = text[1] - '0';
    text.erase(0, 2);
    if (ctx.warnlevel == 0) return;
    if (ctx.warnlevel > 0) {
      if (level < ctx.warnlevel) return;
      iserror = false;
    }
  }
  std::string prefix;
  char buf[96];
  if (ctx.files.empty()) {
    prefix = diagnofile(ctx, ctx.sourcename, iserror);
  } else {
    const Token* t = ctx.lex.current();
    bool hascolumn = t && t->code != 0;
    long line = hascolumn ? t->line : curline(ctx);
    const std::string& file = curfile(ctx);
    if (hascolumn) {
      long column = t->column;
      if (ctx.errors && line == ctx.lastline && column == ctx.lastcolumn) return;
      if (ctx.opt.ge) {
        std::snprintf(buf, sizeof buf, ":%ld:%ld:%s ", line, column, iserror ? "" : " warning:");
        prefix = file + buf;
      } else {
        prefix = std::string("#") + kindword(iserror) + " " + support::progname() + " " + file;
        if (t->length >= 2) std::snprintf(buf, sizeof buf, ":%ld(%ld+%u) ", line, column, static_cast<unsigned>(t->length));
        else std::snprintf(buf, sizeof buf, ":%ld(%ld) ", line, column);
        prefix += buf;
      }
      ctx.lastcolumn = column;
    } else {
      if (t && ctx.errors && line == ctx.lastline) return;
      if (ctx.opt.ge) {
        std::snprintf(buf, sizeof buf, ":%ld:1:%s ", line, iserror ? "" : " warning:");
        prefix = file + buf;
      } else {
        std::snprintf(buf, sizeof buf, ":%ld ", line);
        prefix = std::string("#") + kindword(iserror) + " " + support::progname() + " " + file + buf;
      }
    }
    ctx.lastline = line;
  }
  diagline(ctx, prefix + text + "\n");
  if (iserror && ++ctx.errors == kMaxErrors) {
    // Beyond this the messages tell nothing more (a file that is no C, a runaway): the pass
    // ends, with the same prefix once more.
    diagline(ctx, prefix + cpmsg(CpMsg::toomanyerrors, std::to_string(kMaxErrors)) + "\n");
    support::stop(1);
  }
}

void diagtext(CpContext& ctx, const std::string& text) { report(ctx, text, true); }

void diagline(CpContext& ctx, const std::string& line) {
  ++ctx.diagcount;
  if (ctx.errfile.isopen())
    ctx.errfile.write(line);
  else
    std::fputs(line.c_str(), ctx.err);
}

void diagerror(CpContext& ctx, const std::string& text) { report(ctx, text, false); }

void diagmsg(CpContext& ctx, CpMsg message, std::string_view argument) { report(ctx, cpmsg(message, argument), true); }

}  // namespace cp05
