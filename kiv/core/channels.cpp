// Channel files: numbered host files that scripts open, write with a printf-like format whose
// arguments are expressions, read with a scanf-like format whose values are assigned by
// `updat` commands, rewind, close and remove.
//
// The two format engines are our own, not the C library's: their conversions take
// expressions and assignments rather than C arguments. The floating conversions take the
// expression's value as a double, an integer one converted.
#include <algorithm>
#include <cstring>

#include "kiv/base/floattext.h"
#include "kiv/base/messages.h"
#include "kiv/base/numtext.h"
#include "kiv/core/expr.h"

namespace kiv {
namespace {

// Digits of a channel number.
constexpr int channeldigits = 10;
// Characters of one floating-point number read by fread.
constexpr std::size_t maxfloat = 128;
// The widest field and the longest precision of fwrite, 16-bit as in the core's formatter: a
// larger number (or one of * past it, INT_MIN included) counts as this.
constexpr int maxfield = 32767;

bool isdigit(char ch) { return ch >= '0' && ch <= '9'; }

// The %g form of a magnitude: with P significant digits (0 counts as 1) and the exponent X
// of its exponent form, fixed notation with P - 1 - X decimals when -4 <= X < P, else the
// exponent form with P - 1 decimals; trailing zeros (and a point left alone) dropped unless
// the alternate form is asked for.
std::string generalform(double x, int precision, bool alternate) {
  int p = std::min(precision == 0 ? 1 : precision, 17);
  std::string e = dtoexp(x, 1, p - 1);
  std::size_t mark = e.find('e');
  int exponent = mark == std::string::npos ? 0 : std::atoi(e.c_str() + mark + 1);
  std::string text = mark != std::string::npos && exponent >= -4 && exponent < p ? dtofix(x, 17, p - 1 - exponent) : e;
  if (alternate || text.find('.') == std::string::npos) return text;
  std::size_t end = text.find('e');
  std::string tail = end == std::string::npos ? std::string() : text.substr(end);
  text.resize(end == std::string::npos ? text.size() : end);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text + tail;
}

}  // namespace

// The channel option "/c:n"; false after its message.
bool Channels::option(const char*& p, std::optional<std::uint32_t>& number, bool* append) {
  p = Debugger::skipblanks(p);
  while (*p == '/') {
    for (++p; *p && !Debugger::isblank(*p) && *p != ';';) {
      if ((*p == 'a' || *p == 'A') && append) {
        *append = true;
        ++p;
      } else if (*p == 'c' || *p == 'C') {
        if (p[1] != ':') {
          d.puterror({msgtext(Text::wrongoption), p, "\n"});
          return false;
        }
        p += 2;
        std::uint32_t n = 0;
        for (int k = 0; k < channeldigits && isdigit(*p); ++k) n = n * 10 + static_cast<std::uint32_t>(*p++ - '0');
        number = n;
      } else {
        d.puterror({msgtext(Text::unknownoption), p, "\n"});
        return false;
      }
    }
    p = Debugger::skipblanks(p);
  }
  return true;
}

Channels::~Channels() {
  for (Channel& ch : files) std::fclose(ch.file);
}

Channel* Channels::find(std::uint32_t number) {
  for (Channel& ch : files)
    if (ch.number == number) return &ch;
  return nullptr;
}

void Channels::drop(const Channel* ch) {
  files.remove_if([&](const Channel& c) { return &c == ch; });
}

// fopen = "fopen" {"/" ("a" | "c:" number)} name
const char* Channels::open(const char* p) {
  std::optional<std::uint32_t> number;
  bool append = false;
  if (!option(p, number, &append)) return Debugger::empty;
  std::uint32_t n = number.value_or(0);
  if (find(n)) {
    d.puterror({msgtext(Text::channel), std::to_string(n), msgtext(Text::alreadyused)});
    return Debugger::empty;
  }
  std::string name = Debugger::skipblanks(p);
  bool exists = false;
  if (std::FILE* probe = std::fopen(name.c_str(), "r")) {
    exists = true;
    std::fclose(probe);
  }
  std::FILE* f = std::fopen(name.c_str(), append ? "a+" : exists ? "r+" : "w+");
  if (!f) {
    d.puterror({msgtext(Text::cantopenbare), name});
    return Debugger::empty;
  }
  // An existing file opened without append starts afresh at the first write (reading it first
  // still reads what it holds).
  files.push_front({f, n, name, exists && !append});
  return Debugger::empty;
}

// The open channel named by the "/c:" option (0 when none), or null after "Unknown Channel".
Channel* Channels::optionchannel(const char*& p) {
  std::optional<std::uint32_t> number;
  if (!option(p, number, nullptr)) return nullptr;
  Channel* ch = find(number.value_or(0));
  if (!ch) d.puterror({msgtext(Text::unknownchannel), std::to_string(number.value_or(0)), "\n"});
  return ch;
}

// fclose = "fclose" ["/c:" number]
const char* Channels::close(const char* p) {
  Channel* ch = optionchannel(p);
  if (!ch) return Debugger::empty;
  bool closed = !std::ferror(ch->file);
  closed = std::fclose(ch->file) == 0 && closed;
  std::string name = ch->name;
  drop(ch);
  // Written text that cannot reach the file is an error, not a silent loss.
  if (!closed) d.puterror({msgtext(Text::cantwrite), name});
  return p;
}

const char* Channels::rewind(const char* p) {
  Channel* ch = optionchannel(p);
  if (!ch) return Debugger::empty;
  std::rewind(ch->file);
  return p;
}

const char* Debugger::cmdremove(const char* p, int) {
  std::string name = skipblanks(p);
  if (refusedtarget(name, msgtext(Text::cantremove))) return empty;
  if (std::remove(name.c_str()) != 0) puterror({msgtext(Text::cantremove), name, "\n"});
  return empty;
}

// fwrite = "fwrite" "/c:" number '"' format '"' [","] [expression {"," expression}]
// fread  = "fread"  "/c:" number '"' format '"' [","] [variable {"," variable}]
const char* Channels::io(const char* p, bool reading) {
  std::optional<std::uint32_t> number;
  if (!option(p, number, nullptr)) return Debugger::empty;
  if (!number) {
    d.puterror(msgtext(Text::missingchannel));
    return Debugger::empty;
  }
  Channel* ch = find(*number);
  if (!ch) {
    d.puterror({msgtext(Text::unknownchannelspaced), std::to_string(*number), "\n"});
    return Debugger::empty;
  }
  // A channel may be open on the program or its sources (to read them): never written.
  if (!reading && d.refusedtarget(ch->name)) return Debugger::empty;
  p = Debugger::skipblanks(p);
  if (*p != '"') {
    d.puterror(msgtext(Text::missingformat));
    return Debugger::empty;
  }
  const char* q = p + 1;
  while (*q && !(*q == '"' && q[-1] != '\\')) ++q;
  if (*q != '"') {
    d.puterror({msgtext(Text::invalidformat), p + 1});
    return Debugger::empty;
  }
  std::string format(p + 1, q);
  p = Debugger::skipblanks(q + 1);
  if (*p == ',') p = Debugger::skipblanks(p + 1);
  const char* f = format.c_str();
  if (ch->fresh && !reading) {
    std::FILE* again = std::freopen(ch->name.c_str(), "w+", ch->file);
    if (!again) {
      std::string name = ch->name;
      drop(ch);
      d.puterror({msgtext(Text::cantopenbare), name});
      return Debugger::empty;
    }
    ch->file = again;
  }
  ch->fresh = false;
  if (reading) {
    d.outputs.pauserecord(true);
    scan(ch->file, f, p);
    d.outputs.pauserecord(false);
  } else {
    print(ch->file, f, p);
  }
  p = Debugger::skipblanks(p);
  if (*f) {
    d.puterror({msgtext(Text::formaterror), f, "\n"});
    return Debugger::empty;
  }
  if (*p == ';') return p;
  if (*p) d.puterror({msgtext(Text::toomanyarguments), p, "\n"});
  return Debugger::empty;
}

const char* Debugger::cmdfopen(const char* p, int) { return channels.open(p); }
const char* Debugger::cmdfclose(const char* p, int) { return channels.close(p); }
const char* Debugger::cmdrewind(const char* p, int) { return channels.rewind(p); }
const char* Debugger::cmdfwrite(const char* p, int) { return channels.io(p, false); }
const char* Debugger::cmdfread(const char* p, int) { return channels.io(p, true); }

int Channels::print(std::FILE* file, const char*& f, const char*& args) {
  int written = 0;
  auto out = [&](std::string_view s) {
    std::fwrite(s.data(), 1, s.size(), file);
    written += static_cast<int>(s.size());
  };
  // The next argument: an expression, then one ','. An evaluation error counts as 0.
  auto value = [&]() -> Debugger::TargetValue {
    args = Debugger::skipblanks(args);
    Debugger::TargetValue v;
    if (*args) {
      const char* start = args;
      int error = 0;
      std::unique_ptr<ExprResult> r = d.xexpr(args, error, true);
      if (error) {
        d.puterror({msgtext(error), ": ", Debugger::excerpt(std::string_view(start, std::strcspn(start, ",;\n")), args - start), "\n"});
      } else if (r->isfloat()) {
        v.real = r->data.real;
        v.integer = static_cast<std::int32_t>(r->data.real);
      } else {
        v.integer = r->data.integer;
        v.real = v.integer;
      }
    }
    args = Debugger::skipblanks(args);
    if (*args == ',') ++args;
    return v;
  };
  auto argument = [&]() { return value().integer; };
  while (*f) {
    if (*f != '%') {
      if (*f == '\\') {
        std::string_view rest(f);
        std::size_t pos = 0;
        char ch = static_cast<char>(escchar(rest, pos));
        out(std::string_view(&ch, 1));
        f += pos + 1;
      } else {
        out(std::string_view(f++, 1));
      }
      continue;
    }
    // conversion = "%" {flag} [width] ["." precision] ["l" | "L" | "h"] letter
    const char* start = f++;
    bool left = false, plus = false, blank = false, alternate = false;
    for (;; ++f) {
      if (*f == '-') left = true;
      else if (*f == '+') plus = true;
      else if (*f == ' ') blank = true;
      else if (*f == '#') alternate = true;
      else break;
    }
    char pad = ' ';
    int width = 0, precision = -1;
    auto readnumber = [&](int& value) {
      while (isdigit(*f)) value = std::min(value * 10 + (*f++ - '0'), maxfield);
    };
    if (*f == '*') {
      ++f;
      std::int64_t w = argument();
      if (w < 0) left = true, w = -w;
      width = static_cast<int>(std::min<std::int64_t>(w, maxfield));
    } else {
      if (*f == '0') pad = '0';
      readnumber(width);
    }
    if (*f == '.') {
      ++f;
      precision = 0;
      if (*f == '*') {
        ++f;
        precision = std::clamp<std::int32_t>(argument(), 0, maxfield);
      } else {
        readnumber(precision);
      }
    }
    if (*f == 'l' || *f == 'L' || *f == 'h') ++f;
    char conv = *f ? *f++ : '\0';
    std::string sign, prefix, digits;
    switch (conv) {
      case 'd':
      case 'i': {
        std::int32_t v = argument();
        digits = std::to_string(v < 0 ? -static_cast<std::int64_t>(v) : v);
        sign = v < 0 ? "-" : plus ? "+" : blank ? " " : "";
        break;
      }
      case 'u': digits = std::to_string(static_cast<std::uint32_t>(argument())); break;
      case 'o':
        digits = ltobuf(static_cast<std::uint32_t>(argument()), 8);
        if (alternate && digits[0] != '0') prefix = "0";
        break;
      case 'x':
      case 'X':
        digits = ltobuf(static_cast<std::uint32_t>(argument()), 16);
        if (conv == 'X')
          for (char& ch : digits) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (alternate) prefix = conv == 'x' ? "0x" : "0X";
        break;
      case 'c': digits = std::string(1, static_cast<char>(argument())); break;
      case 'p':
        if (alternate)
          prefix = "0x", digits = ltobuf(static_cast<std::uint32_t>(argument()), 16);
        else
          digits = std::to_string(static_cast<std::uint32_t>(argument()));
        break;
      case 'f':
      case 'e':
      case 'E':
      case 'g':
      case 'G': {
        double v = value().real;
        int prec = precision < 0 ? 6 : precision;
        double magnitude = v < 0 ? -v : v;
        if (conv == 'g' || conv == 'G')
          digits = generalform(magnitude, prec, alternate);
        else
          digits = conv == 'f' ? dtofix(magnitude, 17, std::min(prec, 21)) : dtoexp(magnitude, 1, std::min(prec, 17));
        if (conv == 'E' || conv == 'G')
          for (char& ch : digits) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        sign = v < 0 ? "-" : plus ? "+" : blank ? " " : "";
        precision = -1;
        break;
      }
      default: out(std::string_view(&conv, conv ? 1 : 0)); continue;
    }
    if (precision >= 0 && conv != 'c' && static_cast<int>(digits.size()) < precision)
      digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
    std::string text = prefix + digits;
    int length = static_cast<int>(sign.size() + text.size());
    if (left) {
      out(sign + text);
      if (width > length) out(std::string(static_cast<std::size_t>(width - length), ' '));
    } else if (pad == '0') {
      out(sign);
      if (width > length) out(std::string(static_cast<std::size_t>(width - length), '0'));
      out(text);
    } else {
      if (width > length) out(std::string(static_cast<std::size_t>(width - length), ' '));
      out(sign + text);
    }
    (void)start;
  }
  return written;
}

namespace {

// A channel's read (`chanscanf`) as named steps: the format's blanks, its literal characters
// and its conversions, one step each, over the file read one character at a time with one
// character pushed back. Each value read is assigned to the next argument by an `updat`
// command, a string's characters one by one and its end as a 0.
class ChannelScan {
 public:
  ChannelScan(Debugger& d, std::FILE* file, const char*& format, const char*& args)
      : d(d), file(file), f(format), args(args) {}

  // The count of values assigned; -1 when the file ended before the first; the format left
  // at the step that did not match.
  int run() {
    while (*f) {
      bool matched;
      if (isformatblank(*f))
        matched = blanks();
      else if (*f != '%' || f[1] == '%')
        matched = literal();
      else
        matched = conversion();
      if (!matched) break;
    }
    if (pushed >= 0) std::ungetc(pushed, file);
    if (assigned == 0) return sawend ? -1 : 0;
    return assigned;
  }

 private:
  static bool isformatblank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n'; }
  static bool isspace(int ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }

  // ---- the file, one character at a time ----
  int get() {
    int ch = pushed >= 0 ? pushed : std::fgetc(file);
    pushed = -1;
    if (ch != EOF) ++read;
    return ch;
  }
  void unget(int ch) {
    if (ch == EOF) return;
    pushed = ch;
    --read;
  }
  // The file's white space passed; the first character after it, pushed back.
  int passspace() {
    int ch;
    while (isspace(ch = get())) {
    }
    unget(ch);
    return ch;
  }

  // The value to the next argument of the list: "updat ARGUMENT VALUE".
  void assign(const std::string& value) {
    args = Debugger::skipblanks(args);
    const char* e = args;
    while (*e && *e != ',' && *e != ';') ++e;
    std::string command = "updat " + std::string(args, e) + value;
    args = *e == ',' ? e + 1 : e;
    d.docmd(command.c_str(), 0);
  }

  // ---- the format's steps; each false where the input does not match ----

  // Blanks of the format: at least one white-space character of the file, then all of them.
  bool blanks() {
    int ch = get();
    if (!isspace(ch)) {
      unget(ch);
      sawend = ch == EOF;
      return false;
    }
    passspace();
    while (isformatblank(*f)) ++f;
    return true;
  }

  // A character of the format (%% for a %): the same character of the file.
  bool literal() {
    char want = *f;
    f += *f == '%' ? 2 : 1;
    int ch = get();
    if (ch != want) {
      unget(ch);
      sawend = ch == EOF;
      return false;
    }
    return true;
  }

  // A conversion: %[*][WIDTH][l|L|h]CONV. All but %n, %c and %[ pass the file's white space
  // first; the end of the file there leaves the format at the conversion.
  bool conversion() {
    const char* start = f++;
    bool skip = false;
    if (*f == '*') skip = true, ++f;
    int width = 0;
    while (isdigit(*f)) width = width * 10 + (*f++ - '0');
    bool h = false;
    if (*f == 'l' || *f == 'L' || *f == 'h') h = *f++ == 'h';
    char conv = *f ? *f++ : '\0';
    if (conv != 'n' && conv != 'c' && conv != '[' && passspace() == EOF) {
      sawend = true;
      f = start;
      return false;
    }
    switch (conv) {
      case 'n': return position(skip);
      case 'c':
      case 's': return characters(conv, width, skip);
      case '[': return scanset(width, skip);
      case 'd':
      case 'u':
      case 'o':
      case 'x':
      case 'X':
      case 'i':
      case 'p': return integer(conv, width, skip, h);
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G': return floating(width, skip);
      default: return false;
    }
  }

  // %n: the count of characters read so far.
  bool position(bool skip) {
    if (!skip) assign(" " + std::to_string(read)), ++assigned;
    return true;
  }

  // %c: WIDTH characters (1 by default); %s: the characters up to white space, then its end.
  bool characters(char conv, int width, bool skip) {
    int limit = width ? width : conv == 'c' ? 1 : 0x7FFFFFFF, n = 0, ch = 0;
    while (n < limit && (ch = get()) != EOF && (conv == 'c' || !isspace(ch))) {
      if (!skip) assign(" " + std::to_string(static_cast<unsigned char>(ch))), ++assigned;
      ++n;
    }
    if (conv == 's') {
      if (ch == EOF || isspace(ch)) unget(ch);
      if (!skip) assign(" " + std::to_string(ch == EOF ? 0 : ch));
    }
    return n > 0;
  }

  // %[SET] and %[^SET]: the characters in (or out of) the set, then their end.
  bool scanset(int width, bool skip) {
    bool invert = *f == '^';
    if (invert) ++f;
    const char* set = f;
    while (*f && *f != ']') ++f;
    std::string members(set, f);
    if (*f == ']') ++f;
    int limit = width ? width : 0x7FFFFFFF, n = 0, ch;
    while (n < limit && (ch = get()) != EOF && (members.find(static_cast<char>(ch)) != std::string::npos) != invert) {
      if (!skip) assign(" " + std::to_string(ch)), ++assigned;
      ++n;
    }
    if (n < limit) unget(ch);
    if (!skip) assign(" 0");
    return n > 0;
  }

  // %d %u %o %x %X %i %p: a sign and digits of the conversion's base (%i and %p take a 0x
  // prefix, %i a leading 0 as octal), all the field's digits read and their value, its low 32
  // bits, the C-number reader's; %h assigns the hex digits.
  bool integer(char conv, int width, bool skip, bool h) {
    int limit = width ? width : 0x7FFFFFFF, n = 0;
    int ch = get();
    bool negative = false;
    if ((ch == '-' || ch == '+') && n < limit) negative = ch == '-', ++n, ch = get();
    int base = conv == 'o' ? 8 : conv == 'x' || conv == 'X' ? 16 : 10;
    if ((conv == 'i' || conv == 'p') && ch == '0' && n < limit) {
      int next = get();
      if (next == 'x' || next == 'X') base = 16, n += 2, ch = get();
      else if (conv == 'i') base = 8, unget(next);
      else unget(next);
    }
    std::string digits;
    for (; n < limit && ch != EOF && digitvalue(static_cast<char>(ch)) < base; ++n, ch = get())
      digits += static_cast<char>(ch);
    unget(ch);
    if (digits.empty()) return false;
    if (!skip) {
      std::uint32_t v = readcnumber(digits, base).value;
      assign(h ? " " + Debugger::hexstrpad(negative ? 0u - v : v) : (negative ? " =-" : " ") + std::to_string(v));
      ++assigned;
    }
    return true;
  }

  // %e %E %f %g %G: a sign, digits, a point, digits and an exponent, as text for the
  // expression; at most `maxfloat` characters.
  bool floating(int width, bool skip) {
    if (width > static_cast<int>(maxfloat)) return false;
    std::size_t limit = width ? static_cast<std::size_t>(width) : maxfloat;
    std::string text;
    int ch = get();
    auto take = [&] {
      text += static_cast<char>(ch);
      ch = get();
    };
    if (ch == '-' || ch == '+') take();
    while (text.size() < limit && isdigit(static_cast<char>(ch))) take();
    if (text.size() < limit && ch == '.') take();
    while (text.size() < limit && isdigit(static_cast<char>(ch))) take();
    if (text.size() < limit && (ch == 'e' || ch == 'E')) {
      take();
      if (ch == '-' || ch == '+') take();
      while (text.size() < limit && isdigit(static_cast<char>(ch))) take();
    }
    unget(ch);
    if (text.empty() || text.find_first_of("0123456789") == std::string::npos) return false;
    if (!skip) assign(" " + text), ++assigned;
    return true;
  }

  Debugger& d;
  std::FILE* const file;
  const char*& f;     // the format, at the step to come
  const char*& args;  // the argument list, at the argument to come
  int pushed = -1;    // the character pushed back, none when negative
  long read = 0;      // characters read, for %n
  int assigned = 0;
  bool sawend = false;  // the file ended where the format did not match
};

}  // namespace

int Channels::scan(std::FILE* file, const char*& f, const char*& args) { return ChannelScan(d, file, f, args).run(); }

}  // namespace kiv
