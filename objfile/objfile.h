// The object file container: the one binary format of the system.
//
// The assembler writes it in its relocatable form (first byte 0xCC); a linker writes the same
// container in its linked form (0xCD), which the debugger's loader and jumptab read. An
// `ObjectFile` holds the container decoded: header fields, section entries with their data and
// relocation bytes, symbol records and debug records. `encodeobject` lays it out (header,
// section table, each section's data then its relocation stream, symbols, debug records; all
// numbers big-endian) and `decodeobject` reads it back with every offset and length checked, so
// that arbitrary bytes give an error text and never a read outside the buffer. The relocation
// stream has its own pair: `appendgap`/`appendentry` write it, `decoderelocs` reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace objfile {

inline constexpr std::uint8_t kRelocatable = 0xCC;
inline constexpr std::uint8_t kLinked = 0xCD;
inline constexpr std::size_t kHeaderSize = 28;
inline constexpr std::size_t kSectionEntrySize = 40;
inline constexpr std::size_t kMaxSectionName = 14;
inline constexpr std::size_t kMaxName = 255;

// Section attribute bits; the assembler uses the same byte for its sections.
enum SectionAttr : std::uint8_t {
  kBss = 0x01, kHilo = 0x02, kEven = 0x04, kZpage = 0x08, kAbs = 0x10, kBit = 0x20, kLong = 0x40, kCode = 0x80
};

// Symbol flag bits.
enum SymbolFlag : std::uint8_t {
  kDefined = 0x01, kReferenced = 0x02, kIndexed = 0x04, kZeroPage = 0x08, kAbsolute = 0x10,
  kBitSym = 0x20, kLongSym = 0x40, kCodeSym = 0x80
};

struct Section {
  std::uint8_t attributes = 0;
  std::uint8_t namebyte = 0;  // the name-length byte as stored (the linked form may set bit 7)
  std::string name;
  std::vector<std::uint8_t> data;  // empty for a bss section
  std::uint32_t size = 0;          // data size; for bss the section's size
  std::vector<std::uint8_t> relocs;
  std::uint32_t address = 0;
  std::uint32_t address2 = 0;
  std::uint32_t dataoffset = 0;   // filled by the decoder
  std::uint32_t relocoffset = 0;  // filled by the decoder
};

struct Symbol {
  std::uint32_t value = 0;
  std::uint8_t flags = 0;
  std::uint8_t section = 0;
  std::string name;
};

// A debug record; its type is a kind of debuginfo/debuginfo.h.
struct DebugEntry {
  std::uint32_t location = 0;
  std::uint8_t type = 0;
  std::uint8_t section = 0;
  std::string text;
};

struct ObjectFile {
  std::uint8_t magic = kRelocatable;
  std::uint8_t processor = 1;
  std::uint8_t variant = 0;
  std::vector<Section> sections;
  std::vector<Symbol> symbols;
  std::vector<DebugEntry> debug;
  // Header words as read by the decoder (the encoder computes its own).
  std::uint32_t symboloffset = 0, symbolsize = 0, debugoffset = 0, debugsize = 0;
};

// Lays the container out. Section names longer than 14 are cut to 14; symbol names and debug
// texts longer than 255 are cut to 255 with their length (the assembler refuses them before).
std::vector<std::uint8_t> encodeobject(const ObjectFile& object);

// Reads a container; on malformed input returns nothing and sets `error`.
std::optional<ObjectFile> decodeobject(std::span<const std::uint8_t> bytes, std::string& error);

// Writes the encoded object to `path`, checking every write and the close; on any failure a
// regular file of that name is removed (a device is left alone), the system's reason goes to
// `reason` when given, and false is returned.
bool writeobjectfile(const std::string& path, const ObjectFile& object, std::string* reason = nullptr);
// The same for bytes already laid out (a linked program with its module records).
bool writefilebytes(const std::string& path, std::span<const std::uint8_t> bytes, std::string* reason = nullptr);

// Reads a whole file into `bytes`; false when it cannot be opened or read.
bool readfilebytes(const std::string& path, std::vector<std::uint8_t>& bytes);
// The message for a file that cannot be opened, without a newline: the one spelling of the
// tools that read objects (objdump05, ld05, jumptab).
std::string cantopen(std::string_view path);

// One decoded relocation entry.
struct Relocation {
  std::uint32_t offset = 0;   // offset of the field in the section's data
  std::uint8_t type = 0;
  bool wideindex = false;
  std::uint16_t index = 0;
  int addendbytes = 0;
  std::uint32_t addend = 0;   // the upper value bits carried by the entry
};

// Relocation types, the low five bits of an entry byte.
enum RelocType : std::uint8_t {
  kRelocLow = 0,         // 1 byte: the low 8 bits of the address
  kRelocWord = 1,        // 2 bytes in the section's byte order: the address
  kRelocLong = 2,        // 4 bytes in the section's byte order: the address
  kRelocHigh = 4,        // 1 byte: bits 15-8 of the address
  kRelocPage = 6,        // 1 byte: bits 23-16 (the page)
  kRelocPageWord = 7,    // 2 bytes: the page
  kRelocBitInsn = 8,     // 2 bytes: a bit-instruction opcode (+ 2 x bit) and its direct address
  kRelocProgHigh = 10,   // 1 byte: the high byte of a program address
  kRelocProgWord = 11,   // 2 bytes: a program address
};

// How a linker forms a field from its target address and the value the assembler left.
enum class RelocApply : std::uint8_t {
  low,       // target + field, one byte
  word,      // target + field, two bytes
  full,      // target + field, four bytes
  select,    // (target + value with its addend bytes) >> shift, `fieldsize` bytes
  bitinsn,   // the bit number goes into the opcode, the address into the second byte
};

// One row per relocation type: its field, its addend bytes and its application.
struct RelocRow {
  RelocType type;
  const char* name;
  std::uint8_t fieldsize;
  std::uint8_t addendbytes;
  RelocApply apply;
  std::uint8_t shift;
};

inline constexpr RelocRow kRelocRows[] = {
    {kRelocLow, "low", 1, 0, RelocApply::low, 0},
    {kRelocWord, "word", 2, 0, RelocApply::word, 0},
    {kRelocLong, "long", 4, 0, RelocApply::full, 0},
    {kRelocHigh, "high", 1, 3, RelocApply::select, 8},
    {kRelocPage, "page", 1, 3, RelocApply::select, 16},
    {kRelocPageWord, "page word", 2, 2, RelocApply::select, 16},
    {kRelocBitInsn, "bit instruction", 2, 3, RelocApply::bitinsn, 0},
    {kRelocProgHigh, "program high", 1, 3, RelocApply::select, 8},
    {kRelocProgWord, "program word", 2, 2, RelocApply::select, 0},
};

// The addend bytes of the rows follow the entry rule of `addendsize`.
constexpr bool relocrowsfollowtherule() {
  for (const RelocRow& row : kRelocRows) {
    int low = row.type & 0x0F;
    int expected = low < 4 || low > 11 ? 0 : low % 2 == 0 ? 3 : 2;
    if (row.addendbytes != expected) return false;
  }
  return true;
}
static_assert(relocrowsfollowtherule());

// The row of a type (its low five bits), or null for a type that is not known.
const RelocRow* relocrow(std::uint8_t type);
// Bytes of the data field that a relocation type describes (0 for a type that is not known).
int fieldsize(std::uint8_t type);
// Number of addend bytes behind an entry of this type. Types 4 to 11 carry the upper bits of
// the value (an even type three bytes, an odd type two); a low nibble of 15 is the reserved
// form with a flag byte and four value bytes.
int addendsize(std::uint8_t type);

// Appends a gap: one byte below 64, else two-byte pieces of at most 0x3FFF.
void appendgap(std::vector<std::uint8_t>& stream, std::uint32_t gap);
// Appends an entry byte, its index and its addend bytes taken from `value`.
void appendentry(std::vector<std::uint8_t>& stream, std::uint8_t type, unsigned index, std::uint32_t value);

// Decodes a relocation stream; `datasize` bounds the field positions.
std::optional<std::vector<Relocation>> decoderelocs(std::span<const std::uint8_t> stream, std::uint32_t datasize,
                                                    std::string& error);

}  // namespace objfile
