// The intermediate file that cp05 writes and cg05 reads: its codes and the field schema of
// every record, kept as tables so the writer, the reader, the text dump and the validator all
// walk the same description.
//
// Numbers are little-endian (16 and 32 bits, doubles as the host's IEEE bytes). A string is a
// length byte and its characters; a SymbolName is a byte L (0: no text), a label word and,
// when L is not 0, a class byte and L - 1 characters. Types and expression trees are written
// in prefix form. Nothing here knows the parser's records: the parser maps them to these codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ir {

inline constexpr std::uint8_t kMagic = 0xCB;
inline constexpr std::uint8_t kVersionMark = 0xFF;
inline constexpr std::uint8_t kConfiguration = 2;
inline constexpr std::uint8_t kBadTargetBits = 0xE3;

// Option bits of the header.
enum HeaderOption : std::uint8_t {
  kOptFloatDouble = 0x01,   // double is the 4-byte floating type
  kOptNoPromotion = 0x02,   // parameters and char arithmetic keep their declared types
  kOptDebug = 0x04,         // -x
  kOptDataDebug = 0x08,     // -xd
};

// Class byte of a SymbolName.
enum NameClass : std::uint8_t {
  kClassNone = 0x00,
  kClassObject = 0x81,
  kClassFunction = 0x84,
  kClassFunctionDouble = 0x85,
  kClassFunctionRecord = 0x86,
  kClassFar = 0x08,
  kClassAlias = 0x10,
  kClassBit = 0x20,
};

// The longest text of a string field and of a SymbolName.
inline constexpr std::size_t kMaxString = 255;
// An equate's first byte holds the bytes of its absolute-address object, this many at most
// (standing for any size from it on); 0 for a function.
inline constexpr std::int32_t kMaxEquateBytes = 255;
inline constexpr std::size_t kMaxNameText = 254;
// Levels an expression tree may nest (the root is level 0); a deeper one is damage, not a
// program: the readers refuse it, and cp05 never writes one.
inline constexpr int kMaxTreeDepth = 2000;
// A line word's bit 15 marks the label where a loop tests its condition.
inline constexpr std::uint16_t kLoopMark = 0x8000;
inline constexpr long kMaxLine = 0x7FFF;

// ---- type descriptors ----------------------------------------------------------------------

enum TypeCode : std::uint8_t {
  kTChar = 1, kTUChar = 2, kTInt = 3, kTBits16 = 4, kTUInt = 5, kTLong = 6, kTBits32 = 7, kTULong = 8,
  kTFloat = 9, kTDouble = 10, kTPointer = 11, kTBits8 = 13, kTRecord = 14,
};
inline constexpr std::uint8_t kTypeHasSpace = 0x80;

struct TypeRow {
  TypeCode code;
  std::string_view name;  // as the text dump shows it
  char extra;             // what follows: 'p' pointer space word, 'b' bit offset and width, 'l' size, 0 none
};

inline constexpr TypeRow kTypeRows[] = {
    {kTChar, "char", 0},
    {kTUChar, "uchar", 0},
    {kTInt, "int", 0},
    {kTBits16, "bits16", 'b'},
    {kTUInt, "uint", 0},
    {kTLong, "long", 0},
    {kTBits32, "bits32", 'b'},
    {kTULong, "ulong", 0},
    {kTFloat, "float", 0},
    {kTDouble, "double", 0},
    {kTPointer, "ptr", 'p'},
    {kTBits8, "bits8", 'b'},
    {kTRecord, "record", 'l'},
};
const TypeRow* typerow(std::uint8_t code);

// ---- expression trees ----------------------------------------------------------------------

// The operands of a node follow from its code: none for a leaf; a first operand for every
// other code; a middle operand for '?:'; an inline string for the _asm calls; and a right
// operand exactly when bit 7 is set.
enum ExprCode : std::uint8_t {
  kXLeaf = 0, kXNot = 90, kXTruth = 100, kXConvert = 102, kXIndirect = 107, kXNegate = 108, kXCall0 = 105,
  kXAsm = 113, kXNegateSelf = 114, kXComplementSelf = 115, kXComplement = 67, kXAndAnd = 130, kXDiv = 133,
  kXAndAssign = 134, kXDivAssign = 135, kXAssign = 136, kXShlAssign = 137, kXShrAssign = 138,
  kXSubAssign = 139, kXModAssign = 140, kXOrAssign = 141, kXAddAssign = 142, kXGt = 143, kXGe = 144,
  kXMulAssign = 145, kXXorAssign = 146, kXEq = 148, kXLt = 149, kXLe = 150, kXShl = 151, kXMod = 153,
  kXOr = 156, kXNe = 155, kXOrOr = 157, kXCond = 159, kXShr = 160, kXXor = 163, kXArg = 165,
  kXPostDec = 167, kXComma = 168, kXCall = 169, kXPostInc = 170, kXAsmArgs = 180, kXAnd = 193,
  kXSub = 216, kXAdd = 222, kXMul = 226,
};
inline constexpr std::uint8_t kXHasRight = 0x80;

// Class bytes of a leaf (Node::cls) that name a place of the function rather than an object:
// its result, the value of the switch in hand, an automatic local, a parameter.
enum LeafClass : std::uint8_t { kLeafResult = 1, kLeafSwitchValue = 2, kLeafAutoLocal = 32, kLeafParameter = 160 };

// A leaf that names a place (an object, a label, a frame or register place, an address) holds
// an offset into the target's 64 KB, to which the code generator adds; a constant folded into
// such a leaf keeps the sum within the same bounds.
inline constexpr std::int64_t kOffsetLimit = 0xFFFF;
constexpr bool offsetfits(std::int64_t offset) { return offset >= -kOffsetLimit && offset <= kOffsetLimit; }

struct ExprRow {
  ExprCode code;
  std::string_view name;
};

inline constexpr ExprRow kExprRows[] = {
    {kXLeaf, "leaf"},
    {kXComplement, "~"},
    {kXNot, "!"},
    {kXTruth, "test"},
    {kXConvert, "cvt"},
    {kXCall0, "call0"},
    {kXIndirect, "deref"},
    {kXNegate, "neg"},
    {kXAsm, "asm"},
    {kXNegateSelf, "negself"},
    {kXComplementSelf, "notself"},
    {kXAndAnd, "&&"},
    {kXDiv, "/"},
    {kXAndAssign, "&="},
    {kXDivAssign, "/="},
    {kXAssign, "="},
    {kXShlAssign, "<<="},
    {kXShrAssign, ">>="},
    {kXSubAssign, "-="},
    {kXModAssign, "%="},
    {kXOrAssign, "|="},
    {kXAddAssign, "+="},
    {kXGt, ">"},
    {kXGe, ">="},
    {kXMulAssign, "*="},
    {kXXorAssign, "^="},
    {kXEq, "=="},
    {kXLt, "<"},
    {kXLe, "<="},
    {kXShl, "<<"},
    {kXMod, "%"},
    {kXNe, "!="},
    {kXOr, "|"},
    {kXOrOr, "||"},
    {kXCond, "?:"},
    {kXShr, ">>"},
    {kXXor, "^"},
    {kXArg, "arg"},
    {kXPostDec, "post--"},
    {kXComma, ","},
    {kXCall, "call"},
    {kXPostInc, "post++"},
    {kXAsmArgs, "asmargs"},
    {kXAnd, "&"},
    {kXSub, "-"},
    {kXAdd, "+"},
    {kXMul, "*"},
};
const ExprRow* exprrow(std::uint8_t code);

// ---- records -------------------------------------------------------------------------------

// Field letters of the schema: b byte, w word (a space or section word), c count word, L label
// word (odd, 3 to 65535), n line word,
// l long, d double, s string, S long string (a word count, then the characters), N SymbolName,
// t type descriptor, x expression tree, D the dense case table (count, first value, labels), R
// the remaining cases (count, value and label pairs).
enum RecordCode : std::uint8_t {
  kRFile = 19, kRLine = 20, kRFrame = 129, kRCaseLabel = 130, kRObject = 131, kRPublic = 132, kRReal = 133,
  kRFunction = 134, kRJumpGe = 135, kRJumpGt = 136, kRInt = 137, kRJumpEq = 138, kRJump = 139, kRLabel = 140,
  kRJumpLt = 141, kRJumpLe = 142, kRJumpNe = 143, kRExtern = 144, kRFreeSlots = 145, kRReturn = 146,
  kRReserve = 147, kRBytes = 148, kRSwitch2 = 149, kRStatement = 150, kRSwitchEnd = 151, kRPoolLabel = 184,
  kRSwitchHead = 185, kRSpace = 186, kRDbgString = 187, kRRange = 188, kRSwitch4 = 189, kRSwitch1 = 190,
  kRAddr2 = 192, kRAddr1 = 197, kRObjectSpace = 199, kRAddr4 = 200, kREquate = 201, kRAsm = 203,
  kRSection = 204, kRDense = 205, kRCases = 206, kREndData = 210, kREndFunction = 211, kRDbgLabel = 213,
  kRDbgSymbol = 214, kRDbgFile = 215, kRRegParam = 216, kRFirstParam = 217, kRParamSize = 218, kRFunctionLines = 251,
  kRMessage = 254,
};

// Where a record may stand: anywhere, only inside a function group, or only outside one.
enum class Place : std::uint8_t { any, function, outside };

struct RecordRow {
  RecordCode code;
  std::string_view name;
  std::string_view fields;
  Place place;
};

inline constexpr RecordRow kRecordRows[] = {
    {kRFile, "file", "N", Place::any},
    {kRLine, "line", "n", Place::any},
    {kRFrame, "frame", "l", Place::function},
    {kRCaseLabel, "caselabel", "Ln", Place::function},
    {kRObject, "object", "bN", Place::outside},
    {kRPublic, "public", "Nwl", Place::outside},
    {kRReal, "real", "bd", Place::any},
    {kRFunction, "function", "Nwl", Place::outside},
    {kRJumpGe, "jge", "Lxx", Place::function},
    {kRJumpGt, "jgt", "Lxx", Place::function},
    {kRInt, "int", "bl", Place::any},
    {kRJumpEq, "jeq", "Lxx", Place::function},
    {kRJump, "jump", "L", Place::function},
    {kRLabel, "label", "Ln", Place::function},
    {kRJumpLt, "jlt", "Lxx", Place::function},
    {kRJumpLe, "jle", "Lxx", Place::function},
    {kRJumpNe, "jne", "Lxx", Place::function},
    {kRExtern, "extern", "Nwl", Place::outside},
    {kRFreeSlots, "freeslots", "b", Place::function},
    {kRReturn, "return", "", Place::function},
    {kRReserve, "reserve", "l", Place::outside},
    {kRBytes, "bytes", "s", Place::any},
    {kRSwitch2, "switch2", "L", Place::function},
    {kRStatement, "stmt", "x", Place::function},
    {kRSwitchEnd, "endswitch", "", Place::function},
    {kRPoolLabel, "poollabel", "bwN", Place::outside},
    {kRSwitchHead, "switch", "bLLcc", Place::function},
    {kRSpace, "space", "N", Place::outside},
    {kRDbgString, "dbgstring", "s", Place::any},
    {kRRange, "range", "cccc", Place::function},
    {kRSwitch4, "switch4", "L", Place::function},
    {kRSwitch1, "switch1", "L", Place::function},
    {kRAddr2, "addr2", "Nl", Place::any},
    {kRAddr1, "addr1", "Nl", Place::any},
    {kRObjectSpace, "objectspace", "bwN", Place::outside},
    {kRAddr4, "addr4", "Nl", Place::any},
    {kREquate, "equate", "bNl", Place::any},
    {kRAsm, "asm", "s", Place::any},
    {kRSection, "section", "ws", Place::outside},
    {kRDense, "dense", "D", Place::function},
    {kRCases, "cases", "R", Place::function},
    {kREndData, "enddata", "", Place::outside},
    {kREndFunction, "endfunction", "", Place::function},
    {kRDbgLabel, "dbglabel", "bN", Place::any},
    {kRDbgSymbol, "dbgsymbol", "bN", Place::any},
    {kRDbgFile, "dbgfile", "bN", Place::any},
    {kRRegParam, "regparam", "bl", Place::function},
    {kRFirstParam, "firstparam", "tb", Place::function},
    {kRParamSize, "paramsize", "l", Place::function},
    {kRFunctionLines, "fnlines", "nn", Place::function},
    {kRMessage, "message", "S", Place::any},  // read by the code generator; cp05 never writes it
};
const RecordRow* recordrow(std::uint8_t code);
const RecordRow* recordrow(std::string_view name);

// ---- the writer's encodings ----------------------------------------------------------------

// A SymbolName as the parser gives it: the text is present when `hastext`.
struct SymbolName {
  std::uint16_t label = 0;
  bool hastext = false;
  std::uint8_t cls = 0;
  std::string text;
};

struct TypeDesc {
  std::uint8_t code = kTInt;
  bool hasspace = false;
  std::uint16_t space = 0;
  std::uint16_t pointerspace = 0;   // pointer
  std::uint8_t bitoffset = 0, width = 0;  // bitfields and bits
  std::int32_t size = 0;            // struct or union
};

// Appends encoded fields to a byte string. A text too long for its length byte is refused
// (false, nothing appended): the caller decides whether to cut it or to report it, so that no
// length in the file ever wraps.
struct Node;
class Encoder {
 public:
  std::string bytes;
  void byte(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
  void word(std::uint16_t v);
  void longword(std::int32_t v);
  void real(double v);
  bool string(std::string_view text);
  bool longstring(std::string_view text);
  bool name(const SymbolName& n);
  void type(const TypeDesc& t);
  bool tree(const Node& node);
  // A data run: records of 255 bytes, ended by a shorter (possibly empty) one.
  void datarun(std::string_view data);
};

// The header: magic, target byte, option bits, version mark, configuration, the strings and
// the empty string that ends them. Strings lose their double quotes and are cut to 255.
std::string header(std::uint8_t options, const std::vector<std::string>& strings);

// ---- decoded form --------------------------------------------------------------------------

struct Node {
  std::uint8_t code = 0;
  TypeDesc type;
  // leaf
  SymbolName name;
  std::int32_t value = 0;
  std::uint8_t cls = 0, memory = 0;
  // _asm calls
  std::string text;
  std::vector<Node> operands;  // in prefix order: first, [middle], [right]
};

// One field of a record, by the schema letter `kind`.
struct Field {
  char kind = 0;
  std::int64_t number = 0;  // b, w, L, n, l
  double real = 0;
  std::string text;         // s
  SymbolName name;          // N
  TypeDesc type;            // t
  Node tree;                // x
  std::vector<std::pair<std::int32_t, std::uint16_t>> cases;  // D: first value and labels; R: value, label
};

struct Record {
  std::uint8_t code = 0;
  std::size_t offset = 0;  // in the file
  std::vector<Field> fields;
};

struct Header {
  std::uint8_t target = 0, options = 0, version = 0, configuration = 0;
  std::vector<std::string> strings;
};

struct File {
  Header header;
  std::vector<Record> records;
  bool cutshort = false;  // decoding stopped where the bytes ended inside a record
};

// Decodes a whole file by the schema; false with a message naming the offset when it does not
// follow it (unknown code, short record, bad type or tree).
bool decode(std::string_view bytes, File& file, std::string& error);
// Decodes the one record at `pos` of `bytes` and moves `pos` past it; false with a message
// when it does not follow the schema, `cut` set when the bytes end inside it (a reader of a
// file in pieces then reads on and tries again).
bool decoderecord(std::string_view bytes, std::size_t& pos, Record& record, std::string& error, bool& cut);
// Encodes a record by the schema (the inverse of `decode`); false when a text is too long.
bool encode(const Record& record, Encoder& out);

// ---- reading -------------------------------------------------------------------------------

// The text dump (one record a line, trees in prefix form) and its inverse. Both return false
// with a message naming the offset or line when the input does not follow the schema.
bool dump(std::string_view bytes, std::string& text, std::string& error);
bool assemble(std::string_view text, std::string& bytes, std::string& error);

// Every fault of a whole file: unknown codes, short or trailing bytes, labels that are not odd
// numbers from 3 to 65535, values out of their fields' ranges, records out of their place, and
// the order of each function group (start, lines, [first parameter], parameter size, [frame],
// free slots, statements, end).
std::vector<std::string> validate(std::string_view bytes);

// The ranges of values within the schema's widths: sizes, slot masks, frame and parameter
// extents, reservations, integer constants for their size, the case values of a switch for
// its value's size, bit-field positions and widths within their unit, record sizes, a leaf's
// storage kind, address level and offset. A reader checks each record it takes; `switchsize` follows
// the switch whose case records come (0 outside one). The fault, described, or nothing.
std::optional<std::string> rangefault(const Record& record, int& switchsize);

}  // namespace ir
