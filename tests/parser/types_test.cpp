// Type relations in-process: sizes, same_type, assignable and the warnings of checkassign, on
// types built from the pass's own pools.
#include <gtest/gtest.h>

#include <cstdio>

#include "parser/context.h"
#include "tests/parser/incontext.h"

namespace {

using namespace cp05;

// Checks type sizes, type identity, assignment rules, label numbers, bit-field layout and the
// integer types behind enumerations. Each fixture test starts with the built-in types set up, then
// either builds type nodes by hand with pointer and array or feeds declarations to parse and
// inspects the symbols that result, through layout or lookup. Options that affect declarations
// must be set before parse. The tests expect said() to give just the messages since its last call,
// so its place among the checks matters. The pool test works without the fixture.
class Types : public cptest::InContext {
 protected:
  void SetUp() override {
    InContext::SetUp();
    ctx.warnlevel = 1;
    setupbuiltins(ctx);
  }
  TypeNode* pointer(TypeNode* to, std::uint16_t space = 0) {
    TypeNode* p = ctx.types.make(kTyPointer, to);
    p->space = space;
    return p;
  }
  // Reads file-scope declarations from a source held in memory.
  void parse(const std::string& source) {
    ctx.memfiles["t.c"] = source;
    // With disk files off, the name t.c has to be met by the text in memory.
    ctx.diskfiles = false;
    ctx.sourcename = "t.c";
    ASSERT_TRUE(opensource(ctx, "t.c", false));
    enterspacemodifiers(ctx);
    while (gettoken(ctx).code != kEnd) {
      // The token was read just to test for the end; it goes back so that externaldeclaration sees
      // the whole declaration.
      ungettoken(ctx);
      externaldeclaration(ctx);
    }
  }
  // The members of a tag as "name offset code bitoffset width", one a line.
  std::string layout(std::string_view tag) {
    Symbol* t = lookup(ctx, intern(ctx, tag), ctx.tags);
    if (!t) return "no tag";
    std::string s = "size " + std::to_string(t->type->size) + "\n";
    char buf[64];
    for (Symbol* m = t->type->members; m; m = m->link) {
      // An unnamed member prints as "-". A line such as "v 2 0x13 0 5" puts v in byte 2, starting
      // at bit 0 and five bits wide.
      std::snprintf(buf, sizeof buf, "%s %d 0x%02x %d %d\n", m->name ? m->name->text.c_str() : "-", m->value,
                    m->type->code, m->type->bitoffset, m->type->width);
      s += buf;
    }
    return s;
  }
  TypeNode* array(TypeNode* of, std::int32_t dim) {
    TypeNode* a = ctx.types.make(kTyArray, of);
    a->dim = dim;
    return a;
  }
};

TEST_F(Types, Sizes) {
  auto& b = ctx.builtin;
  EXPECT_EQ(typesize(ctx, &b.dbl), 4);
  EXPECT_EQ(typesize(ctx, &b.sint), 2);
  EXPECT_EQ(typesize(ctx, &b.slong), 4);
  EXPECT_EQ(typesize(ctx, pointer(&b.schar, kSFar)), 4);
  EXPECT_EQ(typesize(ctx, pointer(&b.schar, kSTiny)), 1);
  EXPECT_EQ(typesize(ctx, pointer(&b.schar, kSNear)), 2);
  EXPECT_EQ(typesize(ctx, pointer(&b.schar)), 2);
  // Sizes multiply through the nesting: 2 * 3 * 4 bytes = 24.
  EXPECT_EQ(typesize(ctx, array(array(&b.slong, 3), 2)), 24);
  EXPECT_EQ(said(), "");
  // A dimension of 0 means an unknown one: the size comes back as 0 and a message is given.
  EXPECT_EQ(typesize(ctx, array(&b.sint, 0)), 0);
  EXPECT_EQ(said(), "array size unknown\n");
  EXPECT_EQ(typesize(ctx, &b.voidt), 0);
  EXPECT_EQ(said(), "size unknown\n");
  EXPECT_EQ(typesize(ctx, ctx.types.make(kTyStruct, nullptr)), 0);
  EXPECT_EQ(said(), "struct/union size unknown\n");
}

TEST_F(Types, SameTypeAndAssignable) {
  auto& b = ctx.builtin;
  TypeNode* nearp = pointer(&b.schar);
  TypeNode* nearp2 = pointer(&b.schar, kSNear);
  TypeNode* tinyp = pointer(&b.schar, kSTiny);
  TypeNode* farp = pointer(&b.schar, kSFar);
  TypeNode* voidp = pointer(&b.voidt);
  TypeNode* intp = pointer(&b.sint);
  EXPECT_TRUE(sametype(ctx, nearp, nearp2));  // no space counts as near
  EXPECT_FALSE(sametype(ctx, nearp, farp));
  EXPECT_FALSE(sametype(ctx, nearp, intp));
  // An unknown dimension matches a known one, while 3 and 4 below differ.
  EXPECT_TRUE(sametype(ctx, array(&b.sint, 0), array(&b.sint, 4)));
  EXPECT_FALSE(sametype(ctx, array(&b.sint, 3), array(&b.sint, 4)));
  // Two struct nodes made separately are different types, even with nothing in either.
  EXPECT_FALSE(sametype(ctx, ctx.types.make(kTyStruct, nullptr), ctx.types.make(kTyStruct, nullptr)));
  // A pointer may widen but not narrow: far accepts tiny or near, while tiny refuses near. Void
  // pointers go both ways, and an array serves as a pointer to its element.
  struct Case {
    TypeNode* target;
    TypeNode* source;
    bool ok;
  } cases[] = {
      {farp, tinyp, true},  {farp, nearp, true},   {tinyp, nearp, false}, {nearp, farp, false},
      {voidp, intp, true},  {intp, voidp, true},   {intp, nearp, false},  {&b.sint, nearp, false},
      {&b.boolt, &b.slong, true}, {nearp, &b.sint, false}, {nearp, array(&b.schar, 4), true},
  };
  for (const auto& c : cases) EXPECT_EQ(assignable(ctx, c.target, c.source), c.ok) << (&c - cases);
}

TEST_F(Types, CheckAssignWarnings) {
  auto& b = ctx.builtin;
  TypeNode* bits3 = ctx.types.make(kTyBits8, nullptr);
  // Three bits hold 0 to 7, so below 7 passes and 8 warns.
  bits3->width = 3;
  struct Case {
    TypeNode* target;
    TypeNode* source;
    // With a constant its value decides, so an int -1 fits a signed char silently; without one the
    // types alone decide, and long to int warns.
    std::optional<std::int32_t> constant;
    const char* said;
  } cases[] = {
      {&b.schar, &b.sint, 300, "value out of range\n"},
      {&b.uchar, &b.sint, -1, "value out of range\n"},
      {&b.schar, &b.sint, -1, ""},
      {&b.schar, &b.sint, 127, ""},
      {&b.schar, &b.sint, 128, "value out of range\n"},
      {&b.uchar, &b.sint, 255, ""},
      {bits3, &b.sint, 7, ""},
      {bits3, &b.sint, 8, "value out of range\n"},
      {&b.slong, &b.slong, -70000, ""},
      {&b.boolt, &b.sint, 5, ""},
      {&b.sint, &b.slong, std::nullopt, "truncating assignment\n"},
      {&b.slong, &b.flt, std::nullopt, "truncating assignment\n"},
      {&b.slong, &b.sint, std::nullopt, ""},
      {&b.dbl, &b.flt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    checkassign(ctx, c.target, c.source, c.constant);
    EXPECT_EQ(said(), c.said) << (&c - cases);
  }
}

// After a reset the newest node comes back first; new nodes are made only when every chained
// one is in use; kept and permanent nodes are never handed out again; reused nodes are zeroed.
TEST(Pools, ResetKeepAndPermanent) {
  Pool<ExprNode> pool;
  ExprNode* a = pool.make();
  ExprNode* b = pool.make();
  // Leaves a stale value, so that the zero found after reuse shows the node was cleared.
  a->op = 97;
  // Made last, p would be the first node handed out after the reset if permanent nodes were
  // chained.
  ExprNode* p = pool.make(true);
  pool.reset();
  EXPECT_EQ(pool.make(), b);
  ExprNode* again = pool.make();
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->op, 0);
  // Both chained nodes, b and a, are in use by now, so this call has to make a new one.
  ExprNode* c = pool.make();
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_NE(c, p);
  pool.reset();
  EXPECT_EQ(pool.make(), c);
  // Only c has been handed out since the reset, so b and a stay in the chain and come back next.
  pool.keep();  // c leaves the chain
  pool.reset();
  EXPECT_EQ(pool.make(), b);
  EXPECT_EQ(pool.make(), a);
  ExprNode* d = pool.make();
  EXPECT_NE(d, c);
  EXPECT_NE(d, p);
}

TEST_F(Types, LabelsAreOddUpTo65535) {
  EXPECT_EQ(newlabel(ctx), 3);
  // Call n returns 2n + 1. The first gave 3 and these bring the count to 32766, so the next, call
  // 32767, gives 65535, the last without a message.
  for (int i = 0; i < 32765; ++i) newlabel(ctx);
  EXPECT_EQ(newlabel(ctx), 65535);
  EXPECT_EQ(said(), "");
  EXPECT_EQ(newlabel(ctx), 65537);
  EXPECT_EQ(said(), "file too large for label information\n");
}

TEST_F(Types, BitFieldLayout) {
  // p8 needs 3 + 3 + 2 = 8 bits and fits one byte; p16 needs 9 and takes a two-byte unit. In mix,
  // v's five bits do not fit in the four left beside u, so it opens byte 2, where f and g follow
  // at bits 5 and 6. The zero-width field closes the unit of s, which still had room, so z starts
  // at byte 5.
  parse(
      "struct p8 { int a : 3; int b : 3; int c : 2; };\n"
      "struct p16 { int a : 3; int b : 3; int c : 3; };\n"
      "struct mix { char c; unsigned char u : 4; unsigned char v : 5; _Bool f; _Bool g; short s : 9; int : 0; int z : 1; };\n");
  EXPECT_EQ(said(), "");
  EXPECT_EQ(layout("p8"), "size 1\na 0 0x13 0 3\nb 0 0x13 3 3\nc 0 0x13 6 2\n");
  EXPECT_EQ(layout("p16"), "size 2\na 0 0x33 0 3\nb 0 0x33 3 3\nc 0 0x33 6 3\n");
  EXPECT_EQ(layout("mix"),
            "size 6\nc 0 0x10 0 0\nu 1 0x13 0 4\nv 2 0x13 0 5\nf 2 0x13 5 1\ng 2 0x13 6 1\ns 3 0x23 0 9\nz 5 0x13 0 1\n");
}

TEST_F(Types, BitFieldsFromTheTopWithRb) {
  ctx.opt.rb = 1;
  parse("struct p8 { int a : 3; int b : 3; int c : 2; };\nstruct p16 { int a : 3; int b : 3; int c : 3; };\n");
  // Positions count down from the unit's width: 8 - 3 = 5, 5 - 3 = 2, 2 - 2 = 0. The 16-bit unit
  // below starts at 16 - 3 = 13 and leaves its low seven bits unused.
  EXPECT_EQ(layout("p8"), "size 1\na 0 0x13 5 3\nb 0 0x13 2 3\nc 0 0x13 0 2\n");
  EXPECT_EQ(layout("p16"), "size 2\na 0 0x33 13 3\nb 0 0x33 10 3\nc 0 0x33 7 3\n");
}

TEST_F(Types, EnumerationsAndAliases) {
  parse(
      "enum e1 { A = -1, B = 127 };\nenum e2 { C = 255 };\nenum e3 { D = 256 };\nenum e4 { E = -129 };\n"
      "char t @ 0x40;\nchar n @ 0x100;\nchar f @ 0x10000;\n_Bool b @ 0x10 : 3;\n");
  auto integer = [&](std::string_view tag) {
    return lookup(ctx, intern(ctx, tag), ctx.tags)->type->sub;
  };
  // The smallest type that holds all values is taken: -1 to 127 fits signed char, 255 needs
  // unsigned char, 256 unsigned short, and -129 is one below signed char's range.
  EXPECT_EQ(integer("e1"), &ctx.builtin.schar);
  EXPECT_EQ(integer("e2"), &ctx.builtin.uchar);
  EXPECT_EQ(integer("e3"), &ctx.builtin.ushort);
  EXPECT_EQ(integer("e4"), &ctx.builtin.sshort);
  auto sym = [&](std::string_view name) { return lookup(ctx, intern(ctx, name), ctx.idents); };
  // The address picks the space: 0x40 is below 0x100 and gives tiny, 0x100 carries no modifier,
  // and 0x10000 is past 16 bits and gives far.
  EXPECT_EQ(sym("t")->space & kSMemory, kSTiny);
  EXPECT_EQ(sym("n")->space & kSMemory, 0);
  EXPECT_EQ(sym("f")->space & kSMemory, kSFar);
  // A bit alias holds address * 8 + bit: 0x10 * 8 + 3 = 0x83.
  EXPECT_EQ(sym("b")->value, 0x83);
  EXPECT_EQ(sym("b")->kind, kKAlias);
  std::string list;
  for (Symbol* s = ctx.filesyms; s; s = s->filenext) list += s->name->text + " ";
  // The list runs from the last declared to the first, and enumeration constants are not in it.
  EXPECT_EQ(list, "b f n t ");
}

}  // namespace
