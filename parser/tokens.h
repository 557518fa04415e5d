// Token codes: one numbering for preprocessing tokens, parser tokens, operator codes and
// statement kinds, so that a number means the same thing in a token, an operator and a
// statement. The punctuator table maps each punctuator's text to its code.
#pragma once

#include <cstdint>
#include <string_view>

namespace cp05 {

enum Tk : std::uint16_t {
  kParam = 0, kComma = 1, kColon = 2, kSemi = 3, kString = 4, kAt = 5, kDot = 6, kEllipsis = 7, kArrow = 8,
  kQuestion = 9, kLParen = 10, kRParen = 11, kLBrack = 12, kRBrack = 13, kInc = 14, kDec = 15, kLBrace = 16,
  kRBrace = 17, kIdent = 18, kNumber = 19, kHash = 20, kHashHash = 21, kCharConst = 22, kEol = 23, kOther = 24,
  kDefineText = 29, kAsmText = 31, kBackHash = 52, kNot = 61, kTilde = 62, kSlash = 68, kPercent = 69, kShl = 70, kShr = 71,
  kCaret = 73, kBar = 74, kLt = 75, kGe = 76, kGt = 77, kLe = 78, kEqEq = 79, kNe = 80, kAddAssign = 81,
  kSubAssign = 82, kMulAssign = 83, kDivAssign = 84, kModAssign = 85, kShlAssign = 86, kShrAssign = 87,
  kAndAssign = 88, kXorAssign = 89, kOrAssign = 90, kAndAnd = 91, kOrOr = 92, kBool = 94, kAssign = 95,
  kPlus = 97, kMinus = 98, kStar = 99, kAmp = 104,
  kAuto = 128, kSizeof = 150, kWhile = 159,
  kIntConst = 160, kUIntConst = 161, kLongConst = 162, kULongConst = 163, kFloatConst = 166, kDoubleConst = 167,
  kEnd = 255
};

struct Punctuator {
  std::string_view text;
  Tk code;
};

// Longest first within each first character, so a scan takes the first row that matches.
inline constexpr Punctuator kPunctuators[] = {
    {"...", kEllipsis},
    {"<<=", kShlAssign},
    {">>=", kShrAssign},
    {"->", kArrow},
    {"++", kInc},
    {"--", kDec},
    {"##", kHashHash},
    {"<<", kShl},
    {">>", kShr},
    {">=", kGe},
    {"<=", kLe},
    {"==", kEqEq},
    {"!=", kNe},
    {"+=", kAddAssign},
    {"-=", kSubAssign},
    {"*=", kMulAssign},
    {"/=", kDivAssign},
    {"%=", kModAssign},
    {"&=", kAndAssign},
    {"^=", kXorAssign},
    {"|=", kOrAssign},
    {"&&", kAndAnd},
    {"||", kOrOr},
    {",", kComma},
    {":", kColon},
    {";", kSemi},
    {"@", kAt},
    {".", kDot},
    {"?", kQuestion},
    {"(", kLParen},
    {")", kRParen}, {"[", kLBrack}, {"]", kRBrack}, {"{", kLBrace}, {"}", kRBrace}, {"#", kHash},
    {"!", kNot},
    {"~", kTilde},
    {"/", kSlash},
    {"%", kPercent},
    {"^", kCaret},
    {"|", kBar},
    {"<", kLt},
    {">", kGt},
    {"=", kAssign},
    {"+", kPlus},
    {"-", kMinus},
    {"*", kStar},
    {"&", kAmp},
};

// The rows of kPunctuators by first character, in table order (at most four share one), so
// that a scan tries only the rows that can match; 0xFF ends a list.
struct PunctuatorIndex {
  std::uint8_t rows[128][4];
};
inline constexpr PunctuatorIndex kPunctuatorIndex = [] {
  PunctuatorIndex index{};
  for (auto& list : index.rows)
    for (auto& row : list) row = 0xFF;
  for (std::size_t i = 0; i < std::size(kPunctuators); ++i) {
    auto& list = index.rows[static_cast<unsigned char>(kPunctuators[i].text[0])];
    std::size_t n = 0;
    while (list[n] != 0xFF) ++n;  // a fifth row would not compile
    list[n] = static_cast<std::uint8_t>(i);
  }
  return index;
}();

// The 32 keywords in code order: auto is 128, while 159.
inline constexpr std::string_view kKeywords[] = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else", "enum",
    "extern", "float", "for", "goto", "if", "int", "long", "register", "return", "short", "signed",
    "sizeof", "static", "struct", "switch", "typedef", "union", "unsigned", "void", "volatile", "while",
};
static_assert(std::size(kKeywords) == kWhile - kAuto + 1);
static_assert(kKeywords[kSizeof - kAuto] == "sizeof");

}  // namespace cp05
