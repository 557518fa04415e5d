// The binary side of the intermediate file: the table lookups, the encoder the parser writes
// with, and the decoder that turns a whole file into records by the schema. The decoder never
// reads past the end: every field checks the bytes it needs first, so a short or damaged file
// is a message, not a crash.
#include <bit>
#include <cstring>

#include "parser/ir/irformat.h"

namespace ir {

// The row lives in a constant table, so the pointer stays valid for the whole program. An unlisted
// code gives null, which callers must test.
const TypeRow* typerow(std::uint8_t code) {
  for (const auto& r : kTypeRows)
    if (r.code == code) return &r;
  return nullptr;
}

const ExprRow* exprrow(std::uint8_t code) {
  for (const auto& r : kExprRows)
    if (r.code == code) return &r;
  return nullptr;
}

const RecordRow* recordrow(std::uint8_t code) {
  for (const auto& r : kRecordRows)
    if (r.code == code) return &r;
  return nullptr;
}

const RecordRow* recordrow(std::string_view name) {
  for (const auto& r : kRecordRows)
    if (r.name == name) return &r;
  return nullptr;
}

// ---- encoder -------------------------------------------------------------------------------

void Encoder::word(std::uint16_t v) {
  // Low byte first: 0x1234 goes out as 34 12, which Reader::word puts back together.
  byte(static_cast<std::uint8_t>(v));
  byte(static_cast<std::uint8_t>(v >> 8));
}

void Encoder::longword(std::int32_t v) {
  // Shifting the unsigned form keeps the bit pattern of negative values: -2 becomes FE FF FF FF.
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(u >> (8 * i)));
}

void Encoder::real(double v) {
  auto u = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(u >> (8 * i)));
}

bool Encoder::string(std::string_view text) {
  // The limit is what the length byte can hold. The test precedes the first append, so a refusal
  // leaves the output as it was.
  if (text.size() > kMaxString) return false;
  byte(static_cast<std::uint8_t>(text.size()));
  bytes.append(text);
  return true;
}

bool Encoder::longstring(std::string_view text) {
  if (text.size() > 0xFFFF) return false;
  word(static_cast<std::uint16_t>(text.size()));
  bytes.append(text);
  return true;
}

bool Encoder::name(const SymbolName& n) {
  if (n.hastext && n.text.size() > kMaxNameText) return false;
  // The length counts the class byte as well as the characters, so "ab" writes 3 and an empty but
  // present text writes 1. That leaves 0 free to mean no text, and explains why the limit is 254
  // rather than 255.
  byte(n.hastext ? static_cast<std::uint8_t>(n.text.size() + 1) : 0);
  word(n.label);
  if (n.hastext) {
    byte(n.cls);
    bytes.append(n.text);
  }
  return true;
}

void Encoder::type(const TypeDesc& t) {
  // Bit 7 of the code byte tells the decoder that a space word follows: a pointer (11) with a
  // space is written as 0x8B. The space word comes before whatever the type's row adds.
  byte(static_cast<std::uint8_t>(t.code | (t.hasspace ? kTypeHasSpace : 0)));
  if (t.hasspace) word(t.space);
  const TypeRow* row = typerow(t.code);
  char extra = row ? row->extra : 0;
  if (extra == 'p') word(t.pointerspace);
  else if (extra == 'b') byte(t.bitoffset), byte(t.width);
  else if (extra == 'l') longword(t.size);
}

// Writes the node in prefix form, recursing through the operands. A false return can come after
// some bytes have been appended, so the caller must not keep the output of a failed call.
bool Encoder::tree(const Node& node) {
  byte(node.code);
  type(node.type);
  if (node.code == kXLeaf) {
    if (!name(node.name)) return false;
    longword(node.value);
    byte(node.cls);
    byte(node.memory);
    return true;
  }
  std::size_t i = 0;
  // Takes the next operand in order and fails when there is none, so a node with too few operands
  // for its code is refused.
  auto operand = [&]() { return i < node.operands.size() && tree(node.operands[i++]); };
  if (!operand()) return false;
  if (node.code == kXCond && !operand()) return false;
  if (node.code == kXAsm || node.code == kXAsmArgs) {
    if (node.text.size() > kMaxNameText) return false;
    // Here the extra 1 counts the closing 0, not a class byte: "nop" is written as 4, the three
    // letters, then 0.
    byte(static_cast<std::uint8_t>(node.text.size() + 1));
    bytes.append(node.text);
    byte(0);
  }
  if ((node.code & kXHasRight) && !operand()) return false;
  // Operands left over mean the node does not match its code. Accepting them would silently drop
  // part of the tree.
  return i == node.operands.size();
}

void Encoder::datarun(std::string_view data) {
  for (;;) {
    std::size_t n = std::min(data.size(), kMaxString);
    byte(kRBytes);
    string(data.substr(0, n));
    data.remove_prefix(n);
    // Only a record shorter than 255 ends the run, so 600 bytes give 255, 255 and 90, while 510
    // give 255, 255 and an empty one. Empty data still writes one empty record.
    if (n < kMaxString) return;
  }
}

std::string header(std::uint8_t options, const std::vector<std::string>& strings) {
  Encoder e;
  e.byte(kMagic);
  e.byte(0);
  e.byte(options);
  e.byte(kVersionMark);
  e.byte(kConfiguration);
  for (const auto& s : strings) {
    std::string t;
    for (char c : s)
      if (c != '"') t += c;
    // Quotes are removed before the cut, so they do not use up the 255 characters. After it the
    // string call below cannot refuse.
    if (t.size() > kMaxString) t.resize(kMaxString);
    e.string(t);
  }
  // A zero length is the empty string at which decode stops collecting header strings.
  e.byte(0);
  return e.bytes;
}

bool encode(const Record& record, Encoder& out) {
  const RecordRow* row = recordrow(record.code);
  // Only the number of fields is compared with the schema. The encoding below follows each field's
  // own kind, so the caller must set the kinds in schema order.
  if (!row || row->fields.size() != record.fields.size()) return false;
  out.byte(record.code);
  for (const Field& f : record.fields) {
    switch (f.kind) {
      case 'b': out.byte(static_cast<std::uint8_t>(f.number)); break;
      case 'w': case 'c': case 'L': case 'n': out.word(static_cast<std::uint16_t>(f.number)); break;
      case 'l': out.longword(static_cast<std::int32_t>(f.number)); break;
      case 'd': out.real(f.real); break;
      case 's': if (!out.string(f.text)) return false; break;
      case 'S': if (!out.longstring(f.text)) return false; break;
      case 'N': if (!out.name(f.name)) return false; break;
      case 't': out.type(f.type); break;
      case 'x': if (!out.tree(f.tree)) return false; break;
      case 'D':
        out.word(static_cast<std::uint16_t>(f.cases.size()));
        // Only the first value is stored, and the labels stand for consecutive values from it. The
        // decoder reads this long even for a count of 0, so an empty table still writes one.
        out.longword(f.cases.empty() ? 0 : f.cases.front().first);
        for (const auto& c : f.cases) out.word(c.second);
        break;
      case 'R':
        out.word(static_cast<std::uint16_t>(f.cases.size()));
        for (const auto& c : f.cases) out.longword(c.first), out.word(c.second);
        break;
      default: return false;
    }
  }
  return true;
}

// ---- decoder -------------------------------------------------------------------------------

namespace {

// A cursor over the input. Each method returns false on failure, so calls chain with && and stop
// at the first field that does not fit.
struct Reader {
  std::string_view data;
  std::size_t pos = 0;
  std::string error;
  bool cut = false;  // the bytes ended inside a record

  bool fail(const std::string& what) {
    // The first message wins, so the offset reported is that of the original failure.
    if (error.empty()) error = "offset " + std::to_string(pos) + ": " + what;
    return false;
  }
  bool need(std::size_t n) {
    // Comparing with the bytes left avoids a sum that could overflow. It relies on pos never being
    // past the end of data, as the subtraction is unsigned.
    if (data.size() - pos >= n) return true;
    cut = true;
    return fail("record cut short");
  }
  // Has no check of its own: a need call must already have covered this byte.
  std::uint8_t u8() { return static_cast<std::uint8_t>(data[pos++]); }
  bool byte(std::uint8_t& v) { return need(1) && (v = u8(), true); }
  bool word(std::uint16_t& v) {
    if (!need(2)) return false;
    v = u8();
    v = static_cast<std::uint16_t>(v | (u8() << 8));
    return true;
  }
  bool longword(std::int32_t& v) {
    if (!need(4)) return false;
    std::uint32_t u = 0;
    // Widening before the shift keeps the top byte out of the sign bit of an int.
    for (int i = 0; i < 4; ++i) u |= std::uint32_t{u8()} << (8 * i);
    v = static_cast<std::int32_t>(u);
    return true;
  }
  bool real(double& v) {
    if (!need(8)) return false;
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= std::uint64_t{u8()} << (8 * i);
    v = std::bit_cast<double>(u);
    return true;
  }
  bool string(std::string& s) {
    std::uint8_t n;
    if (!byte(n) || !need(n)) return false;
    s.assign(data.substr(pos, n));
    pos += n;
    return true;
  }
  bool name(SymbolName& n) {
    std::uint8_t len;
    if (!byte(len) || !word(n.label)) return false;
    n.hastext = len != 0;
    if (!n.hastext) return true;
    // The class byte is the first of the len bytes, so len - 1 characters remain; len is at least
    // 1 here.
    if (!byte(n.cls) || !need(len - 1u)) return false;
    n.text.assign(data.substr(pos, len - 1u));
    pos += len - 1u;
    return true;
  }
  bool type(TypeDesc& t) {
    std::uint8_t c;
    if (!byte(c)) return false;
    t.hasspace = (c & kTypeHasSpace) != 0;
    t.code = c & ~kTypeHasSpace;
    const TypeRow* row = typerow(t.code);
    // Without a row there is no telling how many bytes follow, so decoding cannot skip the type
    // and go on.
    if (!row) return fail("unknown type code " + std::to_string(t.code));
    if (t.hasspace && !word(t.space)) return false;
    if (row->extra == 'p') return word(t.pointerspace);
    if (row->extra == 'b') return byte(t.bitoffset) && byte(t.width);
    if (row->extra == 'l') return longword(t.size);
    return true;
  }
  bool tree(Node& node, int depth) {
    // Bounds the recursion, so damaged input cannot exhaust the stack. The root is depth 0, and
    // depth 2000 is still accepted.
    if (depth > kMaxTreeDepth) return fail("expression too deep");
    std::size_t at = pos;
    if (!byte(node.code)) return false;
    if (!exprrow(node.code)) {
      // Steps back so that the message names the offset of the code byte itself.
      pos = at;
      return fail("unknown expression code " + std::to_string(node.code));
    }
    if (!type(node.type)) return false;
    if (node.code == kXLeaf)
      return name(node.name) && longword(node.value) && byte(node.cls) && byte(node.memory);
    // The new operand is filled in place. Its own recursion grows only its own vector, so the
    // reference stays valid until the call returns.
    auto operand = [&]() { return tree(node.operands.emplace_back(), depth + 1); };
    if (!operand()) return false;
    // The conditional's code, 159, also has bit 7 set, so it reads three operands: first, middle
    // here, and right at the end.
    if (node.code == kXCond && !operand()) return false;
    if (node.code == kXAsm || node.code == kXAsmArgs) {
      std::uint8_t n = 0;
      if (!byte(n)) return false;
      if (n == 0) return fail("bad _asm string");
      if (!need(n)) return false;
      node.text.assign(data.substr(pos, n - 1u));
      pos += n - 1u;
      // The need(n) above covered this closing byte too.
      if (u8() != 0) return fail("_asm string not ended by 0");
    }
    return !(node.code & kXHasRight) || operand();
  }
  bool field(char kind, Field& f) {
    f.kind = kind;
    std::uint8_t b;
    std::uint16_t w;
    std::int32_t l;
    switch (kind) {
      case 'b': return byte(b) && (f.number = b, true);
      case 'w': case 'c': case 'L': case 'n': return word(w) && (f.number = w, true);
      case 'l': return longword(l) && (f.number = l, true);
      case 'd': return real(f.real);
      case 's': return string(f.text);
      case 'S':
        if (!word(w) || !need(w)) return false;
        f.text.assign(data.substr(pos, w));
        pos += w;
        return true;
      case 'N': return name(f.name);
      case 't': return type(f.type);
      case 'x': return tree(f.tree, 0);
      case 'D':
        if (!word(w) || !longword(l)) return false;
        for (std::int32_t i = 0; i < w; ++i) {
          std::uint16_t label;
          if (!word(label)) return false;
          // The i-th label belongs to the first value plus i: a first value of 10 with three
          // labels gives 10, 11 and 12. Adding as unsigned makes a sum past the largest long wrap
          // instead of being undefined.
          f.cases.emplace_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(l) + static_cast<std::uint32_t>(i)), label);
        }
        return true;
      case 'R':
        if (!word(w)) return false;
        for (int i = 0; i < w; ++i) {
          std::uint16_t label;
          if (!longword(l) || !word(label)) return false;
          f.cases.emplace_back(l, label);
        }
        return true;
    }
    return fail("bad schema letter");
  }
};

}  // namespace

// Appends to the vectors in file, so pass a fresh one. After a failure, the header strings and
// records decoded so far remain in it.
bool decode(std::string_view bytes, File& file, std::string& error) {
  Reader r{bytes, 0, {}, false};
  Header& h = file.header;
  std::uint8_t magic;
  if (!r.byte(magic) || magic != kMagic) {
    error = "not an intermediate file (first byte is not 0xcb)";
    return false;
  }
  if (!r.byte(h.target) || !r.byte(h.options) || !r.byte(h.version) || !r.byte(h.configuration)) {
    error = r.error;
    return false;
  }
  for (;;) {
    std::string s;
    if (!r.string(s)) {
      error = r.error;
      return false;
    }
    if (s.empty()) break;
    h.strings.push_back(std::move(s));
  }
  while (r.pos < bytes.size()) {
    Record rec;
    // Advances r.pos only on success, and by at least the code byte, so the loop must end.
    if (!decoderecord(bytes, r.pos, rec, error, file.cutshort)) return false;
    file.records.push_back(std::move(rec));
  }
  return true;
}

bool decoderecord(std::string_view bytes, std::size_t& pos, Record& record, std::string& error, bool& cut) {
  // The reader spans all the bytes and starts at pos, so offsets in messages count from the start
  // of bytes, not of the record.
  Reader r{bytes, pos, {}, false};
  record = Record{};
  record.offset = r.pos;
  cut = false;
  if (!r.byte(record.code)) {
    error = r.error;
    cut = true;
    return false;
  }
  const RecordRow* row = recordrow(record.code);
  if (!row) {
    // Points the message at the code byte rather than the one after it.
    r.pos = record.offset;
    r.fail("unknown record code " + std::to_string(record.code));
    error = r.error;
    return false;
  }
  for (char kind : row->fields)
    if (!r.field(kind, record.fields.emplace_back())) {
      error = r.error + " (in record " + std::string(row->name) + " at offset " + std::to_string(record.offset) + ")";
      // Tells running out of bytes from a bad value; only the first can be cured by more input.
      cut = r.cut;
      return false;
    }
  // Reached only when every field was read. On failure pos still marks the record's start, so a
  // caller can retry there with more bytes.
  pos = r.pos;
  return true;
}

}  // namespace ir
