// Token scanner of the assembly language.
//
// The scanner works on the current line (a view into the context's line buffer) and returns
// one token at a time: operators and punctuation, numbers (with the 0x prefix, the B/D/H/Q
// suffixes or the default base), string constants, identifiers (local labels are digits
// followed by '$'), and the selector functions high( low( page( phigh( plow( strlen(. An
// identifier that names a text literal is not returned: scanning continues inside the
// literal's text, up to five levels deep. Up to five tokens can be pushed back.
#include <array>
#include <bit>
#include <cctype>
#include <cstring>

#include "asm/context.h"
#include "asm/messages.h"

namespace ca05 {

namespace {

constexpr int kMaxBack = 5;
constexpr int kMaxLiterals = 5;
constexpr std::size_t kMaxString = 256;

struct SelectorName {
  const char* name;
  Selector selector;
};

constexpr SelectorName kSelectors[] = {
    {"high", kSelHigh},
    {"low", kSelLow},
    {"page", kSelPage},
    {"phigh", kSelPhigh},
    {"plow", kSelPlow},
    {"strlen", kSelStrlen},
};

// What a character starts: the end of the statement, a one-character token, a string, a
// number or local label, an identifier, or one of the tokens that look at the next character.
// A NUL byte ends the statement too, with an error: what follows it on the line would be lost.
enum class CharKind : std::uint8_t { other, end, single, quote, digit, ident, nul };

struct CharRow {
  CharKind kind = CharKind::other;
  Tok token = Tok::Other;  // the token of a `single` character
  bool identchar = false;  // may continue an identifier
};

struct SingleChar {
  char c;
  Tok token;
};

constexpr SingleChar kSingles[] = {
    {',', Tok::Comma},
    {':', Tok::Colon},
    {'#', Tok::Hash},
    {'@', Tok::At},
    {'$', Tok::Dollar},
    {'(', Tok::LParen},
    {')', Tok::RParen},
    {'[', Tok::LBrack},
    {']', Tok::RBrack},
    {'+', Tok::Plus},
    {'-', Tok::Minus},
    {'*', Tok::Star},
    {'%', Tok::Percent},
    {'~', Tok::Tilde},
    {'^', Tok::Caret},
};

constexpr std::array<CharRow, 256> kChars = [] {
  std::array<CharRow, 256> rows{};
  for (int i = 0; i < 256; ++i) {
    char c = static_cast<char>(i);
    CharRow& row = rows[static_cast<std::size_t>(i)];
    row.identchar = isidentchar(c);
    if (isdigitc(c)) row.kind = CharKind::digit;
    else if (isidentstart(c)) row.kind = CharKind::ident;
  }
  for (char c : {'\n', '\r', ';'}) rows[static_cast<unsigned char>(c)].kind = CharKind::end;
  rows[0].kind = CharKind::nul;
  for (char c : {'"', '\''}) rows[static_cast<unsigned char>(c)].kind = CharKind::quote;
  for (const SingleChar& single : kSingles) {
    rows[static_cast<unsigned char>(single.c)].kind = CharKind::single;
    rows[static_cast<unsigned char>(single.c)].token = single.token;
  }
  return rows;
}();

int digitvalue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

enum class Digits { ok, bad, toolarge };

// Reads `text` wholly as digits of `base`: bad when a character is not such a digit, too large
// when the number needs more than 32 bits (it is refused, never wrapped).
Digits convert(std::string_view text, int base, std::int32_t& value) {
  constexpr std::uint64_t kMax = 0xFFFFFFFF;
  std::uint64_t v = 0;
  if (text.empty()) return Digits::bad;
  for (char c : text) {
    int d = digitvalue(c);
    if (d >= base) return Digits::bad;
    if (v <= kMax) v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
  }
  if (v > kMax) return Digits::toolarge;
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return Digits::ok;
}

// Converts and latches the line's error when the digits are not a number that fits.
bool convertnumber(AsmContext& ctx, std::string_view text, int base, std::int32_t& value) {
  Digits result = convert(text, base, value);
  if (result == Digits::toolarge) seterror(ctx, asmmsg(AsmMsg::valuetoolarge));
  else if (result == Digits::bad) seterror(ctx, asmmsg(AsmMsg::badconstant));
  return result == Digits::ok;
}

// number = "0x" hexdigits | digits-and-letters-a-to-q [B|D|H|Q]
Token number(AsmContext& ctx) {
  Scanner& s = ctx.scan;
  Token t;
  t.code = Tok::Number;
  std::string_view text = s.text;
  std::size_t start = s.pos;
  if (text[start] == '0' && start + 1 < text.size() && (text[start + 1] == 'x' || text[start + 1] == 'X')) {
    std::size_t p = start + 2;
    std::uint32_t v = 0;
    for (int d; p < text.size() && (d = digitvalue(text[p])) < 16; ++p) v = v << 4 | static_cast<std::uint32_t>(d);
    std::size_t digits = p - start - 2;
    // Up to eight digits always fit; longer ones (leading zeros, or a number too large) are checked.
    if (digits >= 1 && digits <= 8) t.number = static_cast<std::int32_t>(v);
    else convertnumber(ctx, text.substr(start + 2, digits), 16, t.number);
    s.pos = p;
  } else {
    std::size_t end = start;
    while (end < text.size()) {
      char c = lowerc(text[end]);
      if (!isdigitc(c) && !(c >= 'a' && c <= 'q')) break;
      ++end;
    }
    char last = lowerc(text[end - 1]);
    int base = last == 'b' ? 2 : last == 'd' ? 10 : last == 'h' ? 16 : last == 'q' ? 8 : 0;
    if (base != 0 && end - 1 > start) {
      convertnumber(ctx, text.substr(start, end - 1 - start), base, t.number);
      s.pos = end;
    } else {
      std::size_t p = start;
      while (p < text.size() && digitvalue(text[p]) < ctx.basedefault) ++p;
      if (p > start) convertnumber(ctx, text.substr(start, p - start), ctx.basedefault, t.number);
      s.pos = p;
    }
  }
  if (s.csuffix) {
    while (s.pos < text.size() && std::strchr("lLuU", text[s.pos]) && text[s.pos] != '\0') ++s.pos;
  }
  return t;
}

// string = '"' characters '"' | "'" characters "'"
Token stringconstant(AsmContext& ctx) {
  Scanner& s = ctx.scan;
  char quote = s.text[s.pos];
  std::size_t start = s.pos + 1, p = start;
  while (p < s.text.size() && s.text[p] != quote && s.text[p] != '\n') ++p;
  Token t;
  t.code = Tok::String;
  if (p >= s.text.size() || s.text[p] != quote) {
    seterror(ctx, asmmsg(AsmText::badstringconstant));
    s.pos = p;
  } else {
    s.pos = p + 1;
  }
  std::size_t n = p - start;
  if (n > kMaxString) {
    seterror(ctx, asmmsg(AsmText::stringtoolong));
    n = kMaxString;
  }
  std::string& buf = s.strbuf[s.strslot];
  s.strslot ^= 1;
  buf.assign(s.text.substr(start, n));
  t.text = buf;
  return t;
}

}  // namespace

// The position of the first character from `pos` on that is not a blank or a tab. Sources
// indent with runs of blanks: eight are passed at a time where the machine allows.
std::size_t skipblanks(const char* text, std::size_t pos, std::size_t size) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020;
    while (pos + 8 <= size) {
      std::uint64_t word;
      std::memcpy(&word, text + pos, 8);
      if (std::uint64_t differ = word ^ kBlanks) {
        pos += static_cast<std::size_t>(std::countr_zero(differ)) / 8;
        break;
      }
      pos += 8;
    }
  }
  while (pos < size && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  return pos;
}

void setline(AsmContext& ctx, std::string_view text) {
  Scanner& s = ctx.scan;
  s.text = text;
  s.pos = 0;
  s.literals.clear();
  s.nback = 0;
  s.csuffix = false;
}

void ungettoken(AsmContext& ctx, const Token& token) {
  Scanner& s = ctx.scan;
  if (s.nback >= kMaxBack) {
    seterror(ctx, asmmsg(AsmText::toomanybacktokens));
    return;
  }
  s.back[s.nback++] = token;
}

namespace {

struct OperatorToken {
  Tok code;
  int length;
};

// The operator that starts with `c` (a character of kind `other`), given the character after
// it: End for the "//" that starts a comment, Ident for a backslash that a macro body reads as
// part of a name.
OperatorToken operatorat(char c, char next, bool bodymode) {
  switch (c) {
    case '/':
      if (next == '/') return {Tok::End, 2};
      return {Tok::Slash, 1};
    case '<':
      if (next == '<') return {Tok::Shl, 2};
      if (next == '=') return {Tok::Le, 2};
      if (next == '>') return {Tok::Ne, 2};
      return {Tok::Lt, 1};
    case '>':
      if (next == '>') return {Tok::Shr, 2};
      if (next == '=') return {Tok::Ge, 2};
      return {Tok::Gt, 1};
    case '=':
      return {Tok::Eq, next == '=' ? 2 : 1};
    case '!':
      if (next == '=') return {Tok::Ne, 2};
      return {Tok::Bang, 1};
    case '&':
      if (next == '&') return {Tok::AndAnd, 2};
      return {Tok::Amp, 1};
    case '|':
      if (next == '|') return {Tok::OrOr, 2};
      return {Tok::Bar, 1};
    case '\\':
      if (bodymode) return {Tok::Ident, 0};
      return {Tok::Backslash, 1};
    default:
      return {Tok::Other, 1};
  }
}

// identifier = (letter | "_" | ".") {letter | digit | "_" | "." | "$"}, and in a macro body
// "\\" with the character after it. Returns the position after the identifier at `pos`.
std::size_t identifierend(const char* text, std::size_t pos, std::size_t size, bool bodymode) {
  std::size_t p = pos;
  if (bodymode) {
    while (p < size) {
      if (isidentchar(text[p])) {
        ++p;
      } else if (text[p] == '\\' && p + 1 < size && text[p + 1] != '\n') {
        p += 2;
      } else {
        break;
      }
    }
  } else {
    ++p;
    while (p < size && kChars[static_cast<unsigned char>(text[p])].identchar) ++p;
  }
  return p;
}

// The selector (high, low, page, ...) a name followed by "(" spells, in any case; null if none.
const SelectorName* selectornamed(std::string_view name) {
  if (name.size() > 6) return nullptr;
  for (const SelectorName& sel : kSelectors) {
    std::string_view selname = sel.name;
    if (selname.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size(); ++i)
      if (lowerc(name[i]) != selname[i]) same = false;
    if (same) return &sel;
  }
  return nullptr;
}

// Any token, in the general way (see gettoken).
[[gnu::noinline]] Token scantoken(AsmContext& ctx) {
  Scanner& s = ctx.scan;
  for (;;) {
    // The cursor is kept in locals: a store through `s` would make the compiler reload the line.
    const char* text = s.text.data();
    const std::size_t size = s.text.size();
    std::size_t pos = skipblanks(text, s.pos, size);
    s.pos = pos;
    if (pos >= size) {
      if (!s.literals.empty()) {
        s.text = s.literals.back().text;
        s.pos = s.literals.back().pos;
        s.literals.pop_back();
        continue;
      }
      return Token{};
    }
    unsigned char c = static_cast<unsigned char>(text[pos]);
    const CharRow& row = kChars[c];
    Token t;
    auto op = [&](Tok code, int length) {
      s.pos = pos + static_cast<std::size_t>(length);
      t.code = code;
      return t;
    };
    switch (row.kind) {
      case CharKind::nul:
        seterror(ctx, asmmsg(AsmText::badnulcharacter));
        return Token{};
      case CharKind::end:
        return Token{};
      case CharKind::single:
        return op(row.token, 1);
      case CharKind::quote:
        return stringconstant(ctx);
      case CharKind::digit: {
        std::size_t p = pos + 1;
        while (p < size && isdigitc(text[p])) ++p;
        if (p < size && text[p] == '$') {
          t.code = Tok::Ident;
          t.text = std::string_view(text + pos, p + 1 - pos);
          s.pos = p + 1;
          return t;
        }
        return number(ctx);
      }
      case CharKind::ident:
        break;
      case CharKind::other: {
        OperatorToken o = operatorat(c, pos + 1 < size ? text[pos + 1] : '\0', s.bodymode);
        if (o.code == Tok::End) return Token{};
        if (o.code != Tok::Ident) return op(o.code, o.length);
        break;
      }
    }
    std::size_t p = identifierend(text, pos, size, s.bodymode);
    std::string_view name(text + pos, p - pos);
    if (p < size && text[p] == '(') {
      if (const SelectorName* sel = selectornamed(name)) {
        s.pos = p + 1;
        t.code = Tok::Selector;
        t.selector = sel->selector;
        return t;
      }
    }
    s.pos = p;
    if (ctx.anyliteral) {
      AsmSymbol* sym = findsym(ctx, name);
      if (sym && (sym->state & kLiteral)) {
        sym->flags |= objfile::kReferenced;
        addref(ctx, sym);
        if (s.literals.size() >= kMaxLiterals) {
          seterror(ctx, asmmsg(AsmText::toomanyliterals));
        } else {
          s.literals.push_back({s.text, s.pos});
          s.text = *sym->text;
          s.pos = 0;
          continue;
        }
      }
    }
    t.code = Tok::Ident;
    t.text = name;
    return t;
  }
}

}  // namespace

// The common tokens, one-character operators and plain identifiers, are read here without
// calls; anything else goes to scantoken.
Token gettoken(AsmContext& ctx) {
  Scanner& s = ctx.scan;
  if (s.nback > 0) return s.back[--s.nback];
  const char* text = s.text.data();
  const std::size_t size = s.text.size();
  std::size_t pos = skipblanks(text, s.pos, size);
  if (pos >= size && s.literals.empty()) {
    s.pos = pos;
    return Token{};
  }
  if (pos < size) {
    const CharRow& row = kChars[static_cast<unsigned char>(text[pos])];
    Token t;
    if (row.kind == CharKind::end) {
      s.pos = pos;
      return t;
    }
    if (row.kind == CharKind::single) {
      s.pos = pos + 1;
      t.code = row.token;
      return t;
    }
    if (row.kind == CharKind::ident && !s.bodymode && !ctx.anyliteral) {
      std::size_t p = pos + 1;
      while (p < size && kChars[static_cast<unsigned char>(text[p])].identchar) ++p;
      if (p >= size || text[p] != '(') {  // not a selector
        s.pos = p;
        t.code = Tok::Ident;
        t.text = std::string_view(text + pos, p - pos);
        return t;
      }
    }
  }
  return scantoken(ctx);
}

Tok peekcode(AsmContext& ctx) {
  Scanner& s = ctx.scan;
  if (s.nback == 0 && s.literals.empty()) {
    std::size_t pos = skipblanks(s.text.data(), s.pos, s.text.size());
    if (pos >= s.text.size()) return Tok::End;
    const CharRow& row = kChars[static_cast<unsigned char>(s.text[pos])];
    if (row.kind == CharKind::end) return Tok::End;
    if (row.kind == CharKind::single) return row.token;
  }
  return peektoken(ctx).code;
}

Token peektoken(AsmContext& ctx) {
  Token t = gettoken(ctx);
  ungettoken(ctx, t);
  return t;
}

bool atend(AsmContext& ctx) {
  Scanner& s = ctx.scan;
  if (s.nback > 0 || !s.literals.empty()) return peektoken(ctx).code == Tok::End;
  std::size_t p = skipblanks(s.text.data(), s.pos, s.text.size());
  if (p >= s.text.size()) return true;
  char c = s.text[p];
  if (c == '\0') seterror(ctx, asmmsg(AsmText::badnulcharacter));
  return c == '\n' || c == '\r' || c == ';' || c == '\0' || (c == '/' && p + 1 < s.text.size() && s.text[p + 1] == '/');
}

std::string_view restofline(AsmContext& ctx) {
  Scanner& s = ctx.scan;
  s.pos = skipblanks(s.text.data(), s.pos, s.text.size());
  return s.text.substr(s.pos);
}

std::string_view unquotedrest(AsmContext& ctx) {
  Scanner& s = ctx.scan;
  if (s.nback > 0 || !s.literals.empty()) return {};
  std::string_view rest = restofline(ctx);
  std::size_t n = 0;
  while (n < rest.size() && rest[n] != ';' && rest[n] != '\n' && rest[n] != '\r' && rest[n] != '\0' &&
         !(rest[n] == '/' && n + 1 < rest.size() && rest[n + 1] == '/'))
    ++n;
  while (n > 0 && (rest[n - 1] == ' ' || rest[n - 1] == '\t')) --n;
  s.pos += n;
  return rest.substr(0, n);
}

void skiprest(AsmContext& ctx) {
  Scanner& s = ctx.scan;
  s.nback = 0;
  s.literals.clear();
  s.pos = s.text.size();
}

bool readdigits(AsmContext& ctx, int base, std::int32_t& value) {
  Scanner& s = ctx.scan;
  s.pos = skipblanks(s.text.data(), s.pos, s.text.size());
  std::size_t p = s.pos;
  while (p < s.text.size() && digitvalue(s.text[p]) < base) ++p;
  if (p == s.pos) return false;
  // Too many digits latch "value too large" here; the caller reports no digits at all.
  convertnumber(ctx, s.text.substr(s.pos, p - s.pos), base, value);
  s.pos = p;
  return true;
}

}  // namespace ca05
