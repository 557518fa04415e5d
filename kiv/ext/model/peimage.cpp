// The import and export tables of a PE image (see peimage.h).
//
// An image is read as the file lays it out: the DOS header's pointer leads to "PE\0\0", the
// file header, the optional header (its magic tells PE32 from PE32+, and so where the data
// directories are and how wide a thunk is) and the section table, through which every
// relative virtual address of the tables is turned into a file offset.
#include "kiv/ext/model/peimage.h"

#include <algorithm>
#include <cctype>

namespace kiv::ext {

namespace {

constexpr std::uint16_t kMzSignature = 0x5A4D;    // "MZ"
constexpr std::uint32_t kPeSignature = 0x4550;    // "PE\0\0"
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint32_t kDosNewHeader = 0x3C;     // offset of the PE header's offset
constexpr std::uint32_t kFileHeaderSize = 20;
constexpr std::uint32_t kSectionHeaderSize = 40;
constexpr std::uint32_t kImportDescriptorSize = 20;
constexpr std::uint32_t kExportDirectorySize = 40;
constexpr int kExportDirectory = 0, kImportDirectory = 1;
// Bounds on what one image may list, far above any real module's.
constexpr std::uint32_t kMostDescriptors = 4096, kMostThunks = 65536, kMostExports = 65536;
constexpr std::size_t kLongestName = 4096;

// The image's bytes with little-endian reads that refuse to leave them.
class Reader {
 public:
  explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  bool fits(std::uint64_t offset, std::uint64_t size) const { return offset <= bytes_.size() && size <= bytes_.size() - offset; }
  std::optional<std::uint64_t> read(std::uint64_t offset, int size) const {
    if (!fits(offset, static_cast<std::uint64_t>(size))) return std::nullopt;
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | bytes_[static_cast<std::size_t>(offset) + static_cast<std::size_t>(i)];
    return v;
  }
  std::optional<std::uint32_t> u16(std::uint64_t offset) const { return narrow(read(offset, 2)); }
  std::optional<std::uint32_t> u32(std::uint64_t offset) const { return narrow(read(offset, 4)); }
  // A NUL-terminated name that ends inside the image and within the longest name.
  std::optional<std::string> name(std::uint64_t offset) const {
    std::string text;
    for (std::uint64_t at = offset; fits(at, 1); ++at) {
      char ch = static_cast<char>(bytes_[static_cast<std::size_t>(at)]);
      if (ch == '\0') return text;
      if (text.size() == kLongestName) return std::nullopt;
      text += ch;
    }
    return std::nullopt;
  }

 private:
  static std::optional<std::uint32_t> narrow(std::optional<std::uint64_t> v) {
    if (!v) return std::nullopt;
    return static_cast<std::uint32_t>(*v);
  }
  std::span<const unsigned char> bytes_;
};

struct Section {
  std::uint32_t address, virtualsize, rawsize, rawoffset;
};

// What the headers say: the image kind, one data directory, and where RVAs lie in the file.
struct Image {
  Reader file;
  bool wide = false;  // PE32+: 64-bit thunks
  std::uint32_t headersize = 0;
  std::vector<Section> sections;
  std::uint32_t directory[2][2] = {};  // RVA and size of the export and import directories

  explicit Image(std::span<const unsigned char> bytes) : file(bytes) {}

  // The file offset of an RVA, when `size` bytes from it lie in one section's raw data (or in
  // the headers).
  std::optional<std::uint64_t> offset(std::uint64_t address, std::uint32_t size) const {
    if (address > 0xFFFFFFFFull) return std::nullopt;
    auto rva = static_cast<std::uint32_t>(address);
    if (rva < headersize && size <= headersize - rva && file.fits(rva, size)) return rva;
    for (const Section& s : sections) {
      std::uint32_t extent = std::max(s.virtualsize, s.rawsize);
      if (rva < s.address || rva - s.address >= extent) continue;
      std::uint32_t into = rva - s.address;
      if (into > s.rawsize || size > s.rawsize - into) return std::nullopt;
      std::uint64_t at = static_cast<std::uint64_t>(s.rawoffset) + into;
      if (!file.fits(at, size)) return std::nullopt;
      return at;
    }
    return std::nullopt;
  }
  std::optional<std::string> nameat(std::uint64_t rva) const {
    std::optional<std::uint64_t> at = offset(rva, 1);
    return at ? file.name(*at) : std::nullopt;
  }
};

std::optional<Image> readheaders(std::span<const unsigned char> bytes) {
  Image image(bytes);
  const Reader& f = image.file;
  if (f.u16(0) != kMzSignature) return std::nullopt;
  std::optional<std::uint32_t> pe = f.u32(kDosNewHeader);
  if (!pe || f.u32(*pe) != kPeSignature) return std::nullopt;
  std::uint64_t header = static_cast<std::uint64_t>(*pe) + 4;
  std::optional<std::uint32_t> sectioncount = f.u16(header + 2), optionalsize = f.u16(header + 16);
  std::uint64_t optional = header + kFileHeaderSize;
  std::optional<std::uint32_t> magic = f.u16(optional);
  if (!sectioncount || !optionalsize || !magic) return std::nullopt;
  if (*magic != kPe32Magic && *magic != kPe32PlusMagic) return std::nullopt;
  image.wide = *magic == kPe32PlusMagic;
  std::optional<std::uint32_t> headersize = f.u32(optional + 60);
  std::uint64_t directories = optional + (image.wide ? 112 : 96);
  std::optional<std::uint32_t> count = f.u32(directories - 4);
  if (!headersize || !count) return std::nullopt;
  image.headersize = *headersize;
  for (int d : {kExportDirectory, kImportDirectory}) {
    if (static_cast<std::uint32_t>(d) >= *count) continue;
    std::uint64_t entry = directories + 8 * static_cast<std::uint64_t>(d);
    if (entry + 8 > optional + *optionalsize) continue;
    std::optional<std::uint32_t> rva = f.u32(entry), size = f.u32(entry + 4);
    if (!rva || !size) return std::nullopt;
    image.directory[d][0] = *rva;
    image.directory[d][1] = *size;
  }
  std::uint64_t table = optional + *optionalsize;
  for (std::uint32_t i = 0; i < *sectioncount; ++i) {
    std::uint64_t at = table + static_cast<std::uint64_t>(i) * kSectionHeaderSize;
    std::optional<std::uint32_t> vsize = f.u32(at + 8), address = f.u32(at + 12), rawsize = f.u32(at + 16),
                                 rawoffset = f.u32(at + 20);
    if (!vsize || !address || !rawsize || !rawoffset) return std::nullopt;
    image.sections.push_back({*address, *vsize, *rawsize, *rawoffset});
  }
  return image;
}

bool sameletters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The functions one import descriptor names: its lookup table (or, without one, its address
// table), a thunk a function, up to a zero thunk.
bool readthunks(const Image& image, std::uint32_t table, std::vector<ImportedFunction>& functions) {
  const std::uint32_t width = image.wide ? 8 : 4;
  const std::uint64_t byordinal = image.wide ? 0x8000000000000000ull : 0x80000000ull;
  for (std::uint32_t i = 0;; ++i) {
    if (i == kMostThunks) return false;
    std::optional<std::uint64_t> at = image.offset(table + static_cast<std::uint64_t>(i) * width, width);
    std::optional<std::uint64_t> thunk = at ? image.file.read(*at, static_cast<int>(width)) : std::nullopt;
    if (!thunk) return false;
    if (*thunk == 0) return true;
    ImportedFunction f;
    if (*thunk & byordinal) {
      f.ordinal = static_cast<std::uint16_t>(*thunk & 0xFFFF);
    } else {
      // The hint comes first, then the name.
      std::optional<std::string> name = image.nameat(*thunk + 2);
      if (!name || name->empty()) return false;
      f.name = std::move(*name);
    }
    functions.push_back(std::move(f));
  }
}

}  // namespace

bool ExportTable::exports(const ImportedFunction& f) const {
  if (!f.name.empty()) return std::binary_search(names.begin(), names.end(), f.name);
  return f.ordinal >= base && f.ordinal - base < present.size() && present[f.ordinal - base];
}

std::optional<std::vector<ImportedFunction>> importsfrom(std::span<const unsigned char> bytes, std::string_view dll) {
  std::optional<Image> image = readheaders(bytes);
  if (!image) return std::nullopt;
  std::vector<ImportedFunction> functions;
  std::uint32_t table = image->directory[kImportDirectory][0];
  if (table == 0) return functions;
  for (std::uint32_t i = 0;; ++i) {
    if (i == kMostDescriptors) return std::nullopt;
    std::optional<std::uint64_t> at = image->offset(table + static_cast<std::uint64_t>(i) * kImportDescriptorSize, kImportDescriptorSize);
    if (!at) return std::nullopt;
    std::optional<std::uint32_t> lookup = image->file.u32(*at), name = image->file.u32(*at + 12),
                                 addresses = image->file.u32(*at + 16);
    if (!lookup || !name || !addresses) return std::nullopt;
    if (*name == 0 && *lookup == 0 && *addresses == 0) return functions;
    std::optional<std::string> module = image->nameat(*name);
    if (!module) return std::nullopt;
    if (!sameletters(*module, dll)) continue;
    if (!readthunks(*image, *lookup ? *lookup : *addresses, functions)) return std::nullopt;
  }
}

std::optional<ExportTable> exportsof(std::span<const unsigned char> bytes) {
  std::optional<Image> image = readheaders(bytes);
  if (!image) return std::nullopt;
  ExportTable table;
  std::uint32_t rva = image->directory[kExportDirectory][0];
  if (rva == 0) return table;
  std::optional<std::uint64_t> at = image->offset(rva, kExportDirectorySize);
  if (!at) return std::nullopt;
  const Reader& f = image->file;
  std::optional<std::uint32_t> base = f.u32(*at + 16), functions = f.u32(*at + 20), names = f.u32(*at + 24),
                               addresses = f.u32(*at + 28), nametable = f.u32(*at + 32);
  if (!base || !functions || !names || !addresses || !nametable) return std::nullopt;
  if (*functions > kMostExports || *names > kMostExports) return std::nullopt;
  table.base = *base;
  for (std::uint32_t i = 0; i < *functions; ++i) {
    std::optional<std::uint64_t> entry = image->offset(*addresses + 4ull * i, 4);
    std::optional<std::uint32_t> code = entry ? f.u32(*entry) : std::nullopt;
    if (!code) return std::nullopt;
    table.present.push_back(*code != 0);
  }
  for (std::uint32_t i = 0; i < *names; ++i) {
    std::optional<std::uint64_t> entry = image->offset(*nametable + 4ull * i, 4);
    std::optional<std::uint32_t> name = entry ? f.u32(*entry) : std::nullopt;
    std::optional<std::string> text = name ? image->nameat(*name) : std::nullopt;
    if (!text) return std::nullopt;
    table.names.push_back(std::move(*text));
  }
  std::sort(table.names.begin(), table.names.end());
  return table;
}

std::optional<std::vector<std::string>> missingimports(std::span<const unsigned char> image, std::string_view dll,
                                                       const ExportTable& exports) {
  std::optional<std::vector<ImportedFunction>> imports = importsfrom(image, dll);
  if (!imports) return std::nullopt;
  std::vector<std::string> missing;
  for (const ImportedFunction& f : *imports)
    if (!exports.exports(f)) missing.push_back(f.name.empty() ? "#" + std::to_string(f.ordinal) : f.name);
  return missing;
}

}  // namespace kiv::ext
