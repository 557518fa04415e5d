// Line records: the parser that turns a source line into a record with the registers and
// flags it reads and writes, the label references of a unit, and the primitive edits that
// every rule makes (insert, move, delete, retarget).
//
// Only the part of the assembly language that the rules need is understood: labels, the
// mnemonics of the instruction table with their operands, and a few directive lines that
// refer to labels (dc.w and dc.l table rows). Everything else is a text line, kept as written.
#include <unordered_map>

#include "optimizer/context.h"
#include "optimizer/messages.h"
#include "optimizer/tables.h"

namespace co05 {

namespace {

bool isblank(char c) { return c == ' ' || c == '\t'; }
bool iswordchar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

std::string_view trimright(std::string_view text) {
  while (!text.empty() && isblank(text.back())) text.remove_suffix(1);
  return text;
}

Line* makeline(OptContext& ctx) {
  ctx.pool.push_back(std::make_unique<Line>());
  return ctx.pool.back().get();
}

void unlinklabel(OptContext& ctx, Line* label) {
  bool listed = label->prevlabel || ctx.firstlabel == label;
  touched(ctx, label);
  if (listed && ctx.tracking) {
    auto place = ctx.labelkeys.find(label->key);
    if (place != ctx.labelkeys.end() && place->second == label) ctx.labelkeys.erase(place);
  }
  if (listed) {
    (label->prevlabel ? label->prevlabel->nextlabel : ctx.firstlabel) = label->nextlabel;
    if (label->nextlabel) label->nextlabel->prevlabel = label->prevlabel;
  }
  label->nextlabel = label->prevlabel = nullptr;
  label->refs.clear();
}

// A label that nothing refers to any more goes. A protected one (of #asm text, a switch
// table's) stays, out of the label list: it is still a label, where code outside the unit
// may come in, so that no walk passes it as if the flow ran through from the line above.
void droplabel(OptContext& ctx, Line* label) {
  unlinklabel(ctx, label);
  if (!isprotected(label)) unlinkline(ctx, label);
}

void dropref(OptContext& ctx, Line* branch) {
  Line* label = branch->link;
  if (!label) return;
  touched(ctx, branch);
  touched(ctx, label);
  branch->link = nullptr;
  auto& refs = label->refs;
  for (std::size_t i = 0; i < refs.size(); ++i)
    if (refs[i] == branch) {
      refs[i] = refs.back();
      refs.pop_back();
      break;
    }
  if (refs.empty()) droplabel(ctx, label);
}

bool istableline(const Line* line) {
  return (line->kind & kText) && (line->text.starts_with("\tdc.w\tL") || line->text.starts_with("\tdc.l\tL"));
}

}  // namespace

std::string_view labelname(const Line* label) {
  std::string_view text = label->text;
  return text.substr(0, text.find(':'));
}

std::string_view lastfield(std::string_view operand) {
  std::size_t comma = operand.rfind(',');
  return comma == std::string_view::npos ? operand : operand.substr(comma + 1);
}

bool isimmnum(std::string_view operand) {
  if (operand.size() < 2 || operand[0] != '#') return false;
  std::size_t i = 1;
  if (operand[i] == '-' || operand[i] == '+') ++i;
  return i < operand.size() && operand[i] >= '0' && operand[i] <= '9';
}

// operand = { piece ("," | "+") } [";" comment]; a piece "x" or "X" is the index register, and
// "x+" (post-increment) writes it too. An immediate operand names no register.
void operandregs(std::string_view operand, std::uint16_t& used, std::uint16_t& set, std::size_t* stop) {
  std::size_t i = 0, n = operand.size();
  for (;;) {
    while (i < n && isblank(operand[i])) ++i;
    if (i >= n || operand[i] == ';') break;
    if (operand[i] == '#') {
      std::size_t semi = operand.find(';', i);
      i = semi == std::string_view::npos ? n : semi;
      break;
    }
    if (operand[i] == ',' || operand[i] == '+') {
      ++i;
      continue;
    }
    std::size_t start = i;
    while (i < n && operand[i] != ',' && operand[i] != '+' && operand[i] != ';' && !isblank(operand[i])) ++i;
    std::string_view piece = operand.substr(start, i - start);
    if (piece == "x" || piece == "X") {
      used |= rX;
      if (i < n && operand[i] == '+') set |= rX;
    }
  }
  if (stop) *stop = i;
}

// line = [blanks] ( (";" | ".") text
//                 | word ":" [";" comment]            a label
//                 | word ":" text                     a label and more on one line
//                 | "_"name                           a call by bare name
//                 | mnemonic [blanks operand] [";" comment]
//                 | anything else )                   text
Line* parseline(OptContext& ctx, std::string_view source) {
  Line* line = makeline(ctx);
  std::size_t i = 0;
  while (i < source.size() && isblank(source[i])) ++i;
  auto astext = [&](std::uint16_t extra = 0) {
    line->kind = static_cast<std::uint16_t>(kText | extra);
    line->text = trimright(source);
    return line;
  };
  if (i < source.size() && (source[i] == ';' || source[i] == '.')) return astext();
  std::size_t wordstart = i;
  while (i < source.size() && iswordchar(source[i])) ++i;
  std::string_view word = source.substr(wordstart, i - wordstart);
  while (i < source.size() && isblank(source[i])) ++i;

  if (i < source.size() && source[i] == ':') {
    if (source.starts_with("OFST:\tset\t")) return astext();
    std::size_t after = i + 1;
    while (after < source.size() && isblank(source[after])) ++after;
    if (after < source.size() && source[after] != ';') return astext(kLabelAndText);
    line->kind = kLabel;
    line->text = trimright(source.substr(wordstart, i + 1 - wordstart));
    return line;
  }
  if (!word.empty() && word[0] == '_') {
    line->kind = static_cast<std::uint16_t>(insnindex("jsr") | kInsn | kBareCall);
    const InsnEntry& row = kInsns[static_cast<std::size_t>(insnindex("jsr"))];
    line->used = row.used;
    line->set = row.set;
    line->text = trimright(source.substr(wordstart));
    return line;
  }
  int index = findinsn(word);
  if (index < 0) return astext();
  const InsnEntry& row = kInsns[static_cast<std::size_t>(index)];
  line->kind = static_cast<std::uint16_t>(index | kInsn);
  line->used = row.used;
  line->set = row.set;
  std::string_view operand = source.substr(i);
  std::size_t stop = 0;
  operandregs(operand, line->used, line->set, &stop);
  line->text = trimright(operand.substr(0, stop));
  if (line->text.starts_with("c_")) {
    if (row.name[0] == 'j')
      findroutine(line);
    else if ((line->set & eStore) && line->text.size() == 3 && line->text[2] == 'h')
      line->set |= eStoreCh;
  }
  return line;
}

// A "label: mnemonic ..." line: the label stays as a protected label line, and the rest goes
// back to be read as the next line.
bool splitlabel(OptContext& ctx, Line* line, std::string_view source) {
  std::size_t colon = source.find(':');
  std::size_t i = colon + 1;
  while (i < source.size() && isblank(source[i])) ++i;
  std::size_t start = i;
  while (i < source.size() && iswordchar(source[i])) ++i;
  if (findinsn(source.substr(start, i - start)) < 0) {
    line->kind = static_cast<std::uint16_t>(line->kind & ~kLabelAndText);
    return false;
  }
  std::size_t begin = 0;
  while (begin < colon && isblank(source[begin])) ++begin;
  ctx.pushback = std::string("\t") + std::string(source.substr(colon + 1));
  line->kind = kLabel | kProtected;
  line->text = std::string(source.substr(begin, colon + 1 - begin));
  return true;
}

void insertafter(OptContext& ctx, Line* after, Line* line) {
  touched(ctx, line);
  touched(ctx, after ? after : ctx.head);
  touched(ctx, after ? after->next : nullptr);
  line->prev = after;
  line->next = after ? after->next : ctx.head;
  if (line->next)
    line->next->prev = line;
  else
    ctx.tail = line;
  if (after)
    after->next = line;
  else
    ctx.head = line;
}

void unlinkline(OptContext& ctx, Line* line) {
  touched(ctx, line);
  touched(ctx, line->prev);
  touched(ctx, line->next);
  if (line->prev)
    line->prev->next = line->next;
  else
    ctx.head = line->next;
  if (line->next)
    line->next->prev = line->prev;
  else
    ctx.tail = line->prev;
  line->next = line->prev = nullptr;
}

Line* moveafter(OptContext& ctx, Line* line, Line* after) {
  Line* following = line->next;
  unlinkline(ctx, line);
  insertafter(ctx, after, line);
  return following;
}

// Deletes a line and returns the line to go on from. Under -c an instruction stays as a
// comment naming the rule that removed it.
Line* delline(OptContext& ctx, Line* line) {
  if (islabel(line)) {
    unlinklabel(ctx, line);
  } else if (isinsn(line) && line->link) {
    dropref(ctx, line);
  }
  if (ctx.opt.c && isinsn(line)) {
    touched(ctx, line);
    std::string comment = ";***** " + std::string(insnname(line)) + " " + line->text;
    if (ctx.ruleid) comment += std::string(" ***** ") + ctx.ruleid;
    line->kind = kText;
    line->text = comment;
    line->used = line->set = 0;
    line->link = nullptr;
    return line;
  }
  Line* next = line->next ? line->next : line->prev;
  unlinkline(ctx, line);
  return next;
}

// Links a branch made by a rule to the label its operand names.
void addref(OptContext& ctx, Line* branch) {
  std::string_view name = lastfield(branch->text);
  if (!ctx.twicenamed) {
    auto found = ctx.labelnames.find(name);
    if (found == ctx.labelnames.end()) return;
    Line* label = found->second;
    if (!islabel(label) || (!label->prevlabel && ctx.firstlabel != label)) return;  // no longer listed
    touched(ctx, branch);
    touched(ctx, label);
    branch->link = label;
    label->refs.push_back(branch);
    return;
  }
  for (Line* label = ctx.firstlabel; label; label = label->nextlabel)
    if (labelname(label) == name) {
      touched(ctx, branch);
      touched(ctx, label);
      branch->link = label;
      label->refs.push_back(branch);
      return;
    }
}

// Points a branch at another label, writing the label's name into its operand.
void retarget(OptContext& ctx, Line* branch, Line* label) {
  if (branch->link == label) return;
  touched(ctx, branch);
  touched(ctx, label);
  std::string_view old = lastfield(branch->text);
  branch->text = branch->text.substr(0, branch->text.size() - old.size()) + std::string(labelname(label));
  dropref(ctx, branch);
  branch->link = label;
  label->refs.push_back(branch);
}

// A protected line of #asm text that is neither a label nor an instruction co05 knows (data,
// a macro, a directive) may be code the target runs (dc.b $A6,7 is lda #7): it becomes a call
// by bare name that reads and changes every register and flag, so that no walk passes it, and
// it is written as it stands. Comments, debug lines and a table's rows stay text.
void asunknowncode(Line* line) {
  if (!(line->kind & kText) || istableline(line)) return;
  std::size_t first = line->text.find_first_not_of(" \t");
  if (first == std::string::npos || line->text[first] == ';' || line->text[first] == '.') return;
  const InsnEntry& call = kInsns[static_cast<std::size_t>(insnindex("jsr"))];
  line->kind = static_cast<std::uint16_t>(insnindex("jsr") | kInsn | kBareCall | kProtected);
  line->used = static_cast<std::uint16_t>(rA | rX | kFlags);
  line->set = call.set;
  line->verbatim = true;
}

// A conditional branch to a label the unit does not hold: one of #asm text outside the unit
// (before the function, between functions, after the last), of another function's #asm text
// or of another module. Where it goes, code that co05 does not see runs, which may read any
// register, flag or cell: the branch is taken as unknown code, as a line co05 cannot read is,
// and written as it stands.
void asoutsidebranch(Line* line) {
  std::string text = linetext(line);
  const InsnEntry& call = kInsns[static_cast<std::size_t>(insnindex("jsr"))];
  line->kind = static_cast<std::uint16_t>(insnindex("jsr") | kInsn | kBareCall | kProtected);
  line->used = static_cast<std::uint16_t>(rA | rX | kFlags);
  line->set = call.set;
  line->text = std::move(text);
  line->verbatim = true;
}

void linklabels(OptContext& ctx) {
  auto& labels = ctx.labelnames;
  labels.clear();
  ctx.twicenamed = false;
  for (Line* label = ctx.firstlabel; label; label = label->nextlabel) {
    label->refs.clear();
    if (!labels.emplace(labelname(label), label).second) ctx.twicenamed = true;
  }
  int number = 0;
  for (Line* line = ctx.head; line; line = line->next) line->number = ++number;
  for (Line* line = ctx.head; line; line = line->next) {
    Line* label = nullptr;
    if (isinsn(line) && (line->set & eBranch)) {
      auto found = labels.find(lastfield(line->text));
      if (found == labels.end()) continue;
      label = found->second;
      line->kind |= line->number < label->number ? kForwardRef : kBackRef;
    } else if (istableline(line)) {
      auto found = labels.find(std::string_view(line->text).substr(6));
      if (found == labels.end()) continue;
      label = found->second;
    } else {
      continue;
    }
    if (isinsn(line)) line->link = label;
    label->refs.push_back(line);
  }
  for (Line *label = ctx.firstlabel, *next; label; label = next) {
    next = label->nextlabel;
    if (label->refs.empty()) droplabel(ctx, label);
  }
  for (Line* line = ctx.head; line; line = line->next) {
    if (!isinsn(line) || !(line->set & eBranch) || line->link) continue;
    if (line->used & rPC) {
      if (lastfield(line->text).empty())
        fatal(ctx, OptMsg::badbranchlabel, line->text + ": line " + std::to_string(line->source) + " of " + ctx.inputname);
      asoutsidebranch(line);
      continue;
    }
    line->set = eEnd | rPC | rA | rX;  // a jump out of the unit
    Line* after = line->next;
    while (after && !isinsn(after)) after = after->next;
    if (!after || !isprotected(after)) line->kind &= static_cast<std::uint16_t>(~kProtected);
  }
}

// Two labels in a row become one: the second's references move to the first.
void mergelabel(OptContext& ctx, Line* label) {
  if (isprotected(label)) return;
  for (;;) {
    Line* next = label->next;
    while (next && (next->kind & kText)) next = next->next;
    if (!islabel(next) || isprotected(next) || next->refs.empty()) break;
    touched(ctx, label);
    for (Line* ref : next->refs) {
      touched(ctx, ref);
      if (isinsn(ref)) {
        std::string_view old = lastfield(ref->text);
        ref->text = ref->text.substr(0, ref->text.size() - old.size()) + std::string(labelname(label));
        ref->link = label;
      } else {
        ref->text = ref->text.substr(0, 6) + std::string(labelname(label));
      }
      label->refs.push_back(ref);
    }
    next->refs.clear();
    unlinklabel(ctx, next);
    unlinkline(ctx, next);
  }
}

void mergelabels(OptContext& ctx) {
  for (Line* label = ctx.firstlabel; label; label = label->nextlabel) mergelabel(ctx, label);
}

// The text a line is written as: a jb form without its 'j', jbr as bra.
std::string linetext(const Line* line) {
  if (!isinsn(line) || line->verbatim) return line->text;
  if (line->kind & kBareCall) return "\t" + line->text;
  std::string text = "\t" + std::string(plainform(insnname(line)));
  if (!line->text.empty()) text += "\t" + line->text;
  return text;
}

}  // namespace co05
