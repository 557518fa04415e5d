// The import and export tables of a Windows module file (a PE image), read from its bytes so
// that the extension manager can tell, before it loads a DLL, whether every function the DLL
// takes from the program is one the program exports: a loader that binds a missing import
// to a stub lets the DLL load and die at its first call.
//
// The file is outside input: every offset, count and name is checked against the file's
// size before it is read, and tables whose entries run past the end make the image
// unreadable, never a read out of bounds. Both image kinds are read: PE32 (32-bit thunks)
// and PE32+ (64-bit thunks). Only the tables are read; nothing is mapped or run.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::ext {

// One function a module imports from a DLL: by name, or by ordinal when the name is empty.
struct ImportedFunction {
  std::string name;
  std::uint16_t ordinal = 0;
};

// The functions a module exports: its names, and the ordinals that lead to code (the
// export address table's non-zero entries, from the ordinal base on).
struct ExportTable {
  std::vector<std::string> names;  // sorted
  std::uint32_t base = 0;
  std::vector<bool> present;  // present[ordinal - base]
  bool exports(const ImportedFunction& f) const;
};

// The functions that the image imports from the DLL of that name (letter case does not
// count); empty when it imports nothing from it. None when the bytes are not a PE image or
// its import table does not fit in them.
std::optional<std::vector<ImportedFunction>> importsfrom(std::span<const unsigned char> image, std::string_view dll);

// The image's export table (empty when it exports nothing); none when the bytes are not a PE
// image or the table does not fit in them.
std::optional<ExportTable> exportsof(std::span<const unsigned char> image);

// The imports of `image` from `dll` that `exports` does not have, each as its name or
// "#" and its ordinal; none when the image cannot be read.
std::optional<std::vector<std::string>> missingimports(std::span<const unsigned char> image, std::string_view dll,
                                                       const ExportTable& exports);

}  // namespace kiv::ext
