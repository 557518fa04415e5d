// The front-end records every phase after the lexer works on: `Symbol` (anything with a name
// or on a scope list), `TypeNode` (a type), `ExprNode` and `StmtNode` (expression and statement
// trees), with the codes stored in them and the pools they come from. Records are zeroed when
// made. Pointers are real pointers, never squeezed into a 32-bit field; sizes follow the host.
//
// Type, expression and statement nodes come from pools that a function definition keeps and
// resets; symbols come from a free list. The pools own their records for the whole run, so a
// pointer into them stays valid until the pool hands the record out again.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace cp05 {

struct Name;
struct TypeNode;
struct StmtNode;
struct ConstValue;

// Symbol kinds; storage classes are their keyword codes.
enum SymKind : std::uint8_t {
  kKPlain = 0, kKAlias = 5, kKParam = 25, kKMerged = 26, kKRegParam = 28, kKAuto = 128, kKCase = 130,
  kKEnumMember = 132, kKDefault = 134, kKExtern = 139, kKRegister = 146, kKStatic = 151, kKMember = 152,
  kKTypedef = 154,
};

enum SymFlag : std::uint32_t {
  kFOpen = 0x1, kFUsed = 0x2, kFDefined = 0x4, kFLast = 0x8, kFAddrTaken = 0x10, kFEmitted = 0x20,
  kFHidden = 0x40, kFReported = 0x80, kFCallName = 0x100, kFDataName = 0x200, kFAddrExplicit = 0x400, kFDeclared = 0x800,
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
  Symbol* link = nullptr;      // enumeration member: the next member of its enumeration; merged
                               // local (kind 26): the local it was merged into
  StmtNode* stmt = nullptr;    // goto, case and default label: the statement it labels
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
  bool onfilelist = false;  // on the source file's symbol list (through `filenext`)
  bool onidents = false;    // on the identifier list (records.cpp keeps its index)
  // The identifier list's index: the next older symbol of the same name on the list, and the
  // order in which the symbol came onto it (higher is newer).
  Symbol* shadow = nullptr;
  std::uint32_t serial = 0;
  const ConstValue* constvalue = nullptr;  // a const object: the value its initializer gave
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

struct PoolConstant;
struct StmtNode;

// Leaf bits of an expression leaf (op 0).
enum LeafBit : std::uint8_t {
  kLMemory = 0x1, kLSymbol = 0x2, kLString = 0x4, kLInitTarget = 0x8, kLShortArray = 0x10, kLZeroDiv = 0x20,
  kLZeroMod = 0x40,
};

// Node flags of an expression.
enum ExprFlag : std::uint8_t { kERetyped = 0x1, kELoopTrue = 0x2, kENotLvalue = 0x4, kEUnion = 0x8, kEOverlay = 0x20 };

// A node of an expression tree; `op` is a token code (0 for a leaf). Each operand has its own
// typed field: the symbol or pooled constant of a leaf, the middle operand of '?:', the
// statement tree of a statement wrapper.
struct ExprNode {
  TypeNode* type = nullptr;
  std::uint32_t usemask = 0, setmask = 0;
  ExprNode* left = nullptr;
  ExprNode* middle = nullptr;
  ExprNode* right = nullptr;
  Symbol* symbol = nullptr;
  PoolConstant* constant = nullptr;
  StmtNode* stmt = nullptr;
  std::int32_t value = 0;
  // Levels of operators below and at this node as the parser counts them (a bound on the
  // depth of the tree; leaves 0).
  std::uint16_t height = 0;
  // An operator: the position of its token; a divisor marked zero: the position of its
  // division, where the narrowing pass reports it.
  long line = 0;
  std::uint32_t column = 0;
  std::uint8_t leaf = 0;
  std::uint8_t flags = 0;
  std::uint8_t op = 0;
};

// The value the initializer gave a const object with static storage, kept for the reads of it
// (they become the value): its scalar values by their byte offsets in the object, in order. A
// byte the parts do not cover is zero; a union's bytes are never replaced.
struct ConstPart {
  std::int32_t offset = 0;
  std::int32_t size = 0;            // bytes covered
  ExprNode leaf;                    // a scalar: the constant or address leaf, typed as the member
  PoolConstant* string = nullptr;   // a char array from a string literal (of `size` bytes)
  bool opaque = false;              // a union
};
struct ConstValue {
  std::vector<ConstPart> parts;
};

// Statement flags.
enum StmtFlag : std::uint16_t {
  kSNeedsExit = 0x1, kSNeedsContinue = 0x2, kSRemoved = 0x10, kSCaseLabel = 0x20, kSGotoTarget = 0x40,
};

// A node of a statement tree; `kind` is a token code (0 expression, 16 compound, 143 if, ...).
struct StmtNode {
  StmtNode* succ = nullptr;
  ExprNode* expr = nullptr;       // expression, condition, return value
  StmtNode* body = nullptr;       // controlled statement, first of a compound, first #asm text
  StmtNode* other = nullptr;      // else branch; next compound block of the function
  Symbol* cases = nullptr;        // switch: its case list
  Symbol* target = nullptr;       // goto: the label
  ExprNode* init = nullptr;       // for: first expression
  ExprNode* step = nullptr;       // for: third expression
  Symbol* locals = nullptr;       // compound: the block's local symbols
  const std::string* file = nullptr;
  const std::string* text = nullptr;  // #asm text node
  long line = 0, endline = 0, line2 = 0, line3 = 0;
  std::uint32_t col = 0, endcol = 0, col2 = 0, col3 = 0;
  std::uint16_t sflags = 0;
  std::uint16_t label = 0;
  std::uint8_t kind = 0;
};

// A pool of nodes. The chain holds every reusable node, newest first, and the free position
// walks it: a request takes the node there (zeroed) or, at the end of the chain, allocates a
// new one at its head. `reset` makes every chained node reusable at once, newest first; `keep`
// takes the nodes handed out so far off the chain for good. A permanent node is never chained.
template <class T>
class Pool {
 public:
  T* make(bool permanent = false) {
    if (permanent) return &store_.emplace_back();
    if (free_ < chain_.size()) {
      T* n = chain_[free_++];
      *n = T{};
      return n;
    }
    T* n = &store_.emplace_back();
    chain_.push_front(n);
    free_ = chain_.size();
    return n;
  }
  void reset() { free_ = 0; }
  void keep() {
    chain_.erase(chain_.begin(), chain_.begin() + static_cast<std::ptrdiff_t>(free_));
    free_ = 0;
  }

 private:
  std::deque<T> store_;
  std::deque<T*> chain_;
  std::size_t free_ = 0;
};

// The type pool: a code and a subtype, everything else zero.
class TypePool {
 public:
  TypeNode* make(std::uint8_t code, TypeNode* sub, bool permanent = false) {
    TypeNode* t = pool_.make(permanent);
    t->code = code;
    t->sub = sub;
    return t;
  }
  void reset() { pool_.reset(); }
  void keep() { pool_.keep(); }

 private:
  Pool<TypeNode> pool_;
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
