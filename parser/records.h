// The front-end records every phase after the lexer works on: `Symbol` (anything with a name
// or on a scope list) and `TypeNode` (a type), with the codes stored in them and the pools they
// come from. Records are zeroed when made. Pointers are real pointers, never squeezed into a
// 32-bit field; the sizes follow the host.
//
// Type nodes come from a pool that a function definition keeps and resets; symbols come from a
// free list. Both pools own their records for the whole run, so a pointer into them stays valid
// until the pool hands the record out again.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace cp05 {

struct Name;
struct TypeNode;

// Symbol kinds; storage classes are their keyword codes.
enum SymKind : std::uint8_t {
  kKPlain = 0, kKAlias = 5, kKParam = 25, kKMerged = 26, kKRegParam = 28, kKAuto = 128, kKCase = 130,
  kKEnumMember = 132, kKDefault = 134, kKExtern = 139, kKRegister = 146, kKStatic = 151, kKMember = 152,
  kKTypedef = 154,
};

enum SymFlag : std::uint32_t {
  kFOpen = 0x1, kFUsed = 0x2, kFDefined = 0x4, kFLast = 0x8, kFAddrTaken = 0x10, kFEmitted = 0x20,
  kFHidden = 0x40, kFCallName = 0x100, kFDataName = 0x200, kFAddrExplicit = 0x400, kFDeclared = 0x800,
  kFImplicitFn = 0x1000, kFBusy = 0x4000, kFExpanding = 0x10000, kFFramed = 0x40000, kFOverlay = 0x100000,
  kFFnLocal = 0x200000,
};

// The space word of symbols, pointer types and the intermediate file.
enum SpaceBit : std::uint16_t {
  kSConst = 0x8000, kSVolatile = 0x4000, kSMemory = 0x3000, kSTiny = 0x1000, kSNear = 0x2000, kSFar = 0x3000,
  kSFunction = 0x0800, kSNoStack = 0x0400, kSInline = 0x0200, kSPacked = 0x0100, kSUser = 0x00FF,
};

struct Symbol {
  Symbol* next = nullptr;
  Symbol* filenext = nullptr;
  Symbol* link = nullptr;      // enumeration member: the next member of its enumeration
  TypeNode* type = nullptr;    // enumeration member: the last one holds the integer type
  const Name* name = nullptr;
  std::uint32_t opmask = 0;
  std::int32_t value = 0;
  long line = 0;
  std::uint32_t column = 0;
  std::uint32_t flags = 0;
  std::uint16_t dbglabel = 0;
  std::uint16_t space = 0;
  std::uint16_t uses = 0;
  std::uint8_t kind = 0;
};

// Type codes: bit 0 unsigned, bit 1 bitfield, the high nibble the integer width.
enum TypeCodeC : std::uint8_t {
  kTyBool = 0x01, kTyChar = 0x10, kTyUChar = 0x11, kTyBits8 = 0x13, kTyShort = 0x20, kTyUShort = 0x21, kTyBits16 = 0x23,
  kTyInt = 0x30, kTyUInt = 0x31, kTyBitsInt = 0x33, kTyLong = 0x40, kTyULong = 0x41, kTyBits32 = 0x43, kTyFloat = 0x58,
  kTyDouble = 0x5C, kTyStruct = 0x60, kTyUnion = 0x64, kTyEnum = 0x68, kTyVoid = 0x70, kTyPointer = 0x80, kTyArray = 0x84,
  kTyFunction = 0x88,
};

struct TypeNode {
  TypeNode* sub = nullptr;       // target, element, result, or an enumeration's integer type
  std::uint8_t code = 0;
  std::uint16_t dbglabel = 0;
  // pointer: its space word; array: dimension (0 unknown); bitfield: offset and width.
  std::uint16_t space = 0;
  std::int32_t dim = 0;
  std::uint8_t bitoffset = 0, width = 0;
  Symbol* tag = nullptr;         // struct, union, enumeration
  Symbol* members = nullptr;     // struct, union: member list (oldest first); enumeration: first member
  Symbol* params = nullptr;      // function: first parameter of the prototype (oldest first)
  bool prototype = false;        // function: declared with a prototype
  bool complete = false;         // struct, union, enumeration: its body has been read
  std::int32_t size = 0;         // struct or union once complete
};

// The type pool: nodes handed out since the last keep are reused after a reset.
class TypePool {
 public:
  TypeNode* make(std::uint8_t code, TypeNode* sub, bool permanent = false);
  void reset() { free_ = kept_; }
  void keep() { kept_ = free_; }

 private:
  std::deque<TypeNode> nodes_, permanent_;
  std::size_t free_ = 0, kept_ = 0;
};

// The symbol pool: a free list over records owned for the whole run.
class SymbolPool {
 public:
  Symbol* make();
  void release(Symbol* s) { free_.push_back(s); }

 private:
  std::deque<Symbol> records_;
  std::vector<Symbol*> free_;
};

}  // namespace cp05
