// Straight evaluation of expression trees (see evaluate.h).
#include "codegen/evaluate.h"

#include <algorithm>
#include <bit>

#include <utility>

#include "codegen/builtins.h"
#include "codegen/conditions.h"
#include "codegen/emitcodes.h"
#include "codegen/expand.h"
#include "codegen/flow.h"
#include "codegen/function.h"
#include "codegen/indirectcall.h"
#include "codegen/messages.h"
#include "codegen/recursion.h"
#include "codegen/routines.h"
#include "codegen/select.h"
#include "codegen/templates.h"

namespace cg05 {

using emitcode::code;
using emitcode::hintline;
using emitcode::calledgeline;
using emitcode::kLd;
using emitcode::kSt;
using emitcode::kTax;

namespace {


// The relational operators and the branch kinds that test them.
struct Relation {
  std::uint16_t op;
  std::uint8_t kind;
};
constexpr Relation kRelations[] = {
    {ir::kXGt, kGreater},
    {ir::kXGe, kGreaterEqual},
    {ir::kXEq, kEqual},
    {ir::kXLt, kLess},
    {ir::kXLe, kLessEqual},
    {ir::kXNe, kNotEqual},
};

std::uint8_t relationkind(std::uint16_t op) {
  for (const Relation& r : kRelations)
    if (r.op == op) return r.kind;
  return 0;
}

// The registers a value held in registers occupies.
unsigned registersof(const OperandDesc& d) {
  switch (d.loc) {
    case kLocA: case kLocOffsA: return kRegA;
    case kLocX: case kLocHX: case kLocOffsX: return kRegX;
    case kLocXA: return kRegA | kRegX;
    case kLocLongReg: return kRegLong;
    default: return 0;
  }
}

bool isbyte(std::uint8_t c) { return c == kChar || c == kUChar || c == kBits8; }
bool islong(std::uint8_t c) { return c >= kLong && c <= kDouble; }

}  // namespace

std::int32_t bytesof(const GenType& t) {
  switch (t.sizeclass()) {
    case kChar: case kUChar: case kBits8: case kBit: return 1;
    case kLong: case kBits32: case kULong: case kFloat: return 4;
    case kDouble: return 8;
    case kRecord: case kArray: return t.size;
    default: return 2;
  }
}

namespace {

// A bit variable as the unsigned char 0 or 1: what a comparison with anything but a constant,
// and a function's frame, take.
GenNode bitasbyte(const GenNode& n) {
  GenNode byte;
  byte.op = ir::kXConvert;
  byte.type.classword = kUChar;
  byte.operands.push_back(n);
  return byte;
}

OperandDesc leafdesc(const GenNode& n) {
  std::uint8_t c = n.type.sizeclass();
  if (isconstleaf(n)) return constantdesc(c, n.value);
  // The function's result and a switch value live in the result registers.
  if ((n.storage == ir::kLeafResult || n.storage == ir::kLeafSwitchValue) && n.level == 0) {
    OperandDesc d = registerdesc(c, isbyte(c) ? kLocA : islong(c) ? kLocLongReg : kLocXA);
    d.classword = n.type.classword;
    return d;
  }
  OperandDesc d;
  d.classword = n.type.classword;
  d.offset = n.value;
  d.level = n.level;
  if (n.storage == ir::kLeafAutoLocal || n.storage == ir::kLeafParameter) {
    d.loc = kLocFrame;
  } else {
    d.name = n.name.text;
  }
  if (n.type.flags & kModZeroPage) d.flags |= kDescZeroPage;
  if (n.type.flags & kModVolatile) d.flags |= kDescVolatile;
  if (n.type.flags & kModEeprom) d.flags |= kDescEeprom;
  return d;
}

// Brings `d` into a register of an access class in `set`; false when none is free.
bool load(CgContext& ctx, OperandDesc& d, unsigned set, unsigned& regs) {
  std::uint8_t c = d.sizeclass();
  OperandDesc target;
  std::string_view text;
  // A field through a 16-bit pointer is read by its conversion (expander 3), not here: the
  // instructions below reach page zero through X only.
  if (d.loc == kLocHX && d.level >= 1 && isbitfield(c)) return false;
  if (d.loc == kLocHX && d.level == 1) {
    // Memory at c_h:X is read by the access routines only.
    if (islong(c)) {
      // c_getl keeps X and c_h, not A: a value waiting in A (a shift's count) would be lost.
      if (!(set & kAccA) || !(regs & kRegLong) || !(regs & kRegA)) return false;
      target = registerdesc(c, kLocLongReg);
      text = "Kgetl";
      regs &= ~kRegLong;
    } else if (isbyte(c)) {
      if (!(set & kAccA) || !(regs & kRegA)) return false;
      target = registerdesc(c, kLocA);
      text = "Kgetb";
      regs &= ~kRegA;
    } else {
      if (!(set & kAccA) || !(regs & kRegA)) return false;
      target = registerdesc(c, kLocXA);
      text = "Kgetw";
      regs &= ~(kRegA | kRegX);
    }
    RowNode move{target, d, c};
    if (!expandtmpl(ctx, move, text, regs | kRegA | kRegX)) return false;
    if (target.loc != kLocXA) regs |= kRegX;  // the pointer in c_h:X is used up
    target.classword = d.classword;
    d = target;
    return true;
  }
  if ((set & kAccA) && islong(c) && (regs & kRegLong) && ((regs & kRegA) || ((regs & kRegX) && !d.inx()))) {
    // Through A, or through X when A is taken (a shift's count waiting there).
    target = registerdesc(c, kLocLongReg);
    text = (regs & kRegA) ? "Ma UVR;Ca UVL;Ma UHR;Ca UHL;Ma SVR;Ca VL;Ma HR;Ca HL" : "Mx UVR;Cx UVL;Mx UHR;Cx UHL;Mx SVR;Cx VL;Mx HR;Cx HL";
    regs &= ~kRegLong;
  } else if ((set & kAccA) && (regs & kRegA) && !islong(c)) {
    if (isbyte(c)) {
      target = registerdesc(c, kLocA);
      text = "Ma BR";
    } else if (regs & kRegX) {
      target = registerdesc(c, kLocXA);
      text = "Ma VR;Mx HR";
      regs &= ~kRegX;
    } else {
      target = registerdesc(c, kLocA);
      text = "Ma HR;YC;Ma VR";
    }
    regs &= ~kRegA;
  } else if ((set & kAccX) && (regs & kRegX) && !islong(c)) {
    if (isbyte(c)) {
      target = registerdesc(c, kLocX);
      text = "Mx BR";
    } else {
      target = registerdesc(c, kLocHX);
      text = (regs & kRegA) ? "Ma HR;CaYX;Mx VR" : "Mx HR;CxYX;Mx VR";
    }
    regs &= ~kRegX;
  } else {
    return false;
  }
  RowNode move{target, d, c};
  if (!expandtmpl(ctx, move, text, regs | kRegA | kRegX)) return false;
  // A value read through X (an element b[i], *p of a page-zero pointer) gives X back once it
  // is in a register of its own.
  if (d.level > 0 && (d.loc == kLocX || d.loc == kLocOffsX) && !(registersof(target) & kRegX)) regs |= kRegX;
  target.classword = d.classword;
  d = target;
  return true;
}

// Whether `d` can stay where it is for a constraint; a constant always can (the row prints it).
bool fits(const OperandDesc& d, std::uint8_t constraint, bool multibyte) {
  if (constraint <= 0x0F || (constraint >= 0x20 && constraint <= 0x2F)) return true;
  unsigned access = accessclass(d, multibyte);
  if (access == kAccBit) return (constraint & 0x0F) == kBit;
  return access & classset(constraint);
}

bool isaddressconst(const OperandDesc& d);

// A 32-bit constant that a row wants in memory lives in the constant pool.
void pooled(CgContext& ctx, OperandDesc& d, std::uint8_t constraint, bool multibyte) {
  if (!d.isconstant() || !islong(d.sizeclass()) || fits(d, constraint, multibyte)) return;
  if (!(classset(constraint) & (kAccZeroPage | kAccAbs16 | kAccFar | kAccIndexed))) return;
  std::uint16_t classword = d.classword;
  d = memorydesc(d.sizeclass(), longconst(ctx, static_cast<std::uint32_t>(d.offset)), 0, false);
  d.classword = classword;
}

// Applies operator `op` to operands already evaluated: each is brought where the first
// matching row wants it, and the row applied; the result lies where the left operand was.
std::optional<OperandDesc> applyop(CgContext& ctx, std::uint8_t op, std::uint8_t nodeclass, OperandDesc l, std::optional<OperandDesc> r,
                                   unsigned& regs, std::int32_t length = 0) {
  if (op == ir::kXAssign && l.sizeclass() == kRecord) op = kOpBlockCopy;
  if (op == kOpBlockCopy && l.level == 2 && l.loc == kLocFrame) {
    // Through the pointer in the frame: the pointer into X.
    if (!(regs & kRegX)) return std::nullopt;
    OperandDesc pointer = l;
    pointer.level = 1;
    RowNode load{pointer, pointer, kUChar};
    if (!expandtmpl(ctx, load, "Mx BL", regs)) return std::nullopt;
    l = registerdesc(kRecord, kLocX);
    l.classword = pointer.classword;
    l.level = 1;
    regs &= ~kRegX;
  }
  bool assign = op == ir::kXAssign;
  // A bit variable is read where it lives only by the rows that load a register from it;
  // any other place takes it through A, as 0 or 1.
  if (r && accessclass(*r, false) == kAccBit && !(assign && l.level == 0 && registersof(l))) {
    r = convertvalue(ctx, *r, kUChar, regs);
    if (!r) return std::nullopt;
  }
  // A value stored into a wider place is converted first: the long rows move four bytes.
  if (assign && r && !r->isconstant() && islong(l.sizeclass()) && !islong(r->sizeclass()) && !isaddressconst(*r)) {
    r = convertvalue(ctx, *r, l.sizeclass(), regs);
    if (!r) return std::nullopt;
  }
  // A wider value stored through c_h:X (a byte from an int, an int from a long): the rows
  // there store A, or A with the register cell, alone, so the value is narrowed into them
  // first (the long rows for an int convert in registers and store nothing).
  if (assign && r && !r->isconstant() && !isbitfield(l.sizeclass()) && !islong(l.sizeclass()) &&
      bytesof(GenType{l.sizeclass()}) < bytesof(GenType{r->sizeclass()}) && r->sizeclass() != kBit &&
      accessclass(l, false) == kAccPointer16 && !isaddressconst(*r)) {
    r = convertvalue(ctx, *r, l.sizeclass(), regs);
    if (!r) return std::nullopt;
  }
  RowQuery q;
  q.op = op;
  q.left = &l;
  q.right = r ? &*r : nullptr;
  q.nodeclass = nodeclass;
  q.regs = regs;
  if (assign || op == kOpBlockCopy) {
    q.leftaccess = accessclass(l, false);
    q.rightaccess = r ? accessclass(*r, false) : 0;
  }
  const TemplateRow* row = findrow(ctx, q);
  if (!row) panic(ctx, "MISSING ENTRY");
  bool multibyte = row->flags & kRowMultiByte;
  if (r) pooled(ctx, *r, row->right, multibyte);
  if (r && !fits(*r, row->right, multibyte) && r->level > 0) {
    // A later row for the same left operand may take the right one where it is (a long in
    // 16-bit memory, which the page-zero row before it does not reach).
    std::span<const TemplateRow> rows = rowlist(findoperator(op)->list);
    for (const TemplateRow* other = row + 1; other < rows.data() + rows.size(); ++other)
      if (other->left == row->left && other->flags == row->flags && fits(*r, other->right, multibyte)) {
        row = other;
        break;
      }
  }
  // A long read through c_h:X is read before a right side is brought into A: c_getl takes A.
  if (!assign && op != kOpBlockCopy && r && !r->isconstant() && l.level > 0 && l.loc == kLocHX && islong(l.sizeclass()) &&
      (classset(row->left) & kAccA) && (regs & kRegA) && !load(ctx, l, kAccA, regs))
    return std::nullopt;
  // A block copy's expander takes both addresses where they are.
  if (op != kOpBlockCopy && r && !fits(*r, row->right, multibyte) && !load(ctx, *r, classset(row->right), regs)) {
    // A left operand read through X is read first, which frees the pointer's X.
    if (!assign && op != kOpBlockCopy && l.level > 0 && l.inx() && !load(ctx, l, classset(row->left) & (kAccA | kAccX), regs))
      return std::nullopt;
    // A left value in X:A gives up X: its high byte goes to the register cell.
    if (l.loc != kLocXA) return std::nullopt;
    RowNode split{l, l, l.sizeclass()};
    if (!expandtmpl(ctx, split, kDirect.pairtocell.text, regs)) return std::nullopt;
    l.loc = kLocA;
    regs |= kRegX;
    if (!load(ctx, *r, classset(row->right), regs)) return std::nullopt;
  }
  // An operator's value is made in registers: a left operand in memory is loaded, never
  // changed in place.
  if (!assign && op != kOpBlockCopy && !(accessclass(l, multibyte) & classset(row->left) & (kAccA | kAccX)) &&
      !load(ctx, l, classset(row->left) & (kAccA | kAccX), regs))
    return std::nullopt;
  // The 16-bit multiply and divide routines take their left operand in A with the register
  // cell: a left in X:A gives its high byte to the cell.
  bool routine = op == ir::kXMul || op == ir::kXMulAssign || op == ir::kXDiv || op == ir::kXDivAssign || op == ir::kXMod ||
                 op == ir::kXModAssign;
  if (routine && l.loc == kLocXA && l.level == 0 && !islong(l.sizeclass())) {
    RowNode split{l, l, l.sizeclass()};
    if (!expandtmpl(ctx, split, kDirect.pairtocell.text, regs)) return std::nullopt;
    l.loc = kLocA;
    regs |= kRegX;
  }
  RowNode applied{l, r ? *r : constantdesc(0, 0), nodeclass};
  applied.length = length;
  if (!applyrow(ctx, op, applied, *row, regs)) return std::nullopt;
  OperandDesc result = applied.left;
  result.classword = static_cast<std::uint16_t>((result.classword & ~0x0F) | (assign ? l.sizeclass() : nodeclass));
  result.flags &= ~(kDescZeroExtended | kDescSignExtended);
  // The right operand is used up: its registers are free again, unless the result took them.
  if (r) regs |= registersof(applied.right) & ~registersof(result);
  return result;
}

// What an attempt must restore when it fails: the context's snapshot and the registers.
struct Attempt {
  Attempt(CgContext& ctx, unsigned regs) : snapshot(ctx), regs(regs) {}
  void undo(unsigned& r) const {
    snapshot.restore();
    r = regs;
  }
  Snapshot snapshot;
  unsigned regs;
};

// A byte of a static table at a byte index, table[i]: the index into X and the table's address
// as the offset of the indexed form (`lda _table,x`). Null, with nothing written, when the
// element is not such a byte.
std::optional<OperandDesc> byteindexed(CgContext& ctx, const GenNode& node, unsigned& regs) {
  if (bytesof(node.type) != 1 || !(regs & kRegX) || ctx.nobyteindex) return std::nullopt;
  const GenNode& sum = node.operands[0];
  if (sum.op != ir::kXAdd || sum.operands.size() != 2) return std::nullopt;
  for (std::size_t k = 0; k < 2; ++k) {
    const GenNode& base = sum.operands[k];
    // The index widened to the address's 16 bits is still the byte.
    const GenNode* widened = &sum.operands[1 - k];
    if (widened->op == ir::kXConvert && widened->operands.size() == 1) widened = &widened->operands[0];
    const GenNode& index = *widened;
    std::uint8_t cls = index.type.sizeclass();
    // Only an index read from its place: one computed may need the registers the rest of the
    // statement needs too.
    if (base.op != 0 || base.level != 0 || base.name.text.empty() || index.op != 0 || (cls != kUChar && cls != kChar)) continue;
    Attempt attempt(ctx, regs);
    std::optional<OperandDesc> table = evaluate(ctx, base, regs);
    if (!table || !isaddressconst(*table) || table->name.empty() || table->loc != kLocMemory || table->level != 0) {
      attempt.undo(regs);
      return std::nullopt;
    }
    // A signed byte index would need its sign: only an unsigned one indexes.
    std::optional<OperandDesc> x = cls == kUChar ? evaluate(ctx, index, regs) : std::nullopt;
    if (!x || x->level > 1 || !load(ctx, *x, kAccX, regs) || x->loc != kLocX || x->level != 0) {
      attempt.undo(regs);
      return std::nullopt;
    }
    table->loc = kLocOffsX;
    table->level = 1;
    table->classword = node.type.classword;
    return table;
  }
  return std::nullopt;
}

// Whether `d` lives in a register, or is reached through X, so that evaluating something
// else may take it away.
bool inregisters(const OperandDesc& d) { return (d.level == 0 && registersof(d) != 0) || (d.level > 0 && d.inx()); }

// Saves an operand that occupies registers to a new frame temporary, which then stands for it.
bool pushtemp(CgContext& ctx, OperandDesc& d, unsigned& regs) {
  if (!inregisters(d)) return true;
  // A value read through X (t[i], *p) gives X back once it is saved, as well as its own.
  unsigned held = d.level > 0 ? unsigned{kRegX} : 0u;
  if (d.level > 0 && !load(ctx, d, kAccA | kAccX, regs)) return false;
  std::uint8_t c = d.sizeclass();
  GenType t;
  t.classword = d.classword;
  OperandDesc temp;
  temp.classword = d.classword;
  temp.loc = kLocFrame;
  temp.level = 1;
  temp.offset = framealloc(ctx, bytesof(t));
  std::optional<OperandDesc> value = d;
  if (!applyop(ctx, ir::kXAssign, c, temp, value, regs)) return false;
  regs |= registersof(d) | held;
  d = temp;
  return true;
}

// Each failed attempt of `evaluatepair` evaluates its operands anew, so that nested operators
// whose first attempts fail (i*(j-i*(j-...)), where the product needs the registers the
// difference holds) would cost a power of the depth. The attempts of a statement are bounded
// by its size: past the budget the attempts start with saving an operand, which nearly always
// succeeds at once, and past four budgets the statement is given up with a message.
constexpr long kAttemptsPerNode = 16;

long treesize(const GenNode& node) {
  long n = 1;
  for (const GenNode& o : node.operands) n += treesize(o);
  return n;
}

class SearchBudget {
 public:
  SearchBudget(CgContext& ctx, long nodes) : ctx_(ctx), outer_(ctx.search.active) {
    if (!outer_) ctx.search = {true, 0, kAttemptsPerNode * nodes + 64, false, {}};
  }
  ~SearchBudget() {
    if (!outer_) {
      ctx_.search.active = false;
      ctx_.search.failed.clear();
    }
  }

 private:
  CgContext& ctx_;
  bool outer_;
};

// Both operands of a binary operator or a relation, left first, then right first; when the
// second needs the registers the first holds (a call, a long in the long register), the first
// is saved to a frame temporary, the right one before the left one. `done` applies the
// operator and fails the attempt by returning none; a failed attempt leaves no code.
// `strategies` 3 never saves the left operand (a place that is assigned to).
template <class Done>
auto evaluatepair(CgContext& ctx, const GenNode& left, const GenNode& right, unsigned& regs, Done done, int strategies = 4)
    -> decltype(done(std::declval<OperandDesc&>(), std::declval<OperandDesc&>(), regs)) {
  static constexpr int kOrders[2][4] = {{0, 1, 2, 3}, {2, 3, 0, 1}};
  const int* order = kOrders[ctx.search.attempts > ctx.search.budget];
  for (int k = 0; k < 4; ++k) {
    int strategy = order[k];
    if (strategy >= strategies) continue;
    if (ctx.search.active && ++ctx.search.attempts > 4 * ctx.search.budget) {
      if (!ctx.search.reported) reporterr(ctx, CgMsg::toocomplex);
      ctx.search.reported = true;
      return {};
    }
    Attempt attempt(ctx, regs);
    unsigned r = regs;
    std::optional<OperandDesc> l, rv;
    bool rightfirst = strategy == 1 || strategy == 2;
    bool push = strategy >= 2;
    // An operand that cannot be evaluated first, with every register the pair may use, cannot
    // be evaluated in any order: the search ends (it would otherwise try each strategy of
    // each inner pair again, which grows with the depth of the tree).
    if (rightfirst) {
      rv = evaluate(ctx, right, r);
      if (!rv) {
        attempt.undo(regs);
        return {};
      }
      if (push && !pushtemp(ctx, *rv, r)) rv.reset();
      if (rv) l = evaluate(ctx, left, r);
    } else {
      l = evaluate(ctx, left, r);
      if (!l) {
        attempt.undo(regs);
        return {};
      }
      if (push && !pushtemp(ctx, *l, r)) l.reset();
      if (l) rv = evaluate(ctx, right, r);
    }
    if (l && rv) {
      if (auto result = done(*l, *rv, r)) {
        regs = r;
        return result;
      }
    }
    attempt.undo(regs);
  }
  return {};
}

std::optional<GenNode> pointertemp(CgContext& ctx, const GenNode& pointer, unsigned& regs);
GenNode converted(GenNode n, std::uint8_t to);

// Whether `right` is a value worked out by an expression, which a frame temporary can hold.
bool computedvalue(const GenNode& right) {
  std::uint8_t c = right.type.sizeclass();
  return right.op != 0 && c != 0 && c <= kDouble && !isbitfield(c);
}

// `node` made again by `again` with its right side worked out first into a frame temporary;
// none, with nothing written, when that fails too.
template <class Again>
std::optional<OperandDesc> withrighttemp(CgContext& ctx, const GenNode& node, unsigned& regs, Again again) {
  Attempt attempt(ctx, regs);
  unsigned free = regs;
  if (std::optional<GenNode> value = pointertemp(ctx, node.operands[1], free)) {
    GenNode bytemp = node;
    bytemp.operands[1] = *value;
    if (std::optional<OperandDesc> done = again(bytemp, free)) {
      regs = free;
      return done;
    }
  }
  attempt.undo(regs);
  return std::nullopt;
}

// A structure copy made as a statement, its value unused; the place it copied into, which is
// read again for the value where one is needed: a variable by its name, any other place
// through its address, worked out first into a frame temporary (the copy rows leave nothing
// that reaches the place afterwards). None, with nothing written, when that fails.
std::optional<GenNode> copyfirst(CgContext& ctx, const GenNode& copy, unsigned& regs) {
  GenNode made = copy;
  GenNode& place = made.operands[0];
  Attempt attempt(ctx, regs);
  unsigned free = regs;
  if (!(place.op == 0 && place.level == 1)) {
    std::optional<GenNode> pointer;
    if (place.op == ir::kXIndirect && place.operands.size() == 1) pointer = pointertemp(ctx, place.operands[0], free);
    if (!pointer) {
      attempt.undo(regs);
      return std::nullopt;
    }
    place.operands[0] = *pointer;
  }
  const GenNode* outer = std::exchange(ctx.unusedcopy, &made);
  unsigned after = free;
  bool copied = evaluate(ctx, made, free).has_value();
  ctx.unusedcopy = outer;
  if (!copied) {
    attempt.undo(regs);
    return std::nullopt;
  }
  // The copy's own value is not used: what it held is free again.
  regs = after;
  return place;
}

// `node` made with `right` for its right operand; a structure copy's value stays unused where
// the node's was.
std::optional<OperandDesc> withright(CgContext& ctx, const GenNode& node, const GenNode& right, unsigned& free) {
  GenNode again = node;
  again.operands[1] = right;
  const GenNode* outer = ctx.unusedcopy;
  if (&node == ctx.unusedcopy) ctx.unusedcopy = &again;
  std::optional<OperandDesc> done = evaluate(ctx, again, free);
  ctx.unusedcopy = outer;
  return done;
}

// a = (b = c) of structures: b = c is made first, and then a = b.
std::optional<OperandDesc> chainedcopy(CgContext& ctx, const GenNode& node, unsigned& regs) {
  Attempt attempt(ctx, regs);
  unsigned free = regs;
  if (std::optional<GenNode> place = copyfirst(ctx, node.operands[1], free)) {
    std::optional<OperandDesc> done = withright(ctx, node, *place, free);
    if (done) {
      regs = free;
      return done;
    }
  }
  attempt.undo(regs);
  return std::nullopt;
}

// A structure copy whose value is used (f(*p = s), (*p = s).m) into a place that is no
// variable: the copy first, then its place read again.
std::optional<OperandDesc> copyvalue(CgContext& ctx, const GenNode& node, unsigned& regs) {
  Attempt attempt(ctx, regs);
  unsigned free = regs;
  if (std::optional<GenNode> place = copyfirst(ctx, node, free))
    if (std::optional<OperandDesc> value = evaluate(ctx, *place, free)) {
      regs = free;
      return value;
    }
  attempt.undo(regs);
  return std::nullopt;
}

// A structure result, where the page-zero pointer in the frame's first byte points, made a
// place at c_h:X: the pointer into X, c_h cleared.
bool resultincx(CgContext& ctx, OperandDesc& target, unsigned& regs) {
  if (!(regs & kRegX)) return false;
  OperandDesc pointer = target;
  pointer.level = 1;
  RowNode load{pointer, pointer, kUChar};
  if (!expandtmpl(ctx, load, "Mx BL", regs)) return false;
  ctx.codebuf += std::string(" clr ") + kHighCell + ";";
  ctx.codesize += 2;
  usecells(ctx, kUsesH);
  std::uint16_t classword = target.classword;
  target = registerdesc(kRecord, kLocHX);
  target.classword = classword;
  target.level = 1;
  regs &= ~kRegX;
  return true;
}

// a[i] = a[j] of structures, both places reached through computed addresses: the source's
// address is worked out first into a frame temporary, then the target's into c_h:X, and the
// run-time copy takes the source's address from the temporary.
std::optional<OperandDesc> copybetweenpointers(CgContext& ctx, const GenNode& node, unsigned& regs) {
  const GenNode& source = node.operands[1];
  if (source.op != ir::kXIndirect || source.operands.size() != 1) return std::nullopt;
  Attempt attempt(ctx, regs);
  unsigned free = regs;
  if (std::optional<GenNode> pointer = pointertemp(ctx, source.operands[0], free)) {
    // The target through c_h:X, not as a byte indexed by X (a structure of one byte).
    bool byteindex = std::exchange(ctx.nobyteindex, true);
    std::optional<OperandDesc> target = evaluate(ctx, node.operands[0], free);
    ctx.nobyteindex = byteindex;
    if (target && target->loc == kLocFrame && target->level == 2 && !resultincx(ctx, *target, free)) target.reset();
    if (target) {
      OperandDesc from;
      from.classword = source.type.classword;
      from.loc = kLocFrame;
      from.level = 2;
      from.offset = pointer->value;
      RowNode applied{*target, from, kRecord};
      applied.length = bytesof(node.type);
      if (applyrow(ctx, kOpBlockCopy, applied, rowlist(RowList::blockcopy).front(), free)) {
        // What the copy used is free again: its value is not read from here (copyvalue reads
        // a used one again through its place).
        return target;
      }
    }
  }
  attempt.undo(regs);
  return std::nullopt;
}

std::optional<OperandDesc> binary(CgContext& ctx, const GenNode& node, unsigned& regs) {
  auto op = static_cast<std::uint8_t>(node.op);
  std::uint8_t c = node.type.sizeclass();
  if (node.operands.size() < 2) {
    std::optional<OperandDesc> l = evaluate(ctx, node.operands[0], regs);
    if (!l) return std::nullopt;
    return applyop(ctx, op, c, *l, std::nullopt, regs);
  }
  // (A place in memory or the frame is read again by its name: see the copy's value below.)
  const GenNode& target = node.operands[0];
  // An inner structure assignment comes as an assignment of the structure class, the statement's
  // as a copy: both are copies (g1 = (g2 = mk()) read g2's value from the copy's moved offsets).
  if (op == ir::kXAssign && c == kRecord) op = kOpBlockCopy;
  auto iscopy = [](const GenNode& n) { return n.op == kOpBlockCopy || (n.op == ir::kXAssign && n.type.sizeclass() == kRecord); };
  if (op == kOpBlockCopy && iscopy(node.operands[1]) && node.operands[1].operands.size() == 2) return chainedcopy(ctx, node, regs);
  if (op == kOpBlockCopy && &node != ctx.unusedcopy && !(target.op == 0 && target.level == 1)) return copyvalue(ctx, node, regs);
  std::int32_t length = op == kOpBlockCopy || c == kRecord ? bytesof(node.type) : 0;
  auto pair = [&] {
    return evaluatepair(ctx, node.operands[0], node.operands[1], regs, [&](OperandDesc& l, OperandDesc& r, unsigned& free) {
    OperandDesc variable = l;
    // A store the parser narrowed to the part of its value that is used ((unsigned char)(x =
    // *lp) of a long x) is made in the place's class all the same: the part is taken after.
    std::uint8_t cls = c;
    if (op == ir::kXAssign && !isbitfield(c) && !isbitfield(l.sizeclass()) && bytesof(GenType{l.classword}) > bytesof(node.type)) cls = l.sizeclass();
    std::optional<OperandDesc> result = applyop(ctx, op, cls, l, r, free, length);
    // A structure copy's value is its place as it stood: the copy's row moves the offsets it
    // works with (a copy passed as an argument read g - 2 for g).
    if (result && op == kOpBlockCopy && variable.level == 1 && (variable.loc == kLocMemory || variable.loc == kLocFrame))
      return std::optional<OperandDesc>(variable);
    // A long stored from the long register (by c_rtol through X, or byte by byte) leaves it
    // there: the assignment's value is read from it, not from a place X no longer points at.
    if (result && op == ir::kXAssign && islong(cls) && r.loc == kLocLongReg && r.level == 0 && result->loc != kLocLongReg && (free & kRegLong)) {
      free = (free | registersof(*result)) & ~kRegLong;
      r.classword = result->classword;
      return std::optional<OperandDesc>(r);
    }
    // Otherwise the value of a long store that reached a
    // variable through X (beyond page zero, by c_rtol) is read again where the variable
    // lives: X points elsewhere by then.
    if (result && op == ir::kXAssign && islong(cls) && result->inx() && variable.level == 1 && !variable.inx() &&
        (variable.loc == kLocMemory || variable.loc == kLocFrame))
      return std::optional<OperandDesc>(variable);
    return result;
    }, op == ir::kXAssign || op == kOpBlockCopy ? 3 : 4);
  };
  if (std::optional<OperandDesc> done = pair(); done || ctx.nobyteindex) return done;
  // A byte element indexed by X (uc[i] * 3) where the operator's row needs X: tried again with
  // the elements reached through a pointer.
  ctx.nobyteindex = true;
  std::optional<OperandDesc> done = pair();
  ctx.nobyteindex = false;
  if (!done && op == kOpBlockCopy) return copybetweenpointers(ctx, node, regs);
  if (done || op == ir::kXAssign || !computedvalue(node.operands[1])) return done;
  // A right side worked out by an expression (*p << (n & 15), where the count's work takes the
  // registers that reach the byte): worked out first into a frame temporary.
  return withrighttemp(ctx, node, regs, [&](const GenNode& n, unsigned& free) { return binary(ctx, n, free); });
}

// x op (e, y), when it cannot be made as it stands (e is a call, which needs every register
// while x's address is held, and y's place is then held where x's must go): e is made first
// as a statement of its own, and then x op y. The operands of op are not sequenced, so e may
// come before x.
std::optional<OperandDesc> commafirst(CgContext& ctx, const GenNode& node, unsigned& regs) {
  const GenNode& comma = node.operands.back();
  if (node.operands.size() != 2 || comma.op != ir::kXComma || comma.operands.size() != 2) return std::nullopt;
  if (regs != (kRegA | kRegX | kRegLong)) return std::nullopt;
  Attempt attempt(ctx, regs);
  unsigned free = regs;
  if (evaluate(ctx, comma.operands[0], free)) {
    free = regs;
    std::optional<OperandDesc> done = withright(ctx, node, comma.operands[1], free);
    if (done) {
      regs = free;
      return done;
    }
  }
  attempt.undo(regs);
  return std::nullopt;
}

bool isaddressconst(const OperandDesc& d) {
  return d.level == 0 && ((d.loc == kLocMemory && !d.name.empty()) || d.loc == kLocFrame);
}

// An address constant as a two-byte number in X:A: its bytes loaded as immediates.
std::optional<OperandDesc> addressinpair(CgContext& ctx, const OperandDesc& d, std::uint16_t classword, unsigned& regs) {
  if ((regs & (kRegA | kRegX)) != (kRegA | kRegX)) return std::nullopt;
  std::string name = d.loc == kLocFrame ? ctx.framename : d.name;
  std::string address = d.offset ? name + (d.offset > 0 ? "+" : "") + std::to_string(d.offset) : name;
  ctx.codebuf += code(kLd) + "a #low(" + address + ");" + code(kLd) + "x #high(" + address + ");";
  ctx.codesize += 4;
  regs &= ~(kRegA | kRegX);
  OperandDesc pair = registerdesc(static_cast<std::uint8_t>(classword & 0x0F), kLocXA);
  pair.classword = classword;
  return pair;
}

// A conversion: a constant takes the class as it is; a value is assigned to a register of
// the new class through the assignment list (which extends signs and zeros, truncates, and
// calls the conversion routines).
std::optional<OperandDesc> convert(CgContext& ctx, const GenNode& node, unsigned& regs) {
  std::optional<OperandDesc> from = evaluate(ctx, node.operands[0], regs);
  if (!from) return std::nullopt;
  if (isaddressconst(*from) && bytesof(node.type) == 2) return addressinpair(ctx, *from, node.type.classword, regs);
  return convertvalue(ctx, *from, node.type.sizeclass(), regs);
}

}  // namespace

std::optional<OperandDesc> convertvalue(CgContext& ctx, OperandDesc value, std::uint8_t to, unsigned& regs) {
  std::optional<OperandDesc> from = std::move(value);
  if (from->isconstant() && (to == kFloat || to == kDouble)) {
    // An integer constant as a float: its bits in the constant pool.
    std::uint8_t c = from->sizeclass();
    bool unsignedvalue = c == kUChar || c == kUInt || c == kULong || c == kBits8 || c == kBits16;
    float f = unsignedvalue ? static_cast<float>(static_cast<std::uint32_t>(from->offset)) : static_cast<float>(from->offset);
    OperandDesc pooled = memorydesc(to, longconst(ctx, std::bit_cast<std::uint32_t>(f)), 0, false);
    return pooled;
  }
  if (from->isconstant()) {
    // The value is made that of the new class (a comma's unsigned char 255 taken as a signed
    // char is -1, and widened so).
    auto v = static_cast<std::uint32_t>(from->offset);
    switch (to) {
      case kChar: from->offset = static_cast<std::int8_t>(v); break;
      case kUChar: from->offset = static_cast<std::uint8_t>(v); break;
      case kInt: from->offset = static_cast<std::int16_t>(v); break;
      case kUInt: from->offset = static_cast<std::uint16_t>(v); break;
      default: break;
    }
    from->classword = static_cast<std::uint16_t>((from->classword & ~0x0F) | to);
    return from;
  }
  // A bit variable becomes a long or a float through the byte 0 or 1: the rows that read one
  // where it lives make a byte or an int ((unsigned long)gb took the bit's address for a byte's).
  if ((islong(to) || to == kFloat || to == kDouble) && accessclass(*from, false) == kAccBit) {
    from = convertvalue(ctx, *from, kUChar, regs);
    if (!from) return std::nullopt;
  }
  // A field of a 16-bit unit through a 16-bit pointer becomes a byte through an unsigned int:
  // no byte row reads a field at c_h:X.
  if (isbyte(to) && !isbitfield(to) && from->sizeclass() == kBits16 && from->level > 0 && from->loc == kLocHX) {
    from = convertvalue(ctx, *from, kUInt, regs);
    if (!from) return std::nullopt;
  }
  // A byte becomes a float through an int: the conversion routines take 16 bits.
  if ((to == kFloat || to == kDouble) && isbyte(from->sizeclass())) {
    std::uint8_t c = from->sizeclass();
    from = convertvalue(ctx, *from, c == kChar ? std::uint8_t{kInt} : std::uint8_t{kUInt}, regs);
    if (!from) return std::nullopt;
  }
  // A byte in A taken as a byte of the other sign needs no instruction.
  if (from->level == 0 && from->loc == kLocA && isbyte(to) && isbyte(from->sizeclass()) && !isbitfield(from->sizeclass()) &&
      !isbitfield(to)) {
    from->classword = static_cast<std::uint16_t>((from->classword & ~0x0F) | to);
    from->flags &= ~(kDescZeroExtended | kDescSignExtended);
    return from;
  }
  // The source's registers are free for the target: the row reads the source first.
  if (from->level == 0) regs |= registersof(*from);
  OperandDesc target;
  if (islong(to)) {
    if (!(regs & kRegLong)) return std::nullopt;
    target = registerdesc(to, kLocLongReg);
    regs &= ~kRegLong;
  } else if (!(regs & kRegA)) {
    // A (and with it the register cell) holds another value.
    return std::nullopt;
  } else if (isbyte(to)) {
    target = registerdesc(to, kLocA);
  } else {
    target = registerdesc(to, (regs & kRegX) && from->loc != kLocXA && from->level > 0 ? kLocXA : kLocA);
  }
  RowQuery q;
  q.op = ir::kXAssign;
  q.left = &target;
  q.right = &*from;
  q.nodeclass = to;
  q.leftaccess = accessclass(target, false);
  q.rightaccess = accessclass(*from, false);
  q.regs = regs;
  const TemplateRow* row = findrow(ctx, q);
  if (!row) return std::nullopt;
  // The source may be loaded into the target's own register: the routines of float to long
  // and long to float convert the long register in place.
  unsigned loadregs = regs | registersof(target);
  if (!fits(*from, row->right, row->flags & kRowMultiByte) && !load(ctx, *from, classset(row->right), loadregs)) return std::nullopt;
  regs = loadregs & ~registersof(target);
  RowNode applied{target, *from, to};
  if (!applyrow(ctx, ir::kXAssign, applied, *row, regs)) return std::nullopt;
  // The source is used up; the target holds the value.
  regs |= registersof(*from);
  regs &= ~registersof(target);
  if (isbyte(from->sizeclass()) && !isbitfield(from->sizeclass()) && bytesof(GenType{to}) == 2)
    target.flags |= from->sizeclass() == kChar ? kDescSignExtended : kDescZeroExtended;
  return target;
}

namespace {

// Whether evaluating `n` again changes nothing: leaves, and indirections, conversions and
// arithmetic over them.
bool pure(const GenNode& n) {
  if (n.op != 0 && n.op != ir::kXIndirect && n.op != ir::kXConvert && n.op != ir::kXAdd && n.op != ir::kXSub && n.op != ir::kXMul) return false;
  for (const GenNode& operand : n.operands)
    if (!pure(operand)) return false;
  return true;
}

// The operator a compound assignment applies.
struct Compound {
  std::uint16_t assign, op;
};
constexpr Compound kCompounds[] = {
    {ir::kXAddAssign, ir::kXAdd},
    {ir::kXSubAssign, ir::kXSub},
    {ir::kXMulAssign, ir::kXMul},
    {ir::kXDivAssign, ir::kXDiv},
    {ir::kXModAssign, ir::kXMod},
    {ir::kXShlAssign, ir::kXShl},
    {ir::kXShrAssign, ir::kXShr},
    {ir::kXAndAssign, ir::kXAnd},
    {ir::kXXorAssign, ir::kXXor},
    {ir::kXOrAssign, ir::kXOr},
};

// x op= y: the row of the compound operator applied in place when one fits the variable where
// it is; otherwise x op y evaluated into registers and stored back. Operators whose result
// does not depend on the sign match the variable by its unsigned class, as the rows name it.
std::optional<OperandDesc> compoundwith(CgContext& ctx, const GenNode& node, std::optional<OperandDesc> l, std::optional<OperandDesc> r,
                                        unsigned& regs) {
  // A right side at c_h:X is read at once: no row takes it there.
  if (r->level > 0 && r->loc == kLocHX) load(ctx, *r, kAccA | kAccX, regs);
  // What is free once the right side is used up and the variable stays where it is.
  unsigned after = (regs | registersof(*r)) & ~registersof(*l);
  std::uint16_t base = 0;
  for (const Compound& c : kCompounds)
    if (c.assign == node.op) base = c.op;
  bool signless = base != ir::kXDiv && base != ir::kXMod && base != ir::kXShr;
  OperandDesc place = *l;
  if (signless) place.classword = static_cast<std::uint16_t>((place.classword & ~0x0F) | unsignedclass(place.sizeclass()));
  RowQuery q;
  q.op = static_cast<std::uint8_t>(node.op);
  q.left = &place;
  q.right = &*r;
  q.nodeclass = place.sizeclass();
  q.evaluated = true;
  q.leftaccess = accessclass(place, false);
  q.rightaccess = accessclass(*r, false);
  q.regs = regs;
  if (const TemplateRow* row = findrow(ctx, q); row && fits(place, row->left, row->flags & kRowMultiByte)) {
    // A failed attempt leaves no code behind.
    OperandDesc right = *r;
    Attempt attempt(ctx, regs);
    if (fits(right, row->right, row->flags & kRowMultiByte) || load(ctx, right, classset(row->right), regs)) {
      RowNode applied{place, right, q.nodeclass};
      if (applyrow(ctx, q.op, applied, *row, regs)) {
        // The row's work registers (the long register of a c_lg... routine) are free again.
        regs = after;
        return *l;
      }
    }
    attempt.undo(regs);
  }
  // The operation may use X: a place reached through X must be reached again for the store,
  // which only a pure pointer allows (compound() keeps any other in a frame temporary). A
  // bit-field is read and stored as a field (compound() again).
  if (l->level > 0 && l->inx() && !pure(node.operands[0])) return std::nullopt;
  if (isbitfield(l->sizeclass())) return std::nullopt;
  // Made in the place's class: a value the parser narrowed (*pl |= 8 passed as a char) is
  // stored whole all the same.
  std::uint8_t cls = node.type.sizeclass();
  if (bytesof(GenType{l->classword}) > bytesof(node.type) && !isbitfield(cls)) cls = l->sizeclass();
  std::optional<OperandDesc> value = applyop(ctx, static_cast<std::uint8_t>(base), cls, *l, r, regs);
  if (!value) return std::nullopt;
  if (l->level > 0 && l->inx() && pure(node.operands[0])) {
    // The operation may have used the pointer in X: the value waits in a frame temporary
    // while the place is reached again.
    if (!pushtemp(ctx, *value, regs)) return std::nullopt;
    regs |= registersof(*l);
    l = evaluate(ctx, node.operands[0], regs);
    if (!l) return std::nullopt;
  }
  OperandDesc variable = *l;
  std::optional<OperandDesc> stored = applyop(ctx, ir::kXAssign, node.type.sizeclass(), *l, value, regs);
  // The store may have reached the variable through X (a long by c_rtol): its value is read
  // again where it lives.
  if (stored && variable.level == 1 && !variable.inx() && (variable.loc == kLocMemory || variable.loc == kLocFrame)) return variable;
  return stored;
}

std::optional<OperandDesc> compoundpair(CgContext& ctx, const GenNode& node, unsigned& regs) {
  return evaluatepair(
      ctx, node.operands[0], node.operands[1], regs,
      [&](OperandDesc& l, OperandDesc& r, unsigned& free) { return compoundwith(ctx, node, l, r, free); }, 3);
}

// A pointer (or any value) worked out once into a frame temporary of the statement: the leaf
// that reads it.
std::optional<GenNode> pointertemp(CgContext& ctx, const GenNode& pointer, unsigned& regs) {
  GenNode temp;
  temp.type = pointer.type;
  temp.storage = ir::kLeafAutoLocal;
  temp.level = 1;
  temp.value = framealloc(ctx, bytesof(pointer.type));
  GenNode save;
  save.op = ir::kXAssign;
  save.type = pointer.type;
  save.operands = {temp, pointer};
  std::optional<OperandDesc> saved = evaluate(ctx, save, regs);
  if (!saved) return std::nullopt;
  regs |= registersof(*saved);
  return temp;
}

// A conversion node of `n` to class `to`.
GenNode converted(GenNode n, std::uint8_t to) {
  GenNode c;
  c.op = ir::kXConvert;
  c.type.classword = to;
  c.operands.push_back(std::move(n));
  return c;
}

// f op= y on a bit-field as f = f op y: the field read into the class the operation is made
// in (an unsigned field narrower than an int is an int, one of 16 bits an unsigned int,
// widened further by y's class), the operation, and the result stored into the field.
GenNode fieldcompound(const GenNode& node, const GenNode& field) {
  std::uint16_t base = 0;
  for (const Compound& c : kCompounds)
    if (c.assign == node.op) base = c.op;
  const GenNode* right = &node.operands[1];
  while (right->op == ir::kXConvert && right->operands.size() == 1 && isbitfield(right->type.sizeclass())) right = &right->operands[0];
  std::uint8_t f = field.type.sizeclass(), r = right->type.sizeclass();
  std::uint8_t cls = f == kBits16 && (field.type.classword >> 10) == 16 ? std::uint8_t{kUInt} : std::uint8_t{kInt};
  if (r == kUInt && cls == kInt && !isconstleaf(*right)) cls = kUInt;
  if (r >= kLong && r <= kDouble && r != kBits32) cls = r == kDouble ? std::uint8_t{kFloat} : r;
  GenNode value = converted(field, f == kBits8 ? kUChar : kUInt);
  if (cls != value.type.sizeclass()) value = converted(std::move(value), cls);
  GenNode operand = *right;
  bool shift = base == ir::kXShl || base == ir::kXShr;  // a shift count keeps its byte class
  if (shift) {
    if (cls == kFloat) cls = kLong;
    // A count read from a field is the field's value, in a byte.
    std::uint8_t o = operand.type.sizeclass();
    if (o == kBits8) operand = converted(std::move(operand), kUChar);
    if (o == kBits16) operand = converted(converted(std::move(operand), kUInt), kUChar);
  } else if (isconstleaf(operand) && cls <= kULong) {
    operand.type.classword = cls;
  } else if (operand.type.sizeclass() != cls) {
    // A field on the right is read as a value first (shifted down and masked), as the place's
    // own field is: converted straight to an int it took the whole byte of its unit.
    std::uint8_t o = operand.type.sizeclass();
    if (isbitfield(o)) operand = converted(std::move(operand), o == kBits8 ? kUChar : kUInt);
    if (operand.type.sizeclass() != cls) operand = converted(std::move(operand), cls);
  }
  GenNode binary;
  binary.op = base;
  binary.type.classword = cls;
  binary.operands = {std::move(value), std::move(operand)};
  GenNode assign;
  assign.op = ir::kXAssign;
  assign.type = field.type;
  assign.operands = {field, bytesof(binary.type) > 2 ? converted(std::move(binary), kUInt) : std::move(binary)};
  return assign;
}

// Whether compound operator `op` is /= or %=.
bool isquotient(std::uint16_t op) {
  for (const Compound& c : kCompounds)
    if (c.assign == op) return c.op == ir::kXDiv || c.op == ir::kXMod;
  return false;
}

// x op= y as x = x op y, for a place that can be reached twice: made in x's own class where
// the result's low bytes do not depend on the promotion (shifts, + - * & | ^, and / % of two
// operands of one class), else in the class both operands are converted to (a byte divided
// by an unsigned int), and converted back to x's class for the store.
std::optional<GenNode> spelledcompound(const GenNode& node) {
  std::uint16_t base = 0;
  for (const Compound& c : kCompounds)
    if (c.assign == node.op) base = c.op;
  const GenNode& place = node.operands[0];
  std::uint8_t c = place.type.sizeclass(), r = node.operands[1].type.sizeclass();
  auto integer = [](std::uint8_t k) { return k != 0 && k <= kULong && k != kBits32 && !isbitfield(k); };
  if (base == 0 || !integer(c) || !pure(place)) return std::nullopt;
  GenNode binary;
  binary.op = base;
  binary.type = place.type;
  binary.operands = {place, node.operands[1]};
  if ((base == ir::kXDiv || base == ir::kXMod) && r != c) {
    if (!integer(r)) return std::nullopt;
    auto promoted = [](std::uint8_t k) { return k < kInt ? std::uint8_t{kInt} : k; };
    std::uint8_t common = std::max(promoted(c), promoted(r));
    binary.type.classword = common;
    binary.operands[0] = converted(place, common);
    if (isconstleaf(binary.operands[1]))
      binary.operands[1].type.classword = common;
    else if (r != common)
      binary.operands[1] = converted(binary.operands[1], common);
    if (common != c) binary = converted(std::move(binary), c);
  }
  GenNode assign;
  assign.op = ir::kXAssign;
  assign.type = place.type;
  assign.operands = {place, std::move(binary)};
  return assign;
}

// x = x op y as spelled above; when the operation leaves no way to reach x again for the
// store (a byte divided through a pointer in c_h:X), the value waits in a frame temporary
// and is stored by a second assignment.
std::optional<OperandDesc> spelledassign(CgContext& ctx, const GenNode& assign, unsigned& regs) {
  Attempt attempt(ctx, regs);
  if (std::optional<OperandDesc> done = evaluate(ctx, assign, regs)) return done;
  attempt.undo(regs);
  return withrighttemp(ctx, assign, regs, [&](const GenNode& n, unsigned& free) { return evaluate(ctx, n, free); });
}

// x op= y. A place reached through a computed pointer (a[i] *= 7, *p++ |= 1) is read,
// worked on and written through a pointer kept in a frame temporary when the registers
// cannot hold the pointer meanwhile. A bit-field that no row changes in place is read,
// worked on and stored as a value.
std::optional<OperandDesc> compoundas(CgContext& ctx, const GenNode& node, unsigned& regs) {
  const GenNode& place = node.operands[0];
  bool field = isbitfield(place.type.sizeclass());
  // A quotient or remainder by a value of another class (an int divided by a long, a byte by an
  // unsigned int) is made in the class both are converted to, which no row does in place. A
  // constant counts where its class changes the division: wider than the promoted place, or
  // unsigned beside a signed place (an int divided by 6u is an unsigned division).
  std::uint8_t pc = place.type.sizeclass(), rc = node.operands[1].type.sizeclass();
  bool longconst = rc == kLong || rc == kULong;
  bool constclass = (rc == kUInt && (pc == kChar || pc == kInt)) || (longconst && (pc == kChar || pc == kUChar || pc == kInt || pc == kUInt)) ||
                    (rc == kULong && pc == kLong);
  bool mixed = !field && isquotient(node.op) && (!isconstleaf(node.operands[1]) || constclass) && rc != pc;
  if (!mixed)
    if (std::optional<OperandDesc> done = compoundpair(ctx, node, regs)) return done;
  bool computed = place.op == ir::kXIndirect && place.operands.size() == 1 && place.operands[0].op != 0;
  if ((!computed || (mixed && pure(place))) && !field) {
    std::optional<GenNode> spelled = spelledcompound(node);
    return spelled ? spelledassign(ctx, *spelled, regs) : std::nullopt;
  }
  Attempt attempt(ctx, regs);
  unsigned free = regs;
  GenNode through = node;
  if (computed) {
    std::optional<GenNode> pointer = pointertemp(ctx, place.operands[0], free);
    if (!pointer) {
      attempt.undo(regs);
      return std::nullopt;
    }
    through.operands[0].operands[0] = *pointer;
  }
  std::optional<OperandDesc> done =
      field ? evaluate(ctx, fieldcompound(through, through.operands[0]), free)
      : mixed ? std::nullopt
              : compoundpair(ctx, through, free);
  if (!done && !field) {
    std::optional<GenNode> spelled = spelledcompound(through);
    if (spelled) done = spelledassign(ctx, *spelled, free);
  }
  if (done) {
    regs = free;
    return done;
  }
  attempt.undo(regs);
  return std::nullopt;
}

// x op= y, and when no form fits with y as it stands, a y worked out by an expression (a
// shift count or a divisor computed from other variables) is worked out first into a frame
// temporary and the place changed by that.
std::optional<OperandDesc> compoundvalue(CgContext& ctx, const GenNode& node, unsigned& regs) {
  if (std::optional<OperandDesc> done = compoundas(ctx, node, regs)) return done;
  if (!computedvalue(node.operands[1])) return std::nullopt;
  return withrighttemp(ctx, node, regs, [&](const GenNode& n, unsigned& free) { return compoundas(ctx, n, free); });
}

// The value of x = y or x op= y is x's: of a narrower class than x's when the parser narrowed
// the assignment to the part of it that is used (h(*pl |= 8) of a char parameter;
// (unsigned char)(*lp |= -1L), folded to a store of -1), that part.
std::optional<OperandDesc> assignedpart(CgContext& ctx, const GenNode& node, std::optional<OperandDesc> done, unsigned& regs) {
  std::uint8_t c = node.type.sizeclass();
  if (!done || isbitfield(c) || isbitfield(done->sizeclass()) || bytesof(node.type) >= bytesof(GenType{done->classword})) return done;
  return convertvalue(ctx, *done, c, regs);
}

std::optional<OperandDesc> compound(CgContext& ctx, const GenNode& node, unsigned& regs) {
  return assignedpart(ctx, node, compoundvalue(ctx, node, regs), regs);
}

// The update of x++ and x--, whose own value is not used: the registers that would hold it
// (X pointing at a place changed through it) are free again, but for the old value's.
bool updated(CgContext& ctx, const GenNode& update, const OperandDesc& old, unsigned& regs) {
  std::optional<OperandDesc> place = compound(ctx, update, regs);
  if (!place) return false;
  regs |= registersof(*place) & ~registersof(old);
  return true;
}

// x++ and x-- as values: the old value loaded into registers (or, when the update needs
// them, saved to a frame temporary), then the variable updated in place as by += and -=.
std::optional<OperandDesc> postfix(CgContext& ctx, const GenNode& node, unsigned& regs) {
  GenNode update;
  update.op = node.op == ir::kXPostInc ? ir::kXAddAssign : ir::kXSubAssign;
  update.type = node.type;
  update.operands = node.operands;
  GenNode& step = update.operands[1];
  if (isconstleaf(step) && node.type.sizeclass() <= kULong) step.type.classword = static_cast<std::uint16_t>((step.type.classword & ~0x0F) | node.type.sizeclass());
  // The place is read and then updated: one reached through an address with an effect of its
  // own ((*p++)++) is reached through that address worked out once into a frame temporary.
  const GenNode& reached = node.operands[0];
  if (reached.op == ir::kXIndirect && reached.operands.size() == 1 && !pure(reached)) {
    Attempt attempt(ctx, regs);
    unsigned free = regs;
    if (std::optional<GenNode> pointer = pointertemp(ctx, reached.operands[0], free)) {
      GenNode through = node;
      through.operands[0].operands[0] = *pointer;
      if (std::optional<OperandDesc> old = postfix(ctx, through, free)) {
        regs = free;
        return old;
      }
    }
    attempt.undo(regs);
    return std::nullopt;
  }
  // A bit-field's old value is the field read out of its unit (shifted down and masked), kept
  // in a frame temporary while the field is changed; its place is reached again for that. A
  // bit variable's (a _Bool) is the byte 0 or 1.
  const GenNode& place = node.operands[0];
  if (isbitfield(place.type.sizeclass()) || place.type.sizeclass() == kBit) {
    if (!pure(place)) return std::nullopt;
    Attempt attempt(ctx, regs);
    unsigned r = regs;
    GenNode read = place.type.sizeclass() == kBit ? bitasbyte(place) : converted(place, place.type.sizeclass() == kBits8 ? kUChar : kUInt);
    std::optional<OperandDesc> old = evaluate(ctx, read, r);
    if (old && pushtemp(ctx, *old, r) && updated(ctx, update, *old, r)) {
      regs = r;
      return old;
    }
    attempt.undo(regs);
    return std::nullopt;
  }
  for (int tries = 0; tries < 2; ++tries) {
    Attempt attempt(ctx, regs);
    unsigned r = regs;
    std::optional<OperandDesc> place = evaluate(ctx, node.operands[0], r);
    if (place) {
      OperandDesc old = *place;
      old.flags &= ~kDescVolatile;
      if (load(ctx, old, kAccA | kAccX, r) && (tries == 0 || pushtemp(ctx, old, r)) && updated(ctx, update, old, r)) {
        regs = r;
        return old;
      }
    }
    attempt.undo(regs);
  }
  return std::nullopt;
}

// Whether evaluating `n` calls a function (not a builtin, which is written in line).
bool makescall(const GenNode& n) {
  if ((n.op == ir::kXCall || n.op == ir::kXCall0) && !n.operands.empty()) {
    const GenNode& callee = n.operands[0];
    if (!(callee.op == 0 && (callee.type.pointee & kModBuiltin))) return true;
  }
  for (const GenNode& operand : n.operands)
    if (makescall(operand)) return true;
  return false;
}

// The arguments of an argument list (arg first (arg second ... last)), first to last.
void arguments(const GenNode& list, std::vector<const GenNode*>& out) {
  const GenNode* n = &list;
  while (n->op == ir::kXArg && n->operands.size() == 2) {
    out.push_back(&n->operands[0]);
    n = &n->operands[1];
  }
  out.push_back(n);
}

// Whether the first argument of a callee of this kind arrives in A or X:A, and in how many bytes.
int registerbytes(const CgContext& ctx, const NameText& callee, const GenType& first) {
  if (callee.mark == '^' || callee.mark == '&') return 0;
  std::uint8_t c = isbitfield(first.sizeclass()) || first.sizeclass() == kBit ? std::uint8_t{kUChar} : first.sizeclass();
  if (c >= kLong && c != kPointer) return 0;
  return ((c == kChar || c == kUChar) && ctx.nopromote) || (c == kPointer && (first.pointee & kModTiny)) ? 1 : 2;
}

// The first argument (evaluated) into A (1 byte) or X:A (2 bytes), where the callee takes it.
bool placefirst(CgContext& ctx, std::optional<OperandDesc> first, std::uint16_t classword, int inregs) {
  unsigned free = kRegA | kRegX | kRegLong;
  if (first && inregs == 2 && isaddressconst(*first)) first = addressinpair(ctx, *first, classword, free);
  if (!first) return false;
  std::uint8_t c = inregs == 1 ? std::uint8_t{kUChar} : std::uint8_t{kUInt};
  OperandDesc target = registerdesc(c, inregs == 1 ? kLocA : kLocXA);
  if (first->loc == target.loc && first->level == 0) return true;
  unsigned all = kRegA | kRegX | kRegLong;
  return applyop(ctx, ir::kXAssign, c, target, first, all).has_value();
}

// A call of a named function: the arguments stored into the callee's frame from the last to
// the first, the first one into A or X:A when it arrives there, then the jump to the
// subroutine. Every register is the callee's: the call needs them all free, and its result is
// where the function returns it (A, X:A or the long register).
std::optional<OperandDesc> call(CgContext& ctx, const GenNode& node, unsigned& regs) {
  const GenNode& callee = node.operands[0];
  if (callee.op != 0 || callee.name.text.empty() || callee.storage != 0) return indirectcall(ctx, node, regs);
  if (callee.type.pointee & kModBuiltin)
    if (std::optional<OperandDesc> value = genbuiltin(ctx, node, regs)) return value;
  if (callee.name.text == ctx.fn.text && !std::exchange(ctx.selfcall, false)) return selfcall(ctx, node, regs);
  if ((regs & (kRegA | kRegX | kRegLong)) != (kRegA | kRegX | kRegLong)) return std::nullopt;
  std::vector<const GenNode*> args;
  if (node.op == ir::kXCall && node.operands.size() > 1) arguments(node.operands[1], args);
  // A bit variable's parameter is a byte holding 0 or 1.
  std::vector<GenNode> bytes(args.size());
  for (std::size_t i = 0; i < args.size(); ++i)
    if (args[i]->type.sizeclass() == kBit) {
      bytes[i] = bitasbyte(*args[i]);
      args[i] = &bytes[i];
    }
  // An argument that makes a call of its own is worked out first, into a frame temporary
  // of this function: that call would overwrite the arguments stored so far (the callee's
  // frame, or one the linker lets it share).
  std::vector<std::optional<OperandDesc>> early(args.size());
  std::vector<GenNode> places(args.size());
  for (std::size_t i = args.size(); i-- > 0;) {
    if (!makescall(*args[i])) continue;
    // A structure that a comma ends in (use((f(), *p))): the parts before it are made here for
    // their effects, and the structure is the argument (no frame temporary holds a structure
    // read through a pointer: it stopped with PANIC! VOID).
    while (args[i]->op == ir::kXComma && args[i]->type.sizeclass() == kRecord && args[i]->operands.size() >= 2) {
      for (std::size_t k = 0; k + 1 < args[i]->operands.size(); ++k) {
        unsigned effects = kRegA | kRegX | kRegLong;
        if (!evaluate(ctx, args[i]->operands[k], effects)) return std::nullopt;
      }
      args[i] = &args[i]->operands.back();
    }
    if (!makescall(*args[i])) continue;
    unsigned free = kRegA | kRegX | kRegLong;
    // A structure copy (use(*p = mk())) is made here, and its place, which no register holds
    // meanwhile, is read for the argument in its turn.
    const GenNode& arg = *args[i];
    if ((arg.op == kOpBlockCopy || arg.op == ir::kXAssign) && arg.type.sizeclass() == kRecord && arg.operands.size() == 2) {
      std::optional<GenNode> place = copyfirst(ctx, arg, free);
      if (!place || makescall(*place)) return std::nullopt;
      places[i] = std::move(*place);
      args[i] = &places[i];
      continue;
    }
    // A structure read through an address that makes a call (use(sa[f()]), use(*get())): the
    // address is worked out here into a frame temporary, and the structure read through it in
    // its turn (no frame temporary holds the structure itself: it stopped with PANIC! VOID).
    if (arg.op == ir::kXIndirect && arg.type.sizeclass() == kRecord && arg.operands.size() == 1) {
      std::optional<GenNode> pointer = pointertemp(ctx, arg.operands[0], free);
      if (!pointer) return std::nullopt;
      places[i] = arg;
      places[i].operands[0] = std::move(*pointer);
      args[i] = &places[i];
      continue;
    }
    early[i] = evaluate(ctx, *args[i], free);
    if (!early[i] || !pushtemp(ctx, *early[i], free)) return std::nullopt;
  }
  // While the arguments are stored the callee's frame is in use: calls made meanwhile are
  // the callee's in the call graph, so that the linker keeps their frames apart from it.
  struct CallerScope {
    std::string& caller;
    std::string saved;
    ~CallerScope() { caller = saved; }
  } scope{ctx.caller, std::exchange(ctx.caller, callee.name.text)};
  std::string frame = callee.name.text + ".L";
  int inregs = args.empty() ? 0 : registerbytes(ctx, callee.name, args[0]->type);
  std::vector<std::int32_t> offsets;
  std::int32_t at = callee.name.mark == '^' || callee.name.mark == '&' ? 1 : 0;
  for (const GenNode* a : args) {
    offsets.push_back(at);
    at += bytesof(a->type);
  }
  for (std::size_t i = args.size(); i-- > (inregs ? 1u : 0u);) {
    unsigned free = kRegA | kRegX | kRegLong;
    const GenNode& arg = *args[i];
    std::optional<OperandDesc> value = early[i] ? early[i] : evaluate(ctx, arg, free);
    if (!value) return std::nullopt;
    OperandDesc place = memorydesc(arg.type.sizeclass(), frame, offsets[i], true);
    place.classword = arg.type.classword;
    // A structure passed by value is copied into the callee's frame.
    bool record = arg.type.sizeclass() == kRecord;
    std::uint8_t how = record ? std::uint8_t{kOpBlockCopy} : std::uint8_t{ir::kXAssign};
    if (!applyop(ctx, how, arg.type.sizeclass(), place, value, free, record ? bytesof(arg.type) : 0)) return std::nullopt;
  }
  // A structure result is written where the byte before the arguments points: a frame
  // temporary of the caller, which then stands for the call's value. A call of the function
  // by itself (made here once its frame is saved) has it written past the bytes that c_fpop
  // restores, which would put the saved bytes back over it (see recursion.cpp).
  std::optional<OperandDesc> record;
  if (callee.name.mark == '&' && callee.name.text == ctx.fn.text) {
    ctx.resultbytes = std::max(ctx.resultbytes, bytesof(node.type));
    record = memorydesc(kRecord, ctx.framename + "R", 0, true);
    record->classword = node.type.classword;
    ctx.codebuf += code(kLd) + "a #" + record->name + ";" + code(kSt) + "a " + frame + ";";
    ctx.codesize += 4;
  } else if (callee.name.mark == '&') {
    record = OperandDesc{};
    record->classword = node.type.classword;
    record->loc = kLocFrame;
    record->level = 1;
    record->offset = framealloc(ctx, bytesof(node.type));
    ctx.codebuf += code(kLd) + "a #" + ctx.framename + std::to_string(record->offset) + ";" + code(kSt) + "a " + frame + ";";
    ctx.codesize += 4;
  }
  if (!args.empty() || record) needzp(ctx, frame);
  unsigned free = kRegA | kRegX | kRegLong;
  if (inregs && !placefirst(ctx, early[0] ? early[0] : evaluate(ctx, *args[0], free), args[0]->type.classword, inregs))
    return std::nullopt;
  ctx.caller = scope.saved;
  // A hint for the optimizer: the register that carries nothing into the callee.
  if (!ctx.opt.no && (inregs == 0 || inregs == 1)) ctx.codebuf += hintline(inregs == 0 ? handoff::kNoA : handoff::kNoX);
  ctx.codebuf += " jsr " + callee.name.text + ";";
  ctx.fncells |= kUsesCall;
  notecall(ctx, ctx.caller, callee.name.text);
  if (!ctx.opt.nsh && ctx.caller != callee.name.text) ctx.codebuf += calledgeline(ctx.caller, callee.name.text);
  ctx.codesize += 3;
  if (record) return record;
  std::uint8_t rc = node.type.sizeclass();
  Location loc = bytesof(node.type) == 1 ? kLocA : islong(rc) ? kLocLongReg : kLocXA;
  OperandDesc result = registerdesc(rc, loc);
  result.classword = node.type.classword;
  regs &= ~registersof(result);
  return result;
}

// A branch written into the code text (the flow graph never sees it): the long form for the
// optimizer, or under -no the opposite short branch over a jmp.
void textbranch(CgContext& ctx, std::uint8_t kind, const std::string& target) {
  if (kind == kNever) return;
  const BranchKind* k = branchkind(kind);
  if (kind == kAlways) {
    ctx.codebuf += " " + longbranch(ctx, kAlways) + " " + target + ";";
    ctx.codesize += 3;
    return;
  }
  ctx.codebuf += " " + longbranch(ctx, k->longcode) + " " + target + ";";
  ctx.codesize += 5;
}

// Jumps to `target` when `node` is true (`sense`) or false (not `sense`), else goes on.
bool jumpif(CgContext& ctx, const GenNode& node, bool sense, const std::string& target) {
  if (node.op == ir::kXNot && node.operands.size() == 1) return jumpif(ctx, node.operands[0], !sense, target);
  if ((node.op == ir::kXAndAnd || node.op == ir::kXOrOr) && node.operands.size() == 2) {
    // a && b jumps when true only if both hold; when false if either fails. || is the dual.
    bool both = (node.op == ir::kXAndAnd) == sense;
    if (!both) return jumpif(ctx, node.operands[0], sense, target) && jumpif(ctx, node.operands[1], sense, target);
    std::string skip = newlabel(ctx);
    if (!jumpif(ctx, node.operands[0], !sense, skip) || !jumpif(ctx, node.operands[1], sense, target)) return false;
    ctx.codebuf += skip + ":;";
    return true;
  }
  std::uint8_t kind = relationkind(node.op);
  GenNode zero;
  zero.type = node.type;
  const GenNode* left = &node;
  const GenNode* right = &zero;
  if (kind && node.operands.size() == 2) {
    left = &node.operands[0];
    right = &node.operands[1];
  } else {
    kind = kNotEqual;
    if (node.op == ir::kXTruth && node.operands.size() == 1) left = &node.operands[0];
    zero.type = left->type;
  }
  std::uint8_t branch = comparetrees(ctx, *left, *right, kind);
  if (branch == 0) return false;
  if (!sense) branch = branch == kAlways ? std::uint8_t{kNever} : branch == kNever ? std::uint8_t{kAlways} : opposite(branchkind(branch)->longcode);
  textbranch(ctx, branch, target);
  return true;
}

// Brings `value` into the result place `target` (A, X:A or the long register).
bool place(CgContext& ctx, const OperandDesc& target, std::optional<OperandDesc> value) {
  if (!value) return false;
  if (value->loc == target.loc && value->level == 0) return true;
  unsigned all = kRegA | kRegX | kRegLong;
  return applyop(ctx, ir::kXAssign, target.sizeclass(), target, value, all).has_value();
}

// A value made by branches: a relation, !, &&, || (0 or 1) or ?: . Every register is free
// at its start, since the branches meet with only the result in hand.
std::optional<OperandDesc> branchvalue(CgContext& ctx, const GenNode& node, unsigned& regs) {
  if ((regs & (kRegA | kRegX | kRegLong)) != (kRegA | kRegX | kRegLong)) return std::nullopt;
  std::uint8_t c = node.type.sizeclass();
  OperandDesc result = registerdesc(c, bytesof(node.type) == 1 ? kLocA : islong(c) ? kLocLongReg : kLocXA);
  result.classword = node.type.classword;
  std::string otherwise = newlabel(ctx), done = newlabel(ctx);
  const GenNode& test = node.op == ir::kXCond ? node.operands[0] : node;
  if (!jumpif(ctx, test, false, otherwise)) return std::nullopt;
  if (node.op == ir::kXCond) {
    unsigned free = kRegA | kRegX | kRegLong;
    if (!place(ctx, result, evaluate(ctx, node.operands[1], free))) return std::nullopt;
    textbranch(ctx, kAlways, done);
    ctx.codebuf += otherwise + ":;";
    free = kRegA | kRegX | kRegLong;
    if (!place(ctx, result, evaluate(ctx, node.operands[2], free))) return std::nullopt;
  } else {
    OperandDesc one = constantdesc(c, 1), zero = constantdesc(c, 0);
    if (!place(ctx, result, one)) return std::nullopt;
    textbranch(ctx, kAlways, done);
    ctx.codebuf += otherwise + ":;";
    if (!place(ctx, result, zero)) return std::nullopt;
  }
  ctx.codebuf += done + ":;";
  regs &= ~registersof(result);
  return result;
}

// The text of a subtree, with the free registers and the byte-index mode, that names one
// evaluation of it within a statement's search.
void treekey(const GenNode& n, std::string& key) {
  key += std::to_string(n.op) + ',' + std::to_string(n.type.classword) + ',' + std::to_string(n.type.flags) + ',' +
         std::to_string(n.type.pointee) + ',' + std::to_string(n.type.size) + ',' + std::to_string(n.value) + ',' +
         std::to_string(n.storage) + ',' + std::to_string(n.level) + ',' + n.name.text + '\x1f' + n.name.chars + '\x1f' +
         n.name.mark + n.text + '(';
  for (const GenNode& o : n.operands) treekey(o, key);
  key += ')';
}

std::optional<OperandDesc> evaluatetree(CgContext& ctx, const GenNode& node, unsigned& regs);

}  // namespace

// A subtree's evaluation depends only on the tree, the free registers and the byte-index
// mode: one that failed is not tried again in the same search. Each failed attempt of an
// operator tries its operands in every order again, so that a deep operand that cannot be
// made with the registers a sibling holds (a field indexed by a field indexed by ..., beside
// a byte in A) would otherwise cost a power of its depth.
std::optional<OperandDesc> evaluate(CgContext& ctx, const GenNode& node, unsigned& regs) {
  if (!ctx.search.active || node.op == 0) return evaluatetree(ctx, node, regs);
  std::string key = std::to_string(regs) + (ctx.nobyteindex ? "n" : "i");
  treekey(node, key);
  if (ctx.search.failed.contains(key)) return std::nullopt;
  std::optional<OperandDesc> done = evaluatetree(ctx, node, regs);
  if (!done && !ctx.search.reported) ctx.search.failed.insert(std::move(key));
  return done;
}

namespace {

// Whether `n` assigns to a bit-field (=, op=) in a class other than the field's: the parser
// gives the assignment the class its value is used in (~(s.f = k), f(g.f = a), return s.f = k),
// while the store leaves the field's place, which the rows of that class would read as a
// whole unit or change in place.
bool assignsfield(const GenNode& n) {
  return isassignop(n.op) && n.operands.size() == 2 && isbitfield(n.operands[0].type.sizeclass()) && !isbitfield(n.type.sizeclass());
}

// The value of such an assignment: the store made in the field's class, the field read out of
// its unit (into an unsigned char or int, as the parser reads a field), then converted to the
// assignment's class.
GenNode fieldvalue(const GenNode& assign) {
  std::uint8_t to = assign.type.sizeclass();
  GenNode store = assign;
  store.type = assign.operands[0].type;
  GenNode read = converted(std::move(store), assign.operands[0].type.sizeclass() == kBits8 ? kUChar : kUInt);
  return read.type.sizeclass() == to ? read : converted(std::move(read), to);
}

std::optional<OperandDesc> evaluatetree(CgContext& ctx, const GenNode& node, unsigned& regs) {
  if (assignsfield(node)) return evaluate(ctx, fieldvalue(node), regs);
  if (node.op == 0) {
    if (node.storage != 0 && node.storage != ir::kLeafResult && node.storage != ir::kLeafSwitchValue && node.storage != ir::kLeafAutoLocal &&
        node.storage != ir::kLeafParameter)
      return registerlocal(ctx, node);
    OperandDesc d = leafdesc(node);
    if (node.storage == ir::kLeafParameter) d.offset += ctx.fnvalue;
    // The result of a function returning a structure is where the frame's first byte points.
    if (node.storage == ir::kLeafResult && node.level == 0 && ctx.fnvalue && node.type.sizeclass() == kRecord) {
      d = OperandDesc{};
      d.classword = node.type.classword;
      d.loc = kLocFrame;
      d.level = 2;
    }
    return d;
  }
  if (node.op == ir::kXConvert && node.operands.size() == 1) return convert(ctx, node, regs);
  if ((node.op == ir::kXCall || node.op == ir::kXCall0) && !node.operands.empty()) return call(ctx, node, regs);
  if (relationkind(node.op) || node.op == ir::kXNot || node.op == ir::kXTruth || node.op == ir::kXAndAnd || node.op == ir::kXOrOr ||
      (node.op == ir::kXCond && node.operands.size() == 3))
    return branchvalue(ctx, node, regs);
  if (node.op == ir::kXComma && node.operands.size() == 2) {
    unsigned free = kRegA | kRegX | kRegLong;
    if (regs != free || !evaluate(ctx, node.operands[0], free)) return std::nullopt;
    return evaluate(ctx, node.operands[1], regs);
  }
  if ((node.op == ir::kXPostInc || node.op == ir::kXPostDec) && node.operands.size() == 2) return postfix(ctx, node, regs);
  if (isassignop(node.op) && node.op != ir::kXAssign && node.operands.size() == 2) return compound(ctx, node, regs);
  if (node.op == kOpAddressOf && node.operands.size() == 1) {
    // The structure's place, one address level up: a frame temporary's address is a constant.
    std::optional<OperandDesc> value = evaluate(ctx, node.operands[0], regs);
    if (!value || value->level == 0) return std::nullopt;
    --value->level;
    value->classword = node.type.classword;
    if (value->level == 0 && value->loc == kLocHX) {
      // An address in c_h:X (a copy made through a pointer) becomes a value in X:A, to which
      // a member's offset is added.
      if (!(regs & kRegA)) return std::nullopt;
      ctx.codebuf += code(emitcode::kTxa) + ";" + code(kLd) + "x " + kHighCell + ";";
      ctx.codesize += 3;
      usecells(ctx, kUsesH);
      regs &= ~kRegA;
      value->loc = kLocXA;
    }
    return value;
  }
  if (node.op == ir::kXIndirect && node.operands.size() == 1) {
    if (auto element = byteindexed(ctx, node, regs)) return element;
    // *p: the pointer brought into c_h:X (an address constant is the object itself), and the
    // value read through it by the rows.
    std::optional<OperandDesc> p = evaluate(ctx, node.operands[0], regs);
    if (!p) return std::nullopt;
    // A pointer that is itself reached through X (**pp, q->next->v) is read into A or X:A
    // first: X is about to hold the pointer.
    if (p->level >= 1 && p->inx() && !load(ctx, *p, kAccA, regs)) return std::nullopt;
    // A number as a pointer (*(volatile unsigned char *)0x0200, a port) is the memory at that
    // absolute address.
    bool number = p->level == 0 && p->loc == kLocMemory && p->name.empty();
    if (number) {
      p->offset &= 0xFFFF;
    } else if (p->loc == kLocXA && p->level == 0) {
      ctx.codebuf += std::string(" stx ") + kHighCell + "; tax;";
      ctx.codesize += 3;
      usecells(ctx, kUsesH);
      regs |= kRegA;
      p->loc = kLocHX;
    } else if (p->loc == kLocA && p->level == 0 && bytesof(node.operands[0].type) == 2) {
      // A 16-bit pointer in A with the register cell: its high byte to c_h, its low byte to X.
      if (!(regs & kRegX)) return std::nullopt;
      ctx.codebuf += code(kLd) + "x " + kRegisterCell + ";" + code(kSt) + "x " + kHighCell + ";" + code(kTax) + ";";
      ctx.codesize += 5;
      usecells(ctx, kUsesReg | kUsesH);
      regs = (regs | kRegA) & ~kRegX;
      p->loc = kLocHX;
    } else if (p->loc == kLocA && p->level == 0 && bytesof(node.operands[0].type) == 1) {
      // A page-zero pointer computed in A: into X, which then indexes page zero.
      if (!(regs & kRegX)) return std::nullopt;
      ctx.codebuf += code(kTax) + ";";
      ctx.codesize += 2;
      regs = (regs | kRegA) & ~kRegX;
      p->loc = kLocX;
    } else if (!isaddressconst(*p) && bytesof(node.operands[0].type) == 1) {
      // A page-zero pointer: its byte into X, which indexes page zero.
      if (p->level != 1 || p->inx() || !load(ctx, *p, kAccX, regs) || p->loc != kLocX) return std::nullopt;
    } else if (!isaddressconst(*p)) {
      if (p->level != 1 || (p->loc != kLocMemory && p->loc != kLocFrame) || bytesof(node.operands[0].type) != 2) return std::nullopt;
      if (!load(ctx, *p, kAccX, regs)) return std::nullopt;
      if (p->loc != kLocHX) return std::nullopt;
    }
    ++p->level;
    p->classword = node.type.classword;
    // What a pointer to a volatile object reads is read as the object's own name is.
    if (node.type.flags & kModVolatile) p->flags |= kDescVolatile;
    return p;
  }
  if (node.op == ir::kXAsmArgs) return genasmargs(ctx, node, regs);
  if (node.op == ir::kXAsm && !node.text.empty()) {
    inlinetext(ctx, node.text);
    OperandDesc d = registerdesc(node.type.sizeclass(), bytesof(node.type) == 1 ? kLocA : kLocXA);
    return d;
  }
  if (findoperator(static_cast<std::uint8_t>(node.op)) && !node.operands.empty()) {
    std::optional<OperandDesc> done = binary(ctx, node, regs);
    if (!done) done = commafirst(ctx, node, regs);
    return node.op == ir::kXAssign ? assignedpart(ctx, node, done, regs) : done;
  }
  return std::nullopt;
}

}  // namespace

std::uint8_t comparetrees(CgContext& ctx, const GenNode& left, const GenNode& right, std::uint8_t kind) {
  SearchBudget budget(ctx, treesize(left) + treesize(right));
  // A bit-field read out of its unit: the value it holds, not the unit's byte.
  auto read = [](const GenNode& n) {
    std::uint8_t c = n.type.sizeclass();
    return isbitfield(c) ? converted(n, c == kBits8 ? kUChar : kUInt) : n;
  };
  // A bit variable beside anything but a constant is the byte 0 or 1, and so a field beside it
  // is its value (a _Bool member at bit 1 against a _Bool compared the whole byte).
  if ((left.type.sizeclass() == kBit && !isconstleaf(right)) || (right.type.sizeclass() == kBit && !isconstleaf(left))) {
    GenNode l = left.type.sizeclass() == kBit ? bitasbyte(left) : read(left);
    GenNode r = right.type.sizeclass() == kBit ? bitasbyte(right) : read(right);
    return comparetrees(ctx, l, r, kind);
  }
  unsigned regs = kRegA | kRegX | kRegLong;
  auto pair = [&] { return evaluatepair(ctx, left, right, regs, [&](OperandDesc& l, OperandDesc& r, unsigned& free) {
    RowNode cmp{l, r, 0};
    std::uint8_t branch = gencompare(ctx, cmp, kind, free);
    return branch ? std::optional<std::uint8_t>(branch) : std::nullopt;
  }); };
  std::optional<std::uint8_t> found = pair();
  if (!found && !ctx.nobyteindex) {
    // Two bytes indexed by X (t[b] > t[c]): each side's index wants X while the other holds
    // it, so they are tried again reached through pointers, as binary() does.
    ctx.nobyteindex = true;
    found = pair();
    ctx.nobyteindex = false;
  }
  if (found) return *found;
  // A bit-field that no row compares where it lies (an ordering against a constant) is read
  // out of its unit first.
  if (isbitfield(left.type.sizeclass()) || isbitfield(right.type.sizeclass())) return comparetrees(ctx, read(left), read(right), kind);
  return 0;
}

std::int32_t framealloc(CgContext& ctx, std::int32_t bytes) {
  if (ctx.tempframe != ctx.framename) {
    ctx.tempframe = ctx.framename;
    ctx.tempbase = ctx.tempdepth = ctx.framedepth;
  }
  ctx.tempdepth -= bytes;
  ctx.framedepth = std::min(ctx.framedepth, ctx.tempdepth);
  return ctx.tempdepth;
}

bool loadregister(CgContext& ctx, OperandDesc& d, unsigned set, unsigned& regs) { return load(ctx, d, set, regs); }

std::optional<OperandDesc> recordtemp(CgContext& ctx, const OperandDesc& record, const GenType& type) {
  OperandDesc temp;
  temp.classword = type.classword;
  temp.loc = kLocFrame;
  temp.level = 1;
  temp.offset = framealloc(ctx, bytesof(type));
  unsigned free = kRegA | kRegX | kRegLong;
  if (!applyop(ctx, kOpBlockCopy, kRecord, temp, record, free, bytesof(type))) return std::nullopt;
  return temp;
}

bool savetemp(CgContext& ctx, OperandDesc& d, unsigned& regs) { return pushtemp(ctx, d, regs); }

int firstargbytes(const CgContext& ctx, const GenType& first) { return registerbytes(ctx, NameText{}, first); }

bool firstargument(CgContext& ctx, const OperandDesc& first, std::uint16_t classword, int inregs) {
  return placefirst(ctx, first, classword, inregs);
}

bool genstatement(CgContext& ctx, const GenNode& tree) {
  SearchBudget budget(ctx, treesize(tree));
  if (ctx.tempframe == ctx.framename) ctx.tempdepth = ctx.tempbase;
  unsigned regs = kRegA | kRegX | kRegLong;
  ctx.unusedcopy = &tree;
  return evaluate(ctx, tree, regs).has_value();
}

}  // namespace cg05
