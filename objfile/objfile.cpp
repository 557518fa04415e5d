// Encoder and decoder of the object file container and of its relocation streams.
//
// The encoder builds the whole file in memory (header, section table, section bodies,
// symbols, debug records) so that the header's offsets are known before anything reaches the
// disk; the file is then written in one piece and removed again if any write or the close
// fails. The decoder checks every offset and length against the buffer before it reads.
#include "objfile/objfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "objfile/bigendian.h"
#include "support/outputfile.h"
#include "support/process.h"

namespace objfile {

namespace {

void put8(std::vector<std::uint8_t>& out, std::uint8_t b) { out.push_back(b); }

// A text with a one-byte length: cut deliberately to the length the field can hold.
void putnamed(std::vector<std::uint8_t>& out, const std::string& text) {
  std::size_t n = std::min(text.size(), kMaxName);
  out.push_back(static_cast<std::uint8_t>(n));
  out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

// Tests that a range lies in the buffer without adding offset and size, which could wrap in 32
// bits. The first test keeps the subtraction from going below zero: with 100 bytes, offset 90 and
// size 20 fail because 20 > 10, while offset 100 with size 0 passes.
bool inside(std::span<const std::uint8_t> bytes, std::uint32_t offset, std::uint32_t size) {
  return offset <= bytes.size() && size <= bytes.size() - offset;
}

// Symbol and debug records share one shape: u32, u8, u8, a length byte and the text.
template <typename Sink>
bool readrecords(std::span<const std::uint8_t> bytes, std::uint32_t offset, std::uint32_t size, const char* what,
                 Sink sink, std::string& error) {
  if (!inside(bytes, offset, size)) {
    error = std::string(what) + " records outside the file";
    return false;
  }
  std::size_t at = offset, end = at + size;
  while (at < end) {
    // The order matters: the length byte at `at + 6` may be read only once seven bytes are known
    // to remain. A record with the text "main" takes 7 + 4 = 11 bytes, and the records must fill
    // the range exactly.
    if (end - at < 7 || end - at < 7u + bytes[at + 6]) {
      error = std::string(what) + " record cut short";
      return false;
    }
    sink(get32(bytes, at), bytes[at + 4], bytes[at + 5],
         std::string(reinterpret_cast<const char*>(&bytes[at + 7]), bytes[at + 6]));
    at += 7u + bytes[at + 6];
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> encodeobject(const ObjectFile& object) {
  // The whole size is taken at once: a large object grown by doubling copies itself each time.
  std::size_t total = kHeaderSize + kSectionEntrySize * object.sections.size();
  for (const Section& s : object.sections) total += s.data.size() + s.relocs.size();
  for (const Symbol& sym : object.symbols) total += 7 + std::min(sym.name.size(), kMaxName);
  for (const DebugEntry& d : object.debug) total += 7 + std::min(d.text.size(), kMaxName);
  std::vector<std::uint8_t> out;
  out.reserve(total);
  // Header and section table are set aside as zeros and patched by position later, since the
  // offsets they hold are known only as the bodies are appended. Fields that are not patched, such
  // as name padding and a bss section's offsets, stay 0.
  out.resize(kHeaderSize + kSectionEntrySize * object.sections.size(), 0);
  out[0] = object.magic;
  out[1] = object.processor;
  out[2] = object.variant;
  out[3] = static_cast<std::uint8_t>(object.sections.size());
  std::size_t entry = kHeaderSize;
  for (const Section& s : object.sections) {
    std::size_t n = std::min(s.name.size(), kMaxSectionName);
    out[entry] = s.attributes;
    out[entry + 1] = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < n; ++i) out[entry + 2 + i] = static_cast<std::uint8_t>(s.name[i]);
    // A bss section stores only its size; its data and relocation bytes are not written. For the
    // others the stored size is that of `data`, and `size` is ignored.
    if (s.attributes & kBss) {
      set32(out, entry + 20, s.size);
    } else {
      // Each offset is the buffer's length just before the bytes are appended, so it must be taken
      // before the insert. With one section the data offset is 28 + 40 = 68.
      set32(out, entry + 16, static_cast<std::uint32_t>(out.size()));
      out.insert(out.end(), s.data.begin(), s.data.end());
      set32(out, entry + 20, static_cast<std::uint32_t>(s.data.size()));
      set32(out, entry + 24, static_cast<std::uint32_t>(out.size()));
      out.insert(out.end(), s.relocs.begin(), s.relocs.end());
      set32(out, entry + 28, static_cast<std::uint32_t>(s.relocs.size()));
    }
    set32(out, entry + 32, s.address);
    set32(out, entry + 36, s.address2);
    entry += kSectionEntrySize;
  }
  std::size_t symstart = out.size();
  for (const Symbol& sym : object.symbols) {
    put32(out, sym.value);
    put8(out, sym.flags);
    put8(out, sym.section);
    putnamed(out, sym.name);
  }
  std::size_t dbgstart = out.size();
  for (const DebugEntry& d : object.debug) {
    put32(out, d.location);
    put8(out, d.type);
    put8(out, d.section);
    putnamed(out, d.text);
  }
  set32(out, 4, static_cast<std::uint32_t>(object.symbols.size()));
  set32(out, 8, static_cast<std::uint32_t>(symstart));
  set32(out, 12, static_cast<std::uint32_t>(dbgstart - symstart));
  set32(out, 16, static_cast<std::uint32_t>(object.debug.size()));
  set32(out, 20, static_cast<std::uint32_t>(dbgstart));
  set32(out, 24, static_cast<std::uint32_t>(out.size() - dbgstart));
  return out;
}

// Works through the header, the section table, the symbols and the debug records in turn, and
// gives up at the first fault. The bytes are copied into the object, so it does not depend on the
// buffer afterwards.
std::optional<ObjectFile> decodeobject(std::span<const std::uint8_t> bytes, std::string& error) {
  ObjectFile object;
  if (bytes.size() < kHeaderSize) {
    error = "file too short for a header";
    return std::nullopt;
  }
  object.magic = bytes[0];
  if (object.magic != kRelocatable && object.magic != kLinked) {
    error = "not an object file";
    return std::nullopt;
  }
  object.processor = bytes[1];
  object.variant = bytes[2];
  std::size_t nsections = bytes[3];
  std::uint32_t nsymbols = get32(bytes, 4);
  object.symboloffset = get32(bytes, 8);
  object.symbolsize = get32(bytes, 12);
  std::uint32_t ndebug = get32(bytes, 16);
  object.debugoffset = get32(bytes, 20);
  object.debugsize = get32(bytes, 24);
  // One test covers the whole table, so the loop can read each entry's 40 bytes without further
  // checks.
  if (bytes.size() < kHeaderSize + kSectionEntrySize * nsections) {
    error = "section table outside the file";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < nsections; ++i) {
    std::size_t e = kHeaderSize + kSectionEntrySize * i;
    Section s;
    s.attributes = bytes[e];
    s.namebyte = bytes[e + 1];
    // In the linked form only the low four bits are the length, so a stored 0x85 means 5; the full
    // byte is kept in `namebyte`. Four bits can still say 15, which the next test refuses.
    std::size_t n = object.magic == kLinked ? (s.namebyte & 0x0F) : s.namebyte;
    if (n > kMaxSectionName) {
      error = "section " + std::to_string(i + 1) + ": name too long";
      return std::nullopt;
    }
    s.name.assign(reinterpret_cast<const char*>(&bytes[e + 2]), n);
    s.dataoffset = get32(bytes, e + 16);
    s.size = get32(bytes, e + 20);
    s.relocoffset = get32(bytes, e + 24);
    std::uint32_t relocsize = get32(bytes, e + 28);
    s.address = get32(bytes, e + 32);
    s.address2 = get32(bytes, e + 36);
    // An offset of 0 would point at the header, so it is taken as no data. `size` then keeps the
    // stored value while `data` is empty, so code that indexes `data` must go by that vector's own
    // length.
    bool nodata = (s.attributes & kBss) || s.dataoffset == 0;
    if (!nodata) {
      if (!inside(bytes, s.dataoffset, s.size)) {
        error = "section " + std::to_string(i + 1) + ": data outside the file";
        return std::nullopt;
      }
      s.data.assign(bytes.begin() + s.dataoffset, bytes.begin() + s.dataoffset + s.size);
    }
    if (relocsize != 0) {
      if (!inside(bytes, s.relocoffset, relocsize)) {
        error = "section " + std::to_string(i + 1) + ": relocations outside the file";
        return std::nullopt;
      }
      s.relocs.assign(bytes.begin() + s.relocoffset, bytes.begin() + s.relocoffset + relocsize);
    }
    object.sections.push_back(std::move(s));
  }
  if (!readrecords(bytes, object.symboloffset, object.symbolsize, "symbol",
                   [&](std::uint32_t value, std::uint8_t flags, std::uint8_t section, std::string text) {
                     object.symbols.push_back({value, flags, section, std::move(text)});
                   },
                   error))
    return std::nullopt;
  // The table is walked by its byte size, so the header's count is a separate statement that must
  // agree.
  if (object.symbols.size() != nsymbols) {
    error = "symbol count does not match the table";
    return std::nullopt;
  }
  if (!readrecords(bytes, object.debugoffset, object.debugsize, "debug",
                   [&](std::uint32_t location, std::uint8_t type, std::uint8_t section, std::string text) {
                     object.debug.push_back({location, type, section, std::move(text)});
                   },
                   error))
    return std::nullopt;
  if (object.debug.size() != ndebug) {
    error = "debug count does not match the records";
    return std::nullopt;
  }
  return object;
}

bool writeobjectfile(const std::string& path, const ObjectFile& object, std::string* reason) {
  return writefilebytes(path, encodeobject(object), reason);
}

bool writefilebytes(const std::string& path, std::span<const std::uint8_t> bytes, std::string* reason) {
  // Through the tools' output file: an old object of that name never passes for the new one,
  // and a device written to stays.
  support::OutputFile out;
  if (out.open(path, true)) {
    out.write({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (out.commit()) return true;
  }
  if (reason) *reason = out.reason();
  out.abandon();
  return false;
}

bool readfilebytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
  // Only a regular file: a device would be read for ever.
  std::string text;
  bool ok = support::readregularfile(path, text);
  // The bytes are assigned even when the read fails, so callers must go by the result and not by
  // whether `bytes` is empty.
  bytes.assign(text.begin(), text.end());
  return ok;
}

std::string cantopen(std::string_view path) { return "can't open " + std::string(path); }

const RelocRow* relocrow(std::uint8_t type) {
  // Only the low five bits are compared, so an entry byte such as 0x86 finds type 6. The pointer
  // returned is into a constant table and stays valid.
  for (const RelocRow& row : kRelocRows)
    if (row.type == (type & 0x1F)) return &row;
  return nullptr;
}

int fieldsize(std::uint8_t type) {
  const RelocRow* row = relocrow(type);
  return row ? row->fieldsize : 0;
}

// Goes by the low four bits alone and does not ask whether the type has a row: type 5 gives 2 here
// although `relocrow` knows no such type. The decoder therefore tests the type first.
int addendsize(std::uint8_t type) {
  int low = type & 0x0F;
  if (low == 15) return 5;
  if (low < 4 || low > 11) return 0;
  return low % 2 == 0 ? 3 : 2;
}

// Writes 100 as 0x40 0x64, and 20000 as 0x7F 0xFF for 16383 followed by 0x4E 0x21 for the
// remaining 3617. A gap of 0 writes nothing, since a zero byte is an error to `decoderelocs`.
void appendgap(std::vector<std::uint8_t>& stream, std::uint32_t gap) {
  while (gap > 0) {
    if (gap < 0x40) {
      stream.push_back(static_cast<std::uint8_t>(gap));
      return;
    }
    std::uint32_t piece = std::min<std::uint32_t>(gap, 0x3FFF);
    stream.push_back(static_cast<std::uint8_t>(0x40 | (piece >> 8)));
    stream.push_back(static_cast<std::uint8_t>(piece & 0xFF));
    gap -= piece;
  }
}

void appendentry(std::vector<std::uint8_t>& stream, std::uint8_t type, unsigned index, std::uint32_t value) {
  bool wide = index > 255;
  stream.push_back(static_cast<std::uint8_t>(0x80 | (type & 0x1F) | (wide ? 0x20 : 0)));
  if (wide) stream.push_back(static_cast<std::uint8_t>(index >> 8));
  stream.push_back(static_cast<std::uint8_t>(index & 0xFF));
  int n = addendsize(type);
  // Sends the top bytes of the value, highest first: type 4 with 0x00123456 writes 00 12 34, and
  // type 7 writes 00 12.
  for (int i = 0; i < n && i < 3; ++i) stream.push_back(static_cast<std::uint8_t>(value >> (24 - 8 * i)));
}

// Tells bytes apart by their top bits: below 0x40 a short gap, below 0x80 the first of a two-byte
// gap, otherwise an entry. Gaps count from the end of the previous field. The stream 05 81 02 03
// 80 01 gives a word at offset 5 with index 2, which moves the position to 7, and then a low byte
// at offset 10 with index 1.
std::optional<std::vector<Relocation>> decoderelocs(std::span<const std::uint8_t> stream, std::uint32_t datasize,
                                                    std::string& error) {
  std::vector<Relocation> out;
  // Kept in 64 bits so that a long run of gaps cannot wrap round and slip under `datasize`.
  std::uint64_t position = 0;
  std::size_t i = 0;
  while (i < stream.size()) {
    std::uint8_t b = stream[i++];
    if (b == 0) {
      error = "zero byte in relocation stream";
      return std::nullopt;
    }
    if (b < 0x40) {
      position += b;
      continue;
    }
    if (b < 0x80) {
      if (i >= stream.size()) {
        error = "gap cut short";
        return std::nullopt;
      }
      position += std::uint32_t(b & 0x3F) << 8 | stream[i++];
      continue;
    }
    Relocation r;
    r.type = b & 0x1F;
    r.wideindex = (b & 0x20) != 0;
    int fs = fieldsize(r.type);
    if (fs == 0 && (r.type & 0x0F) != 15) {
      error = "unknown relocation type " + std::to_string(r.type);
      return std::nullopt;
    }
    int indexbytes = r.wideindex ? 2 : 1;
    r.addendbytes = addendsize(r.type);
    // Index and addend are measured together, so the reads below need no checks of their own.
    if (stream.size() - i < static_cast<std::size_t>(indexbytes + r.addendbytes)) {
      error = "relocation entry cut short";
      return std::nullopt;
    }
    r.index = stream[i++];
    if (r.wideindex) r.index = static_cast<std::uint16_t>(r.index << 8 | stream[i++]);
    // With the five bytes of the reserved form the first is shifted out of the 32-bit addend,
    // leaving the last four.
    for (int k = 0; k < r.addendbytes; ++k) r.addend = r.addend << 8 | stream[i++];
    if ((r.type & 0x0F) == 15) fs = 0;  // reserved form: value carried in the entry
    if (position + static_cast<std::uint64_t>(fs) > datasize) {
      error = "relocated field beyond the section's data";
      return std::nullopt;
    }
    r.offset = static_cast<std::uint32_t>(position);
    position += static_cast<std::uint64_t>(fs);
    out.push_back(r);
  }
  return out;
}

}  // namespace objfile
