// The object container: relocation stream encoding, layout, and the decoder's checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

#include "objfile/linked.h"
#include "objfile/objfile.h"
#include "objfile/objtext.h"
#include "tests/common/golden.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(RelocationStream, GapsFollowTheFormat) {
  struct Case {
    std::uint32_t gap;
    Bytes bytes;
  };
  const Case cases[] = {
      {0, {}},
      {1, {0x01}},
      {63, {0x3F}},
      {64, {0x40, 0x40}},
      {97, {0x40, 0x61}},  // a byte 0x40..0x7F always starts a two-byte gap
      {300, {0x41, 0x2C}},
      {0x3FFF, {0x7F, 0xFF}},
      {0x4000, {0x7F, 0xFF, 0x01}},
      {0x8000, {0x7F, 0xFF, 0x7F, 0xFF, 0x02}},
  };
  for (const Case& c : cases) {
    Bytes out;
    objfile::appendgap(out, c.gap);
    EXPECT_EQ(out, c.bytes) << "gap " << c.gap;
    // Decoding the gap followed by a byte field lands the field at the gap.
    objfile::appendentry(out, 0, 1, 0);
    std::string error;
    auto relocs = objfile::decoderelocs(out, c.gap + 1, error);
    ASSERT_TRUE(relocs) << error;
    ASSERT_EQ(relocs->size(), 1u);
    EXPECT_EQ((*relocs)[0].offset, c.gap);
  }
}

TEST(RelocationStream, EntriesCarryIndexAndAddend) {
  Bytes out;
  objfile::appendentry(out, 4, 1, 0x00001244);  // high( of .text+0x1244
  EXPECT_EQ(out, (Bytes{0x84, 0x01, 0x00, 0x00, 0x12}));
  out.clear();
  objfile::appendentry(out, 7, 300, 0x01020304);  // page( word, two-byte index
  EXPECT_EQ(out, (Bytes{0xA7, 0x01, 0x2C, 0x01, 0x02}));
  out.clear();
  objfile::appendentry(out, 1, 2, 0x12345678);  // plain word: no addend
  EXPECT_EQ(out, (Bytes{0x81, 0x02}));
  std::string error;
  auto relocs = objfile::decoderelocs(Bytes{0xA7, 0x01, 0x2C, 0x01, 0x02}, 2, error);
  ASSERT_TRUE(relocs) << error;
  EXPECT_EQ((*relocs)[0].index, 300);
  EXPECT_TRUE((*relocs)[0].wideindex);
  EXPECT_EQ((*relocs)[0].addend, 0x0102u);
}

TEST(RelocationStream, MalformedStreamsAreRefused) {
  const Bytes cases[] = {
      {0x00},              // zero is never a gap
      {0x40},              // two-byte gap cut short
      {0x84, 0x01},        // addend bytes missing
      {0xA1, 0x01},        // two-byte index cut short
      {0x83, 0x01},        // unknown type
      {0x3F, 0x81, 0x01},  // field beyond the data
  };
  for (const Bytes& b : cases) {
    std::string error;
    EXPECT_FALSE(objfile::decoderelocs(b, 8, error)) << "stream of " << b.size() << " bytes";
    EXPECT_FALSE(error.empty());
  }
}

objfile::ObjectFile sample() {
  objfile::ObjectFile o;
  objfile::Section text;
  text.attributes = 0x82;
  text.name = ".text";
  text.data = {0xA6, 0x12, 0xCC, 0x00, 0x10};
  text.size = 5;
  objfile::appendgap(text.relocs, 3);
  objfile::appendentry(text.relocs, 1, 1, 0x10);
  objfile::Section bss;
  bss.attributes = 0x03;
  bss.name = ".bss";
  bss.size = 16;
  objfile::Section longname;
  longname.name = "a_very_long_section_name";
  o.sections = {text, bss, longname};
  o.symbols = {{0x10, 0x87, 1, "start"}, {0, 0x06, 0, "ext"}};
  o.debug = {{0x0002, 0x08, 1, "t.s:3"}};
  return o;
}

TEST(ObjectFile, LayoutThroughTheDecoder) {
  Bytes bytes = objfile::encodeobject(sample());
  std::string error;
  auto o = objfile::decodeobject(bytes, error);
  ASSERT_TRUE(o) << error;
  testing_support::expectgolden(objfile::describeobject(*o), HC05_TEST_DATA "/data/sample.dump");
  // The bss section has no data in the file; names are cut to 14 characters.
  EXPECT_EQ(o->sections[1].dataoffset, 0u);
  EXPECT_EQ(o->sections[1].size, 16u);
  EXPECT_EQ(o->sections[2].name, "a_very_long_se");
  // Header words: symbols right behind the last section body, debug records behind them.
  EXPECT_EQ(bytes[0], 0xCC);
  EXPECT_EQ(o->symboloffset, 28u + 3 * 40 + 5 + 3);
  EXPECT_EQ(o->debugoffset + o->debugsize, bytes.size());
}

// objdump05 -d: each debug record's text cut as the debugger reads it.
TEST(ObjectFile, DebugRecordsDecoded) {
  objfile::ObjectFile o;
  o.debug = {
      {0x0000, 0x40, 5, "t.c"},
      {0x0010, 0x20, 1, "t.c~area:14-20"},
      {0x0010, 0x01, 1, "t.c~area:-0.0"},
      {0x0012, 0x08, 1, "t.c:15.8.13"},
      {0x0020, 0x04, 1, "t.c~area:1"},
      {0x0021, 0x10, 1, "t.c:14-14"},
      {0x0000, 0x03, 0, "odd\n"},
  };
  EXPECT_EQ(objfile::describedebug(o),
            "debug 0000 section 5 .dfile name \"t.c\"\n"
            "debug 0010 section 1 .dstart name \"t.c\" function \"area\" lines 14-20 columns 0-0\n"
            "debug 0010 section 1 .dentry name \"t.c\" function \"area\" lines 0-0 columns 0-0\n"
            "debug 0012 section 1 .dline name \"t.c\" lines 15-15 columns 8-13\n"
            "debug 0020 section 1 .dquit name \"t.c\" function \"area\" rest \"1\"\n"
            "debug 0021 section 1 .dendfn name \"t.c\" lines 14-14 columns 0-0\n"
            "debug 0000 section 0 type 03 name \"odd\\x0a\"\n");
}

TEST(ObjectFile, LinkedFormNameLengthUsesLowBits) {
  Bytes bytes = objfile::encodeobject(sample());
  bytes[0] = 0xCD;
  bytes[28 + 1] |= 0x80;  // the linker may set bit 7 of the length byte
  std::string error;
  auto o = objfile::decodeobject(bytes, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->sections[0].name, ".text");
}

TEST(ObjectFile, TruncatedOrCorruptFilesGiveErrors) {
  Bytes good = objfile::encodeobject(sample());
  for (std::size_t n = 0; n < good.size(); ++n) {
    std::string error;
    EXPECT_FALSE(objfile::decodeobject(std::span(good.data(), n), error)) << "cut at " << n;
  }
  Bytes bad = good;
  bad[3] = 200;  // more sections than the file holds
  std::string error;
  EXPECT_FALSE(objfile::decodeobject(bad, error));
  bad = good;
  bad[8] = 0xFF;  // symbol table offset outside the file
  EXPECT_FALSE(objfile::decodeobject(bad, error));
}

TEST(ObjectFile, FailedWriteLeavesNoFile) {
  testing_support::TempDir dir;
  EXPECT_FALSE(objfile::writeobjectfile(dir.file("missing/t.o"), sample()));
  EXPECT_TRUE(objfile::writeobjectfile(dir.file("t.o"), sample()));
  std::vector<std::uint8_t> back;
  ASSERT_TRUE(objfile::readfilebytes(dir.file("t.o"), back));
  EXPECT_EQ(back, objfile::encodeobject(sample()));
}

TEST(ObjectFile, CrashInputsFromFuzzing) {
  // Byte strings that once broke the reader; each must give an object or an error.
  std::string folder = std::string(HC05_TEST_DATA) + "/../fuzz/crashes";
  if (!std::filesystem::exists(folder)) GTEST_SKIP() << "no crash inputs";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".obj") continue;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(objfile::readfilebytes(entry.path().string(), bytes));
    std::string error;
    if (auto o = objfile::decodeobject(bytes, error)) objfile::describeobject(*o);
    else EXPECT_FALSE(error.empty());
  }
}

}  // namespace

// The linked form's module records: laid out behind the debug records, found again through
// the module-name symbols, and the names read from a file cut anywhere.
TEST(LinkedForm, ModuleRecordsRoundTrip) {
  objfile::ObjectFile linked = sample();
  std::vector<objfile::Module> modules = {
      {"m1.o", {{1, ".text", 0x100, 0x105}, {2, "a_very_long_section_name", 0x200, 0x210}}},
      {"m2.o", {}},
  };
  Bytes bytes = objfile::encodelinked(linked, modules);
  std::string error;
  auto decoded = objfile::decodeobject(bytes, error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->magic, objfile::kLinked);
  ASSERT_EQ(decoded->symbols.size(), 4u);
  EXPECT_EQ(decoded->symbols[0].name, "m1.o");
  EXPECT_EQ(decoded->symbols[0].section, 2);
  EXPECT_EQ(decoded->symbols[2].name, "start");
  auto read = objfile::decodemodules(*decoded, bytes, error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[0].sections[1].name, "a_very_long_se");
  EXPECT_EQ((*read)[0].sections[1].start, 0x200u);
  EXPECT_EQ((*read)[0].sections[1].end, 0x210u);
  EXPECT_TRUE((*read)[1].sections.empty());

  auto names = objfile::readmodulenames(bytes);
  ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(names));
  EXPECT_EQ(std::get<std::vector<std::string>>(names), (std::vector<std::string>{"m1.o", "m2.o"}));

  // Records cut off: refused, not read past the end.
  Bytes cut(bytes.begin(), bytes.end() - 10);
  EXPECT_FALSE(objfile::decodemodules(*decoded, cut, error));

  struct Case {
    std::size_t size;
    const char* part;
    std::size_t wanted, got;
  } cases[] = {{0, "header", 28, 0}, {5, "header", 28, 5}};
  for (const auto& c : cases) {
    auto shortread = objfile::readmodulenames(std::span<const std::uint8_t>(bytes.data(), c.size));
    ASSERT_TRUE(std::holds_alternative<objfile::ShortRead>(shortread)) << c.size;
    const auto& s = std::get<objfile::ShortRead>(shortread);
    EXPECT_STREQ(s.part, c.part);
    EXPECT_EQ(s.wanted, c.wanted);
    EXPECT_EQ(s.got, c.got);
  }
  // Cut inside the first module name: the name's length is wanted at its offset.
  std::size_t symbols = decoded->symboloffset;
  auto inname = objfile::readmodulenames(std::span<const std::uint8_t>(bytes.data(), symbols + 9));
  ASSERT_TRUE(std::holds_alternative<objfile::ShortRead>(inname));
  EXPECT_EQ(std::get<objfile::ShortRead>(inname).offset, symbols + 7);
  EXPECT_EQ(std::get<objfile::ShortRead>(inname).wanted, 4u);
  EXPECT_EQ(std::get<objfile::ShortRead>(inname).got, 2u);
}

TEST(RelocTypes, FieldAndAddendSizes) {
  EXPECT_EQ(objfile::fieldsize(3), 0);  // not a type the assembler writes
  EXPECT_EQ(objfile::fieldsize(0x10 | objfile::kRelocWord), 0);  // bit 4 is never set
  EXPECT_EQ(objfile::fieldsize(objfile::kRelocBitInsn), 2);
  EXPECT_EQ(objfile::addendsize(objfile::kRelocHigh), 3);
  EXPECT_EQ(objfile::addendsize(objfile::kRelocProgWord), 2);
  EXPECT_EQ(objfile::addendsize(15), 5);  // the reserved form
}
