// The expression harness: the pass's own declaration reader and expression parser on a source
// held in memory, and a printer of the parser's trees.
//
// Tree text: a node is "(op:type operands...)" in prefix order ('?:' gives condition, then the
// true and false operands); a constant is "value:type"; an object named by a symbol is
// "name:type" and its address "&name:type", an offset shown as "+n"; a string literal is its
// text in quotes; the object at a constant address is "*address:type". A divisor marked as a
// constant zero shows "!zerodiv" or "!zeromod".
#include "tests/parser/exprshow.h"
#include "tests/parser/scratchfile.h"

#include <cstdio>
#include <cstring>

#include "parser/context.h"
#include "support/options.h"
#include "support/process.h"

namespace cptest {

namespace {

using namespace cp05;

struct NamedOption {
  const char* name;
  int CpOptions::*field;
};
constexpr NamedOption kOptions[] = {
    {"-sa", &CpOptions::sa}, {"-cc", &CpOptions::cc}, {"-np", &CpOptions::np}, {"-nc", &CpOptions::nc},
    {"-cp", &CpOptions::cp}, {"-u", &CpOptions::u},   {"-p", &CpOptions::p},   {"-ck", &CpOptions::ck},
    {"-rb", &CpOptions::rb},
};

struct OpName {
  std::uint8_t op;
  const char* name;
};
// The operators only the semantics make, and the prefix forms.
constexpr OpName kOpNames[] = {
    {1, ","}, {9, "?:"}, {14, "post++"}, {15, "post--"}, {25, "arg"}, {26, "cvt"}, {27, "call"},
    {34, "neg"}, {35, "deref"}, {40, "addr"}, {61, "!"}, {62, "~"},
};

std::string typetext(const TypeNode* t) {
  if (!t) return "?";
  char buf[48];
  switch (t->code) {
    case kTyBool: return "bool";
    case kTyChar: return "char";
    case kTyUChar: return "uchar";
    case kTyShort: return "short";
    case kTyUShort: return "ushort";
    case kTyInt: return "int";
    case kTyUInt: return "uint";
    case kTyLong: return "long";
    case kTyULong: return "ulong";
    case kTyFloat: return "float";
    case kTyDouble: return "double";
    case kTyBits8: case kTyBits16: case kTyBitsInt: case kTyBits32:
      std::snprintf(buf, sizeof buf, "bits%d<%d,%d>", t->code == kTyBits8 ? 8 : t->code == kTyBits32 ? 32 : 16, t->bitoffset, t->width);
      return buf;
    case kTyStruct: return "struct";
    case kTyUnion: return "union";
    case kTyEnum: return "enum";
    case kTyVoid: return "void";
    case kTyPointer: {
      std::string space = (t->space & kSMemory) == kSTiny ? "tiny" : (t->space & kSMemory) == kSFar ? "far" : "";
      if (t->space & kSConst) space += "const";
      return space + "*" + typetext(t->sub);
    }
    case kTyArray: return typetext(t->sub) + "[" + std::to_string(t->dim) + "]";
    case kTyFunction: return "fn()" + typetext(t->sub);
    default: return "type" + std::to_string(t->code);
  }
}

std::string opname(std::uint8_t op) {
  for (const OpName& n : kOpNames)
    if (n.op == op) return n.name;
  for (const Punctuator& p : kPunctuators)
    if (p.code == op) return std::string(p.text);
  return "op" + std::to_string(op);
}

std::string offset(std::int32_t v) { return v ? (v > 0 ? "+" : "") + std::to_string(v) : ""; }

std::string leaftext(const ExprNode* e) {
  std::string text;
  if ((e->leaf & kLString) && e->constant) {
    if (e->type && (e->type->code == kTyFloat || e->type->code == kTyDouble)) {
      double d = 0;
      std::memcpy(&d, e->constant->data.data(), sizeof d);
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.9g", d);
      text = buf;
    } else {
      text = "\"" + e->constant->data + "\"" + offset(e->value);
    }
  } else if (e->leaf & kLSymbol) {
    text = std::string(e->leaf & kLMemory ? "" : "&") + (e->symbol && e->symbol->name ? e->symbol->name->text : "?") + offset(e->value);
  } else {
    bool isunsigned = e->type && (e->type->code == kTyUInt || e->type->code == kTyULong || e->type->code == kTyPointer);
    text = std::string(e->leaf & kLMemory ? "*" : "") +
           (isunsigned ? std::to_string(static_cast<std::uint32_t>(e->value)) : std::to_string(e->value));
  }
  text += ":" + typetext(e->type);
  if (e->leaf & kLZeroDiv) text += "!zerodiv";
  if (e->leaf & kLZeroMod) text += "!zeromod";
  return text;
}

std::string treetext(const ExprNode* e, int depth = 0) {
  if (!e) return "null";
  if (depth > 500) return "...";
  if (e->op == 0) return leaftext(e);
  std::string text = "(" + opname(e->op) + ":" + typetext(e->type);
  for (const ExprNode* operand : {e->left, e->middle, e->right})
    if (operand) text += " " + treetext(operand, depth + 1);
  return text + ")";
}

// The diagnostics written since `from`, without file and position.
std::string diagnostics(std::FILE* f, long& from) {
  std::fflush(f);
  std::fseek(f, from, SEEK_SET);
  std::string text, line;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    // "#error cp05 t.c:1(5) text": the kind, then the text after the position.
    std::size_t at = line.find(' ', line.find(' ', line.find(' ') + 1) + 1);
    text += "! " + line.substr(1, line.find(' ') - 1) + ": " + (at == std::string::npos ? line : line.substr(at + 1)) + "\n";
    line.clear();
  }
  from = std::ftell(f);
  return text;
}

}  // namespace

std::string showexpr(const std::string& declarations, const std::string& statements, const std::vector<std::string>& options) {
  static const char kMark[] = "__statements__";
  std::string out;
  std::FILE* diag = testing_support::scratchfile();
  if (!diag) return "cannot make a temporary file\n";
  long from = 0;
  support::setprogname("cp05");
  support::runguarded([&] {
    CpContext ctx;
    ctx.err = diag;
    ctx.sourcename = "t.c";
    ctx.diskfiles = false;
    ctx.memfiles["t.c"] = declarations + "\n" + kMark + "\n" + statements + "\n";
    for (const std::string& o : options) {
      for (const NamedOption& n : kOptions)
        if (o == n.name) ctx.opt.*n.field = 1;
      if (o.size() == 3 && o[0] == '-' && o[1] == 'w') ctx.opt.w = o[2] - '0';
    }
    implications(ctx);
    if (!opensource(ctx, "t.c", false)) return 1;
    enterspacemodifiers(ctx);
    for (;;) {
      const Token& t = gettoken(ctx);
      if (t.code == kEnd || (t.code == kIdent && t.name->text == kMark)) break;
      ungettoken(ctx);
      externaldeclaration(ctx);
    }
    out += diagnostics(diag, from);
    while (gettoken(ctx).code != kEnd) {
      ungettoken(ctx);
      ExprNode* e = expression(ctx, true);
      out += treetext(e) + "\n";
      std::uint16_t code = gettoken(ctx).code;
      if (code != kSemi) {
        out += "! harness: statement not ended by ';'\n";
        while (code != kSemi && code != kEnd) code = gettoken(ctx).code;
      }
      out += diagnostics(diag, from);
      if (code == kEnd) break;
    }
    return 0;
  });
  std::fclose(diag);
  return out;
}

}  // namespace cptest
