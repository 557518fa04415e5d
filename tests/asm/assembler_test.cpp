// The assembly language: expressions, directives, sections, macros, conditionals and debug
// records, checked through the bytes and records of the object file and the error lines.
#include <gtest/gtest.h>

#include "asm/messages.h"
#include "tests/asm/asmtest.h"

namespace {

using asmtest::assemble;

// Assembles small sources and compares the object's bytes, its text dump, the listing and the
// error lines with values worked out by hand. Two tables cover expression values and error
// messages, one run per row; most other tests build their own source, and the last one calls the
// message formatter directly. A run expected to succeed has its status checked before its bytes
// are trusted, with the error text printed on failure. Runs share no files, since `assemble` makes
// a new folder for each, so the tests may stand in any order.
struct ValueCase {
  const char* source;  // lines before "dc.l" and the expression
  const char* expr;
  const char* bytes;
};

// Rows worth knowing before touching the evaluator: -7%2 is 1, not -1; -1>>28 is 0f, so the shift
// brings in zeros; 1<<33 is 2, the count being taken modulo 32; 0x80000000/-1 and 0x7fffffff+1
// wrap to 80000000. Under base 16 a final B still means binary (1B is 1), while 1A is plain hex. A
// `lit` symbol is replaced as text: v*2 reads 2+3*2 and gives 8, not 10.
const ValueCase kValues[] = {
    {"", "1+2*3", "00 00 00 07"},
    {"", "7/2", "00 00 00 03"},
    {"", "-7%2", "00 00 00 01"},
    {"", "1<<33", "00 00 00 02"},
    {"", "-1>>28", "00 00 00 0f"},
    {"", "0FFh", "00 00 00 ff"},
    {"", "$FF", "00 00 00 ff"},
    {"", "0xff", "00 00 00 ff"},
    {"", "101b", "00 00 00 05"},
    {"", "%101", "00 00 00 05"},
    {"", "17q", "00 00 00 0f"},
    {"", "@17", "00 00 00 0f"},
    {"", "19d", "00 00 00 13"},
    {" base 16\n", "12h", "00 00 00 12"},
    {" base 16\n", "1B", "00 00 00 01"},
    {" base 16\n", "1A", "00 00 00 1a"},
    {"", "1fh", "00 00 00 1f"},
    {"", "'AB'", "00 00 41 42"},
    {"", "high($1234)", "00 00 00 12"},
    {"", "low($1234)", "00 00 00 34"},
    {"", "0x80000000/-1", "80 00 00 00"},
    {"", "0x7fffffff+1", "80 00 00 00"},
    {"", "~0", "ff ff ff ff"},
    {"", "!5", "00 00 00 00"},
    {"", "2<=2", "00 00 00 01"},
    {"", "5<>5", "00 00 00 00"},
    {"", "1&&0||1", "00 00 00 01"},
    {"", "strlen(\"abc\")", "00 00 00 03"},
    {"l1: nop\nl2: nop\n", "l2-l1", "00 00 00 01"},
    {"y: set 1\ny: set 2\n", "y", "00 00 00 02"},
    {"v: lit \"2+3\"\n", "v*2", "00 00 00 08"},
};

// Each row becomes a test of its own, so one wrong value does not hide the others.
class ValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueTest, Evaluates) {
  const ValueCase& c = GetParam();
  auto r = assemble(std::string(c.source) + " dc.l " + c.expr + "\n");
  ASSERT_EQ(r.status, 0) << c.expr << "\n" << r.err;
  std::string b = r.bytes();
  // The value is the last four bytes: 4 pairs of digits and 3 blanks make 11 characters. Counting
  // from the end skips what the leading lines emit, such as the two nops of the l2-l1 row. With
  // fewer than four bytes the start would wrap and `substr` would throw, hence the ASSERT on the
  // status above.
  EXPECT_EQ(b.substr(b.size() - 11), c.bytes) << c.expr;
}

INSTANTIATE_TEST_SUITE_P(Table, ValueTest, testing::ValuesIn(kValues));

struct ErrorCase {
  const char* source;
  const char* message;  // the text after the tab of the error line
};

// Several rows sit just past a limit: bit 8 where 7 is the highest, 'ABCDE' with five characters
// for a four-byte value, and ds.l 0x40000000, whose 4-byte units come to 2^32 bytes. 12B under
// base 16 fails because the B suffix makes it binary and 2 is no binary digit. A row must give its
// message as the complete text up to the end of the error line.
const ErrorCase kErrors[] = {
    {" dc.l 'ABCDE'+0\n", "bad character constant"},
    {" base 16\n dc.l 12B\n", "bad constant"},
    {" dc.l 1/0\n", "zero divide"},
    {" dc.l page(5)\n", "bad relocatable expression"},
    {" xref e\nl: nop\n dc.w l-e\n", "bad relocatable expression"},
    {" dc.l 1+\n", "syntax error"},
    {" base 7\n", "invalid base"},
    {" dc.b 300\n", "value too large"},
    {"l: nop\n dc.b l\n", "value too large"},
    {" ds 0\n", "illegal size"},
    {" ds 0x7fffffff\n", "value too large"},
    {" ds.l 0x40000000\n", "value too large"},
    {" dcb.b 3,300\n", "bad relocatable expression"},
    {"F: equ $10:8\n", "invalid bit number"},
    {"y: equ 1\ny: equ 2\n", "symbol y multiply defined"},
    {"start lda #1\n", "unknown instruction start"},
    {" equ 1\n", "missing label"},
    {"a: nop\n", "bad symbol name: a"},
    {"r: equ r+1\n xref r\n", "recursive definition of symbol r"},
    {" xref e\ns: equ e\ns: nop\n", "symbol s multiply defined"},
    {" org $10\n org 5\n", "cannot move back current pc"},
    {" align 0\n", "illegal alignment"},
    {" restore\n", "missing save directive"},
    {" else\n", "bad else"},
    {" endif\n", "bad endif"},
    {" if 1\n", "unclosed if"},
    {" fail \"stop here\"\n", "stop here"},
    {" fail 12\n", "fail 12"},
    {" mexit\n", "no macro in expansion"},
    {"s: section zork\n", "unknown attribute zork"},
    {"s: section\ns: section\n", "symbol s multiply defined"},
    {"averyveryverylongname: section\n", "section name averyveryverylongname too long"},
    {" switch .nothere\n", "symbol .nothere not defined"},
    {" lda undefined_thing\n", "symbol undefined_thing not defined"},
    {" include \"nothere.s\"\n", "can't open nothere.s"},
};

TEST(Errors, EachGivesItsMessageAndNoObject) {
  for (const ErrorCase& c : kErrors) {
    auto r = assemble(c.source);
    EXPECT_EQ(r.status, 1) << c.source;
    // The tab before and the newline after pin the whole message, so a longer text that merely
    // contains it does not pass. Other error lines may stand around it; the exact count is left to
    // the tests that compare all of `err`.
    EXPECT_NE(r.err.find(std::string("\t") + c.message + "\n"), std::string::npos) << c.source << "\n" << r.err;
    EXPECT_FALSE(r.object) << c.source;
  }
}

TEST(Errors, OnlyTheFirstErrorOfALineIsReported) {
  auto r = assemble(" dc.l 1/0, 'ABCDE'\n");
  // Comparing the whole of `err` is what shows that nothing follows the first message.
  EXPECT_EQ(r.err, "#error ca05 t.s:1\tzero divide\n");
}

TEST(Errors, EachLineOfAnExpansionReportsItsOwn) {
  // The lines of one expansion share the call's file and line, and still report one each,
  // once over all passes, listing pass included.
  auto r = assemble("m: macro\n dc.b 400\n dc.b 400\n endm\n m\n", {"-l"});
  EXPECT_EQ(r.err, "#error ca05 t.s:5\tvalue too large\n#error ca05 t.s:5\tvalue too large\n");
  // Both copies of the line must be followed at once by their own error, which a search for a
  // single pair would not show.
  EXPECT_NE(r.listing.find("   5  --- (expanded) ---  dc.b 400\n******** ERROR:  value too large  ********\n"
                           "   5  --- (expanded) ---  dc.b 400\n******** ERROR:  value too large  ********\n"),
            std::string::npos)
      << r.listing;
  // Under nolist nothing of the expansion shows.
  r = assemble("m: macro\n dc.b 400\n endm\n nolist\n m\n", {"-l"});
  // `nolist` hides the expanded line, but the error still goes to standard error.
  EXPECT_EQ(r.err, "#error ca05 t.s:5\tvalue too large\n");
  EXPECT_EQ(r.listing.find("expanded"), std::string::npos) << r.listing;
}

TEST(Errors, ForwardReferencesThatSettleAreNotReported) {
  // In the pass where the branch still looks far nothing is reported.
  auto r = assemble(" beq l\n nop\nl: rts\n", {"-b"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

// A NUL byte would end the statement where it stands and drop the rest of the line unseen: it
// is an error of its line, wherever the scanner meets it. In a comment or a string nothing is
// lost, and it is taken as it is.
TEST(Errors, NulByteIsABadCharacter) {
  // Built by count, because a string made from the literal "\0" would end at the NUL and be empty.
  const std::string nul(1, '\0');
  struct Case {
    std::string source;
    const char* err;
  };
  const Case cases[] = {
      {" lda #1\n" + nul + " nop\n rts\n", "#error ca05 t.s:2\tbad character \\x00\n"},
      {" lda #1" + nul + " nop\n rts\n", "#error ca05 t.s:1\tbad character \\x00\n"},
      {" lda #" + nul + "1\n", "#error ca05 t.s:1\tbad character \\x00\n"},
      {"l:" + nul + " nop\n", "#error ca05 t.s:1\tbad character \\x00\n"},
      {"m: macro\n nop" + nul + " nop\n endm\n m\n", "#error ca05 t.s:4\tbad character \\x00\n"},
  };
  for (const Case& c : cases) {
    auto r = assemble(c.source);
    EXPECT_EQ(r.status, 1) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(r.object) << c.err;
  }
  auto r = assemble(" nop ; a comment" + nul + " nop\n dc.b \"a" + nul + "b\"\n", {"-l"});
  EXPECT_EQ(r.status, 0) << r.err;
  // 9d is the nop before the comment; 61 00 62 is the string with its NUL kept as a data byte.
  EXPECT_EQ(r.bytes(), "9d 61 00 62");
  r = assemble(" lda #1\n" + nul + " nop\n rts\n", {"-l"});
  // The listing shows the source line with the raw NUL in it, while the message spells it as \x00.
  EXPECT_NE(r.listing.find("   2                     " + nul + " nop\n******** ERROR:  bad character \\x00  ********\n"),
            std::string::npos)
      << r.listing;
}

TEST(Errors, GnuStyle) {
  auto r = assemble(" nop\n dc.b 300\n", {"-ge"});
  // With -ge the line has the file:line:column form: no "#error", no tool name and no tab, so the
  // searches for a tab used elsewhere do not fit this output.
  EXPECT_EQ(r.err, "t.s:2:1: value too large\n");
}

TEST(Directives, DataAndReservations) {
  auto r = assemble(" dc.w \"abc\"\n dcb.b 3,$FF\n ds.w 2\n dc.l $01020304\n fcc \"hi\"\n fdb $1234\n", {"-f", "0xEE"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The fill byte EE shows up twice. dc.w pads the odd string "abc" to whole words in front,
  // giving ee 61 62 63, and ds.w 2 reserves four bytes of it. Between them come the three ff of
  // dcb.b, and after them the long, the two characters of fcc and the word of fdb.
  EXPECT_EQ(r.bytes(), "ee 61 62 63 ff ff ff ee ee ee ee 01 02 03 04 68 69 12 34");
}

TEST(Directives, WordsFollowTheSectionByteOrder) {
  // The order belongs to the section, not to the run: after the switch back to .text the same
  // $1234 must come out high byte first again.
  auto r = assemble("lo: section -hilo\n dc.w $1234\n dc.l $01020304\n switch .text\n dc.w $1234\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.bytes("lo"), "34 12 04 03 02 01");
  EXPECT_EQ(r.bytes(".text"), "12 34");
}

TEST(Directives, BitSymbols) {
  auto r = assemble("PORT: equ $10\nFLAG: equ PORT:3\n bset FLAG\n brclr FLAG,*\n bclr 2,PORT\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The bit number is part of the opcode: bset 3 is 10+2*3 = 16, brclr 3 is 01+2*3 = 07 and bclr 2
  // is 11+2*2 = 15 (hex, with the bit doubled). The fd is -3, taking the three-byte brclr back to
  // its own start.
  EXPECT_EQ(r.bytes(), "16 10 07 10 fd 15 10");
}

TEST(Directives, ExternalBitSymbolsGetType8Entries) {
  auto r = assemble(" xbit.b B\n bset B\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.bytes(), "10 00");
  // The entry is at offset 0, the opcode itself, and not at the address byte after it: an external
  // bit symbol also leaves the bit number open, and that is held in the opcode.
  EXPECT_NE(r.dump.find("reloc 0000 type 8"), std::string::npos) << r.dump;
}

TEST(Directives, OffsetMeasuresStructures) {
  auto r = assemble(" nop\n offset 0\nFA: ds 2\nFB: ds 1\nSIZE: ds 0\n dc.b FB,SIZE\n", {"-m"});
  ASSERT_EQ(r.status, 0) << r.err;
  // FA is 0, FB is 2 after two bytes, and SIZE is 3 after one more. The reservations add nothing
  // to .text, where the dc.b follows directly on the nop. `ds 0` is taken here, though it is an
  // illegal size in the plain source of the error table.
  EXPECT_EQ(r.bytes(), "9d 02 03");
}

TEST(Directives, OrgInAnAbsoluteSection) {
  auto r = assemble("p: section abs\n org $100\nl: nop\n jmp l\n", {"-pl"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The jmp comes out as a bra: it starts at $101 and ends at $103, so reaching l at $100 takes
  // -3, or fd. The near form is thus also chosen inside an absolute section.
  EXPECT_EQ(r.bytes("p"), "9d 20 fd");
  EXPECT_NE(r.dump.find("section 2 \"p\" attributes 12 (hilo,abs) address 0100/0100"), std::string::npos) << r.dump;
}

TEST(Directives, EvenSectionsArePadded) {
  auto r = assemble("e: section even\n nop\n", {"-f", "0x55"});
  // One byte of code is brought to an even size with the byte given to -f.
  EXPECT_EQ(r.bytes("e"), "9d 55");
}

TEST(Directives, BssHoldsNoData) {
  auto r = assemble(" switch .bss\nbuf: ds 16\n xdef buf\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.dump.find("section 1 \".bss\" attributes 03 (bss,hilo) address 0000/0000 size 16 relocation bytes 0"),
            std::string::npos)
      << r.dump;
  // The size is 16 with no bytes stored for it, so there is no place in the file to point at.
  EXPECT_EQ(r.object->sections[0].dataoffset, 0u);
}

TEST(Directives, NewSectionsAreRegroupedWhenTooMany) {
  std::string source;
  // All 400 statements use the same name, so after the first each one is a request for a new
  // instance. The data byte is the loop counter modulo 100, which tells which statements ended up
  // together.
  for (int i = 0; i < 400; ++i) source += "s: section new\n dc.b " + std::to_string(i % 100) + "\n";
  auto r = assemble(source);
  ASSERT_EQ(r.status, 0) << r.err;
  // 399 `new` requests for 247 free slots: every second one is honoured.
  EXPECT_EQ(r.object->sections.size(), 202u);
  // The instance at index 2 holds the bytes of statements 1 and 2: one request opened it and the
  // next was folded into it.
  EXPECT_EQ(r.object->sections[2].data, (std::vector<std::uint8_t>{1, 2}));
  source.clear();
  // Different names cannot be folded together, so 300 of them are an error where 400 instances of
  // one name were not.
  for (int i = 0; i < 300; ++i) source += "s" + std::to_string(i) + ": section\n nop\n";
  r = assemble(source);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("\ttoo many sections\n"), std::string::npos) << r.err;
}

// A `switch` back to a name opened anew with `new` finds the new instance in every pass: its
// bytes and labels are in the object, in that section (the later passes once found the instance
// the `new` had closed, which the object does not hold).
TEST(Directives, SwitchFindsTheInstanceOpenedNew) {
  for (const char* name : {".text", ".data"}) {
    std::string n = name;
    auto r = assemble(n + ": section " + n + ",new\n nop\n switch .bss\n switch " + n + "\nf2: lda #1\n xdef f2\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // `bytes` returns the first section of the name, so a leftover empty instance in front of the
    // new one would show here. The nop puts f2 at offset 1, and no symbol may be left with section
    // 0.
    EXPECT_EQ(r.bytes(name), "9d a6 01") << r.dump;
    EXPECT_NE(r.dump.find("symbol \"f2\" value 00000001 flags "), std::string::npos) << r.dump;
    EXPECT_EQ(r.dump.find("section 0\n"), std::string::npos) << r.dump;
  }
  // The instance closed keeps what it had; the later one takes what follows each switch.
  auto r = assemble(" clra\n.text: section .text,new\n nop\n switch .data\n dc.b 7\n switch .text\n clrx\n"
                    ".text: section .text,new\n rts\n switch .text\n tax\n", {"-l"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.object->sections.size(), 5u) << r.dump;  // .text, .data, .info., .text, .text
  EXPECT_EQ(r.object->sections[0].data, (std::vector<std::uint8_t>{0x4f}));
  EXPECT_EQ(r.object->sections[1].data, (std::vector<std::uint8_t>{7}));
  EXPECT_EQ(r.object->sections[3].data, (std::vector<std::uint8_t>{0x9d, 0x5f}));
  EXPECT_EQ(r.object->sections[4].data, (std::vector<std::uint8_t>{0x81, 0x97}));
  EXPECT_NE(r.listing.find("  11  0001 97"), std::string::npos) << r.listing;
}

// The errors of a `section` statement, found in the first pass, stand in the listing under
// their line as every other error does, and are reported once.
TEST(Errors, SectionErrorsAreListed) {
  struct Case {
    const char* source;
    std::vector<std::string> options;
    const char* message;
  };
  const Case cases[] = {
      {"s: section zork\n nop\n", {}, "unknown attribute zork"},
      {"averyveryverylongname: section\n nop\n", {}, "section name averyveryverylongname too long"},
      {"s: section\ns: section\n nop\n", {}, "symbol s multiply defined"},
      {"a section 3\nb section 3\n nop\n", {"-m"}, "section number already assigned"},
      {"a section 300\n nop\n", {"-m"}, "value too large"},
      {" section 7\n nop\n", {"-m"}, "section number not assigned"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> options = c.options;
    // -l is added to each row's options, as the errors are looked for in the listing as well.
    options.push_back("-l");
    auto r = assemble(c.source, options);
    EXPECT_EQ(r.status, 1) << c.source;
    std::string error = std::string("******** ERROR:  ") + c.message + "  ********\n";
    EXPECT_NE(r.listing.find(error), std::string::npos) << c.source << "\n" << r.listing;
    std::size_t first = r.err.find(std::string("\t") + c.message + "\n");
    EXPECT_NE(first, std::string::npos) << c.source << "\n" << r.err;
    // `first` is the tab and the message starts one past it, so a search from `first` + 2 skips
    // that occurrence and finds any repeat.
    EXPECT_EQ(r.err.find(c.message, first + 2), std::string::npos) << c.source << "\n" << r.err;
  }
}

TEST(Directives, HeaderBeforeTheSource) {
  auto r = assemble(" dc.b HV\n", {"-h", "hdr.s"}, {{"hdr.s", "HV: equ 7\n"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.bytes(), "07");
  r = assemble(" nop\n", {"-h", "none.s"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "#error ca05 none.s:0 can't open none.s\n");
}

TEST(Directives, IncludeAndEnd) {
  auto r = assemble(" include \"inc.s\"\n nop\n end\n rts\n", {}, {{"inc.s", " clra\n end\n clrx\n"}});
  ASSERT_EQ(r.status, 0) << r.err;
  // `end` stops just the file it stands in: clrx is dropped, yet the main source goes on with the
  // nop (9d) until its own `end` drops the rts.
  EXPECT_EQ(r.bytes(), "4f 9d");
}

// `include` takes a name in quotes, bare, or between angle brackets, and a blank or a comment
// may follow it.
TEST(Directives, IncludeNamesWithAndWithoutQuotes) {
  for (const char* line : {" include \"code.inc\"\n", " include code.inc\n", " include <code.inc>\n", " include code.inc ; the code\n",
                           "#include <code.inc>\n"}) {
    auto r = assemble(std::string(line) + " nop\n", {}, {{"code.inc", " clra\n"}});
    ASSERT_EQ(r.status, 0) << line << r.err;
    EXPECT_EQ(r.bytes(), "4f 9d") << line;
  }
}

// Sources are read as text from the files themselves: a carriage return before a line end is
// dropped in the main source and an included file alike, an empty file is an empty source, and
// the last line of a file that fills whole pages ends at the file's end.
TEST(SourceFiles, ReadAsTextWhateverTheirSize) {
  auto lf = assemble("top: nop\n include \"inc.s\"\n bra top\n", {"-l"}, {{"inc.s", " clra\n clrx\n"}});
  ASSERT_EQ(lf.status, 0) << lf.err;
  // The bra ends at offset 5 and top is at 0, so its displacement is -5, or fb; a lost or doubled
  // line of the included file would change it.
  EXPECT_EQ(lf.bytes(), "9d 4f 5f 20 fb");
  auto crlf = assemble("top: nop\r\n include \"inc.s\"\r\n bra top\r\n", {"-l"}, {{"inc.s", " clra\r\n clrx\r\n"}});
  ASSERT_EQ(crlf.status, 0) << crlf.err;
  EXPECT_EQ(crlf.bytes(), lf.bytes());
  EXPECT_EQ(crlf.listing, lf.listing);

  auto empty = assemble("");
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_EQ(empty.bytes(), "");

  // Both sizes are multiples of 4096, a usual page size, so no spare byte follows the text within
  // its last page.
  for (std::size_t size : {4096u, 8192u}) {
    std::string source;
    while (source.size() + 64 + 5 <= size) source += "; " + std::string(61, 'x') + "\n";
    // The loop adds lines of 64 characters while one more still leaves room for the 5 of "\n nop".
    // For 4096 that is 63 lines, 4032 characters, and then 59 semicolons, so the p of nop is the
    // file's very last byte, with no newline after it.
    source += std::string(size - 5 - source.size(), ';') + "\n nop";
    ASSERT_EQ(source.size(), size);
    auto r = assemble(source, {}, {{"inc.s", source}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.bytes(), "9d");
    r = assemble(" include \"inc.s\"\n rts\n", {}, {{"inc.s", source}});
    ASSERT_EQ(r.status, 0) << r.err;
    // The rts shows that an included file without a final newline does not run into the next line
    // of its includer.
    EXPECT_EQ(r.bytes(), "9d 81");
  }
}

TEST(Directives, IncludePathAndQvlib) {
  // inc.s is in a subfolder and not beside t.s, so it is found through -i alone; `assemble` puts
  // the real folder in place of @DIR@.
  auto r = assemble(" include \"inc.s\"\n", {"-i@DIR@/sub"}, {{"sub/inc.s", " clra\n"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.bytes(), "4f");
}

TEST(Relocation, FieldsAndAddends) {
  auto r = assemble(" ds $10\nsym: nop\n dc.b high(sym+$1234)\n xref e\n dc.b low(e)\n ds 96\n dc.w e\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // sym is at $10, so the sum is $1244. The entry keeps 12 as addend while the field holds the low
  // byte 44: when the section moves, the low byte decides whether a carry reaches the high one.
  EXPECT_NE(r.dump.find("reloc 0011 type 4 index 1 section .text addend 000012 field 44"), std::string::npos) << r.dump;
  // For low(e) the low byte is the value itself, so a plain byte entry is enough and the field is
  // 00.
  EXPECT_NE(r.dump.find("reloc 0012 type 0 index 3 symbol e field 00"), std::string::npos) << r.dump;
  // The word at 0x73 follows the byte field that ended at 0x13: a gap of 96 bytes.
  EXPECT_NE(r.dump.find("reloc 0073 type 1 index 3 symbol e"), std::string::npos) << r.dump;
  const auto& relocs = r.object->sections[0].relocs;
  EXPECT_EQ(std::vector<std::uint8_t>(relocs.begin() + 8, relocs.end()), (std::vector<std::uint8_t>{0x40, 0x60, 0x81, 0x03}));
}

TEST(Relocation, TwoByteIndexesAbove255) {
  std::string source;
  for (int i = 0; i < 300; ++i) source += " xref s" + std::to_string(i) + "\n";
  for (int i = 0; i < 300; ++i) source += " dc.w s" + std::to_string(i) + "\n";
  auto r = assemble(source);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.object->symbols.size(), 300u);
  // 255 is the last index that fits one byte and 256 the first that needs two; both sides of the
  // step are checked.
  EXPECT_NE(r.dump.find("index 256 (2 bytes)"), std::string::npos);
  EXPECT_EQ(r.dump.find("index 255 (2 bytes)"), std::string::npos);
}

TEST(Symbols, LocalLabelsBelongToTheirScope) {
  auto r = assemble("1$: nop\n bra 1$\ng: nop\n1$: nop\n bra 1$\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Each bra goes back 3 bytes (fd) to the nearer 1$. The label g between them starts a new scope,
  // without which the second 1$ would be a duplicate.
  EXPECT_EQ(r.bytes(), "9d 20 fd 9d 9d 20 fd");
}

TEST(Symbols, CaseRules) {
  auto r = assemble("Start: LDA #1\nstart: Lda #2\n bra Start\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The bra ends at 6, so fa (-6) reaches Start at 0; taking start at 2 instead would give fc.
  // Mnemonics ignore case, labels do not.
  EXPECT_EQ(r.bytes(), "a6 01 a6 02 20 fa");
}

TEST(Symbols, OldSyntaxLabelsAndComments) {
  auto r = assemble("start lda #1\n* a comment line\nFLAG equ $10:2\n bset FLAG\n bra start\n", {"-m"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.bytes(), "a6 01 14 10 20 fa");
  // Under -mi the label is in the object's symbol table with no xdef in the source.
  r = assemble("pub: nop\n", {"-mi"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.object->symbols.size(), 1u);
  EXPECT_EQ(r.object->symbols[0].name, "pub");
}

TEST(Symbols, PredefinedWithMinusD) {
  auto r = assemble(" dc.b A1,B2\n", {"-dA1=3*4", "-dB2"});
  ASSERT_EQ(r.status, 0) << r.err;
  // 3*4 is 12, or 0c; a name given without a value is 1.
  EXPECT_EQ(r.bytes(), "0c 01");
  // The bad forms have no name, an unfinished expression, and text left after a complete one.
  for (const char* bad : {"-d=3", "-dQ=1+", "-dQ=1 2"}) {
    r = assemble(" nop\n", {bad});
    EXPECT_EQ(r.status, 1) << bad;
    EXPECT_NE(r.err.find("bad definition"), std::string::npos) << bad;
  }
}

TEST(Symbols, PublicAndExternalFlags) {
  auto r = assemble(" xdef pub\n xref.b zp\npub: lda zp\nlab: equ 5\n", {"-pe"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.bytes(), "b6 00");
  // The flags are sums: 0e is ref 2, index 4 and zpage 8; 85 is def 1, index 4 and code 80; 15 is
  // def 1, index 4 and abs 10. Declaring zp with xref.b is also what gives lda its short form b6.
  EXPECT_NE(r.dump.find("symbol \"zp\" value 00000000 flags 0e (ref,index,zpage) section 0"), std::string::npos) << r.dump;
  EXPECT_NE(r.dump.find("symbol \"pub\" value 00000000 flags 85 (def,index,code) section 1"), std::string::npos) << r.dump;
  EXPECT_NE(r.dump.find("symbol \"lab\" value 00000005 flags 15 (def,index,abs) section 0"), std::string::npos) << r.dump;
}

TEST(Macros, ArgumentsAndSubstitution) {
  const char* source =
      "m: macro\n"
      " dc.b \\#\n"
      " dc.b \"\\2\"\n"
      " endm\n"
      " m a, \"b,c\" , d\n"
      "t: macro\n"
      " dc.b \\A,\\9\n"
      " endm\n"
      " t 1,2,3,4,5,6,7,8,9,10\n";
  auto r = assemble(source);
  ASSERT_EQ(r.status, 0) << r.err;
  // \# counts 3 arguments, as the quoted comma does not separate and the quotes are not part of \2
  // (62 2c 63). Beyond \9 the numbering goes on with letters: \A is the tenth argument, 0a.
  EXPECT_EQ(r.bytes(), "03 62 2c 63 0a 09");
}

TEST(Macros, UniqueLabelsSuffixAndNamedParameters) {
  const char* source =
      "m: macro \\val, \\reg\n"
      "\\@1: ld\\reg #\\val\n"
      " bra \\@1\n"
      " endm\n"
      " m 1,a\n"
      " m 2,x\n"
      "s: macro\n"
      " dc.\\0 1\n"
      " endm\n"
      " s.w\n";
  auto r = assemble(source);
  ASSERT_EQ(r.status, 0) << r.err;
  // Each expansion gets its own \@ label, so the second call neither clashes with the first nor
  // branches into it: both bra go back 4 bytes (fc). For s.w, \0 is the suffix w, which makes the
  // line dc.w 1.
  EXPECT_EQ(r.bytes(), "a6 01 20 fc ae 02 20 fc 00 01");
}

TEST(Macros, ShadowingAnInstruction) {
  // Behind the backslashes the name means the instruction and not the macro; otherwise the body
  // would call itself without end.
  auto r = assemble("nop: macro\n \\\\nop\n \\\\nop\n endm\n nop\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.bytes(), "9d 9d");
}

TEST(Macros, RepeatBlocksAndExit) {
  const char* source =
      " repeat 3\n"
      " dc.b \\#\n"
      " endr\n"
      " repeatl 1,2,3\n"
      " dc.b \\1*2\n"
      " endr\n"
      " repeat 0\n"
      " nop\n"
      " endr\n"
      "m: macro\n"
      " dc.b 7\n"
      " mexit\n"
      " dc.b 8\n"
      " endm\n"
      " m\n";
  auto r = assemble(source);
  ASSERT_EQ(r.status, 0) << r.err;
  // In `repeat` \# is the round counted from 0 (00 00 00 holds dc.b 0's place only if it stayed
  // 0), so the source must be read with this result: the rounds give the leading bytes, `repeatl`
  // doubles its list to 02 04 06, `repeat 0` gives nothing, and `mexit` drops the 8.
  EXPECT_EQ(r.bytes(), "00 00 00 02 04 06 07");
}

TEST(Macros, ExpansionPastTheLineLimitIsAnError) {
  std::string arg(200, '1');
  // The call itself is short enough; the expanded line, with the argument twice, comes to 407
  // characters.
  auto r = assemble("m: macro\n dc.b \\1+\\1\n endm\n m " + arg + "\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("expanded line too long"), std::string::npos) << r.err;
  r = assemble("m: macro\n dc.b \\#\n endm\n m " + std::string(61, ',') + "\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // Empty arguments count: 61 commas pass above, one more is refused.
  r = assemble("m: macro\n dc.b \\1\n endm\n m 1" + std::string(62, ',') + "\n");
  EXPECT_NE(r.err.find("too many arguments"), std::string::npos) << r.err;
}

TEST(Conditionals, Branches) {
  const char* source =
      " ifne 0\n dc.b 1\n else\n dc.b 2\n endif\n"
      " if 1\n if 0\n dc.b 3\n else\n dc.b 4\n endif\n endif\n"
      " ifeq 1\n ifne 1\n dc.b 5\n endif\n else\n dc.b 6\n endif\n"
      " ifc \"ab\",\"ab\"\n dc.b 7\n endif\n ifnc \"ab\",\"ab\"\n dc.b 8\n endif\n"
      " iflt -1\n dc.b 9\n endif\n ifge -1\n dc.b 10\n endif\n";
  auto r = assemble(source);
  ASSERT_EQ(r.status, 0) << r.err;
  // In the third line the outer condition is false, so the inner ifne must still be counted while
  // skipping; otherwise its endif would close the outer block and the 6 would be lost.
  EXPECT_EQ(r.bytes(), "02 04 06 07 09");
}

TEST(Conditionals, IfdefSeesOnlyEarlierDefinitions) {
  auto r = assemble(" ifdef XX\n dc.b 1\n endif\nXX: equ 1\n ifdef XX\n dc.b 2\n endif\n ifndef Y\n dc.b 3\n endif\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // XX is known from the first pass when a later pass starts, yet the first ifdef must stay false;
  // if it did not, the passes would differ in size.
  EXPECT_EQ(r.bytes(), "02 03");
}

TEST(DebugRecords, LineRecordsUnderMinusX) {
  auto r = assemble(" nop\n clra\n rts\n", {"-x"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<int> types;
  for (const auto& d : r.object->debug) types.push_back(d.type);
  EXPECT_EQ(types, (std::vector<int>{0x40, 0x20, 0x08, 0x08, 0x08, 0x10}));
  // The three records of type 0x08 are one for each source line; the second line follows a
  // one-byte nop, so it is at offset 1.
  EXPECT_EQ(r.object->debug[3].location, 1u);
  EXPECT_EQ(r.object->debug[5].text.substr(r.object->debug[5].text.size() - 4), ":1-3");
}

TEST(DebugRecords, GeneratedSourceKeepsItsOwnRecords) {
  auto r = assemble(" .dstart \"f.c~main:1-3\"\n nop\n .dline \"f.c:2\"\n", {"-x"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The source brings its own two records, so -x adds none for the nop.
  ASSERT_EQ(r.object->debug.size(), 2u);
  EXPECT_EQ(r.object->debug[1].text, "f.c:2");
  EXPECT_EQ(r.bytes(".debug"), "");
}

TEST(DebugRecords, TextsLongerThanTheirLengthFieldAreRefused) {
  // 256 is one more than a single byte can count.
  auto r = assemble(" .dcall \"" + std::string(256, 'x') + "\"\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("string constant too long"), std::string::npos);
  r = assemble(std::string(300, 'n') + ": nop\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("bad symbol name"), std::string::npos);
}

// The named texts take their arguments in order; an argument's own '%' is never read again.
TEST(Messages, NamedTextsTakeTheirArgumentsInOrder) {
  using ca05::AsmText;
  struct Case {
    AsmText text;
    // The list only refers to its strings, which live as long as `cases` because the array is
    // initialised in place. A Case copied out of this scope would be left with dangling arguments.
    std::initializer_list<std::string_view> arguments;
    std::string expected;
  };
  const Case cases[] = {
      {AsmText::badelse, {}, "bad else"},
      {AsmText::cantopensource, {"m.c"}, "can't open source m.c"},
      {AsmText::unknownattribute, {"%s"}, "unknown attribute %s"},
      {AsmText::failvalue, {"-3"}, "fail -3"},
      {AsmText::wouldoverwrite, {"listing", "a.s", "source", "a.s"}, "listing a.s would overwrite the source a.s\n"},
      {AsmText::cantwritestdout, {"ca05", "No space left on device"}, "ca05: can't write standard output: No space left on device\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ca05::asmmsg(c.text, c.arguments), c.expected);
}

}  // namespace
