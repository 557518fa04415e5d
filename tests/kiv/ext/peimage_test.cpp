// The PE import and export tables as the extension manager reads them from a DLL's file:
// images of both kinds built here byte by byte, then cut short or pointed past their end,
// and the manager skipping a DLL whose imports from the program do not resolve.
#include "kiv/ext/model/peimage.h"

#include <gtest/gtest.h>

#include "fakemodules.h"
#include "kiv/ext/model/manager.h"

namespace kiv::ext {
namespace {

// Builds small PE files in memory and checks what exportsof, importsfrom and missingimports read
// from them. ImageBuilder collects names and tables in one section, and image() puts the headers
// in front; these operators join the byte runs. Tables refer to each other by RVA, so a part must
// be put before the table that points to it. The last tests damage such an image, then hand images
// to the manager as the files of the program and its DLLs.
std::vector<unsigned char> operator+(std::vector<unsigned char> a, const std::vector<unsigned char>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Takes a single char so that a terminating zero can be joined on like any other run of bytes.
std::vector<unsigned char> operator+(std::vector<unsigned char> a, char c) {
  a.push_back(static_cast<unsigned char>(c));
  return a;
}

// A PE image with one section at RVA 0x1000 (file offset 0x200) that holds every table.
class ImageBuilder {
 public:
  // Chooses between the 64-bit layout (PE32+) and the 32-bit one (PE32), which differ in thunk
  // size and in where the directories start.
  explicit ImageBuilder(bool wide) : wide_(wide) {}
  static constexpr std::uint32_t kSection = 0x1000, kRaw = 0x200;

  // Appends bytes to the section; their RVA.
  std::uint32_t put(const std::vector<unsigned char>& bytes) {
    // The address is taken before the bytes go in, and padding follows them, so every item starts
    // on a multiple of 8. Three bytes put first land at 0x1000 and the next item at 0x1008; in the
    // file these are 0x200 and 0x208.
    std::uint32_t at = kSection + static_cast<std::uint32_t>(data_.size());
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    while (data_.size() % 8) data_.push_back(0);
    return at;
  }
  std::uint32_t putname(const std::string& text) { return put(std::vector<unsigned char>(text.begin(), text.end()) + '\0'); }
  // An import descriptor table of one DLL: names by hint/name entries, ordinals with the flag.
  void imports(const std::string& dll, const std::vector<ImportedFunction>& functions) {
    // Held as 64 bits for both kinds and cut to 32 on writing. An ordinal sets the top bit: 999 in
    // a 32-bit image becomes 0x800003E7. A name becomes the RVA of a zero hint followed by the
    // text.
    std::vector<std::uint64_t> thunks;
    for (const ImportedFunction& f : functions) {
      if (f.name.empty()) thunks.push_back((wide_ ? 0x8000000000000000ull : 0x80000000ull) | f.ordinal);
      else thunks.push_back(put(bytes16(0) + std::vector<unsigned char>(f.name.begin(), f.name.end()) + '\0'));
    }
    // A zero thunk ends the list; without it a reader would run on into the DLL's name.
    thunks.push_back(0);
    std::vector<unsigned char> table;
    for (std::uint64_t t : thunks) table = table + (wide_ ? bytes64(t) : bytes32(static_cast<std::uint32_t>(t)));
    std::uint32_t lookup = put(table), name = putname(dll);
    // Descriptors gather here over several calls, one for each DLL, since they must lie side by
    // side; image() writes them out.
    descriptors_ = descriptors_ + bytes32(lookup) + bytes32(0) + bytes32(0) + bytes32(name) + bytes32(lookup);
  }
  // An address of 0 makes an ordinal that leads nowhere. Names belong to the first addresses in
  // the order given, so there must be at least as many addresses as names.
  void exports(const std::vector<std::string>& names, std::uint32_t base, const std::vector<std::uint32_t>& addresses) {
    std::vector<unsigned char> eat, npt, ord;
    for (std::uint32_t a : addresses) eat = eat + bytes32(a);
    std::uint16_t i = 0;
    for (const std::string& n : names) {
      npt = npt + bytes32(putname(n));
      // The ordinal table holds indexes into the address table without the base: with base 1, the
      // first name has index 0 and ordinal 1.
      ord = ord + bytes16(i++);
    }
    std::uint32_t eatrva = put(eat), nptrva = put(npt), ordrva = put(ord);
    exportrva_ = put(bytes32(0) + bytes32(0) + bytes32(0) + bytes32(0) + bytes32(base) +
                     bytes32(static_cast<std::uint32_t>(addresses.size())) + bytes32(static_cast<std::uint32_t>(names.size())) +
                     bytes32(eatrva) + bytes32(nptrva) + bytes32(ordrva));
  }
  // Call this after the imports and exports, as it returns a copy of the bytes gathered so far.
  std::vector<unsigned char> image() {
    std::uint32_t importrva = 0;
    // Twenty zero bytes form the empty descriptor that ends the table.
    if (!descriptors_.empty()) importrva = put(descriptors_ + std::vector<unsigned char>(20, 0));
    std::vector<unsigned char> file(kRaw, 0);
    // Overwrites bytes in place, so all headers must fit in the first 0x200. The larger kind ends
    // at 88 + 240 + 40 = 368, below 512.
    auto at = [&](std::size_t offset, const std::vector<unsigned char>& bytes) {
      std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    at(0, {'M', 'Z'});
    at(0x3C, bytes32(0x40));
    at(0x40, {'P', 'E', 0, 0});
    // The fixed part plus 16 directories of 8 bytes: 112 + 128 = 240, or 96 + 128 = 224.
    std::uint16_t optionalsize = wide_ ? 240 : 224;
    at(0x44, bytes16(wide_ ? 0x8664 : 0x14C) + bytes16(1));
    at(0x44 + 16, bytes16(optionalsize));
    std::size_t optional = 0x58;
    at(optional, bytes16(wide_ ? 0x20B : 0x10B));
    at(optional + 60, bytes32(kRaw));  // SizeOfHeaders
    std::size_t directories = optional + (wide_ ? 112 : 96);
    at(directories - 4, bytes32(16));
    // The import size stays 20 however many DLLs were added, so a reader has to go on to the empty
    // descriptor to find the second one.
    at(directories, bytes32(exportrva_) + bytes32(exportrva_ ? 40 : 0) + bytes32(importrva) + bytes32(importrva ? 20 : 0));
    std::size_t section = optional + optionalsize;
    auto size = static_cast<std::uint32_t>(data_.size());
    at(section, {'.', 'd', 'a', 't', 'a', 0, 0, 0});
    at(section + 8, bytes32(size) + bytes32(kSection) + bytes32(size) + bytes32(kRaw));
    file.insert(file.end(), data_.begin(), data_.end());
    return file;
  }

  // Low byte first, as PE files store numbers: 0x20B becomes 0B 02.
  static std::vector<unsigned char> bytes16(std::uint16_t v) { return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)}; }
  static std::vector<unsigned char> bytes32(std::uint32_t v) { return bytes16(static_cast<std::uint16_t>(v)) + bytes16(static_cast<std::uint16_t>(v >> 16)); }
  static std::vector<unsigned char> bytes64(std::uint64_t v) { return bytes32(static_cast<std::uint32_t>(v)) + bytes32(static_cast<std::uint32_t>(v >> 32)); }

 private:
  bool wide_;
  std::vector<unsigned char> data_;
  std::vector<unsigned char> descriptors_;
  std::uint32_t exportrva_ = 0;
};

// The program's exports: two names, and ordinals 1 to 4 of which 3 leads nowhere.
ExportTable program() {
  ImageBuilder b(false);
  // ReadPC gets ordinal 1 and GetKivPath 2, while 4 has no name. The section holds only 0x60
  // bytes, so 0x1100 lies past its end, yet the tests count it as an export.
  b.exports({"ReadPC", "GetKivPath"}, 1, {0x1100, 0x1200, 0, 0x1300});
  return *exportsof(b.image());
}

TEST(PeImageTest, ExportsAreTheirNamesAndTheOrdinalsThatLeadToCode) {
  ExportTable t = program();
  // The names went in with ReadPC first, so the table is expected to give them sorted.
  EXPECT_EQ(t.names, (std::vector<std::string>{"GetKivPath", "ReadPC"}));
  // 0 lies below the base and 5 past the last address. An empty name means that the ordinal
  // decides.
  for (auto [ordinal, there] : {std::pair{0, false}, {1, true}, {2, true}, {3, false}, {4, true}, {5, false}})
    EXPECT_EQ(t.exports({"", static_cast<std::uint16_t>(ordinal)}), there) << ordinal;
  EXPECT_TRUE(t.exports({"ReadPC", 0}));
  EXPECT_FALSE(t.exports({"readpc", 0}));  // names count their letter case
}

// The missing list keeps the order of the imports and writes an ordinal as "#" and its number.
struct ImportCase {
  const char* what;
  bool wide;
  std::vector<ImportedFunction> functions;
  std::vector<std::string> missing;
};

TEST(PeImageTest, ImportsFromTheProgramAreHeldAgainstItsExportsInBothImageKinds) {
  const ImportCase cases[] = {
      {"names it exports", false, {{"ReadPC", 0}, {"GetKivPath", 0}}, {}},
      {"a name it does not export", false, {{"ReadPC", 0}, {"NoSuchKivExport", 0}}, {"NoSuchKivExport"}},
      {"an ordinal it exports", false, {{"", 4}}, {}},
      {"an ordinal out of its range", false, {{"", 999}}, {"#999"}},
      {"an ordinal without code", false, {{"", 3}}, {"#3"}},
      {"64-bit: names it exports", true, {{"ReadPC", 0}}, {}},
      {"64-bit: a missing name and a wrong ordinal", true, {{"NoSuchKivExport", 0}, {"", 999}, {"", 1}},
       {"NoSuchKivExport", "#999"}},
  };
  ExportTable exports = program();
  for (const ImportCase& c : cases) {
    SCOPED_TRACE(c.what);
    ImageBuilder b(c.wide);
    // Comes first so that the reader must pass over another DLL; ExitProcess may not count among
    // the program's imports.
    b.imports("KERNEL32.dll", {{"ExitProcess", 0}});
    b.imports("kiv.exe", c.functions);
    std::vector<unsigned char> image = b.image();
    // The image says "kiv.exe", so the module name is matched without regard to letter case,
    // unlike function names.
    std::optional<std::vector<ImportedFunction>> got = importsfrom(image, "KIV.EXE");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->size(), c.functions.size());
    EXPECT_EQ(missingimports(image, "KIV.EXE", exports), c.missing);
  }
}

TEST(PeImageTest, AnImageThatImportsNothingFromTheProgramResolves) {
  ImageBuilder b(true);
  b.imports("KERNEL32.dll", {{"NoSuchKivExport", 0}});
  // The expected value is an empty list, not nullopt: the image was readable and nothing is
  // missing. The name is unknown to the program but is asked of another DLL.
  EXPECT_EQ(missingimports(b.image(), "KIV.EXE", program()), std::vector<std::string>{});
  EXPECT_EQ(missingimports(ImageBuilder(false).image(), "KIV.EXE", program()), std::vector<std::string>{});
}

TEST(PeImageTest, BytesCutShortOrPointingPastTheirEndAreNoImage) {
  ImageBuilder b(false);
  b.imports("KIV.EXE", {{"ReadPC", 0}});
  // The descriptors come last and take 20 + 20 = 40 bytes, a multiple of 8, so no padding follows
  // and losing even one byte cuts into the table's end.
  std::vector<unsigned char> whole = b.image();
  ASSERT_TRUE(importsfrom(whole, "KIV.EXE"));
  // Every shorter prefix: the headers, the descriptors, the thunks or a name runs off the end.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(importsfrom(cut, "KIV.EXE")) << n;
  }
  std::vector<unsigned char> notpe = whole;
  notpe[0x40] = 'X';
  EXPECT_FALSE(importsfrom(notpe, "KIV.EXE"));
  EXPECT_FALSE(exportsof(notpe));
  // The import directory's address far outside every section, and the PE header's offset
  // near the top of the 32-bit range.
  std::vector<unsigned char> far = whole;
  // In the 32-bit layout the directories start 96 bytes into the optional header, and the import
  // entry follows the 8 bytes of the export entry.
  std::size_t importdirectory = 0x58 + 96 + 8;
  for (int i = 0; i < 4; ++i) far[importdirectory + static_cast<std::size_t>(i)] = 0xFF;
  EXPECT_FALSE(importsfrom(far, "KIV.EXE"));
  std::vector<unsigned char> wrapped = whole;
  // The offset becomes 0xFFFFFFFF; adding 4 to it in 32 bits would wrap round to 3 and seem to lie
  // inside the file.
  for (int i = 0; i < 4; ++i) wrapped[0x3C + static_cast<std::size_t>(i)] = 0xFF;
  EXPECT_FALSE(importsfrom(wrapped, "KIV.EXE"));
  // Unreadable bytes give nullopt here too, which keeps them apart from an image with nothing
  // missing.
  EXPECT_EQ(missingimports(far, "KIV.EXE", program()), std::nullopt);
}

TEST(PeImageTest, TheManagerSkipsADllWhoseImportsFromTheProgramDoNotResolve) {
  Callbacks cb;
  test::FakeExtensionHost host;
  Extensions ext{host, cb};
  ext.programpath = "C:\\kiv\\KIV.EXE";
  ImageBuilder own(false);
  own.exports({"ReadPC"}, 1, {0x1100});
  // The manager reads the program's exports from this file, so it must be in place before the
  // search.
  host.files[ext.programpath] = own.image();
  auto dll = [&](const std::string& name, const std::vector<ImportedFunction>& functions) {
    ImageBuilder b(true);
    b.imports("kiv.exe", functions);
    std::string path = "C:\\kiv\\PANELS\\" + name;
    // The file serves the import check and the module serves the load, so a DLL that passes the
    // first can still be loaded by the fake host.
    host.files[path] = b.image();
    host.modules[path];  // no entry points: a probe that loads it unloads it at once
  };
  dll("good.dll", {{"ReadPC", 0}});
  dll("missing.dll", {{"NoSuchKivExport", 0}});
  dll("ordinal.dll", {{"", 999}});
  // Has a file but no module; the log below shows that no load was tried.
  host.files["C:\\kiv\\PANELS\\broken.dll"] = {'M', 'Z'};
  host.folders["C:\\kiv\\PANELS\\*.DLL"] = {"missing.dll", "good.dll", "ordinal.dll", "broken.dll"};
  ext.searchfolder("PANELS");
  // Only the DLL whose imports resolve was loaded, to be probed.
  EXPECT_EQ(host.log, (std::vector<std::string>{"load C:\\kiv\\PANELS\\good.dll", "unload C:\\kiv\\PANELS\\good.dll"}));
  host.log.clear();
  EXPECT_TRUE(ext.available().empty());
  // ordinal.dll does have a module, so the empty log afterwards shows that a direct load also
  // checks the imports before asking the host.
  EXPECT_FALSE(ext.loadextension(std::make_shared<ExtensionRecord>(), "C:\\kiv\\PANELS\\ordinal.dll", false));
  EXPECT_TRUE(host.log.empty());
}

}  // namespace
}  // namespace kiv::ext
