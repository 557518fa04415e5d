// The token layer: dumps of preprocessing and parser tokens (splicing, trigraphs, comments,
// positions, constants), constant types, interning, pooling and push-back.
#include <gtest/gtest.h>

#include "parser/context.h"
#include "support/options.h"
#include "support/process.h"
#include "tests/common/golden.h"
#include "tests/parser/cptest.h"
#include "tests/parser/scratchfile.h"
#include "tests/parser/tokendump.h"

namespace {

// Checks the lexer in two ways. The dump tests turn the tokens of source files into text and
// compare it with golden files, so a changed token shows up as a text difference. The other tests
// build a Lexer over a string in memory, pull tokens one at a time with gettoken and look at
// codes, values, names and the error count. Position, pushed-back tokens and errors live in the
// context, so the order of the calls matters within a test.
std::string data(const char* name) { return cptest::datadir() + "/data/tokens/" + name; }
std::string golden(const char* name) { return cptest::datadir() + "/golden/" + name; }

std::string dump(const char* file, bool parser, std::vector<std::string> options = {}) {
  support::setprogname("cp05");
  std::string text = cptest::dumptokens(data(file), parser, options);
  // Diagnostics name the file by its full path: keep its base name.
  std::string dir = cptest::datadir() + "/data/tokens/";
  // Each erase shortens the text, so searching again from the start ends once the folder is gone,
  // and the golden files do not depend on where the data lies.
  for (std::size_t at; (at = text.find(dir)) != std::string::npos;) text.erase(at, dir.size());
  return text;
}

TEST(TokenDump, PreprocessingTokensOfLines) {
  testing_support::expectgolden(dump("lines.c", false), golden("lines.pp"));
}

TEST(TokenDump, ParserTokensOfLines) { testing_support::expectgolden(dump("lines.c", true), golden("lines.tok")); }

TEST(TokenDump, ParserTokensOfConstants) {
  testing_support::expectgolden(dump("constants.c", true), golden("constants.tok"));
}

TEST(TokenDump, ParserTokensOfConstantsUnsignedChar) {
  testing_support::expectgolden(dump("constants.c", true, {"-u"}), golden("constants-u.tok"));
}

// A context reading one in-memory file, for the lexer's own routines.
struct Lexer {
  cp05::CpContext ctx;
  std::FILE* sink = testing_support::scratchfile();
  explicit Lexer(const std::string& text) {
    support::setprogname("cp05");
    // Messages go to the scratch file, so a test that provokes errors on purpose does not clutter
    // the test output.
    ctx.err = sink;
    ctx.sourcename = "f.c";
    // The text has to be in memfiles before opensource runs: with diskfiles off, there is no file
    // on disk to fall back on.
    ctx.memfiles["f.c"] = text;
    ctx.diskfiles = false;
    cp05::opensource(ctx, "f.c", false);
  }
  ~Lexer() { std::fclose(sink); }
};

TEST(Constants, TypesOfIntegerConstants) {
  struct Case {
    const char* text;
    int code;
    // Signed 32 bits, so unsigned constants appear by bit pattern: 4294967295 is listed as -1 and
    // 2147483648 as INT32_MIN.
    std::int32_t value;
  };
  using namespace cp05;
  // In 'ab' the first character is the high byte: 97 * 256 + 98 = 24930. '\377' gives -1 because
  // the byte 0xFF is sign-extended when -u is not set.
  const Case cases[] = {
      {"32767", kIntConst, 32767},         {"32768", kIntConst, 32768},
      {"0x8000", kUIntConst, 0x8000},      {"65536", kLongConst, 65536},
      {"2147483648", kLongConst, INT32_MIN}, {"4294967295", kULongConst, -1},
      {"0xFFFFu", kUIntConst, 0xFFFF},     {"0x10000u", kULongConst, 0x10000},
      {"0b101", kIntConst, 5},             {"0xFFFFFFFF", kULongConst, -1},
      {"1L", kLongConst, 1},               {"0x80000000L", kULongConst, INT32_MIN},
      {"'ab'", kIntConst, 24930},          {"'\\377'", kIntConst, -1},
  };
  for (const Case& c : cases) {
    Lexer lx(std::string(c.text) + "\n");
    const Token& t = gettoken(lx.ctx);
    EXPECT_EQ(t.code, c.code) << c.text;
    EXPECT_EQ(t.value, c.value) << c.text;
    EXPECT_EQ(lx.ctx.errors, 0) << c.text;
  }
}

TEST(Constants, DecimalOverflowIsCaughtBeforeItWraps) {
  // 4294967296 wraps to 0 and 42949672950 to a value above its predecessor: both too large.
  for (const char* text : {"4294967296", "42949672950", "99999999999999999999"}) {
    // A fresh context for each literal starts the error count at zero, so exactly one error
    // belongs to this text.
    Lexer lx(std::string(text) + "\n");
    gettoken(lx.ctx);
    EXPECT_EQ(lx.ctx.errors, 1) << text;
  }
}

TEST(Constants, FloatsOutsideTheTargetRangeAreDiagnosed) {
  for (const char* text : {"3.5e38", "1e300", "1e39f"}) {
    Lexer lx(std::string(text) + "\n");
    // The token still arrives as a float constant: the error is counted without changing the kind
    // of token.
    EXPECT_EQ(gettoken(lx.ctx).code, cp05::kFloatConst);
    EXPECT_EQ(lx.ctx.errors, 1) << text;
  }
  // 3.4e38 lies just below the largest float, about 3.403e38. 1e-50 is too small for a float, yet
  // underflow is no error.
  Lexer lx("3.4e38 1e-50\n");
  gettoken(lx.ctx);
  gettoken(lx.ctx);
  EXPECT_EQ(lx.ctx.errors, 0);
}

TEST(Names, InternedNamesCompareByPointer) {
  Lexer lx("alpha beta alpha\n");
  const cp05::Name* a = gettoken(lx.ctx).name;
  const cp05::Name* b = gettoken(lx.ctx).name;
  const cp05::Name* c = gettoken(lx.ctx).name;
  EXPECT_EQ(a, c);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->text, "alpha");
}

TEST(Pool, EqualStringsShareOneConstant) {
  Lexer lx("\"ab\" \"cd\"; \"abcd\"; \"ab\";\n");
  cp05::PoolConstant* joined = gettoken(lx.ctx).constant;
  EXPECT_EQ(joined->data, "abcd");
  gettoken(lx.ctx);
  // The adjacent literals were joined before pooling, so "abcd" written whole finds the same
  // constant.
  EXPECT_EQ(gettoken(lx.ctx).constant, joined);
  EXPECT_EQ(joined->uses, 1);
  gettoken(lx.ctx);
  // "ab" was only a piece of the joined string, so it gets a constant of its own.
  EXPECT_NE(gettoken(lx.ctx).constant, joined);
}

TEST(PushBack, ThreeTokensComeBackInOrder) {
  Lexer lx("a b c d\n");
  gettoken(lx.ctx);
  gettoken(lx.ctx);
  gettoken(lx.ctx);
  // Each call steps back one token, so three calls make "a" the next one again.
  for (int i = 0; i < 3; ++i) cp05::ungettoken(lx.ctx);
  EXPECT_EQ(gettoken(lx.ctx).name->text, "a");
  EXPECT_EQ(gettoken(lx.ctx).name->text, "b");
  EXPECT_EQ(gettoken(lx.ctx).name->text, "c");
  EXPECT_EQ(gettoken(lx.ctx).name->text, "d");
  // Reaching the end right after "d" shows that push-back neither repeated nor lost a token.
  EXPECT_EQ(gettoken(lx.ctx).code, cp05::kEnd);
}

TEST(PushBack, AFourthEndsThePassWithTokenOverflow) {
  int status = support::runguarded([] {
    Lexer lx("a b c d\n");
    // Four tokens are read first, so the fourth push-back fails on the depth limit and not for
    // want of a token.
    for (int i = 0; i < 4; ++i) gettoken(lx.ctx);
    for (int i = 0; i < 4; ++i) cp05::ungettoken(lx.ctx);
    // Reached only if the fourth push-back is accepted; the status would then be 0, not the
    // expected 1.
    return 0;
  });
  EXPECT_EQ(status, 1);
}

TEST(TokenSource, AGivenListIsReadAndTheStateComesBack) {
  Lexer lx("first second\n");
  EXPECT_EQ(gettoken(lx.ctx).name->text, "first");
  cp05::PPToken* list = cp05::tokenizeline(lx.ctx, "x + ;\n", 6, false);
  cp05::settokensource(lx.ctx, list);
  EXPECT_EQ(gettoken(lx.ctx).name->text, "x");
  EXPECT_EQ(gettoken(lx.ctx).code, cp05::kPlus);
  // Ending the list returns the code of the token after the last one read, here the semicolon, so
  // a caller can check what was left over.
  EXPECT_EQ(cp05::endtokensource(lx.ctx), cp05::kSemi);
  // The test frees the list itself, and only after endtokensource, when the lexer no longer reads
  // from it.
  cp05::freepptokens(lx.ctx, list);
  EXPECT_EQ(gettoken(lx.ctx).name->text, "second");
}

}  // namespace

namespace {

TEST(Recording, ReplayDeliversTheRecordedTokensWithTheirPositions) {
  Lexer lx("int f(void) { return \"s\" 2.5; }\n#line 40 \"other.c\"\nnext\n");
  std::vector<cp05::RecordedToken> body;
  cp05::startrecording(lx.ctx, body);
  // Eleven tokens run from "int" to the closing brace; "next" is read after normalmode and must
  // stay out of the recording.
  for (int i = 0; i < 11; ++i) gettoken(lx.ctx);
  cp05::normalmode(lx.ctx);
  EXPECT_EQ(gettoken(lx.ctx).name->text, "next");
  ASSERT_EQ(body.size(), 11u);
  cp05::startreplay(lx.ctx, body);
  EXPECT_EQ(gettoken(lx.ctx).code, 144);  // int
  // The source already stands in other.c because of the #line, so f.c can only come from the
  // recorded position.
  EXPECT_EQ(cp05::curfile(lx.ctx), "f.c");
  // Skips f ( void ) { return, which leaves the string as the next token.
  for (int i = 0; i < 6; ++i) gettoken(lx.ctx);
  const cp05::Token& s = gettoken(lx.ctx);
  EXPECT_EQ(s.code, cp05::kString);
  EXPECT_EQ(s.constant->data, "s");
  EXPECT_EQ(cp05::curline(lx.ctx), 1);
  EXPECT_EQ(gettoken(lx.ctx).code, cp05::kFloatConst);
  EXPECT_EQ(gettoken(lx.ctx).code, cp05::kSemi);
  EXPECT_EQ(gettoken(lx.ctx).code, cp05::kRBrace);
  EXPECT_EQ(gettoken(lx.ctx).code, cp05::kEnd);
  // Running out of recorded tokens ends the replay by itself, with no call to normalmode.
  EXPECT_EQ(lx.ctx.lex.mode, cp05::LexMode::normal);
  EXPECT_EQ(cp05::curline(lx.ctx), 40);  // back to the source's position: "next" is line 40
}

}  // namespace

namespace {

TEST(UsedMacros, ListedOnceNewestFirstWithTheirFirstToken) {
  Lexer lx("#define A 1 + 2\n#define B(x) (x)\n#define C c\nA B(3) A\n");
  // Macros are noted as they are expanded, so the whole source is read before the list is taken.
  while (gettoken(lx.ctx).code != cp05::kEnd) {
  }
  using List = std::vector<std::pair<std::string, std::string>>;
  // C is absent because it is never expanded, and the second A adds no entry.
  EXPECT_EQ(cp05::takeusedmacros(lx.ctx), (List{{"B", "("}, {"A", "1"}}));
  // Taking the list also empties it, so a second call gives nothing.
  EXPECT_EQ(cp05::takeusedmacros(lx.ctx), List{});
}

}  // namespace
