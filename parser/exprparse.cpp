// The expression parser: parser tokens in, checked and folded `ExprNode` trees out.
//
// Unary, postfix and primary expressions are read by recursive descent; binary operators,
// assignments and '?:' by precedence climbing over one strength table indexed by the low five
// bits of the operator's code. Every node goes to its semantics (exproperand.cpp,
// exprbinary.cpp, exprassign.cpp) as soon as its operands exist, so what comes back is already
// converted and folded: a constant expression is an expression whose result is an integer
// constant leaf (constant.cpp). Nesting is bounded, so no source can exhaust the stack.
#include "parser/expr.h"
#include "parser/function.h"

namespace cp05 {

namespace {

inline constexpr int kMaxDepth = 200;
// Levels of operators one expression may have: chains of binary operators, commas and call
// arguments are read in loops, not by recursion, and would otherwise make trees deeper than
// the later passes and the code generator follow (its reader takes 2,000).
inline constexpr int kMaxHeight = 1000;

// Binding strength by the low five bits of a binary or assignment operator's code.
constexpr std::uint8_t kStrength[32] = {
    0,                             // no operator
    11, 11,                        // '+' '-'
    12, 12, 12,                    // '*' '/' '%'
    10, 10,                        // '<<' '>>'
    7,                             // '&'
    6,                             // '^'
    5,                             // '|'
    9, 9, 9, 9,                    // '<' '>=' '>' '<='
    8, 8,                          // '==' '!='
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // '+=' '-=' '*=' '/=' '%=' '<<=' '>>=' '&=' '^=' '|='
    4,                             // '&&'
    3,                             // '||'
    0, 0,                          // unused
    1,                             // '='
};
static_assert((kPlus & 31) == 1 && (kPercent & 31) == 5 && (kAmp & 31) == 8 && (kNe & 31) == 16 && (kOrOr & 31) == 28 &&
              (kAssign & 31) == 31);
inline constexpr std::uint8_t kQuestionStrength = 2;

int strength(const ExprNode* op) { return op->op == kQuestion ? kQuestionStrength : kStrength[op->op & 31]; }

// Whether `cur` goes into the right operand of the pending `prev`.
bool takes(const ExprNode* prev, const ExprNode* cur) {
  if (!prev) return true;
  int a = strength(prev), b = strength(cur);
  return b > a || (a == b && (prev->op == kQuestion || (prev->op & 31) >= 17));
}

// Counts one level of expression nesting; beyond the bound the expression is given up.
class Depth {
 public:
  explicit Depth(CpContext& ctx) : ctx_(ctx) {
    if (++ctx.expr.depth > kMaxDepth) ctx.expr.abandoned = true;
  }
  ~Depth() { --ctx_.expr.depth; }
  Depth(const Depth&) = delete;
  Depth& operator=(const Depth&) = delete;
  bool deep() const { return ctx_.expr.abandoned; }

 private:
  CpContext& ctx_;
};

// A message of the parser; none once the expression was given up.
void perr(CpContext& ctx, CpMsg m, std::string_view arg = {}) {
  if (!ctx.expr.abandoned) diagmsg(ctx, m, arg);
}

// Gives the expression up when `e`, just made, is higher than the passes take (the outermost
// expression reports it).
void checkheight(CpContext& ctx, const ExprNode* e) {
  if (e && e->height > kMaxHeight) ctx.expr.abandoned = ctx.expr.toocomplex = true;
}

bool accept(CpContext& ctx, std::uint16_t code) {
  if (gettoken(ctx).code == code) return true;
  ungettoken(ctx);
  return false;
}

void expect(CpContext& ctx, std::uint16_t code, std::string_view what) {
  if (!accept(ctx, code)) perr(ctx, CpMsg::missing, what);
}

ExprNode* zero(CpContext& ctx) { return intconst(ctx, 0, &ctx.builtin.sint); }

ExprNode* unaryexpr(CpContext& ctx, int context);

// ---- primary expressions -------------------------------------------------------------------

ExprNode* constantleaf(CpContext& ctx, const Token& t, int context) {
  TypeNode* type = t.code == kUIntConst ? &ctx.builtin.uint : t.code == kLongConst ? &ctx.builtin.slong
                 : t.code == kULongConst ? &ctx.builtin.ulong : &ctx.builtin.sint;
  if (context != kOpNegate) {
    if (t.code == kIntConst && t.value == 0x8000) type = &ctx.builtin.slong;
    else if (t.code == kLongConst && static_cast<std::uint32_t>(t.value) == 0x80000000u) type = &ctx.builtin.ulong;
  }
  return intconst(ctx, t.value, type);
}

ExprNode* identifier(CpContext& ctx, const Token& t) {
  Symbol* s = lookup(ctx, t.name, ctx.idents);
  if (!s) {
    s = newsym(ctx, &ctx.idents, t.name, kKPlain, &ctx.builtin.sint);
    if (s->line == 0) s->line = t.line, s->column = t.column;
  }
  s->flags |= kFUsed;
  ++s->uses;
  if (s->kind == kKEnumMember) {
    Symbol* last = s;
    while (last->link && !(last->flags & kFLast)) last = last->link;
    TypeNode* type = last->type && last->type->code != kTyEnum ? last->type : &ctx.builtin.sint;
    if (type->code < 0x12) type = &ctx.builtin.sint;
    return intconst(ctx, s->value, type);
  }
  if (s->kind == kKTypedef) perr(ctx, CpMsg::invalidtypedefuse);
  ExprNode* e = newnode(ctx, 0, plain(s->type ? s->type : &ctx.builtin.sint));
  e->leaf = kLMemory | kLSymbol;
  e->symbol = s;
  if (!ctx.expr.staticinit) {
    if ((s->kind == kKPlain || s->kind == kKExtern || s->kind == kKStatic || s->kind == kKAlias) &&
        !(s->flags & (kFCallName | kFDataName))) {
      s->flags |= kFDataName;
      // The function's debug tables name what it refers to (irwriterdebug.cpp).
      if (ctx.opt.x) ctx.xrefnames.push_back(s);
    }
    s->uses = static_cast<std::uint16_t>(s->uses + 2 * ctx.expr.loopdepth);
  }
  return e;
}

// A parenthesised type name after '(' has been read: the conversion node with no operand yet.
ExprNode* typenamenode(CpContext& ctx) {
  TypeNode* type = nullptr;
  if (!readtypename(ctx, type)) return nullptr;
  expect(ctx, kRParen, ")");
  return newnode(ctx, kOpCast, type);
}

ExprNode* operandor0(CpContext& ctx, int context) {
  ExprNode* e = unaryexpr(ctx, context);
  if (!e) {
    perr(ctx, CpMsg::missingexpression);
    e = zero(ctx);
  }
  return e;
}

// sizeof-expression = "sizeof" ["@"] ("(" type-name ")" | unary)
ExprNode* sizeofexpr(CpContext& ctx) {
  bool passed = accept(ctx, kAt);
  ExprNode* operand = nullptr;
  if (accept(ctx, kLParen)) {
    operand = typenamenode(ctx);
    if (!operand) ungettoken(ctx);
  }
  if (!operand) {
    bool saved = ctx.expr.nosubstitute;
    ctx.expr.nosubstitute = true;
    operand = unaryexpr(ctx, 0);
    ctx.expr.nosubstitute = saved;
    if (!operand) {
      perr(ctx, CpMsg::missingexpression);
      operand = zero(ctx);
    }
  }
  if (passed && (tcode(operand->type) == kTyArray || tcode(operand->type) == kTyFunction)) decay(ctx, operand);
  if (isbitfield(operand->type) || tcode(operand->type) == kTyBool) perr(ctx, CpMsg::invalidsizeof);
  return intconst(ctx, typesize(ctx, plain(operand->type)), &ctx.builtin.uint);
}

// primary = constant | string | name | "(" type-name ")" unary | "(" expression ")" | sizeof
ExprNode* primary(CpContext& ctx, const Token& t, int context) {
  switch (t.code) {
    case kString: {
      ExprNode* e = newnode(ctx, 0, ctx.types.make(kTyArray, ctx.builtin.plainchar));
      e->leaf = kLString;
      e->constant = t.constant;
      if (t.constant) ++t.constant->uses;
      e->type->dim = static_cast<std::int32_t>(t.constant ? t.constant->data.size() : 0) + 1;
      return e;
    }
    case kFloatConst: case kDoubleConst: {
      ExprNode* e = newnode(ctx, 0, t.code == kFloatConst ? &ctx.builtin.flt : &ctx.builtin.dbl);
      e->leaf = kLString;
      e->constant = t.constant;
      if (t.constant) ++t.constant->uses;
      return e;
    }
    case kIntConst: case kUIntConst: case kLongConst: case kULongConst: return constantleaf(ctx, t, context);
    case kCharConst: return intconst(ctx, t.value, &ctx.builtin.sint);
    case kIdent: return identifier(ctx, t);
    case kLParen: {
      if (ExprNode* cast = typenamenode(ctx)) {
        cast->left = operandor0(ctx, 0);
        return castop(ctx, cast);
      }
      ExprNode* e = expression(ctx, false);
      if (!e) {
        perr(ctx, CpMsg::invalidexpression);
        e = zero(ctx);
      }
      expect(ctx, kRParen, ")");
      return e;
    }
    case kSizeof: return sizeofexpr(ctx);
    default: return nullptr;
  }
}

// ---- postfix expressions -------------------------------------------------------------------

// The address of the operand of '.', so that '.' continues as '->'.
ExprNode* memberoperand(CpContext& ctx, ExprNode* e) {
  if (e->op == kQuestion) {
    e->middle = memberoperand(ctx, e->middle);
    e->right = memberoperand(ctx, e->right);
    e->type = e->middle->type;
    e->flags |= kENotLvalue;
    return e;
  }
  if (e->op == kOpComma) {
    e->right = memberoperand(ctx, e->right);
    e->type = e->right->type;
    return e;
  }
  std::uint8_t overlay = e->flags & kEOverlay;
  e->flags &= static_cast<std::uint8_t>(~kENotLvalue);
  ExprNode* a = newnode(ctx, kOpAddress, nullptr, e);
  a->value = kDot;
  a = unaryop(ctx, a);
  a->flags |= overlay;
  return a;
}

// member = ("." | "->") name
ExprNode* member(CpContext& ctx, ExprNode* e, bool dot) {
  bool notlv = false;
  if (dot) {
    notlv = e->op == kOpCall || (e->op != 0 && (e->flags & kENotLvalue));
    e = memberoperand(ctx, e);
  }
  if (tcode(e->type) == kTyArray) decay(ctx, e);
  const Token& name = gettoken(ctx);
  if (name.code != kIdent) {
    ungettoken(ctx);
    perr(ctx, CpMsg::missingmembername);
    return e;
  }
  TypeNode* p = plain(e->type);
  TypeNode* record = p->code == kTyPointer ? plain(p->sub) : nullptr;
  Symbol* m = nullptr;
  if (!record || (record->code != kTyStruct && record->code != kTyUnion)) {
    perr(ctx, CpMsg::badrecordoperand);
  } else if (!record->members) {
    perr(ctx, CpMsg::undefinedrecord);
  } else {
    for (m = record->members; m && m->name != name.name; m = m->link) {}
    if (!m) perr(ctx, CpMsg::notamember, name.name->text);
  }
  std::uint16_t space = static_cast<std::uint16_t>((p->code == kTyPointer ? p->space : 0) | (m ? m->space & 0xCFFF : 0));
  std::uint8_t marks = e->flags & (kEUnion | kEOverlay);
  if (m && m->value == 0 && record->code == kTyUnion) marks |= kEUnion;
  if (m && m->value != 0) {
    if (e->op == kPlus && isintconst(e->right)) {
      e->right->value = wrapadd(e->right->value, m->value);
    } else {
      e->type = pointerto(ctx, ctx.builtin.plainchar, space);
      e = binaryop(ctx, newnode(ctx, kPlus, e->type, e, intconst(ctx, m->value, &ctx.builtin.sint)));
    }
    if (record->code == kTyUnion) marks |= kEUnion;
  }
  e->type = pointerto(ctx, m ? m->type : &ctx.builtin.sint, space);
  e->flags |= marks;
  ExprNode* ind = newnode(ctx, kOpIndirect, nullptr, e);
  ind = unaryop(ctx, ind);
  ind->flags |= marks & kEUnion;
  if ((marks & kEOverlay) || (m && (m->flags & kFOverlay))) ind->flags |= kEOverlay;
  if (notlv) ind->flags |= kENotLvalue;
  return ind;
}

// call = postfix "(" [assign {"," assign}] ")"
ExprNode* call(CpContext& ctx, ExprNode* fn) {
  substitute(ctx, &fn);
  ExprNode* node = newnode(ctx, kOpCall, &ctx.builtin.sint, fn);
  // The call's place (its '('), where the writer reports a bad _asm() call.
  if (const Token* open = ctx.lex.current()) node->line = open->line, node->column = open->column;
  bool inlinecall = false;
  TypeNode* ft = nullptr;
  bool invalid = false;
  std::uint8_t c = tcode(fn->type);
  if (isleaf(fn) && (fn->leaf & kLSymbol) && fn->symbol && !(fn->symbol->flags & kFDefined) &&
      (fn->symbol->kind == kKPlain) && c != kTyFunction) {
    Symbol* s = fn->symbol;
    s->kind = kKExtern;
    s->space = mergespace(ctx, kSFunction, 0, kTyFunction);
    s->value = 0;
    s->type = ctx.types.make(kTyFunction, &ctx.builtin.sint, true);
    s->flags |= kFImplicitFn | kFDefined | kFUsed;
    if (!ctx.expr.staticinit) {
      if (ctx.opt.x && !(s->flags & (kFCallName | kFDataName))) ctx.xrefnames.push_back(s);
      s->flags = (s->flags & ~kFDataName) | kFCallName;
    }
    fn->type = s->type;
    c = kTyFunction;
  }
  // A function named, not reached through a pointer.
  const bool byname = c == kTyFunction && isleaf(fn) && (fn->leaf & kLSymbol) && fn->symbol;
  const Symbol* callee = nullptr;  // a function called by its name
  if (c == kTyFunction) {
    ft = plain(fn->type);
    if (isleaf(fn)) callee = fn->symbol;
    if (isleaf(fn) && fn->symbol && (fn->symbol->flags & kFDataName))
      fn->symbol->flags = (fn->symbol->flags & ~kFDataName) | kFCallName;
    if (fn->symbol && (fn->symbol->space & kSInline)) {
      inlinecall = true;
      if (fn->symbol->flags & kFExpanding) perr(ctx, CpMsg::recursiveinline);
      else if (ctx.inlines.count(fn->symbol)) ++ctx.expr.inlinecalls;
    }
    decay(ctx, fn, true);
  } else if (c == kTyPointer && tcode(plain(fn->type)->sub) == kTyFunction) {
    ft = plain(plain(fn->type)->sub);
  } else {
    perr(ctx, CpMsg::invalidfntype);
    invalid = true;
  }
  if (ft) {
    node->type = plain(ft->sub ? ft->sub : &ctx.builtin.sint);
    if (isrecordtype(node->type) && !plain(node->type)->complete) perr(ctx, CpMsg::incompleterecordtype);
    else if (callee && callee->name) checkresult(ctx, node->type, callee->name->text, node->line, node->column);
  }
  const Symbol* param = ft && ft->prototype ? ft->params : nullptr;
  if (param && !param->type) param = nullptr;
  // An inline call is no call: it is expanded in place.
  if (!inlinecall) ++ctx.expr.calls;
  if (ctx.opt.p && (invalid || (!param && !(ft && ft->prototype) && !inlinecall))) perr(ctx, CpMsg::missingprototype);
  // Without a prototype an argument narrower than an int goes as an int; the operands of
  // _asm() go to the assembly text as they are.
  bool asmcall = isleaf(fn) && fn->symbol && fn->symbol->name && fn->symbol->name->text == "_asm";
  bool promoted = ft && !ft->prototype && !asmcall;
  std::vector<ExprNode*> args;
  if (!accept(ctx, kRParen)) {
    for (;;) {
      ExprNode* a = assignexpr(ctx);
      if (!a) {
        perr(ctx, CpMsg::missingargexpr);
        a = zero(ctx);
      }
      if (tcode(a->type) == kTyArray || tcode(a->type) == kTyFunction) decay(ctx, a);
      substitute(ctx, &a);
      if (promoted) a = convert(ctx, a, unprototypedtype(ctx, a->type));
      if (param) {
        if (param->type->code == kTyVoid) {
          perr(ctx, CpMsg::toomanyargs);
          param = nullptr;
        } else {
          TypeNode* pt = param->type;
          if (ispointer(pt) && isintconst(a) && a->value == 0) {
            a = convert(ctx, a, pt);
          } else if (!assignable(ctx, pt, a->type)) {
            perr(ctx, CpMsg::incompatibleargument);
          } else {
            if (warningsenabled(ctx) && isarith(pt) && isarith(a->type))
              checkassign(ctx, pt, a->type, isintconst(a) ? std::optional<std::int32_t>(a->value) : std::nullopt);
            a = convert(ctx, a, pt);
          }
          param = param->link;
          if (!param && fn->symbol && (fn->symbol->space & kSNoStack)) perr(ctx, CpMsg::varargsnostack);
        }
      }
      args.push_back(a);
      if (!accept(ctx, kComma)) break;
    }
    expect(ctx, kRParen, ")");
  }
  if (param && param->type && !(param->type->code == kTyVoid && !param->name)) perr(ctx, CpMsg::missingargexpr);
  // A function that returns a double takes its arguments in its frame, which a call through a
  // pointer cannot reach: the code generator would hand them over in the registers.
  if (!byname && ft && ft->sub == &ctx.builtin.dbl && !args.empty()) perr(ctx, CpMsg::invalidindirectcall);
  // One argument stands in `right`; several form a chain of argument nodes.
  for (std::size_t i = args.size(); i-- > 0;)
    node->right = node->right ? newnode(ctx, kOpArg, nullptr, args[i], node->right) : args[i];
  node->height = heightover(node->left, node->right);
  checkheight(ctx, node);
  forgetvalues(ctx);
  return node;
}

// subscript = postfix "[" expression "]"
ExprNode* subscript(CpContext& ctx, ExprNode* e) {
  TypeNode* t = plain(e->type);
  bool small = t->code == kTyArray && t->dim && typesize(ctx, t, true) < 256;
  if (small && isleaf(e)) e->leaf |= kLShortArray;
  ExprNode* index = expression(ctx, false);
  if (!index) {
    perr(ctx, CpMsg::missingsubscript);
    index = zero(ctx);
  }
  bool constantindex = isintconst(index);
  ExprNode* sum = binaryop(ctx, newnode(ctx, kPlus, nullptr, e, index));
  // A constant index is folded into the place's offset: what stands on the right is then the
  // offset ((*p).t[0] of a member t at 289 gives p + 289) or the outer index's part (sa[i].t[1]
  // gives (sa + 2) + i * 5), no index of this array, and narrowed only as a constant byte.
  bool folded = constantindex && sum->op == kPlus && !(isintconst(sum->right) && sum->right->value >= 0 && sum->right->value <= 255);
  if (small && sum->op == kPlus && !folded) {
    sum->right = convert(ctx, sum->right, &ctx.builtin.uchar);
    ExprNode* inner = sum->left;
    if (inner->op == kPlus && tcode(inner->right->type) == kTyUChar) {
      sum->left = inner->left;
      sum->right = binaryop(ctx, newnode(ctx, kPlus, &ctx.builtin.uchar, inner->right, sum->right));
      sum->right = convert(ctx, sum->right, &ctx.builtin.uchar);
    }
  }
  ExprNode* ind = unaryop(ctx, newnode(ctx, kOpIndirect, nullptr, sum));
  expect(ctx, kRBrack, "]");
  return ind;
}

ExprNode* postfix(CpContext& ctx, ExprNode* e) {
  for (;;) {
    if (ctx.expr.abandoned) return e;
    const Token& t = gettoken(ctx);
    switch (t.code) {
      case kDot: e = member(ctx, e, true); break;
      case kArrow: e = member(ctx, e, false); break;
      case kLParen: e = call(ctx, e); break;
      case kLBrack: e = subscript(ctx, e); break;
      case kInc: case kDec:
        e = assignop(ctx, newnode(ctx, static_cast<std::uint8_t>(t.code), nullptr, e, intconst(ctx, 1, &ctx.builtin.sint)));
        break;
      default: ungettoken(ctx); return e;
    }
  }
}

// unary = ("-" | "*" | "&" | "!" | "~" | "+" | "++" | "--") unary | primary {postfix}
ExprNode* unaryexpr(CpContext& ctx, int context) {
  Depth depth(ctx);
  if (depth.deep()) return nullptr;
  const Token& t = gettoken(ctx);
  switch (t.code) {
    case kMinus: case kStar: case kAmp: case kNot: case kTilde: {
      std::uint8_t op = t.code == kMinus ? kOpNegate : t.code == kStar ? kOpIndirect : t.code == kAmp ? kOpAddress
                                                                                                     : static_cast<std::uint8_t>(t.code);
      ExprNode* operand = unaryexpr(ctx, op);
      if (!operand) {
        perr(ctx, CpMsg::missingexpression);
        return zero(ctx);
      }
      ExprNode* node = newnode(ctx, op, nullptr, operand);
      if (op != kOpAddress) substitute(ctx, &node->left);
      return unaryop(ctx, node);
    }
    case kPlus: {
      ExprNode* e = operandor0(ctx, 0);
      substitute(ctx, &e);
      if (!isarith(e->type)) perr(ctx, CpMsg::invalidarithoperand);
      else if (tcode(e->type) < 0x30 || tcode(e->type) == kTyBitsInt)
        e = convert(ctx, e, tcode(e->type) == kTyUShort ? &ctx.builtin.uint : &ctx.builtin.sint);
      if (!isconstant(e)) e->flags |= kENotLvalue;
      return e;
    }
    case kInc: case kDec: {
      // The token is read before the operand: `t` is the token buffer, which the operand's
      // tokens overwrite.
      std::uint8_t op = t.code == kInc ? kAddAssign : kSubAssign;
      ExprNode* e = operandor0(ctx, 0);
      return assignop(ctx, newnode(ctx, op, nullptr, e, intconst(ctx, 1, &ctx.builtin.sint)));
    }
    default: {
      ExprNode* e = primary(ctx, t, context);
      if (!e) {
        ungettoken(ctx);
        return nullptr;
      }
      return postfix(ctx, e);
    }
  }
}

// ---- binary levels -------------------------------------------------------------------------

// The operator after an operand, or null (the token given back). The middle operand of '?:'
// is read at once.
ExprNode* readop(CpContext& ctx) {
  const Token& t = gettoken(ctx);
  bool binary = t.code >= 64 && t.code <= 127 && kStrength[t.code & 31] != 0;
  if (ctx.expr.abandoned || (t.code != kQuestion && !binary)) {
    ungettoken(ctx);
    return nullptr;
  }
  ExprNode* node = newnode(ctx, static_cast<std::uint8_t>(t.code), nullptr);
  node->line = t.line;
  node->column = t.column;
  if (t.code == kQuestion) {
    ++ctx.expr.questiondepth;
    node->middle = expression(ctx, false);
    if (!node->middle) {
      perr(ctx, CpMsg::missingqtest);
      node->middle = zero(ctx);
    }
    ++ctx.expr.conddepth;
    expect(ctx, kColon, ":");
  }
  return node;
}

ExprNode* binexpr(CpContext& ctx, ExprNode* prev, ExprNode* left, ExprNode** slot) {
  Depth depth(ctx);
  while (*slot && takes(prev, *slot)) {
    ExprNode* node = *slot;
    bool logical = node->op == kAndAnd || node->op == kOrOr;
    bool question = node->op == kQuestion;
    if (logical) ++ctx.expr.conddepth;
    auto leave = [&] {
      if (question) --ctx.expr.conddepth, --ctx.expr.questiondepth;
      if (logical) --ctx.expr.conddepth;
    };
    ExprNode* right = depth.deep() ? nullptr : unaryexpr(ctx, 0);
    if (!right) {
      perr(ctx, CpMsg::missingexpression);
      leave();
      *slot = nullptr;
      return left;
    }
    ExprNode* next = readop(ctx);
    while (next && takes(node, next) && !ctx.expr.abandoned) right = binexpr(ctx, node, right, &next);
    node->left = left;
    node->right = right;
    std::uint16_t height = heightover(left, node->middle && node->middle->height > right->height ? node->middle : right);
    if (question) --ctx.expr.conddepth, --ctx.expr.questiondepth;
    left = binaryop(ctx, node);
    // What the semantics made stands where the operator did: at least as high, unless folded.
    if (!isleaf(left)) left->height = std::max(left->height, height);
    checkheight(ctx, left);
    if (logical) --ctx.expr.conddepth;
    *slot = next;
  }
  return left;
}

// Fixing up a value that is not used: a postfix '++' or '--' becomes '+=' or '-='.
void unused(ExprNode* e) {
  while (e && e->op == kOpCast) e = e->left;
  if (e && e->op == kInc) e->op = kAddAssign;
  else if (e && e->op == kDec) e->op = kSubAssign;
}

// assign = unary [operator assign]
ExprNode* assign(CpContext& ctx) {
  ExprNode* left = unaryexpr(ctx, 0);
  if (!left) return nullptr;
  ExprNode* op = readop(ctx);
  if (!op) return left;
  return binexpr(ctx, nullptr, left, &op);
}

// expression = assign {"," assign}
ExprNode* comma(CpContext& ctx, bool discard) {
  Depth depth(ctx);
  if (depth.deep()) return nullptr;
  ExprNode* e = assign(ctx);
  if (!e) return nullptr;
  while (!ctx.expr.abandoned && accept(ctx, kComma)) {
    ExprNode* r = assign(ctx);
    if (!r) {
      perr(ctx, CpMsg::missingexpression);
      ungettoken(ctx);
      break;
    }
    if (tcode(r->type) == kTyArray || tcode(r->type) == kTyFunction) decay(ctx, r);
    if (isconstant(e) || hasnoeffect(ctx, e)) {
      e = r;
      e->flags |= kENotLvalue;
    } else {
      e = newnode(ctx, kOpComma, r->type, e, r);
      checkheight(ctx, e);
    }
  }
  ExprNode* last = e;
  for (; last->op == kOpComma; last = last->right) unused(last->left);
  if (discard) unused(last);
  return e;
}

// An expression read from outside: one nested too deeply or with too many levels of operators
// is reported once (not in #if, whose directive reports it), and the next one starts afresh.
template <class Parse>
ExprNode* outermost(CpContext& ctx, Parse parse) {
  if (ctx.expr.depth > 0) return parse();
  ctx.expr.abandoned = ctx.expr.toocomplex = false;
  ExprNode* e = parse();
  if (ctx.expr.abandoned && !ctx.expr.quietdeep) {
    diagmsg(ctx, ctx.expr.toocomplex ? CpMsg::expressiontoocomplex : CpMsg::expressiontoodeep);
    // The rest of the expression is passed over up to the end of its statement or declaration.
    for (std::uint16_t code = gettoken(ctx).code;; code = gettoken(ctx).code) {
      if (code == kSemi || code == kLBrace || code == kRBrace || code == kEnd) break;
    }
    ungettoken(ctx);
  }
  return e;
}

}  // namespace

ExprNode* assignexpr(CpContext& ctx) {
  return outermost(ctx, [&] { return assign(ctx); });
}

ExprNode* expression(CpContext& ctx, bool discard) {
  return outermost(ctx, [&] { return comma(ctx, discard); });
}

}  // namespace cp05
