// The expression evaluator: C expressions over the program under test into typed results.
//
// One `Evaluator` lives for one call of `xexpr`: it holds the cursor, the one pushed-back
// token, the first error met and the read flag. Binary operators climb by precedence, all
// of them left-associative (assignment included); both operands are evaluated in full before
// an operator applies, so `&&` and `||` do not short-circuit. After the first error the lexer
// ends the expression, so nothing further is read or assigned. Names are scanned as position
// notations, so `file.c:name` and `func():name` qualify a variable; they resolve to
// registers ($a), cycle counters ($time), functions, variables (the current frame's function,
// its file, then every file), program symbols, and debugger variables (.name).
#include <cmath>
#include <cstring>

#include "kiv/base/dataconv.h"
#include "kiv/base/floattext.h"
#include "kiv/base/messages.h"
#include "kiv/base/numtext.h"
#include "kiv/base/registers.h"
#include "kiv/core/expr.h"

namespace kiv {

namespace {

// The same token kinds serve operand and operator positions. `term` reads `star`, `amp`, `plus`
// and `minus` as unary where an operand is due, and `tail` looks them up as binary ones. `end`
// stands for a terminating character as well as for any fresh token after an error.
enum class Tok {
  end, ident, integer, real, lparen, rparen, lbracket, rbracket, dot, arrow, hash, bang, tilde,
  star, slash, percent, plus, minus, shl, shr, lt, le, gt, ge, eq, ne, amp, caret, bar, andand,
  oror, assign, bad,
};

// Binary operators and their levels (a higher level binds tighter).
struct BinaryRow {
  Tok tok;
  int level;
};
// There is no row for '?' or ',' because the lexer ends an expression at both. Levels must stay
// above 0, since 0 is the answer of `levelof` for tokens that are no binary operator.
constexpr BinaryRow binaries[] = {
    {Tok::star, 14},
    {Tok::slash, 14},
    {Tok::percent, 14},
    {Tok::plus, 13},
    {Tok::minus, 13},
    {Tok::shl, 12},
    {Tok::shr, 12},
    {Tok::lt, 11},
    {Tok::le, 11},
    {Tok::gt, 11},
    {Tok::ge, 11},
    {Tok::eq, 10},
    {Tok::ne, 10},
    {Tok::amp, 9},
    {Tok::caret, 8},
    {Tok::bar, 7},
    {Tok::andand, 6},
    {Tok::oror, 5},
    {Tok::assign, 1},
};

int levelof(Tok t) {
  for (const BinaryRow& r : binaries)
    if (r.tok == t) return r.level;
  // Closing brackets, '#' and `end` come out as 0, which makes `tail` push them back for whoever
  // is waiting for them.
  return 0;
}

// Operators of two characters, recognised before their one-character prefixes.
struct OperatorRow {
  const char* text;
  Tok tok;
};
// The lexer takes the first row whose text matches at the cursor, so the order is part of the
// meaning: with "<" ahead of "<=", the text `a<=b` would be read as `a`, `<` and then a stray `=`.
constexpr OperatorRow operators[] = {
    {"->", Tok::arrow},
    {"!=", Tok::ne},
    {"&&", Tok::andand},
    {"||", Tok::oror},
    {"<<", Tok::shl},
    {"<=", Tok::le},
    {">>", Tok::shr},
    {">=", Tok::ge},
    {"==", Tok::eq},
    {"(", Tok::lparen},
    {")", Tok::rparen},
    {"[", Tok::lbracket},
    {"]", Tok::rbracket},
    {".", Tok::dot},
    {"#", Tok::hash},
    {"!", Tok::bang},
    {"~", Tok::tilde},
    {"*", Tok::star},
    {"/", Tok::slash},
    {"%", Tok::percent},
    {"+", Tok::plus},
    {"-", Tok::minus},
    {"<", Tok::lt},
    {">", Tok::gt},
    {"&", Tok::amp},
    {"^", Tok::caret},
    {"|", Tok::bar},
    {"=", Tok::assign},
};

// An identifier read as a position: [file ":"] name, [func "()" ":"] name,
// or func "()".
struct Ident {
  // `func()` alone gives `hasfunction` with an empty `name`, `func():x` fills both, and `file.c:x`
  // fills `file` and `name`. `valid` is false when nothing was scanned or when no name follows the
  // colon.
  bool valid = false;
  std::string file, function, name;
  bool hasfunction = false;
};

bool isnamechar(char ch) {
  // The casts keep `isalnum` defined for bytes above 127, which are negative where char is signed.
  // Bytes from 127 up count as name characters.
  return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '@' || ch == '$' ||
         static_cast<unsigned char>(ch) > 126;
}

// ident = name | file ":" name | function "()" [":" name]; the scan copies name characters
// and ':'; another character ends it after a colon, and without a colon the name ends there.
Ident scanident(const char*& p, const std::string* framefunc) {
  Ident id;
  const char* start = p;
  // `colon` marks the separator and `other` the first character that cannot be in a name. The scan
  // has to run on past `other`, because a '.' or "()" may still belong to a file or function
  // prefix: `main():i` meets '(' before its colon.
  const char* colon = nullptr;
  const char* other = nullptr;
  const char* e = p;
  for (; *e && *e != ';' && *e != '{'; ++e) {
    if (isnamechar(*e)) continue;
    if (*e == ':') {
      // A colon after exactly one character is taken as a drive letter unless a blank, a digit or
      // the end follows. In `c:\src\a.c:x` the first colon is passed over and the second one
      // separates file and name, while in `f:12` the colon does separate.
      bool drive = e - start == 1 && e[1] && !Debugger::isblank(e[1]) && !std::isdigit(static_cast<unsigned char>(e[1]));
      if (!colon && !drive) colon = e;
      continue;
    }
    if (colon) break;
    if (!other) other = e;
  }
  // With no colon there was no prefix, so the scan backs up to the first foreign character:
  // `count+1` gives the name `count` and leaves the cursor on '+'.
  if (!colon && other) e = other;
  std::string text(start, e);
  p = e;
  auto funcname = [&](std::string_view f) -> std::string {
    if (!f.empty()) return std::string(f);
    return framefunc ? *framefunc : std::string();
  };
  if (!colon) {
    if (text.empty() && p[0] == '(' && p[1] == ')') {
      p += 2;
      id.valid = true;
      id.hasfunction = true;
      id.function = funcname("");
      return id;
    }
    if (text.empty()) return id;
    id.valid = true;
    // The parentheses are consumed here, so a function position never reaches the operator table
    // as an opening parenthesis.
    if (p[0] == '(' && p[1] == ')') {
      p += 2;
      id.hasfunction = true;
      id.function = text;
      return id;
    }
    id.name = text;
    return id;
  }
  id.valid = true;
  // For `main():i` the colon is at 6: the text before it is `main()`, which loses its last two
  // characters to give the function `main`, and the name is `i`. For `a.c:n` the text before it
  // does not end in "()" and is the file.
  std::size_t at = static_cast<std::size_t>(colon - start);
  std::string before = text.substr(0, at), after = text.substr(at + 1);
  if (before.ends_with("()")) {
    id.hasfunction = true;
    id.function = funcname(before.substr(0, before.size() - 2));
  } else {
    id.file = before;
  }
  id.name = after;
  if (id.name.empty()) id.valid = false;
  return id;
}

}  // namespace

// `expression` reads a term and hands it to `tail`, which applies the binary operators; `term`
// reaches casts, unary operators, names and postfix operators. Each result carries its kind and
// address along with its value, because `assign`, `&`, indexing and member access need to know
// where a value came from. Errors are not thrown: `fail` records a number, and the recursion
// unwinds because the lexer then yields `end`.
class Evaluator {
 public:
  Evaluator(Debugger& d, const char* cursor, bool read) : d(d), p(cursor), read(read) {}

  Debugger& d;
  const char* p;
  // When false, names, indexed elements and members resolve to their type and address without
  // their value being read from the target.
  bool read;
  int error = 0;
  // The pushed-back token and where it started.
  bool pushed = false;
  // Only the kind of the token is kept. Its value stays in `intval`, `realval` or `ident`, which
  // holds because a token is pushed back before another one is scanned.
  Tok pushedtok = Tok::end;
  const char* pushedat = nullptr;
  // Start of the token last returned, after the blanks before it. `pushback` saves it so that
  // `xexpr` can leave the caller's cursor on the token that ended the expression.
  const char* tokstart = nullptr;
  std::int32_t intval = 0;
  std::uint32_t inttype = debuginfo::kTcInt;  // the TypeWord of the last integer constant
  // Terms nest through unary operators, parentheses and casts; an expression deeper than this
  // ends with "stack overflow" instead of exhausting the stack.
  static constexpr int maxdepth = 256;
  int depth = 0;
  double realval = 0;
  Ident ident;

  void fail(int n) {
    // The first error stays. Those that follow while the recursion unwinds, such as the syntax
    // error `term` raises on the forced `end`, are only its consequences.
    if (error == 0) error = n;
  }

  Tok next() {
    // The pushed-back token is delivered before the error test, so one token may still come after
    // a failure. The checks of `error` in `binary`, `assign`, `applycast` and `postfix` therefore
    // matter as well as the one below.
    if (pushed) {
      pushed = false;
      tokstart = pushedat;
      return pushedtok;
    }
    while (*p == ' ' || *p == '\t') ++p;
    tokstart = p;
    if (error) return Tok::end;
    char ch = *p;
    // A '}' too: the end of a command block, whose last command may end in an expression.
    if (ch == '\0' || ch == '"' || ch == ',' || ch == ';' || ch == '?' || ch == '{' || ch == '}') return Tok::end;
    // With `assignends` set a lone '=' ends the expression and the cursor stays on it for the
    // caller; `a==b` still compares.
    if (ch == '=' && p[1] != '=' && d.assignends) return Tok::end;
    // A number must begin with a digit. A '.' in front is the mark of a debugger variable, so `.5`
    // ends in a syntax error and has to be written `0.5`.
    if (std::isdigit(static_cast<unsigned char>(ch))) return number();
    // Each character shifts the earlier ones up by eight bits: 'ab' gives 0x61 * 256 + 0x62 =
    // 0x6162. Characters are sign-extended, so a single byte 0xFF gives -1. An empty pair of
    // quotes gives 0, more than four characters wrap, and a backslash is a character like the
    // others. The arithmetic is unsigned so that the wrap is defined.
    if (ch == '\'') {
      std::int32_t v = 0;
      const char* q = p + 1;
      while (*q && *q != '\'') v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) * 256 + static_cast<std::uint32_t>(static_cast<signed char>(*q++)));
      if (*q != '\'') {
        fail(msgsyntax);
        return Tok::end;
      }
      p = q + 1;
      intval = v;
      inttype = debuginfo::kTcInt;
      return Tok::integer;
    }
    for (const OperatorRow& o : operators) {
      std::size_t n = std::strlen(o.text);
      if (std::strncmp(p, o.text, n) == 0) {
        p += n;
        return o.tok;
      }
    }
    // The current frame may be absent or belong to no known function; `scanident` then gets a null
    // name.
    const FrameRecord* current = d.frames.current();
    const std::string* framefunc = current && current->func ? &current->func->name : nullptr;
    ident = scanident(p, framefunc);
    if (!ident.valid || (ident.name.empty() && !ident.hasfunction)) {
      fail(msgbadvariable);
      return Tok::end;
    }
    return Tok::ident;
  }

  Tok number() {
    std::size_t n = 0;
    while (n < 20 && (std::isalnum(static_cast<unsigned char>(p[n])))) ++n;
    std::string text(p, n);
    CNumber read = readcnumber(text);
    std::uint32_t v = read.value;
    std::size_t used = read.used;
    // A '.' or an exponent letter after the digits means a real number, so the text is read again
    // from its first digit. `12.5` first gives 12 with the '.' next, then 12.5 as a whole. If no
    // real number can be read, the integer stands.
    if (p[used] == '.' || p[used] == 'e' || p[used] == 'E') {
      double x = 0;
      std::size_t fused = buftod(std::string_view(p, std::min<std::size_t>(std::strlen(p), 24)), x);
      if (fused > 0) {
        p += fused;
        realval = x;
        return Tok::real;
      }
    }
    // The cursor must be past the digits before `constanttype` runs, because that reads the suffix
    // letters at the cursor.
    p += used;
    intval = static_cast<std::int32_t>(v);
    inttype = constanttype(read);
    return Tok::integer;
  }

  // The TypeWord of an integer constant as C gives it on the target (16-bit int, 32-bit long):
  // the first of int, unsigned int (not for decimal numbers without 'u'), long and unsigned
  // long that holds its value, from unsigned with a 'u' and from long with an 'l'. The
  // suffixes are consumed; a value beyond 32 bits is an error.
  std::uint32_t constanttype(const CNumber& read) {
    constexpr std::uint32_t tint = 24, tuint = 26, tlong = 32, tulong = 33;
    bool isunsigned = false, islong = false;
    // Two rounds accept each suffix once and in either order, `10ul` or `10LU`. A repeated letter
    // is left in the text for the next token.
    for (int k = 0; k < 2; ++k) {
      if ((*p == 'u' || *p == 'U') && !isunsigned) isunsigned = true, ++p;
      else if ((*p == 'l' || *p == 'L') && !islong) islong = true, ++p;
    }
    const std::uint32_t v = read.value;
    const bool decimal = read.base == 10;
    if (read.overflow) fail(msgvaluetoolarge);
    // 40000 is over 0x7FFF and, being decimal, skips unsigned int to become long; the same number
    // written 0x9C40 becomes unsigned int. 3000000000 is over 0x7FFFFFFF and becomes unsigned
    // long.
    if (!islong && !isunsigned && v <= 0x7FFF) return tint;
    if (!islong && (isunsigned || !decimal) && v <= 0xFFFF) return tuint;
    if (!isunsigned && v <= 0x7FFFFFFF) return tlong;
    return tulong;
  }

  void pushback(Tok t) {
    // There is one slot. Each pushback must be answered by a `next` before another, otherwise the
    // first token would be lost, and that is reported as an internal error.
    if (pushed) {
      fail(msginternal);
      return;
    }
    pushed = true;
    pushedtok = t;
    pushedat = tokstart;
  }

  // expr = term {binop term}, by precedence above `minlevel`
  void expression(ExprResult& left, int minlevel) {
    term(left);
    tail(left, minlevel);
  }

  // The operators after a term that bind tighter than `minlevel`; an operator of the same
  // level goes back to the caller, so every operator associates to the left.
  void tail(ExprResult& left, int minlevel) {
    // In `10-4-3` the inner call for 4 has minimum level 13 and hands back the second '-', so 10-4
    // is applied first and the result is 3. In `1+2*3` the inner call for 2 finds '*' at level 14,
    // makes 6, and only then is 1 added.
    for (;;) {
      Tok op = next();
      int level = levelof(op);
      if (level == 0 || level <= minlevel) {
        pushback(op);
        return;
      }
      ExprResult right;
      term(right);
      tail(right, level);
      binary(left, op, right);
    }
  }

  void makeint(ExprResult& r, std::int32_t v) {
    // Everything but the source text is dropped: address, derivations, members and symbol.
    // Otherwise a computed number could still look like the variable it came from.
    std::string keep = r.text;
    r = ExprResult();
    r.text = keep;
    r.type = debuginfo::kTcInt;
    r.data.integer = v;
  }

  // term = unary term | "(" expr ")" | number | "." name | ident, then postfix operators
  void term(ExprResult& r) {
    // The destructor lowers the depth on every way out, early error returns included. Only nesting
    // counts: the operands of a long sum such as `1+1+1` are entered and left one after another
    // and stay at the same depth.
    struct Nesting {
      int& depth;
      explicit Nesting(int& d) : depth(++d) {}
      ~Nesting() { --depth; }
    } nesting(depth);
    if (depth > maxdepth) {
      fail(msgstackoverflow);
      return;
    }
    Tok t = next();
    switch (t) {
      case Tok::hash: case Tok::bang: case Tok::tilde: case Tok::star: case Tok::plus:
      case Tok::minus: case Tok::amp:
        // The operand is read with its own postfix operators before the operator applies, so
        // `-a[1]` negates the element and `*s.p` follows the member `p`.
        term(r);
        unary(t, r);
        break;
      case Tok::lparen: {
        CastType cast;
        // A type name is tried first, and `castname` moves nothing when it answers false. The cast
        // takes one term, so `(char)a+1` converts `a` alone; that term has already read its
        // postfix operators, hence the direct return.
        if (castname(cast)) {
          term(r);
          applycast(r, cast);
          return;
        }
        expression(r, 0);
        if (next() != Tok::rparen) fail(msgsyntax);
        break;
      }
      case Tok::integer:
        makeint(r, intval);
        r.type = inttype;
        break;
      case Tok::real:
        makeint(r, 0);
        r.type = debuginfo::kTcDouble;
        r.data.real = realval;
        break;
      case Tok::dot: {
        Tok n = next();
        if (n != Tok::ident || ident.hasfunction || !ident.file.empty()) {
          fail(msgsyntax);
          return;
        }
        // A debugger variable lives in the program's symbol table with two dots before its name,
        // `.n` as `..n`. The first mention defines it with value 0, even if it is only read. The
        // full name is kept in `symbol` for `assign` to store to.
        std::string name = ".." + ident.name;
        SymbolRecord* s = d.core.syms.rensym(name);
        if (!s) s = d.core.syms.defsym(name, 0);
        r = ExprResult();
        r.kind = rkdebugvar;
        r.type = debuginfo::kTcULong;
        r.symbol = name;
        r.data.integer = s ? static_cast<std::int32_t>(s->value) : 0;
        break;
      }
      case Tok::ident:
        identifier(r);
        break;
      default:
        fail(msgsyntax);
        return;
    }
    postfix(r);
  }

  // A basic type name in parentheses: its TypeWord and the pointer levels written.
  struct CastType {
    std::uint32_t type = 0;
    int pointers = 0;
    const VarRecord* record = nullptr;  // of a typedef or a struct, union or enum tag
  };

  // The file-scope record that carries a typedef name (class 17), or a tag of the kind.
  const VarRecord* typerecord(std::string_view name, std::uint32_t tagcode) {
    for (const FileRecord& f : d.debug.files()) {
      // File-scope names are held by the last function record of a file, as `findvar` also
      // assumes. A file without function records has none.
      if (f.funcs.empty()) continue;
      for (const VarRecord& v : f.funcs.back().vars) {
        // `tagcode` 0 asks for a typedef, otherwise for a tag. The low byte of a type word is the
        // base type without its derivations, so a file-scope variable declared as a pointer to
        // `struct s` also serves to find the tag `s`.
        if (tagcode == 0 && v.cls == debuginfo::kScTypedef && v.name == name) return &v;
        if (tagcode != 0 && (v.type & 0xFF) == tagcode && v.members && v.members->tag == name) return &v;
      }
    }
    return nullptr;
  }

  // typename = {specifier} {"*"} ")", after the "("; false (nothing consumed) when the
  // parenthesis holds an expression.
  bool castname(CastType& cast) {
    struct Specifier {
      const char* word;
      unsigned bit;
    };
    static constexpr Specifier specifiers[] = {
        {"char", 0x1},
        {"short", 0x2},
        {"int", 0x4},
        {"long", 0x8},
        {"float", 0x10},
        {"double", 0x20},
        {"signed", 0x40},
        {"unsigned", 0x80},
        {"const", 0x100},
        {"volatile", 0x200},
        {"void", 0x400},
    };
    // The 27 accepted sets (struct, union and enum aside) and their TypeWords.
    struct Combination {
      // The set of specifiers is a sum of bits, so their order does not matter: `unsigned long
      // int` and `long unsigned int` both give 0x80 + 0x8 + 0x4 = 0x8C. A set must match a row
      // exactly.
      unsigned set;
      std::uint32_t type;
    };
    static constexpr Combination combinations[] = {
        {0x1, debuginfo::kTcUChar},
        {0x41, debuginfo::kTcSignedChar},
        {0x81, debuginfo::kTcUChar},
        {0x2, debuginfo::kTcShort},
        {0x42, debuginfo::kTcShort},
        {0x82, debuginfo::kTcUShort},
        {0x6, debuginfo::kTcShort},
        {0x46, debuginfo::kTcShort},
        {0x86, debuginfo::kTcUShort},
        {0x4, debuginfo::kTcInt},
        {0x44, debuginfo::kTcInt},
        {0x84, debuginfo::kTcUInt},
        {0x40, debuginfo::kTcInt},
        {0x80, debuginfo::kTcUInt},
        {0x8, debuginfo::kTcLong},
        {0x48, debuginfo::kTcLong},
        {0x88, debuginfo::kTcULong},
        {0xC, debuginfo::kTcLong},
        {0x4C, debuginfo::kTcLong},
        {0x8C, debuginfo::kTcULong},
        {0x10, debuginfo::kTcFloat},
        {0x20, debuginfo::kTcDouble},
        {0x28, debuginfo::kTcLong},
        {0x400, debuginfo::kTcVoid},
    };
    // A trial cursor: `p` moves only once the parenthesis is known to hold a type, which is what
    // lets `term` read the same text again as an expression.
    const char* q = p;
    unsigned set = 0;
    for (;;) {
      while (*q == ' ' || *q == '\t') ++q;
      const char* e = q;
      while (std::isalnum(static_cast<unsigned char>(*e)) || *e == '_') ++e;
      std::string_view word(q, static_cast<std::size_t>(e - q));
      if (set == 0 && (word == "struct" || word == "union" || word == "enum")) {
        std::uint32_t code = word == "struct" ? debuginfo::kTcStruct : word == "union" ? debuginfo::kTcUnion : debuginfo::kTcEnum;
        const char* t = e;
        while (*t == ' ' || *t == '\t') ++t;
        const char* te = t;
        while (std::isalnum(static_cast<unsigned char>(*te)) || *te == '_') ++te;
        cast.record = typerecord(std::string_view(t, static_cast<std::size_t>(te - t)), code);
        // An unknown tag is treated as no type at all, so the words are read again as an
        // expression and fail there as names.
        if (!cast.record) return false;
        cast.type = code;
        q = te;
        // This value, like 0x8000 for a typedef below, only marks that a type was found. Both lie
        // outside the specifier bits, and `record` decides before the table of combinations is
        // searched.
        set = 0x800;
        break;
      }
      if (set == 0 && !word.empty()) {
        if (const VarRecord* t = typerecord(word, 0)) {
          cast.record = t;
          cast.type = t->type;
          q = e;
          set = 0x8000;
          break;
        }
      }
      const Specifier* found = nullptr;
      for (const Specifier& s : specifiers)
        if (word == s.word) found = &s;
      // A repeated specifier ends the scan. In `(long long)` the second word stands where ')' is
      // due, so the text is handed back as an expression.
      if (!found || (set & found->bit)) break;
      set |= found->bit;
      q = e;
    }
    if (set == 0) return false;
    int pointers = 0;
    for (;; ++q) {
      while (*q == ' ' || *q == '\t') ++q;
      if (*q != '*') break;
      ++pointers;
    }
    if (*q != ')') {
      // A type followed by '*' and then something other than ')' is an error at once. The answer
      // is true so that the caller does not try the text as an expression; with the error set, the
      // cast that follows does nothing.
      if (pointers > 0) {
        p = q;
        fail(msgsyntax);
        return true;
      }
      return false;
    }
    if (cast.record) {
      cast.pointers = pointers;
      p = q + 1;
      return true;
    }
    for (const Combination& c : combinations)
      if (c.set == set) {
        cast.type = c.type;
        cast.pointers = pointers;
        p = q + 1;
        return true;
      }
    p = q + 1;
    fail(msgsyntax);
    return true;
  }

  void applycast(ExprResult& r, const CastType& cast) {
    if (error) return;
    if (cast.record) {
      // A structure, union or enumeration, or a typedef: its type and derivations, then
      // one pointer level for each '*' written.
      bool aggregate = debuginfo::topderivation(cast.record->type) == debuginfo::kDvNone && debuginfo::hastag(cast.record->type & 0xFF);
      bool array = debuginfo::topderivation(cast.record->type) == debuginfo::kDvArray;
      // A tag without '*', as in `(struct s)x`, and a typedef of an array are refused, while
      // `(struct s *)x` is accepted.
      if (((aggregate && cast.record->cls != debuginfo::kScTypedef) || array) && cast.pointers == 0) return fail(msgsyntax);
      if (r.isfloat() && aggregate) return fail(msgsyntax);
      // The operand's number is saved first because the result is rebuilt from nothing.
      std::int32_t v = r.data.integer;
      r = ExprResult();
      // A typedef gives its whole type. A tag gives its base type alone, because the record that
      // supplied it may be a pointer or an array of that structure.
      r.type = cast.record->cls == debuginfo::kScTypedef ? cast.record->type : (cast.record->type & 0xFF);
      r.derivs = cast.record->cls == debuginfo::kScTypedef ? cast.record->derivs : std::vector<std::uint32_t>{};
      r.members = cast.record->members;
      for (int i = 0; i < cast.pointers; ++i) {
        if ((r.type & 0x000000C0u) != 0 && debuginfo::topderivation(r.type) != debuginfo::kDvNone) return fail(msgsyntax);
        // The low eight bits of a type word are the base type; above them stand two-bit
        // derivations with the outermost in bits 31 and 30. A new pointer level moves the others
        // down by two bits and takes the top place, leaving the base type as it is.
        r.type = (r.type & 0xFF) | (debuginfo::kDvPointer << 30) | ((r.type & 0xFFFFFF00u) >> 2 & 0x3FFFFF00u);
        // `derivs` runs beside the derivations, outermost first: the element count of an array,
        // the space kind of a pointer. Each level added to the type word needs its entry here, or
        // `element` would later drop the wrong one.
        r.derivs.insert(r.derivs.begin(), 0);
      }
      if (r.derivs.size() > 14) r.derivs.resize(14);
      r.data.integer = v;
      r.value = static_cast<std::uint32_t>(v);  // an aggregate's value is its address
      return;
    }
    if (cast.pointers == 0) {
      // A real operand loses its fraction, so 3.9 becomes 3. The narrow types then cut the number
      // to their width: code 8 turns 200 into -56, code 10 turns 300 into 44, and code 16 turns
      // 40000 into -25536.
      std::int32_t v = r.isfloat() ? static_cast<std::int32_t>(r.data.real) : r.data.integer;
      switch (cast.type) {
        case 8: v = static_cast<std::int8_t>(v); break;
        case 10: v &= 0xFF; break;
        case 16: v = static_cast<std::int16_t>(v); break;
        case 17: v &= 0xFFFF; break;
        default: break;
      }
      r = ExprResult();
      r.type = cast.type;
      if (cast.type == debuginfo::kTcFloat || cast.type == debuginfo::kTcDouble) r.data.real = static_cast<double>(v);
      else r.data.integer = v;
      return;
    }
    // The number itself becomes the pointer and no memory is read. In `*(char *)0x100`, `element`
    // later takes 0x100 from `data` as the address of the object.
    std::int32_t v = r.data.integer;
    r = ExprResult();
    r.type = cast.type;
    for (int i = 0; i < cast.pointers; ++i) {
      if (debuginfo::topderivation(r.type) != debuginfo::kDvNone && (r.type & 0x000000C0u) != 0) return fail(msgsyntax);
      r.type = (r.type & 0xFF) | (debuginfo::kDvPointer << 30) | ((r.type & 0xFFFFFF00u) >> 2 & 0x3FFFFF00u);
      r.derivs.insert(r.derivs.begin(), 0);
    }
    r.data.integer = v;
  }

  void identifier(ExprResult& r) {
    // A copy, because the operand of `sizeof` runs the lexer again and overwrites `ident`.
    Ident id = ident;
    r = ExprResult();
    r.type = debuginfo::kTcInt;
    if (id.name.starts_with("$") && id.file.empty() && !id.hasfunction) {
      std::string rest = id.name.substr(1);
      bool known = false;
      // Only these five names are passed on to `regcode`. A name that starts with '$' and is
      // neither one of them nor a counter fails here and is never looked up as a variable.
      for (const char* reg : {"a", "x", "cc", "sp", "pc"}) known = known || rest == reg;
      int code = known ? regcode(rest) : -1;
      if (code >= 0) {
        r.kind = rkregister;
        r.value = static_cast<std::uint32_t>(code);
        r.type = debuginfo::kTcULong;
        r.data.integer = static_cast<std::int32_t>(getreg(d.core, code) & 0xFFFF);
        return;
      }
      const SpecialCells& cells = d.core.syms.cells();
      if (rest == "time" || rest == "xtime") {
        r.kind = rkcounter;
        // `value` tells the two counters apart, 1 for `$time` and 3 for `$xtime`; `assign` chooses
        // its cell by the same number. A program without the cell shows 0.
        r.value = rest == "time" ? 1 : 3;
        std::uint32_t* cell = rest == "time" ? cells.time : cells.xtime;
        r.data.integer = cell ? static_cast<std::int32_t>(*cell) : 0;
        return;
      }
      fail(msgnoaccess);
      return;
    }
    if (id.hasfunction && id.name.empty()) {
      // A function position names no object.
      if (FuncRecord* f = d.debug.findfunc(id.function, nullptr); f && f->start) {
        functionvalue(r, *f);
        return;
      }
      fail(msgbadvariable);
      return;
    }
    if (id.file.empty() && !id.hasfunction) {
      // Functions are looked up ahead of variables, so an unqualified name that is both means the
      // function; `func():name` or `file.c:name` still reaches the variable. A record without a
      // start has no address to give and is passed over.
      if (FuncRecord* f = d.debug.findfunc(id.name, nullptr); f && f->start) {
        functionvalue(r, *f);
        return;
      }
      if (id.name == "sizeof") {
        if (next() != Tok::lparen) {
          fail(msgsyntax);
          return;
        }
        CastType named;
        // A pointer of any type takes two bytes. For a typedef the whole type word and its
        // derivations count, for a tag only the base type, for the same reason as in `applycast`.
        if (castname(named)) {
          // char 1, short and int 2, long and long double 4, float 4, double and void 8
          std::uint32_t size = named.pointers ? 2
                               : named.record ? Debugger::typesize(named.record->type & (named.record->cls == debuginfo::kScTypedef ? 0xFFFFFFFFu : 0xFFu),
                                                                   named.record->cls == debuginfo::kScTypedef ? named.record->derivs.data() : nullptr,
                                                                   named.record->cls == debuginfo::kScTypedef ? named.record->derivs.size() : 0,
                                                                   named.record->members)
                               : named.type == debuginfo::kTcLong || named.type == debuginfo::kTcULong || named.type == debuginfo::kTcFloat ? 4
                               : named.type == debuginfo::kTcDouble || named.type == debuginfo::kTcVoid ? 8
                               : named.type <= debuginfo::kTcUChar ? 1 : 2;
          makeint(r, static_cast<std::int32_t>(size));
          return;
        }
        ExprResult inner;
        expression(inner, 0);
        if (next() != Tok::rparen) fail(msgsyntax);
        makeint(r, static_cast<std::int32_t>(Debugger::typesize(inner)));
        return;
      }
    }
    // `findvar` sets this when the named function or file does not exist, after printing a message
    // of its own. A plain miss leaves it 0, and the search goes on among the program symbols.
    int lookuperror = 0;
    FrameRecord* frame = nullptr;
    if (const VarRecord* v = d.findvar(id.file, id.hasfunction ? &id.function : nullptr, id.name, frame, lookuperror)) {
      d.varresult(r, *v, frame, false);
      if (read) load(r);
      return;
    }
    if (lookuperror) {
      fail(lookuperror);
      return;
    }
    if (id.file.empty() && !id.hasfunction) {
      // A symbol spelled exactly like the name yields its own value, without a read of memory.
      // Only when there is none is the name tried with an underscore in front, and that form reads
      // what is stored there.
      if (SymbolRecord* s = d.core.syms.rensym(id.name)) {
        r.kind = rksymbol;
        r.value = s->value;
        r.data.integer = static_cast<std::int32_t>(s->value);
        return;
      }
      if (SymbolRecord* s = d.core.syms.rensym("_" + id.name)) {
        // The byte at the symbol: a 32-bit read would show the bytes after it on this
        // big-endian target.
        r.kind = rkunderscore;
        r.value = s->value;
        r.type = debuginfo::kTcUChar;
        if (read) r.data = d.readvar(static_cast<std::uint16_t>(s->value), 0, 1, 10);
        return;
      }
    }
    fail(msgnoaccess);
  }

  void functionvalue(ExprResult& r, const FuncRecord& f) {
    // The result is a pointer to a function: two derivations are added at once, so those of the
    // return type move down by four bits. The caller must have checked that `start` is not null.
    r.type = (f.type & 0xFF) | (debuginfo::kDvPointer << 30) | (debuginfo::kDvFunction << 28) | ((f.type & 0xFFFFFF00u) >> 4 & 0x0FFFFF00u);
    r.derivs = {0};
    r.value = f.start->loc;
    r.data.integer = static_cast<std::int32_t>(f.start->loc);
    r.context = f.context;
    r.kind = rkvalue;
  }

  // The value of the object the result designates.
  void load(ExprResult& r) {
    // Arrays, functions, labels and whole structures stand for their address, and nothing is read
    // for them. A pointer is read under code 64 whatever it points to, since the base type in its
    // low byte describes the target and not the pointer; `assign` writes it under the same code.
    std::uint32_t top = debuginfo::topderivation(r.type);
    std::uint32_t code = r.type & 0xFF;
    if (top == debuginfo::kDvArray || top == debuginfo::kDvFunction) {
      r.data.integer = static_cast<std::int32_t>(r.value);
    } else if (top == debuginfo::kDvPointer) {
      r.data = d.readvar(static_cast<std::uint16_t>(r.value), r.derivs.empty() ? 0 : r.derivs[0], r.kind, 64);
    } else if (r.kind == rklabel18 || r.kind == rklabel19 || code == debuginfo::kTcStruct || code == debuginfo::kTcUnion) {
      r.data.integer = static_cast<std::int32_t>(r.value);
    } else {
      r.data = d.readvar(static_cast<std::uint16_t>(r.value), r.derivs.empty() ? 0 : r.derivs[0], r.kind, code);
    }
  }

  // Steps from a pointer or array to its element: the address, type and derivation list.
  void element(ExprResult& r) {
    // A pointer's target address is its loaded value, while an array's `value` is already the
    // address of its first element. The type word and `derivs` each lose their outermost level
    // together.
    if (debuginfo::topderivation(r.type) == debuginfo::kDvPointer) r.value = static_cast<std::uint32_t>(r.data.integer);
    if (!r.derivs.empty()) r.derivs.erase(r.derivs.begin());
    r.type = debuginfo::derivedfrom(r.type);
    r.kind = rkmemory;
  }

  void postfix(ExprResult& r) {
    for (;;) {
      Tok t = next();
      if (t == Tok::lbracket) {
        std::int32_t index = 0;
        std::uint32_t count = 0;
        Tok h = next();
        // `a[#]` means the whole array, with the count taken from its outermost derivation.
        // `a[2#3]` means three elements from the third on: the index expression stops at '#'
        // because that is no binary operator. The result is the first element, and `count` carries
        // the number of elements.
        if (h == Tok::hash) {
          if (debuginfo::topderivation(r.type) != debuginfo::kDvArray) fail(msgillegaltype);
          count = r.derivs.empty() ? 0 : r.derivs[0];
        } else {
          pushback(h);
          ExprResult ix;
          expression(ix, 0);
          if (ix.type > debuginfo::kTcULong) fail(msgillegaltype);
          index = ix.data.integer;
          Tok c = next();
          if (c == Tok::hash) {
            ExprResult n;
            expression(n, 0);
            if (n.type > debuginfo::kTcULong) fail(msgillegaltype);
            count = static_cast<std::uint32_t>(n.data.integer);
          } else {
            pushback(c);
          }
        }
        if (next() != Tok::rbracket) fail(msgsyntax);
        if (!r.ispointerlike()) fail(msgillegaltype);
        // All the checks above may fail without returning, since the first error is kept; this one
        // test stops before an address is made from bad operands.
        if (error) return;
        element(r);
        // The size is that of the element, so this must come after `element`. For an int array at
        // 0x80, index 3 gives 0x80 + 3 * 2 = 0x86. The sum is signed, so a negative index reaches
        // below the start.
        r.value = static_cast<std::uint32_t>(static_cast<std::int32_t>(r.value) +
                                             index * static_cast<std::int32_t>(Debugger::typesize(r)));
        r.count = count;
        if (read) load(r);
        continue;
      }
      if (t == Tok::dot || t == Tok::arrow) {
        if (t == Tok::arrow) {
          if (debuginfo::topderivation(r.type) != debuginfo::kDvPointer) {
            fail(msgillegaltype);
            return;
          }
          element(r);
        }
        if (debuginfo::topderivation(r.type) != debuginfo::kDvNone || ((r.type & 0xFF) != debuginfo::kTcStruct && (r.type & 0xFF) != debuginfo::kTcUnion)) {
          fail(msgillegaltype);
          return;
        }
        if (next() != Tok::ident) {
          fail(msgsyntax);
          return;
        }
        // A member followed by "()" was scanned as a function position, and its name is then in
        // `function`.
        std::string name = ident.hasfunction ? ident.function : ident.name;
        const VarRecord* m = nullptr;
        if (r.members)
          for (const VarRecord& v : r.members->members)
            if (v.name == name) {
              m = &v;
              break;
            }
        if (!m) {
          fail(msgunknownfield);
          return;
        }
        // The sum has to be taken before the member's record replaces the structure's, because
        // both keep their number in `value`: the structure its address, the member its offset. A
        // structure at 0x100 with a member at offset 4 gives 0x104.
        std::uint32_t address = r.value + m->value;
        static_cast<VarRecord&>(r) = *m;
        r.value = address & 0xFFFF;
        r.kind = rkmemory;
        r.count = 0;
        if (read) load(r);
        continue;
      }
      pushback(t);
      return;
    }
  }

  void unary(Tok op, ExprResult& r) {
    // A count of elements belongs only to an index that ends the expression; any operator applied
    // to it makes one value again.
    r.count = 0;
    switch (op) {
      case Tok::hash:
        // `#x` keeps the value but makes it a plain one, which can no longer be assigned to or
        // have its address taken.
        r.kind = rkvalue;
        return;
      case Tok::bang: case Tok::tilde:
        if (r.type > debuginfo::kTcULong && r.type != debuginfo::kTcLongField) {
          fail(msgillegaltype);
          return;
        }
        r.data.integer = op == Tok::bang ? r.data.integer == 0 : ~r.data.integer;
        r.kind = rkvalue;
        return;
      case Tok::star:
        if (!r.ispointerlike()) {
          fail(msgillegaltype);
          r.kind = rkvalue;
          return;
        }
        // This works for arrays too: `*a` is the first element, as `a[0]` is.
        element(r);
        load(r);
        return;
      case Tok::plus: case Tok::minus:
        if (r.type > debuginfo::kTcLongDouble) {
          fail(msgillegaltype);
          return;
        }
        // Negating through unsigned lets the smallest 32-bit number come out as itself instead of
        // overflowing.
        if (op == Tok::minus) {
          if (r.isfloat()) r.data.real = -r.data.real;
          else r.data.integer = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(r.data.integer));
        }
        r.kind = rkvalue;
        return;
      case Tok::amp:
        switch (r.kind) {
          // No address: a value, a register, an argument in registers, an enumeration member.
          case rkvalue: case rkregvar: case rkregister: case rkcounter: case debuginfo::kScRegisterArgument:
          case debuginfo::kScLastArgument: case debuginfo::kScEnumMember: case debuginfo::kScFrameLastArgument:
          case debuginfo::kScLastRegArgument: case debuginfo::kScFramelessArgument: case debuginfo::kScWholeArgument:
            fail(msgnotaddressable);
            return;
          default:
            break;
        }
        if (debuginfo::topderivation(r.type) != debuginfo::kDvNone && (r.type & 0x000000C0u) != 0) {
          fail(msgillegaltype);  // no room for another derivation
          return;
        }
        r.type = (r.type & 0xFF) | (debuginfo::kDvPointer << 30) | ((r.type & 0xFFFFFF00u) >> 2 & 0x3FFFFF00u);
        // The new pointer has the kind of the object's space.
        r.derivs.insert(r.derivs.begin(), (r.space & 0x8000) ? r.space & 0x3000 : 0);
        r.space = 0;
        if (r.derivs.size() > 14) r.derivs.resize(14);
        // The address becomes the value of the new pointer, which is why kinds without a memory
        // address were refused above.
        r.data.integer = static_cast<std::int32_t>(r.value);
        r.kind = rkvalue;
        return;
      default:
        return;
    }
  }

  // Derivations sit above the low eight bits, so any pointer, array or function type compares
  // greater than every basic type. The other tests against `kTcULong` and `kTcLongDouble` depend
  // on this order as well.
  static bool isintegral(const ExprResult& r) { return r.type <= debuginfo::kTcULong; }

  void binary(ExprResult& l, Tok op, ExprResult& r) {
    // After an error the operands may be half made. Returning here keeps an assignment from
    // storing such a value.
    if (error) return;
    l.count = 0;
    auto enumint = [](ExprResult& x) {
      if (x.type >= debuginfo::kTcEnum && x.type <= debuginfo::kTcLongEnum) x.type = debuginfo::kTcInt;
    };
    enumint(l);
    enumint(r);
    if (l.ispointerlike() || r.ispointerlike()) {
      pointerop(l, op, r);
      return;
    }
    if (l.type > debuginfo::kTcLongDouble || r.type > debuginfo::kTcLongDouble) {
      fail(msgillegaltype);
      return;
    }
    if (op == Tok::andand || op == Tok::oror) {
      // Reals are reduced to 0 or 1 by comparing with zero, not by dropping the fraction, so `0.5
      // && 1` is 1. Both sides are then integers and take the integer path below.
      for (ExprResult* x : {&l, &r})
        if (x->isfloat()) {
          x->data.integer = x->data.real != 0.0;
          x->type = debuginfo::kTcInt;
        }
    }
    if (l.isfloat() && !r.isfloat()) r.data.real = static_cast<double>(r.data.integer);
    if (!l.isfloat() && r.isfloat()) {
      // In an assignment the target's type decides, so `i = 2.9` stores 2 in an integer. For other
      // operators the integer side is raised to double.
      if (op == Tok::assign) {
        r.data.integer = static_cast<std::int32_t>(r.data.real);
      } else {
        l.data.real = static_cast<double>(l.data.integer);
        l.type = debuginfo::kTcDouble;
      }
    }
    if (l.isfloat()) {
      double a = l.data.real, b = r.data.real;
      auto compare = [&](bool v) {
        l.data.integer = v;
        l.type = debuginfo::kTcInt;
      };
      switch (op) {
        case Tok::slash:
          if (b == 0.0) return fail(msgzerodivide);
          l.data.real = a / b;
          break;
        case Tok::star: l.data.real = a * b; break;
        case Tok::plus: l.data.real = a + b; break;
        case Tok::minus: l.data.real = a - b; break;
        case Tok::lt: compare(a < b); break;
        case Tok::le: compare(a <= b); break;
        case Tok::gt: compare(a > b); break;
        case Tok::ge: compare(a >= b); break;
        case Tok::eq: compare(a == b); break;
        case Tok::ne: compare(a != b); break;
        // `assign` needs the kind of the target to find its place, so the result becomes a plain
        // value only afterwards.
        case Tok::assign: assign(l, r); l.kind = rkvalue; return;
        default: return fail(msgillegaloperator);
      }
      l.kind = rkvalue;
      return;
    }
    std::int32_t a = l.data.integer, b = r.data.integer;
    // Multiplication, addition, subtraction and left shift use the unsigned copies so that
    // overflow wraps around in 32 bits and is not undefined.
    auto ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
    std::int32_t v = 0;
    switch (op) {
      case Tok::star: v = static_cast<std::int32_t>(ua * ub); break;
      case Tok::slash: case Tok::percent:
        if (b == 0) return fail(msgzerodivide);
        // The one quotient that does not fit in 32 bits is answered without dividing, as the
        // division itself would be undefined and can trap: the quotient wraps to the dividend and
        // the remainder is 0.
        if (a == INT32_MIN && b == -1) v = op == Tok::slash ? a : 0;
        else v = op == Tok::slash ? a / b : a % b;
        break;
      case Tok::plus: v = static_cast<std::int32_t>(ua + ub); break;
      case Tok::minus: v = static_cast<std::int32_t>(ua - ub); break;
      // The count is taken modulo 32, because C++ leaves a shift by 32 or more undefined: `1<<33`
      // gives 2.
      case Tok::shl: v = static_cast<std::int32_t>(ua << (ub % 32)); break;
      case Tok::shr: v = a >> (ub % 32); break;
      case Tok::amp: v = a & b; break;
      case Tok::caret: v = a ^ b; break;
      case Tok::bar: v = a | b; break;
      case Tok::lt: v = a < b; break;
      case Tok::le: v = a <= b; break;
      case Tok::gt: v = a > b; break;
      case Tok::ge: v = a >= b; break;
      case Tok::eq: v = a == b; break;
      case Tok::ne: v = a != b; break;
      case Tok::andand: v = a && b; break;
      case Tok::oror: v = a || b; break;
      case Tok::assign: assign(l, r); l.kind = rkvalue; return;
      default: return fail(msgillegaloperator);
    }
    l.data.integer = v;
    l.kind = rkvalue;
  }

  void pointerop(ExprResult& l, Tok op, ExprResult& r) {
    // A copy of whichever operand is the pointer, stepped to its element only to learn the size
    // that scales the integers. With an int pointer the size is 2, so `p+3` adds 6.
    ExprResult elem = l.ispointerlike() ? l : r;
    if (!elem.derivs.empty()) elem.derivs.erase(elem.derivs.begin());
    elem.type = debuginfo::derivedfrom(elem.type);
    std::uint32_t size = Debugger::typesize(elem);
    if (l.ispointerlike() && r.ispointerlike() && debuginfo::derivedfrom(l.type) != debuginfo::derivedfrom(r.type)) return fail(msgillegaltype);
    switch (op) {
      case Tok::plus:
        if (l.ispointerlike()) {
          if (!isintegral(r)) return fail(msgillegaltype);
          l.data.integer = static_cast<std::int32_t>(static_cast<std::uint32_t>(l.data.integer) + static_cast<std::uint32_t>(r.data.integer) * size);
        } else {
          if (!isintegral(l)) return fail(msgillegaltype);
          std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.data.integer) + static_cast<std::uint32_t>(l.data.integer) * size);
          // In `3+p` the result has to be the pointer, so its record replaces that of the integer
          // on the left; the sum was computed first because it needs the old left value.
          static_cast<VarRecord&>(l) = r;
          l.data.integer = v;
        }
        break;
      case Tok::minus:
        if (!l.ispointerlike()) return fail(msgillegaltype);
        if (r.ispointerlike()) {
          std::uint32_t diff = static_cast<std::uint32_t>(l.data.integer) - static_cast<std::uint32_t>(r.data.integer);
          // The difference counts elements: 0x108 - 0x100 over ints is 4. An element size of 0
          // gives the plain byte difference instead of dividing by zero.
          makeint(l, static_cast<std::int32_t>(size ? diff / size : diff));
          return;
        }
        if (!isintegral(r)) return fail(msgillegaltype);
        l.data.integer = static_cast<std::int32_t>(static_cast<std::uint32_t>(l.data.integer) - static_cast<std::uint32_t>(r.data.integer) * size);
        break;
      case Tok::assign:
        if (!l.ispointerlike() && l.kind != rkregister) return fail(msgillegaltype);
        // A pointer takes another pointer or the integer 0; any other number needs a cast, as in
        // `p = (char *)0x100` for a char pointer. A register may also take a pointer.
        if (!r.ispointerlike() && !(isintegral(r) && r.data.integer == 0)) return fail(msgillegaltype);
        assign(l, r);
        l.kind = rkvalue;
        return;
      case Tok::lt: case Tok::le: case Tok::gt: case Tok::ge: case Tok::eq: case Tok::ne: {
        std::int32_t a = l.data.integer, b = r.data.integer;
        bool v = op == Tok::lt ? a < b : op == Tok::le ? a <= b : op == Tok::gt ? a > b : op == Tok::ge ? a >= b : op == Tok::eq ? a == b : a != b;
        makeint(l, v);
        return;
      }
      default:
        return fail(msgillegaloperator);
    }
    // An array moved by an offset is no longer that array but a pointer into it. For an int array
    // at 0x80, `a+1` is a pointer with the value 0x82.
    if (debuginfo::topderivation(l.type) == debuginfo::kDvArray) {
      l.type = (l.type & 0xFF) | (debuginfo::kDvPointer << 30) | (l.type & 0x3FFFFF00u);
    }
    l.kind = rkvalue;
  }

  void assign(ExprResult& l, ExprResult& r) {
    if (error) return;
    // Computed values, whole arrays and whole structures cannot be stored to. A pointer to a
    // structure can, which is why the base type is examined only when there is no derivation.
    if (l.kind == rkvalue || debuginfo::topderivation(l.type) == debuginfo::kDvArray ||
        (debuginfo::topderivation(l.type) == debuginfo::kDvNone && ((l.type & 0xFF) == debuginfo::kTcStruct || (l.type & 0xFF) == debuginfo::kTcUnion)))
      return fail(msgnotupdatable);
    switch (l.kind) {
      case rkcounter: {
        const SpecialCells& cells = d.core.syms.cells();
        std::uint32_t* cell = l.value == 1 ? cells.time : cells.xtime;
        if (cell) *cell = static_cast<std::uint32_t>(r.data.integer);
        // Setting `$time` also gives run control the same number as its start time; `$xtime` has
        // no such counterpart.
        if (l.value == 1) d.run.setstarttime(static_cast<std::uint32_t>(r.data.integer));
        break;
      }
      case rkdebugvar:
        d.core.syms.defsym(l.symbol, static_cast<std::uint32_t>(r.data.integer));
        break;
      case rkregister:
        putreg(d.core, static_cast<int>(l.value), static_cast<std::uint32_t>(r.data.integer) & 0xFFFF);
        break;
      default: {
        std::uint32_t code = debuginfo::topderivation(l.type) == debuginfo::kDvPointer ? 64 : l.type & 0xFF;
        d.writevar(r.data, static_cast<std::uint16_t>(l.value), code, l.kind, l.derivs.empty() ? 0 : l.derivs[0]);
        break;
      }
    }
    // The expression's value is the right side as given and is not read back, so storing 300 in a
    // one-byte variable still yields 300.
    l.data = r.data;
  }
};

const VarRecord* Debugger::findvar(const std::string& file, const std::string* function, const std::string& name,
                                   FrameRecord*& frame, int& lookuperror) {
  frame = nullptr;
  // A function's statics, then its variables: arguments always, the others when `visible`
  // (a frame whose locals are set up, or a file scope); typedef names are no variables. A
  // local in a frame of fixed place is no exception: before the locals are set up that place
  // holds another call's value (the caller's, in a recursion).
  auto search = [&](const FuncRecord& f, bool visible) -> const VarRecord* {
    // `vars` is in sections: arguments below `firstlocal`, the other locals up to `nlocals`,
    // statics from `statics` to the end. Statics are searched first.
    for (std::size_t i = f.statics; i < f.vars.size(); ++i)
      if (f.vars[i].name == name) return &f.vars[i];
    for (std::size_t i = 0; i < f.nlocals && i < f.vars.size(); ++i) {
      const VarRecord& v = f.vars[i];
      if (v.name != name || v.cls == debuginfo::kScTypedef) continue;
      if (visible || i < f.firstlocal || v.cls == debuginfo::kScFrameArgument || v.cls == debuginfo::kScFrameLastArgument)
        return &v;
    }
    return nullptr;
  };
  auto filescope = [&](const FileRecord& f) -> const VarRecord* {
    return f.funcs.empty() ? nullptr : search(f.funcs.back(), true);
  };
  if (function) {
    FuncRecord* f = debug.findfunc(*function, nullptr);
    if (!f) {
      puterror({*function, "(): ", msgtext(msgfuncnotfound), "\n"});
      lookuperror = msgbadvariable;
      return nullptr;
    }
    // The function's newest frame that shows the name (a frame just entered shows only the
    // arguments); without a frame of it, its fixed place.
    bool active = false;
    // Newest first, so in a recursion the innermost call that shows the name wins. The frame is
    // handed back because `varresult` needs it for the address.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
      if ((*it)->func != f) continue;
      active = true;
      if (const VarRecord* v = search(*f, (*it)->haslocals)) {
        frame = it->get();
        return v;
      }
    }
    // When the function is active but no frame of it shows the name, the answer is none; its fixed
    // place serves only when there is no call whose value could be mistaken.
    return active ? nullptr : search(*f, true);
  }
  if (!file.empty()) {
    FileRecord* f = debug.findfile(file);
    if (!f) {
      puterror({file, ": ", msgtext(msgfilenotfound), "\n"});
      lookuperror = msgbadvariable;
      return nullptr;
    }
    return filescope(*f);
  }
  if (FrameRecord* current = frames.current(); current && current->func) {
    if (const VarRecord* v = search(*current->func, frames.top() && frames.top()->haslocals)) {
      frame = current;
      return v;
    }
    if (current->func->file)
      if (const VarRecord* v = filescope(*current->func->file)) return v;
  }
  // The first file in list order wins, so a static that several files define under one name needs
  // `file.c:name` to reach a particular one.
  for (const FileRecord& f : debug.files())
    if (const VarRecord* v = filescope(f)) return v;
  return nullptr;
}

// The address and kind by storage class, from the frame that holds the variable (none for
// statics and globals); the frame's locals flag decides whether an argument of class 7 or 5
// is in memory yet.
void Debugger::varresult(ExprResult& r, const VarRecord& v, const FrameRecord* frame, bool read) {
  // Copies only the variable's record into the result; the value is filled in at the end, and only
  // when `read` asks for it.
  static_cast<VarRecord&>(r) = v;
  r.kind = v.cls;
  VarView view{v.cls, v.type, static_cast<std::int32_t>(v.value), v.name};
  FrameView fv{nullptr, nullptr, static_cast<std::uint8_t>(frame ? 1 : 0), frame ? frame->framebase : std::uint16_t{0}};
  auto holds = [](std::uint8_t, const void*, std::string_view) { return true; };
  auto address = [&]() { return varaddr(core, view, frame ? &fv : nullptr, holds); };
  // A frame's variable in memory; an outer activation's may be in its saved record.
  auto inframe = [&]() { return frame ? frameplace(*frame, address()) : address(); };
  switch (v.cls) {
    // A label's value is its address.
    case debuginfo::kScLocal: case debuginfo::kScGlobal:
      r.type = debuginfo::kTcULong;
      break;
    case debuginfo::kScRegister: case debuginfo::kScEnumMember:
      break;
    // The last argument comes in X:A (class 15: of a function whose frame is static) and is
    // stored in the frame by the code before the function's locals record: until the frame
    // reaches that record its value is the register's.
    case debuginfo::kScLastArgument: case debuginfo::kScFrameLastArgument:
      r.value = frame && frame->haslocals ? inframe() : address();
      r.kind = frame && frame->haslocals ? std::uint8_t{rkmemory} : v.cls;
      break;
    case debuginfo::kScRegisterArgument:
      // This class moves the other way from the last argument: it is in memory on entry and
      // becomes the register variable given by `value2` once the locals are set up.
      if (frame && frame->haslocals) {
        r.value = v.value2;
        r.kind = rkregvar;
      } else {
        r.value = inframe();
        r.kind = rkmemory;
      }
      break;
    default:
      // Only arguments and automatic variables depend on a frame; the other classes use their
      // plain address even when a frame was passed.
      r.value = isargclass(v.cls) || v.cls == debuginfo::kScAuto || v.cls == debuginfo::kScFrameAuto ? inframe() : address();
      break;
  }
  if (read) loadresult(r);
}

int Debugger::expression(bool read, const char* text, int& isfloat, std::int32_t& integer, double& real) {
  int error = 0;
  std::unique_ptr<ExprResult> r = xexpr(text, error, read);
  // The outputs are written only on success and with `read` set, and then just the one of
  // `integer` and `real` that `isfloat` points to; the other keeps the caller's value.
  if (!error && read) {
    isfloat = r->isfloat() ? 1 : 0;
    if (isfloat)
      real = r->data.real;
    else
      integer = r->data.integer;
  }
  text = skipblanks(text);
  // The whole text must be one expression. `1,2` evaluates to 1 and stops at the comma, and the
  // text left over gives 58.
  return error ? error : *text ? 58 : 0;
}

std::unique_ptr<ExprResult> Debugger::xexpr(const char*& cursor, int& error, bool read) {
  Evaluator ev(*this, cursor, read);
  auto result = std::make_unique<ExprResult>();
  const char* start = cursor;
  ev.expression(*result, 0);
  // `tail` has read one token too far to find the end, so the cursor goes back to where that token
  // began and the caller sees it. After an error the cursor stays where the lexer stopped.
  if (ev.pushed && ev.error == 0) ev.p = ev.pushedat;
  std::string_view text(start, static_cast<std::size_t>(ev.p - start));
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= 32 || static_cast<unsigned char>(text.back()) >= 127))
    text.remove_suffix(1);
  if (text.starts_with(':')) text.remove_prefix(1);
  result->text = std::string(text);
  // The text as typed replaces the name from the variable's record, so `s.a` is shown under that
  // name and not as `a`.
  result->name = result->text;
  // Plain values have no place in memory and get size 0.
  result->size = result->kind != rkvalue ? typesize(*result) : 0;
  cursor = ev.p;
  error = ev.error;
  return result;
}

void Debugger::loadresult(ExprResult& r) {
  // Made only to reach `load`, which never uses the cursor; the type, kind and address in the
  // result must already be set.
  Evaluator ev(*this, "", true);
  ev.load(r);
}

}  // namespace kiv
