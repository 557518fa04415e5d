// Source input: the main source, the -h header and included files, read line by line, with
// macro and repeat expansions stacked on top, and C source lines inserted into the listing.
//
// Each open file or expansion is an input frame; `nextline` takes the next line from the top
// frame and resumes the one below when it ends. A physical line longer than 511 characters
// arrives as several lines. Files are looked up as named, then along the include path. With
// -md the first pass writes each file opened, as a make dependency, on standard output.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#if defined(__unix__)
#define HC05_MAP_SOURCES 1
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "asm/context.h"
#include "asm/messages.h"
#include "asm/outputs.h"
#include "objfile/objfile.h"
#include "support/process.h"

namespace ca05 {

namespace {

void unmapfile(const char* data, std::size_t size) {
#if defined(HC05_MAP_SOURCES)
  ::munmap(const_cast<char*>(data), size);
#else
  (void)data;
  (void)size;
#endif
}

}  // namespace

SourceText::~SourceText() {
  if (mapped_) unmapfile(data_, size_);
}

namespace {

constexpr std::size_t kLineMax = 511;
constexpr std::size_t kPathMax = 511;
constexpr std::size_t kMaxNesting = 200;

// Maps a regular file of `size` bytes read-only; null where it cannot be mapped.
const char* mapfile(const std::string& path, std::size_t& size) {
#if defined(HC05_MAP_SOURCES)
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  void* p = MAP_FAILED;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    size = static_cast<std::size_t>(st.st_size);
    p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  }
  ::close(fd);
  return p == MAP_FAILED ? nullptr : static_cast<const char*>(p);
#else
  (void)path;
  (void)size;
  return nullptr;
#endif
}

// Reads a file that cannot be mapped; its buffer lives on this function's stack alone.
[[gnu::noinline]] bool readfile(const std::string& path, std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  // A file of known size is read in one piece, without the growing copies of appending.
  if (std::fseek(f, 0, SEEK_END) == 0) {
    long size = std::ftell(f);
    if (size > 0) text.reserve(static_cast<std::size_t>(size));
    std::rewind(f);
  }
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  return !failed;
}

bool readtext(AsmContext& ctx, const std::string& path, std::shared_ptr<const SourceText>& shared) {
  // Every pass reads the same files: each is read from its source once per assembly.
  if (auto cached = ctx.filecache.find(path); cached != ctx.filecache.end()) {
    shared = cached->second;
    return true;
  }
  std::string text;
  auto mem = ctx.memfiles.find(path);
  if (mem != ctx.memfiles.end()) {
    text = mem->second;
  } else {
    if (!ctx.diskfiles || support::pathkind(path) != support::PathKind::file) return false;
    // A file without carriage returns is used where it lies in the file cache.
    std::size_t size = 0;
    if (const char* mapped = mapfile(path, size)) {
      if (!std::memchr(mapped, '\r', size)) {
        shared = std::make_shared<const SourceText>(mapped, size);
        ctx.filecache[path] = shared;
        return true;
      }
      text.assign(mapped, size);
      unmapfile(mapped, size);
    } else if (!readfile(path, text)) {
      return false;
    }
  }
  // Text mode: a carriage return before a newline is dropped.
  if (text.find('\r') != std::string::npos) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
      if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    text.swap(out);
  }
  shared = std::make_shared<const SourceText>(std::move(text));
  ctx.filecache[path] = shared;
  return true;
}

void dependency(AsmContext& ctx, const std::string& name) {
  std::string item = name.find(' ') != std::string::npos ? " \"" + name + "\"" : " " + name;
  if (ctx.mdcolumn + static_cast<int>(item.size()) > 78) {
    std::fputs(" \\\n", stdout);
    ctx.mdcolumn = 0;
  }
  std::fputs(item.c_str(), stdout);
  ctx.mdcolumn += static_cast<int>(item.size());
}

void beginline(AsmContext& ctx) {
  ctx.linebytes.clear();
  ctx.linecycles = -1;
  ctx.lineaddr = ctx.cur->address();
  ctx.linesection = ctx.cur;
  ctx.lineshowaddr = false;
  ctx.linevalue = false;
  ctx.lineerror = false;
  ctx.linewarning.clear();
  ctx.skippast = false;
  ctx.lineexpanded = false;
}

SourceFile* currentfile(AsmContext& ctx) {
  for (auto it = ctx.inputs.rbegin(); it != ctx.inputs.rend(); ++it)
    if (it->record) return it->record;
  return nullptr;
}

// The next pending C line of `.source`, formatted as a listing comment. C lines keep at most
// 501 characters.
bool sourceline(AsmContext& ctx) {
  char buffer[502];
  while (ctx.cfile && ctx.cwant <= ctx.clast) {
    if (!std::fgets(buffer, sizeof buffer, ctx.cfile)) {
      ctx.cwant = ctx.clast + 1;
      return false;
    }
    std::string text = buffer;
    if (text.empty() || text.back() != '\n') {
      int c;
      while ((c = std::fgetc(ctx.cfile)) != EOF && c != '\n') {}
      text += '\n';
    }
    ++ctx.cfileline;
    if (ctx.cfileline < ctx.cwant) continue;
    std::string number = std::to_string(ctx.cfileline);
    ctx.line = (number.size() >= 6 ? ";" : "; ") + number + " " + text;
    ++ctx.cwant;
    ++ctx.clines;
    return true;
  }
  return false;
}

}  // namespace

std::string displayname(const AsmContext& ctx, const std::string& name) {
  if (!ctx.opt.xp) return name;
  std::size_t sep = support::lastpathsep(name);
  return sep == std::string::npos ? name : name.substr(sep + 1);
}

bool opensource(AsmContext& ctx, const std::string& name, bool report) {
  std::shared_ptr<const SourceText> text;
  std::string found = name;
  bool ok = readtext(ctx, name, text);
  if (!ok && !name.empty() && name[0] != '\\') {
    for (const std::string& dir : ctx.includepath) {
      std::string path = dir + support::nativesep() + name;
      if (path.size() >= kPathMax) {
        seterror(ctx, asmmsg(AsmMsg::pathtoolong, std::string_view(dir).substr(0, 40)), true);
        continue;
      }
      if (readtext(ctx, path, text)) {
        ok = true;
        found = path;
        break;
      }
    }
  }
  if (!ok) {
    if (report) seterror(ctx, asmmsg(AsmMsg::cantopen, name), true);
    return false;
  }
  if (ctx.inputs.size() >= kMaxNesting) {
    // A file that includes itself would go on at every level below: the source is given up.
    seterror(ctx, asmmsg(AsmText::includenesting), true);
    ctx.runaway = true;
    return false;
  }
  SourceFile* record = nullptr;
  for (SourceFile& f : ctx.files)
    if (f.name == found) record = &f;
  if (!record) {
    ctx.files.push_back({found, 0, &*ctx.filenames.insert(found).first});
    record = &ctx.files.back();
    if (ctx.opt.md && ctx.passno == 1) dependency(ctx, found);
    readingfile(ctx, found, false);
  }
  record->line = 0;
  InputFrame f;
  f.kind = 'F';
  f.record = record;
  f.text = std::move(text);
  ctx.inputs.push_back(std::move(f));
  return true;
}

void resetinput(AsmContext& ctx) {
  ctx.inputs.clear();
  ctx.conds.clear();
  ctx.capture = Capture::none;
  ctx.capturebody.reset();
  ctx.globalline = 0;
  if (ctx.cfile) std::fclose(ctx.cfile);
  ctx.cfile = nullptr;
  ctx.cfilename.clear();
  ctx.cprevfirst = ctx.cprevlast = -1;
  ctx.cwant = 1;
  ctx.clast = 0;
  ctx.clines = 0;
}

bool nextline(AsmContext& ctx) {
  if (ctx.runaway) return false;  // given up: too many errors, or nesting without end
  if (ctx.globalline >= ctx.maxlines) {
    // A runaway repeat or include chain: end the pass with an error rather than run on.
    if (ctx.globalline == ctx.maxlines) {
      ctx.runaway = true;
      beginline(ctx);
      seterror(ctx, asmmsg(AsmText::toomanylines), true);
      reportline(ctx, false);
      ++ctx.globalline;
    }
    return false;
  }
  for (;;) {
    beginline(ctx);
    if (ctx.cfile && sourceline(ctx)) {
      ++ctx.globalline;
      return true;
    }
    if (ctx.inputs.empty()) return false;
    InputFrame& top = ctx.inputs.back();
    if (top.expansion) {
      if (!expansionline(ctx)) continue;
      ++ctx.globalline;
      ctx.linefile = currentfile(ctx);
      ctx.linenumber = ctx.linefile ? ctx.linefile->line : 0;
      ctx.lineexpanded = true;
      return true;
    }
    if (top.ended || top.pos >= top.text->size()) {
      ctx.inputs.pop_back();
      continue;
    }
    std::string_view text = top.text->view();
    std::size_t start = top.pos, end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    if (end - start > kLineMax) end = start + kLineMax;
    ctx.line.assign(text.substr(start, end - start));
    top.pos = end;
    ++top.record->line;
    ++ctx.globalline;
    ctx.linefile = top.record;
    ctx.linenumber = top.record->line;
    return true;
  }
}

// include-statement = ("include" | "#include") (string | name | "<" name ">")
void doinclude(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  std::string name;
  if (!readstring(ctx, name)) {
    name.assign(unquotedrest(ctx));
    if (name.size() >= 2 && name.front() == '<' && name.back() == '>') name = name.substr(1, name.size() - 2);
  }
  if (name.empty()) {
    seterror(ctx, asmmsg(AsmMsg::missingstring));
    return;
  }
  ++ctx.scope;
  opensource(ctx, name, true);
}

void doend(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  for (auto it = ctx.inputs.rbegin(); it != ctx.inputs.rend(); ++it) {
    if (it->record) {
      it->ended = true;
      break;
    }
  }
}

// source-statement = ".source" string   (string = file ":" first ["-" last])
void dosource(AsmContext& ctx, const DirectiveRow&, const std::string&) {
  std::string text;
  if (!readstring(ctx, text)) {
    seterror(ctx, asmmsg(AsmText::badsourcedirective));
    skiprest(ctx);
    return;
  }
  std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) {
    seterror(ctx, asmmsg(AsmText::badsourcedirective));
    return;
  }
  std::string file = text.substr(0, colon);
  // line-range = digits ["-" digits], and nothing after it
  auto number = [](const char*& p, long& value) {
    if (!isdigitc(*p)) return false;
    value = 0;
    for (; isdigitc(*p); ++p) value = value > 99999999 ? value : value * 10 + (*p - '0');
    return true;
  };
  const char* p = text.c_str() + colon + 1;
  long first = 0, last = 0;
  bool ok = number(p, first);
  last = first;
  if (ok && *p == '-') ok = number(++p, last);
  if (!ok || *p != '\0') {
    seterror(ctx, asmmsg(AsmText::badsourcedirective));
    return;
  }
  if (ctx.quiet) {
    // What a source reads: the C source that the listing pass would open for this line.
    bool read = ctx.opt.l && linelistable(ctx) && ctx.diskfiles && support::pathkind(file) == support::PathKind::file;
    if (read && std::find(ctx.csources.begin(), ctx.csources.end(), file) == ctx.csources.end()) ctx.csources.push_back(file);
    return;
  }
  if (!linelisted(ctx)) return;
  if (first == ctx.cprevfirst && last == ctx.cprevlast && file == ctx.cfilename) return;
  if (file != ctx.cfilename || !ctx.cfile) {
    if (ctx.cfile) std::fclose(ctx.cfile);
    // Only a regular file: a device would deliver lines for ever, a directory none.
    bool regular = ctx.diskfiles && support::pathkind(file) == support::PathKind::file;
    ctx.cfile = regular ? std::fopen(file.c_str(), "r") : nullptr;
    ctx.cfilename = file;
    ctx.cfileline = 0;
    if (!ctx.cfile) {
      // The listing shows the code alone: a C source that is not there (a #line naming a
      // file of another machine) is no fault of the program.
      setwarning(ctx, asmmsg(AsmText::cantopensource, {file}));
      return;
    }
    if (std::find(ctx.csources.begin(), ctx.csources.end(), file) == ctx.csources.end()) readingfile(ctx, file, true);
    if (!ctx.listing) {
      // Refused: the file is an output of this run.
      std::fclose(ctx.cfile);
      ctx.cfile = nullptr;
      return;
    }
  }
  if (first <= ctx.cfileline) {
    std::rewind(ctx.cfile);
    ctx.cfileline = 0;
  }
  ctx.cprevfirst = first;
  ctx.cprevlast = last;
  ctx.cwant = first;
  ctx.clast = last;
}

}  // namespace ca05
