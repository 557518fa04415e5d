// The function side of the intermediate-file writer, in-process: statement trees built by hand
// (as the statement stage will build them) go through `putfunction`, and the whole file is
// compared with a golden dump under tests/ir/writer. Every file passes the validator, and irasm
// of its dump gives back the very bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>

#include "tests/parser/cptest.h"
#include "tests/parser/incontext.h"

namespace {

using namespace cp05;

constexpr std::uint8_t kStExpr = 0, kStTestless = 1, kStBlock = 16, kStRegCopy = 28, kStAsm = 31, kStBreak = 129,
                       kStContinue = 133, kStDo = 135, kStFor = 141, kStGoto = 142, kStIf = 143, kStReturn = 147,
                       kStSwitch = 153, kStWhile = 159;
constexpr std::uint8_t kOpArg = 25, kOpConvert = 26, kOpCall = 27, kOpNegate = 34, kOpIndirect = 35,
                       kOpWrapper = 254;

// Builds trees on a context and writes them.
class Writer : public cptest::InContext {
 protected:
  long line = 10;
  const std::string file = "w.c";

  void SetUp() override {
    InContext::SetUp();
    ctx.warnlevel = 1;
    ctx.sourcename = file;
    ASSERT_TRUE(ctx.out.open(dir.file("t.ir"), true));
    enterspacemodifiers(ctx);
    ctx.ir.bytes = ir::header(ir::kOptFloatDouble | ir::kOptNoPromotion, {"cp05", "V4.8.34", "27 Apr 2010", "f"});
  }
  void TearDown() override {
    ctx.out.discard();
    InContext::TearDown();
  }
  // Everything written so far, as the output file holds it: the output is put in place, read,
  // and opened again for what follows.
  std::string written() {
    flushir(ctx);
    EXPECT_TRUE(ctx.out.commit());
    sofar += testing_support::readfile(dir.file("t.ir"));
    EXPECT_TRUE(ctx.out.open(dir.file("t.ir"), true));
    return sofar;
  }
  std::string sofar;

  // ---- symbols and expressions ----
  TypeNode* t(std::uint8_t code) {
    auto& b = ctx.builtin;
    switch (code) {
      case kTyChar: return &b.schar;
      case kTyUChar: return &b.uchar;
      case kTyLong: return &b.slong;
      case kTyULong: return &b.ulong;
      case kTyFloat: return &b.flt;
      case kTyVoid: return &b.voidt;
      case kTyBool: return &b.boolt;
      case kTyUInt: return &b.uint;
    }
    return &b.sint;
  }
  TypeNode* pointer(TypeNode* to, std::uint16_t space = 0) {
    TypeNode* p = ctx.types.make(kTyPointer, to);
    p->space = space;
    return p;
  }
  Symbol* sym(const char* name, std::uint8_t kind, TypeNode* type, std::int32_t value = 0) {
    Symbol* s = newsym(ctx, &ctx.idents, intern(ctx, name), kind, type);
    s->value = value;
    s->flags |= kFDefined | kFDeclared;
    if (type && kind != kKAuto && kind != kKParam && kind != kKRegister && kind != kKRegParam)
      s->space = mergespace(ctx, 0, kind, type->code);
    return s;
  }
  Symbol* fn(const char* name, TypeNode* result, std::initializer_list<Symbol*> params) {
    TypeNode* f = ctx.types.make(kTyFunction, result);
    f->prototype = true;
    Symbol* prev = nullptr;
    for (Symbol* p : params) {
      if (prev) prev->link = p;
      else f->params = p;
      prev = p;
    }
    Symbol* end = ctx.symbols.make();
    end->type = &ctx.builtin.voidt;
    end->kind = kKParam;
    if (prev) prev->link = end;
    else f->params = end;
    Symbol* s = sym(name, kKPlain, f);
    s->space = kSFunction;
    return s;
  }
  ExprNode* var(Symbol* s) {
    ExprNode* e = ctx.exprs.make();
    e->type = s->type;
    e->symbol = s;
    e->leaf = kLSymbol | kLMemory;
    return e;
  }
  ExprNode* addr(Symbol* s) {
    ExprNode* e = var(s);
    e->leaf = kLSymbol;
    return e;
  }
  ExprNode* num(std::int32_t v, TypeNode* type = nullptr) {
    ExprNode* e = ctx.exprs.make();
    e->type = type ? type : &ctx.builtin.sint;
    e->value = v;
    return e;
  }
  ExprNode* real(double v) {
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    ExprNode* e = ctx.exprs.make();
    e->type = &ctx.builtin.flt;
    e->constant = internstring(ctx, std::string_view(bytes, sizeof bytes));
    e->leaf = kLString;
    return e;
  }
  ExprNode* str(std::string_view text) {
    ExprNode* e = ctx.exprs.make();
    e->type = pointer(t(kTyChar));
    e->constant = internstring(ctx, text);
    e->leaf = kLString;
    return e;
  }
  ExprNode* op(std::uint8_t o, ExprNode* l, ExprNode* r = nullptr, TypeNode* type = nullptr) {
    ExprNode* e = ctx.exprs.make();
    e->op = o;
    e->left = l;
    e->right = r;
    e->type = type ? type : l->type;
    return e;
  }
  ExprNode* set(Symbol* s, ExprNode* value) { return op(kAssign, var(s), value); }
  ExprNode* call(Symbol* f, std::initializer_list<ExprNode*> args) {
    ExprNode* list = nullptr;
    for (auto it = std::rbegin(args); it != std::rend(args); ++it) list = list ? op(kOpArg, *it, list, t(kTyInt)) : *it;
    return op(kOpCall, addr(f), list, f->type->sub);
  }

  // ---- statements ----
  StmtNode* st(std::uint8_t kind, ExprNode* e = nullptr, StmtNode* body = nullptr, StmtNode* other = nullptr) {
    StmtNode* s = ctx.stmts.make();
    s->kind = kind;
    s->expr = e;
    s->body = body;
    s->other = other;
    s->file = &file;
    s->line = ++line;
    s->col = 5;
    s->endline = line;
    s->endcol = 20;
    return s;
  }
  StmtNode* block(std::initializer_list<StmtNode*> list) {
    StmtNode* b = st(kStBlock);
    StmtNode** tail = &b->body;
    for (StmtNode* s : list) *tail = s, tail = &s->succ;
    return b;
  }
  StmtNode* labelled(StmtNode* s) {
    s->label = static_cast<std::uint16_t>(newlabel(ctx));
    return s;
  }
  // A switch whose cases label the statements of its body, in ascending order of values.
  StmtNode* sw(ExprNode* selector, std::initializer_list<std::int32_t> values, bool withdefault) {
    StmtNode* body = block({});
    StmtNode** tail = &body->body;
    Symbol** cases = nullptr;
    StmtNode* s = st(kStSwitch, selector, body);
    cases = &s->cases;
    auto add = [&](std::uint8_t kind, std::int32_t value) {
      StmtNode* b = labelled(st(kStBreak));
      b->sflags |= kSCaseLabel;
      *tail = b, tail = &b->succ;
      Symbol* c = ctx.symbols.make();
      c->kind = kind;
      c->value = value;
      c->stmt = b;
      *cases = c, cases = &c->next;
    };
    for (std::int32_t v : values) add(kKCase, v);
    if (withdefault) add(kKDefault, 0);
    s->sflags |= kSNeedsExit;
    return s;
  }

  // Writes `body` as the function `f` and returns the whole file as irdump prints it.
  std::string write(Symbol* f, StmtNode* body, std::int32_t frame = 0, std::uint8_t freeslots = 3) {
    putfn(f, body, frame, freeslots);
    putpending(ctx);
    return dumped();
  }
  // `params`: the parameters as the body's locals (through `next`), for the debug tables.
  void putfn(Symbol* f, StmtNode* body, std::int32_t frame, std::uint8_t freeslots, Symbol* params = nullptr) {
    FunctionRecord r;
    r.function = f;
    r.body = body;
    r.params = params;
    r.declline = 3;
    r.braceline = 4;
    r.frame = frame;
    r.freeslots = freeslots;
    putfunction(ctx, r);
  }
  // The file so far as irdump prints it; it passes the validator, and irasm gives it back.
  std::string dumped() {
    std::string bytes = written(), text, error;
    for (const auto& fault : ir::validate(bytes)) ADD_FAILURE() << fault;
    if (!ir::dump(bytes, text, error)) return "undecodable: " + error;
    std::string again;
    EXPECT_TRUE(ir::assemble(text, again, error)) << error;
    EXPECT_EQ(again, bytes);
    return text;
  }
  void golden(const std::string& text, const char* name) {
    testing_support::expectgolden(text, cptest::datadir() + "/../ir/writer/" + name + ".txt");
  }
};

// if/else, && and || split into jumps, constant conditions, and labels of goto targets.
TEST_F(Writer, Branches) {
  Symbol* a = sym("a", kKAuto, t(kTyInt), -2);
  Symbol* b = sym("b", kKAuto, t(kTyChar), -3);
  Symbol* g = sym("g", kKPlain, t(kTyLong));
  Symbol* f = fn("branches", t(kTyVoid), {});
  StmtNode* target = labelled(st(kStExpr, set(g, num(0, t(kTyLong)))));
  Symbol* l = sym("out", kKPlain, nullptr);
  l->stmt = target;
  StmtNode* jump = st(kStGoto);
  jump->target = l;
  // A switch of one case made an if, and one whose test has gone: their breaks reach their
  // own exit labels.
  StmtNode* single = st(kStIf, op(kEqEq, var(a), num(1)), block({st(kStExpr, set(a, num(6))), st(kStBreak)}));
  single->sflags |= kSNeedsExit;
  StmtNode* testless = st(kStTestless, set(a, num(7)), block({st(kStIf, var(b), st(kStBreak)), st(kStExpr, set(a, num(8)))}));
  testless->sflags |= kSNeedsExit;
  StmtNode* body = block({
      st(kStIf, op(kLt, var(a), num(5)), st(kStExpr, set(b, num(1, t(kTyChar)))), st(kStExpr, set(b, num(2, t(kTyChar))))),
      st(kStIf, op(kAndAnd, op(kEqEq, var(a), num(1)), op(kNe, var(b), num(0, t(kTyChar)))), jump),
      st(kStIf, op(kOrOr, op(kGt, var(a), num(1)), var(b)), st(kStExpr, set(a, num(0)))),
      st(kStIf, op(kNot, op(kAndAnd, var(a), var(b))), st(kStExpr, set(a, num(3)))),
      st(kStIf, num(1), st(kStExpr, set(a, num(4)))),   // jumps on failure: nothing
      st(kStIf, num(0), st(kStExpr, set(a, num(5)))),   // always skipped
      target,
      single,
      testless,
      st(kStReturn),
  });
  golden(write(f, body, -3), "branches");
  EXPECT_EQ(said(), "");
}

// The loop shapes: tested at the end with the loop mark, constant conditions, the labels
// `break` and `continue` reach, and a for whose condition is known true on entry.
TEST_F(Writer, Loops) {
  Symbol* i = sym("i", kKAuto, t(kTyInt), -2);
  Symbol* f = fn("loops", t(kTyVoid), {});
  auto inc = [&] { return op(kAddAssign, var(i), num(1)); };
  StmtNode* w = st(kStWhile, op(kLt, var(i), num(10)), block({st(kStIf, op(kEqEq, var(i), num(3)), st(kStBreak)), st(kStContinue)}));
  w->sflags |= kSNeedsExit | kSNeedsContinue;
  StmtNode* forever = st(kStWhile, num(1), block({st(kStIf, var(i), st(kStBreak))}));
  forever->sflags |= kSNeedsExit;
  StmtNode* d = st(kStDo, op(kNe, var(i), num(0)), st(kStExpr, op(kSubAssign, var(i), num(1))));
  StmtNode* once = st(kStDo, num(0), block({st(kStIf, var(i), st(kStBreak)), st(kStExpr, inc())}));
  once->sflags |= kSNeedsExit;
  StmtNode* loop = st(kStFor, op(kLt, var(i), num(8)), st(kStExpr, inc()));
  loop->init = set(i, num(0));
  loop->step = inc();
  loop->col = 5, loop->col2 = 12, loop->col3 = 18;
  ExprNode* cond = op(kLt, var(i), num(4));
  cond->flags |= kELoopTrue;
  StmtNode* entered = st(kStFor, cond, st(kStContinue));
  entered->init = set(i, num(0));
  entered->step = inc();
  entered->sflags |= kSNeedsContinue;
  StmtNode* bare = st(kStFor, nullptr, block({st(kStIf, var(i), st(kStBreak)), st(kStContinue)}));
  bare->step = inc();
  bare->sflags |= kSNeedsExit | kSNeedsContinue;
  StmtNode* never = st(kStFor, num(0), st(kStExpr, inc()));
  never->init = set(i, num(7));
  golden(write(f, block({w, forever, d, once, loop, entered, bare, never, st(kStReturn)}), -2), "loops");
}

// Switch dispatch: the value into its register place, the dispatch label by size, dense
// tables for byte selectors only, the rest as value and label pairs.
TEST_F(Writer, Switches) {
  Symbol* c = sym("c", kKAuto, t(kTyChar), -1);
  Symbol* n = sym("n", kKAuto, t(kTyInt), -3);
  Symbol* l = sym("l", kKAuto, t(kTyLong), -7);
  Symbol* f = fn("switches", t(kTyVoid), {});
  StmtNode* body = block({
      sw(var(c), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, false),
      sw(var(n), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, true),
      sw(var(l), {-70000, 5}, false),
      sw(var(c), {-100, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 19, 100}, true),
      st(kStReturn),
  });
  golden(write(f, body, -7), "switches");
}

// Which cases a byte switch puts in dense tables: runs of at least ten cases, each case at most
// twice the run's count and 85 values from its first; the longest run first.
TEST_F(Writer, DenseTables) {
  struct Case {
    std::vector<std::int32_t> values;
    std::vector<std::size_t> dense;  // entries of each dense table written, in order
    std::size_t remaining;
  } cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {12}, 0},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}, 10},                           // not more than ten cases
      {{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20}, {21}, 0},                  // every other value
      {{0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30}, {}, 11},                  // too sparse
      {{-5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 90}, {10}, 2},                  // outliers stay in the list
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61}, {12}, 10},  // longest first
      {{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 86, 88, 90},
       {45}, 3},                                                           // no further than 85 from the first
  };
  for (const auto& c : cases) {
    Symbol* list = nullptr;
    Symbol** tail = &list;
    for (std::int32_t v : c.values) {
      Symbol* s = ctx.symbols.make();
      s->kind = kKCase;
      s->value = v;
      s->stmt = labelled(st(kStBreak));
      *tail = s, tail = &s->next;
    }
    ctx.ir.bytes.clear();
    putswitch(ctx, 3, 5, list, 1);
    ir::File decoded;
    std::string error;
    ASSERT_TRUE(ir::decode(ir::header(3, {"cp05"}) + ctx.ir.bytes, decoded, error)) << error;
    std::vector<std::size_t> dense;
    std::size_t remaining = 0;
    for (const auto& r : decoded.records) {
      if (r.code == ir::kRDense) dense.push_back(r.fields[0].cases.size());
      if (r.code == ir::kRCases) remaining = r.fields[0].cases.size();
    }
    EXPECT_EQ(dense, c.dense) << c.values.size() << " cases from " << c.values[0];
    EXPECT_EQ(remaining, c.remaining) << c.values.size() << " cases from " << c.values[0];
  }
}

// The function group: first parameter, parameter size, frame, free slots; a register
// parameter that does not arrive in registers, whose slot is its own place (regparam); the
// result into its register place.
TEST_F(Writer, FunctionGroup) {
  Symbol* p = sym("p", kKRegParam, t(kTyChar), 1);
  Symbol* q = sym("q", kKParam, t(kTyLong), 2);
  p->space = 0x1;  // the register slot it was given
  Symbol* f = fn("group", t(kTyInt), {p, q});
  Symbol* g = fn("noparams", t(kTyVoid), {});
  StmtNode* copy = st(kStRegCopy, var(p));
  StmtNode* body = block({copy, st(kStReturn, op(kOpConvert, op(kPlus, var(p), var(q), t(kTyLong)), nullptr, t(kTyInt)))});
  write(f, body, -4, 2);
  golden(write(g, block({st(kStReturn)})), "function");
  EXPECT_EQ(p->kind, kKRegister);  // a register local from the copy on
}

// Expression trees: calls and their argument lists, _asm, values changed in place, comparisons
// whose value is not used, conversions to void, and pooled floating constants and strings.
TEST_F(Writer, Expressions) {
  Symbol* x = sym("x", kKAuto, t(kTyInt), -2);
  Symbol* flag = sym("flag", kKStatic, t(kTyBool), newlabel(ctx));
  Symbol* v = sym("v", kKPlain, t(kTyFloat));
  Symbol* port = sym("port", kKAlias, t(kTyUChar), 0x10);
  port->space = kSTiny | kSVolatile;
  Symbol* put = fn("put", t(kTyVoid), {sym("a", kKParam, t(kTyInt)), sym("b", kKParam, t(kTyChar))});
  Symbol* get = fn("get", t(kTyInt), {});
  Symbol* asmfn = fn("_asm", t(kTyInt), {});
  Symbol* fp = sym("fp", kKAuto, pointer(get->type), -4);
  Symbol* f = fn("expressions", t(kTyVoid), {});
  ExprNode* choice = op(kQuestion, var(x), num(2, t(kTyUChar)), t(kTyUChar));
  choice->middle = num(1, t(kTyUChar));
  StmtNode* body = block({
      st(kStExpr, call(put, {var(x), num(2, t(kTyChar))})),
      st(kStExpr, call(put, {call(get, {}), op(kOpConvert, var(x), nullptr, t(kTyChar))})),
      st(kStExpr, op(kOpCall, var(fp), nullptr, t(kTyInt))),
      st(kStExpr, op(kOpCall, addr(asmfn), str("clra"), t(kTyInt))),
      st(kStExpr, op(kOpCall, addr(asmfn), op(kOpArg, str("lda %1"), var(x), t(kTyInt)), t(kTyInt))),
      st(kStExpr, set(x, op(kOpNegate, var(x)))),
      st(kStExpr, set(x, op(kTilde, var(x)))),
      st(kStExpr, set(flag, op(kEqEq, var(flag), num(0, t(kTyBool)), t(kTyBool)))),
      st(kStExpr, op(kLt, call(get, {}), var(x))),
      st(kStExpr, op(kAndAnd, call(get, {}), var(x))),
      st(kStExpr, op(kOrOr, var(x), call(get, {}))),
      st(kStExpr, op(kOpConvert, call(get, {}), nullptr, t(kTyVoid))),
      st(kStExpr, set(v, op(kStar, var(v), real(1.5)))),
      st(kStExpr, op(kOpCall, addr(put), op(kOpArg, op(kOpIndirect, str("ab"), nullptr, t(kTyChar)), num(0)), t(kTyVoid))),
      st(kStExpr, set(port, choice)),
      st(kStReturn),
  });
  golden(write(f, body, -4), "expressions");
  EXPECT_EQ(said(), "");
}

// Faults in what the writer is given are reported, never written out of step.
TEST_F(Writer, Refusals) {
  Symbol* asmfn = fn("_asm", t(kTyInt), {});
  Symbol* x = sym("x", kKAuto, t(kTyInt), -2);
  struct Case {
    std::function<ExprNode*()> tree;
    const char* said;
  } cases[] = {
      {[&] { return op(kOpCall, addr(asmfn), nullptr, t(kTyInt)); }, "missing _asm() argument\n"},
      {[&] { return op(kOpCall, addr(asmfn), var(x), t(kTyInt)); }, "bad _asm() argument type\n"},
      {[&] { return op(kOpCall, addr(asmfn), str(std::string(300, 'n')), t(kTyInt)); }, "_asm string too long\n"},
      {[&] { return op(200, var(x), var(x)); }, "PANIC! unknown op 310\n"},
  };
  for (const auto& c : cases) {
    putexpr(ctx, c.tree(), true);
    EXPECT_EQ(said(), c.said);
  }
  TypeNode bad;
  bad.code = 0x99;
  puttype(ctx, &bad, 0);
  EXPECT_EQ(said(), "PANIC! bad type code: 99\n");
  ctx.ir.bytes.clear();
  putlabel(ctx, 3, 40000, true);
  EXPECT_EQ(ctx.ir.bytes, std::string("\x8c\x03\x00\xff\xff", 5));  // 32767 with the loop mark
  EXPECT_EQ(said(), "line number above 32767 written as 32767\n");
}

// #asm blocks and the source ranges of -l.
TEST_F(Writer, AsmAndRanges) {
  ctx.opt.l = 1;
  Symbol* i = sym("i", kKAuto, t(kTyInt), -2);
  Symbol* f = fn("ranges", t(kTyVoid), {});
  std::string one = " lda #1", two(300, 'x');
  StmtNode* text1 = st(kStAsm);
  text1->text = &one;
  StmtNode* text2 = st(kStAsm);
  text2->text = &two;
  text1->succ = text2;
  StmtNode* asmblock = st(kStAsm, nullptr, text1);
  StmtNode* loop = st(kStFor, op(kLt, var(i), num(8)), st(kStExpr, op(kAddAssign, var(i), num(2))));
  loop->init = set(i, num(0));
  loop->step = op(kAddAssign, var(i), num(1));
  loop->line2 = loop->line, loop->line3 = loop->line;
  loop->col = 5, loop->col2 = 12, loop->col3 = 18;
  StmtNode* d = st(kStDo, op(kNe, var(i), num(0)), st(kStExpr, op(kSubAssign, var(i), num(1))));
  d->line2 = d->line + 1, d->col2 = 9;
  d->endline = d->line2, d->endcol = 18;
  golden(write(f, block({asmblock, loop, d, st(kStReturn, nullptr)}), -2), "ranges");
}

// The C debug tables of -x: the file entry, the function's descriptor with its locals, the
// struct described once, and the file's end with its own names.
TEST_F(Writer, DebugTables) {
  ctx.opt.x = 1;
  TypeNode* rec = ctx.types.make(kTyStruct, nullptr);
  rec->tag = sym("pt", kKPlain, rec);
  rec->size = 3;
  rec->complete = true;
  Symbol* mx = ctx.symbols.make();
  mx->name = intern(ctx, "mx");
  mx->kind = kKMember;
  mx->type = t(kTyChar);
  Symbol* my = ctx.symbols.make();
  my->name = intern(ctx, "my");
  my->kind = kKMember;
  my->type = t(kTyInt);
  my->value = 1;
  mx->link = my;  // members chain oldest first
  rec->members = mx;
  Symbol* g = sym("origin", kKPlain, rec);
  g->flags |= kFUsed;
  ctx.filesyms = g;
  Symbol* p = sym("p", kKParam, pointer(rec), 1);
  p->flags |= kFLast;
  Symbol* f = fn("area", t(kTyLong), {p});
  f->flags |= kFUsed;
  Symbol* n = sym("n", kKAuto, t(kTyInt), -2);
  n->flags |= kFFramed;
  Symbol* unused = sym("unused", kKAuto, t(kTyInt), -4);  // not framed: not listed
  StmtNode* body = block({st(kStReturn, op(kOpConvert, var(n), nullptr, t(kTyLong)))});
  n->next = unused;
  unused->next = nullptr;
  body->locals = n;
  Symbol* callee = fn("helper", t(kTyVoid), {});
  callee->flags |= kFCallName;
  ctx.xrefnames.push_back(callee);  // as the expression parser notes a name it flags
  p->next = nullptr;
  putfn(f, body, -4, 3, p);
  putdbgtable(ctx, 30);
  golden(dumped(), "debug");
  EXPECT_EQ(said(), "");
}

// The pool at the end of the unit: each form of a floating constant that was asked for, under
// its own label and size; an empty string as one zero byte; a long string as a data run; and
// nothing twice.
TEST_F(Writer, PoolEntries) {
  ExprNode* f = real(2.5);
  ExprNode* empty = str("");
  ExprNode* full = str(std::string(255, 'a'));
  ExprNode* unused = str("never used");
  (void)unused;
  Symbol* use = fn("use", t(kTyVoid), {});
  putfn(use, block({st(kStExpr, f), st(kStExpr, empty), st(kStExpr, full)}), 0, 3);
  f->constant->formsneeded |= 1 | 2 | 8;
  putpending(ctx);
  putpending(ctx);
  std::string text = dumped();
  std::string pool = text.substr(text.find("poollabel"));
  EXPECT_EQ(pool,
            "poollabel 0 0x0000 [13]\nbytes \"" + std::string(255, 'a') + "\"\nbytes \"\"\nenddata\n"
            "poollabel 0 0x0000 [11]\nint 1 0\nenddata\n"
            "poollabel 0 0x0000 [3]\nreal 2 2.5\nenddata\n"
            "poollabel 0 0x0000 [5]\nreal 2 2.5\nenddata\n"
            "poollabel 0 0x0000 [7]\nreal 4 2.5\nenddata\n"
            "poollabel 0 0x0000 [9]\nreal 8 2.5\nenddata\n");
}

// With -xx: typedef names and goto labels are listed, an enumeration is described once with
// its members, and the locals of a nostack function live in its local block.
TEST_F(Writer, ExtendedDebugTables) {
  ctx.opt.x = ctx.opt.xx = 1;
  TypeNode* colour = ctx.types.make(kTyEnum, t(kTyUChar));
  colour->complete = true;
  Symbol* red = sym("red", kKEnumMember, colour, 0);
  Symbol* blue = sym("blue", kKEnumMember, t(kTyUChar), 7);
  red->link = blue;
  blue->flags |= kFLast;
  colour->members = red;
  Symbol* tdef = sym("hue", kKTypedef, colour);
  tdef->flags &= ~static_cast<std::uint32_t>(kFDefined);
  Symbol* count = sym("count", kKStatic, t(kTyInt), newlabel(ctx));
  count->flags |= kFUsed;
  Symbol* quiet = sym("quiet", kKStatic, t(kTyInt), newlabel(ctx));  // unused: not listed
  tdef->filenext = count;
  count->filenext = quiet;
  ctx.filesyms = tdef;
  Symbol* a = sym("a", kKParam, t(kTyChar), 0);
  a->flags |= kFLast;
  Symbol* f = fn("paint", t(kTyVoid), {a});
  f->space |= kSNoStack;
  Symbol* c = sym("c", kKAuto, colour, -1);
  c->flags |= kFFramed;
  Symbol* r = sym("r", kKRegister, t(kTyUChar), 0);
  r->space = 0x2;
  StmtNode* again = labelled(st(kStExpr, set(c, var(a))));
  Symbol* l = sym("again", kKPlain, nullptr);
  l->stmt = again;
  StmtNode* jump = st(kStGoto);
  jump->target = l;
  StmtNode* body = block({again, st(kStIf, var(r), jump), st(kStReturn)});
  c->next = r;
  r->next = nullptr;
  body->locals = c;
  FunctionRecord rec;
  rec.function = f;
  rec.body = body;
  rec.declline = 3;
  rec.braceline = 4;
  rec.gotolabels = l;
  rec.params = a;
  a->next = nullptr;
  l->next = nullptr;
  putfunction(ctx, rec);
  putdbgtable(ctx, 40);
  golden(dumped(), "later/debugxx");
  EXPECT_EQ(said(), "");
}

// A statement wrapper writes its statements before the expression that follows it, in an
// expression statement and in a condition; the operands of ',' before the last are statements.
TEST_F(Writer, StatementWrappers) {
  Symbol* x = sym("x", kKAuto, t(kTyInt), -2);
  Symbol* y = sym("y", kKAuto, t(kTyInt), -4);
  Symbol* f = fn("wrapped", t(kTyVoid), {});
  auto wrapper = [&](StmtNode* inner, ExprNode* then) {
    ExprNode* w = op(kOpWrapper, nullptr, then, then->type);
    w->stmt = inner;
    return w;
  };
  StmtNode* body = block({
      st(kStExpr, wrapper(block({st(kStExpr, set(y, num(1)))}), set(x, var(y)))),
      st(kStIf, wrapper(st(kStExpr, set(y, num(2))), op(kComma, set(x, num(3)), op(kGt, var(x), var(y)))),
         st(kStExpr, set(x, num(4)))),
      st(kStWhile, op(kOrOr, op(kEqEq, var(x), num(0)), op(kLt, var(y), num(9))), st(kStExpr, op(kInc, var(y), num(1)))),
      st(kStReturn, var(x)),
  });
  golden(write(f, body, -4), "later/wrappers");
}

// A file without functions gets its tables only when it declared a name to list.
TEST_F(Writer, DebugTablesOfAFileWithoutFunctions) {
  ctx.opt.x = 1;
  Symbol* quiet = sym("quiet", kKStatic, t(kTyInt), newlabel(ctx));  // unused: not listed
  ctx.filesyms = quiet;
  putdbgtable(ctx, 5);
  EXPECT_EQ(written().size(), ir::header(3, {"cp05", "V4.8.34", "27 Apr 2010", "f"}).size());
  Symbol* shown = sym("shown", kKPlain, t(kTyChar));
  shown->filenext = quiet;
  ctx.filesyms = shown;
  putdbgtable(ctx, 5);
  std::string text = dumped();
  EXPECT_NE(text.find("dbgfile 0 [0 0x00 \"w.c\"]\n"), std::string::npos) << text;
  EXPECT_NE(text.find("bytes \"shown\"\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("quiet"), std::string::npos) << text;
}

// The type word: derived levels from bits 30-31 down, the base in the low bits.
TEST_F(Writer, TypeWords) {
  TypeNode* e = ctx.types.make(kTyEnum, t(kTyUChar));
  TypeNode* arr = ctx.types.make(kTyArray, pointer(t(kTyChar)));
  arr->dim = 4;
  struct Case {
    TypeNode* type;
    std::uint32_t word;
  } cases[] = {
      {t(kTyInt), 24}, {t(kTyBool), 1}, {t(kTyFloat), 40}, {t(kTyVoid), 80}, {e, 75},
      {pointer(t(kTyChar)), 0x40000008}, {arr, 0xD0000008}, {ctx.types.make(kTyFunction, t(kTyLong)), 0x80000020},
  };
  for (const auto& c : cases) EXPECT_EQ(typeword(ctx, c.type), c.word) << (&c - cases);
  TypeNode* deep = t(kTyInt);
  for (int i = 0; i < 12; ++i) deep = pointer(deep);
  EXPECT_EQ(typeword(ctx, deep), 0x55555518u);
  EXPECT_EQ(said(), "");
  EXPECT_EQ(typeword(ctx, pointer(deep)), 0u);
  EXPECT_EQ(said(), "type too complex for debug\n");
}

}  // namespace
