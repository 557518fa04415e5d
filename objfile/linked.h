// The linked form's module records.
//
// A linker names each module it joined by a symbol record with flags 0 at the head of the
// symbol table: its section byte counts the module's section records and its value is their
// file offset. The 24-byte records stand behind the debug records: the output section number,
// the name length and name (14 bytes), the start address at byte 16 and the end address at
// byte 20 (big-endian). A first flags-0 record with an empty name announces a section-move
// table in the same record shape instead.
//
// `encodelinked` lays a linked program out with its module records; `decodemodules` reads them
// back from a decoded file with every offset checked; `readmodulenames` reads only the names,
// straight from the file's bytes, and says where a short file ends.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "objfile/objfile.h"

namespace objfile {

inline constexpr std::size_t kModuleRecordSize = 24;
inline constexpr std::size_t kSymbolHeadSize = 7;  // value, flags, section, name length

struct ModuleSection {
  std::uint8_t section = 0;  // output section number, from 1
  std::string name;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
};

struct Module {
  std::string name;
  std::vector<ModuleSection> sections;  // at most 255
};

// Lays out a linked program (magic 0xCD): one module-name symbol per module ahead of the
// object's own symbols, and the module records behind the debug records.
std::vector<std::uint8_t> encodelinked(ObjectFile linked, const std::vector<Module>& modules);

// The modules of a decoded linked file, with their section records read from its bytes.
std::optional<std::vector<Module>> decodemodules(const ObjectFile& linked, std::span<const std::uint8_t> bytes,
                                                 std::string& error);

// Where a file ended too soon: the part being read, its offset, the bytes wanted and found.
struct ShortRead {
  const char* part;
  std::size_t offset;
  std::size_t wanted;
  std::size_t got;
};

// The names of the leading module records of a linked file, in file order, read from the
// header and the symbol table only (no other part of the file need be whole); records with an
// empty name are passed over. Reading stops at the first symbol whose flags are not 0.
std::variant<std::vector<std::string>, ShortRead> readmodulenames(std::span<const std::uint8_t> bytes);

}  // namespace objfile
