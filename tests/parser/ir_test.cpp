// The intermediate-file codec: the exact bytes of each encoding, the text round trip (dump,
// assemble, the same bytes again) and the validator's findings on damaged files.
#include <gtest/gtest.h>

#include <string>

#include "parser/ir/irformat.h"

namespace {

// Writes the high half of each byte first, so 0xcb gives cb. The loop variable is unsigned char
// because a signed one would turn bytes from 0x80 up into negative indexes of the digit table.
std::string tohex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (unsigned char c : bytes) s += digits[c >> 4], s += digits[c & 15];
  return s;
}

// Inverse of tohex. Testing i + 1 against the size keeps an empty text from wrapping the unsigned
// arithmetic and drops a last digit without a partner.
std::string fromhex(std::string_view hex) {
  std::string s;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) s += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return s;
}

const std::vector<std::string> kPlainStrings = {"cp05", "V4.8.34", "27 Apr 2010", "f"};
// 33 bytes long, so the first record behind this header stands at offset 33. The validator tests
// spell out offsets counted from there, and a string of another length above would move them.
const std::string kPlainHeader = "cb0003ff0204637030350756342e382e33340b3237204170722032303130016600";

TEST(IrEncoding, HeaderWithoutOptions) {
  EXPECT_EQ(tohex(ir::header(ir::kOptFloatDouble | ir::kOptNoPromotion, kPlainStrings)), kPlainHeader);
}

TEST(IrEncoding, HeaderDebugBitsAndQuotesLeftOut) {
  std::string x = ir::header(0x07, {"cp05", "V4.8.34", "27 Apr 2010", "f", "x"});
  EXPECT_EQ(static_cast<unsigned char>(x[2]), 0x07);
  // Each string is a length byte and its text, and one zero byte closes the header. The explicit
  // length 3 keeps that zero, at which a plain C string would end.
  EXPECT_EQ(x.substr(x.size() - 3), std::string("\x01x\x00", 3));
  std::string xd = ir::header(0x0F, {"d A=\"q\""});
  EXPECT_EQ(static_cast<unsigned char>(xd[2]), 0x0F);
  // The two quotes go before the length is taken, so seven characters become five. The expected
  // literal is split after its first escape because the d would otherwise be read as one more hex
  // digit of it.
  EXPECT_EQ(xd.substr(5), std::string("\x05" "d A=q\x00", 7));
}

TEST(IrEncoding, NumbersLowByteFirst) {
  struct Case {
    std::int32_t value;
    const char* hex;
  } cases[] = {{0, "00000000"}, {1, "01000000"}, {-1, "ffffffff"}, {-2, "feffffff"},
               {INT32_MIN, "00000080"}, {-32768, "0080ffff"}, {0x12345678, "78563412"}};
  // Negative values go out in two's complement: -32768 is 0xffff8000 and so gives 0080ffff.
  for (const auto& c : cases) {
    ir::Encoder e;
    e.longword(c.value);
    EXPECT_EQ(tohex(e.bytes), c.hex) << c.value;
  }
  ir::Encoder w;
  w.word(0x8001);
  EXPECT_EQ(tohex(w.bytes), "0180");
}

TEST(IrEncoding, DoubleIsTheHostIeeeLowByteFirst) {
  ir::Encoder e;
  // 1.5 is 0x3ff8000000000000 as an IEEE double: exponent field 0x3ff for a power of zero, and the
  // top fraction bit for the half.
  e.real(1.5);
  EXPECT_EQ(tohex(e.bytes), "000000000000f83f");
}

// The length byte holds the text's length plus one, so 254 characters give 255, the most a byte
// can hold. Four bytes stand before the text: that length, the number 3 as a word with its low
// byte first, and one byte made from the next two fields.
TEST(IrEncoding, NameOf254CharactersIsTheLongest) {
  ir::Encoder e;
  ir::SymbolName n{3, true, ir::kClassObject, std::string(254, 'a')};
  ASSERT_TRUE(e.name(n));
  EXPECT_EQ(static_cast<unsigned char>(e.bytes[0]), 255);
  EXPECT_EQ(tohex(e.bytes.substr(0, 4)), "ff030081");
  EXPECT_EQ(e.bytes.size(), 4u + 254u);
  n.text += 'a';
  ir::Encoder f;
  // A refused name or string must append nothing, since a part left behind would put later records
  // out of step. 256 is one more than a plain length byte can count.
  EXPECT_FALSE(f.name(n));
  EXPECT_TRUE(f.bytes.empty());
  EXPECT_FALSE(f.string(std::string(256, 'b')));
  EXPECT_TRUE(f.bytes.empty());
}

// A full record of 255 bytes means that more follow, and the first shorter one ends the run.
// Exactly 255 bytes therefore need an empty record behind them, and 510 need two full ones and an
// empty one.
TEST(IrEncoding, DataRunsEndWithAShortRecord) {
  struct Case {
    std::size_t length;
    std::vector<std::size_t> records;
  } cases[] = {{0, {0}}, {254, {254}}, {255, {255, 0}}, {256, {255, 1}}, {510, {255, 255, 0}}};
  for (const auto& c : cases) {
    ir::Encoder e;
    e.datarun(std::string(c.length, 'z'));
    std::size_t pos = 0;
    for (std::size_t want : c.records) {
      // The code and length bytes at pos must both exist before they are read. For 256 bytes pos
      // goes 0, 257, 260, and 260 must then be the whole size, which rules out a surplus record.
      ASSERT_LT(pos + 1, e.bytes.size()) << c.length;
      EXPECT_EQ(static_cast<unsigned char>(e.bytes[pos]), ir::kRBytes);
      EXPECT_EQ(static_cast<unsigned char>(e.bytes[pos + 1]), want) << c.length;
      pos += 2 + want;
    }
    EXPECT_EQ(pos, e.bytes.size()) << c.length;
  }
}

// A second field of true sets 0x80 in the code byte and adds the third field as a word: 0d becomes
// 8d, then 0010 for 0x1000. A pointer adds another word, a bit-field its first bit and width, and
// a record its size in four bytes, 300 being 2c010000.
TEST(IrEncoding, TypeDescriptors) {
  struct Case {
    ir::TypeDesc type;
    const char* hex;
  } cases[] = {
      {{ir::kTInt}, "03"},
      {{ir::kTBits8, false, 0, 0, 3, 1}, "0d0301"},                 // _Bool bit 3
      {{ir::kTBits8, true, 0x1000, 0, 0, 1}, "8d00100001"},         // tiny _Bool
      {{ir::kTPointer, true, 0x8000, 0x3000}, "8b00800030"},
      {{ir::kTRecord, false, 0, 0, 0, 0, 300}, "0e2c010000"},
      {{ir::kTBits16, false, 0, 0, 6, 3}, "040603"},
  };
  for (const auto& c : cases) {
    ir::Encoder e;
    e.type(c.type);
    EXPECT_EQ(tohex(e.bytes), c.hex);
  }
}

// A file exercising every field kind, as text; assembling and dumping it must give it back.
const char* kEveryField = R"(header 0 0x03 0xff 2 "cp05" "V4.8.34" "27 Apr 2010" "f"
file [0 0x00 "t.c"]
space [0 0x00 "eeprom"]
objectspace 0 0x8000 [0 0x81 "x"]
int 2 -2
enddata
poollabel 0 0x0000 [5]
real 4 1.5
enddata
equate 0 [0 0x91 "port"] 4096
section 0x0800 "code"
function [0 0x84 "main"] 0x0000 0
fnlines 3 4
firstparam {uchar s=0x1000} 0
paramsize 1
frame -2
freeslots 12
line 5
stmt (= {int} (leaf {int} [0 0x81 "x"] 0 0 1) (+ {int} (leaf {int} [0] -2 32 1) (leaf {int} [0] 7 0 0)))
stmt (asm {int} (leaf {int} [0 0x84 "_asm"] 0 0 0) "clra")
stmt (?: {char} (test {int} (leaf {int} [0] 1 0 0)) (leaf {char} [0] 1 0 0) (leaf {char} [0] 2 0 0))
jlt 7 (leaf {long} [0] 1 0 0) (leaf {long} [0] 2 0 0)
switch1 9
switch 0 9 11 2 1
dense 3 10 13 15 11
cases 2 -5 17 200 19
endswitch
caselabel 11 0
caselabel 13 0
label 15 0
label 17 0
label 19 0
label 7 32773
return
endfunction
message "#error w.c:3 too far; "
)";

TEST(IrText, EveryFieldKindRoundTrips) {
  std::string bytes, error, text;
  ASSERT_TRUE(ir::assemble(kEveryField, bytes, error)) << error;
  ASSERT_TRUE(ir::dump(bytes, text, error)) << error;
  EXPECT_EQ(text, kEveryField);
  for (const auto& fault : ir::validate(bytes)) ADD_FAILURE() << fault;
  // Ties the text to known bytes: a mistake shared by assemble and dump would cancel out in the
  // round trip.
  EXPECT_EQ(bytes.substr(0, kPlainHeader.size() / 2), fromhex(kPlainHeader));
}

TEST(IrText, AssembleRefusals) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"line 1\n", "line 1: the first line must be the header"},
      {"header 0 3 255 2\nnosuch 1\n", "line 2: unknown record 'nosuch'"},
      {"header 0 3 255 2\nline 1 2\n", "line 2: text after the record"},
      {"header 0 3 255 2\nline\n", "line 2: number expected"},
      {"header 0 3 255 2\nint 300 1\n", "line 2: bad number '300'"},
      {"header 0 3 255 2\nstmt (leaf {nosuch} [0] 0 0 0)\n", "line 2: unknown type 'nosuch'"},
  };
  for (const auto& c : cases) {
    std::string bytes, error;
    EXPECT_FALSE(ir::assemble(c.text, bytes, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  std::string bytes, error;
  // One character more than a name can hold. The line is well formed as text, so this refusal
  // comes from the length limit and not from parsing.
  std::string longname = "header 0 3 255 2\nspace [0 0 \"" + std::string(255, 'n') + "\"]\n";
  EXPECT_FALSE(ir::assemble(longname, bytes, error));
  EXPECT_EQ(error, "line 2: a text is too long for its length byte");
}

// The expected offsets follow from record sizes: function at 33 takes 12 bytes, fnlines at 45 and
// paramsize at 50 take 5 each, and freeslots at 55 takes 2, so a body starts at 57. A switch there
// takes 10 bytes, which puts the record after it at 67.
TEST(IrValidate, FindsEachFault) {
  struct Case {
    const char* body;
    const char* fault;
  } cases[] = {
      {"jump 7\n", "offset 33: jump: outside a function"},
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nfreeslots 0\nlabel 4 1\nendfunction\n",
       "offset 57: label: label 4 is not an odd number from 3 to 65535"},
      {"function [0 0x84 \"f\"] 0 0\nparamsize 0\nfreeslots 0\nendfunction\n", "offset 45: paramsize: fnlines expected"},
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nfreeslots 0\nreserve 2\nendfunction\n",
       "offset 57: reserve: inside a function"},
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nfreeslots 0\n", "end of file inside a function"},
      {"line 32768\n", "offset 33: line: line 32768 has the loop mark"},
      {"addr4 [1] 0\n", "offset 33: addr4: label 1 is not an odd number from 3 to 65535"},
      // Every jump of a function reaches a label placed in that function.
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nfreeslots 0\njump 5\nendfunction\n",
       "offset 57: label 5 is never placed in its function"},
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nfreeslots 0\nlabel 5 1\nlabel 5 2\nendfunction\n",
       "offset 62: label: label 5 placed again (first at offset 57)"},
      // Pool and debug labels are placed somewhere in the unit.
      {"addr4 [7] 0\n", "offset 33: label 7 is never placed in the unit"},
      // A switch header is followed by its dense tables, the remaining cases and the end.
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nfreeslots 0\nswitch 0 5 7 0 1\nendswitch\n"
       "label 7 0\nendfunction\n",
       "offset 67: endswitch: dense or cases expected after a switch header"},
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nfreeslots 0\ncases 0\nendfunction\n",
       "offset 57: cases: outside a switch"},
      // Sizes and masks the format restricts.
      {"int 3 7\n", "offset 33: int: 3 is no integer size (1, 2 or 4)"},
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nfreeslots 2\nendfunction\n",
       "offset 55: freeslots: 2 is no free slots (0, 4, 8 or 12)"},
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nframe 0\nfreeslots 0\nendfunction\n",
       "offset 55: frame: 0 is no frame extent (-65535 to -1)"},
      // Values out of their fields' ranges, which the code generator would compute with.
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nframe -65536\nfreeslots 0\nendfunction\n",
       "offset 55: frame: -65536 is no frame extent (-65535 to -1)"},
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 65536\nfreeslots 0\nendfunction\n",
       "offset 50: paramsize: 65536 is no parameter size (0 to 65535)"},
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nfirstparam {int} 2\nparamsize 0\nfreeslots 0\nendfunction\n",
       "offset 50: firstparam: 2 is no register cells (0, 4, 8 or 12)"},
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 2\nfreeslots 0\nregparam 12 1\nendfunction\n",
       "offset 57: regparam: 12 is no register slot (4 or 8)"},
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 2\nfreeslots 0\nregparam 4 -1\nendfunction\n",
       "offset 57: regparam: -1 is no parameter offset (0 to 65535)"},
      {"reserve -1\n", "offset 33: reserve: -1 is no reservation (0 to 65535)"},
      {"int 1 256\n", "offset 33: int: integer 256 does not fit in 1 byte"},
      {"int 1 -129\n", "offset 33: int: integer -129 does not fit in 1 byte"},
      {"int 2 65536\n", "offset 33: int: integer 65536 does not fit in 2 bytes"},
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nfreeslots 0\nstmt (leaf {bits8 5 4} [0] 0 0 1)\nendfunction\n",
       "offset 57: stmt: bit-field of 4 bits at bit 5 in a unit of 8 bits"},
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nfreeslots 0\nstmt (leaf {bits16 0 0} [0] 0 0 1)\nendfunction\n",
       "offset 57: stmt: bit-field of 0 bits at bit 0 in a unit of 16 bits"},
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nfreeslots 0\nstmt (leaf {record 65536} [0] 0 0 1)\nendfunction\n",
       "offset 57: stmt: record size 65536 (0 to 65535)"},
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nfreeslots 0\nstmt (leaf {int} [0] 0 5 1)\nendfunction\n",
       "offset 57: stmt: storage kind 5 of a leaf"},
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nfreeslots 0\nstmt (leaf {int} [0] 0 0 2)\nendfunction\n",
       "offset 57: stmt: address level 2 of a leaf (0 or 1)"},
      // Case values for the size of the switch's value; a 4-byte switch takes any.
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nfreeslots 0\nswitch 0 5 7 1 1\ncases 1 300 7\n"
       "endswitch\nlabel 7 0\nendfunction\n",
       "offset 67: cases: case value 300 does not fit in the switch's 1 byte"},
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nfreeslots 0\nswitch 0 5 7 1 2\ncases 1 -32769 7\n"
       "endswitch\nlabel 7 0\nendfunction\n",
       "offset 67: cases: case value -32769 does not fit in the switch's 2 bytes"},
      {"function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nfreeslots 0\nswitch 0 5 7 2 1\ndense 2 255 7 7\n"
       "cases 0\nendswitch\nlabel 7 0\nendfunction\n",
       "offset 67: dense: case values from 255 do not fit in the switch's 1 byte"},
  };
  // A 4-byte switch takes every case value; the size of one switch does not carry to the next.
  std::string wide = "function [0 0x84 \"f\"] 0 0\nfnlines 1 1\nparamsize 0\nfreeslots 0\nswitch 0 5 7 1 1\n"
                     "cases 1 255 7\nendswitch\nswitch 0 9 7 1 4\ncases 1 -2147483648 7\nendswitch\n"
                     "label 7 0\nendfunction\n";
  std::string head = "header 0 3 255 2 \"cp05\" \"V4.8.34\" \"27 Apr 2010\" \"f\"\n";
  for (const auto& c : cases) {
    std::string bytes, error;
    // The assembler has to accept these bodies: they are well formed as text, and the order of
    // records, the placing of labels and the ranges of values are left to the validator.
    ASSERT_TRUE(ir::assemble(head + c.body, bytes, error)) << error;
    auto faults = ir::validate(bytes);
    // One mistake must give one finding, without others following from it. The assertion also
    // guards the read of faults[0] below.
    ASSERT_EQ(faults.size(), 1u) << c.body << (faults.empty() ? "" : faults[0] + "; " + faults.back());
    EXPECT_EQ(faults[0], c.fault);
  }
  std::string bytes, error;
  ASSERT_TRUE(ir::assemble(head + wide, bytes, error)) << error;
  // 255 fits a 1-byte switch as an unsigned value, so the first cases record passes. The dense
  // table above that starts at the same 255 is refused because its second entry stands for 256.
  for (const auto& fault : ir::validate(bytes)) ADD_FAILURE() << fault;
}

// These bytes are damaged by hand because the assembler's text has no way to express a record cut
// short. Literals with a zero byte inside get an explicit length. An unknown record or expression
// code is reported at its own byte, but an unknown type code just behind it: 0x0c stands at 35 and
// the fault says 36.
TEST(IrValidate, DamagedBytes) {
  std::string good = fromhex(kPlainHeader);
  struct Case {
    std::string bytes;
    const char* fault;
  } cases[] = {
      {"", "not an intermediate file (first byte is not 0xcb)"},
      {good.substr(0, 10), "offset 10: record cut short"},
      {good + "\xfd", "offset 33: unknown record code 253"},
      {good + std::string("\xfe\x05\x00" "abc", 6), "offset 36: record cut short (in record message at offset 33)"},
      {good + "\x14\x01", "offset 34: record cut short (in record line at offset 33)"},
      {good + std::string("\x96\x00\x0c", 3), "offset 36: unknown type code 12 (in record stmt at offset 33)"},
      {good + std::string("\x96\x07\x03", 3), "offset 34: unknown expression code 7 (in record stmt at offset 33)"},
  };
  for (const auto& c : cases) {
    auto faults = ir::validate(c.bytes);
    // Where a record cannot be decoded, the start of the next one is unknown, so a single fault is
    // expected.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], c.fault);
  }
}

}  // namespace
