// The assembly output layer: the formatter every line of cg05 passes through, the sections,
// the declaration lists of the end of the file, and the banner.
//
// `emit` is a small printf with control characters of its own, so that templates and data
// lines stay compact: ' ' is a tab, ';' a line end, '/' starts a comment, '<' and '>' start a
// name and a label, bytes 8 to 31 are mnemonics, and the byte 0x06 switches verbatim output on
// and off, inside which every byte is copied as it stands. Text a user wrote (string data,
// #asm lines, option words) goes out verbatim, so no character of it is taken for a control.
// The text gathers in the context and is written once the unit is done.
#include <iterator>
#include <set>

#include "codegen/context.h"
#include "codegen/emitcodes.h"
#include "codegen/messages.h"

namespace cg05 {

namespace {

using namespace emitcode;

// Mnemonics of the control bytes kTxa to kCom; a trailing blank (an operand follows) becomes a tab.
constexpr std::string_view kMnemonics[] = {
    "txa", "st", "tax", "ld", "", "clr", "cmp ", "add ", "sub ", "inc", "dec", "asr",
    "lsr", "ror", "lsl", "rol", "and ", "bit ", "ora ", "eor ", "tst", "cpx ", "neg", "com",
};
static_assert(std::size(kMnemonics) == kLastMnemonic - kFirstMnemonic + 1 && kMnemonics[kLd - kFirstMnemonic] == "ld");

// Directive conversions: their texts are formatted in turn, so their blanks become tabs.
struct Directive {
  char letter;
  std::string_view text;
};
constexpr Directive kDirectives[] = {
    {'E', " .dentry "},
    {'F', " .dendfn "},
    {'G', " .dfile "},
    {'I', " .dline "},
    {'J', " .dstart "},
    {'Q', " .dquit "},
    {'S', " .dstring "},
    {'T', " .dtable "},
};

struct Formatter {
  CgContext& ctx;
  const EmitArg* args;
  std::size_t count;
  std::size_t next = 0;

  const EmitArg& arg() {
    static const EmitArg none{""};
    return next < count ? args[next++] : none;
  }

  void put(char c) { ctx.output += c; }

  void lineend() {
    put('\n');
    ctx.comment = false;
    if (!ctx.pendinglabel.empty()) {
      std::string label = std::move(ctx.pendinglabel);
      ctx.pendinglabel.clear();
      text(label);
      text(":;");
    }
  }

  void conversion(char c) {
    for (const Directive& d : kDirectives)
      if (d.letter == c) return text(d.text);
    switch (c) {
      case '%': put('%'); return;
      case '~': put('~'); return;
      case 'i': ctx.output += numtext(static_cast<std::int16_t>(arg().number), -10); return;
      case 'l': ctx.output += numtext(static_cast<std::int32_t>(arg().number), -10); return;
      case 'u': ctx.output += numtext(static_cast<std::uint16_t>(arg().number), 10); return;
      case 'o': ctx.output += numtext(static_cast<std::uint16_t>(arg().number), 8); return;
      case 'n': text(labelname(static_cast<std::uint16_t>(arg().number))); return;
      case 'p': text(arg().text); return;
      default: put('%'); put(c); return;
    }
  }

  void text(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      char c = s[i];
      if (ctx.pendingpercent) {
        ctx.pendingpercent = false;
        conversion(c);
        continue;
      }
      if (c == kVerbatim) {
        ctx.verbatim = !ctx.verbatim;
        continue;
      }
      if (ctx.verbatim) {
        put(c);
        continue;
      }
      bool skip = ctx.skipmark;
      ctx.skipmark = false;
      if (skip && (c == '@' || c == '^' || c == '&' || c == '!')) continue;
      auto u = static_cast<unsigned char>(c);
      if (u >= kFirstMnemonic && u <= kLastMnemonic && !kMnemonics[u - kFirstMnemonic].empty()) {
        put('\t');
        std::string_view m = kMnemonics[u - kFirstMnemonic];
        ctx.output += m.back() == ' ' ? std::string(m.substr(0, m.size() - 1)) + '\t' : std::string(m);
        continue;
      }
      switch (c) {
        case kNothing: break;
        case kJumpOver: {
          std::string label = newlabel(ctx);
          put('\t');
          text(label);
          put('\n');
          ctx.output += "\tjmp";
          ctx.pendinglabel = label;
          break;
        }
        case kCall: ctx.output += "\tjsr\t"; break;
        case ' ': put(ctx.comment ? ' ' : '\t'); break;
        case '$': put('*'); break;
        case '/': put(';'); ctx.comment = true; break;
        case ';': lineend(); break;
        case '<': put('_'); ctx.skipmark = true; break;
        case '>': put('L'); break;
        case '`': return;
        case '{': put('~'); break;
        case '~': put('_'); break;
        case '%':
          if (i + 1 == s.size())
            ctx.pendingpercent = true;
          else
            conversion(s[++i]);
          break;
        default: put(c); break;
      }
    }
  }
};

// The request kinds in slot order; -ct sends constants to the text section and -bss sends
// uninitialised objects to the data section.
constexpr int kSlotKinds[] = {kSecData, kSecText, kSecConst, kSecBss, kSecBsct, kSecUbsct, kSecDebug, kSecEeprom, kSecBit};

struct NodeRow {
  std::string_view name;
  bool declared;
  int type;
};
constexpr NodeRow kNodes[] = {
    {"data", true, kSecData},
    {"text", true, kSecText},
    {"const", false, kSecConst},
    {"bss", true, kSecBss},
    {"bsct", true, kSecBsct},
    {"ubsct", true, kSecUbsct},
    {"debug", true, kSecDebug},
    {"eeprom", false, kSecEeprom},
    {"bit", false, kSecBit},
};

constexpr std::size_t kMaxSectionName = 13;

int findnode(const CgContext& ctx, std::string_view name) {
  for (std::size_t i = 0; i < ctx.sections.size(); ++i)
    if (ctx.sections[i].name == name) return static_cast<int>(i);
  return -1;
}

int predefined(const CgContext& ctx, int type) {
  for (std::size_t i = 0; i < ctx.sections.size(); ++i)
    if (ctx.sections[i].predefined && ctx.sections[i].type == type) return static_cast<int>(i);
  return -1;
}

std::string_view attribute(int type) {
  switch (type) {
    case kSecText: case kSecConst: return " .text";
    case kSecBit: return " .bsct,bit";
    case kSecBsct: return " .bsct";
    case kSecUbsct: return " .ubsct";
    case kSecBss: return " .bss";
    default: return " .data";
  }
}

void sectionline(CgContext& ctx, SectionNode& node) {
  if (node.predefined && node.name == "bsct") {
    emit(ctx, " bsct;");
  } else if (node.declared && ctx.current >= 0) {
    emit(ctx, " switch .%p;", {node.name});
  } else {
    node.declared = true;
    emit(ctx, ".%p: section%p%p;", {node.name, attribute(node.type), ctx.current < 0 ? ",new" : ""});
  }
}

}  // namespace

void emit(CgContext& ctx, std::string_view format, std::initializer_list<EmitArg> args) {
  Formatter f{ctx, args.begin(), args.size()};
  f.text(format);
}

void emitraw(CgContext& ctx, std::string_view text) { ctx.output += text; }

std::string debugtext(std::uint8_t kind, debuginfo::EntryText parts) {
  // The formatter turns a bare '~' into '_': the '~' goes between two verbatim bytes.
  if (parts.tilde) {
    parts.name += kVerbatim;
    parts.function.insert(0, 1, kVerbatim);
  }
  return debuginfo::encode(kind, parts);
}

// The generator's own labels never enter the intermediate file, so their numbers are not
// held to its 16 bits: a unit past 32,768 of them goes on to longer names.
std::string newlabel(CgContext& ctx) {
  ctx.labelcounter += 2;
  return labelname(static_cast<std::uint32_t>(ctx.labelcounter));
}

void makesections(CgContext& ctx) {
  ctx.sections.clear();
  ctx.slots.clear();
  for (const NodeRow& row : kNodes) {
    if ((row.type == kSecConst && ctx.opt.ct) || (row.type == kSecBss && ctx.opt.bss)) continue;
    ctx.sections.push_back({std::string(row.name), row.type, row.declared, true});
  }
  for (int kind : kSlotKinds) {
    int type = kind == kSecConst && ctx.opt.ct ? kSecText : kind == kSecBss && ctx.opt.bss ? kSecData : kind;
    ctx.slots.push_back({kind, type, predefined(ctx, type)});
  }
  ctx.current = kSecText;
}

void selsection(CgContext& ctx, int kind) {
  for (SectionSlot& slot : ctx.slots) {
    if (slot.kind != kind) continue;
    if (slot.type == ctx.current) return;
    sectionline(ctx, ctx.sections[slot.node]);
    ctx.current = slot.type;
    return;
  }
}

void rewritesection(CgContext& ctx) {
  for (SectionSlot& slot : ctx.slots)
    if (slot.type == ctx.current) {
      sectionline(ctx, ctx.sections[slot.node]);
      return;
    }
}

void namedsection(CgContext& ctx, std::uint16_t flags, const std::string& name) {
  int type;
  if (flags & kModFunction) {
    type = kSecText;
  } else if (flags & kModConst) {
    if (ctx.opt.ct) return;
    type = kSecConst;
  } else if (flags & kModEeprom) {
    type = kSecEeprom;
  } else if (flags & kModBitSection) {
    type = kSecBit;
  } else if (flags & kModZeroPage) {
    type = flags & kModVolatile ? kSecUbsct : kSecBsct;
  } else if (flags & kModVolatile) {
    type = kSecBss;
  } else {
    type = kSecData;
  }
  if (type == ctx.current) ctx.current = 0;
  int node;
  if (name.empty()) {
    node = predefined(ctx, type);
    if (node < 0) return;
  } else {
    if (name.size() > kMaxSectionName) {
      reporterr(ctx, CgMsg::sectiontoolong, name);
      return;
    }
    node = findnode(ctx, name);
    if (node < 0) {
      ctx.sections.push_back({name, type, false, false});
      node = static_cast<int>(ctx.sections.size() - 1);
    } else if (ctx.sections[node].type != type) {
      reporterr(ctx, CgMsg::sectionconflict, name);
      return;
    }
  }
  for (SectionSlot& slot : ctx.slots)
    if (slot.type == type) {
      slot.node = node;
      return;
    }
}

void needroutine(CgContext& ctx, std::string_view name) { ctx.routines.add(name.substr(0, name.find_first_of(";?"))); }

void needzp(CgContext& ctx, std::string_view name) { ctx.zeropage.add(name); }

void putbanner(CgContext& ctx) {
  emit(ctx, "/ C Compiler for MC68HC05 (Norvel Software);");
  emit(ctx, "/ Parser %p - %p;", {ctx.parserversion, ctx.parserdate});
  emit(ctx, "/ Generator %p - %p;", {kVersion, kDate});
  emit(ctx, " include \"macro.h05\";");
}

void putend(CgContext& ctx) {
  if (ctx.usedlreg) emit(ctx, " xref.b %p;", {kLongRegister});
  if (ctx.usedreg) emit(ctx, " xref.b %p;", {kRegisterCell});
  if (ctx.usedh) emit(ctx, " xref.b %p;", {kHighCell});
  for (auto it = ctx.routines.rbegin(); it != ctx.routines.rend(); ++it) emit(ctx, " xref c~%p;", {*it});
  // A static function's frame that the unit allocated itself stays its own.
  std::set<std::string> own;
  for (const auto& [function, frame] : ctx.ownframes) own.insert(frame);
  for (auto it = ctx.zeropage.rbegin(); it != ctx.zeropage.rend(); ++it)
    if (!own.count(*it)) emit(ctx, " xref.b %p;", {*it});
  emit(ctx, " end;");
}

}  // namespace cg05
