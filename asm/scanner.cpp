// Token scanner of the assembly language.
//
// The scanner works on the current line (a view into the context's line buffer) and returns
// one token at a time: operators and punctuation, numbers (with the 0x prefix, the B/D/H/Q
// suffixes or the default base), string constants, identifiers (local labels are digits
// followed by '$'), and the selector functions high( low( page( phigh( plow( strlen(. An
// identifier that names a text literal is not returned: scanning continues inside the
// literal's text, up to five levels deep. Up to five tokens can be pushed back.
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
    {"high", kSelHigh}, {"low", kSelLow}, {"page", kSelPage}, {"phigh", kSelPhigh}, {"plow", kSelPlow},
    {"strlen", kSelStrlen},
};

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
    while (p < text.size() && digitvalue(text[p]) < 16) ++p;
    convertnumber(ctx, text.substr(start + 2, p - start - 2), 16, t.number);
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
    seterror(ctx, "bad string constant");
    s.pos = p;
  } else {
    s.pos = p + 1;
  }
  std::size_t n = p - start;
  if (n > kMaxString) {
    seterror(ctx, "string constant too long");
    n = kMaxString;
  }
  std::string& buf = s.strbuf[s.strslot];
  s.strslot ^= 1;
  buf.assign(s.text.substr(start, n));
  t.text = buf;
  return t;
}

}  // namespace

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
    seterror(ctx, "too many back tokens");
    return;
  }
  s.back[s.nback++] = token;
}

Token gettoken(AsmContext& ctx) {
  Scanner& s = ctx.scan;
  if (s.nback > 0) return s.back[--s.nback];
  for (;;) {
    while (s.pos < s.text.size() && (s.text[s.pos] == ' ' || s.text[s.pos] == '\t')) ++s.pos;
    if (s.pos >= s.text.size()) {
      if (!s.literals.empty()) {
        s.text = s.literals.back().text;
        s.pos = s.literals.back().pos;
        s.literals.pop_back();
        continue;
      }
      return Token{};
    }
    std::string_view text = s.text;
    char c = text[s.pos];
    char next = s.pos + 1 < text.size() ? text[s.pos + 1] : '\0';
    Token t;
    auto op = [&](Tok code, int length) {
      s.pos += static_cast<std::size_t>(length);
      t.code = code;
      return t;
    };
    switch (c) {
      case '\n': case '\r': case ';': case '\0':
        return Token{};
      case '/':
        if (next == '/') return Token{};
        return op(Tok::Slash, 1);
      case ',': return op(Tok::Comma, 1);
      case ':': return op(Tok::Colon, 1);
      case '#': return op(Tok::Hash, 1);
      case '@': return op(Tok::At, 1);
      case '$': return op(Tok::Dollar, 1);
      case '(': return op(Tok::LParen, 1);
      case ')': return op(Tok::RParen, 1);
      case '[': return op(Tok::LBrack, 1);
      case ']': return op(Tok::RBrack, 1);
      case '+': return op(Tok::Plus, 1);
      case '-': return op(Tok::Minus, 1);
      case '*': return op(Tok::Star, 1);
      case '%': return op(Tok::Percent, 1);
      case '~': return op(Tok::Tilde, 1);
      case '^': return op(Tok::Caret, 1);
      case '<':
        if (next == '<') return op(Tok::Shl, 2);
        if (next == '=') return op(Tok::Le, 2);
        if (next == '>') return op(Tok::Ne, 2);
        return op(Tok::Lt, 1);
      case '>':
        if (next == '>') return op(Tok::Shr, 2);
        if (next == '=') return op(Tok::Ge, 2);
        return op(Tok::Gt, 1);
      case '=':
        return op(Tok::Eq, next == '=' ? 2 : 1);
      case '!':
        if (next == '=') return op(Tok::Ne, 2);
        return op(Tok::Bang, 1);
      case '&':
        if (next == '&') return op(Tok::AndAnd, 2);
        return op(Tok::Amp, 1);
      case '|':
        if (next == '|') return op(Tok::OrOr, 2);
        return op(Tok::Bar, 1);
      case '"': case '\'':
        return stringconstant(ctx);
      default:
        break;
    }
    if (isdigitc(c)) {
      std::size_t p = s.pos;
      while (p < text.size() && isdigitc(text[p])) ++p;
      if (p < text.size() && text[p] == '$') {
        t.code = Tok::Ident;
        t.text = text.substr(s.pos, p + 1 - s.pos);
        s.pos = p + 1;
        return t;
      }
      return number(ctx);
    }
    if (isidentstart(c) || (s.bodymode && c == '\\')) {
      std::size_t p = s.pos;
      while (p < text.size()) {
        if (isidentchar(text[p])) {
          ++p;
        } else if (s.bodymode && text[p] == '\\' && p + 1 < text.size() && text[p + 1] != '\n') {
          p += 2;
        } else {
          break;
        }
      }
      std::string_view name = text.substr(s.pos, p - s.pos);
      if (p < text.size() && text[p] == '(' && name.size() <= 6) {
        for (const SelectorName& sel : kSelectors) {
          std::string_view selname = sel.name;
          if (selname.size() != name.size()) continue;
          bool same = true;
          for (std::size_t i = 0; i < name.size(); ++i)
            if (lowerc(name[i]) != selname[i]) same = false;
          if (!same) continue;
          s.pos = p + 1;
          t.code = Tok::Selector;
          t.selector = sel.selector;
          return t;
        }
      }
      s.pos = p;
      if (ctx.anyliteral) {
        AsmSymbol* sym = findsym(ctx, name);
        if (sym && (sym->state & kLiteral)) {
          sym->flags |= 0x02;
          if (s.literals.size() >= kMaxLiterals) {
            seterror(ctx, "too many embedded literals");
          } else {
            s.literals.push_back({s.text, s.pos});
            s.text = sym->text;
            s.pos = 0;
            continue;
          }
        }
      }
      t.code = Tok::Ident;
      t.text = name;
      return t;
    }
    if (c == '\\') return op(Tok::Backslash, 1);
    return op(Tok::Other, 1);
  }
}

Token peektoken(AsmContext& ctx) {
  Token t = gettoken(ctx);
  ungettoken(ctx, t);
  return t;
}

bool atend(AsmContext& ctx) {
  Scanner& s = ctx.scan;
  if (s.nback > 0 || !s.literals.empty()) return peektoken(ctx).code == Tok::End;
  std::size_t p = s.pos;
  while (p < s.text.size() && (s.text[p] == ' ' || s.text[p] == '\t')) ++p;
  if (p >= s.text.size()) return true;
  char c = s.text[p];
  return c == '\n' || c == '\r' || c == ';' || c == '\0' || (c == '/' && p + 1 < s.text.size() && s.text[p + 1] == '/');
}

std::string_view restofline(AsmContext& ctx) {
  Scanner& s = ctx.scan;
  while (s.pos < s.text.size() && (s.text[s.pos] == ' ' || s.text[s.pos] == '\t')) ++s.pos;
  return s.text.substr(s.pos);
}

void skiprest(AsmContext& ctx) {
  Scanner& s = ctx.scan;
  s.nback = 0;
  s.literals.clear();
  s.pos = s.text.size();
}

bool readdigits(AsmContext& ctx, int base, std::int32_t& value) {
  Scanner& s = ctx.scan;
  while (s.pos < s.text.size() && (s.text[s.pos] == ' ' || s.text[s.pos] == '\t')) ++s.pos;
  std::size_t p = s.pos;
  while (p < s.text.size() && digitvalue(s.text[p]) < base) ++p;
  if (p == s.pos) return false;
  // Too many digits latch "value too large" here; the caller reports no digits at all.
  convertnumber(ctx, s.text.substr(s.pos, p - s.pos), base, value);
  s.pos = p;
  return true;
}

}  // namespace ca05
