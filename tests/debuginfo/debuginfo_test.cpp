// The shared description of the debug information: record texts decode into the parts the
// debugger reads and encode back to the same text; type words, storage classes and the
// tables' layouts hold the values the writers and the debugger agree on.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "debuginfo/debuginfo.h"

namespace {

using namespace debuginfo;

struct TextCase {
  std::uint8_t kind;
  const char* text;
};

// Texts as the writers make them: cg05's directives (from its golden outputs), ca05's own
// records, and forms the debugger accepts that no writer of ours makes yet.
const TextCase kWritten[] = {
    {kLine, "f.s:12"},
    {kFuncEnd, "f.s:1-12"},
    {kFuncStart, "f.s~:5-5"},
    {kFuncStart, "t.c~area:14-14"},
    {kFuncStart, "f.c~second:0-0"},
    {kEntry, "t.c~area:-0.0"},
    {kEntry, "g.c~f:12.+14.7.3"},
    {kEntry, "g.c~f:12..7"},
    {kQuit, "t.c~area:1"},
    {kFuncEnd, "t.c:14-14"},
    {kLine, "f.c:2.1-9"},
    {kLine, "t.c:15.8.13"},
    {kLine, "t.c:15-17.2"},
    {kLine, "t.c:+3"},
    {kLine, "main:4"},
    {kLine, "C:\\src\\t.c:15.8-16.1"},
    {kOption, "t.c:1"},
    {kTable, "t.c~area"},
    {kFileMarker, "t.c"},
    {kFileMarker, "C:\\src\\t.c"},
    {kString, "~count"},
    {kString, "~#N:=3"},
    {kCall, "_area:c_imul"},
    {kCall, "10,3,_area.L"},
    {kCall, ":_callee"},
};

class WrittenText : public testing::TestWithParam<TextCase> {};

TEST_P(WrittenText, DecodesToPartsThatEncodeBackToTheSameText) {
  const TextCase& c = GetParam();
  EntryText parts = decode(c.kind, c.text);
  EXPECT_EQ(encode(c.kind, parts), c.text);
  EXPECT_EQ(decode(c.kind, encode(c.kind, parts)), parts);
}

INSTANTIATE_TEST_SUITE_P(Writers, WrittenText, testing::ValuesIn(kWritten));

// What the debugger reads of a text: the name, the function and the numbers with their
// defaults (a missing last line is the first, a missing last column the first column).
struct ReadCase {
  std::uint8_t kind;
  const char* text;
  const char* name;
  const char* function;
  std::uint32_t line, lastline, col, lastcol;
};
const ReadCase kRead[] = {
    {kLine, "f.s:12", "f.s", "", 12, 12, 0, 0},
    {kLine, "t.c:15.8.13", "t.c", "", 15, 15, 8, 13},
    {kLine, "f.c:2.1-9", "f.c", "", 2, 9, 1, 1},
    {kLine, "t.c:15-17.2", "t.c", "", 15, 17, 0, 2},
    {kLine, "C:\\src\\t.c:15.8-16.1", "C:\\src\\t.c", "", 15, 16, 8, 1},   // the last ':' ends the name
    {kLine, "t.c", "t.c", "", 0, 0, 0, 0},                                 // no numbers
    {kFuncStart, "t.c~area:14-20", "t.c", "area", 14, 20, 0, 0},
    {kFuncStart, "f.s~:5-5", "f.s", "", 5, 5, 0, 0},                        // an assembler module
    {kFuncStart, "a:b~f:c:3", "a:b", "f:c", 3, 3, 0, 0},                    // cut at '~', then the last ':'
    {kEntry, "t.c~area:-0.0", "t.c", "area", 0, 0, 0, 0},
    {kEntry, "g.c~f:12.+14.7.3", "g.c", "f", 12, 14, 3, 3},
    {kEntry, "g.c~f:12", "g.c", "f", 12, 12, 0, 0},
    {kQuit, "t.c~area:1", "t.c", "area", 0, 0, 0, 0},                       // its count is no line
    {kFuncEnd, "t.c:14-20", "t.c", "", 14, 20, 0, 0},
    {kTable, "t.c~area", "t.c", "area", 0, 0, 0, 0},
    {kString, "~a~b:1", "~a~b:1", "", 0, 0, 0, 0},                          // kept whole
    {0x09, "x.c:7", "x.c", "", 7, 7, 0, 0},                                 // unknown, with a line bit
    {0x03, "x.c~f:7", "x.c", "f", 0, 0, 0, 0},                              // unknown, first form
};

class ReadText : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadText, GivesTheDebuggersParts) {
  const ReadCase& c = GetParam();
  EntryText t = decode(c.kind, c.text);
  EXPECT_EQ(t.name, c.name);
  EXPECT_EQ(t.function, c.function);
  EXPECT_EQ(t.line, c.line);
  EXPECT_EQ(t.lastline(), c.lastline);
  EXPECT_EQ(t.firstcol(), c.col);
  EXPECT_EQ(t.lastcol(), c.lastcol);
}

INSTANTIATE_TEST_SUITE_P(Forms, ReadText, testing::ValuesIn(kRead));

TEST(EntryText, ReadsTheMarksAndTheValue) {
  EntryText line = decode(kLine, "t.c:+3.2");
  EXPECT_TRUE(line.plus);
  EXPECT_EQ(line.line, 3u);
  EntryText entry = decode(kEntry, "g.c~f:-12.+14.99.3");
  EXPECT_TRUE(entry.minus);
  EXPECT_TRUE(entry.plus2);
  EXPECT_EQ(entry.value, 99u);
  EXPECT_EQ(entry.col, 3u);
  // Numbers read at most their digit limits.
  EXPECT_EQ(decode(kLine, "t.c:123456789").line, 1234567u);
  EXPECT_EQ(decode(kEntry, "g.c~f:1.2.123456789").value, 123456789u);
}

TEST(EntryText, WritersPartsMakeTheirTexts) {
  EXPECT_EQ(encode(kLine, lineat("f.s", 12)), "f.s:12");
  EXPECT_EQ(encode(kFuncEnd, range("f.s", 1, 12)), "f.s:1-12");
  EXPECT_EQ(encode(kFuncStart, funcrange("f.s", "", 5, 5)), "f.s~:5-5");
  EXPECT_EQ(encode(kFuncStart, funcrange("t.c", "area", 14, 14)), "t.c~area:14-14");
  EXPECT_EQ(encode(kTable, infunction("t.c", "area")), "t.c~area");
  EXPECT_EQ(encode(kFileMarker, nameonly("t.c")), "t.c");
  EntryText entry = infunction("t.c", "area");
  entry.colon = entry.minus = true;
  entry.line2 = 0;
  EXPECT_EQ(encode(kEntry, entry), "t.c~area:-0.0");
  EntryText quit = infunction("t.c", "area");
  quit.colon = true;
  quit.rest = "2";
  EXPECT_EQ(encode(kQuit, quit), "t.c~area:2");
}

TEST(Kinds, TableNamesEveryDirectiveOnceWithItsForm) {
  for (const KindRow& r : kKinds) {
    EXPECT_EQ(kindrow(r.kind), &r);
    EXPECT_EQ(textform(r.kind), r.form);
  }
  EXPECT_EQ(kindrow(0x03), nullptr);
  // Code records: lines, starts, entries, quits and options; not calls, ends, tables, markers.
  std::vector<std::uint8_t> code;
  for (const KindRow& r : kKinds)
    if (iscoderecord(r.kind)) code.push_back(r.kind);
  EXPECT_EQ(code, (std::vector<std::uint8_t>{kEntry, kQuit, kLine, kFuncStart, kOption}));
}

TEST(TypeWord, StoredCodeByteFirst) {
  // The words the assembler writes for its symbols, in the tables' order.
  EXPECT_EQ(storedtype(kTcLabel), 0x58000000u);
  EXPECT_EQ(storedtype(kTcUChar), 0x0A000000u);
  EXPECT_EQ(storedtype(kTcUShort), 0x11000000u);
  EXPECT_EQ(storedtype(kTcULong), 0x21000000u);
  EXPECT_EQ(storedtype(derivationfield(0, kDvArray) | kTcUChar), 0x0A0000C0u);
  EXPECT_EQ(storedtype(storedtype(0x12345678u)), 0x12345678u);
}

TEST(TypeWord, DerivationsFromTheOutermost) {
  // A pointer to an array of functions returning int.
  std::uint32_t w = derivationfield(0, kDvPointer) | derivationfield(1, kDvArray) | derivationfield(2, kDvFunction) | kTcInt;
  EXPECT_EQ(topderivation(w), kDvPointer);
  EXPECT_EQ(topderivation(derivedfrom(w)), kDvArray);
  EXPECT_EQ(topderivation(derivedfrom(derivedfrom(w))), kDvFunction);
  EXPECT_EQ(derivedfrom(derivedfrom(derivedfrom(w))), std::uint32_t{kTcInt});
  EXPECT_EQ(basecode(w), kTcInt);
  // The deepest level still fits the word above the code byte.
  EXPECT_EQ(derivationfield(kMaxDerivations - 1, kDvArray), 0x300u);
  EXPECT_EQ(typename_(w), "int");
  EXPECT_EQ(typename_(0x37), "?");
  EXPECT_EQ(typename_(0), "label ");
}

TEST(StorageClasses, PropertiesAreTheListedSets) {
  auto members = [](bool (*has)(std::uint8_t)) {
    std::vector<int> out;
    for (int c = 0; c < 32; ++c)
      if (has(static_cast<std::uint8_t>(c))) out.push_back(c);
    return out;
  };
  EXPECT_EQ(members(isargument), (std::vector<int>{2, 5, 7, 14, 15, 20, 21, 22, 23, 24}));
  EXPECT_EQ(members(isregisterclass), (std::vector<int>{4, 5, 20, 21, 22}));
  EXPECT_EQ(members(hasregword), (std::vector<int>{5, 21, 22}));
  EXPECT_EQ(members(inregisters), (std::vector<int>{4, 7, 15, 20, 21, 22, 23, 24}));
  EXPECT_EQ(classtext(kScFrameArgument), "static argument ");
  EXPECT_EQ(classtext(kScEnumMember), "enum member ");
  EXPECT_EQ(classtext(40), "");
}

TEST(Layouts, FunctionDescriptorWordsInOrder) {
  const std::uint32_t words[] = {kFnNext, kFnFile, kFnName, kFnFirstLine, kFnLastLine, kFnType, kFnDerivs, kFnLocals, kFnXrefs};
  for (std::size_t i = 0; i < std::size(words); ++i) EXPECT_EQ(words[i], 4 * i);
  EXPECT_EQ(kFnSize, 4 * std::size(words));
  EXPECT_EQ(kLeSize, 16u);
  EXPECT_EQ(kLeDerivs + 4, kLeSize);
}

}  // namespace
