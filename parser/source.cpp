// Source input: the open files, physical and logical lines, and the cutting of a logical line
// into preprocessing tokens.
//
// A file is read whole when it is opened and delivered physical line by physical line; a
// '\r' before a '\n' is dropped, so CR LF files splice and count lines as LF files do. A
// logical line is built in the one line buffer: trigraphs are replaced in place and a
// backslash before the newline joins the next physical line. A second logical line can be
// appended behind the first (macro calls and comments that run on), so tokens of both stay
// valid together. Each token keeps the white space before it, which the -e writer copies.
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <iterator>

#include "parser/context.h"
#include "support/process.h"

namespace cp05 {

namespace {

// Reads a whole file from the in-memory set or the disk; anything but a regular file counts
// as missing (a device would be read for ever).
bool readwhole(CpContext& ctx, const std::string& name, support::BigString& data) {
  if (auto it = ctx.memfiles.find(name); it != ctx.memfiles.end()) {
    data.assign(it->second);
    return true;
  }
  if (!ctx.diskfiles || name.empty()) return false;
  return support::readregularfile(name, data);
}

// Adds a name to the dependency line, breaking the line before column 78.
void adddependency(CpContext& ctx, const std::string& name) {
  for (const SourceFile& f : ctx.files)
    if (f.name == name) return;
  std::string shown = name;
  if (ctx.opt.xp)
    if (std::size_t sep = support::lastpathsep(name); sep != std::string::npos) shown = name.substr(sep + 1);
  int width = static_cast<int>(shown.size()) + 1;
  ctx.mdcolumn += width;
  if (ctx.mdcolumn > 78) {
    ctx.out.write(" \\\n");
    ctx.mdcolumn = width;
  }
  if (shown.find(' ') != std::string::npos) {
    ctx.out.print(" \"%s\"", shown.c_str());
    ctx.mdcolumn += 2;
  } else {
    ctx.out.print(" %s", shown.c_str());
  }
}

// The next physical line of the current file (at most `room` - 1 characters) into `to`;
// returns its length, or -1 at the end of input. Ends files and pops the include stack.
long readsrcline(CpContext& ctx, char* to, std::size_t room) {
  while (!ctx.stack.empty()) {
    OpenFile& f = ctx.stack.back();
    if (f.pos < f.data.size()) {
      if (f.firstline && static_cast<unsigned char>(f.data[0]) == kScrambled) {
        // A scrambled source is never shown as text: with -e or line information the pass
        // ends, with status 1 (status 2 would tell the driver to give up every file).
        if (ctx.opt.e || ctx.opt.l) {
          diagmsg(ctx, CpMsg::encrypted);
          support::stop(1);
        }
        f.data.assign(descramble(std::string_view(f.data).substr(1)));
        f.firstline = false;
        continue;
      }
      f.firstline = false;
      std::size_t limit = room > 0 ? room - 1 : 0;
      const char* start = f.data.data() + f.pos;
      std::size_t avail = f.data.size() - f.pos;
      const char* nl = static_cast<const char*>(std::memchr(start, '\n', std::min(avail, limit + 1)));
      std::size_t take = nl ? static_cast<std::size_t>(nl - start) + 1 : std::min(avail, limit);
      bool cut = take > limit || (!nl && take == limit && take < avail);
      if (take > limit) take = limit;
      std::size_t length = take;
      std::memcpy(to, start, take);
      f.pos += take;
      // A line longer than the room: what fits is read, and the rest is read as the next
      // lines (a comment it closes is closed). It is still the one line it is: counted and
      // reported once, so that the lines after it keep their numbers. A rest of nothing but
      // the line's end is no line.
      bool restisend = false;
      if (cut) {
        std::string_view rest(f.data.data() + f.pos, f.data.size() - f.pos);
        std::size_t end = rest.starts_with("\r\n") ? 2 : rest.starts_with('\n') ? 1 : 0;
        f.pos += end;
        restisend = end > 0;
      }
      // A CR before the newline is dropped (and one before a newline left for the next read).
      if (length >= 2 && to[length - 1] == '\n' && to[length - 2] == '\r') {
        to[length - 2] = '\n';
        --length;
      } else if (!cut && length >= 1 && to[length - 1] == '\r' && f.pos < f.data.size() && f.data[f.pos] == '\n') {
        to[length - 1] = '\n';
        ++f.pos;
      }
      if (!f.midline) {
        ++f.file->lines;
        if (ctx.lineset) ++ctx.linenumber;
        ctx.longreported = false;
      }
      f.midline = cut && !restisend;
      return static_cast<long>(length);
    }
    if (ctx.incomment) {
      diagmsg(ctx, CpMsg::unclosedcomment);
      ctx.incomment = false;
    }
    guardended(ctx, f);
    // The source file stays current after its end, for the position of the end of input.
    if (ctx.stack.size() == 1) return -1;
    // The buffer of a file read to its end takes the next file (headers come one after
    // another): its pages are in use already.
    ctx.sparefile = std::move(ctx.stack.back().data);
    ctx.stack.pop_back();
  }
  return -1;
}

constexpr bool isidentstart(char c) { return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isdigitc(char c) { return c >= '0' && c <= '9'; }
// The characters of an identifier, as a table: the scan of every name and number asks it.
constexpr auto kIdentChars = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = isidentstart(static_cast<char>(c)) || isdigitc(static_cast<char>(c));
  return table;
}();
bool isidentchar(char c) { return kIdentChars[static_cast<unsigned char>(c)]; }
constexpr auto kSpaceChars = [] {
  std::array<bool, 256> table{};
  for (char c : {' ', '\t', '\n', '\v', '\f', '\r'}) table[static_cast<unsigned char>(c)] = true;
  return table;
}();
bool isspacec(char c) { return kSpaceChars[static_cast<unsigned char>(c)]; }
// What ends a run of characters that a scan for comments and quotes passes over.
constexpr auto kScanStops = [] {
  std::array<bool, 256> table{};
  for (char c : {'"', '\'', '/'}) table[static_cast<unsigned char>(c)] = true;
  return table;
}();
// The "*/" that closes a comment in [p, end), or null.
const char* commentclose(const char* p, const char* end) {
  for (const char* q = p; q + 1 < end;) {
    q = static_cast<const char*>(std::memchr(q, '*', static_cast<std::size_t>(end - 1 - q)));
    if (!q) return nullptr;
    if (q[1] == '/') return q;
    ++q;
  }
  return nullptr;
}
bool isoctal(char c) { return c >= '0' && c <= '7'; }
bool ishex(char c) { return isdigitc(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

// The scrambling of sources: each byte is XORed with the next value of a byte sequence that
// starts at 0x5A and steps by x * 5 + 0x3B. Scrambling and descrambling are the same walk.
std::string descramble(std::string_view bytes) {
  std::string out(bytes);
  unsigned key = 0x5A;
  for (char& c : out) {
    c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
    key = (key * 5 + 0x3B) & 0xFF;
  }
  return out;
}

std::string scramble(std::string_view text) { return static_cast<char>(kScrambled) + descramble(text); }

namespace {

// Whether `path` names a file that is open (being read) now.
bool isopen(const CpContext& ctx, const std::string& path) {
  for (const OpenFile& f : ctx.stack)
    if (f.file->name == path) return true;
  for (const OpenFile& f : ctx.stack)
    if (support::samefile(f.file->name, path)) return true;
  return false;
}

// The stack depth at which the unwinding after a refusal at the depth limit ends: where the
// outermost file of the recursion lies, the first open copy of the refused file or of a file
// open twice (none when no file is open twice: nothing to unwind).
std::optional<std::size_t> unwinddepth(const CpContext& ctx, const std::string& path) {
  for (std::size_t i = 0; i < ctx.stack.size(); ++i) {
    const std::string& name = ctx.stack[i].file->name;
    if (name == path || support::samefile(name, path)) return i;
    for (std::size_t j = i + 1; j < ctx.stack.size(); ++j)
      if (ctx.stack[j].file->name == name) return i;
  }
  return std::nullopt;
}

}  // namespace

bool opensource(CpContext& ctx, const std::string& name, bool search) {
  // A header that includes itself is opened again at each level, up to a depth at which the
  // system would refuse a further file; the refusal ("#include nested too deeply") stands in
  // for the system's and the levels unwind. While they unwind (until the outermost file of the
  // recursion ends), an #include of a file that is open already is refused without a word: a
  // header that includes itself twice would otherwise go down again from every level on its
  // way back, doubling the work with each level.
  if (ctx.unwindto && ctx.stack.size() <= *ctx.unwindto) ctx.unwindto.reset();
  support::BigString data = std::move(ctx.sparefile);
  std::string found = name;
  // A guarded header found where it was found before, while its macro is defined, is not read.
  const GuardRecord* guarded = nullptr;
  auto take = [&](const std::string& path) { return (guarded = skippable(ctx, path)) || readwhole(ctx, path, data); };
  bool ok = take(name);
  if (!ok && search && !name.empty() && !support::ispathsep(name[0])) {
    for (const std::string& dir : ctx.includepath) {
      if (dir.size() + 1 + name.size() >= 511) {
        diagmsg(ctx, CpMsg::pathtoolong, std::string_view(dir).substr(0, 40));
        continue;
      }
      std::string path = dir + support::nativesep() + name;
      if (take(path)) {
        ok = true;
        found = path;
        break;
      }
    }
  }
  if (!ok) {
    diagmsg(ctx, CpMsg::cantopen, name);
    return false;
  }
  if (ctx.stack.size() >= kMaxIncludeDepth || (ctx.unwindto && isopen(ctx, found))) {
    if (!ctx.unwindto) {
      diagmsg(ctx, CpMsg::includetoodeep, name);
      ctx.unwindto = unwinddepth(ctx, found);
    }
    ctx.sparefile = std::move(data);
    return false;
  }
  // No output may take the place of a file the run reads. An error file that would is dropped
  // at once: the messages go to the error stream from then on, those it held first. A path is
  // looked at once (a header included before every function would have the outputs' files
  // looked up each time).
  auto [checked, first] = ctx.checkedinputs.try_emplace(found, false);
  if (first) {
    ctx.out.addinput(found);
    if (ctx.errfile.is(found)) {
      ctx.errfile.discard();
      std::fputs(ctx.errfile.messages().c_str(), ctx.err);
    }
    checked->second = ctx.out.is(found) || (ctx.opt.errfile && support::samefile(*ctx.opt.errfile, found));
  }
  if (checked->second) diagmsg(ctx, CpMsg::overwritesinput, ctx.out.is(found) ? ctx.out.target() : *ctx.opt.errfile);
  if (ctx.opt.md) adddependency(ctx, found);
  if (guarded) {
    // What reading it would do: its lines counted (a #line number counts on with them), and
    // under -e the text of its lines outside its group written.
    ctx.files.push_back({found, guarded->lines});
    if (ctx.lineset) ctx.linenumber += guarded->lines;
    ctx.guardtext += guarded->text;
    ++ctx.guardskips;
    ctx.sparefile = std::move(data);
    return true;
  }
  ctx.files.push_back({found, 0});
  ctx.stack.push_back({&ctx.files.back(), std::move(data), 0, true});
  return true;
}

bool readlogline(CpContext& ctx, bool append) {
  std::size_t start = 0;
  if (!append) {
    ctx.linefull = false;
    ctx.linepool.clear();
    ctx.linetokens = 0;
    ctx.linelive = ctx.livetokens;
    ctx.written = 0;
    ctx.writeahead = ctx.writeaheadstep ? ctx.writeaheadstep : LONG_MIN;
    ctx.toolarge = false;
    ctx.toolargereported = false;
  } else {
    // A line that fills the buffer takes no more: reported once (a physical line cut at the
    // end of the buffer was reported already), and nothing is appended (a macro call that
    // needs more stays unexpanded, macros.cpp).
    start = ctx.lineend;
    if (start + 2 >= kLineBuffer) {
      if (!ctx.linefull && !ctx.longreported) diagmsg(ctx, CpMsg::linetoolong);
      ctx.linefull = true;
      return false;
    }
  }
  ctx.physstarts.clear();
  if (ctx.endofinput) return false;
  char* buf = ctx.linebuf.get();
  std::size_t end = start;
  std::size_t room = kLineBuffer - 1 - start;
  bool toolong = false;
  for (;;) {
    long got = room >= 2 ? readsrcline(ctx, buf + end, room) : -1;
    if (got < 0) {
      if (room < 2) {
        toolong = true;
        break;
      }
      ctx.endofinput = true;
      if (end == start) return false;
      break;
    }
    if (ctx.physstarts.size() < kMaxLineStarts) ctx.physstarts.push_back(end);
    std::size_t length = static_cast<std::size_t>(got);
    if (length == 0 || buf[end + length - 1] != '\n') buf[end + length++] = '\n';
    // Trigraphs, in place, left to right (a line without a '?' has none).
    static constexpr char kFrom[] = "(/)'<!>-=", kTo[] = "[\\]^{|}~#";
    std::size_t w = std::memchr(buf + end, '?', length) ? end : end + length;
    for (std::size_t r = w; r < end + length; ++r) {
      if (buf[r] == '?' && r + 2 < end + length && buf[r + 1] == '?') {
        if (const char* at = std::strchr(kFrom, buf[r + 2]); at && *at) {
          buf[w++] = kTo[at - kFrom];
          r += 2;
          continue;
        }
      }
      buf[w++] = buf[r];
    }
    room -= length;
    room += end + length - w;
    end = w;
    if (room == 0) {
      toolong = true;
      break;
    }
    if (end - start >= 2 && buf[end - 1] == '\n' && buf[end - 2] == '\\') {
      end -= 2;
      room += 2;
      continue;
    }
    break;
  }
  ctx.linestart = start;
  ctx.lineend = end;
  if (toolong) {
    if (!ctx.linefull && !ctx.longreported) diagmsg(ctx, CpMsg::linetoolong);
    ctx.longreported = true;
    if (append) ctx.linefull = true;
  } else if (end - start > kLogicalLineMax && !ctx.longreported) {
    diagmsg(ctx, CpMsg::loglinetoolong);
  }
  return true;
}

std::string_view logline(const CpContext& ctx) {
  return {ctx.linebuf.get() + ctx.linestart, ctx.lineend - ctx.linestart};
}

const char* TextPool::keep(std::string_view text) {
  std::size_t need = text.size() + 1;
  while (block_ < blocks_.size() && used_ + need > blocks_[block_].size) {
    ++block_;
    used_ = 0;
  }
  if (block_ == blocks_.size()) blocks_.push_back({std::make_unique<char[]>(std::max<std::size_t>(need, 4096)), std::max<std::size_t>(need, 4096)});
  char* at = blocks_[block_].chars.get() + used_;
  std::memcpy(at, text.data(), text.size());
  at[text.size()] = '\0';
  used_ += need;
  return at;
}

PPToken* moretokens(CpContext& ctx) {
  constexpr std::size_t kBlock = 1024;
  ctx.tokenblocks.emplace_back(new PPToken[kBlock]);
  PPToken* block = ctx.tokenblocks.back().get();
  for (std::size_t i = 0; i + 1 < kBlock; ++i) block[i].next = &block[i + 1];
  ctx.freetokens = block;
  return block;
}

void freepptokens(CpContext& ctx, PPToken* list) {
  if (!list) return;
  PPToken* last = list;
  long count = 1;
  for (; last->next; ++count) last = last->next;
  last->next = ctx.freetokens;
  ctx.freetokens = list;
  ctx.livetokens -= count;
}

const char* linetext(CpContext& ctx, std::string_view text) {
  return ctx.linepool.keep(text);
}

namespace {

// What keeps a #define's replacement list from staying one text token: what the tokenizer
// reports or carries to the next line (quotes, comments) and what it reads in another way
// (a backslash).
constexpr auto kDefineTextStops = [] {
  std::array<bool, 256> table{};
  for (char c : {'"', '\'', '/', '\\'}) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

// Where the replacement list of a #define line begins, when it can stay one text token: the
// line is '#', "define", the name and a parameter list in plain characters (blanks between
// them, no comment), and the list holds no quote, comment or backslash and is not empty.
const char* definetextat(const char* p, const char* end) {
  auto blanks = [&] {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
  };
  blanks();
  if (p == end || *p++ != '#') return nullptr;
  blanks();
  if (static_cast<std::size_t>(end - p) < 7 || std::string_view(p, 6) != "define") return nullptr;
  p += 6;
  if (*p != ' ' && *p != '\t') return nullptr;
  blanks();
  if (p == end || !isidentstart(*p)) return nullptr;
  while (p < end && isidentchar(*p)) ++p;
  if (p < end && *p == '(') {
    while (p < end && *p != ')' && !kDefineTextStops[static_cast<unsigned char>(*p)]) ++p;
    if (p == end || *p != ')') return nullptr;
    ++p;
  }
  blanks();
  const char* text = p;
  while (p < end && !kDefineTextStops[static_cast<unsigned char>(*p)]) ++p;
  if (p != end) return nullptr;
  while (p > text && isspacec(p[-1])) --p;
  return p > text ? text : nullptr;
}

PPToken* tokenize(CpContext& ctx, const char* text, std::size_t length, bool positions, bool report,
                  bool definetext) {
  PPToken* head = nullptr;
  PPToken** tail = &head;
  const char* p = text;
  const char* end = text + length;
  const char* linebase = ctx.linebuf.get();
  bool active = groupactive(ctx);
  bool asmcomments = false;
  if (ctx.asmflag) {
    const char* q = p;
    while (q < end && isspacec(*q)) ++q;
    asmcomments = q == end || *q != '#';
  }
  bool slashcomments = !ctx.opt.sa || ctx.opt.c99;
  long line = curline(ctx);
  const char* textat = definetext && !ctx.asmflag && !ctx.incomment ? definetextat(p, end) : nullptr;
  // The positions: a line of one physical line has one start.
  bool inbuffer = positions && text >= linebase && text <= linebase + kLineBuffer;
  bool onestart = ctx.physstarts.size() <= 1;
  std::size_t firststart = ctx.physstarts.empty() ? ctx.linestart : ctx.physstarts.front();
  bool hasstart = !ctx.physstarts.empty();
  bool comment = ctx.incomment;  // stored back at the end of the line
  for (;;) {
    const char* ws = p;
    // White space and comments.
    for (;;) {
      if (comment) {
        const char* close = commentclose(p, end);
        if (!close) {
          p = end;
          break;
        }
        p = close + 2;
        comment = false;
        continue;
      }
      if (p == end) break;
      if (isspacec(*p)) {
        ++p;
      } else if (*p == '/' && p + 1 < end && p[1] == '*') {
        comment = true;
        p += 2;
      } else if ((*p == '/' && p + 1 < end && p[1] == '/' && slashcomments) || (*p == ';' && asmcomments)) {
        p = end;
      } else {
        break;
      }
    }
    PPToken* t = newpptoken(ctx);
    t->ws = ws;
    t->wslen = static_cast<std::uint32_t>(p - ws);
    t->text = p;
    *tail = t;
    tail = &t->next;
    if (inbuffer) {
      std::size_t offset = static_cast<std::size_t>(p - linebase);
      long later = 0;
      std::size_t base = firststart;
      if (!onestart) {
        for (std::size_t s : ctx.physstarts) {
          if (s > offset) ++later;
          else base = s;
        }
      } else if (hasstart && base > offset) {
        later = 1;
      }
      t->line = line - later;
      t->column = static_cast<std::uint32_t>(offset - base);
    } else {
      t->line = line;
    }
    if (p == end) {
      ctx.incomment = comment;
      t->code = kEol;
      return head;
    }
    if (p == textat) {
      // Up to the blanks before the newline.
      const char* q = end;
      while (isspacec(q[-1])) --q;
      t->code = kDefineText;
      t->len = static_cast<std::uint32_t>(q - p);
      p = q;
      continue;
    }
    const char* s = p;
    char c = *p;
    if (isdigitc(c) || (c == '.' && p + 1 < end && isdigitc(p[1]))) {
      bool hex = c == '0' && p + 1 < end && (p[1] == 'x' || p[1] == 'X');
      ++p;
      while (p < end) {
        char d = *p;
        if ((d == '+' || d == '-') && (p[-1] == 'e' || p[-1] == 'E')) {
          if (hex && !ctx.opt.sa) break;
          ++p;
        } else if (isidentchar(d) || d == '.') {
          ++p;
        } else {
          break;
        }
      }
      t->code = kNumber;
    } else if (c == '\'' || c == '"' || (c == 'L' && p + 1 < end && (p[1] == '\'' || p[1] == '"'))) {
      if (c == 'L') ++p;
      char quote = *p++;
      bool closed = false;
      while (p < end && *p != '\n') {
        if (*p == quote) {
          ++p;
          closed = true;
          break;
        }
        if (*p == '\\' && p + 1 < end && p[1] != '\n') {
          ++p;
          if (isoctal(*p)) {
            for (int i = 0; i < 3 && p < end && isoctal(*p); ++i) ++p;
          } else if (*p == 'x') {
            ++p;
            while (p < end && ishex(*p)) ++p;
          } else if (std::strchr("\"'?\\abfnrtv", *p)) {
            ++p;
          }
          continue;
        }
        ++p;
      }
      if (!closed && !ctx.asmflag && active && report) diagmsg(ctx, CpMsg::unbalanced, std::string(1, quote));
      t->code = quote == '"' ? kString : kCharConst;
    } else if (isidentstart(c)) {
      // A name ends before the end of the text: its last character, or the one after it,
      // is a newline or a NUL.
      while (isidentchar(*p)) ++p;
      t->code = kIdent;
    } else if (c == '\\' && p + 1 < end && p[1] == '#') {
      p += 2;
      t->code = kBackHash;
    } else {
      t->code = kOther;
      ++p;
      if (static_cast<unsigned char>(c) < 128) {
        for (std::uint8_t row : kPunctuatorIndex.rows[static_cast<unsigned char>(c)]) {
          if (row == 0xFF) break;
          const Punctuator& punct = kPunctuators[row];
          if (punct.text.size() > static_cast<std::size_t>(end - s)) continue;
          if (std::string_view(s, punct.text.size()) == punct.text) {
            t->code = punct.code;
            p = s + punct.text.size();
            break;
          }
        }
      }
    }
    t->len = static_cast<std::uint32_t>(p - s);
  }
}

}  // namespace

PPToken* tokenizeline(CpContext& ctx, const char* text, std::size_t length, bool positions, bool report) {
  return tokenize(ctx, text, length, positions, report, false);
}

PPToken* tokenizelogline(CpContext& ctx) {
  std::string_view line = logline(ctx);
  return tokenize(ctx, line.data(), line.size(), true, true, true);
}

void splitdefinetext(CpContext& ctx, PPToken* list) {
  for (PPToken** at = &list; *at; at = &(*at)->next) {
    PPToken* whole = *at;
    if (whole->code != kDefineText) continue;
    // The text holds no comment, so no state carries over; its last token ends before the
    // blank or newline that follows it in the line.
    PPToken* made = tokenizeline(ctx, whole->text, whole->len, false);
    PPToken** last = &made;
    while ((*last)->code != kEol) {
      (*last)->line = whole->line;
      (*last)->column = whole->column;
      last = &(*last)->next;
    }
    freepptokens(ctx, *last);
    made->ws = whole->ws;
    made->wslen = whole->wslen;
    *last = whole->next;
    *at = made;
    whole->next = nullptr;
    freepptokens(ctx, whole);
    return;
  }
}

long curline(const CpContext& ctx) {
  if (ctx.lex.mode == LexMode::replay && ctx.replayed) return ctx.replayed->token.line;
  if (ctx.lineset) return ctx.linenumber;
  return ctx.stack.empty() ? (ctx.files.empty() ? 0 : ctx.files.back().lines) : ctx.stack.back().file->lines;
}

const std::string& curfile(const CpContext& ctx) {
  if (ctx.lex.mode == LexMode::replay && ctx.replayed) return ctx.replayed->file;
  if (ctx.linefile) return *ctx.linefile;
  if (!ctx.stack.empty()) return ctx.stack.back().file->name;
  return ctx.files.empty() ? ctx.sourcename : ctx.files.back().name;
}

bool groupactive(const CpContext& ctx) { return ctx.conds.empty() || ctx.conds.back().taken; }

// A line of a group not compiled yields nothing but the comment state it leaves, and the
// conditional directives among such lines. This scan follows the tokenizer's rules for
// comments and quotes (a quote outside a comment begins a string or character constant, which
// ends at its closing quote or at the end of the line; a backslash takes the character after
// it) without making tokens. A directive whose comment runs on to the next line (the
// directive would take that line in) and the conditional directives are left to the tokenizer.
bool unreadline(CpContext& ctx, std::string_view line) {
  if (groupactive(ctx) || ctx.asmflag) return false;
  bool slashcomments = !ctx.opt.sa || ctx.opt.c99;
  bool comment = ctx.incomment;
  const char* p = line.data();
  const char* end = p + line.size();
  // Past white space and comments to the next token (or the end).
  auto blanks = [&] {
    for (;;) {
      if (comment) {
        const char* close = commentclose(p, end);
        if (!close) {
          p = end;
          return;
        }
        p = close + 2;
        comment = false;
        continue;
      }
      if (p == end) return;
      if (isspacec(*p)) ++p;
      else if (*p == '/' && p + 1 < end && p[1] == '*') comment = true, p += 2;
      else if (*p == '/' && p + 1 < end && p[1] == '/' && slashcomments) p = end;
      else return;
    }
  };
  blanks();
  bool directive = p < end && *p == '#';
  if (directive) {
    ++p;
    blanks();
    const char* name = p;
    while (p < end && isidentchar(*p)) ++p;
    std::string_view word(name, static_cast<std::size_t>(p - name));
    for (std::string_view conditional : {"if", "ifdef", "ifndef", "elif", "else", "endif"})
      if (word == conditional) return false;
  }
  while (p < end) {
    blanks();
    while (p < end && !kScanStops[static_cast<unsigned char>(*p)]) ++p;
    if (p == end) break;
    char c = *p++;
    if (c == '/') {
      --p;
      if (p + 1 < end && (p[1] == '*' || (p[1] == '/' && slashcomments))) continue;  // a comment: blanks()
      ++p;
      continue;
    }
    while (p < end && *p != '\n') {
      if (*p == c) {
        ++p;
        break;
      }
      p += *p == '\\' && p + 1 < end && p[1] != '\n' ? 2 : 1;
    }
  }
  if (directive && comment) return false;
  ctx.incomment = comment;
  return true;
}

}  // namespace cp05

namespace cp05 {

bool appendline(CpContext& ctx, PPToken** eolslot) {
  PPToken* eol = *eolslot;
  if (!readlogline(ctx, true)) return false;
  std::string_view line = logline(ctx);
  PPToken* more = tokenizeline(ctx, line.data(), line.size(), true);
  // The appended line lies right behind the first in the buffer: the end-of-line token's
  // white space (its newline) and that of the first new token join.
  if (eol->ws + eol->wslen == more->ws) {
    more->ws = eol->ws;
    more->wslen += eol->wslen;
  }
  *eolslot = more;
  eol->next = nullptr;
  freepptokens(ctx, eol);
  return true;
}

}  // namespace cp05
