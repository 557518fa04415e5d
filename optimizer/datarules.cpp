// The rules on data operations: loads, stores, compares, clears, logical operations, register
// transfers and tests. Each rule judges its surroundings only through the flow walks.
#include <algorithm>

#include "optimizer/rules.h"
#include "optimizer/tables.h"

namespace co05 {

namespace {

constexpr std::uint16_t kNZ = fN | fZ;

std::uint16_t loadreg(const Line* line) { return insnname(line) == "ldx" || insnname(line) == "stx" ? rX : rA; }

bool isimm(const Line* line) { return !line->text.empty() && line->text[0] == '#'; }



// The instruction just after, without passing a label or following a jump.
Line* following(OptContext& ctx, Line* line) { return nextinsn(ctx, line, kStopAtLabel | kNoJumps); }

std::string imm(long value) { return "#" + std::to_string(value); }

bool isstoreof(const Line* line, std::uint16_t reg) {
  return isinsn(line) && (line->set & eStore) && (line->used & reg) && (ismnemonic(line, "sta") || ismnemonic(line, "stx"));
}


}  // namespace

// L1: a load of a dead register, or of a value the register already holds on every path.
bool ruleL1(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "L1")) return false;
  std::uint16_t reg = loadreg(line);
  std::uint16_t flags = line->set & kFlags;
  if (deadafter(ctx, line, reg | flags)) {
    line = destroy(ctx, line);
    return true;
  }
  if (line->used & reg) return false;
  std::string_view operand = line->text;
  bool memory = !isimm(line);
  bool byindex = line->used & rX;
  bool needflags = !deadafter(ctx, line, flags);
  const char* store = reg == rA ? "sta" : "stx";
  std::vector<Line*> tests, deadwriters;  // tst lines that can load instead; writers nobody reads
  // Paths that part at a label and meet again further back share their lines: each is noted once.
  auto note = [](std::vector<Line*>& lines, Line* p) {
    if (std::find(lines.begin(), lines.end(), p) == lines.end()) lines.push_back(p);
  };
  bool ok = allpathsback(ctx, line->prev, [&](Line* p, unsigned& flagswritten) {
    if (sameinsn(p, line) || (ismnemonic(p, store) && p->text == operand && !isprotected(p)))
      return needflags && flagswritten ? Back::fail : Back::found;
    if (memory && ismnemonic(p, "tst") && p->text == operand && !isprotected(p) && !flagswritten &&
        deadafter(ctx, p, reg)) {
      note(tests, p);
      return Back::found;
    }
    if (p->set & reg) {
      // A write of the register that nothing reads before this load goes instead.
      bool plain = !(p->set & ~(rA | rX | kFlags)) && !(p->set & otherreg(reg)) && !isprotected(p) && !callslike(p);
      if (plain && deadafter(ctx, p, reg | (p->set & kFlags))) {
        note(deadwriters, p);
        return Back::more;
      }
      return Back::fail;
    }
    if (byindex && (p->set & rX)) return Back::fail;
    if (memory) {
      // Whatever may change the location ends the search: a store, read-modify-write or bit
      // operation on it, a store through X, or a call.
      if (touches(ctx, p, operand) && (p->set & (eStore | eRmw))) return Back::fail;
      if (callslike(p)) return Back::fail;
      if ((p->set & (eStore | eRmw)) && (indexed(p) || byindex)) return Back::fail;
    }
    if (p->set & flags) flagswritten = 1;
    return Back::more;
  });
  if (!ok) return false;
  if (!deadwriters.empty()) {
    for (Line* p : deadwriters) destroy(ctx, p);
    return true;  // the load goes in the next round, its way back now clear
  }
  for (Line* p : tests) replaceline(ctx, p, insntext(reg == rA ? "lda" : "ldx", operand));
  line = destroy(ctx, line);
  return true;
}

// L0: cheaper forms of immediate loads.
bool ruleL0(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "L0")) return false;
  std::uint16_t reg = loadreg(line);
  const char r = reg == rA ? 'a' : 'x';
  auto value = immvalue(line->text);
  if (value && (*value & 255) == 0) {
    line = replaceline(ctx, line, insntext(std::string("clr") + r));
    return true;
  }
  if (!value) {
    Line* before = previnsn(line);
    if (before && ismnemonic(before, "clr") && before->text == line->text && !isprotected(before) && !(line->used & rX)) {
      Line* clear = replaceline(ctx, before, insntext(std::string("clr") + r));
      newline(ctx, insntext(reg == rA ? "sta" : "stx", line->text), clear, false);
      const char* id = ctx.ruleid;
      line = delline(ctx, line);
      ctx.ruleid = id;
      return true;
    }
    return false;
  }
  Line* next = following(ctx, line);
  if (next && (ismnemonic(next, "beq") || ismnemonic(next, "jbeq")) && !isprotected(next) && (*value & 255) != 0) {
    destroy(ctx, next);
    return true;
  }
  // Back to the last writer of the register, counting increments and decrements.
  long delta = 0;
  bool flagsbetween = false;
  for (Line* p = prevflow(ctx, line, false); p; p = prevflow(ctx, p, false)) {
    if (!(p->set & reg)) {
      if (p->set & kNZ) flagsbetween = true;
      continue;
    }
    std::string_view name = insnname(p);
    if (name == std::string("inc") + r) {
      ++delta;
      continue;
    }
    if (name == std::string("dec") + r) {
      --delta;
      continue;
    }
    long now = 0;
    if (name == std::string("clr") + r) {
      now = 0;
    } else if (name == (reg == rA ? "lda" : "ldx") && immvalue(p->text)) {
      now = *immvalue(p->text);
    } else {
      return false;
    }
    now = ((now & 255) + delta) & 255;
    long wanted = *value & 255;
    long diff = (wanted - now) & 255;
    if (diff == 0) {
      if (flagsbetween && !deadafter(ctx, line, kNZ)) return false;
      line = destroy(ctx, line);
      return true;
    }
    if (diff == 1 || diff == 255) {
      line = replaceline(ctx, line, insntext(std::string(diff == 1 ? "inc" : "dec") + r));
      return true;
    }
    if (wanted == ((now * 2) & 255) && now != 0 && deadafter(ctx, line, fC)) {
      line = replaceline(ctx, line, insntext(std::string("lsl") + r));
      return true;
    }
    return false;
  }
  return false;
}

// L2: a value spilled to a c_reg cell and reloaded only to be stored is stored at once.
bool ruleL2(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "L2") || !ismnemonic(line, "lda") || !line->text.starts_with("c_reg")) return false;
  Line* store = following(ctx, line);
  if (!store || !isstoreof(store, rA) || isprotected(store) || store->text == line->text) return false;
  if (!deadafter(ctx, store, rA | kFlags)) return false;
  std::string_view cell = line->text;
  std::uint16_t index = store->used & rX;
  Line* spill = nullptr;
  for (Line* p = prevflow(ctx, line, false); p; p = prevflow(ctx, p, false)) {
    if (isstoreof(p, rA) && p->text == cell) {
      spill = p;
      break;
    }
    if ((p->set & rSP) || (index && (p->set & rX)) || isconditional(p) || touches(ctx, p, store->text) || touches(ctx, p, cell) ||
        indexed(p))
      return false;
    if (callslike(p) && (p->used & rA) && (p->text.starts_with("c_i") || p->text.starts_with("c_u"))) return false;
    if (callslike(p) || (indexed(p) && (p->set & (eStore | eRmw)))) return false;
  }
  if (!spill || isprotected(spill) || spill->prev == nullptr) return false;
  // The cell must not be read again later without being written first.
  for (Line* p = store->next; p; p = p->next) {
    if (!isinsn(p) || !touches(ctx, p, cell)) continue;
    if (isstoreof(p, rA) || isstoreof(p, rX)) break;
    return false;
  }
  moveafter(ctx, store, spill);
  modified(ctx);
  destroy(ctx, spill);
  line = destroy(ctx, line);
  return true;
}

// L3: a register that holds the value of a cell serves the next load of the other register,
// and makes a repeated store of it needless.
bool ruleL3(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "L3") || !retryphase(ctx)) return false;
  std::uint16_t reg = loadreg(line);
  std::uint16_t other = otherreg(reg);
  std::string_view cell = line->text;
  bool memory = !isimm(line);
  if (memory && (line->used & rX)) return false;  // the cell moves with X
  for (Line* p = line->next; p && !islabel(p); p = p->next) {
    if (!isinsn(p)) continue;
    if (isbranch(p) && !isconditional(p)) return false;
    if (p->set & eEnd) return false;
    bool load = ismnemonic(p, other == rA ? "lda" : "ldx") && p->text == cell;
    bool restore = isstoreof(p, reg) && p->text == cell && memory;
    if ((load || restore) && !isprotected(p)) {
      if (load && deadafter(ctx, p, kFlags)) {
        replaceline(ctx, p, insntext(reg == rA ? "tax" : "txa"));
        return true;
      }
      if (restore) {
        if (deadafter(ctx, p, kFlags))
          destroy(ctx, p);
        else
          replaceline(ctx, p, insntext(reg == rA ? "tsta" : "tstx"));
        return true;
      }
    }
    if (p->set & reg) return false;
    if (load) return false;
    if (memory && ((touches(ctx, p, cell) && (p->set & (eStore | eRmw))) || callslike(p) || (indexed(p) && (p->set & (eStore | eRmw)))))
      return false;
  }
  return false;
}

// S2: a store that the same store overwrites before anything reads the location.
bool ruleS2(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "S2")) return false;
  std::string_view operand = line->text;
  std::uint16_t reg = loadreg(line);
  bool byindex = line->used & rX;
  bool local = operand.find(".L") != std::string_view::npos && !byindex;
  Line* branch = nullptr;  // the one conditional branch passed
  bool regchanged = false;
  auto dead = [&]() {
    if (deadafter(ctx, line, line->set & kFlags)) {
      line = destroy(ctx, line);
    } else {
      line = replaceline(ctx, line, insntext(reg == rA ? "tsta" : "tstx"));
    }
    return true;
  };
  for (Line* p = nextinsn(ctx, line, 0); p; p = nextinsn(ctx, p, 0)) {
    if (sameinsn(p, line)) {
      if (!branch) return dead();
      // Both ways must store: the second store moves behind the branch's label.
      Line* label = branch->link;
      if (regchanged || isprotected(p) || label->refs.size() != 1 || outsideentry(label) || nextline(p) != label) return false;
      moveafter(ctx, p, label);
      return dead();
    }
    // A return ends the frame's life, but only on the way walked: past a conditional branch
    // the other way may still read the cell.
    if (local && isreturn(p)) return branch ? false : dead();
    if (touches(ctx, p, operand) || callslike(p) || (p->set & eEnd) || indexed(p)) return false;
    if (byindex && (p->set & rX)) return false;
    if (isconditional(p)) {
      if (branch) return false;
      branch = p;
    }
    if (p->set & reg) regchanged = true;
  }
  return false;
}

// S1: stx c_reg after lda N; ldx M goes through A.
bool ruleS1(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "S1") || !ismnemonic(line, "stx") || !line->text.starts_with("c_reg")) return false;
  Line* ldx = previnsn(line);
  Line* lda = ldx ? previnsn(ldx) : nullptr;
  if (!ldx || !lda || !ismnemonic(ldx, "ldx") || !ismnemonic(lda, "lda") || isprotected(ldx) || isprotected(lda)) return false;
  if ((ldx->used & rX) || lda->text == line->text || !deadafter(ctx, line, rX | kFlags)) return false;
  std::string m = ldx->text, n = lda->text;
  Line* first = replaceline(ctx, lda, insntext("lda", m));
  Line* second = replaceline(ctx, ldx, insntext("sta", line->text));
  (void)first;
  Line* third = replaceline(ctx, line, insntext("lda", n));
  ctx.modifications -= 1;  // three lines rewritten for two removed: two modifications
  line = third;
  (void)second;
  return true;
}

// C1: the same compare again before anything changes the register or the flags.
bool ruleC1(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "C1")) return false;
  std::uint16_t reg = static_cast<std::uint16_t>(regof(line));
  for (Line* p = line->next; p && !islabel(p); p = p->next) {
    if (!isinsn(p)) continue;
    if (sameinsn(p, line) && !isprotected(p)) {
      destroy(ctx, p);
      return true;
    }
    if ((p->set & (reg | kFlags | eStore | eRmw | eEnd)) || (isbranch(p) && !isconditional(p)) || callslike(p)) return false;
  }
  return false;
}

// C2: a compare with 0 after an instruction that left the flags of the register.
bool ruleC2(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "C2") || !isimm(line) || immvalue(line->text).value_or(1) != 0) return false;
  std::uint16_t reg = static_cast<std::uint16_t>(regof(line));
  Line* next = following(ctx, line);
  Line* before = previnsn(line);
  // The flags read after the compare, by the next instruction or by a later one that the
  // next leaves them to (cmp #0; clrx; blo: the blo reads the compare's C).
  std::uint16_t reads = next ? next->used & kFlags : 0;
  for (std::uint16_t flag : {fC, fH, fN, fZ})
    if (next && !(reads & flag) && !deadafter(ctx, line, flag)) reads |= flag;
  if (next && before && !(reads & (fC | fH)) && (before->set & reads) == reads &&
      (!(reads & kNZ) || (before->set & reg) || isstoreof(before, reg)) && !callslike(before)) {
    line = destroy(ctx, line);
    return true;
  }
  if (next && (reads & fC)) return false;
  line = replaceline(ctx, line, insntext(reg == rA ? "tsta" : "tstx"));
  return true;
}

// C3: a compare with 1 or -1 whose register is dead after the test becomes a decrement or an
// increment.
bool ruleC3(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "C3") || !retryphase(ctx)) return false;
  auto value = immvalue(line->text);
  if (!value || ((*value & 255) != 1 && (*value & 255) != 255)) return false;
  std::uint16_t reg = static_cast<std::uint16_t>(regof(line));
  Line* next = following(ctx, line);
  // The register and C are judged dead from the compare on, through every way the next
  // instruction goes (a jump's way too, not the lines written after it).
  if (!next || (next->used & (fC | fH | reg)) || !deadafter(ctx, line, reg | fC)) return false;
  const char r = reg == rA ? 'a' : 'x';
  line = replaceline(ctx, line, insntext(std::string((*value & 255) == 1 ? "dec" : "inc") + r));
  return true;
}

// C0: a clear that is repeated, or whose value is better made by the instruction that uses it.
bool ruleC0(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "C0")) return false;
  std::uint16_t reg = static_cast<std::uint16_t>(regof(line));
  Line* next = following(ctx, line);
  // The flags are judged on the path walked, which may jump back over the clear itself.
  bool flagsbetween = false;
  for (Line* p = prevflow(ctx, line, false); p; p = prevflow(ctx, p, false)) {
    if (!(p->set & reg)) {
      if (p->set & kNZ) flagsbetween = true;
      continue;
    }
    if (sameinsn(p, line) && next && !(next->used & kFlags)) {
      if (!flagsbetween || deadafter(ctx, line, kNZ)) {
        line = destroy(ctx, line);
        return true;
      }
    }
    break;
  }
  if (deadafter(ctx, line, reg | kNZ)) {
    line = destroy(ctx, line);
    return true;
  }
  // Forward to the first reader of the register or of N and Z.
  bool label = false;
  Line* reader = nullptr;
  std::uint16_t watched = reg | kNZ;  // what of the clear is still to be read
  for (Line* p = line->next; p; p = p->next) {
    if (islabel(p)) {
      label = true;
      continue;
    }
    if (!isinsn(p)) continue;
    if (p->used & watched) {
      reader = p;
      break;
    }
    watched &= static_cast<std::uint16_t>(~p->set);
    if (!(watched & reg) || (p->set & eEnd) || callslike(p)) return false;
    if (isbranch(p)) {
      if (isconditional(p) && isdead(ctx, p->link->next, reg | kNZ)) continue;
      // Another way into the label (a second jump or the line above) may bring another value.
      if (isconditional(p) || !onlyentry(p->link)) return false;
      if (p->link->kind & kMark1) return false;
      setmark(ctx, p->link, kMark1);
      p = p->link;
    }
  }
  // A label on the way lets other paths in, on which the register need not be clear.
  if (!reader || isprotected(reader) || label) return false;
  if (reg == rA && ismnemonic(reader, "ora")) {
    replaceline(ctx, reader, insntext("lda", reader->text));
    ctx.modifications -= 1;
    line = destroy(ctx, line);
    return true;
  }
  if ((ismnemonic(reader, reg == rA ? "tax" : "txa")) && deadafter(ctx, reader, kNZ)) {
    replaceline(ctx, reader, insntext(reg == rA ? "clrx" : "clra"));
    return true;
  }
  if (reg == rA && isstoreof(reader, rA) && !(reader->used & rX) && deadafter(ctx, reader, rA | kNZ)) {
    std::string_view cell = reader->text;
    if (isbytenumber(cell) || cell.starts_with("c_")) {
      replaceline(ctx, reader, insntext("clr", cell));
      ctx.modifications -= 1;
      line = destroy(ctx, line);
      return true;
    }
  }
  return false;
}

// A0: and with constants.
bool ruleA0(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "A0")) return false;
  auto value = immvalue(line->text);
  if (!value) return false;
  long a = *value & 255;
  if (a == 0) {
    Line* before = previnsn(line);
    if (before && ismnemonic(before, "lda") && !isprotected(before)) destroy(ctx, before);
    line = replaceline(ctx, line, insntext("clra"));
    return true;
  }
  if (a == 255) {
    if (deadafter(ctx, line, kNZ)) {
      line = destroy(ctx, line);
    } else {
      line = replaceline(ctx, line, insntext("tsta"));
    }
    return true;
  }
  Line* next = following(ctx, line);
  if (!next || isprotected(next)) return false;
  auto b = immvalue(next->text);
  if (b && ismnemonic(next, "and")) {
    replaceline(ctx, next, insntext("and", imm(a & (*b & 255))));
    ctx.modifications -= 1;
    line = destroy(ctx, line);
    return true;
  }
  if (b && ismnemonic(next, "ora")) {
    long bb = *b & 255;
    if ((a & ~bb) == 0) {  // a inside b: the result is b
      replaceline(ctx, next, insntext("lda", imm(bb)));
      line = destroy(ctx, line);
      return true;
    }
    if ((a | bb) == 255) {  // the bits the and clears, the ora sets
      line = destroy(ctx, line);
      return true;
    }
  }
  if (b && ismnemonic(next, "eor")) {
    Line* last = following(ctx, next);
    auto c = last ? immvalue(last->text) : std::nullopt;
    if (c && ismnemonic(last, "and") && ((*c & 255) & ~a) == 0) {  // the later and clears more
      line = destroy(ctx, line);
      return true;
    }
  }
  return false;
}

// O0: ora with constants.
bool ruleO0(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "O0")) return false;
  auto value = immvalue(line->text);
  if (!value) return false;
  long a = *value & 255;
  if (a == 0) {
    if (deadafter(ctx, line, kNZ))
      line = destroy(ctx, line);
    else
      line = replaceline(ctx, line, insntext("tsta"));
    return true;
  }
  Line* next = following(ctx, line);
  if (!next || isprotected(next) || next->prev != line) return false;
  auto b = immvalue(next->text);
  if (!b) return false;
  long bb = *b & 255;
  if (ismnemonic(next, "ora")) {
    replaceline(ctx, next, insntext("ora", imm(a | bb)));
    ctx.modifications -= 1;
    line = destroy(ctx, line);
    return true;
  }
  if (ismnemonic(next, "and")) {
    if ((bb & ~a) == 0) {  // b inside a: the result is b
      replaceline(ctx, next, insntext("lda", imm(bb)));
      line = destroy(ctx, line);
      return true;
    }
    if ((a & bb) == 0) {
      line = destroy(ctx, line);
      return true;
    }
    if ((a & ~bb) == 0) {  // a inside b: (A | a) & b is (A & b) | a
      moveafter(ctx, next, line->prev);
      modified(ctx);
      line = next;
      return true;
    }
  }
  return false;
}

// E0: eor with constants. coma also sets C, so C must be dead.
bool ruleE0(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "E0")) return false;
  auto value = immvalue(line->text);
  if (!value) return false;
  long a = *value & 255;
  if (a == 255 && deadafter(ctx, line, fC)) {
    line = replaceline(ctx, line, insntext("coma"));
    return true;
  }
  if (a == 0) {
    if (deadafter(ctx, line, kNZ))
      line = destroy(ctx, line);
    else
      line = replaceline(ctx, line, insntext("tsta"));
    return true;
  }
  return false;
}

// M1: sta M; lda N; op M becomes sta M; op N.
bool ruleM1(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "M1") || isimm(line)) return false;
  Line* load = previnsn(line);
  Line* store = load ? previnsn(load) : nullptr;
  if (!store || !ismnemonic(load, "lda") || !ismnemonic(store, "sta") || isprotected(load)) return false;
  if (store->text != line->text || (line->used & rX) || (load->used & rX)) return false;
  line->text = load->text;
  destroy(ctx, load);
  return true;
}

// M0: clr M twice; a store then a read-modify-write of the same cell done in the register.
bool ruleM0(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "M0")) return false;
  Line* next = line->next;
  while (next && (next->kind & kText)) next = next->next;
  if (ismnemonic(line, "clr") && next && sameinsn(next, line)) {
    line = destroy(ctx, line);
    return true;
  }
  Line* store = previnsn(line);
  if (!store || !(ismnemonic(store, "sta") || ismnemonic(store, "stx")) || store->text != line->text || (line->used & rX))
    return false;
  std::uint16_t reg = loadreg(store);
  if (!deadafter(ctx, line, reg)) return false;
  std::string op = std::string(insnname(line)) + (reg == rA ? 'a' : 'x');
  if (findinsn(op) < 0) return false;
  newline(ctx, insntext(op), store->prev, true);
  const char* id = ctx.ruleid;
  line = delline(ctx, line);
  ctx.ruleid = id;
  line = store;
  return true;
}

// M4: a multiplication that repeats the previous one on the only path back, with the same
// operands prepared the same way.
bool ruleM4(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "M4")) return false;
  Line* earlier = nullptr;
  for (Line* p = prevflow(ctx, line, false); p; p = prevflow(ctx, p, false)) {
    if (ismnemonic(p, "mul")) {
      earlier = p;
      break;
    }
  }
  if (!earlier || isprotected(earlier)) return false;
  // The preparations, pairwise backward until A and X are both set.
  std::vector<Line*> prep;
  Line* a = line;
  Line* b = earlier;
  std::uint16_t needed = rA | rX;
  while (needed) {
    a = previnsn(a);
    b = previnsn(b);
    if (!a || !b || !sameinsn(a, b) || isprotected(a) || callslike(a) || callslike(b)) return false;
    if (a->set & (eStore | eRmw | eBranch | eEnd)) return false;
    prep.push_back(a);
    needed &= static_cast<std::uint16_t>(~(a->set & (rA | rX)));
  }
  Line* tax = nextline(line);
  bool withtax = ismnemonic(tax, "tax") && ismnemonic(nextline(earlier), "tax") && !isprotected(tax);
  // Between the two: the operands and the product stay as they were.
  bool achanged = false;
  for (Line* p = earlier->next; p != a; p = p->next) {
    if (!p || islabel(p)) return false;
    if (!isinsn(p)) continue;
    if (p == nextline(earlier) && withtax) continue;
    if (callslike(p) || (p->set & (rX | eBranch | eEnd))) return false;
    if (p->set & (eStore | eRmw)) {
      if (indexed(p)) return false;
      for (Line* q : prep)
        if (touches(ctx, p, q->text)) return false;
    }
    if (p->set & rA) achanged = true;
  }
  Line* last = withtax ? tax : line;
  if (achanged && !deadafter(ctx, last, rA)) return false;
  if (!deadafter(ctx, last, fC | fH)) return false;
  for (Line* p : prep) destroy(ctx, p);
  if (withtax) destroy(ctx, tax);
  line = destroy(ctx, line);
  return true;
}

// S0: a run ldx M; lslx ... that an earlier run of the same length already left in X.
bool ruleS0(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "S0")) return false;
  Line* load = previnsn(line);
  if (!load || !ismnemonic(load, "ldx") || isprotected(load) || (load->used & rX)) return false;
  std::vector<Line*> run;
  Line* end = line;
  for (Line* p = line; ismnemonic(p, "lslx") && !isprotected(p); p = nextline(p)) {
    run.push_back(p);
    end = p;
  }
  std::string_view cell = load->text;
  // Back from the load: the same run after a load of X from the cell (or a store of X to it).
  for (Line* p = prevflow(ctx, load, false); p; p = prevflow(ctx, p, false)) {
    if (ismnemonic(p, "lslx")) {
      std::size_t count = 0;
      Line* q = p;
      for (; ismnemonic(q, "lslx"); q = previnsn(q)) ++count;
      if (!q || count != run.size()) return false;
      bool source = (ismnemonic(q, "ldx") && q->text == cell) || (ismnemonic(q, "stx") && q->text == cell) ||
                    (ismnemonic(q, "tax") && ismnemonic(previnsn(q), "lda") && previnsn(q)->text == cell);
      if (!source || !deadafter(ctx, end, kFlags)) return false;
      for (Line* r : run) destroy(ctx, r);
      line = destroy(ctx, load);
      return true;
    }
    if ((p->set & rX) || callslike(p) || (touches(ctx, p, cell) && (p->set & (eStore | eRmw))) ||
        ((p->set & (eStore | eRmw)) && indexed(p)))
      return false;
  }
  return false;
}

// P0: a read-modify-write of a cell that a register holds is done in the register where the
// cell is loaded next.
bool ruleP0(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "P0") || ismnemonic(line, "clr") || (line->used & rX)) return false;
  Line* before = previnsn(line);
  if (!before || before->text != line->text || !(ismnemonic(before, "lda") || ismnemonic(before, "sta") ||
                                                  ismnemonic(before, "ldx") || ismnemonic(before, "stx")))
    return false;
  std::uint16_t reg = loadreg(before);
  std::uint16_t flags = line->set & kFlags;
  std::string_view cell = line->text;
  for (Line* p = line->next; p; p = p->next) {
    if (islabel(p)) return false;
    if (!isinsn(p)) continue;
    if (ismnemonic(p, reg == rA ? "lda" : "ldx") && p->text == cell) {
      if (isprotected(p) || !deadafter(ctx, p, static_cast<std::uint16_t>(flags & ~(fN | fZ)))) return false;
      std::string op = std::string(insnname(line)) + (reg == rA ? 'a' : 'x');
      if (findinsn(op) < 0) return false;
      Line* made = replaceline(ctx, p, insntext(op));
      newline(ctx, insntext(reg == rA ? "sta" : "stx", cell), made, false);
      const char* id = ctx.ruleid;
      line = delline(ctx, line);
      ctx.ruleid = id;
      return true;
    }
    if ((p->set & (reg | eBranch | eEnd)) || (p->used & flags) || isconditional(p) || callslike(p) || touches(ctx, p, cell))
      return false;
    if ((line->used & fC) && (p->set & fC)) return false;
    if ((p->set & (eStore | eRmw)) && indexed(p)) return false;
  }
  return false;
}

// S3: a right shift of A followed by the left shift, or by an and, in a cheaper order.
bool ruleS3(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "S3") || !retryphase(ctx)) return false;
  Line* next = line;
  std::uint16_t between = 0;  // the flags set by the lines passed, which then stand last
  for (;;) {
    next = nextinsn(ctx, next, kStopAtLabel | kNoJumps);
    if (!next || (next->used & (rA | kFlags | rSP)) || (next->set & (rA | rX | rSP | rPC))) break;
    between |= next->set & kFlags;
  }
  if (!next || isprotected(next)) return false;
  bool arith = ismnemonic(line, "asra");
  bool back = ismnemonic(next, arith ? "asla" : "lsla");
  // N and Z come out as the shift or the and left them only where no line passed sets them.
  std::uint16_t stale = static_cast<std::uint16_t>((kFlags & ~(fN | fZ)) | between);
  if (back && deadafter(ctx, next, stale)) {
    Line* made = replaceline(ctx, line, insntext("and", "#254"));
    ctx.modifications -= 1;
    destroy(ctx, next);
    line = made;
    return true;
  }
  auto mask = immvalue(next->text);
  if (ismnemonic(next, "and") && mask && deadafter(ctx, next, stale)) {
    long n = *mask & 255;
    if (arith && ((n >> 7) & 1) != ((n >> 6) & 1)) return false;  // the sign bit is copied
    if (n == 0) return false;
    Line* made = newline(ctx, insntext("and", imm((2 * n) & 255)), line->prev, true);
    const char* id = ctx.ruleid;
    delline(ctx, next);
    ctx.ruleid = id;
    line = made;
    return true;
  }
  return false;
}
// B4: and #m between right shifts before it and left shifts after it becomes one net shift
// and one and behind it.
bool ruleB4(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "B4")) return false;
  auto mask = immvalue(line->text);
  if (!mask) return false;
  std::vector<Line*> before, after;
  Line* p = line->prev;
  for (; p; p = p->prev) {
    if (p->kind & kText) continue;
    if (!ismnemonic(p, "lsra") || isprotected(p)) break;
    before.insert(before.begin(), p);
  }
  if (!p) return false;  // the run needs a label or an instruction before it
  for (Line* q = nextline(line); ismnemonic(q, "lsla") && !isprotected(q); q = nextline(q)) after.push_back(q);
  if (after.empty()) return false;
  int k = static_cast<int>(before.size()), s = static_cast<int>(after.size());
  long newmask = s < 8 ? ((*mask & 255) << s) & 255 : 0;
  if (newmask == 0 || !deadafter(ctx, after.back(), static_cast<std::uint16_t>(kFlags & ~(fN | fZ)))) return false;
  int d = s - k;
  std::vector<std::string> shifts;
  if (d >= 1 && d <= 4) shifts.assign(static_cast<std::size_t>(d), "lsla");
  if (d >= 5) shifts.assign(static_cast<std::size_t>(9 - d), "rora");  // the bits rotated in are masked off
  if (d <= -1 && d >= -4) shifts.assign(static_cast<std::size_t>(-d), "lsra");
  if (d <= -5) {
    if (newmask >> (8 + d)) return false;  // the rotation would bring bits into the kept high part
    shifts.assign(static_cast<std::size_t>(9 + d), "rola");
  }
  int added = static_cast<int>(shifts.size()) + 1;
  int removed = k + s + 1;
  if (removed < added) return false;
  Line* at = after.back();
  if (k > 0) {
    for (const std::string& shift : shifts) at = newline(ctx, insntext(shift), at, false);
  }
  Line* made = newline(ctx, insntext("and", imm(newmask)), at, true);
  const char* id = ctx.ruleid;
  if (k > 0) {
    for (Line* q : before) delline(ctx, q);
    for (Line* q : after) delline(ctx, q);
  }
  delline(ctx, line);
  ctx.ruleid = id;
  ctx.destructions += k > 0 ? removed - added : 0;
  line = made;
  return true;
}

// B3: all eight bits of a byte set or cleared in a row.
bool ruleB3(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "B3")) return false;
  std::string_view byte = memoperand(line);
  if (byte.empty()) return false;
  std::vector<Line*> run;
  unsigned touched = 0, setbits = 0;
  for (Line* p = line; p && !islabel(p); p = p->next) {
    if (!isinsn(p)) continue;
    if (!(ismnemonic(p, "bset") || ismnemonic(p, "bclr")) || memoperand(p) != byte || isprotected(p)) break;
    int bit = p->text[0] - '0';
    if (bit < 0 || bit > 7 || p->text[1] != ',') return false;
    touched |= 1u << bit;
    if (ismnemonic(p, "bset"))
      setbits |= 1u << bit;
    else
      setbits &= ~(1u << bit);
    run.push_back(p);
  }
  Line* last = run.back();
  unsigned clearedbits = touched & ~setbits;
  // The run folded into a load, immediate and/ora operations and a store of the same byte
  // that follow it (or stand just before it): the mask and the bits join that sequence.
  auto immseq = [&](Line* from, Line*& store) {
    for (Line* p = from; p; p = nextline(p)) {
      if (isstoreof(p, rA) && p->text == byte && !isprotected(p)) {
        store = p;
        return true;
      }
      if (!isinsn(p) || isprotected(p) || !(ismnemonic(p, "and") || ismnemonic(p, "ora")) || !immvalue(p->text)) return false;
    }
    return false;
  };
  Line* store = nullptr;
  Line* load = nextline(last);
  Line* foldat = nullptr;  // the line after which the mask and the bits go
  if (touched == 255) {
    // all eight bits: below
  } else if (ismnemonic(load, "lda") && load->text == byte && !isprotected(load) && immseq(nextline(load), store)) {
    foldat = load;
  } else {
    Line* before = previnsn(line);
    Line* first = before;
    while (first && (ismnemonic(first, "and") || ismnemonic(first, "ora") || isstoreof(first, rA))) first = previnsn(first);
    Line* check = nullptr;
    if (before && isstoreof(before, rA) && before->text == byte && !isprotected(before) && ismnemonic(first, "lda") &&
        first->text == byte && immseq(nextline(first), check) && check == before)
      foldat = before->prev;
  }
  if (foldat) {
    if (clearedbits) foldat = newline(ctx, insntext("and", imm(~clearedbits & 255)), foldat, true);
    if (setbits) foldat = newline(ctx, insntext("ora", imm(setbits)), foldat, true);
    for (Line* p : run) destroy(ctx, p);
    line = foldat;
    return true;
  }
  if (touched != 255) {
    // Four or more bits of one byte at a time: load, mask, set and store once.
    if (run.size() < 4 || !retryphase(ctx) || !isdead(ctx, last->next, rA | kNZ)) return false;
    unsigned cleared = touched & ~setbits;
    Line* at = newline(ctx, insntext("lda", byte), last, true);
    if (cleared) at = newline(ctx, insntext("and", imm(~cleared & 255)), at, false);
    if (setbits) at = newline(ctx, insntext("ora", imm(setbits)), at, false);
    newline(ctx, insntext("sta", byte), at, false);
    for (Line* p : run) destroy(ctx, p);
    line = at;
    return true;
  }
  Line* after = nextinsn(ctx, last, kNoJumps);
  if (!after) return false;
  std::string operand(byte);
  Line* at = last;
  if (setbits == 0) {
    newline(ctx, insntext("clr", operand), at, true);
  } else {
    std::uint16_t reg = isdead(ctx, last->next, rA | kNZ) ? rA : isdead(ctx, last->next, rX | kNZ) ? rX : 0;
    if (!reg) return false;
    Line* load = newline(ctx, insntext(reg == rA ? "lda" : "ldx", imm(setbits)), at, true);
    newline(ctx, insntext(reg == rA ? "sta" : "stx", operand), load, false);
  }
  for (Line* p : run) destroy(ctx, p);
  line = after;
  return true;
}

// T2: tax whose A is dead: the value is made in X directly.
bool ruleT2(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "T2") || !deadafter(ctx, line, rA)) return false;
  // An earlier write of X that the tax overwrites unread goes.
  for (Line* p = line->prev; p && !islabel(p); p = p->prev) {
    if (!isinsn(p)) continue;
    bool plain = !(p->set & ~(rX | kFlags)) && !isprotected(p) && !callslike(p);
    if ((p->set & rX) && plain && deadafter(ctx, p, rX | (p->set & kFlags))) {
      destroy(ctx, p);
      return true;
    }
    if ((p->used & rX) || (p->set & (rX | eBranch | eEnd))) break;
  }
  for (Line* p = line->prev; p && !islabel(p); p = p->prev) {
    if (!isinsn(p)) continue;
    if (!(p->set & rA)) {
      if ((p->used & (rA | rX)) || (p->set & rX) || (p->set & eBranch)) return false;
      continue;
    }
    if (isprotected(p)) return false;
    std::string name(insnname(p));
    if (name == "txa") {
      destroy(ctx, p);
      line = destroy(ctx, line);
      return true;
    }
    if (name == "lda" || name == "clra") {
      if (p->used & rA) return false;
      replaceline(ctx, p, insntext(name == "lda" ? "ldx" : "clrx", p->text));
      line = destroy(ctx, line);
      return true;
    }
    // inca; tax becomes tax; incx, so that what made A can make X.
    std::string xform = name.substr(0, name.size() - 1) + "x";
    if (name.back() != 'a' || !p->text.empty() || findinsn(xform) < 0 || (p->used & rX) || (p->set & ~(rA | kFlags)))
      return false;
    for (Line* q = p->next; q != line; q = q->next)
      if (isinsn(q) && ((q->used | q->set) & kFlags)) return false;
    replaceline(ctx, p, insntext("tax"));
    line = replaceline(ctx, line, insntext(xform));
    ctx.modifications -= 1;
    return true;
  }
  return false;
}

// T3: txa whose X is dead: the value is loaded into A directly.
bool ruleT3(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "T3") || !deadafter(ctx, line, rX | kNZ)) return false;
  for (Line* p = line->prev; p && !islabel(p); p = p->prev) {
    if (!isinsn(p)) continue;
    if (p->set & rX) {
      std::string name(insnname(p));
      if (isprotected(p) || (name != "ldx" && name != "clrx") || (p->used & rX)) return false;
      for (Line* q = p->next; q != line; q = q->next)
        if (isinsn(q) && touches(ctx, q, p->text)) return false;
      Line* made = replaceline(ctx, line, insntext(name == "ldx" ? "lda" : "clra", p->text));
      destroy(ctx, p);
      line = made;
      return true;
    }
    if ((p->used & (rX | kFlags)) || (p->set & (eBranch | eStore | eRmw)) || callslike(p)) return false;
  }
  return false;
}

// T4: a transfer whose copy is dead, or used once by a store or a test.
bool ruleT4(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "T4")) return false;
  std::uint16_t copy = line->set & (rA | rX);
  std::uint16_t source = otherreg(copy);
  if (deadafter(ctx, line, copy)) {
    line = destroy(ctx, line);
    return true;
  }
  Line* next = following(ctx, line);
  if (!next || isprotected(next) || !deadafter(ctx, next, copy)) return false;
  std::string name(insnname(next));
  std::string to;
  if (name == (copy == rX ? "stx" : "sta") && !(next->used & rX && copy == rX)) to = copy == rX ? "sta" : "stx";
  if (name == (copy == rX ? "tstx" : "tsta")) to = copy == rX ? "tsta" : "tstx";
  if (to.empty() || (copy == rA && indexed(next))) return false;
  (void)source;
  replaceline(ctx, next, insntext(to, next->text));
  line = destroy(ctx, line);
  return true;
}

// T0: a test of a register whose flags the last writer left.
bool ruleT0(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "T0") || ismnemonic(line, "tst")) return false;
  std::uint16_t reg = static_cast<std::uint16_t>(regof(line));
  for (Line* p = prevflow(ctx, line, false); p; p = prevflow(ctx, p, false)) {
    if (!(p->set & (reg | kNZ))) continue;
    bool fromreg = ((p->set & reg) && (p->set & kNZ) == kNZ && !callslike(p)) || isstoreof(p, reg);
    if (!fromreg) return false;
    line = destroy(ctx, line);
    return true;
  }
  return false;
}

// t1: tst of a cell that a register holds on every path, or that a read-modify-write just
// changed with its flags.
bool rulet1(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "t1") || !ismnemonic(line, "tst") || (line->used & rX)) return false;
  std::string_view cell = line->text;
  auto changes = [&](Line* p) {
    return callslike(p) || ((p->set & (eStore | eRmw)) && indexed(p)) || (touches(ctx, p, cell) && (p->set & (eStore | eRmw)));
  };
  // The register that holds the cell on every path, tracked per path with what was written.
  std::uint16_t holder = 0;
  bool held = allpathsback(ctx, line->prev, [&](Line* p, unsigned& written) {
    std::string_view name = insnname(p);
    if (p->text == cell && (name == "lda" || name == "sta" || name == "ldx" || name == "stx")) {
      std::uint16_t reg = loadreg(p);
      if ((written & reg) || (holder && holder != reg)) return Back::fail;
      holder = reg;
      return Back::found;
    }
    if (changes(p)) return Back::fail;
    written |= p->set & (rA | rX);
    return Back::more;
  });
  if (held && holder) {
    line = replaceline(ctx, line, insntext(holder == rA ? "tsta" : "tstx"));
    return true;
  }
  bool flagsleft = allpathsback(ctx, line->prev, [&](Line* p, unsigned&) {
    if (touches(ctx, p, cell) && (p->set & eRmw) && (p->set & kNZ) == kNZ && !ismnemonic(p, "bset") && !ismnemonic(p, "bclr"))
      return Back::found;
    if (changes(p) || (p->set & kNZ)) return Back::fail;
    return Back::more;
  });
  if (!flagsleft) return false;
  line = destroy(ctx, line);
  return true;
}

// X0: a debugger mark twice in a row.
bool ruleX0(OptContext& ctx, Line*& line) {
  if (!ruleon(ctx, "X0")) return false;
  Line* next = following(ctx, line);
  if (!next || !ismnemonic(next, "qvdb") || isprotected(next)) return false;
  destroy(ctx, next);
  return true;
}

}  // namespace co05
