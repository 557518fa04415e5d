// The lexer: parser tokens from the preprocessed lines.
//
// `gettoken` takes the filtered token lists of the directive layer one by one and turns each
// preprocessing token into a parser Token: keywords, interned identifiers, converted numbers
// and character constants, adjacent string literals joined into one pooled constant, and the
// text of #asm lines. Three tokens can be given back. `settokensource` points the lexer at a
// given token list for a while (#if and #pragma operands) and puts its state back afterwards.
// Conversions never write into the token text: a macro's own text stays as defined.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "parser/context.h"
#include "support/handoff.h"
#include "support/process.h"

namespace cp05 {

namespace {

bool isdigitc(char c) { return c >= '0' && c <= '9'; }

int digitvalue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// One character or escape sequence of a string or character constant at `at`; `at` moves past
// it. The value of an escape may exceed a byte; the caller keeps the low 8 bits.
std::uint32_t convescape(CpContext& ctx, std::string_view text, std::size_t& at) {
  char c = text[at++];
  if (c != '\\' || at >= text.size()) return static_cast<unsigned char>(c);
  char e = text[at];
  if (e == 'x' || e == 'X') {
    ++at;
    std::uint32_t value = 0;
    std::size_t start = at;
    bool toolarge = false;
    while (at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at]))) {
      if (value >= 0x1000000 && !toolarge) {
        diagmsg(ctx, CpMsg::hextoolarge);
        toolarge = true;
      }
      if (!toolarge) value = value * 16 + static_cast<std::uint32_t>(digitvalue(text[at]));
      ++at;
    }
    if (at == start) diagmsg(ctx, CpMsg::invalidhexchar);
    return value;
  }
  if (const char* simple = std::strchr("\"'?\\abfnrtv", e); simple && e) {
    static constexpr char kValues[] = {'"', '\'', '?', '\\', 7, 8, 12, 10, 13, 9, 11};
    ++at;
    return static_cast<unsigned char>(kValues[simple - "\"'?\\abfnrtv"]);
  }
  if (e >= '0' && e <= '7') {
    std::uint32_t value = 0;
    for (int i = 0; i < 3 && at < text.size() && text[at] >= '0' && text[at] <= '7'; ++i) value = value * 8 + (text[at++] - '0');
    return value;
  }
  return '\\';  // the character after it is read normally
}

Token& endtoken(CpContext& ctx, Token& slot) {
  slot = Token{};
  slot.code = kEnd;
  slot.line = curline(ctx);
  ctx.lex.cur = static_cast<int>(&slot - ctx.lex.ring.data());
  return slot;
}

// The next pending preprocessing token, reading and filtering lines as needed; null at the
// end of input (or of a given list).
PPToken* pendingtoken(CpContext& ctx) {
  LexerState& lx = ctx.lex;
  for (;;) {
    while (!lx.pending) {
      if (lx.givenlist) return nullptr;
      freepptokens(ctx, lx.pendinghead);
      lx.pendinghead = nullptr;
      if (!readlogline(ctx, false)) return nullptr;
      std::string_view line = logline(ctx);
      if (unreadline(ctx, line)) continue;
      lx.pending = lx.pendinghead = dodirective(ctx, tokenizelogline(ctx));
    }
    PPToken* pp = lx.pending;
    if (pp->code != kEol) return pp;
    // A "//" made by pasting drops the rest of its line.
    lx.pending = pp->len == 2 ? nullptr : pp->next;
  }
}

}  // namespace

int keywordcode(std::string_view text) {
  if (text.size() < 2 || text.size() > 8 || text[0] == '_') return text == "_Bool" ? kBool : kIdent;
  auto at = std::lower_bound(std::begin(kKeywords), std::end(kKeywords), text);
  if (at != std::end(kKeywords) && *at == text) return kAuto + static_cast<int>(at - std::begin(kKeywords));
  return kIdent;
}

const Name* intern(CpContext& ctx, std::string_view text) {
  auto it = ctx.names.find(std::string(text));
  if (it != ctx.names.end()) return it->second.get();
  auto name = std::make_unique<Name>();
  name->text = text;
  const Name* made = name.get();
  ctx.names.emplace(std::string(text), std::move(name));
  return made;
}

PoolConstant* internstring(CpContext& ctx, std::string_view bytes) {
  std::string key(reinterpret_cast<const char*>(&ctx.constsection), sizeof ctx.constsection);
  key += bytes;
  PoolConstant*& c = ctx.poolindex[key];
  if (c) {
    ++c->uses;
    return c;
  }
  c = new PoolConstant;
  c->next = ctx.pool;
  c->section = ctx.constsection;
  c->data = bytes;
  ctx.pool = c;
  return c;
}

std::string convstring(CpContext& ctx, std::string_view text) {
  if (!text.empty() && text[0] == 'L') text.remove_prefix(1);
  std::string bytes;
  if (text.empty()) return bytes;
  std::size_t end = text.size() >= 2 && text.back() == '"' ? text.size() - 1 : text.size();
  std::string_view body = text.substr(0, end);
  for (std::size_t at = 1; at < body.size();) bytes += static_cast<char>(convescape(ctx, body, at) & 0xFF);
  return bytes;
}

void convchar(CpContext& ctx, Token& token, const PPToken& pp) {
  std::string_view text = pp.chars();
  if (!text.empty() && text[0] == 'L') text.remove_prefix(1);
  std::uint32_t value = 0;
  std::size_t at = 1;
  std::size_t end = text.size() >= 2 && text.back() == '\'' ? text.size() - 1 : text.size();
  std::string_view body = text.substr(0, end);
  while (at < body.size()) value = value * 256 + (convescape(ctx, body, at) & 0xFF);
  if (value >= 128 && value <= 255 && !ctx.opt.u) value |= 0xFFFFFF00u;
  token.code = kIntConst;
  token.value = static_cast<std::int32_t>(value);
}

void scale10(double& x, int n) {
  if (x == 0) return;
  static constexpr double kPowers[] = {1e1, 1e2, 1e4, 1e8, 1e16, 1e32, 1e64, 1e128};
  int m = n < 0 ? -n : n;
  for (int i = 0; i < 8; ++i)
    if (m & (1 << i)) x = n > 0 ? x * kPowers[i] : x / kPowers[i];
  for (int i = 0; i < m / 256; ++i) x = n > 0 ? x * 1e256 : x / 1e256;
}

// A floating constant's value as the target's 4-byte float holds it: its 24 significant bits
// (fewer below the normal range), the rest dropped as the code generator packs a constant, so
// that what the parser works out with the constant is what the program holds.
double targetfloat(double value) {
  if (value == 0 || value > FLT_MAX) return value;
  constexpr int kSignificant = 24, kLowestNormal = -125;  // value = m * 2^e, 0.5 <= m < 1
  int e = 0;
  std::frexp(value, &e);
  int bits = e < kLowestNormal ? kSignificant - (kLowestNormal - e) : kSignificant;
  if (bits <= 0) return 0;
  double scale = std::ldexp(1.0, bits - e);
  return std::trunc(value * scale) / scale;
}

void convnumber(CpContext& ctx, Token& token, const PPToken& pp) {
  std::string_view text = pp.chars();
  int base = 10;
  std::size_t at = 0;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    at = 2;
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) {
    base = 2;
    at = 2;
  } else if (text.find_first_of(".eE") == std::string_view::npos) {
    base = text[0] == '0' ? 8 : 10;
  } else {
    base = 0;  // floating
  }
  if (base == 0) {
    double value = 0;
    while (at < text.size() && isdigitc(text[at])) value = value * 10 + (text[at++] - '0');
    if (at < text.size() && text[at] == '.') {
      ++at;
      double fraction = 0;
      int digits = 0;
      while (at < text.size() && isdigitc(text[at])) {
        fraction = fraction * 10 + (text[at++] - '0');
        ++digits;
      }
      scale10(fraction, -digits);
      value += fraction;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
      ++at;
      bool negative = false;
      if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
      if (at == text.size() || !isdigitc(text[at])) {
        diagmsg(ctx, CpMsg::missingexponent);
      } else {
        int exponent = 0;
        bool overflow = false;
        while (at < text.size() && isdigitc(text[at])) {
          if (exponent <= 310) exponent = exponent * 10 + (text[at] - '0');
          ++at;
        }
        if (exponent > 310) {
          diagmsg(ctx, CpMsg::exponentoverflow);
          overflow = true;
        }
        if (exponent && !overflow) scale10(value, negative ? -exponent : exponent);
      }
    }
    token.code = kDoubleConst;
    if (at < text.size() && (text[at] == 'f' || text[at] == 'F')) {
      token.code = kFloatConst;
      ++at;
    } else if (at < text.size() && (text[at] == 'l' || text[at] == 'L')) {
      ++at;
    }
    if (at < text.size()) diagmsg(ctx, CpMsg::badreal, text);
    else if (value > FLT_MAX) diagmsg(ctx, CpMsg::realrange, text);
    token.code = kFloatConst;  // double is the 4-byte floating type
    value = targetfloat(value);
    char bytes[sizeof(double)];
    std::memcpy(bytes, &value, sizeof bytes);
    token.constant = internstring(ctx, std::string_view(bytes, sizeof bytes));
    return;
  }
  std::uint32_t value = 0;
  std::size_t start = at;
  bool toolarge = false;
  while (at < text.size() && digitvalue(text[at]) < base) {
    std::uint32_t digit = static_cast<std::uint32_t>(digitvalue(text[at]));
    bool fits = base == 16  ? !(value & 0xF0000000u)
                : base == 8 ? !(value & 0xE0000000u)
                : base == 2 ? !(value & 0x80000000u)
                            : value <= (0xFFFFFFFFu - digit) / 10;
    if (!fits && !toolarge) {
      diagmsg(ctx, CpMsg::integertoolarge);
      toolarge = true;
    }
    value = value * static_cast<std::uint32_t>(base) + digit;
    ++at;
  }
  if (at == start && base == 2) diagmsg(ctx, CpMsg::invalidbinary);
  if (at == start && base == 16) diagmsg(ctx, CpMsg::invalidhex);
  bool u = false, l = false;
  while (at < text.size()) {
    char c = text[at];
    if ((c == 'u' || c == 'U') && !u) u = true;
    else if ((c == 'l' || c == 'L') && !l) l = true;
    else break;
    ++at;
  }
  if (at < text.size()) diagmsg(ctx, CpMsg::badinteger);
  Tk code;
  if (u && l) code = kULongConst;
  else if (u) code = value > 0xFFFF ? kULongConst : kUIntConst;
  else if (l) code = value & 0x80000000u ? kULongConst : kLongConst;
  else if (value < 0x8000 || (base == 10 && value == 0x8000)) code = kIntConst;
  else if (base == 10 || value > 0xFFFF) code = value == 0x80000000u ? kLongConst : value & 0x80000000u ? kULongConst : kLongConst;
  else code = kUIntConst;
  token.code = code;
  token.value = static_cast<std::int32_t>(value);
}

namespace {
Token& replaytoken(CpContext& ctx, Token& slot, int index);
Token& readtoken(CpContext& ctx, Token& slot, int index);
}  // namespace

Token& gettoken(CpContext& ctx) {
  LexerState& lx = ctx.lex;
  int index = lx.ringpos;
  Token& slot = lx.ring[static_cast<std::size_t>(index)];
  lx.ringpos = (lx.ringpos + 1) % 3;
  if (lx.pushed) {
    --lx.pushed;
    lx.cur = index;
    return slot;
  }
  if (lx.mode == LexMode::replay) return replaytoken(ctx, slot, index);
  Token& t = readtoken(ctx, slot, index);
  if (lx.mode == LexMode::record && ctx.recording) {
    RecordedToken r{curfile(ctx), t, {}};
    if (t.code == kString || t.code == kFloatConst) r.bytes = t.constant->data;
    if (t.code == kAsmText) r.bytes = *t.asmtext;
    ctx.recording->push_back(std::move(r));
  }
  return t;
}

void startrecording(CpContext& ctx, std::vector<RecordedToken>& into) {
  ctx.recording = &into;
  ctx.lex.mode = LexMode::record;
}

void startreplay(CpContext& ctx, const std::vector<RecordedToken>& from) {
  ctx.replay = &from;
  ctx.replaypos = 0;
  ctx.replayed = nullptr;
  ctx.lex.mode = LexMode::replay;
}

void normalmode(CpContext& ctx) {
  ctx.lex.mode = LexMode::normal;
  ctx.recording = nullptr;
  ctx.replay = nullptr;
  ctx.replayed = nullptr;
}

namespace {

// The next token of the recording; at its end the end token, and the replay is over.
Token& replaytoken(CpContext& ctx, Token& slot, int index) {
  if (!ctx.replay || ctx.replaypos >= ctx.replay->size()) {
    ctx.replay = nullptr;
    ctx.replayed = nullptr;
    ctx.lex.mode = LexMode::normal;
    slot = Token{};
    slot.code = kEnd;
    slot.line = curline(ctx);
    ctx.lex.cur = index;
    return slot;
  }
  const RecordedToken& r = (*ctx.replay)[ctx.replaypos++];
  ctx.replayed = &r;
  slot = r.token;
  if (slot.code == kString || slot.code == kFloatConst) slot.constant = internstring(ctx, r.bytes);
  if (slot.code == kAsmText) slot.asmtext = std::make_shared<std::string>(r.bytes);
  ctx.lex.cur = index;
  return slot;
}

}  // namespace

namespace {

// A token read from the source (or a given list).
Token& readtoken(CpContext& ctx, Token& slot, int index) {
  LexerState& lx = ctx.lex;
  slot = Token{};
  lx.cur = -1;
  bool havestring = false;
  std::string bytes;
  for (;;) {
    PPToken* pp = pendingtoken(ctx);
    if (havestring && (!pp || pp->code != kString)) {
      // A joined string is not the current token: a message right after it has no column.
      slot.constant = internstring(ctx, bytes);
      return slot;
    }
    if (!pp) return endtoken(ctx, slot);
    if (!havestring) {
      slot.line = pp->line;
      slot.column = pp->column;
      slot.length = pp->len;
    }
    lx.cur = index;
    slot.code = pp->code;
    switch (pp->code) {
      case kString:
        bytes += convstring(ctx, pp->chars());
        havestring = true;
        lx.cur = -1;
        lx.pending = pp->next;
        continue;
      case kIdent:
        slot.code = static_cast<std::uint16_t>(keywordcode(pp->chars()));
        if (slot.code == kIdent) slot.name = intern(ctx, pp->chars());
        break;
      case kNumber:
        convnumber(ctx, slot, *pp);
        break;
      case kCharConst:
        convchar(ctx, slot, *pp);
        break;
      case kOther: {
        // A control byte (a NUL above all) is shown by its code: written as it is, it would
        // cut or garble the message line.
        std::string shown(pp->chars());
        if (shown.size() == 1 && (static_cast<unsigned char>(shown[0]) < 32 || shown[0] == 127)) {
          char code[8];
          std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(shown[0]));
          shown = code;
        }
        diagmsg(ctx, CpMsg::badcharacter, shown);
        lx.cur = -1;
        lx.pending = pp->next;
        continue;
      }
      case kAsmText: {
        // The line keeps its indentation: an instruction at the start of a line would be read
        // as a label.
        std::string_view indent = pp->space();
        if (indent.find_first_not_of(" \t") != std::string_view::npos) indent = "\t";
        auto text = std::make_shared<std::string>(indent);
        *text += pp->chars();
        for (PPToken* t = pp->next; t && t->code == kAsmText; t = t->next) {
          *text += t->space();
          *text += t->chars();
          pp = t;
        }
        slot.length = static_cast<std::uint32_t>(text->size() - indent.size());  // from the first word
        if (std::string_view mark = handoff::markof(*text); !mark.empty()) diagmsg(ctx, CpMsg::reservedlabel, mark);
        slot.asmtext = std::move(text);
        break;
      }
      default:
        break;
    }
    lx.pending = pp->next;
    lx.cur = index;
    return slot;
  }
}

}  // namespace

void ungettoken(CpContext& ctx) {
  LexerState& lx = ctx.lex;
  if (lx.pushed >= 3) {
    diagmsg(ctx, CpMsg::tokenoverflow);
    support::stop(1);
  }
  ++lx.pushed;
  lx.ringpos = (lx.ringpos + 2) % 3;
  lx.cur = (lx.ringpos + 2) % 3;
}

void settokensource(CpContext& ctx, PPToken* list) {
  ctx.savedlexers.push_back(std::move(ctx.lex));
  ctx.lex = LexerState{};
  ctx.lex.pending = list;
  ctx.lex.givenlist = true;
}

int endtokensource(CpContext& ctx) {
  LexerState& lx = ctx.lex;
  int code;
  if (lx.pushed) code = lx.ring[static_cast<std::size_t>(lx.ringpos)].code;
  else if (PPToken* pp = lx.pending) code = pp->code;
  else code = kEnd;
  ctx.lex = std::move(ctx.savedlexers.back());
  ctx.savedlexers.pop_back();
  return code;
}

}  // namespace cp05
