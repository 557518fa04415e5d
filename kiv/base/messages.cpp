// The message tables: one row per numbered text, in number order; one row per named text, in
// the order of its name; and `msgtext` over each.
#include "kiv/base/messages.h"

#include <algorithm>
#include <array>

#include "support/namedrows.h"

namespace kiv {
namespace {

// Turns message numbers and named texts into the strings that callers print or join with their own
// details. Both tables are constant and checked while compiling, so a misplaced row stops the
// build instead of giving a wrong text at run time. The two lookups differ: a number is found by
// binary search, because the numbers have gaps, while a name is used directly as an index. Only
// the numbered lookup has a fallback for a value without a row; the named one relies on its table
// being complete and in order.
struct MessageRow {
  int number;
  const char* text;
};

// Numbers may be skipped, as 4 and 47 are, but must rise from row to row, so a new message goes at
// its place by number and not simply at the end. Spaces at either end of a text are part of it,
// since callers append directly: "can't open: " is followed at once by a file name, and " ****
// Err" style padding is not added for known numbers.
constexpr MessageRow kMessages[] = {
    {1, "SOURCE DEBUGGER FOR"},
    {2, "are you sure ?"},
    {3, "no debug symbol table"},
    {5, "can't open: "},
    {6, "***** absolute *****"},
    {7, "bad processor or relocatable"},
    {8, "read error"},
    {9, "memory file overflow"},
    {10, "write error"},
    {11, "unknown command"},
    {12, "zero divide"},
    {13, "syntax error"},
    {14, "name too long"},
    {15, "symbol not found"},
    {16, "unknown register"},
    {17, "illegal instruction"},
    {18, "***** breakpoint"},
    {19, "seek error"},
    {20, "incorrect symbol name"},
    {21, "uncomplete instruction"},
    {22, "cannot redirect"},
    {23, "offset too large"},
    {24, "incompatible registers"},
    {25, "value too large"},
    {26, "incorrect index register"},
    {27, "incorrect addressing mode"},
    {28, "uncompatible addressing mode"},
    {29, "incorrect size modifier"},
    {30, "stack overflow"},
    {31, "address out of bounds"},
    {32, "incorrect argument"},
    {33, "too many arguments"},
    {34, "string too long"},
    {35, "command not supported"},
    {36, "log file already opened"},
    {37, "cannot create file"},
    {38, "Loading debug symbols"},
    {39, "L"},
    {40, "C source display /on/off/not avalaible/"},
    {41, "source line not found"},
    {42, "Loading user program"},
    {43, "Startup file: "},
    {44, "missing input file name "},
    {45, "no C source defined"},
    {46, "no frame defined"},
    {49, "Enter a command: "},
    {51, "internal error"},
    {52, "incorrect variable"},
    {53, "not an addressable variable"},
    {54, "variable can't be accessed"},
    {55, "illegal type"},
    {56, "unkown field"},
    {57, "illegal operator"},
    {58, "illegal extension for command"},
    {59, "illegal breakpoint"},
    {60, "incorrect function name"},
    {61, "expression not updatable"},
    {62, "first C line at"},
    {63, "entry point at"},
    {64, "invalid entry point"},
    {65, "monitor already declared"},
    {66, "monitor not found"},
    {67, "incorrect function"},
    {68, "missing "},
    {69, " on line: cannot remove"},
    {70, " modified"},
    {71, "breakpoint already set"},
    {72, "any line"},
    {73, "breakpoint not found"},
    {74, "no breakpoint"},
    {75, "file not found"},
    {76, "function not found"},
    {77, "line not found"},
    {78, "Functions in file"},
    {83, "Strike any key to continue..."},
    {85, "no code at that location"},
    {86, "function in stack frame"},
    {88, "at address "},
    {95, " calls"},
    {97, "assertion not found "},
    {98, "function has too complex return type or arguments"},
    {99, " illegal term "},
};

// Compares each row with the one before it. Equal numbers fail as well as falling ones, so a
// duplicate cannot hide behind the first row of that number. The loop starts at 1 because row 0
// has no predecessor.
constexpr bool sortedbynumber() {
  for (std::size_t i = 1; i < std::size(kMessages); ++i)
    if (kMessages[i - 1].number >= kMessages[i].number) return false;
  return true;
}
// The binary search in msgtext depends on this order; with rows out of order it could miss a
// number that is in the table.
static_assert(sortedbynumber(), "message rows must be in number order");

// The name is kept in the row only so that the order can be checked; the lookup reads the text
// alone.
struct TextRow {
  Text name;
  const char* text;
};

// A row's position is its key here, so a new name and its row must be inserted at the same place
// in both lists. Some texts carry their own line end and others do not: " already used\n" finishes
// a line, while "Channel " leaves room for what the caller adds. Changing an end therefore changes
// the layout of the joined message.
constexpr TextRow kTexts[] = {
    {Text::cantopen, "Can't Open: "},
    {Text::cantopenbare, "Can't Open:"},
    {Text::cantopenname, "Can't Open "},
    {Text::cantopensource, "Can't open "},
    {Text::cantopensession, "Can't Open Session File: "},
    {Text::cantopenlayout, "Can't Open Layout File: "},
    {Text::cantopeninterrupts, "Can't open INTERRUPT file "},
    {Text::forredirection, " for output redirection\n"},
    {Text::changepath, "\n Would you like to change the PATH ??"},
    {Text::wrongoption, "Wrong option "},
    {Text::wrongoptionspaced, " Wrong option "},
    {Text::unknownoption, "Unknown Option "},
    {Text::unknownoptionspaced, " Unknown Option "},
    {Text::channel, "Channel "},
    {Text::alreadyused, " already used\n"},
    {Text::unknownchannel, "Unknown Channel:"},
    {Text::unknownchannelspaced, " Unknown Channel: "},
    {Text::cantwrite, "Can't Write:"},
    {Text::cantremove, "Can't remove file: "},
    {Text::missingchannel, " Missing channel "},
    {Text::missingformat, "Missing Format "},
    {Text::invalidformat, "Invalid Format: "},
    {Text::formaterror, "Format Error (or missing args) at: "},
    {Text::toomanyarguments, "Too many arguments: "},
    {Text::wrongformatf, "Wrong Format for /F: "},
    {Text::missingquote, "Missing \" "},
    {Text::missingstartinfo, "MISSING START INFO FOR: "},
    {Text::missingfunctionforline, "Missing function for Line: "},
    {Text::inconsistentdebuginfo, "INCONSISTENT DEBUG INFO.\n"},
    {Text::filelabel, "FILE: "},
    {Text::referencednotfound, "IS REREFENCED BUT CANNOT BE FOUND\n"},
    {Text::missingeventplace, "Missing File/function specification for "},
    {Text::forwatchpoint, "WatchPoint\n"},
    {Text::forbreakpoint, "Breakpoint\n"},
    {Text::badvariablebreak, "Incorrect argument for Variable break"},
    {Text::dynamicvariablebreak, "Illegal argument for Variable break (dynamic allocation)"},
    {Text::missingactivatefunction, "Missing function for activate \n"},
    {Text::exitingnotcalled, " EXITING non called function -> "},
    {Text::codebroken, "Code Probably BROKEN"},
    {Text::targetlabel, "TARGET = "},
    {Text::frameusage, "usage: i[udtb] (Up Down Top Bottom)\n"},
    {Text::itis, ": it is "},
    {Text::semicolon, "';': "},
    {Text::bracemissing, "'}' missing, assumed at end of line\n"},
    {Text::dbcom, "DBCOM: "},
    {Text::panic, "!PANIC "},
    {Text::oldformat, "Unsupported Old V3 format \n"},
    {Text::absolute, " absolu\n"},
    {Text::imagetoolarge, ": the image is larger than the 64 KB of memory\n"},
    {Text::srecordhex, " S-record/Hex: "},
    {Text::section, "section\n"},
    {Text::noverify, " NO Verify at: "},
    {Text::wrongoptionf, " Wrong Option for /F "},
    {Text::dumpstart, " Wrong Start Address for DUMP "},
    {Text::dumpsize, " Wrong Size or End Address for DUMP "},
    {Text::dumprange, " Wrong Range for DUMP "},
    {Text::fillstart, " Wrong Start Address for FILL "},
    {Text::zerocount, " Illegal count (zero) "},
    {Text::fillrange, " Wrong Range for FILL "},
    {Text::missingfiller, " Missing Filler Value "},
    {Text::missingvalue, " Missing Value "},
    {Text::unknownmonitor, " Unknown Monitor: "},
    {Text::nestedruns, ": runs nested in event blocks\n"},
    {Text::cantwritesession, "Can't Write Session File: "},
    {Text::cantwritelayout, "Can't Write Layout File: "},
    {Text::filecolon, "File: "},
    {Text::notasession, " Not a Session file"},
    {Text::objecttoolarge, "object too large in the debug tables: "},
    {Text::brokentype, "broken type in the debug tables: "},
    {Text::breakwatchfor, "for: "},
    {Text::breakwatchactivate, " Break/Watch activate "},
    {Text::breakwatchsuspend, " Break/Watch suspend"},
};

// Guards the unchecked indexing below: a row that is missing or swapped would otherwise shift the
// texts of other names without any sign.
static_assert(support::rowsinnameorder(kTexts, Text::count), "a named text's row must stand at its name's place");

}  // namespace

// The argument must be a real name, not Text::count, as nothing checks the index. The view points
// at a string literal, so it stays valid for the whole run and costs no copy.
std::string_view msgtext(Text text) { return kTexts[static_cast<std::size_t>(text)].text; }

// Returns an owned string, unlike the named overload, because the fallback is built on the spot.
// Callers can therefore append to the result directly with +.
std::string msgtext(int n) {
  // Finds the first row whose number is not below n. The comparison takes a row and a plain
  // number, so no dummy row is needed for the search.
  auto row = std::lower_bound(std::begin(kMessages), std::end(kMessages), n,
                              [](const MessageRow& r, int v) { return r.number < v; });
  // The end test must come first, since a number above the last row gives no row to read. The
  // equality test catches the gaps: asking for 4 lands on the row of 5, which does not match.
  if (row != std::end(kMessages) && row->number == n) return row->text;
  // An unknown number still gives a printable text, so 4 becomes " **** Err 4 ****".
  return " **** Err " + std::to_string(n) + " ****";
}

}  // namespace kiv
