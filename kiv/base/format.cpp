// The formatter: conversion parsing, field building and justification.
//
// Each conversion is parsed into a `FormatSpec`, its field built in a string, and the field
// handed to the sink with its padding. Width and precision are 16-bit signed, as are the
// lengths of byte fields.
#include "kiv/base/format.h"

#include <algorithm>
#include <cstring>

#include "kiv/base/floattext.h"
#include "kiv/base/numtext.h"

namespace kiv {
namespace {

// Filled afresh for each conversion. A zero precision cannot be told from a missing one, and a
// width of zero or less means no padding.
struct FormatSpec {
  bool left = false;
  char fill = ' ';
  std::int16_t width = 0;
  std::int16_t precision = 0;
  char modifier = 0;  // one of "ahouz", or 0
};

// Hands out the arguments in order. An argument of the wrong kind is still used up and reads as 0
// or null, so the later ones keep their places; past the end the same defaults come back.
class ArgCursor {
 public:
  explicit ArgCursor(std::span<const FmtArg> args) : args_(args) {}
  std::int32_t number() {
    const FmtArg* a = next();
    return a && a->kind == FmtArg::Kind::number ? a->number : 0;
  }
  const char* text() {
    const FmtArg* a = next();
    return a && a->kind == FmtArg::Kind::text ? a->text : nullptr;
  }
  double real() {
    const FmtArg* a = next();
    if (!a) return 0;
    return a->kind == FmtArg::Kind::real ? a->real : a->kind == FmtArg::Kind::number ? a->number : 0;
  }

 private:
  const FmtArg* next() { return pos_ < args_.size() ? &args_[pos_++] : nullptr; }
  std::span<const FmtArg> args_;
  std::size_t pos_ = 0;
};

bool isdigit(char c) { return c >= '0' && c <= '9'; }

// width = digits | "n" | "N"
std::int16_t getwidth(std::string_view format, std::size_t& i, ArgCursor& args) {
  // The width takes its argument before the precision, and both before the value: "%+0nhi" with 2
  // and 10 gives "0a".
  if (i < format.size() && (format[i] == 'n' || format[i] == 'N')) {
    ++i;
    return static_cast<std::int16_t>(args.number());
  }
  // Unsigned, so that long digit runs wrap: 40000 turns into -25536 on return, which pads nothing.
  std::uint16_t value = 0;
  for (; i < format.size() && isdigit(format[i]); ++i)
    value = static_cast<std::uint16_t>(value * 10 + (format[i] - '0'));
  return static_cast<std::int16_t>(value);
}

int modifierbase(char modifier) {
  switch (modifier) {
    case 'h': return 16;
    case 'o': return 8;
    case 'u': return 10;
    case 'z': return 2;
    // The 'a' modifier lands here too; its users test for it before they use the base.
    default: return 0;  // signed decimal
  }
}

// The highest byte comes first: 0x1234 with count 2 gives the bytes 12 34. Zero bytes are kept.
std::string rawbytes(std::uint32_t value, int count) {
  std::string out;
  for (int k = count - 1; k >= 0; --k) out += static_cast<char>(value >> (8 * k) & 0xFF);
  return out;
}

std::string longfield(const FormatSpec& spec, std::uint32_t value) {
  if (spec.modifier == 'a') return rawbytes(value, 4);
  return ltobuf(value, modifierbase(spec.modifier));
}

}  // namespace

// Pieces passed to the sink point into the format, the spec or the field, and the last two end
// with each turn of the loop, so a sink must copy what it wants to keep.
void fmtout(const FmtSink& sink, std::string_view format, std::span<const FmtArg> argspan) {
  ArgCursor args(argspan);
  std::size_t i = 0;
  while (i < format.size()) {
    std::size_t percent = format.find('%', i);
    if (percent == std::string_view::npos) percent = format.size();
    if (percent > i) sink(format.substr(i, percent - i));
    if (percent >= format.size()) return;
    i = percent + 1;

    // spec = ["-" fill | "+" fill] [width] ["." precision] [modifier] letter
    FormatSpec spec;
    // The fill is whatever character follows the sign: "%+04hi" pads with zeros to width 4, while
    // "%04hi" pads with blanks. A format that ends right after the sign stops the output.
    if (i < format.size() && (format[i] == '-' || format[i] == '+')) {
      spec.left = format[i] == '-';
      if (i + 1 >= format.size()) return;
      spec.fill = format[i + 1];
      i += 2;
    }
    spec.width = getwidth(format, i, args);
    if (i < format.size() && format[i] == '.') {
      ++i;
      spec.precision = getwidth(format, i, args);
    }
    // strchr also finds the terminating zero of its string, so a zero character in the format has
    // to be excluded.
    if (i < format.size() && std::strchr("ahouz", format[i]) && format[i] != '\0')
      spec.modifier = format[i++];

    std::string field;
    bool consumed = true;  // whether the character at i belongs to the conversion
    char letter = i < format.size() ? format[i] : '\0';
    int base = modifierbase(spec.modifier);
    switch (letter) {
      // Takes no argument and leaves the field empty, so "%5x" writes five blanks.
      case 'x':
        break;
      case 'b': {
        const char* p = args.text();
        // The length is a second argument, taken even when the pointer is null. Precision can only
        // shorten it, and zero bytes do not end the field.
        std::int16_t length = static_cast<std::int16_t>(args.number());
        if (spec.precision != 0 && spec.precision < length) length = spec.precision;
        if (p && length > 0) field.assign(p, static_cast<std::size_t>(length));
        break;
      }
      case 'p': {
        const char* p = args.text();
        if (p) {
          // With a precision the text needs no terminator within that many characters, as the cap
          // is tested before each read.
          std::size_t cap = spec.precision > 0 ? static_cast<std::size_t>(spec.precision)
                                               : std::string_view(p).size();
          std::size_t n = 0;
          while (n < cap && p[n] != '\0') ++n;
          field.assign(p, n);
        }
        break;
      }
      case 'f': {
        // Integer digits and decimals share 62 places: precision 2 leaves 60 for the integer part.
        int decimals = std::clamp<int>(spec.precision, 0, 62);
        field = dtofix(args.real(), 62 - decimals, decimals);
        break;
      }
      case 'd':
        field = dtoexp(args.real(), 1, std::clamp<int>(spec.precision, 0, 57));
        break;
      case 'c': {
        // A base modifier shows the low byte only, so -1 with "%hc" gives "ff"; without a modifier
        // all 16 bits go through.
        auto v = static_cast<std::uint16_t>(args.number());
        if (spec.modifier == 'a')
          field = rawbytes(v, 1);
        else if (spec.modifier)
          field = itobuf(v & 0xFF, base);
        else
          field = itobuf(v, 0);
        break;
      }
      case 's': {
        auto v = static_cast<std::uint16_t>(args.number());
        field = spec.modifier == 'a' ? rawbytes(v, 2) : itobuf(v, base);
        break;
      }
      case 'i':
      case 'l':
        field = longfield(spec, static_cast<std::uint32_t>(args.number()));
        break;
      default:
        // Lets a modifier stand alone: "%h," writes the argument in hex and then the comma.
        if (spec.modifier) {
          // The modifier is the conversion; the letter after it is ordinary text.
          field = longfield(spec, static_cast<std::uint32_t>(args.number()));
          consumed = false;
        } else if (letter != '\0') {
          // An unknown letter stands for itself, which is how "%%" writes a percent sign; it takes
          // no argument.
          field.assign(1, letter);
        } else {
          consumed = false;
        }
        break;
    }
    if (consumed) ++i;

    // Negative when the field is longer than the width; both padding loops then do nothing and the
    // field goes out uncut.
    std::int32_t missing = spec.width - static_cast<std::int32_t>(field.size());
    std::string_view fill(&spec.fill, 1);
    if (!spec.left)
      for (std::int32_t k = 0; k < missing; ++k) sink(fill);
    if (!field.empty()) sink(field);
    if (spec.left)
      for (std::int32_t k = 0; k < missing; ++k) sink(fill);
  }
}

std::string fmtstring(std::string_view format, std::initializer_list<FmtArg> args) {
  std::string out;
  fmtout([&](std::string_view piece) { out += piece; }, format,
         std::span<const FmtArg>(args.begin(), args.size()));
  return out;
}

// Returns the characters stored, at most size. No terminating zero is added, and output beyond the
// buffer is dropped without notice.
std::size_t fmtbuf(char* buffer, std::size_t size, std::string_view format,
                   std::initializer_list<FmtArg> args) {
  std::size_t count = 0;
  fmtout(
      [&](std::string_view piece) {
        for (char c : piece)
          if (count < size) buffer[count++] = c;
      },
      format, std::span<const FmtArg>(args.begin(), args.size()));
  return count;
}

}  // namespace kiv
