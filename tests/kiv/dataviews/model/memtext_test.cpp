// Memory window lines and layouts, unit editing, and the memory operations' texts.
#include "kiv/dataviews/model/memtext.h"

#include <gtest/gtest.h>

#include "kiv/base/recorder.h"

namespace {

using namespace kiv::dataviews;

// Each test gets its own memory, so bytes put by one test are not seen by the next. services
// stands before core because members are built in that order and core is built from it.
struct MemFixture : testing::Test {
  kiv::RecordingServices services;
  kiv::Core core{services};
  // The address is a 16-bit copy, so a run that passes 0xFFFF goes on at 0. The cast keeps the low
  // byte of each int.
  void put(std::uint16_t at, std::initializer_list<int> bytes) {
    for (int b : bytes) core.mem.pokebyte(at++, static_cast<std::uint8_t>(b));
  }
};

// Every unit and format: digits, columns, and the line length with and without characters.
TEST(MemLayout, UnitsAndFormats) {
  struct Case {
    int unit, format, digits, columns, bytesperline, linelength;
  };
  // A line is 5 columns of address, then units times columns, then the characters plus one. Words
  // in binary: 4 bytes make 2 units of 17 columns, so 5 + 34 + 5 = 44.
  const Case cases[] = {
      {1, fmbinary, 8, 9, 4, 5 + 4 * 9 + 5},   {2, fmbinary, 16, 17, 4, 5 + 2 * 17 + 5},
      {4, fmbinary, 32, 33, 4, 5 + 33 + 5},    {1, fmoctal, 3, 4, 8, 5 + 8 * 4 + 9},
      {2, fmoctal, 6, 7, 8, 5 + 4 * 7 + 9},    {4, fmoctal, 12, 13, 8, 5 + 2 * 13 + 9},
      {1, fmdecimal, 3, 4, 8, 5 + 8 * 4 + 9},  {2, fmdecimal, 5, 6, 8, 5 + 4 * 6 + 9},
      {4, fmdecimal, 12, 13, 8, 5 + 2 * 13 + 9}, {1, fmhex, 2, 3, 8, 5 + 8 * 3 + 9},
      {2, fmhex, 4, 5, 8, 5 + 4 * 5 + 9},      {4, fmhex, 8, 9, 8, 5 + 2 * 9 + 9},
  };
  for (const Case& c : cases) {
    auto u = unitlayout(c.unit, c.format);
    ASSERT_TRUE(u) << c.unit << "/" << c.format;
    EXPECT_EQ(u->digits, c.digits);
    EXPECT_EQ(u->columns, c.columns);
    EXPECT_EQ(bytesperlinefor(c.format), c.bytesperline);
    auto l = datalayout(c.bytesperline, c.unit, c.format, true);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->linelength, c.linelength) << c.unit << "/" << c.format;
    // Without characters the line loses one column per byte and the one extra column after them.
    EXPECT_EQ(datalayout(c.bytesperline, c.unit, c.format, false)->linelength, c.linelength - c.bytesperline - 1);
    // The widest text of every unit fits its digits.
    EXPECT_EQ(unittext(0xFFFFFFFF, c.unit, c.format).size(), static_cast<std::size_t>(c.digits));
    // As a signed long this is the widest decimal, a minus and 11 digits. For bytes and words the
    // low bits are all 0, so it checks the padding with zeros instead.
    EXPECT_EQ(unittext(0x80000000, c.unit, c.format).size(), static_cast<std::size_t>(c.digits));
  }
}

// A unit size of 0 or 3, an unknown format or a line shorter than its unit makes no window.
TEST(MemLayout, RefusesWhatItCannotDivide) {
  // Each row is bytes per line, unit size and format.
  const int bad[][3] = {{8, 0, fmhex}, {8, 3, fmhex}, {8, 1, 0}, {8, 1, 5}, {0, 1, fmhex}, {2, 4, fmhex}};
  for (const auto& b : bad) EXPECT_FALSE(datalayout(b[0], b[1], b[2], true)) << b[0] << " " << b[1] << " " << b[2];
  EXPECT_FALSE(unitlayout(0, fmhex));
  EXPECT_EQ(unittext(5, 0, fmhex), "");
}

TEST(MemLayout, UnitTexts) {
  struct Case {
    std::uint32_t value;
    int unit, format;
    const char* text;
  };
  // Bits above the unit are dropped, so 0x1FF as a byte reads ff. Bytes and words are unsigned in
  // decimal, but a long is signed: 0xFFFFFFFF gives a minus and 1 padded to 11 digits.
  const Case cases[] = {
      {0xA5, 1, fmbinary, "10100101"}, {0x1FF, 1, fmhex, "ff"},       {0xFF, 1, fmdecimal, "255"},
      {0xFF, 1, fmoctal, "377"},       {0xFFFF, 2, fmdecimal, "65535"}, {0x1234, 2, fmhex, "1234"},
      {0x12345678, 4, fmhex, "12345678"}, {5, 4, fmdecimal, "000000000005"},
      {0xFFFFFFFF, 4, fmdecimal, "-00000000001"}, {0x80000000, 4, fmdecimal, "-02147483648"},
      {0xFFFFFFFF, 4, fmoctal, "037777777777"}, {1, 2, fmbinary, "0000000000000001"},
  };
  for (const Case& c : cases) EXPECT_EQ(unittext(c.value, c.unit, c.format), c.text) << c.value;
}

TEST_F(MemFixture, DataLinesWithCharactersAndChangeMarks) {
  put(0x100, {'H', 'i', 0x0A, 0xFF, 0x7F, 0xC1, 0, 0x20});
  auto l = datalayout(8, 1, fmhex, true);
  // One reference value per unit: 8 bytes of unit 1 need 8. The call with true stores the values
  // shown, and the later call with false compares against them.
  std::vector<std::uint32_t> refs(8);
  // The character column ignores the top bit: 0xC1 shows as A (0x41), while 0xFF becomes 0x7F and
  // shows as a dot like other unprintable codes.
  EXPECT_EQ(dataline(core, *l, 0x100, refs, true), "0100 48 69 0a ff 7f c1 00 20 Hi...A. ");
  core.mem.pokebyte(0x101, 0x6A);
  // Only the changed unit is put between marks, not its character. The literal is split because a
  // hex escape takes in every hex digit after it, so \x0a followed directly by 6a would be one
  // escape.
  EXPECT_EQ(dataline(core, *l, 0x100, refs, false), "0100 48 \x01\x0a" "6a\x01\x09 0a ff 7f c1 00 20 Hj...A. ");
  // Words in binary, 4 bytes a line, without characters.
  auto w = datalayout(4, 2, fmbinary, false);
  EXPECT_EQ(dataline(core, *w, 0x100, {}, true), "0100 0100100001101010 0000101011111111 ");
}

// A window at the top of memory: line addresses, units and characters wrap to address 0.
TEST_F(MemFixture, LinesWrapAtTheTopOfMemory) {
  put(0xFFFE, {0x12, 0x34});
  put(0x0000, {0x56, 0x78});
  // The arguments are start, line and bytes per line: 0xFFFC + 3 * 4 = 0x10008, which is 0x0008 in
  // 16 bits.
  EXPECT_EQ(lineaddress(0xFFF8, 1, 8), 0x0000);
  EXPECT_EQ(lineaddress(0xFFFC, 3, 4), 0x0008);
  auto l = datalayout(8, 4, fmhex, true);
  std::vector<std::uint32_t> refs(2);
  std::string line = dataline(core, *l, 0xFFFC, refs, true);
  EXPECT_EQ(line.substr(0, 23), "fffc 00001234 56780000 ");
  EXPECT_EQ(refs[0], 0x1234u);
  EXPECT_EQ(refs[1], 0x56780000u);
  EXPECT_EQ(addresstext(0x12345), "2345 ");
}

TEST(MemEdit, CaretPlaces) {
  auto l = *datalayout(8, 1, fmhex, true);  // units at 5,8,...,26; characters 29..36
  struct Case {
    int column;
    UnitHit::Place place;
    int position;
  };
  // Value positions count from 1 at column 5 and include the blanks between units, so column 8,
  // the second unit, is 4. Character positions count from 0.
  const Case cases[] = {
      {0, UnitHit::Place::none, 0},      {4, UnitHit::Place::none, 0},  {5, UnitHit::Place::value, 1},
      {6, UnitHit::Place::value, 2},     {7, UnitHit::Place::none, 0},  {8, UnitHit::Place::value, 4},
      {27, UnitHit::Place::value, 23},   {28, UnitHit::Place::none, 0}, {29, UnitHit::Place::character, 0},
      {36, UnitHit::Place::character, 7}, {37, UnitHit::Place::none, 0},
  };
  for (const Case& c : cases) {
    UnitHit h = unithit(l, c.column);
    EXPECT_EQ(h.place, c.place) << c.column;
    if (h.place != UnitHit::Place::none) {
      EXPECT_EQ(h.position, c.position) << c.column;
    }
  }
  auto noascii = *datalayout(8, 1, fmhex, false);
  EXPECT_EQ(unithit(noascii, 29).place, UnitHit::Place::none);
  // Unit and digit under a caret: the third line of a word window.
  auto w = *datalayout(8, 2, fmhex, false);
  // Position 7 is 6 from zero; with 5 columns a word that is unit 1, digit 1. The 16 is the byte
  // offset of the third line, which adds 16 / 2 = 8 units.
  UnitDigit ud = unitdigit(w, 7, 16);
  EXPECT_EQ(ud.unit, 1 + 8);
  EXPECT_EQ(ud.digit, 1);
}

TEST(MemEdit, TypedDigits) {
  struct Case {
    std::uint32_t value;
    int unit, format, digit;
    char ch;
    std::optional<std::uint32_t> result;
  };
  // The digit replaces one place of the unit's text, and the whole text is read back. 000 with 9
  // in front is 900, not cut to a byte here. Digit 2 of a hex byte lies past its last digit and is
  // refused.
  const Case cases[] = {
      {0x12, 1, fmhex, 0, 'a', 0xA2},       {0x12, 1, fmhex, 1, 'F', 0x1F},
      {0x12, 1, fmhex, 1, 'g', std::nullopt}, {0x00, 1, fmbinary, 0, '1', 0x80},
      {0x00, 1, fmbinary, 0, '2', std::nullopt}, {0x00, 1, fmoctal, 2, '7', 7},
      {0x00, 1, fmoctal, 2, '8', std::nullopt}, {0x00, 1, fmdecimal, 0, '9', 900},  // written truncated
      {0xFFFFFFFF, 4, fmdecimal, 11, '5', 0u - 5u},  // the sign stays
      {0xFFFFFFFF, 4, fmdecimal, 0, '0', 1},          // typed over the sign
      {0x12, 1, fmhex, 2, '1', std::nullopt},
  };
  for (const Case& c : cases) {
    auto l = *datalayout(8, c.unit, c.format, false);
    EXPECT_EQ(typedigit(c.value, l, c.digit, c.ch), c.result) << c.value << " " << c.ch;
  }
}

TEST_F(MemFixture, CodeLinesAndLineUp) {
  put(0x100, {0xA6, 0x05, 0xCD, 0x12, 0x34, 0x9D, 0x31});
  std::uint16_t next = 0;
  std::string line = codeline(core, 0x100, next);
  EXPECT_EQ(next, 0x102);
  // The opcode bytes are padded to 12 columns, so the mnemonic's opening mark starts at 17
  // whatever the instruction's length.
  EXPECT_EQ(line.substr(0, 17), "0100 a605        ");
  EXPECT_EQ(line.substr(17, 2), "\x01\x0b");
  EXPECT_NE(line.find("lda\x01\x09 "), std::string::npos) << line;
  codeline(core, 0x105, next);
  EXPECT_EQ(next, 0x106);
  codeline(core, 0x106, next);  // an illegal opcode is one byte
  EXPECT_EQ(next, 0x107);
  // Back one instruction: lda #5 is found two bytes back, the one-byte nop one byte back.
  put(0x300, {0xA6, 0x05, 0x9D});
  EXPECT_EQ(codelineup(core, 0x302, false), 0x300);
  EXPECT_EQ(codelineup(core, 0x303, false), 0x302);
  // With false the search stops at address 0; with true it goes round to the top of memory.
  EXPECT_EQ(codelineup(core, 0, false), 0);
  EXPECT_EQ(codelineup(core, 2, false), 0);
  EXPECT_GE(codelineup(core, 2, true), 0xFFF8);
}

TEST_F(MemFixture, SRecords) {
  put(0x100, {0x12});
  // The count 04 covers two address bytes, one data byte and the checksum. 04 + 01 + 00 + 12 is
  // 0x17 in hex, and its complement is E8.
  EXPECT_EQ(srecords(core, 0x100, 0x100), "S104010012E8\nS903FFFFFE\n");
  EXPECT_EQ(srecords(core, 0x101, 0x100), "S903FFFFFE\n");
  // A record holds at most 32 data bytes, giving count 0x23 (32 + 3); the 33rd byte gets a record
  // of its own at 0x220.
  std::string two = srecords(core, 0x200, 0x220);  // 33 bytes
  ASSERT_EQ(two.substr(0, 8), "S1230200");
  std::size_t second = two.find('\n') + 1;
  EXPECT_EQ(two.substr(second, 8), "S1040220");
  EXPECT_EQ(two.substr(two.size() - 11), "S903FFFFFE\n");
  // The last byte of memory is written once and the dump ends.
  EXPECT_EQ(srecords(core, 0xFFFF, 0xFFFFFFFF), "S104FFFF00FD\nS903FFFFFE\n");
}

TEST_F(MemFixture, DumpsEndAtTheTopOfMemory) {
  put(0xFFF0, {0x0A, 0xFF});
  auto l = *datalayout(8, 1, fmhex, true);
  // No 16-bit address reaches this end, so the dump has to stop by itself after the line that
  // holds 0xFFFF.
  std::string text = datadump(core, l, 0xFFF0, 0xFFFFFFFF);
  EXPECT_EQ(text,
            "fff0 0a ff 00 00 00 00 00 00 ........\n"
            "fff8 00 00 00 00 00 00 00 00 ........\n");
  EXPECT_EQ(datadump(core, l, 0x10, 0x0F), "");
  put(0xFFFE, {0x31, 0x9D});  // an illegal opcode, then nop
  std::string code = codedump(core, 0xFFFE, 0xFFFFFFFF);
  EXPECT_EQ(std::count(code.begin(), code.end(), '\n'), 2) << code;
  EXPECT_EQ(code.substr(0, 17), "fffe 31          ");
}

TEST(MemOps, FillUnitsAndMap) {
  // The end address is included. A 4-byte fill up to the top has its last unit at 0xFFFC, so no
  // unit wraps to 0.
  EXPECT_EQ(fillunits(0xFFF0, 0xFFFF, 1)->size(), 16u);
  EXPECT_EQ(fillunits(0xFFF0, 0xFFFFFFFF, 4)->back(), 0xFFFC);
  EXPECT_EQ(fillunits(0x1FFF0, 0xFFF3, 2)->size(), 2u);  // the start is taken to 16 bits
  EXPECT_FALSE(fillunits(0, 10, 0));
  // Names are cut or padded to 16 characters. The size counts both ends: 0x1FF - 0x100 + 1 = 256,
  // and a section with equal ends has 1 byte.
  const MapSection sections[] = {{"text", 0x100, 0x1FF}, {"a_very_long_section_name", 0x50, 0x50}};
  EXPECT_EQ(maptext(sections),
            "  \x01\x03text             \x01\x01" "0x0100  0x01ff (\x01\x02" "256\x01\x01 bytes) \n"
            "  \x01\x03" "a_very_long_sect \x01\x01" "0x0050  0x0050 (\x01\x02" "1\x01\x01 bytes) \n");
}

}  // namespace
