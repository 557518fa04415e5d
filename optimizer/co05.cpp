// co05's frame: the command line, the first reading of the input for page-zero names, the
// table file of jump-table entries, the reading of units between FL: markers, and the writing
// of each optimized unit with the optimizer's own .info entry.
//
// The input is read line by line, twice: the first reading gathers what every unit needs
// (page-zero names, equates, the unit's own names), the second reads one unit at a time,
// which is optimized, written and freed before the next is read, so that the memory a run
// takes is set by its largest function, not by the file. The output file is written into a
// new file beside it that takes its place only when the run succeeds: a run that fails
// leaves no half-written output (on the standard output, the units before the failure).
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

// The bytes read from a file at a time.
constexpr std::size_t kReadBlock = 65536;

using OptionRow = support::OptionRow<OptOptions>;
const OptionRow kOptions[] = {
    {"c  keep original lines as comments", &OptOptions::c},
    {"d* disable specific optimizations", &OptOptions::d},
    {"o* output file name", &OptOptions::o},
    {"t* table file name", &OptOptions::t},
    {"v  print efficiency statistics", &OptOptions::v},
};

}  // namespace

LineReader::~LineReader() { close(); }

void LineReader::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool LineReader::open(const std::string& name) {
  close();
  name_ = name;
  at_ = end_ = 0;
  number_ = 0;
  if (support::pathkind(name) != support::PathKind::file) return false;
  file_ = std::fopen(name.c_str(), "rb");
  if (file_) buffer_.resize(kReadBlock);
  return file_ != nullptr;
}

// line = { byte but newline } ["\r"] ("\n" | end of file)
bool LineReader::next(OptContext& ctx, std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (at_ == end_) {
      end_ = file_ ? std::fread(buffer_.data(), 1, buffer_.size(), file_) : 0;
      at_ = 0;
      if (end_ == 0) {
        if (file_ && std::ferror(file_)) fatal(ctx, OptMsg::cantread, name_);
        if (!any) return false;
        break;
      }
    }
    any = true;
    const char* from = buffer_.data() + at_;
    const char* newline = static_cast<const char*>(std::memchr(from, '\n', end_ - at_));
    std::size_t n = newline ? static_cast<std::size_t>(newline - from) : end_ - at_;
    line.append(from, n);
    at_ += n;
    // One more than the limit may be a carriage return; beyond that the line is too long,
    // wherever it ends.
    if (line.size() > kMaxLine + 1) fatal(ctx, OptMsg::linetoolong, std::to_string(number_ + 1) + " of " + name_);
    if (newline) {
      ++at_;
      break;
    }
  }
  ++number_;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxLine) fatal(ctx, OptMsg::linetoolong, std::to_string(number_) + " of " + name_);
  if (line.find('\0') != std::string::npos) fatal(ctx, OptMsg::badcharacter, std::to_string(number_) + " of " + name_);
  return true;
}

namespace {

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

// The first reading, over the whole input: the names known to lie in page zero (labels of
// page-zero sections, xref.b names, equates below 256), every equate's byte (of "24" or of a
// bit name's "24:3"), and with a table file the unit's own names among its entries' targets.
class FirstReading {
 public:
  explicit FirstReading(OptContext& ctx) : ctx_(ctx) {
    for (const TableEntry& entry : ctx.table) targets_.insert(entry.target);
  }
  void line(const std::string& line) {
    zeropage(line);
    if (!targets_.empty()) ownnames(line);
  }
  // The names the input defines as labels without making them public: its static functions
  // (and any other label of its own). A jump-table entry names a public function of the
  // program, so a call of the unit's own function of that name stays a call of its own.
  void finish() {
    for (const std::string& name : defined_)
      if (!made_.count(name)) ctx_.ownnames.insert(name);
  }

 private:
  void zeropage(const std::string& line) {
    if (!line.empty() && line.back() == ':') {
      if (inzeropage_) ctx_.zeropage.insert(line.substr(0, line.size() - 1));
    } else if (startswith(line, "\txref.b\t")) {
      ctx_.zeropage.insert(line.substr(8));
    } else if (line == "\tbsct") {
      inzeropage_ = true;
    } else if (startswith(line, "\tswitch\t")) {
      std::string section = line.substr(8);
      inzeropage_ = section == ".bsct" || section == ".ubsct" || zerosections_.count(section);
    } else if (startswith(line, "_") && line.find(":\tequ\t") != std::string::npos) {
      std::size_t at = line.find(":\tequ\t");
      std::size_t end = at + 6;
      if (std::optional<long> number = equatevalue(line, end)) {
        if (*number <= 255) ctx_.zeropage.insert(line.substr(0, at));
        if (end == line.size() || line[end] == ':') ctx_.absolute[line.substr(0, at)] = *number;
      }
    } else if (startswith(line, ".") && line.find(":\tsection") != std::string::npos) {
      std::size_t at = line.find(":\tsection");
      std::string section = line.substr(0, at);
      std::string rest = line.size() > at + 10 ? line.substr(at + 10) : std::string();
      inzeropage_ = startswith(rest, ".bsct") || startswith(rest, ".ubsct");
      if (inzeropage_) zerosections_.insert(section);
    }
  }

  // Only the names an entry jumps to matter: the others are not kept.
  void ownnames(const std::string& line) {
    auto isname = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; };
    if (!line.empty() && (line[0] == '_' || std::isalpha(static_cast<unsigned char>(line[0])))) {
      std::size_t end = 0;
      while (end < line.size() && isname(line[end])) ++end;
      std::string_view name = std::string_view(line).substr(0, end);
      if (targets_.count(name)) defined_.emplace(name);
    } else if (startswith(line, "\txdef\t")) {
      // xdef a,b: each name of the list
      std::string_view rest = std::string_view(line).substr(6);
      rest = rest.substr(0, rest.find(';'));
      for (std::size_t at = 0; at <= rest.size();) {
        std::size_t comma = std::min(rest.find(',', at), rest.size());
        std::string_view name = rest.substr(at, comma - at);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
        if (targets_.count(name)) made_.emplace(name);
        at = comma + 1;
      }
    }
  }

  OptContext& ctx_;
  bool inzeropage_ = false;
  std::set<std::string, std::less<>> zerosections_;
  std::set<std::string, std::less<>> targets_, defined_, made_;
};

void firstreading(OptContext& ctx) {
  FirstReading reading(ctx);
  for (std::string line; ctx.input.next(ctx, line);) reading.line(line);
  reading.finish();
}

// The table file pairs each entry label with the jump that follows it. A table that cannot be
// read is left out, with a word: the units are still optimized, without its entries.
void readtable(OptContext& ctx) {
  LineReader table;
  if (!table.open(*ctx.opt.t)) {
    warning(ctx, OptMsg::cantopentable, *ctx.opt.t);
    return;
  }
  std::optional<std::string> label;
  for (std::string text; table.next(ctx, text);) {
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
    } else if (!ctx.input.next(ctx, source)) {
      return count;
    }
    ++count;
    Line* line = parseline(ctx, source);
    line->source = ctx.input.number();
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

void putinfo(OptContext& ctx, std::string& out) {
  out += "\t.info\n";
  out += "\t.info\t\"" + support::progname() + " " + kVersion + ":\"\n";
  if (ctx.opt.c) out += "\t.info\t\" -c\"\n";
  if (ctx.opt.d) out += "\t.info\t\" -d " + *ctx.opt.d + "\"\n";
  if (ctx.opt.t) out += "\t.info\t\" -t " + *ctx.opt.t + "\"\n";
}

// The unit goes out as it is written: into the new output file, or onto the standard output.
void writeunit(OptContext& ctx) {
  std::string& out = ctx.unittext;
  out.clear();
  for (Line* line = ctx.head; line; line = line->next) {
    std::string text = linetext(line);
    if (!isinsn(line) && text == "\t.info" && ++ctx.infolines == 2) putinfo(ctx, out);
    out += text;
    out += '\n';
  }
  for (TableEntry& entry : ctx.table)
    if (entry.used && !entry.declared) {
      out += "\txref.b\t" + entry.label + "\n";
      entry.declared = true;
    }
  if (ctx.opt.o)
    ctx.outfile.write(out);
  else
    ctx.out << out;
  clearunit(ctx);
}

// The output is checked before any unit is written, through the tools' output file: it never
// replaces the input or the table file.
void openoutput(OptContext& ctx, const std::string& input) {
  std::vector<std::string> inputs = {input};
  if (ctx.opt.t) inputs.push_back(*ctx.opt.t);
  if (!ctx.outfile.open(*ctx.opt.o, false, inputs))
    fatal(ctx, ctx.outfile.failure() == support::OutputFile::Failure::input ? OptMsg::overwrites : OptMsg::cantcreate,
          *ctx.opt.o);
}

void finishoutput(OptContext& ctx) {
  if (!ctx.opt.o) {
    ctx.out.flush();
    if (!ctx.out) {
      ctx.out.clear();
      fatal(ctx, OptMsg::cantwrite, "standard output");
    }
    return;
  }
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
  if (!ctx.input.open(input)) fatal(ctx, OptMsg::cantopen, input);
  if (ctx.opt.d) setdisable(ctx, *ctx.opt.d);
  // The table first: the first reading keeps of the unit's names only those its entries name.
  if (ctx.opt.t) readtable(ctx);
  firstreading(ctx);
  if (!ctx.input.open(input)) fatal(ctx, OptMsg::cantopen, input);
  if (ctx.opt.o) openoutput(ctx, input);
  while (readunit(ctx) > 0) {
    optimize(ctx);
    writeunit(ctx);
  }
  ctx.input.close();
  if (ctx.opt.v) ctx.err << "opt: " << ctx.destructions << " destructions, " << ctx.modifications << " modifications\n";
  finishoutput(ctx);
  support::oninterrupt(nullptr);
  return 0;
}

}  // namespace co05
