// ld05: joining and placing sections, resolving symbols, applying every relocation type, the
// linked form's module records, and the errors, on objects built in the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "objfile/objfile.h"
#include "objfile/objtext.h"
#include "ld05/linker.h"
#include "support/options.h"
#include "support/process.h"
#include "tests/common/golden.h"
#include "tests/common/toolrun.h"

namespace {

using objfile::ObjectFile;
using objfile::Section;
using testing_support::TempDir;

Section section(const char* name, std::uint8_t attributes, std::vector<std::uint8_t> data, std::vector<std::uint8_t> relocs = {}) {
  Section s;
  s.name = name;
  s.attributes = attributes;
  s.size = static_cast<std::uint32_t>(data.size());
  s.data = std::move(data);
  s.relocs = std::move(relocs);
  return s;
}

std::vector<std::uint8_t> relocs(std::initializer_list<std::tuple<std::uint32_t, std::uint8_t, unsigned, std::uint32_t>> entries) {
  std::vector<std::uint8_t> stream;
  std::uint32_t mark = 0;
  for (auto [offset, type, index, value] : entries) {
    objfile::appendgap(stream, offset - mark);
    objfile::appendentry(stream, type, index, value);
    mark = offset + static_cast<std::uint32_t>(objfile::fieldsize(type));
  }
  return stream;
}

void save(const std::string& path, const ObjectFile& object) { ASSERT_TRUE(objfile::writeobjectfile(path, object)); }

// The linked program of `path`, decoded; none (with the reason reported) when it cannot be read.
std::optional<ObjectFile> readlinked(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!objfile::readfilebytes(path, bytes)) {
    ADD_FAILURE() << "cannot read " << path;
    return std::nullopt;
  }
  std::string why;
  auto linked = objfile::decodeobject(bytes, why);
  if (!linked) ADD_FAILURE() << why;
  return linked;
}

// The linked section of that name, or null.
const Section* sectionnamed(const ObjectFile& linked, const std::string& name) {
  auto at = std::find_if(linked.sections.begin(), linked.sections.end(), [&](const Section& s) { return s.name == name; });
  return at == linked.sections.end() ? nullptr : &*at;
}

using Outcome = testing_support::ToolOutcome;

Outcome link(std::vector<std::string> args) { return testing_support::runtool<ld05::Linker>("ld05", std::move(args)); }

// m1: code that calls and reads symbols of m2, a zero-page variable, a debug line record.
ObjectFile module1() {
  ObjectFile m;
  m.sections.push_back(section(".text", 0x82,
                               {0xCD, 0x00, 0x00,          // jsr ext        (type 1, symbol)
                                0xB6, 0x01,                // lda var+1      (type 0, .bsct)
                                0xA6, 0x44,                // lda #high(ext2+0x1234): field low byte, addend 00 00 12
                                0x10, 0x00,                // bset FLAG      (type 8, external bit symbol)
                                0x00, 0x04},               // dc.w local+4   (type 1, .text)
                               relocs({{1, 1, 3, 0}, {4, 0, 2, 1}, {6, 4, 4, 0x1244}, {7, 8, 5, 0}, {9, 1, 1, 4}})));
  m.sections.push_back(section(".bsct", 0x0A, {0x00, 0x00}));
  m.symbols = {{0, objfile::kIndexed, 0, "ext"}, {0, objfile::kIndexed, 0, "ext2"}, {0, objfile::kIndexed | objfile::kBitSym, 0, "FLAG"},
               {1, objfile::kDefined, 2, "var"}};
  m.debug = {{0x0003, 0x08, 1, "m1.s:2"}};
  return m;
}

// m2: defines ext and ext2 in its own .text and the bit FLAG in its zero page; an absolute
// vector section.
ObjectFile module2() {
  ObjectFile m;
  m.sections.push_back(section(".text", 0x82, {0x81, 0x9D, 0x81}));
  m.sections.push_back(section(".bsct", 0x0A, {0x00}));
  Section vectors = section("vectors", 0x92, {0x01, 0x00});
  vectors.address = vectors.address2 = 0x3FFE;
  m.sections.push_back(vectors);
  m.symbols = {{0, objfile::kDefined | objfile::kIndexed | objfile::kCodeSym, 1, "ext"},
               {2, objfile::kDefined | objfile::kIndexed, 1, "ext2"},
               {0 * 8 + 5, objfile::kDefined | objfile::kIndexed | objfile::kBitSym | objfile::kZeroPage, 2, "FLAG"}};
  return m;
}

TEST(Ld05, LinksTwoModules) {
  TempDir dir;
  save(dir.file("m1.o"), module1());
  save(dir.file("m2.o"), module2());
  Outcome run = link({"-m", "-o", dir.file("prog.h05"), dir.file("m1.o"), dir.file("m2.o")});
  ASSERT_EQ(run.status, 0) << run.err;

  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(objfile::readfilebytes(dir.file("prog.h05"), bytes));
  std::string why;
  auto linked = objfile::decodeobject(bytes, why);
  ASSERT_TRUE(linked) << why;
  EXPECT_EQ(linked->magic, objfile::kLinked);
  ASSERT_EQ(linked->sections.size(), 3u);  // .text, .bsct joined; vectors apart
  const Section& text = linked->sections[0];
  EXPECT_EQ(text.address, 0x100u);
  // ext at 0x10B (m2's .text after m1's 11 bytes), var at 0x50, FLAG bit 5 of 0x52,
  // high(ext2 + 0x1234) = high(0x10D + 0x1234) = 0x13, local+4 = 0x104.
  std::vector<std::uint8_t> expected = {0xCD, 0x01, 0x0B, 0xB6, 0x51, 0xA6, 0x13, 0x1A, 0x52, 0x01, 0x04, 0x81, 0x9D, 0x81};
  EXPECT_EQ(text.data, expected);
  EXPECT_EQ(linked->sections[1].address, 0x50u);
  EXPECT_EQ(linked->sections[2].address, 0x3FFEu);

  // Module records first, each pointing at its 24-byte section records.
  ASSERT_GE(linked->symbols.size(), 2u);
  EXPECT_EQ(linked->symbols[0].flags, 0);
  EXPECT_EQ(linked->symbols[0].name, dir.file("m1.o"));
  EXPECT_EQ(linked->symbols[0].section, 2);
  EXPECT_EQ(linked->symbols[1].section, 3);
  std::uint32_t records = linked->symbols[1].value;
  ASSERT_LE(records + 3 * 24, bytes.size());
  EXPECT_EQ(bytes[records], 1);  // m2's .text is linked section 1 ...
  EXPECT_EQ(bytes[records + 16 + 2], 0x01);
  EXPECT_EQ(bytes[records + 16 + 3], 0x0B);  // ... and starts at 0x10B
  EXPECT_EQ(linked->debug.at(0).location, 0x103u);

  std::string map = run.out;
  for (std::size_t at; (at = map.find(dir.path())) != std::string::npos;) map.replace(at, dir.path().size() + 1, "<dir>/");
  testing_support::expectgolden(map, HC05_TEST_DATA "/golden/map.txt");
}

TEST(Ld05, PlacementOption) {
  TempDir dir;
  save(dir.file("m1.o"), module1());
  save(dir.file("m2.o"), module2());
  ASSERT_EQ(link({"-b.text=0x200", "-o", dir.file("p.h05"), dir.file("m1.o"), dir.file("m2.o")}).status, 0);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(objfile::readfilebytes(dir.file("p.h05"), bytes));
  std::string why;
  auto linked = objfile::decodeobject(bytes, why);
  ASSERT_TRUE(linked);
  EXPECT_EQ(linked->sections[0].address, 0x200u);
  EXPECT_EQ(linked->sections[0].data[1], 0x02);
  EXPECT_EQ(linked->sections[0].data[2], 0x0B);
}

TEST(Ld05, Errors) {
  TempDir dir;
  save(dir.file("m1.o"), module1());
  save(dir.file("m2.o"), module2());
  ObjectFile bigvar = module2();
  bigvar.sections.pop_back();
  save(dir.file("dup.o"), bigvar);
  ObjectFile far;
  far.sections.push_back(section(".bsct", 0x0A, std::vector<std::uint8_t>(0xB0, 0)));
  save(dir.file("far.o"), far);
  testing_support::writefile(dir.file("junk.o"), "\xCC\x01\x00\x05");
  std::string out = dir.file("p.h05");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"-o", out, dir.file("m1.o")},
       "ld05: undefined symbol ext in " + dir.file("m1.o") + "\nld05: undefined symbol ext2 in " + dir.file("m1.o") +
           "\nld05: undefined symbol FLAG in " + dir.file("m1.o") + "\n"},
      {{"-o", out, dir.file("m1.o"), dir.file("m2.o"), dir.file("dup.o")},
       "ld05: duplicate symbol ext in " + dir.file("m2.o") + " and " + dir.file("dup.o") +
           "\nld05: duplicate symbol ext2 in " + dir.file("m2.o") + " and " + dir.file("dup.o") +
           "\nld05: duplicate symbol FLAG in " + dir.file("m2.o") + " and " + dir.file("dup.o") + "\n"},
      {{"-b.text=0x200", "-o", out, dir.file("far.o"), dir.file("m1.o"), dir.file("m2.o")},
       "ld05: " + dir.file("m1.o") + ": relocation type 0 at .text+0004: value 0x101 of section .bsct is outside 0x0000..0x00ff\nld05: " +
           dir.file("m1.o") + ": relocation type 8 at .text+0007: value 0x102 of symbol FLAG is outside 0x0000..0x00ff\n"},
      {{"-b.text=0x4C", "-b.bsct=0x50", "-o", out, dir.file("m1.o"), dir.file("m2.o")}, "ld05: sections .text and .bsct overlap\n"},
      {{"-b.nothing=1", "-o", out, dir.file("m1.o"), dir.file("m2.o")}, "ld05: no section .nothing to place\n"},
      {{"-b.text", "-o", out, dir.file("m1.o")}, "ld05: bad placement .text (name=address)\n"},
      {{"-b.text=0x", "-o", out, dir.file("m1.o")}, "ld05: bad placement .text=0x (name=address)\n"},
      {{"-b.text=-1", "-o", out, dir.file("m1.o")}, "ld05: bad placement .text=-1 (name=address)\n"},
      {{"-b.text=0x100000000", "-o", out, dir.file("m1.o"), dir.file("m2.o")},
       "ld05: placement address 0x100000000 of .text is outside 0x0000..0xffff\n"},
      {{"-b.text=0x10000", "-o", out, dir.file("m1.o"), dir.file("m2.o")},
       "ld05: placement address 0x10000 of .text is outside 0x0000..0xffff\n"},
      {{"-b.text=123456789012345678901234567890", "-o", out, dir.file("m1.o"), dir.file("m2.o")},
       "ld05: placement address 123456789012345678901234567890 of .text is outside 0x0000..0xffff\n"},
      {{"-o", out, dir.file("junk.o")}, "ld05: " + dir.file("junk.o") + ": "},
      {{"-o", out, dir.file("missing.o")}, "ld05: can't open " + dir.file("missing.o") + "\n"},
      {{dir.file("m1.o")}, "ld05: missing output file name\n"},
      {{"-o", dir.file("m1.o"), dir.file("m1.o")}, "ld05: output " + dir.file("m1.o") + " would overwrite an input\n"},
  };
  for (const auto& c : cases) {
    // An old program of the output's name goes with a failed link; without -o it stays.
    testing_support::writefile(out, "old program");
    Outcome run = link(c.args);
    EXPECT_EQ(run.status, 1) << c.err;
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    bool named = std::find(c.args.begin(), c.args.end(), out) != c.args.end();
    EXPECT_EQ(support::pathkind(out), named ? support::PathKind::missing : support::PathKind::file) << c.err;
  }
}

// A device header's register is a public equate of every unit that includes it: public
// absolute symbols of one name and one value are one symbol of the program (a bit symbol by its
// byte and bit); two values of one name are refused with both, as is a name that one object
// defines at an absolute value and another in a section.
TEST(Ld05, AbsoluteSymbolsOfOneValueAreOne) {
  TempDir dir;
  auto object = [&](const char* name, std::uint32_t port, std::uint32_t bit, bool inasection) {
    ObjectFile m;
    m.sections.push_back(section(".text", 0x82, {0xB6, 0x40, 0x81}));
    const std::uint8_t absolute = objfile::kDefined | objfile::kIndexed | objfile::kAbsolute;
    m.symbols = {{port, inasection ? std::uint8_t(objfile::kDefined | objfile::kIndexed) : absolute, std::uint8_t(inasection), "PORT"},
                 {bit, std::uint8_t(absolute | objfile::kBitSym), 0, "READY"}};
    save(dir.file(name), m);
    return dir.file(name);
  };
  std::string a = object("a.o", 0x40, 0x44 * 8 + 2, false), b = object("b.o", 0x40, 0x44 * 8 + 2, false);
  std::string c = object("c.o", 0x41, 0x44 * 8 + 3, false), d = object("d.o", 0, 0x44 * 8 + 2, true);
  Outcome run = link({"-o", dir.file("p.h05"), a, b});
  ASSERT_EQ(run.status, 0) << run.err;
  auto linked = readlinked(dir.file("p.h05"));
  ASSERT_TRUE(linked);
  EXPECT_EQ(std::count_if(linked->symbols.begin(), linked->symbols.end(), [](const objfile::Symbol& s) { return s.name == "PORT"; }), 1);
  run = link({"-o", dir.file("p.h05"), a, b, c});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "ld05: absolute symbol PORT is 0x0040 in " + a + " and 0x0041 in " + c + "\nld05: absolute symbol READY is 0x0044:2 in " +
                         a + " and 0x0044:3 in " + c + "\n");
  run = link({"-o", dir.file("p.h05"), a, d});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "ld05: duplicate symbol PORT in " + a + " and " + d + "\n");
}

// One word field or zero-page byte in .text against the module's own .var or the absolute
// symbol ext of a second module, with .var placed by the case.
TEST(Ld05, RelocatedValuesMustLandInTheAddressSpace) {
  struct Case {
    const char* what;
    std::uint8_t type;
    std::vector<std::uint8_t> field;
    std::uint8_t varattributes;
    const char* placement;  // of .var
    bool tosymbol;          // else against .var
    std::uint32_t ext;      // the value of ext
    std::vector<std::uint8_t> linked;  // the field after the link; empty when refused with `err`
    std::string err;
  } cases[] = {
      {"tbl-1", 1, {0xFF, 0xFF}, 0x02, "-b.var=0x300", false, 0, {0x02, 0xFF}, ""},
      {"tbl+2", 1, {0x00, 0x02}, 0x02, "-b.var=0x300", false, 0, {0x03, 0x02}, ""},
      {"tbl-0x8000 at 0x8000", 1, {0x80, 0x00}, 0x02, "-b.var=0x8000", false, 0, {0x00, 0x00}, ""},
      {"tbl+0x2000 at 0xF000", 1, {0x20, 0x00}, 0x02, "-b.var=0xF000", false, 0, {},
       "relocation type 1 at .text+0001: value 0x11000 of section .var is outside 0x0000..0xffff"},
      {"ext+0x9000", 1, {0x90, 0x00}, 0x02, "-b.var=0x300", true, 0x100, {0x91, 0x00}, ""},
      {"ext-1", 1, {0xFF, 0xFF}, 0x02, "-b.var=0x300", true, 0x100, {0x00, 0xFF}, ""},
      {"ext above the space", 1, {0x00, 0x00}, 0x02, "-b.var=0x300", true, 0x12345, {},
       "relocation type 1 at .text+0001: value 0x12345 of symbol ext is outside 0x0000..0xffff"},
      {"ext negative", 1, {0x00, 0x00}, 0x02, "-b.var=0x300", true, 0xFFFFFFFB, {},
       "relocation type 1 at .text+0001: value -0x5 of symbol ext is outside 0x0000..0xffff"},
      {"ext negative plus 5", 1, {0x00, 0x05}, 0x02, "-b.var=0x300", true, 0xFFFFFFFB, {0x00, 0x00}, ""},
      {"zero-page var-1", 0, {0xFF}, 0x0A, "-b.var=0x50", false, 0, {0x4F}, ""},
      {"zero-page var+0x20 at 0xF0", 0, {0x20}, 0x0A, "-b.var=0xF0", false, 0, {},
       "relocation type 0 at .text+0001: value 0x110 of section .var is outside 0x0000..0x00ff"},
      {"low byte outside the zero page", 0, {0x02}, 0x02, "-b.var=0x3FF", false, 0, {0x01}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ObjectFile a, b;
    std::vector<std::uint8_t> text = {0xD6};
    text.insert(text.end(), c.field.begin(), c.field.end());
    a.sections.push_back(section(".text", 0x82, text, relocs({{1, c.type, c.tosymbol ? 3 : 2, 0}})));
    a.sections.push_back(section(".var", c.varattributes, {0, 0, 0, 0}));
    a.symbols = {{0, objfile::kIndexed, 0, "ext"}};
    b.symbols = {{c.ext, objfile::kDefined | objfile::kIndexed | objfile::kAbsolute, 0, "ext"}};
    save(dir.file("a.o"), a);
    save(dir.file("b.o"), b);
    Outcome run = link({c.placement, "-o", dir.file("p.h05"), dir.file("a.o"), dir.file("b.o")});
    if (c.linked.empty()) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "ld05: " + dir.file("a.o") + ": " + c.err + "\n");
      EXPECT_EQ(support::pathkind(dir.file("p.h05")), support::PathKind::missing);
      continue;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(objfile::readfilebytes(dir.file("p.h05"), bytes));
    std::string why;
    auto linked = objfile::decodeobject(bytes, why);
    ASSERT_TRUE(linked) << why;
    EXPECT_EQ(std::vector<std::uint8_t>(linked->sections[0].data.begin() + 1, linked->sections[0].data.end()), c.linked);
  }
}

// An output that is one of the inputs under another name is refused, and the input kept.
TEST(Ld05, OutputThatIsAnInputByAnotherName) {
  TempDir dir;
  save(dir.file("m1.o"), module1());
  save(dir.file("m2.o"), module2());
  const std::string before = testing_support::readfile(dir.file("m1.o"));
  const std::string folder = std::filesystem::path(dir.path()).filename().string();
  std::vector<std::string> names = {dir.path() + "/./m1.o", dir.path() + "/../" + folder + "/m1.o"};
#ifndef _WIN32
  std::filesystem::create_symlink(dir.file("m1.o"), dir.file("link.o"));
  names.push_back(dir.file("link.o"));
#endif
  for (const auto& name : names) {
    Outcome run = link({"-o", name, dir.file("m1.o"), dir.file("m2.o")});
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_EQ(run.err, "ld05: output " + name + " would overwrite an input\n");
    EXPECT_EQ(testing_support::readfile(dir.file("m1.o")), before) << name;
  }
}

// A stored piece joined to a bss piece of the same name keeps its data and its relocation,
// whichever comes first; the bss piece is stored as zeros.
TEST(Ld05, BssAndStoredPiecesJoinInEitherOrder) {
  TempDir dir;
  ObjectFile bss, stored;
  Section space;
  space.name = "mine";
  space.attributes = objfile::kBss | objfile::kHilo;
  space.size = 4;
  bss.sections.push_back(space);
  stored.sections.push_back(section(".text", 0x82, {0x81}));
  stored.sections.push_back(section("mine", 0x02, {0x07, 0x00, 0x00}, relocs({{1, 1, 1, 0}})));  // dc.b 7; dc.w here
  save(dir.file("bss.o"), bss);
  save(dir.file("stored.o"), stored);
  struct Case {
    std::vector<std::string> order;
    std::vector<std::uint8_t> data;
  } cases[] = {
      {{"bss.o", "stored.o"}, {0, 0, 0, 0, 0x07, 0x01, 0x00}},
      {{"stored.o", "bss.o"}, {0x07, 0x01, 0x00, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Outcome run = link({"-o", dir.file("p.h05"), dir.file(c.order[0]), dir.file(c.order[1])});
    ASSERT_EQ(run.status, 0) << run.err;
    auto linked = readlinked(dir.file("p.h05"));
    ASSERT_TRUE(linked);
    const Section* mine = sectionnamed(*linked, "mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_FALSE(mine->attributes & objfile::kBss) << c.order[0];
    EXPECT_EQ(mine->size, 7u);
    EXPECT_EQ(mine->data, c.data) << c.order[0];
  }
}

// A value relative to a bit section counts bits: the section's base is added as its address
// x 8, to a 32-bit value and to a bit instruction alike (whose opcode then keeps its bit).
TEST(Ld05, BitSectionsRelocateByBitAddress) {
  TempDir dir;
  constexpr std::uint8_t kBitSection = objfile::kBit | objfile::kZpage | objfile::kHilo;
  ObjectFile a, b;
  a.sections.push_back(section(".text", 0x82,
                               {0x12, 0x01,               // bset b9: bit 1 of byte 1 (type 8, .bit)
                                0x00, 0x00, 0x00, 0x09},  // dc.l b9 (type 2, .bit)
                               relocs({{0, 8, 2, 1}, {2, 2, 2, 9}})));
  a.sections.push_back(section(".bit", kBitSection, {0x00, 0x02}));
  b.sections.push_back(section(".text", 0x82, {0x17, 0x00}, relocs({{0, 8, 2, 0}})));  // bclr b3: bit 3 of byte 0
  b.sections.push_back(section(".bit", kBitSection, {0x08}));
  b.symbols = {{3, objfile::kDefined | objfile::kIndexed | objfile::kBitSym | objfile::kZeroPage, 2, "b3"}};
  save(dir.file("a.o"), a);
  save(dir.file("b.o"), b);
  Outcome run = link({"-o", dir.file("p.h05"), dir.file("a.o"), dir.file("b.o")});
  ASSERT_EQ(run.status, 0) << run.err;
  auto linked = readlinked(dir.file("p.h05"));
  ASSERT_TRUE(linked);
  const Section* bits = sectionnamed(*linked, ".bit");
  const Section* text = sectionnamed(*linked, ".text");
  ASSERT_NE(bits, nullptr);
  ASSERT_NE(text, nullptr);
  std::uint32_t base = bits->address;  // a's two bytes, then b's byte
  std::uint32_t b9 = base * 8 + 9;
  std::vector<std::uint8_t> expected = {0x12, static_cast<std::uint8_t>(base + 1), 0x00, 0x00, static_cast<std::uint8_t>(b9 >> 8),
                                        static_cast<std::uint8_t>(b9), 0x17, static_cast<std::uint8_t>(base + 2)};
  EXPECT_EQ(text->data, expected);
  EXPECT_EQ(bits->data, (std::vector<std::uint8_t>{0x00, 0x02, 0x08}));
  auto symbol = std::find_if(linked->symbols.begin(), linked->symbols.end(), [](const objfile::Symbol& s) { return s.name == "b3"; });
  ASSERT_NE(symbol, linked->symbols.end());
  EXPECT_EQ(symbol->value, (base + 2) * 8 + 3);
}

// The map goes to standard output; a map that cannot be written fails the link.
TEST(Ld05, MapThatCannotBeWrittenFailsTheLink) {
  TempDir dir;
  save(dir.file("m1.o"), module1());
  save(dir.file("m2.o"), module2());
  std::ostream full(nullptr);  // every write fails
  std::ostringstream err;
  support::clearprogname();
  int status = support::runguarded([&] {
    ld05::Linker linker(full, err);
    return linker.run({"ld05", "-m", "-o", dir.file("p.h05"), dir.file("m1.o"), dir.file("m2.o")});
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err.str(), "ld05: can't write the map\n");
  EXPECT_EQ(support::pathkind(dir.file("p.h05")), support::PathKind::missing);
}

}  // namespace

namespace {

// A damaged or odd object must give an error or a sound link, never a write outside the data.
TEST(Ld05, MixedAndOversizedSections) {
  TempDir dir;
  // .data stored in one object and bss in the next, then a relocated field behind them.
  ObjectFile first, second, third;
  first.sections.push_back(section(".data", 0x02, {0x11}));
  Section bss;
  bss.name = ".data";
  bss.attributes = 0x03;
  bss.size = 4;
  second.sections.push_back(bss);
  third.sections.push_back(section(".data", 0x02, {0x00, 0x00}, relocs({{0, 1, 1, 0}})));
  save(dir.file("a.o"), first);
  save(dir.file("b.o"), second);
  save(dir.file("c.o"), third);
  ASSERT_EQ(link({"-o", dir.file("p.h05"), dir.file("a.o"), dir.file("b.o"), dir.file("c.o")}).status, 0);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(objfile::readfilebytes(dir.file("p.h05"), bytes));
  std::string why;
  auto linked = objfile::decodeobject(bytes, why);
  ASSERT_TRUE(linked) << why;
  // c.o's .data starts at 0x100 + 1 + 4 and its field holds its own address.
  EXPECT_EQ(linked->sections[0].data, (std::vector<std::uint8_t>{0x11, 0, 0, 0, 0, 0x01, 0x05}));

  ObjectFile huge;
  Section big;
  big.name = ".bss";
  big.attributes = 0x01;
  big.size = 0xFFFFFFF0;
  huge.sections.push_back(big);
  save(dir.file("huge.o"), huge);
  Outcome run = link({"-o", dir.file("h.h05"), dir.file("huge.o"), dir.file("huge.o")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "ld05: " + dir.file("huge.o") + ": section .bss too large\n");
}

}  // namespace
