// Builtin calls (see builtins.h). "carry" reads the carry flag into A; "irq" and "imask" set
// the carry from the IRQ pin or the interrupt mask through the pseudo-instructions sci and
// scm, which the optimizer resolves (so not under -no). Any other builtin is one line: its
// name as the mnemonic and its arguments, each a constant, X or an addressable memory operand,
// between single quotes, for macro.h05's macro of that name. Inline text with arguments
// takes its arguments the same way: "%1" to "%9" in the text stand for them.
#include "codegen/builtins.h"

#include <vector>

#include "codegen/arguments.h"
#include "codegen/asmcalls.h"
#include "codegen/emitcodes.h"
#include "codegen/evaluate.h"
#include "codegen/messages.h"

namespace cg05 {

using emitcode::kVerbatim;

namespace {

constexpr std::size_t kMaxArguments = 9;
// A macro's size is not known here: an estimate no smaller than the library's macros.
constexpr int kMacroSize = 3;

bool isbyte(std::uint8_t sizeclass) { return sizeclass == kChar || sizeclass == kUChar; }

// An argument without the change of sign that the call's prototype made: a macro takes the
// byte where it is.
const GenNode& unconverted(const GenNode& arg) {
  const GenNode* n = &arg;
  while (n->op == ir::kXConvert && n->operands.size() == 1 && isbyte(n->type.sizeclass()) && isbyte(n->operands[0].type.sizeclass()))
    n = &n->operands[0];
  return *n;
}

// An argument as a macro takes it: a number, an address, "x", or a memory operand as an
// instruction addresses it. False for a value that is none of these.
bool putargument(CgContext& ctx, const OperandDesc& d) {
  if (d.level == 0 && d.loc == kLocMemory) {
    if (d.name.empty()) {
      ctx.codebuf += std::to_string(d.offset);
    } else {
      ctx.codebuf += d.name;
      if (d.offset != 0) ctx.codebuf += (d.offset > 0 ? "+" : "") + std::to_string(d.offset);
    }
    return true;
  }
  bool inx = d.level == 0 && d.register_loc() == kLocX;
  bool addressable = d.level == 1 && (d.loc == kLocMemory || d.loc == kLocFrame || d.inx());
  if (!inx && !addressable) return false;
  putoperand(ctx, d, 0, 1);
  return true;
}

// The arguments evaluated in order into `values`; false, with their code taken back and the
// registers as they were, when one cannot be.
bool evaluateall(CgContext& ctx, const std::vector<const GenNode*>& args, unsigned& regs, std::vector<OperandDesc>& values) {
  Snapshot snapshot(ctx);
  unsigned saved = regs;
  for (const GenNode* a : args) {
    std::optional<OperandDesc> value = evaluate(ctx, unconverted(*a), regs);
    if (!value) {
      snapshot.restore();
      regs = saved;
      return false;
    }
    values.push_back(*value);
  }
  return true;
}

OperandDesc result(const GenNode& node, unsigned& regs) {
  regs &= ~kRegA;
  OperandDesc a = registerdesc(node.type.sizeclass(), kLocA);
  a.classword = node.type.classword;
  return a;
}

}  // namespace

std::optional<OperandDesc> genbuiltin(CgContext& ctx, const GenNode& node, unsigned& regs) {
  const NameText& name = node.operands[0].name;
  std::uint16_t flags = node.operands[0].type.pointee;
  std::vector<const GenNode*> args = callarguments(node);
  if (name.chars.empty()) {
    reporterr(ctx, CgMsg::badbuiltin);
    return result(node, regs);
  }
  if (args.empty() && name.chars == "carry") {
    if (!(regs & kRegA)) return std::nullopt;
    ctx.codebuf += " clra; rola;";
    ctx.codesize += 2;
    return result(node, regs);
  }
  if (args.empty() && (name.chars == "irq" || name.chars == "imask")) {
    if (ctx.opt.no) return std::nullopt;
    ctx.codebuf += name.chars == "irq" ? " sci;" : " scm;";
    ctx.codesize += 4;
    return result(node, regs);
  }
  if (((flags & kModAxReg) && !(regs & kRegA)) || ((flags & kModNoSave) && !(regs & kRegX))) return std::nullopt;
  if (args.size() > kMaxArguments) {
    reporterr(ctx, CgMsg::manybuiltinargs);
    return result(node, regs);
  }
  std::string line = " " + name.text;
  Snapshot snapshot(ctx);
  std::vector<OperandDesc> values;
  // Called as a function instead when they cannot be evaluated.
  if (!evaluateall(ctx, args, regs, values)) return std::nullopt;
  // The arguments' own code (an address into X) comes first, then the line.
  ctx.codebuf += line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    ctx.codebuf += i == 0 ? " '" : ",'";
    if (!putargument(ctx, values[i])) {
      snapshot.restore();
      reporterr(ctx, CgMsg::badbuiltinarg);
      return result(node, regs);
    }
    ctx.codebuf += "'";
    regs |= values[i].level == 0 && values[i].inx() ? kRegX : 0u;
  }
  ctx.codebuf += ";";
  ctx.codesize += kMacroSize;
  return result(node, regs);
}

std::optional<OperandDesc> genasmargs(CgContext& ctx, const GenNode& node, unsigned& regs) {
  std::vector<const GenNode*> args;
  if (node.operands.size() > 1) {
    const GenNode* n = &node.operands[1];
    while (n->op == ir::kXArg && n->operands.size() == 2) {
      args.push_back(&n->operands[0]);
      n = &n->operands[1];
    }
    args.push_back(n);
  }
  if (args.size() > kMaxArguments) {
    reporterr(ctx, CgMsg::manybuiltinargs);
    return result(node, regs);
  }
  Snapshot snapshot(ctx);
  std::vector<OperandDesc> values;
  if (!evaluateall(ctx, args, regs, values)) return std::nullopt;
  std::vector<std::string> texts;
  for (const OperandDesc& value : values) {
    // The operand is printed at the end of the buffer and taken out again for the text.
    std::size_t at = ctx.codebuf.size();
    if (!putargument(ctx, value)) {
      snapshot.restore();
      reporterr(ctx, CgMsg::badbuiltinarg);
      return result(node, regs);
    }
    texts.push_back(ctx.codebuf.substr(at));
    ctx.codebuf.resize(at);
    regs |= value.level == 0 && value.inx() ? kRegX : 0u;
  }
  // %N gives the N-th argument, %% a percent sign; anything else is copied.
  std::string line;
  for (std::size_t i = 0; i < node.text.size(); ++i) {
    char c = node.text[i];
    char next = i + 1 < node.text.size() ? node.text[i + 1] : '\0';
    if (c == '%' && next == '%') {
      line += '%';
      ++i;
    } else if (c == '%' && next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < texts.size()) {
      // The operand leaves the verbatim text: its names are spelled by the output layer.
      line += kVerbatim + texts[static_cast<std::size_t>(next - '1')] + kVerbatim;
      ++i;
    } else {
      line += c;
    }
  }
  inlinetext(ctx, line);
  bool byte = isbyte(node.type.sizeclass());
  OperandDesc d = registerdesc(node.type.sizeclass(), byte ? kLocA : kLocXA);
  d.classword = node.type.classword;
  regs &= ~(byte ? kRegA : kRegA | kRegX);
  return d;
}

// A line of #asm text inside a function: "$N" starts a new local label and "$L" writes the
// current one, made at its first use, so that the text can branch within itself.
std::string asmlocals(CgContext& ctx, const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char next = i + 1 < text.size() ? text[i + 1] : 0;
    if (text[i] != '$' || (next != 'N' && next != 'L')) {
      out += text[i];
      continue;
    }
    if (next == 'N') ctx.asmlabel.clear();
    if (next == 'L') {
      // Written verbatim: the label's name as the output layer would spell it.
      if (ctx.asmlabel.empty()) ctx.asmlabel = "L" + newlabel(ctx).substr(1);
      out += ctx.asmlabel;
    }
    ++i;
  }
  return out;
}

// The text of _asm (a call of the inline text, with or without arguments): each of its lines
// as a line of its own, an instruction written from the first column indented; unless -no
// or -a each followed by a marker line that keeps the optimizer off it. A line counts as one
// 3-byte instruction.
void inlinetext(CgContext& ctx, const std::string& text) {
  std::string lines = asmlocals(ctx, text);
  std::size_t at = 0;
  std::string written;  // the lines as they are written, for the calls they make
  ctx.codebuf += kVerbatim;
  while (at < lines.size()) {
    std::size_t end = lines.find('\n', at);
    if (end == std::string::npos) end = lines.size();
    std::string line = lines.substr(at, end - at);
    at = end + 1;
    if (line.empty()) continue;
    bool label = line.find(':') != std::string::npos;
    if (line[0] != ' ' && line[0] != '\t' && !label) line.insert(0, 1, '\t');
    ctx.codebuf += line + "\n";
    written += line + "\n";
    if (!ctx.opt.no && !ctx.opt.a) ctx.codebuf += std::string(handoff::kVolatileMark) + "\n";
    ctx.codesize += 3;
  }
  ctx.codebuf += kVerbatim + asmcalledges(ctx, written, true);
}

}  // namespace cg05
