// Data commands: `eval` prints values of C expressions, `updat` assigns a value or a string
// to a variable, register, memory or counter, `mess` prints a formatted message with values.
//
// Expressions are expr.cpp's, the display of values values.cpp's; option groups follow the
// command table's common form.
#include <cstring>

#include "kiv/base/messages.h"
#include "kiv/base/numtext.h"
#include "kiv/base/textio.h"
#include "kiv/core/expr.h"

namespace kiv {

using D = Debugger;

// Longest answer to a prompt.
constexpr std::size_t maxprompt = 80;

// The text from the cursor to the end of the command's line.
static std::string restofline(const char* p) {
  // Stops before a newline, so that an error excerpt stays on one line.
  const char* e = p;
  while (*e && *e != '\n') ++e;
  return std::string(p, e);
}

// eval = ("eval" | "x") {"/" letters} expr {"," expr}
const char* D::cmdeval(const char* p, int) {
  char letter = 0;
  int unit = 0;  // 'B', 'W' or 'L' of /F:
  bool bad = false;
  // `q` is a reference to the option cursor, so that `/F:` can take the characters after its
  // letter too.
  if (!options(p, [&](char ch, const char*& q) {
        char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (std::strchr("dbhusocxq", lower)) {
          letter = lower;
          return true;
        }
        // `q` stands on the letter itself. For `/F:w`, q[1] is the colon and q[2] the unit; adding
        // 2 leaves `q` on the `w`, the last character used. After an error `q` goes to the last
        // character of the text.
        if (lower == 'f') {
          if (q[1] != ':') {
            puterror({msgtext(Text::wrongoptionspaced), q + 1, "\n"});
            bad = true;
            while (q[1]) ++q;
            return true;
          }
          char u = static_cast<char>(std::toupper(static_cast<unsigned char>(q[2])));
          if (u != 'B' && u != 'W' && u != 'L') {
            puterror({msgtext(Text::wrongformatf), q + 2, "\n"});
            bad = true;
            while (q[1]) ++q;
            return true;
          }
          unit = u;
          q += 2;
          return true;
        }
        return false;
      }))
    return empty;
  // The message was given inside the callback, so the command just ends.
  if (bad) return empty;
  if (letter == 'c') letter = 'C';
  if (letter == 's') letter = 'S';
  p = skipblanks(p);
  for (;;) {
    const char* start = p;
    int error = 0;
    std::unique_ptr<ExprResult> r = xexpr(p, error, true);
    if (error) {
      std::string name = r->text;
      SymbolRecord* sym = nullptr;
      // A register variable or one of these argument kinds has no address, but its value can still
      // be shown, so this error alone does not fail the expression.
      bool asvalue = error == msgnotaddressable && (r->kind == rkregvar || r->kind == debuginfo::kScRegisterArgument ||
                                                    r->kind == debuginfo::kScLastArgument || r->kind == debuginfo::kScFramelessArgument);
      if (!asvalue) {
        // What failed as an expression is tried as a symbol name: the word up to a blank, `,` or
        // `;`.
        const char* e = start;
        while (*e && !isblank(*e) && *e != ',' && *e != ';') ++e;
        name.assign(start, e);
        sym = core.syms.rensym(name);
      }
      if (!sym && !asvalue) {
        puterror({msgtext(error), ": ", excerpt(restofline(start), p - start), "\n"});
        while (*p && *p != ';') ++p;
        // The expressions after the faulty one are dropped; a command after the `;` can still run.
        return p;
      }
      if (sym) {
        const char* e = start;
        while (*e && !isblank(*e) && *e != ',' && *e != ';') ++e;
        // The failed parse may have stopped elsewhere, so the cursor is set to the end of the
        // word.
        p = e;
        if (letter != 'q') {
          ExprResult v;
          v.type = debuginfo::kTcULong;
          v.kind = rkvalue;
          // With a unit, the symbol's value is taken as a 16-bit address and the memory there is
          // shown, as in `[name].w`; without one, the value itself is shown.
          if (unit) {
            v.type = unit == 'B' ? 10 : unit == 'W' ? 17 : 33;
            v.data = readvar(static_cast<std::uint16_t>(sym->value), 0, 1, v.type);
            putstrings({"    [", name, unit == 'B' ? "].b = " : unit == 'W' ? "].w = " : "].l = "});
          } else {
            v.data.integer = static_cast<std::int32_t>(sym->value);
            putstrings({"    ", name, " = "});
          }
          values.put(v, letter);
          putstrings({"\n"});
        }
      } else if (letter != 'q' && r->kind != rknovalue) {
        values.line(*r, letter);
      }
    } else if (letter != 'q' && r->kind != rknovalue) {
      values.line(*r, letter);
    }
    p = skipblanks(p);
    if (*p != ',') break;
    p = skipblanks(p + 1);
  }
  run.refreshdata();
  return p;
}

// A line of at most 80 characters from the command input, after the status texts: the next
// line of the command file that runs (shown as the file's lines are), else the console's.
std::string D::promptline(std::string_view state, std::string_view prompt) {
  services.statustext(StatusField::left, state);
  services.statustext(StatusField::right, prompt);
  std::string line;
  std::FILE* input = commandfiles.input();
  bool fromfile = input != nullptr;
  if (fromfile) {
    // 80 characters and their newline make 81, and one byte is left over. A full read of 81
    // without a newline at its end therefore means that the line goes on.
    char buffer[maxprompt + 2];
    std::size_t n = getl(input, buffer, maxprompt + 1);
    line.assign(buffer, n);
    // The rest of a longer answer is dropped, so that it is not run as a command.
    for (std::size_t more = n; more == maxprompt + 1 && buffer[more - 1] != '\n';)
      more = getl(input, buffer, maxprompt + 1);
  } else {
    // No answer from the console counts as an empty line.
    line = services.getcmdline(prompt).value_or("");
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // Cuts the 81st character of a longer line from a file, and any excess from the console.
  if (line.size() > maxprompt) line.resize(maxprompt);
  if (fromfile && !quiet) putstrings({line, "\n"});  // shown as the file's lines are
  return line;
}

// updat = ("updat" | "u" | "update") target ["="] (expr | string {"," string} | "?" | "?s")
// string = '"' text '"' | "?"
const char* D::cmdupdat(const char* p, int) {
  p = skipblanks(p);
  const char* start = p;
  int error = 0;
  // Set only while the target is parsed, because the `=` after it is read here and not by the
  // expression. The value further down is parsed with the switch off again.
  assignends = true;
  std::unique_ptr<ExprResult> target = xexpr(p, error, true);
  assignends = false;
  p = skipblanks(p);
  if (*p == '=') p = skipblanks(p + 1);
  // A plain `?` asks for an expression; a quote or `?s` selects the string form.
  bool stringform = *p == '"' || (p[0] == '?' && (p[1] == 's' || p[1] == 'S'));
  if (!error) {
    // The two forms have different rules: a string needs a target of string type, while a value
    // cannot go to a plain value, an array, a struct or a union. An error from the parse is kept
    // and skips these tests.
    if (stringform) {
      if (!isstringtype(target->type)) error = msgillegaltype;
    } else if (target->kind == rkvalue || debuginfo::topderivation(target->type) == debuginfo::kDvArray ||
               (debuginfo::topderivation(target->type) == debuginfo::kDvNone && ((target->type & 0xFF) == debuginfo::kTcStruct || (target->type & 0xFF) == debuginfo::kTcUnion))) {
      error = msgnotupdatable;
    }
  }
  if (error) {
    puterror({msgtext(error), ": ", excerpt(target->text.empty() ? std::string(start, p) : target->text), "\n"});
    return empty;
  }
  if (stringform) {
    // For a pointer the text goes where it points and the pointer itself is unchanged; otherwise
    // it goes to the target's own address.
    std::uint32_t address = debuginfo::topderivation(target->type) == debuginfo::kDvPointer ? static_cast<std::uint32_t>(target->data.integer)
                                                                       : target->value;
    for (;;) {
      std::string piece;
      if (*p == '"') {
        ++p;
        while (*p && *p != '"') {
          // A backslash that ends the text stands for itself.
          if (*p == '\\' && p[1] && !(p[1] == '"' && *skipblanks(p + 2) == '\0')) {
            std::string_view rest(p);
            std::size_t pos = 0;
            // `escchar` leaves `pos` on the last character of the escape, so one more step leads
            // past it.
            piece += static_cast<char>(escchar(rest, pos));
            p += pos + 1;
          } else {
            piece += *p++;
          }
        }
        // A missing closing quote is accepted: the text then runs to the end.
        if (*p == '"') ++p;
      } else if (*p == '?') {
        // Once the string form is chosen, a later piece may also be a bare `?`.
        p += (p[1] == 's' || p[1] == 'S') ? 2 : 1;
        piece = promptline("WAITING", "Enter String");
      } else {
        break;
      }
      // Just the characters of the piece are written; no terminating zero is added.
      core.mem.pokeblock(static_cast<std::uint16_t>(address), reinterpret_cast<const std::uint8_t*>(piece.data()),
                         static_cast<std::uint16_t>(piece.size()));
      // Pieces are joined in memory: `"ab","c"` at 0x100 fills 0x100 and 0x101, then 0x102. The
      // comma between them is optional.
      address += static_cast<std::uint32_t>(piece.size());
      p = skipblanks(p);
      if (*p == ',') p = skipblanks(p + 1);
      if (*p != '"' && *p != '?') break;
    }
    putstrings({"    ", describevar(*target), " = "});
    values.put(*target, 0);
    putstrings({" => "});
    ExprResult now = *target;
    loadresult(now);
    values.put(now, 0);
    putstrings({"\n"});
    run.refreshdata();
    return p;
  }
  // A prompted value is read from its own line; the command goes on after the '?'.
  std::string prompted;
  const char* vp = p;
  bool prompt = *p == '?';
  if (prompt) {
    prompted = promptline("WAITING ", "Enter Expression");
    vp = prompted.c_str();
    ++p;
  }
  const char* vstart = vp;
  std::unique_ptr<ExprResult> value = xexpr(vp, error, true);
  // Without a prompt the command ends where the value's expression ends; with one, the cursor
  // already stands after the `?`.
  if (!prompt) p = vp;
  if (error) {
    puterror({msgtext(error), ": ", excerpt(restofline(vstart), vp - vstart), "\n"});
    return p;
  }
  // Copied before the write, for the old value in the output line.
  ExprResult old = *target;
  std::uint32_t code = target->type & 0xFF;
  // Pointers never count as floating, and the enum codes are excluded because they lie above the
  // integer ones.
  bool floating = debuginfo::topderivation(target->type) == debuginfo::kDvNone && code > debuginfo::kTcLongField && !(code >= debuginfo::kTcEnum && code <= debuginfo::kTcLongEnum);
  // The value is converted to the target's class before it is stored. An integer becomes a double
  // here; below, a floating value for an integer target is cut toward zero, so 3.9 gives 3 and
  // -3.9 gives -3.
  if (floating && value->type < debuginfo::kTcFloat) value->data.real = static_cast<double>(value->data.integer);
  if (!floating && value->isfloat()) value->data.integer = static_cast<std::int32_t>(value->data.real);
  switch (target->kind) {
    case rkregister:
      // Registers take the low 16 bits: 0x12345 is stored as 0x2345.
      putreg(core, static_cast<int>(target->value), static_cast<std::uint32_t>(value->data.integer) & 0xFFFF);
      break;
    case rkcounter:
      if (target->value == 1) {
        // The cell can be null; the run's start time is set to the new value in either case.
        if (std::uint32_t* cell = core.syms.cells().time) *cell = static_cast<std::uint32_t>(value->data.integer);
        run.setstarttime(static_cast<std::uint32_t>(value->data.integer));
      }
      break;
    case rkdebugvar:
      core.syms.defsym(target->symbol, static_cast<std::uint32_t>(value->data.integer));
      break;
    default: {
      // A pointer is written with one fixed code, whatever type it points to.
      std::uint32_t wcode = debuginfo::topderivation(target->type) == debuginfo::kDvPointer ? 64 : code;
      writevar(value->data, static_cast<std::uint16_t>(target->value), wcode, target->kind,
               target->derivs.empty() ? 0 : target->derivs[0]);
      break;
    }
  }
  if (target->kind == rkdebugvar)
    putstrings({"    ", target->text, " = "});
  else
    putstrings({"    ", describevar(*target), " = "});
  values.put(old, 0);
  putstrings({" => "});
  ExprResult now = *target;
  now.count = 0;
  // These three kinds show the value just assigned. Any other target is loaded again, so the line
  // shows what was stored.
  if (target->kind == rkregister || target->kind == rkcounter || target->kind == rkdebugvar)
    now.data = value->data;
  else
    loadresult(now);
  values.put(now, 0);
  putstrings({"\n"});
  run.refreshdata();
  return p;
}

// mess = "mess" '"' text '"' {expr [","]}
const char* D::cmdmess(const char* p, int) {
  p = skipblanks(p);
  if (*p != '"') {
    puterror({msgtext(Text::missingquote), "\n"});
    return empty;
  }
  const char* text = p + 1;
  // A quote after a backslash does not end the text. Looking one character back is valid from the
  // start, since the opening quote stands before `text`.
  const char* close = text;
  while (*close && !(*close == '"' && close[-1] != '\\')) ++close;
  // The expressions follow the text, after blanks and one ',' as the channel formats read them.
  const char* args = skipblanks(*close ? close + 1 : close);
  if (*args == ',') args = skipblanks(args + 1);
  std::string out;
  // Values are printed directly, so the text gathered so far has to go out before each of them to
  // keep the order.
  auto flush = [&]() {
    if (!out.empty()) putstrings({out});
    out.clear();
  };
  for (const char* t = text; t < close;) {
    if (*t == '\\') {
      if (t + 1 >= close) {  // a backslash that ends the text stands for itself
        out += '\\';
        break;
      }
      // The view ends at the closing quote, so an escape cannot read into the expressions.
      std::string_view rest(t, static_cast<std::size_t>(close - t));
      std::size_t pos = 0;
      out += static_cast<char>(escchar(rest, pos));
      t += pos + 1;
      continue;
    }
    if (*t != '%') {
      out += *t++;
      continue;
    }
    if (t + 1 >= close) {  // so does a '%'
      out += '%';
      break;
    }
    char c = t[1];
    t += 2;
    if (c == '%') {
      out += '%';
      continue;
    }
    // An unknown letter is printed without its `%` and takes no expression: `%z` gives `z`.
    if (!std::strchr("bcdhosux", c)) {
      out += c;
      continue;
    }
    flush();
    int error = 0;
    args = skipblanks(args);
    std::unique_ptr<ExprResult> r = xexpr(args, error, true);
    if (error) {
      // The newline in front ends the partly printed line; the rest of the text is dropped.
      putstrings({"\n", msgtext(error), "\n"});
      return args;
    }
    values.put(*r, c);
    args = skipblanks(args);
    // The comma is optional, so both `a, b` and `a b` supply two values.
    if (*args == ',') args = skipblanks(args + 1);
  }
  // Prints the text after the last value; no newline is added.
  flush();
  return args;
}

}  // namespace kiv
