// Token dumps: the pass's own input and lexer, driven line by line.
#include "tests/parser/tokendump.h"
#include "tests/parser/scratchfile.h"

#include <cstdio>
#include <cstring>

#include "parser/context.h"
#include "support/options.h"
#include "support/process.h"

namespace cptest {

namespace {

// Turns a source file into text with one line per token, followed by the diagnostics. dumptokens
// opens the file in a context of its own and runs one of two loops: the raw one splits each
// logical line into preprocessing tokens, the other pulls parser tokens up to kEnd and words them
// through describe. Strings, asm text and raw spellings pass through printable, so a newline
// inside a token cannot split its line.
std::string printable(std::string_view text) {
  std::string out;
  // The loop variable is unsigned so that byte 0xE9 counts as 233 and prints as \xe9; a negative
  // char would widen to ffffffe9 and overrun the two digits.
  for (unsigned char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\\') out += "\\\\";
    else if (c < 32 || c >= 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string describe(const cp05::Token& t) {
  using namespace cp05;
  char buf[64];
  switch (t.code) {
    case kIdent: return "ident " + t.name->text;
    case kString: return "string \"" + printable(t.constant->data) + "\"";
    case kAsmText: return "asm \"" + printable(*t.asmtext) + "\"";
    case kIntConst: case kUIntConst: case kLongConst: case kULongConst:
      std::snprintf(buf, sizeof buf, "const %d (%s)", t.value,
                    t.code == kIntConst ? "int" : t.code == kUIntConst ? "unsigned" : t.code == kLongConst ? "long" : "unsigned long");
      return buf;
    case kFloatConst: {
      double value;
      // The constant's data holds the bytes of a host double; copying them out avoids any demand
      // on alignment.
      std::memcpy(&value, t.constant->data.data(), sizeof value);
      std::snprintf(buf, sizeof buf, "float %.9g", value);
      return buf;
    }
    case kEnd: return "end";
    default:
      // The code's distance from kAuto is the index, so kKeywords must keep the order of the
      // codes.
      if (t.code >= kAuto && t.code <= kWhile) return "keyword " + std::string(kKeywords[t.code - kAuto]);
      if (t.code == kBool) return "keyword _Bool";
      for (const Punctuator& p : kPunctuators)
        if (p.code == t.code) return "punct " + std::string(p.text);
      std::snprintf(buf, sizeof buf, "code %d", t.code);
      return buf;
  }
}

}  // namespace

std::string dumptokens(const std::string& file, bool parser, const std::vector<std::string>& options) {
  std::string out;
  std::FILE* diag = testing_support::scratchfile();
  // out and diag live outside the lambda: when opening fails and it returns 1, the diagnostics can
  // still be read below.
  support::runguarded([&] {
    cp05::CpContext ctx;
    ctx.err = diag;
    ctx.sourcename = file;
    for (const std::string& o : options) {
      if (o == "-sa") ctx.opt.sa = 1;
      else if (o == "-c99") ctx.opt.c99 = 1;
      else if (o == "-u") ctx.opt.u = 1;
      else if (o == "-ge") ctx.opt.ge = 1;
    }
    if (!cp05::opensource(ctx, file, false)) return 1;
    char buf[160];
    if (!parser) {
      while (cp05::readlogline(ctx, false)) {
        std::string_view line = cp05::logline(ctx);
        cp05::PPToken* list = cp05::tokenizeline(ctx, line.data(), line.size(), true);
        for (cp05::PPToken* t = list; t; t = t->next) {
          std::snprintf(buf, sizeof buf, "%ld:%u code %d ", t->line, static_cast<unsigned>(t->column), t->code);
          out += buf + ("\"" + printable(t->chars()) + "\"") + " ws \"" + printable(t->space()) + "\"\n";
        }
        cp05::freepptokens(ctx, list);
      }
      return 0;
    }
    for (;;) {
      const cp05::Token& t = cp05::gettoken(ctx);
      std::snprintf(buf, sizeof buf, "%ld:%u len %u ", t.line, static_cast<unsigned>(t.column), static_cast<unsigned>(t.length));
      out += buf + describe(t) + "\n";
      if (t.code == cp05::kEnd) break;
    }
    return 0;
  });
  if (diag) {
    // Writing left the position at the end, and C requires a repositioning between writing and
    // reading one stream.
    std::rewind(diag);
    char chunk[512];
    std::string messages;
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, diag)) > 0;) messages.append(chunk, n);
    std::fclose(diag);
    if (!messages.empty()) out += "-- diagnostics\n" + messages;
  }
  return out;
}

}  // namespace cptest
