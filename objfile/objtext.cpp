// Printer of a decoded object file: one line per header, section, relocation entry, symbol
// and debug record, with data bytes as hex rows of 16. Relocation indexes are resolved to
// the section (1..n) or the k-th indexed symbol (n + k) they name.
#include "objfile/objtext.h"

#include <cstdio>

#include "debuginfo/debuginfo.h"

namespace objfile {

namespace {

// `digits` is a least width, not a limit: 0x12345 with 4 prints as 12345. It must stay below 16 to
// fit the buffer; the widest use here is 10, for a five-byte addend.
std::string hex(std::uint32_t v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*x", digits, static_cast<unsigned>(v));
  return buf;
}

// The names of the set bits of a byte, joined by ','.
std::string bitnames(std::uint8_t bits, const char* const (&names)[8]) {
  std::string out;
  for (int bit = 0; bit < 8; ++bit) {
    if (!(bits & (1 << bit))) continue;
    if (!out.empty()) out += ',';
    out += names[bit];
  }
  return out;
}

// Entry i names bit i, so the order must follow `SectionAttr`; attributes 0x81 print as bss,code.
constexpr const char* kAttributeNames[8] = {"bss", "hilo", "even", "zpage", "abs", "bit", "long", "code"};
// In the bit order of `SymbolFlag`, as `bitnames` needs.
constexpr const char* kFlagNames[8] = {"def", "ref", "index", "zpage", "abs", "bit", "long", "code"};

std::string quoted(const std::string& text) {
  std::string out = "\"";
  // Read as unsigned so that bytes from 0x80 up compare as 128 to 255 and print as two hex digits.
  // Backslash and quote are escaped as well, so a backslash in the output always starts an escape:
  // a"b comes out as a\x22b.
  for (unsigned char c : text) {
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') out += "\\x" + hex(c, 2);
    else out += static_cast<char>(c);
  }
  return out + "\"";
}

// The name of what a relocation index refers to.
std::string indexname(const ObjectFile& object, unsigned index) {
  std::size_t n = object.sections.size();
  if (index >= 1 && index <= n) return "section " + object.sections[index - 1].name;
  // Symbols without the indexed flag do not advance the count. With 3 sections, index 5 asks for
  // the second indexed symbol. Index 0 ends as "unknown", because its difference is 0 or wraps to
  // a huge number, while `k` is first compared as 1.
  std::size_t k = 0;
  for (const Symbol& s : object.symbols) {
    if (!(s.flags & kIndexed)) continue;
    if (++k == index - n) return "symbol " + s.name;
  }
  return "unknown";
}

}  // namespace

std::string describeobject(const ObjectFile& object) {
  std::string out;
  out += "header: magic " + hex(object.magic, 2) + " processor " + std::to_string(object.processor) + " variant " +
         std::to_string(object.variant) + " sections " + std::to_string(object.sections.size()) + " symbols " +
         std::to_string(object.symbols.size()) + " debug " + std::to_string(object.debug.size()) + "\n";
  int number = 0;
  for (const Section& s : object.sections) {
    ++number;
    out += "section " + std::to_string(number) + " " + quoted(s.name) + " attributes " + hex(s.attributes, 2) + " (" +
           bitnames(s.attributes, kAttributeNames) + ") address " + hex(s.address, 4) + "/" + hex(s.address2, 4) + " size " +
           std::to_string(s.size) + " relocation bytes " + std::to_string(s.relocs.size()) + "\n";
    for (std::size_t i = 0; i < s.data.size(); i += 16) {
      out += "  " + hex(static_cast<std::uint32_t>(i), 4) + ":";
      for (std::size_t j = i; j < i + 16 && j < s.data.size(); ++j) out += " " + hex(s.data[j], 2);
      out += "\n";
    }
    if (s.relocs.empty()) continue;
    std::string error;
    auto relocs = decoderelocs(s.relocs, s.size, error);
    // A damaged stream costs only this section's relocation lines; the sections, symbols and debug
    // records after it are still printed.
    if (!relocs) {
      out += "  bad relocation stream: " + error + "\n";
      continue;
    }
    for (const Relocation& r : *relocs) {
      out += "  reloc " + hex(r.offset, 4) + " type " + std::to_string(r.type) + " index " + std::to_string(r.index) +
             (r.wideindex ? " (2 bytes)" : "") + " " + indexname(object, r.index);
      if (r.addendbytes) out += " addend " + hex(r.addend, r.addendbytes * 2);
      int fs = fieldsize(r.type);
      // The decoder bounded the field by `s.size`, but a section without bytes in the file can
      // have a size and empty `data`, so the field is shown only if its bytes are there.
      if (fs && r.offset + static_cast<std::uint32_t>(fs) <= s.data.size()) {
        out += " field";
        for (int k = 0; k < fs; ++k) out += " " + hex(s.data[r.offset + k], 2);
      }
      out += "\n";
    }
  }
  for (const Symbol& s : object.symbols) {
    out += "symbol " + quoted(s.name) + " value " + hex(s.value, 8) + " flags " + hex(s.flags, 2) + " (" +
           bitnames(s.flags, kFlagNames) + ") section " + std::to_string(s.section) + "\n";
  }
  for (const DebugEntry& d : object.debug) {
    out += "debug " + hex(d.location, 4) + " type " + hex(d.type, 2) + " section " + std::to_string(d.section) + " " +
           quoted(d.text) + "\n";
  }
  return out;
}

std::string describedebug(const ObjectFile& object) {
  std::string out;
  for (const DebugEntry& d : object.debug) {
    // A type without a row is printed as its number, so such a record still gets its line.
    const debuginfo::KindRow* row = debuginfo::kindrow(d.type);
    out += "debug " + hex(d.location, 4) + " section " + std::to_string(d.section) + " " +
           (row ? std::string(row->directive) : "type " + hex(d.type, 2));
    debuginfo::EntryText t = debuginfo::decode(d.type, d.text);
    out += " name " + quoted(t.name);
    if (t.tilde) out += " function " + quoted(t.function);
    debuginfo::TextForm form = debuginfo::textform(d.type);
    // For this one combination of form and tilde the rest of the text is printed as a quoted
    // string; otherwise a colon leads to line and column numbers. Without a colon neither appears.
    if (t.colon && form == debuginfo::TextForm::first && t.tilde) {
      out += " rest " + quoted(t.rest);
    } else if (t.colon) {
      out += " lines " + std::to_string(t.line) + "-" + std::to_string(t.lastline()) + " columns " +
             std::to_string(t.firstcol()) + "-" + std::to_string(t.lastcol());
      if (t.value) out += " value " + std::to_string(*t.value);
    }
    out += "\n";
  }
  return out;
}

// On failure `text` holds the message instead of the dump, newline included, so the caller must
// look at the result to tell them apart. A damaged relocation stream still gives true, because
// `describeobject` reports it within the text.
bool describefile(const std::string& path, std::string& text) {
  std::vector<std::uint8_t> bytes;
  if (!readfilebytes(path, bytes)) {
    text = cantopen(path) + "\n";
    return false;
  }
  std::string error;
  auto object = decodeobject(bytes, error);
  if (!object) {
    text = path + ": " + error + "\n";
    return false;
  }
  text = describeobject(*object);
  return true;
}

}  // namespace objfile
