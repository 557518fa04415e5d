// co05's frame: the command line, the first reading of the input for page-zero names, the
// table file of jump-table entries, the reading of units between FL: markers, and the writing
// of each optimized unit with the optimizer's own .info entry.
//
// The input is read whole once; both readings walk the same lines. The optimized text is
// gathered and written at the end, so that a run that fails leaves no half-written output.
#include "optimizer/co05.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "optimizer/context.h"
#include "optimizer/messages.h"
#include "support/handoff.h"
#include "support/options.h"
#include "support/process.h"

namespace co05 {

namespace {

constexpr const char* kVersion = "V4.3.2";
constexpr const char* kDate = "29 Apr 2010";
constexpr support::ToolInfo kTool = {"68HC05 Optimizer", "file", kVersion, kDate};

// The longest line read, newline not counted.
constexpr std::size_t kMaxLine = 510;

using OptionRow = support::OptionRow<OptOptions>;
const OptionRow kOptions[] = {
    {"c  keep original lines as comments", &OptOptions::c},
    {"d* disable specific optimizations", &OptOptions::d},
    {"o* output file name", &OptOptions::o},
    {"t* table file name", &OptOptions::t},
    {"v  print efficiency statistics", &OptOptions::v},
};

// Reads a whole file as lines; nothing when it cannot be opened. A line beyond the limit
// stops the run: it is neither cut nor split. So does a NUL byte, which would end the line
// for the assembler and drop what follows it.
std::optional<std::vector<std::string>> readlines(OptContext& ctx, const std::string& name) {
  std::string text;
  if (!support::readregularfile(name, text)) return std::nullopt;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    std::size_t stop = end == std::string::npos ? text.size() : end;
    std::size_t cut = stop > at && text[stop - 1] == '\r' ? stop - 1 : stop;
    if (cut - at > kMaxLine) fatal(ctx, OptMsg::linetoolong, std::to_string(lines.size() + 1) + " of " + name);
    if (std::memchr(text.data() + at, '\0', cut - at)) fatal(ctx, OptMsg::badcharacter, std::to_string(lines.size() + 1) + " of " + name);
    lines.emplace_back(text, at, cut - at);
    at = stop + 1;
  }
  return lines;
}

bool startswith(const std::string& text, std::string_view prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// The signed decimal number of an equate's value from `at` (blanks before it passed), read
// checked: none when it is no number or too large for a long. `at` is left past its digits.
std::optional<long> equatevalue(std::string_view line, std::size_t& at) {
  while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
  bool negative = at < line.size() && line[at] == '-';
  if (at < line.size() && (line[at] == '-' || line[at] == '+')) ++at;
  std::size_t digits = at;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
  std::optional<long> value = decimalnumber(line.substr(digits, at - digits));
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

// The names known to lie in page zero: labels of page-zero sections, xref.b names, and
// equates below 256; and every equate's byte (of "24" or of a bit name's "24:3").
void scanzeropage(OptContext& ctx) {
  bool inzeropage = false;
  std::set<std::string, std::less<>> zerosections;
  for (const std::string& line : ctx.input) {
    if (!line.empty() && line.back() == ':') {
      if (inzeropage) ctx.zeropage.insert(line.substr(0, line.size() - 1));
    } else if (startswith(line, "\txref.b\t")) {
      ctx.zeropage.insert(line.substr(8));
    } else if (line == "\tbsct") {
      inzeropage = true;
    } else if (startswith(line, "\tswitch\t")) {
      std::string section = line.substr(8);
      inzeropage = section == ".bsct" || section == ".ubsct" || zerosections.count(section);
    } else if (startswith(line, "_") && line.find(":\tequ\t") != std::string::npos) {
      std::size_t at = line.find(":\tequ\t");
      std::size_t end = at + 6;
      if (std::optional<long> number = equatevalue(line, end)) {
        if (*number <= 255) ctx.zeropage.insert(line.substr(0, at));
        if (end == line.size() || line[end] == ':') ctx.absolute[line.substr(0, at)] = *number;
      }
    } else if (startswith(line, ".") && line.find(":\tsection") != std::string::npos) {
      std::size_t at = line.find(":\tsection");
      std::string section = line.substr(0, at);
      std::string rest = line.size() > at + 10 ? line.substr(at + 10) : std::string();
      inzeropage = startswith(rest, ".bsct") || startswith(rest, ".ubsct");
      if (inzeropage) zerosections.insert(section);
    }
  }
}

// The names the input defines as labels without making them public: its static functions
// (and any other label of its own). A jump-table entry names a public function of the
// program, so a call of the unit's own function of that name stays a call of its own.
void scanownnames(OptContext& ctx) {
  std::set<std::string, std::less<>> defined, made;
  auto isname = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; };
  for (const std::string& line : ctx.input) {
    if (!line.empty() && (line[0] == '_' || std::isalpha(static_cast<unsigned char>(line[0])))) {
      std::size_t end = 0;
      while (end < line.size() && isname(line[end])) ++end;
      defined.insert(line.substr(0, end));
    } else if (startswith(line, "\txdef\t")) {
      // xdef a,b: each name of the list
      std::string_view rest = std::string_view(line).substr(6);
      rest = rest.substr(0, rest.find(';'));
      for (std::size_t at = 0; at <= rest.size();) {
        std::size_t comma = std::min(rest.find(',', at), rest.size());
        std::string_view name = rest.substr(at, comma - at);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
        if (!name.empty()) made.emplace(name);
        at = comma + 1;
      }
    }
  }
  for (const std::string& name : defined)
    if (!made.count(name)) ctx.ownnames.insert(name);
}

// The table file pairs each entry label with the jump that follows it. A table that cannot be
// read is left out, with a word: the units are still optimized, without its entries.
void readtable(OptContext& ctx) {
  auto lines = readlines(ctx, *ctx.opt.t);
  if (!lines) {
    warning(ctx, OptMsg::cantopentable, *ctx.opt.t);
    return;
  }
  std::optional<std::string> label;
  for (const std::string& text : *lines) {
    Line* line = parseline(ctx, text);
    if (islabel(line)) {
      label = std::string(labelname(line));
    } else if (isinsn(line) && label) {
      ctx.table.push_back({*label, line->text});
      label.reset();
    }
  }
  ctx.pool.clear();
}

void clearunit(OptContext& ctx) {
  ctx.head = ctx.tail = ctx.firstlabel = nullptr;
  for (auto& labels : ctx.marked) labels.clear();
  ctx.pool.clear();
}

// Reads the next unit: the lines before its opening FL: (protected), and its own lines up to
// the closing FL:. Returns the number of lines read.
int readunit(OptContext& ctx) {
  clearunit(ctx);
  bool opened = false;
  Line* lastlabel = nullptr;
  int count = 0;
  for (;;) {
    std::string source;
    if (ctx.pushback) {
      source = std::move(*ctx.pushback);
      ctx.pushback.reset();
    } else if (ctx.position < ctx.input.size()) {
      source = ctx.input[ctx.position++];
    } else {
      return count;
    }
    ++count;
    Line* line = parseline(ctx, source);
    line->source = static_cast<int>(ctx.position);
    if ((line->kind & kText) && (line->kind & kLabelAndText) == kLabelAndText) splitlabel(ctx, line, source);
    if (islabel(line) && (line->text == handoff::kFunctionMark || line->text == handoff::kVolatileMark)) {
      if (line->text == handoff::kVolatileMark) {
        if (ctx.tail) {
          ctx.tail->kind |= kProtected;
          asunknowncode(ctx.tail);
        }
        continue;
      }
      if (opened) return count;
      opened = true;
      continue;
    }
    // What stands before the unit (the function's entry label, top-level #asm text) is left
    // as written, and its labels are entered from code the unit does not hold.
    if ((isinsn(line) || islabel(line)) && !opened) line->kind |= kProtected;
    // Inside it, what cg05 writes of its own is instructions, its labels and directives; a
    // line of #asm text that co05 cannot read (data, a macro) and a label of #asm text are
    // taken as such also where no VL: marks them (cg05 -a): the one as unknown code, the other
    // as a label that code the unit does not hold may jump to.
    if (opened && (line->kind & kText)) asunknowncode(line);
    if (opened && islabel(line) && !handoff::isgeneratedlabel(labelname(line))) line->kind |= kProtected;
    insertafter(ctx, ctx.tail, line);
    if (islabel(line) && opened) {
      if (lastlabel)
        lastlabel->nextlabel = line;
      else
        ctx.firstlabel = line;
      line->prevlabel = lastlabel;
      lastlabel = line;
    }
    if ((line->kind & kText) && ++ctx.textlines == 3) {
      char banner[64];
      std::snprintf(banner, sizeof banner, "; Optimizer %s - %s", kVersion, kDate);
      insertafter(ctx, ctx.tail, parseline(ctx, banner));
    }
  }
}

void putinfo(OptContext& ctx) {
  std::string& out = ctx.output;
  out += "\t.info\n";
  out += "\t.info\t\"" + support::progname() + " " + kVersion + ":\"\n";
  if (ctx.opt.c) out += "\t.info\t\" -c\"\n";
  if (ctx.opt.d) out += "\t.info\t\" -d " + *ctx.opt.d + "\"\n";
  if (ctx.opt.t) out += "\t.info\t\" -t " + *ctx.opt.t + "\"\n";
}

void writeunit(OptContext& ctx) {
  for (Line* line = ctx.head; line; line = line->next) {
    std::string text = linetext(line);
    if (!isinsn(line) && text == "\t.info" && ++ctx.infolines == 2) putinfo(ctx);
    ctx.output += text;
    ctx.output += '\n';
  }
  for (TableEntry& entry : ctx.table)
    if (entry.used && !entry.declared) {
      ctx.output += "\txref.b\t" + entry.label + "\n";
      entry.declared = true;
    }
  clearunit(ctx);
}

// The output is checked before any work and written only once the whole input is optimized,
// through the tools' output file: it never replaces the input or the table file.
void openoutput(OptContext& ctx, const std::string& input) {
  std::vector<std::string> inputs = {input};
  if (ctx.opt.t) inputs.push_back(*ctx.opt.t);
  if (!ctx.outfile.open(*ctx.opt.o, false, inputs))
    fatal(ctx, ctx.outfile.failure() == support::OutputFile::Failure::input ? OptMsg::overwrites : OptMsg::cantcreate,
          *ctx.opt.o);
}

void writeoutput(OptContext& ctx) {
  if (!ctx.opt.o) {
    ctx.out << ctx.output;
    ctx.out.flush();
    if (!ctx.out) {
      ctx.out.clear();
      fatal(ctx, OptMsg::cantwrite, "standard output");
    }
    return;
  }
  ctx.outfile.write(ctx.output);
  if (!ctx.outfile.commit()) {
    bool input = ctx.outfile.failure() == support::OutputFile::Failure::input;
    fatal(ctx, input ? OptMsg::overwrites : OptMsg::cantwrite, input ? *ctx.opt.o : *ctx.opt.o + ": " + ctx.outfile.reason());
  }
}

}  // namespace

int Co05::run(std::vector<std::string> words) {
  support::removeoninterrupt();
  OptContext ctx(out_, err_);
  ctx.restartlabels = restart_;
  const std::string program = words.empty() ? "co05" : words[0];
  auto options = support::bindoptions<OptOptions>(kOptions, ctx.opt);
  support::parseopts(words, kTool, options);
  if (words.empty()) {
    // Options without a file do nothing: the usage, as a run without options gives it.
    std::vector<std::string> help = {program, "-help"};
    support::parseopts(help, kTool, options);
  }
  const std::string& input = words[0];
  ctx.inputname = input;
  auto lines = readlines(ctx, input);
  if (!lines) fatal(ctx, OptMsg::cantopen, input);
  ctx.input = std::move(*lines);
  if (ctx.opt.d) setdisable(ctx, *ctx.opt.d);
  scanzeropage(ctx);
  if (ctx.opt.t) scanownnames(ctx);
  if (ctx.opt.o) openoutput(ctx, input);
  if (ctx.opt.t) readtable(ctx);
  while (readunit(ctx) > 0) {
    optimize(ctx);
    writeunit(ctx);
  }
  if (ctx.opt.v) ctx.err << "opt: " << ctx.destructions << " destructions, " << ctx.modifications << " modifications\n";
  writeoutput(ctx);
  support::oninterrupt(nullptr);
  return 0;
}

}  // namespace co05
