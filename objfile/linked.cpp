// The linked form's module records: written behind the debug records, found through the
// module-name symbols at the head of the symbol table.
#include "objfile/linked.h"

#include <algorithm>

#include "objfile/bigendian.h"

namespace objfile {

// Takes the object by value because it changes it: the magic byte and the symbol list are
// rewritten on the copy, and the caller's object stays as it was. The layout runs twice, once to
// learn the length and once with the module symbols' values filled in.
std::vector<std::uint8_t> encodelinked(ObjectFile linked, const std::vector<Module>& modules) {
  linked.magic = kLinked;
  std::vector<Symbol> names;
  for (const Module& module : modules)
    names.push_back({0, 0, static_cast<std::uint8_t>(std::min<std::size_t>(module.sections.size(), 255)), module.name});
  // Module symbols must come first, in module order: the loop below patches `symbols[i]` for
  // module i, and both readers stop at the first symbol whose flags are not 0.
  linked.symbols.insert(linked.symbols.begin(), names.begin(), names.end());

  // The records' offsets are known once the rest of the file is laid out; the values of the
  // module symbols do not change its length.
  std::size_t at = encodeobject(linked).size();
  std::vector<std::uint8_t> records;
  for (std::size_t i = 0; i < modules.size(); ++i) {
    linked.symbols[i].value = static_cast<std::uint32_t>(at + records.size());
    const auto& sections = modules[i].sections;
    // The cut at 255 matches the count stored in the symbol's section byte, so a reader that steps
    // by that count stays within this module's records.
    for (std::size_t s = 0; s < sections.size() && s < 255; ++s) {
      std::uint8_t record[kModuleRecordSize] = {};
      record[0] = sections[s].section;
      std::size_t n = std::min(sections[s].name.size(), kMaxSectionName);
      record[1] = static_cast<std::uint8_t>(n);
      std::copy_n(sections[s].name.begin(), n, record + 2);
      set32(record, 16, sections[s].start);
      set32(record, 20, sections[s].end);
      records.insert(records.end(), record, record + kModuleRecordSize);
    }
  }
  std::vector<std::uint8_t> bytes = encodeobject(linked);
  bytes.insert(bytes.end(), records.begin(), records.end());
  return bytes;
}

std::optional<std::vector<Module>> decodemodules(const ObjectFile& linked, std::span<const std::uint8_t> bytes,
                                                 std::string& error) {
  std::vector<Module> modules;
  for (std::size_t i = 0; i < linked.symbols.size() && linked.symbols[i].flags == 0; ++i) {
    const Symbol& symbol = linked.symbols[i];
    if (symbol.name.empty()) continue;  // a section-move table, not a module
    // The sum is taken in 64 bits: value 0xFFFFFFF0 with two records gives 0x100000020 and is
    // refused, where 32 bits would wrap to 0x20. Checking the end of the whole run here lets the
    // loop below read its records without further tests.
    std::uint64_t end = std::uint64_t{symbol.value} + std::uint64_t{symbol.section} * kModuleRecordSize;
    if (end > bytes.size()) {
      error = "module " + symbol.name + ": its section records lie outside the file";
      return std::nullopt;
    }
    Module module{symbol.name, {}};
    for (std::size_t s = 0; s < symbol.section; ++s) {
      std::size_t at = symbol.value + s * kModuleRecordSize;
      // Only the low seven bits count as the length, and the cut to 14 keeps the name short of the
      // start address at byte 16.
      std::size_t n = std::min<std::size_t>(bytes[at + 1] & 0x7F, kMaxSectionName);
      module.sections.push_back({bytes[at], std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at + 2),
                                                        bytes.begin() + static_cast<std::ptrdiff_t>(at + 2 + n)),
                                 get32(bytes, at + 16), get32(bytes, at + 20)});
    }
    modules.push_back(std::move(module));
  }
  return modules;
}

std::variant<std::vector<std::string>, ShortRead> readmodulenames(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHeaderSize) return ShortRead{"header", 0, kHeaderSize, bytes.size()};
  std::uint32_t count = get32(bytes, 4);
  std::size_t at = get32(bytes, 8);
  std::vector<std::string> names;
  for (std::uint32_t i = 0; i < count; ++i) {
    auto available = [&] { return at < bytes.size() ? bytes.size() - at : 0; };
    if (available() < kSymbolHeadSize) return ShortRead{"symbol table", at, kSymbolHeadSize, available()};
    std::uint8_t flags = bytes[at + 4];
    std::size_t length = bytes[at + 6];
    at += kSymbolHeadSize;
    // This check comes before the flags are looked at, so a cut-off name is reported even for the
    // symbol that would end the list.
    if (available() < length) return ShortRead{"symbol table", at, length, available()};
    if (flags != 0) break;
    if (length) names.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  }
  return names;
}

}  // namespace objfile
