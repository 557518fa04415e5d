// The rules on branches and calls: retargeting, inverting and removing branches, bit-branch
// instructions for bit tests, the code generator's pseudo-instructions, tail calls, repeated
// runtime fetches, and calls through the jump table.
#include "optimizer/rules.h"
#include "optimizer/tables.h"

namespace co05 {

namespace {

int condof(const Line* line) { return branchcond(insnname(line)); }

// The condition with the two names of one condition (cc and hs, cs and lo) made one.
int samecond(int cond) {
  if (cond == 7) return 0;
  if (cond == 11) return 1;
  return cond;
}

std::string jbname(int cond) { return std::string(kInsns[static_cast<std::size_t>(insnrow("jbcc") + cond)].name); }

// The branch mnemonic a retargeted branch is written with.
std::string retargetname(const Line* line) {
  std::string_view name = insnname(line);
  if (name[0] == 'j') return std::string(name);
  if (name == "bra") return "jbr";
  return "j" + std::string(name);
}

void rename(Line* line, std::string_view name) {
  line->kind = static_cast<std::uint16_t>((line->kind & ~kIndexMask) | insnrow(name));
}


bool isjump(const Line* line) { return isbranch(line) && !(line->used & rPC); }


}  // namespace

bool ruleB1(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "B1")) return false;
  // (1) Retarget to where the label's first instruction goes.
  if (isbranch(line)) {
    Line* first = nextinsn(ctx, line->link, kNoJumps);
    bool follows = first && isbranch(first) && first->link != line->link && !isprotected(first) &&
                   (isjump(first) || (isconditional(line) && samecond(condof(first)) == samecond(condof(line))));
    if (follows) {
      // A jump that leads back to this label would only turn around.
      Line* further = nextinsn(ctx, first->link, kNoJumps);
      if (!(further && isbranch(further) && further->link == line->link)) {
        rename(line, retargetname(line));
        retarget(ctx, line, first->link);
        modified(ctx);
        return true;
      }
    }
  }
  // (2) A jump to a return is that return.
  if (isjump(line) && retryphase(ctx)) {
    Line* first = nextinsn(ctx, line->link, kNoJumps);
    if (first && isreturn(first)) {
      // The debug lines that mark the function's exit go with the return.
      std::vector<std::string> quits;
      for (Line* p = first->prev; p && (p->kind & kText) && p->text.starts_with("\t.dquit"); p = p->prev)
        quits.insert(quits.begin(), p->text);
      Line* at = line->prev;
      for (const std::string& text : quits) at = newline(ctx, text, at, false);
      line = replaceline(ctx, line, insntext(insnname(first)));
      return true;
    }
  }
  if (!isconditional(line)) return false;
  Line* next = nextline(line);
  // (3) Two conditional branches on the same flags.
  if (isconditional(next) && !isprotected(next) && next->used == line->used && condof(next) >= 0 && condof(line) >= 0) {
    int a = samecond(condof(line)), b = samecond(condof(next));
    if (a == b) {
      destroy(ctx, next);
      return true;
    }
    if (samecond(kOpposite[condof(line)]) == b) {
      if (next->link == line->link) {
        line = destroy(ctx, line);
        rename(next, "jbr");
        next->used = 0;
        return true;
      }
      rename(next, "jbr");
      next->used = 0;
      return true;
    }
  }
  // (3) By other flags: a beq after a branch whose fall-through already rules Z out.
  if (isconditional(next) && !isprotected(next) && (ismnemonic(next, "beq") || ismnemonic(next, "jbeq"))) {
    int cond = samecond(condof(line));
    Line* setter = previnsn(line);
    std::string_view by = setter ? insnname(setter) : std::string_view();
    bool compare = by == "cmp" || by == "cpx" || by == "sub";
    bool nz = setter && !callslike(setter) && (setter->set & (fN | fZ)) == (fN | fZ);
    // bls falls through with C and Z clear; bpl with N set, so not zero; bhs with C set,
    // which after a compare means below, so not equal.
    if (cond == 12 || (cond == 17 && nz) || (cond == 0 && compare)) {
      destroy(ctx, next);
      return true;
    }
  }
  // (4) A conditional branch around a jump.
  if (isjump(next)) {
    if (next->link == line->link) {
      line = destroy(ctx, line);
      return true;
    }
    if (!isprotected(next) && nextline(next) == line->link && condof(line) >= 0) {
      Line* made = newline(ctx, insntext(jbname(kOpposite[condof(line)]), next->text), next, false);
      destroy(ctx, next);
      const char* id = ctx.ruleid;
      delline(ctx, line);
      ctx.ruleid = id;
      line = made;
      return true;
    }
  }
  return false;
}

bool ruleB2(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "B2")) return false;
  Line* next = nextline(line);
  if (isinsn(next) && !isprotected(next)) {
    destroy(ctx, next);
    return true;
  }
  if (!islabel(next)) return false;
  while (islabel(next)) next = nextline(next);
  if (!isinsn(next) || (next->used & kFlags) || next == line) return false;
  bool twin = isreturn(line) ? sameinsn(next, line)
                             : (next->set & (eBranch | eEnd)) && !(next->used & rPC) && !isreturn(next) && next->text == line->text;
  if (!twin) return false;
  line = destroy(ctx, line);
  return true;
}

// The register whose value set Z in the instruction just before a branch, or 0.
std::uint16_t zsource(const Line* before) {
  if (!before || callslike(before)) return 0;
  std::string_view name = insnname(before);
  if ((name == "cmp" || name == "cpx") && immvalue(before->text).value_or(1) == 0) return static_cast<std::uint16_t>(regof(before));
  if (name == "cmp" || name == "cpx" || name == "bit") return 0;
  if ((name == "sta" || name == "stx") && !(before->set & eRmw)) return name == "sta" ? rA : rX;
  std::uint16_t reg = before->set & (rA | rX);
  if ((reg == rA || reg == rX) && (before->set & fZ)) return reg;
  return 0;
}

// Z0: a branch on Z after a clear is known; on the path where the register is zero, a clear
// of it is needless.
bool ruleZ0(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "Z0") || !isconditional(line)) return false;
  std::string_view name = insnname(line);
  bool eq = name == "beq" || name == "jbeq";
  if (!eq && name != "bne" && name != "jbne") return false;
  Line* before = previnsn(line);
  if (before && (ismnemonic(before, "clra") || ismnemonic(before, "clrx"))) {
    if (eq) {
      rename(line, "jbr");
      line->used = 0;
      modified(ctx);
    } else {
      line = destroy(ctx, line);
    }
    return true;
  }
  std::uint16_t reg = zsource(before);
  if (!reg) return false;
  Line* start = line;
  if (eq) {
    Line* label = line->link;
    if (!onlyentry(label)) return false;
    start = label;
  }
  const char* clear = reg == rA ? "clra" : "clrx";
  for (Line* p = start->next; p && !islabel(p); p = p->next) {
    if (!isinsn(p)) continue;
    if (ismnemonic(p, clear) && !isprotected(p) && deadafter(ctx, p, fN | fZ)) {
      destroy(ctx, p);
      return true;
    }
    if ((p->set & (reg | eEnd)) || isbranch(p) || callslike(p)) return false;
  }
  return false;
}

// T5: a test of a cleared register before a branch on Z.
bool ruleT5(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "T5") || ismnemonic(line, "tst")) return false;
  Line* before = previnsn(line);
  std::string clear = ismnemonic(line, "tsta") ? "clra" : "clrx";
  Line* next = nextline(line);
  if (before && ismnemonic(before, clear) && isconditional(next) && !isprotected(next) && (next->used & kFlags) == fZ) {
    std::string_view name = insnname(next);
    if (name == "beq" || name == "jbeq") {
      rename(next, "jbr");
      next->used = 0;
      return true;
    }
    destroy(ctx, next);
    return true;
  }
  if (deadafter(ctx, line, kFlags)) {
    line = destroy(ctx, line);
    return true;
  }
  return false;
}

// T5b: btst n,M and a branch on C become one bit branch.
bool ruleT5b(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "T5")) return false;
  Line* btst = line;
  Line* branch = nullptr;
  if (ismnemonic(line, "btst")) {
    branch = nextline(line);
  } else {
    btst = previnsn(line);
    if (!btst || !ismnemonic(btst, "btst") || !isprotected(btst) || nextline(btst) != line) return false;
    branch = line;
  }
  if (!isconditional(branch) || isprotected(branch) || (branch->used & kFlags) != fC) return false;
  int cond = samecond(condof(branch));
  const char* op = cond == 0 ? "brclr" : cond == 1 ? "brset" : nullptr;
  if (!op) return false;
  Line* made = newline(ctx, insntext(op, btst->text + "," + branch->text), branch, true);
  destroy(ctx, branch);
  const char* id = ctx.ruleid;
  delline(ctx, btst);
  ctx.ruleid = id;
  line = made;
  return true;
}

// B0: lda M; and #bit; beq/bne becomes one bit branch on a page-zero byte.
bool ruleB0(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "B0")) return false;
  auto mask = immvalue(line->text);
  if (!mask || *mask <= 0 || *mask > 255 || (*mask & (*mask - 1))) return false;
  int bit = 0;
  while (!((*mask >> bit) & 1)) ++bit;
  Line* load = previnsn(line);
  Line* next = nextline(line);
  Line* compare = nullptr;
  if (next && ismnemonic(next, "cmp") && immvalue(next->text) == mask) {
    compare = next;
    next = nextline(next);
  }
  if (!isconditional(next) || isprotected(next)) return false;
  std::string_view name = insnname(next);
  bool eq = name == "beq" || name == "jbeq";
  if (!eq && name != "bne" && name != "jbne") return false;
  if (compare && isprotected(compare)) return false;
  auto secondform = [&]() {
    // and #m; cmp #m; beq L is and #m; bne L: Z of the compare is the opposite of the and's.
    if (!compare || ismnemonic(line, "bit")) return false;
    std::uint16_t others = static_cast<std::uint16_t>(kFlags & ~fZ);
    if (!isdead(ctx, next->next, others) || !isdead(ctx, next->link->next, others)) return false;
    destroy(ctx, compare);
    rename(next, eq ? "jbne" : "jbeq");
    return true;
  };
  if (!load || !ismnemonic(load, "lda") || isprotected(load)) return secondform();
  std::string_view operand = load->text;
  std::string_view base = operand.substr(0, operand.find_first_of("+-"));
  bool direct = !(load->used & rX) && !operand.empty() && operand[0] != '#' &&
                (isbytenumber(base) || ctx.zeropage.count(base));
  // The bit branch leaves N and Z as they were before the load and sets C: on both ways the
  // flags, like A, must be dead.
  std::uint16_t lost = rA | fN | fZ | fC;
  if (!direct || !isdead(ctx, next->next, lost) || !isdead(ctx, next->link->next, lost)) return secondform();
  bool set = eq == static_cast<bool>(compare);  // bne without compare: the bit is set
  Line* made = newline(ctx, insntext(set ? "brset" : "brclr", std::to_string(bit) + "," + std::string(operand) + "," + next->text), next, true);
  for (Line* p : {load, compare, next})
    if (p) destroy(ctx, p);
  const char* id = ctx.ruleid;
  delline(ctx, line);
  ctx.ruleid = id;
  line = made;
  return true;
}

// B7: a bit branch right after the bit was written knows its outcome.
bool ruleB7(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "B7")) return false;
  Line* next = nextline(line);
  if (!isinsn(next) || isprotected(next) || !(ismnemonic(next, "brset") || ismnemonic(next, "brclr"))) return false;
  std::string_view a = line->text, b = next->text;
  std::size_t comma = b.rfind(',');
  if (comma == std::string_view::npos || b.substr(0, comma) != a) return false;
  bool taken = ismnemonic(line, "bset") == ismnemonic(next, "brset");
  // The bit branch sets C to the bit; the branch or the fall-through left in its place does not.
  if (!isdead(ctx, taken ? next->link : next->next, fC)) return false;
  if (taken) {
    Line* made = newline(ctx, insntext("bra", b.substr(comma + 1)), next, true);
    const char* id = ctx.ruleid;
    delline(ctx, next);
    ctx.ruleid = id;
    (void)made;
  } else {
    destroy(ctx, next);
  }
  return true;
}

// B5: sci and scm before a branch on C test the interrupt pin or mask.
bool ruleB5(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "B5")) return false;
  Line* next = nextline(line);
  if (!isconditional(next) || isprotected(next) || (next->used & kFlags) != fC) return false;
  int cond = samecond(condof(next));
  bool sci = ismnemonic(line, "sci");
  const char* name = cond == 0 ? (sci ? "bil" : "bmc") : (sci ? "bih" : "bms");
  Line* made = newline(ctx, insntext(name, next->text), next, true);
  const char* id = ctx.ruleid;
  delline(ctx, next);
  delline(ctx, line);
  ctx.ruleid = id;
  line = made;
  return true;
}

// J2: a call directly followed by a return is a jump.
bool ruleJ2(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "J2") || !retryphase(ctx)) return false;
  Line* call = previnsn(line);
  if (!call || !iscall(call) || isprotected(call) || (call->kind & kBareCall) || (call->used & rSP) || !(call->set & kFlags))
    return false;
  if (!ismnemonic(call, "jsr")) return false;
  // A return where a function's end record stands is where the debugger sees the function
  // left: it stays a return.
  for (const Line* p = call->next; p != line; p = p->next)
    if (p->text.find(".dendfn") != std::string::npos) return false;
  Line* jump = newline(ctx, insntext("jmp", call->text), line, false);
  jump->set = eEnd | rPC | rA | rX;
  // The jump still passes the call's arguments: what the call read stays live up to it.
  jump->used |= static_cast<std::uint16_t>(call->used & ~rSP);
  const char* id = ctx.ruleid;
  delline(ctx, call);
  ctx.ruleid = id;
  line = destroy(ctx, line);
  line = jump;
  return true;
}

// J0: a runtime fetch repeated with the same pointer, nothing having changed memory between.
bool ruleJ0(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "J0") || (line->kind & kBareCall) || !line->text.starts_with("c_get")) return false;
  // The previous call on the only path back.
  Line* earlier = nullptr;
  for (Line* p = prevflow(ctx, line, false); p; p = prevflow(ctx, p, false))
    if (callslike(p)) {
      earlier = p;
      break;
    }
  if (!earlier || !sameinsn(earlier, line)) return false;
  // The preparations, compared pairwise backward until X and c_h are both set and every
  // register they read is set within them: the two then give the same pointer (the first
  // call, for one, leaves its result in A and X, which the second preparation must not read).
  std::vector<Line*> prep;
  Line* a = line;
  Line* b = earlier;
  std::uint16_t needed = rX | eStoreCh;
  std::uint16_t inputs = 0;
  while (needed || inputs) {
    a = previnsn(a);
    b = previnsn(b);
    if (!a || !b || !sameinsn(a, b) || isprotected(a) || callslike(a)) return false;
    if ((a->set & (eRmw | eBranch | eEnd)) || ((a->set & eStore) && !(a->set & eStoreCh))) return false;
    prep.push_back(a);
    needed &= static_cast<std::uint16_t>(~(a->set & (rX | eStoreCh)));
    inputs = static_cast<std::uint16_t>((inputs & ~a->set) | (a->used & (rA | rX)));
  }
  // Between the two: nothing that may change the fetched object, the pointer or the result.
  bool achanged = false;
  for (Line* p = earlier->next; p != a; p = p->next) {
    if (!p || islabel(p)) return false;
    if (!isinsn(p)) continue;
    if (callslike(p) || (p->set & (rX | eStoreCh | eStore | eRmw | eBranch | eEnd))) return false;
    if (p->set & rA) achanged = true;
  }
  bool getl = line->text == "c_getl";
  bool dropcall = getl || !achanged;
  if (!dropcall && line->text == "c_getw") return false;
  if (dropcall && !deadafter(ctx, line, kFlags)) return false;
  for (Line* p : prep) destroy(ctx, p);
  if (dropcall) line = destroy(ctx, line);
  return true;
}

// J1: calls and jumps through the entries of the table file.
bool ruleJ1(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "J1") || ctx.table.empty() || (line->kind & kBareCall)) return false;
  if (!(line->text.starts_with("_") || line->text.starts_with("c_"))) return false;
  if (ctx.ownnames.count(line->text)) return false;  // a static function of the unit
  for (TableEntry& entry : ctx.table)
    if (entry.target == line->text) {
      line->text = entry.label;
      entry.used = true;
      break;
    }
  return false;
}

// S4: a compare whose two ways both start by subtracting the same operand subtracts at once.
bool ruleS4(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "S4") || !ismnemonic(line, "cmp")) return false;
  Line* branch = nextline(line);
  if (!isconditional(branch) || isprotected(branch) || (branch->set & fC)) return false;
  Line* label = branch->link;
  if (!onlyentry(label)) return false;
  Line* fall = nextline(branch);
  Line* target = nextline(label);
  auto issub = [&](Line* p) { return isinsn(p) && ismnemonic(p, "sub") && p->text == line->text && !isprotected(p); };
  bool onfall = issub(fall), ontarget = issub(target);
  if (!onfall && !ontarget) return false;
  if (!onfall && !isdead(ctx, branch->next, rA)) return false;
  if (!ontarget && !isdead(ctx, label->next, rA)) return false;
  Line* made = replaceline(ctx, line, insntext("sub", line->text));
  ctx.modifications -= 1;
  if (onfall) destroy(ctx, fall);
  if (ontarget) destroy(ctx, target);
  line = made;
  return true;
}

}  // namespace co05
