// The special expanders. Each joins stored fragments of the template language with the
// numbers of its operands: a bit-field's position p and width w (bits 4 to 9 and 10 to 15 of
// its class word), its mask m = ((1 << w) - 1) << p, and its container, an 8-bit unit (byte
// letter B), a 16-bit unit (bits 0 to 7 in its low byte, letter V, bits 8 to 15 in its high
// byte, letter H) or a bit variable. A text's trailing ';' is dropped; no text fails the row.
//
// Forms through a 16-bit pointer and eeprom targets are built as the run-time contract names
// them; forms that would need a register that is busy give no text.
#include "codegen/expanders.h"

#include <string>

#include "codegen/evaluate.h"

namespace cg05 {

namespace {

struct Field {
  int p = 0, w = 0;
  std::uint32_t m = 0;
  bool wide = false;  // a 16-bit unit
  explicit Field(std::uint16_t classword)
      : p((classword >> 4) & 0x3F), w(classword >> 10), m(((1u << w) - 1) << p), wide((classword & 0x0F) == kBits16) {}
};

std::string n(std::uint32_t v) { return std::to_string(v & 0xFF); }

bool direct(const OperandDesc& d) { return d.loc == kLocMemory && d.level == 1 && (d.flags & kDescZeroPage); }
bool throughpointer(const OperandDesc& d) { return d.loc == kLocHX && d.level > 0; }
bool eeprom(const OperandDesc& d) { return d.flags & kDescEeprom; }
bool isvolatile(const OperandDesc& d) { return d.flags & kDescVolatile; }

std::string trimmed(std::string text) {
  if (!text.empty() && text.back() == ';') text.pop_back();
  return text;
}

// The byte letter of bit `bit` of a unit, and the bit's number within that byte.
char letter(const Field& f, int bit) { return !f.wide ? 'B' : bit < 8 ? 'V' : 'H'; }

std::string times(int count, const std::string& text) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// The eeprom bit-field writer: the masked byte writes of the run-time library.
std::string eepromfield(CgContext& ctx, const Field& f, const OperandDesc* constant) {
  usecells(ctx, kUsesReg | kUsesPair);
  std::string text;
  std::string cell = kRegisterCell;
  if (!f.wide) {
    text = "&L";
    if (constant) text += "Ma #I" + n(static_cast<std::uint32_t>(constant->offset) << f.p) + ";";
    else text += f.p > 4 ? times(9 - f.p, "D3a;") : times(f.p, "D4a;");
  } else {
    auto v = constant ? static_cast<std::uint32_t>(constant->offset) << f.p : 0;
    if (constant) {
      text = "&LMa #I" + n(v >> 8) + ";Ca " + cell + ";Ma #I" + n(~(f.m >> 8)) + ";Keewbf;Ma #I" + n(v) + ";";
    } else {
      text = f.p < 8 ? times(f.p, "D4a;D5Y;") : (f.p > 12 ? times(17 - f.p, "D3a;") : times(f.p - 8, "D4a;")) + "Ca " + cell + ";Qa;";
      text += "Ca " + cell + "+1;&LMa #I" + n(~(f.m >> 8)) + ";Keewbf;Ma " + cell + "+1;";
    }
  }
  return text + "Ca " + cell + ";Ma #I" + n(~f.m) + ";Keewbf";
}

}  // namespace

// Expander 0: a bit-field compared with a constant (the flags of the row say which). The
// 16-bit unit of a volatile object is read whole, its high byte first (a 16-bit counter's
// high byte latches its low byte until that is read); other units only in the bytes that
// hold the field.
std::optional<std::string> bitfieldtest(CgContext&, RowNode& node, unsigned regs, const TemplateRow&) {
  const OperandDesc& l = node.left;
  if (l.sizeclass() == kBit) {
    node.carrytest = true;
    return std::string(" btst BL");
  }
  Field f(l.classword);
  auto v = static_cast<std::uint32_t>(node.right.offset) << f.p;
  std::string text;
  bool high = f.p >= 8;
  bool whole = f.wide && isvolatile(l);
  // A field in both bytes of a volatile unit: its high byte is kept in X meanwhile.
  bool inx = whole && !high && (f.m >> 8) && !throughpointer(l);
  if (inx && !(regs & kRegX)) return std::nullopt;
  if (throughpointer(l)) text = whole && high ? "Kgetw;A;" : f.wide && !high ? "Kgetw;" : "Kgetb;";
  else if (inx) text = "Mx HL;Ma VL;";
  else if (whole) text = high ? "Ma HL;N2VL;" : "Ma HL;Ma VL;";
  else text = f.wide ? (high ? "Ma HL;" : "Ma VL;") : "Ma BL;";
  if (high) {
    v >>= 8;
  }
  std::uint32_t m = high ? f.m >> 8 : f.m;
  if (!(f.p == 0 && f.w >= 8)) text += std::string((v & 0xFF) ? "N1#" : "N2#") + n(m) + "I;";
  if (v & 0xFF) text += "X#" + n(v) + "I;";
  if (!high && (m >> 8)) {
    text += " bne T;";
    text += throughpointer(l) || inx ? "A;" : "Ma HL;";
    // txa sets no flags: a whole high byte compared with 0 is tested.
    if ((throughpointer(l) || inx) && ((m >> 8) & 0xFF) == 0xFF && v < 256) text += "Z1a;";
    if (((m >> 8) & 0xFF) != 0xFF) text += std::string(v < 256 ? "N2#" : "N1#") + n(m >> 8) + "I;";
    if (v >= 256) text += "X#" + n(v >> 8) + "I;";
  }
  return trimmed(text);
}

// Expander 1: a constant assigned to a bit-field.
std::optional<std::string> bitfieldsetconst(CgContext& ctx, RowNode& node, unsigned regs, const TemplateRow&) {
  const OperandDesc& l = node.left;
  Field f(l.classword);
  auto c = static_cast<std::uint32_t>(node.right.offset);
  if (eeprom(l)) return eepromfield(ctx, f, &node.right);
  bool bits = f.w == 1 || (!isvolatile(l) && f.w == 2) || (!isvolatile(l) && f.w == 3 && (c & 7) != 0 && (c & 7) != 7);
  std::string text;
  if (direct(l) && bits) {
    for (int i = 0; i < f.w; ++i) {
      int bit = f.p + i;
      text += std::string((c >> i) & 1 ? " bset " : " bclr ") + std::to_string(bit & 7) + "," + letter(f, bit) + "L;";
    }
    return trimmed(text);
  }
  std::uint32_t e = (c << f.p) & f.m;
  if (throughpointer(l)) {
    if (!(regs & kRegA)) return std::nullopt;
    if (!f.wide) return "Ma #I" + n(e) + ";YC;Ma #I" + n(~f.m) + ";Kbitf0";
    return "Ma #I" + n(e) + ";YC+1;Ma #I" + n(e >> 8) + ";YC;Ma #I" + n(~(f.m >> 8)) + ";Kbitf0;Ma #I" + n(~f.m) + ";Kbitf1";
  }
  bool save = !(regs & kRegA);
  if (save) text += "Pa;";
  auto byte = [&](char part, std::uint32_t k, std::uint32_t d) {
    k &= 0xFF;
    d &= 0xFF;
    if (k == 0) return;
    if (d == 0 && k == 0xFF) {
      // clr reaches page zero and X only: a byte in 16-bit memory is stored from a cleared A.
      bool extended = accessclass(l, false) == kAccFar || (l.loc == kLocMemory && !(l.flags & kDescZeroPage));
      text += extended ? std::string("Qa;Ca ") + part + "L;" : std::string("Q ") + part + "L;";
      return;
    }
    text += std::string("Ma ") + part + "L;";
    if (k != d) text += "N1#" + n(~k) + "I;";
    if (d != 0) text += "N3#" + n(d) + "I;";
    text += std::string("Ca ") + part + "L;";
  };
  if (!f.wide) byte('B', f.m, e);
  else {
    byte('V', f.m, e);
    byte('H', f.m >> 8, e >> 8);
  }
  if (save) text += "Ga;";
  return trimmed(text);
}

// Expander 2: a value in A (or X:A) assigned to a bit-field.
std::optional<std::string> bitfieldsetvalue(CgContext& ctx, RowNode& node, unsigned, const TemplateRow&) {
  const OperandDesc& l = node.left;
  Field f(l.classword);
  if (eeprom(l)) return eepromfield(ctx, f, nullptr);
  if (f.w == 1 && direct(l)) {
    std::string at = std::to_string(f.p & 7) + "," + letter(f, f.p) + "L;";
    return trimmed("D2a; bcc T; bset " + at + " bra $$;T: bclr " + at);
  }
  std::string text;
  if (f.p + f.w >= 9) text = times(f.p, "D4a;D5Y;");
  else if (f.p <= 4) text = times(f.p, "D4a;");
  else text = times(9 - f.p, "D3a;");
  if (throughpointer(l)) {
    if (!f.wide) return text + "YC;Ma #I" + n(~f.m) + ";Kbitf0";
    return text + "YC+1;Ma #I" + n(~(f.m >> 8)) + ";Kbitf0;Ma #I" + n(~f.m) + ";Kbitf1";
  }
  auto merge = [&](const std::string& byte, std::uint32_t k) {
    if ((k & 0xFF) == 0xFF) text += "Ca " + byte + ";";
    else text += "N4 " + byte + ";N1#" + n(k) + "I;N4 " + byte + ";Ca " + byte + ";";
  };
  if (!f.wide) {
    merge("BL", f.m);
  } else {
    if (f.m & 0xFF) merge("VL", f.m);
    if (f.m >> 8) {
      std::uint32_t k = (f.m >> 8) & 0xFF;
      if (k == 0xFF) text += node.right.loc == kLocXA ? "Cx HL;" : "MaY;Ca HL;";
      else text += "YM;N4HL;N1#" + n(k) + "I;N4HL;Ca HL;";
    }
  }
  return trimmed(text);
}

// Expander 3: a bit-field read into A (or X:A). The 16-bit unit of a volatile object is read
// whole, its high byte first, as expander 0 reads it; other units only in the bytes that hold
// the field.
std::optional<std::string> bitfieldread(CgContext&, RowNode& node, unsigned, const TemplateRow&) {
  const OperandDesc& r = node.right;
  Field f(r.classword);
  int p = f.p;
  bool spans = f.wide && p < 8 && p + f.w > 8;
  bool high = f.wide && p >= 8;
  bool whole = f.wide && isvolatile(r);
  if (high) p -= 8;
  char byte = !f.wide ? 'B' : high ? 'H' : 'V';
  if (f.w == 1 && f.p != 0 && f.p != 1 && f.p != 8 && f.p != 9 && direct(r) && !whole)
    return trimmed(std::string("Qa; btst ") + std::to_string(p) + "," + byte + "R;D5a;" + (node.nodeclass == kInt || node.nodeclass == kUInt ? "QY;" : ""));
  std::string text;
  bool wideresult = node.nodeclass == kInt || node.nodeclass == kUInt;
  // Through a pointer: c_getb reads the byte it points at, an 8-bit unit or a 16-bit unit's
  // high byte; c_getw the whole 16-bit unit (the low byte in A, the high byte in X).
  if (throughpointer(r)) text = spans ? (node.left.loc == kLocXA ? "Kgetw;" : "Kgetw;CxYY;") : f.wide && !high ? "Kgetw;" : whole ? "Kgetw;A;" : "Kgetb;";
  else if (spans) text = node.left.loc == kLocXA ? (whole ? "Mx HR;Ma VR;" : "Ma VR;Mx HR;") : "Ma HR;YC;Ma VR;";
  else if (whole) text = high ? "Ma HR;N2VR;" : "Ma HR;Ma VR;";
  else text = std::string("Ma ") + byte + "R;";
  bool rotated = false;
  if (spans) text += times(p, "D2Y;D3a;");
  else if (p > 4) {
    text += times(9 - p, "D5a;");
    rotated = true;
  } else text += times(p, "D2a;");
  std::uint32_t mask = (1u << f.w) - 1;
  if (mask < 256) {
    if (wideresult) text += "QY;";
    if ((mask & 0xFF) != 0xFF && (rotated || p + f.w != 8)) text += "N1#" + n(mask) + "I;";
  } else {
    if (f.p + f.w != 16) text += "Pa;YM;N1#" + n(mask >> 8) + "I;YC;Ga;";
    if ((mask & 0xFF) != 0xFF) text += "N1#" + n(mask) + "I;";
  }
  return trimmed(text);
}

namespace {

// The most one loop counted in X copies: a longer copy between places addressed directly is
// made in loops of this many bytes and a last one of what is left.
constexpr std::int32_t kCopyPiece = 256;

// A 256-byte loop: X counts up from 0 and round to 0 again (counted down from 256, which X
// cannot hold, the loop would begin at the byte before each place and leave the last one out).
constexpr const char* kCopy256 = "Qx;T:Ma R,x;Ca L,x;F3x; bne T";

bool pointer16(const OperandDesc& d) { return d.loc == kLocHX && d.level == 1; }
bool plainplace(const OperandDesc& d) { return !d.inx() && d.level == 1 && (d.loc == kLocMemory || d.loc == kLocFrame); }

// The pointer in c_h:X moved on by its offset.
std::string advance(std::int32_t offset) {
  return offset == 0 ? std::string() : "A;F1#" + n(static_cast<std::uint32_t>(offset)) + "I;E; bcc T;F3 c~hI;T::";
}

// A run-time copy, from the address in c_reg (high byte first) to the one in c_h:X, which
// keeps c_reg and c_h but not X: c_xxmov takes A = count - 1 and copies up to 256 bytes;
// c_eewstr, into eeprom, A = count, up to 255.
struct CopyRoutine {
  const char* call;
  std::int32_t bias;   // subtracted from the count for A
  std::int32_t piece;  // the most one call copies
};
constexpr CopyRoutine kCopyRoutine{"Kxxmov", 1, 256};
constexpr CopyRoutine kEepromRoutine{"Keewstr", 0, 255};

// A copy by `routine`, its addresses set up by `setup`: one call up to a piece. A longer copy
// calls it for each piece, moving both addresses on by a piece between the calls and loading X
// again. Pieces of 256 move on by the high bytes alone (c_reg and c_h up by one), X being the
// target's low byte again: an address constant's, taken again (`constant`), or one kept in a
// frame temporary. Pieces of 255 are added to the source's low byte in c_reg+1 and to the
// target's, kept in a frame temporary, each carrying into its high byte.
std::string byroutine(CgContext& ctx, RowNode& node, unsigned regs, const CopyRoutine& routine, const std::string& setup, bool constant) {
  std::int32_t s = node.length;
  auto call = [&](std::int32_t bytes) { return "Ma #" + std::to_string(bytes - routine.bias) + "I;" + routine.call; };
  if (s <= routine.piece) return setup + call(s);
  bool pages = routine.piece == 256;
  OperandDesc kept;
  kept.classword = kUChar;
  kept.loc = kLocFrame;
  kept.level = 1;
  RowNode keep{kept, kept, kUChar};
  expandtmpl(ctx, node, trimmed(setup), regs);
  if (!pages || !constant) {
    keep.left.offset = keep.right.offset = framealloc(ctx, 1);
    expandtmpl(ctx, keep, "Cx BL", regs);
  }
  std::string step = n(static_cast<std::uint32_t>(routine.piece));
  for (; s > routine.piece; s -= routine.piece) {
    if (pages) {
      expandtmpl(ctx, node, call(routine.piece) + ";F3 c~regI;F3 c~hI", regs);
      if (constant) expandtmpl(ctx, node, "Mx VL", regs);
      else expandtmpl(ctx, keep, "Mx BL", regs);
    } else {
      expandtmpl(ctx, node, call(routine.piece) + ";Ma c~reg+1I;F1#" + step + "I;Ca c~reg+1I; bcc T;F3 c~regI", regs);
      expandtmpl(ctx, keep, "Ma BL;F1#" + step + "I;Ca BL;E; bcc T;F3 c~hI", regs);
    }
  }
  return call(s);
}

}  // namespace

// Expander 4: a structure copy of `length` bytes.
std::optional<std::string> blockcopy(CgContext& ctx, RowNode& node, unsigned regs, const TemplateRow&) {
  OperandDesc& l = node.left;
  OperandDesc& r = node.right;
  std::int32_t s = node.length;
  std::string cell = kRegisterCell;
  if (l.loc == kLocX && l.level == 1 && !r.inx() && r.level == 1 && !eeprom(l)) {
    // Into the place a page-zero pointer in X names (a structure result): byte by byte.
    if (!(regs & kRegA)) return std::nullopt;
    std::string text;
    for (std::int32_t i = 0; i < s; ++i)
      text += (i ? ";Ma R+" + std::to_string(i) : std::string("Ma R")) + ";Ca " + std::to_string(l.offset + i) + ",x";
    return text;
  }
  // One side reached through a 16-bit pointer in c_h:X, the other addressed directly, or any
  // copy into eeprom: the run-time copy, the source's address in c_reg (high byte first), the
  // target's in c_h:X.
  const CopyRoutine& routine = eeprom(l) ? kEepromRoutine : kCopyRoutine;
  if (s >= 1 && eeprom(l) && (regs & kRegA) && (regs & kRegX) && plainplace(l) && plainplace(r)) {
    usecells(ctx, kUsesReg | kUsesPair | kUsesH);
    l.level = 0;  // the addresses
    r.level = 0;
    return byroutine(ctx, node, regs, routine, "Ma VR;Ca " + cell + "+1I;Ma HR;Ca " + cell + "I;Ma HL;Ca c~hI;Mx VL;", true);
  }
  if (s >= 1 && (regs & kRegA) && pointer16(l) && plainplace(r) && l.offset >= 0 && l.offset < 256) {
    usecells(ctx, kUsesReg | kUsesPair | kUsesH);
    std::string text = advance(l.offset);
    l.offset = 0;
    r.level = 0;  // its address
    return byroutine(ctx, node, regs, routine, text + "Ma VR;Ca " + cell + "+1I;Ma HR;Ca " + cell + "I;", false);
  }
  if (s >= 1 && (regs & kRegA) && pointer16(r) && plainplace(l) && r.offset >= 0 && r.offset < 256) {
    usecells(ctx, kUsesReg | kUsesPair | kUsesH);
    std::string text = advance(r.offset);
    l.level = 0;  // its address
    return byroutine(ctx, node, regs, routine, text + "Cx " + cell + "+1I;Ma c~hI;Ca " + cell + "I;Ma HL;Ca c~hI;Mx VL;", true);
  }
  // Into c_h:X from the place a pointer in the frame names (both places computed): that
  // pointer's bytes are the source's address.
  if (s >= 1 && (regs & kRegA) && pointer16(l) && r.loc == kLocFrame && r.level == 2 && l.offset >= 0 && l.offset < 256) {
    usecells(ctx, kUsesReg | kUsesPair | kUsesH);
    std::string text = advance(l.offset);
    l.offset = 0;
    r.level = 1;  // the pointer itself
    return byroutine(ctx, node, regs, routine, text + "Ma VR;Ca " + cell + "+1I;Ma HR;Ca " + cell + "I;", false);
  }
  if (eeprom(l)) return std::nullopt;  // into eeprom only by the run-time copy
  if (l.inx() || r.inx()) return std::nullopt;  // other copies through a register pointer: not formed here
  if (l.level != 1 || r.level != 1) return std::nullopt;  // a place a pointer in the frame names: neither
  bool zeropage = direct(l) && direct(r);
  auto byloop = [&] { return (!zeropage && s >= 3) || (zeropage && s > 4); };
  if (byloop()) {
    if (!(regs & kRegX) || !(regs & kRegA)) return std::nullopt;
    // Longer than one loop: a loop of 256 bytes a piece, both places moved on after each.
    for (; s > kCopyPiece; s -= kCopyPiece) {
      expandtmpl(ctx, node, kCopy256, regs);
      l.offset += kCopyPiece;
      r.offset += kCopyPiece;
    }
  }
  if (byloop()) {
    if (s == kCopyPiece) return kCopy256;
    --l.offset;
    --r.offset;
    return "Mx #" + std::to_string(s) + "I;T:Ma R,x;Ca L,x;F4x; bne T";
  }
  if (!(regs & kRegA)) return std::nullopt;
  std::string text = "Ma R;Ca L";
  for (std::int32_t i = 1; i < s; ++i) text += ";Ma R+" + std::to_string(i) + ";Ca L+" + std::to_string(i);
  return text;
}

// Expander 5: a long (4-byte) assignment.
std::optional<std::string> longassign(CgContext&, RowNode& node, unsigned regs, const TemplateRow&) {
  const OperandDesc& l = node.left;
  const OperandDesc& r = node.right;
  bool xfree = regs & kRegX;
  if (l.loc == kLocLongReg && (xfree || r.inx()) && r.level > 0 && !r.isconstant()) {
    std::string call = throughpointer(r) || (r.loc == kLocMemory && !(r.flags & kDescZeroPage)) ? "Kltor" : "Kxltor";
    return (r.inx() && r.name.empty() && r.offset == 0 ? "" : "&R") + call;
  }
  if (r.loc == kLocLongReg && (xfree || l.inx()) && l.level > 0) {
    std::string call = throughpointer(l) || (l.loc == kLocMemory && !(l.flags & kDescZeroPage)) ? "Krtol" : "Krtoxl";
    return (l.inx() && l.name.empty() && l.offset == 0 ? "" : "&L") + call;
  }
  std::string text = "Ma UVR;Ca UVL;Ma UHR;Ca UHL;Ma SVR;Ca VL;Ma HR;Ca HL";
  if (regs & kRegA) return text;
  if (xfree) {
    for (std::size_t i = 1; i < text.size(); ++i)
      if (text[i] == 'a' && (text[i - 1] == 'M' || text[i - 1] == 'C')) text[i] = 'x';
    return text;
  }
  return "Pa;" + text + ";Ga";
}

// Expander 6: a constant added to (parameter "3") or subtracted from ("4") a bit-field.
std::optional<std::string> bitfieldaddconst(CgContext&, RowNode& node, unsigned, const TemplateRow& row) {
  const OperandDesc& l = node.left;
  Field f(l.classword);
  int d = row.param == "4" ? 4 : 3;
  std::int32_t c = node.right.offset;
  if (c < 0) {
    c = -c;
    d = d == 3 ? 4 : 3;
  }
  std::uint32_t k = (static_cast<std::uint32_t>(c) << f.p) & f.m;
  std::string inc = "F" + std::to_string(d), add = "F" + std::to_string(d - 2);
  if (f.m < 0x80) {
    std::string text = k == 1 ? "Ma BL;" + inc + "a;" : "Ma BL;" + add + "#" + n(k) + "I;";
    std::uint32_t e = f.m | (f.m - 1);
    return text + "N1#" + n(e) + "I;Pa;Ma L;N1#" + n(~e) + "I;N3YY+1;Ca L";
  }
  if (k != 1) return "Ma BL;" + add + "#" + n(k) + "I;Ca L";
  if (direct(l) || l.loc != kLocMemory) return inc + " BL";
  return "Ma BL;" + inc + "a;Ca L";
}

// Expander 7: and, or or exclusive or of a bit-field with a constant (the row's parameter is
// the operation's text).
std::optional<std::string> bitfieldlogic(CgContext&, RowNode& node, unsigned, const TemplateRow& row) {
  const OperandDesc& l = node.left;
  Field f(l.classword);
  std::string param(row.param);
  // Bit instructions reach page zero only; elsewhere the same change is a load, and/or, store.
  if (!direct(l) && param == " bclr ") param = "N1#";
  if (!direct(l) && param == " bset ") param = "N3#";
  std::uint32_t fv = node.right.isconstant() ? (static_cast<std::uint32_t>(node.right.offset) << f.p) & f.m : f.m;
  if (throughpointer(l)) {
    // c_getb and c_putb reach the byte the pointer names: an 8-bit unit, or the high byte of
    // a 16-bit unit; a field in the low byte is read and stored as a value instead.
    std::uint32_t m = f.m, v = fv;
    if (f.wide && (f.m & 0xFF)) return std::nullopt;
    if (f.wide) {
      m >>= 8;
      v >>= 8;
    }
    if (row.flags & kRowCondOnly) return "Kgetb;N2#I" + n(v);
    return "Kgetb;" + param + n(param == "N1#" ? v | ~m : v) + ";Kputb";
  }
  if (row.flags & kRowCondOnly) {
    if (!f.wide) return "Ma BL;N2#I" + n(fv);
    if ((f.m & 0xFF) && (f.m >> 8)) return std::nullopt;
    return (f.m & 0xFF) ? "Ma VL;N2#I" + n(fv) : "Ma HL;N2#I" + n(fv >> 8);
  }
  bool clear = param == " bclr " || param == "N1#";
  std::string text;
  auto byte = [&](char part, std::uint32_t k, std::uint32_t v) {
    k &= 0xFF;
    v &= 0xFF;
    if (k == 0) return;
    std::uint32_t bits = clear ? k & ~v & 0xFF : v;
    if (param == " bclr " || param == " bset ") {
      for (int b = 0; b < 8; ++b)
        if (bits & (1u << b)) text += param + std::to_string(b) + "," + part + "L;";
      return;
    }
    std::uint32_t operand = param == "N1#" ? (v | ~k) & 0xFF : v;
    text += std::string("Ma ") + part + "L;" + param + n(operand) + "I;Ca " + part + "L;";
  };
  if (!f.wide) byte('B', f.m, fv);
  else {
    byte('V', f.m, fv);
    byte('H', f.m >> 8, fv >> 8);
  }
  return trimmed(text);
}

// Expander 8: 16-bit moves between X:A, A with the register cell, X with the high-byte cell
// and memory.
std::optional<std::string> wordmove(CgContext&, RowNode& node, unsigned regs, const TemplateRow&) {
  const OperandDesc& l = node.left;
  const OperandDesc& r = node.right;
  // An address (a name or a frame place without indirection) moves as an immediate.
  bool lmem = l.level > 0, rmem = r.level > 0 || r.loc == kLocMemory || r.loc == kLocFrame;
  if (!lmem && !rmem) {
    if (l.loc == r.loc) return std::string();
    if (r.loc == kLocHX && l.loc == kLocXA) return std::string("CxYX;E");
    if (r.loc == kLocXA && l.loc == kLocHX) return std::string("E;YM;CaYX");
    if (r.loc == kLocA && l.loc == kLocHX) return std::string("A;MxYX");
    if (r.loc == kLocA && l.loc == kLocXA) return std::string("MxYY");
    if (r.loc == kLocXA && l.loc == kLocA) return std::string("CxYY");
    if (r.loc == kLocHX && l.loc == kLocA) return std::string("MaYX;YC;A");
    return std::nullopt;
  }
  if (!lmem) {
    if (l.loc == kLocXA) return std::string("Ma VR;Mx HR");
    if (l.loc == kLocA) return std::string("Ma HR;YC;Ma VR");
    if (l.loc == kLocHX) {
      if (regs & kRegA) return std::string("Ma HR;CaYX;Mx VR");
      return std::string("Mx HR;CxYX;Mx VR");
    }
    return std::nullopt;
  }
  if (!rmem) {
    if (r.loc == kLocXA) return std::string("Ca VL;Cx HL");
    if (r.loc == kLocA) return std::string("Ca VL;YM;Ca HL");
    if (r.loc == kLocHX) return std::string((regs & kRegA) ? "Cx VL;MaYX;Ca HL" : "Cx VL;MxYX;Cx HL");
    return std::nullopt;
  }
  bool afree = regs & kRegA, xfree = regs & kRegX;
  if (afree && xfree && !l.inx() && !r.inx()) return std::string("Mx HR;Cx HL;Ma VR;Ca VL");
  if (afree) return std::string("Ma HR;Ca HL;Ma VR;Ca VL");
  if (xfree) return std::string("Mx HR;Cx HL;Mx VR;Cx VL");
  return std::nullopt;
}

// Expander 9: a 16-bit comparison; the row's flags say what the branch tests (Z alone for
// equality, N for the sign against 0, C for an order).
std::optional<std::string> wordcompare(CgContext&, RowNode& node, unsigned regs, const TemplateRow& row) {
  const OperandDesc& l = node.left;
  const OperandDesc& r = node.right;
  std::uint8_t tests = row.flags & 0x38;
  bool zero = r.isconstant() && r.offset == 0;
  // A right operand the instructions take as it stands: memory, a number, or an address
  // (a pointer compared with &x or an array), whose bytes are immediates.
  bool rightready = r.level > 0 || r.isimmediate();
  bool lmem = l.level > 0;
  // tst reaches page zero and X only; a 16-bit address is loaded instead.
  bool testable = lmem && accessclass(l, true) != kAccFar && accessclass(l, false) != kAccAbs16;
  if (tests == 0x08) {
    if (zero && testable) return std::string("Z1 VL; bne T;Z1 HL");
    if (zero && lmem) return (regs & kRegA) ? std::optional<std::string>("Ma VL;N3 HL") : std::nullopt;
    if (zero && l.loc == kLocXA) return std::string("Z1a; bne T;Z1Y");
    if (lmem && rightready) {
      if (!(regs & kRegA)) return std::nullopt;
      return std::string("Ma VL;XVR; bne T;Ma HL;XHR");
    }
    if (l.loc == kLocXA && rightready) return std::string("XVR; bne T;Z2HR");
    if (l.loc == kLocA && rightready) return std::string("XVR; bne T;YM;XHR");
    return std::nullopt;
  }
  if (tests == 0x10 && zero) {
    if (testable) return std::string("Z1 HL");
    if (lmem) return (regs & kRegA) ? std::optional<std::string>("Ma HL") : std::nullopt;
    if (l.loc == kLocXA) return std::string("Z1x");
    return std::nullopt;
  }
  // An order: the carry of the subtraction (the high byte's Z alone says nothing). A branch
  // that also tests Z gets left - right - 1, whose carry says "at most", and the node is
  // marked carry-based so that the branch is turned into one on the carry alone.
  if (!(tests & 0x20) || !rightready) return std::nullopt;
  bool sec = tests != 0x20;
  if (sec) node.carrytest = true;
  std::string first = sec ? " sec; sbc " : "F2";
  if (lmem) {
    if (!(regs & kRegA)) return std::nullopt;
    return (sec ? " sec;" : "") + std::string("Ma VL;") + (sec ? " sbc " : "F2") + "VR;Ma HL; sbc HR";
  }
  if (l.loc == kLocXA) return first + "VR;A; sbc HR";
  if (l.loc == kLocA) return first + "VR;YM; sbc HR";
  return std::nullopt;
}

}  // namespace cg05
