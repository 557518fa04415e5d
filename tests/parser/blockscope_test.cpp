// Block scope, in-process: a source of file-scope declarations and braced blocks is read by a
// small walker that opens a block at each '{', reads its declarations, and closes it at '}';
// every other identifier is looked up and traced as "name:kind:type code:size" (or "name:-"
// when nothing is found), so a case shows which declaration each use sees. `[...]` in the trace
// is the local list a block handed back when it closed.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/parser/incontext.h"

namespace {

using namespace cp05;

class BlockScope : public cptest::InContext {
 protected:
  std::string trace;

  void SetUp() override {
    InContext::SetUp();
    ctx.warnlevel = 5;
  }
  void use(const Name* name) {
    Symbol* s = lookup(ctx, name, ctx.idents);
    trace += name->text + ":";
    if (!s) {
      trace += "- ";
      return;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d:%02x:%d ", s->kind, s->type ? s->type->code : 0,
                  s->type && s->kind != kKTypedef && s->type->code != kTyFunction ? typesize(ctx, s->type, true) : 0);
    trace += buf;
  }
  // After a '{': the block's declarations, then uses and inner blocks up to its '}'.
  void walk() {
    BlockMarks marks = openblock(ctx);
    localdeclarations(ctx);
    for (;;) {
      const Token& t = gettoken(ctx);
      if (t.code == kRBrace || t.code == kEnd) break;
      if (t.code == kLBrace) walk();
      else if (t.code == kIdent) use(t.name);
    }
    trace += "[";
    for (Symbol* s = closeblock(ctx, marks); s; s = s->next) trace += (s->name ? s->name->text : "?") + " ";
    trace += "] ";
  }
  std::string run(const std::string& source) {
    ctx.memfiles["t.c"] = source;
    ctx.diskfiles = false;
    ctx.sourcename = "t.c";
    if (!opensource(ctx, "t.c", false)) return "cannot open";
    enterspacemodifiers(ctx);
    for (;;) {
      const Token& t = gettoken(ctx);
      if (t.code == kEnd) break;
      if (t.code == kLBrace) {
        walk();
      } else if (t.code == kIdent && !lookup(ctx, t.name, ctx.idents)) {
        use(t.name);
      } else if (t.code == kIdent && lookup(ctx, t.name, ctx.idents)->kind != kKTypedef) {
        use(t.name);
      } else {
        ungettoken(ctx);
        externaldeclaration(ctx);
      }
    }
    if (!trace.empty() && trace.back() == ' ') trace.pop_back();
    return trace;
  }
};

struct ScopeCase {
  const char* source;
  const char* trace;
  const char* said;
};

class Scopes : public BlockScope, public testing::WithParamInterface<ScopeCase> {};

TEST_P(Scopes, InnerNamesHideAndOuterNamesReturn) {
  const ScopeCase& c = GetParam();
  EXPECT_EQ(run(c.source), c.trace) << c.source;
  EXPECT_EQ(said(), c.said) << c.source;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Scopes,
    testing::Values(
        // A block's names hide the file's and the enclosing block's, and only until its end.
        ScopeCase{"int x; char y;\n{ long x; x y { char y; x y } y } x y\n",
                  "x:128:40:4 y:0:10:1 x:128:40:4 y:128:10:1 [y ] y:0:10:1 [x ] x:0:30:2 y:0:10:1", ""},
        // The same name twice in one block is refused; in an inner block it is a new local.
        ScopeCase{"{ int a; char a; { char a; a } a }", "a:128:10:1 [a ] a:128:30:2 [a ]", "redeclared local a\n"},
        // Storage classes: static and register stay, a function without class is extern.
        ScopeCase{"{ static int s; register char r; int f(void); s r f }", "s:151:30:2 r:146:10:1 f:139:88:0 [f r s ]",
                  ""},
        // Enumeration members and typedef names of a block end with it.
        ScopeCase{"typedef char T;\n{ enum { A, B } e; typedef long T; T t; A t } { T u; u A }",
                  "A:132:68:1 t:128:40:4 [t T e B A ] u:128:10:1 A:- [u ]", ""},
        // A struct tag with a body in a block is a new tag there; the file's returns after it.
        ScopeCase{"struct s { char c; } g;\n{ struct s { long l; } v; struct s w; v w g } struct s h; h",
                  "v:128:60:4 w:128:60:4 g:0:60:1 [w v ] h:0:60:1", ""},
        // An extern in a block names the file's object: an unequal type is an error; an outer
        // static is the object itself, so the local gives way to it.
        ScopeCase{"static int k; long m;\n{ extern int k; extern char m; k m }", "k:151:30:2 m:139:10:1 [m ? ]",
                  "redeclared external m\n"},
        // A declaration without a declarator, an implicit int, a far auto, a missing ';'.
        ScopeCase{"{ int; static q; @far int z; int w char v; q w }", "q:151:30:2 w:128:30:2 [w z q ]",
                  "incomplete declaration\nimplicit int type in local declaration\ninvalid space for local z\n"
                  "missing ; in local declaration\n"}));

// An absolute-address object in a block is written at once, named with the function's label,
// with its bytes (one char).
TEST_F(BlockScope, AliasInABlockIsAnEquate) {
  EXPECT_EQ(run("{ char port @ 0x10; port }"), "port:5:10:1 [port ]");
  std::string text, error;
  std::string bytes = ir::header(3, {"cp05"}) + ctx.ir.bytes;
  ASSERT_TRUE(ir::dump(bytes, text, error)) << error;
  EXPECT_NE(text.find("equate 1 [2 0x91 \"port\"] 16\n"), std::string::npos) << text;
}

}  // namespace
