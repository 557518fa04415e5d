// The debug information that crosses from the compiler passes to the debugger, described once:
// the kinds of the object file's debug records with the directive that writes each and the
// form of its text, the encoding and decoding of those texts, and the C debug tables of the
// ".debug" section: the type word with its basic codes and derivations, the storage classes
// with their properties, and the layouts of the file descriptor, the function descriptor, the
// locals entry and the cross-reference block by named offsets.
//
// The writers (cp05's tables, cg05's debug directives, ca05's own records and tables) and the
// readers (the debugger's loader, objdump05) take every code, offset and text from here; the
// library has no state and depends on nothing else of the package.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace debuginfo {

// ---- debug records ---------------------------------------------------------------------------

// The type byte of a debug record, one for each debug directive.
enum RecordKind : std::uint8_t {
  kCall = 0x00,        // the compiler's frame, call and absolute-object records, for the linker
  kEntry = 0x01,       // a function's locals become visible
  kTable = 0x02,
  kQuit = 0x04,        // a return of a function
  kLine = 0x08,
  kFuncEnd = 0x10,
  kFuncStart = 0x20,
  kFileMarker = 0x40,  // its location is the address of a file descriptor
  kString = 0x41,
  kOption = 0x80,      // its location holds the address of the option table
};

// How the debugger reads a record's text (see `decode`).
enum class TextForm : std::uint8_t {
  first,     // name ["~" function [":" rest]]
  entry,     // name "~" function ":" entry-numbers
  second,    // name ["~" function] ":" position
  whole,     // kept whole
};

struct KindRow {
  RecordKind kind;
  std::string_view directive;
  TextForm form;
};
inline constexpr KindRow kKinds[] = {
    {kCall, ".dcall", TextForm::first},
    {kEntry, ".dentry", TextForm::entry},
    {kTable, ".dtable", TextForm::first},
    {kQuit, ".dquit", TextForm::first},
    {kLine, ".dline", TextForm::second},
    {kFuncEnd, ".dendfn", TextForm::first},
    {kFuncStart, ".dstart", TextForm::second},
    {kFileMarker, ".dfile", TextForm::first},
    {kString, ".dstring", TextForm::whole},
    {kOption, ".dopt", TextForm::second},
};

// The row of a kind; null for a type byte that no directive writes.
const KindRow* kindrow(std::uint8_t kind);
// The text form of a type byte; an unknown one reads in the second form when it has a bit of
// the second form's kinds, else in the first.
TextForm textform(std::uint8_t kind);

// Kinds that mark no code: table, function end and file marker.
inline constexpr std::uint8_t kNonCodeKinds = kTable | kFuncEnd | kFileMarker;
// A code record: none of those kinds, and not a call record, which marks no code either (it
// sits at a function's start and at every return address after a call).
inline constexpr bool iscoderecord(std::uint8_t kind) { return kind != kCall && (kind & kNonCodeKinds) == 0; }

// Digits read for a line or column number, and for an entry record's value and column.
inline constexpr std::size_t kLineDigits = 7, kValueDigits = 12;

// The parts of a record's text. Each optional part says whether it is written; a number part
// that is not written reads as the debugger's default (`lastline`, `lastcol`).
struct EntryText {
  std::string name;          // the file (or, for a line under cg05's -dl 1, the function)
  bool tilde = false;        // "~" and `function` follow the name
  std::string function;
  bool colon = false;        // ":" and the numbers (or `rest`) follow
  std::string rest;          // first form: the text after the ':', kept as written
  // Second form: ["+"] line ["." col] (["-" line2 ["." col2]] | ["." col2])
  // Entry records: ["-"] line ["." ["+"] line2] ["." value] ["." col]
  bool plus = false;         // second form: '+' before the line
  bool minus = false;        // entry: '-' before the line
  bool plus2 = false;        // entry: '+' before the second line
  std::uint32_t line = 0;
  std::optional<std::uint32_t> col, line2, col2, value;

  std::uint32_t lastline() const { return line2.value_or(line); }
  std::uint32_t firstcol() const { return col.value_or(0); }
  std::uint32_t lastcol() const { return col2.value_or(firstcol()); }
  bool operator==(const EntryText&) const = default;
};

// Cuts a record's text into its parts by its kind's form.
//  - first: the text up to the first '~' is the name; after the '~' comes the function up to
//    the next ':', and `rest` after it. Without a '~' a trailing ":" position (the range that
//    function end records carry) is split off as in the second form.
//  - entry: as the first form, with the text after the function's ':' read as entry numbers.
//  - second: a function start is cut at its first '~' first; then the last ':' of the function
//    part (of the name when the function part is empty) ends it, and the position follows.
//  - whole: all of it is the name.
EntryText decode(std::uint8_t kind, std::string_view text);
// The text of a record from its parts; `decode` gives the parts back.
std::string encode(std::uint8_t kind, const EntryText& parts);

// The parts of a text "name", "name~function", "name:line" or "name:line-line2" (the
// records the assembler makes, the function records and ranges the code generator writes),
// and of a function start "name~function:line-line2".
EntryText nameonly(std::string name);
EntryText infunction(std::string name, std::string function);
EntryText lineat(std::string name, std::uint32_t line);
EntryText range(std::string name, std::uint32_t first, std::uint32_t last);
EntryText funcrange(std::string name, std::string function, std::uint32_t first, std::uint32_t last);

// ---- type words ------------------------------------------------------------------------------

// A type word: the basic code in the low byte, derivations in 2-bit fields from bit 31 down to
// the first 00 field; the outermost derivation is the highest field.
enum TypeCode : std::uint8_t {
  kTcNone = 0x00,
  kTcBool = 0x01,
  kTcSignedChar = 0x08,
  kTcChar = 0x09,
  kTcUChar = 0x0A,
  kTcCharField = 0x0B,
  kTcShort = 0x10,
  kTcUShort = 0x11,
  kTcShortField = 0x12,
  kTcInt = 0x18,
  kTcIntField = 0x19,
  kTcUInt = 0x1A,
  kTcLong = 0x20,
  kTcULong = 0x21,
  kTcLongField = 0x22,
  kTcFloat = 0x28,
  kTcDouble = 0x29,
  kTcLongDouble = 0x2A,
  kTcShortFract = 0x2C,
  kTcLongFract = 0x2D,
  kTcPointer = 0x40,
  kTcArray = 0x41,
  kTcStruct = 0x48,
  kTcUnion = 0x49,
  kTcEnum = 0x4A,
  kTcCharEnum = 0x4B,
  kTcShortEnum = 0x4C,
  kTcIntEnum = 0x4D,
  kTcLongEnum = 0x4E,
  kTcVoid = 0x50,
  kTcLabel = 0x58,
};

// The name each basic code prints in type texts, ascending by code; the last row (code 0) is
// what an unknown label reads as.
struct TypeRow {
  TypeCode code;
  std::string_view name;
};
inline constexpr TypeRow kTypeNames[] = {
    {kTcBool, "_Bool"},
    {kTcSignedChar, "signed char"},
    {kTcChar, "char"},
    {kTcUChar, "unsigned char"},
    {kTcCharField, "char bit-field"},
    {kTcShort, "short"},
    {kTcUShort, "unsigned short"},
    {kTcInt, "int"},
    {kTcIntField, "bit-field"},
    {kTcUInt, "unsigned int"},
    {kTcLong, "long"},
    {kTcULong, "unsigned long"},
    {kTcLongField, "long bit-field"},
    {kTcFloat, "float"},
    {kTcDouble, "double"},
    {kTcLongDouble, "long double"},
    {kTcShortFract, "short _Fract"},
    {kTcLongFract, "long _Fract"},
    {kTcPointer, "pointer to"},
    {kTcArray, "array"},
    {kTcStruct, "struct"},
    {kTcUnion, "union"},
    {kTcEnum, "enum"},
    {kTcCharEnum, "(char) enum "},
    {kTcShortEnum, "(short) enum "},
    {kTcIntEnum, "(int) enum"},
    {kTcLongEnum, "(long) enum"},
    {kTcVoid, "void"},
    {kTcLabel, "label "},
    {kTcNone, "label "},
};
// The name of a type word's basic code; "?" for a code the table lacks.
std::string_view typename_(std::uint32_t type);

inline constexpr std::uint8_t basecode(std::uint32_t type) { return static_cast<std::uint8_t>(type & 0xFF); }
// A struct, union or enumeration: its derivation words end with its descriptor's address.
inline constexpr bool hastag(std::uint32_t code) { return code >= kTcStruct && code <= kTcLongEnum; }
inline constexpr bool isbitfield(std::uint32_t code) {
  return code == kTcCharField || code == kTcShortField || code == kTcIntField || code == kTcLongField;
}

enum Derivation : std::uint32_t { kDvNone = 0, kDvPointer = 1, kDvFunction = 2, kDvArray = 3 };
// Derivation levels a type word holds; a deeper type cannot be described.
inline constexpr int kMaxDerivations = 12;
// The field of the derivation at `level` (0 the outermost).
inline constexpr std::uint32_t derivationfield(int level, Derivation d) {
  return static_cast<std::uint32_t>(d) << (30 - 2 * level);
}
inline constexpr std::uint32_t topderivation(std::uint32_t type) { return type >> 30; }
// The type with its outermost derivation removed.
inline constexpr std::uint32_t derivedfrom(std::uint32_t type) {
  return (type & 0xFFu) | ((type & 0x3FFFFF00u) << 2 & 0xFFFFFF00u);
}
// The tables store a type word code byte first: the word with its bytes turned round, as a
// big-endian word of the tables reads it. The same turn takes a stored word back.
inline constexpr std::uint32_t storedtype(std::uint32_t w) {
  return w >> 24 | (w >> 8 & 0xFF00u) | (w << 8 & 0xFF0000u) | w << 24;
}

// ---- storage classes -------------------------------------------------------------------------

// The class byte stored after a name in the tables.
enum StorageClass : std::uint8_t {
  kScNone = 0,
  kScStatic = 1,
  kScArgument = 2,
  kScAuto = 3,
  kScRegister = 4,
  kScRegisterArgument = 5,      // in a register once the frame is made; a register word follows
  kScExtern = 6,
  kScLastArgument = 7,          // arrives in A or X:A, stored in the frame before the locals
  kScAbsolute = 8,
  kScMember = 9,
  kScStructTag = 10,
  kScUnionTag = 11,
  kScEnumMember = 12,
  kScMachineRegister = 13,
  kScEnumTag = 13,              // the tag entry of an enumeration has the same byte
  kScFrameArgument = 14,        // an argument in a frame of fixed place
  kScFrameLastArgument = 15,    // the last such argument, arriving in registers
  kScFrameAuto = 16,
  kScTypedef = 17,
  kScLocal = 18,                // a function's static, a local label
  kScGlobal = 19,               // a public label
  kScRegArgument = 20,          // further register arguments: 20 in a register,
  kScRegArgumentWord = 21,      // 21 and 22 with a register word,
  kScLastRegArgument = 22,
  kScFramelessArgument = 23,    // a last argument of a function without a frame
  kScWholeArgument = 24,        // read whole from its register
  kScTiming = 25,               // the timing register variable
};

// Properties of a class.
enum ClassFlag : std::uint8_t {
  kCfArgument = 0x01,   // an argument: counted in the function's arguments, listed first
  kCfRegister = 0x02,   // a register class: the function uses registers
  kCfRegWord = 0x04,    // a 4-byte register word follows the class byte
  kCfInRegs = 0x08,     // its value is read from A or X:A
};
struct ClassRow {
  std::uint8_t cls;
  std::string_view text;  // the name it prints in type texts
  std::uint8_t flags;
};
inline constexpr ClassRow kClasses[] = {
    {kScNone, "", 0},
    {kScStatic, "static ", 0},
    {kScArgument, "argument ", kCfArgument},
    {kScAuto, "auto ", 0},
    {kScRegister, "register ", kCfRegister | kCfInRegs},
    {kScRegisterArgument, "register ", kCfArgument | kCfRegister | kCfRegWord},
    {kScExtern, "extern ", 0},
    {kScLastArgument, "argument ", kCfArgument | kCfInRegs},
    {kScAbsolute, "absolute ", 0},
    {kScMember, "", 0},
    {kScStructTag, "", 0},
    {kScUnionTag, "", 0},
    {kScEnumMember, "enum member ", 0},
    {kScMachineRegister, "", 0},
    {kScFrameArgument, "static argument ", kCfArgument},
    {kScFrameLastArgument, "static argument ", kCfArgument | kCfInRegs},
    {kScFrameAuto, "static auto ", 0},
    {kScTypedef, "typedef ", 0},
    {kScLocal, "local ", 0},
    {kScGlobal, "global ", 0},
    {kScRegArgument, "argument ", kCfArgument | kCfRegister | kCfInRegs},
    {kScRegArgumentWord, "argument ", kCfArgument | kCfRegister | kCfRegWord | kCfInRegs},
    {kScLastRegArgument, "argument ", kCfArgument | kCfRegister | kCfRegWord | kCfInRegs},
    {kScFramelessArgument, "argument ", kCfArgument | kCfInRegs},
    {kScWholeArgument, "argument ", kCfArgument | kCfInRegs},
    {kScTiming, " ", 0},
    {26, " ", 0},
    {27, " ", 0},
};

inline constexpr std::uint8_t classflags(std::uint8_t cls) {
  return cls < std::size(kClasses) ? kClasses[cls].flags : 0;
}
inline constexpr std::string_view classtext(std::uint8_t cls) {
  return cls < std::size(kClasses) ? kClasses[cls].text : std::string_view();
}
inline constexpr bool isargument(std::uint8_t cls) { return classflags(cls) & kCfArgument; }
inline constexpr bool isregisterclass(std::uint8_t cls) { return classflags(cls) & kCfRegister; }
inline constexpr bool hasregword(std::uint8_t cls) { return classflags(cls) & kCfRegWord; }
inline constexpr bool inregisters(std::uint8_t cls) { return classflags(cls) & kCfInRegs; }

// ---- table layouts ---------------------------------------------------------------------------
// Addresses in the tables are offsets into ".debug"; words are 4 bytes, big-endian.

// The file descriptor a file marker points at.
enum FileDescriptor : std::uint32_t {
  kFdName = 0,    // the file name; its NUL is followed by the model byte
  kFdFuncs = 4,   // the first function descriptor, 0 for none
  kFdSize = 8,
};
// Model bytes after a file's name: 139 and 141 select the second context; the compiler writes 140.
inline constexpr std::uint8_t kModelSecond = 139, kModelCompiler = 140, kModelSecondB = 141;

// A function descriptor, one per function and one (without a name, last) per file scope.
enum FunctionDescriptor : std::uint32_t {
  kFnNext = 0,        // the next descriptor of the file, 0 for the last
  kFnFile = 4,        // the file descriptor (not read by the debugger)
  kFnName = 8,        // the name, its NUL, then its class byte; 0 for the file scope
  kFnFirstLine = 12,
  kFnLastLine = 16,
  kFnType = 20,       // the result's type word
  kFnDerivs = 24,     // the result's derivation words, 0 for none
  kFnLocals = 28,     // the locals table, 0 for none
  kFnXrefs = 32,      // the cross-reference block
  kFnSize = 36,
};

// An entry of a locals table or of a struct descriptor's members; a table ends with an entry
// whose name word is 0 (in a struct descriptor its value word is then the size).
enum LocalEntry : std::uint32_t {
  kLeName = 0,        // the name, its NUL, its class byte (and a register word, `hasregword`)
  kLeValue = 4,       // offset or address
  kLeType = 8,        // the type word
  kLeDerivs = 12,     // the derivation words, 0 for none
  kLeSize = 16,
};

// A struct, union or enum descriptor: its tag's name, then its member entries.
enum StructDescriptor : std::uint32_t {
  kSdTag = 0,         // 0: no tag
  kSdMembers = 4,
};

// The cross-reference block: the counts of the called and of the referenced names, whose
// texts are string records located at the block and 4 further.
enum XrefBlock : std::uint32_t {
  kXbCalls = 0,
  kXbData = 4,
};

}  // namespace debuginfo
