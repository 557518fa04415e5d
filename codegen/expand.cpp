// The template language interpreter. A text is read once, character by character, with a
// small state: the part selector and pending offset of the next operand, the local label 'T'
// and the end label "$$" (each made at its first use), a pending "VL:" mark after a volatile
// operand, and whether anything was written. Conditions '?c?then?else?' expand one of their
// two parts in place.
//
// Condition letters are those of the template table, plus 'D' (the result is of a signed
// class), by which the 16- and 32-bit rows of division, remainder and right shift, which
// row selection matches as unsigned, choose their signed sequence.
#include "codegen/expand.h"

#include "codegen/emitcodes.h"
#include "codegen/routines.h"

#include <array>
#include <string>

namespace cg05 {

using namespace emitcode;

namespace {

// Letter families followed by a digit: F1..F4, D1..D5, N1..N5, Z1..Z4.
struct Family {
  char letter;
  std::array<char, 5> codes;
  int count;
};
constexpr Family kFamilies[] = {
    {'F', {kAdd, kSub, kInc, kDec, 0}, 4},
    {'D', {kAsr, kLsr, kRor, kLsl, kRol}, 5},
    {'N', {kAnd, emitcode::kBit, kOra, kEor, kTst}, 5},
    {'Z', {kTst, kCpx, kNeg, kCom, 0}, 4},
};

// Single mnemonic letters and the bytes they count beyond the operand.
struct Single {
  char letter;
  char code;
  int size;
};
constexpr Single kSingles[] = {
    {'A', kTxa, 0},
    {'C', kSt, 0},
    {'E', kTax, 4},
    {'M', kLd, 0},
    {'Q', kClr, 0},
    {'X', kCmp, 0},
};

bool holdsa(const OperandDesc& d) { return d.level == 0 && (d.ina() || d.loc == kLocXA); }

bool issigned(std::uint8_t sizeclass) { return sizeclass == kChar || sizeclass == kInt || sizeclass == kLong || sizeclass == kFloat || sizeclass == kDouble; }

struct Expansion {
  Expansion(CgContext& ctx, RowNode& node, unsigned regs) : ctx(ctx), node(node), regs(regs) {}
  CgContext& ctx;
  RowNode& node;
  unsigned regs;
  int part = 1;
  int pending = 0;
  std::string local;       // 'T'
  bool localdefined = false;
  std::string endlabel;    // "$$"
  bool volatilemark = false;
  bool written = false;
  bool cellmode = false;   // after "YY": the 'Y' forms name the register cell
  bool highmark = false;   // a bit number above 7 chose the high byte: 'V' adds nothing
  bool failed = false;

  std::string& buf() { return ctx.codebuf; }
  void put(std::string_view s) {
    buf() += s;
    written = true;
  }
  void count(int n) { ctx.codesize += n; }

  OperandDesc* operand(char c) {
    if (c == 'L') return &node.left;
    if (c == 'R') return &node.right;
    return nullptr;
  }
  bool inxa() const { return node.left.loc == kLocXA || node.right.loc == kLocXA; }

  std::string& label(std::string& which) {
    if (which.empty()) which = newlabel(ctx);
    return which;
  }

  bool condition(char c) {
    const OperandDesc& l = node.left;
    const OperandDesc& r = node.right;
    switch (c) {
      case '1': return l.loc == kLocHX || r.loc == kLocHX;
      case '2': return l.loc == kLocXA;
      case '3': return r.loc == kLocXA;
      case '4': return ((static_cast<std::uint32_t>(r.offset) >> 8) & 0xFF) == 0xFF;
      case '5': return regs & kRegX;
      case '6': return !l.inx() && (regs & kRegX);
      case '7': return l.ina();
      case '8': return regs & kRegA;
      case '9': return (r.offset & 0xFF) != 0;
      // Read-modify-write instructions reach neither far nor 16-bit absolute operands.
      case 'A': return accessclass(l, regs & kRegMultiByte) & (kAccFar | kAccAbs16);
      case 'B': return l.ina() && !(r.nodeflags & kNodeComputed);
      case 'C': return r.sizeclass() == kChar;
      case 'D': return issigned(node.nodeclass);
      default: return false;
    }
  }

  void printoperand(OperandDesc& d) {
    int size = putoperand(ctx, d, highmark ? pending & ~1 : pending, part);
    count(size);
    written = true;
    pending = 0;
    highmark = false;
    if ((d.flags & kDescVolatile) && d.level > 0) volatilemark = true;
  }

  // The bit number of the constant's lowest set bit (of its complement for '{').
  void bitnumber(const OperandDesc& d, bool complement) {
    auto value = static_cast<std::uint32_t>(d.offset);
    if (complement) value = ~value;
    int bit = 0;
    while (bit < 16 && !(value & (1u << bit))) ++bit;
    if (bit > 7) {
      bit -= 8;
      highmark = true;
      part = 3;
    }
    put(std::to_string(bit));
  }

  // Whether a routine that keeps `keeps` (RoutineKeep bits) destroys a value in hand that is
  // neither operand of the row: in A (with c_reg), in X (with c_h) or in the long register.
  bool losesvalue(std::uint8_t keeps) const {
    const OperandDesc& l = node.left;
    const OperandDesc& r = node.right;
    if (!(regs & kRegA) && !holdsa(l) && !holdsa(r) && (keeps & (kKeepsA | kKeepsReg)) != (kKeepsA | kKeepsReg)) return true;
    bool x = l.inx() || r.inx() || l.loc == kLocXA || r.loc == kLocXA;
    if (!(regs & kRegX) && !x && (keeps & (kKeepsX | kKeepsH)) != (kKeepsX | kKeepsH)) return true;
    bool lreg = l.loc == kLocLongReg || r.loc == kLocLongReg;
    return !(regs & kRegLong) && !lreg && !(keeps & kKeepsLreg);
  }

  // The 'Y' forms at `i` (the 'Y' itself); returns the characters taken.
  std::size_t highbyte(std::string_view t, std::size_t i) {
    char next = i + 1 < t.size() ? t[i + 1] : 0;
    if (next == 'X') {
      usecells(ctx, kUsesH);
      put(" " + std::string(kHighCell));
      return 2;
    }
    bool cell = cellmode || !inxa();
    if (next == 'Y') {
      cellmode = true;
      usecells(ctx, kUsesReg);
      put(" " + std::string(kRegisterCell));
      count(1);
      return 2;
    }
    if (next == 'M' || next == 'C') {
      if (cell) {
        usecells(ctx, kUsesReg);
        put(std::string(1, next == 'M' ? kLd : kSt) + "a " + kRegisterCell);
        count(1);
      } else {
        put(std::string(1, next == 'M' ? kTxa : kTax));
      }
      return 2;
    }
    if (cell) {
      usecells(ctx, kUsesReg);
      put(" " + std::string(kRegisterCell));
      count(1);
    } else {
      put("x");
    }
    return 1;
  }

  // Finds the end of a condition part starting at `from`: the next '?'.
  static std::size_t partend(std::string_view t, std::size_t from) {
    std::size_t end = t.find('?', from);
    return end == std::string_view::npos ? t.size() : end;
  }

  void run(std::string_view t) {
    for (std::size_t i = 0; i < t.size() && !failed;) {
      char c = t[i];
      char next = i + 1 < t.size() ? t[i + 1] : 0;
      switch (c) {
        case '"': {
          std::size_t end = t.find('"', i + 1);
          if (end == std::string_view::npos) end = t.size();
          put(t.substr(i + 1, end - i - 1));
          i = end + 1;
          continue;
        }
        case ';':
          count(1);
          buf() += ';';
          if (volatilemark && !ctx.opt.no) buf() += markline(handoff::kVolatileMark);
          volatilemark = false;
          ++i;
          continue;
        case '$':
          if (next == '$') {
            put(label(endlabel));
            count(1);
            i += 2;
          } else {
            put("$");
            count(1);
            ++i;
          }
          continue;
        case '&': {
          OperandDesc* d = operand(next);
          if (d && !loadaddr(ctx, *d, regs)) failed = true;
          written = true;
          i += d ? 2 : 1;
          continue;
        }
        case '?': {
          char cond = next;
          std::size_t thenstart = i + 2;
          std::size_t thenend = partend(t, thenstart);
          std::size_t elsestart = std::min(thenend + 1, t.size());
          std::size_t elseend = partend(t, elsestart);
          if (condition(cond)) run(t.substr(thenstart, thenend - thenstart));
          else run(t.substr(elsestart, elseend - elsestart));
          i = std::min(elseend + 1, t.size());
          continue;
        }
        case 'B': part = 0; ++i; continue;
        case 'W': part = 1; ++i; continue;
        case 'S': part = 2; ++i; continue;
        case 'H': part = part == 2 ? 6 : 3; ++i; continue;
        case 'U': pending += 2; ++i; continue;
        case 'V': if (!highmark) pending += 1; ++i; continue;
        case 'I': count(1); ++i; continue;
        case 'J': {
          if (OperandDesc* d = operand(next)) ++d->level;
          ++i;
          continue;
        }
        case 'K': {
          std::size_t end = t.find_first_of(";?", i + 1);
          if (end == std::string_view::npos) end = t.size();
          std::string name(t.substr(i + 1, end - i - 1));
          // A value the row does not hand to the routine, in a register or cell the routine
          // does not keep, would be lost: the attempt fails and the caller saves it first.
          if (losesvalue(routinekeeps(name))) {
            failed = true;
            return;
          }
          ctx.fncells |= routinecells(name);
          put(code(kCall) + "c~" + name + ";" + dcallline(handoff::calledge(ctx.caller, "c~" + name)));
          needroutine(ctx, name);
          count(3);
          i = end;
          continue;
        }
        case 'L': case 'R':
          printoperand(*operand(c));
          ++i;
          continue;
        case 'G': case 'P': {
          usecells(ctx, kUsesReg | kUsesPair);
          put(std::string(1, c == 'G' ? kLd : kSt) + std::string(1, next) + " " + kRegisterCell + "+1");
          count(1);
          i += 2;
          continue;
        }
        case 'Y':
          i += highbyte(t, i);
          continue;
        case 'T': {
          std::string& name = label(local);
          if (next == ':') {
            buf() += name + ":;";
            localdefined = true;
            i += 2;
            if (i < t.size() && t[i] == ':') {
              local.clear();
              localdefined = false;
              ++i;
            }
          } else {
            put(name);
            count(1);
            ++i;
          }
          continue;
        }
        case '}': case '{': {
          if (OperandDesc* d = operand(next)) bitnumber(*d, c == '{');
          i += 2;
          continue;
        }
        case '`':
          ++i;
          continue;
        default:
          break;
      }
      if (i + 1 < t.size() && next >= '1' && next <= '5') {
        bool matched = false;
        for (const Family& f : kFamilies)
          if (f.letter == c && next - '1' < f.count) {
            put(std::string(1, f.codes[next - '1']));
            matched = true;
          }
        if (matched) {
          i += 2;
          continue;
        }
      }
      bool single = false;
      for (const Single& s : kSingles)
        if (s.letter == c) {
          put(std::string(1, s.code));
          count(s.size);
          single = true;
        }
      if (!single) put(std::string(1, c));
      ++i;
    }
  }

  void finish() {
    if (!written) return;
    count(1);
    buf() += ';';
    if (volatilemark && !ctx.opt.no) buf() += markline(handoff::kVolatileMark);
    if (!local.empty() && !localdefined) buf() += local + ":;";
    if (!endlabel.empty()) buf() += endlabel + ":;";
  }
};

}  // namespace

bool expandtmpl(CgContext& ctx, RowNode& node, std::string_view text, unsigned regs) {
  Expansion e(ctx, node, regs);
  e.run(text);
  if (e.failed) return false;
  e.finish();
  return true;
}

}  // namespace cg05
