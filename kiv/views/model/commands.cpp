// Command lines of the views' dialogs, popups and keys.
#include "kiv/views/model/commands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "kiv/base/numtext.h"

namespace kiv::views {

namespace {

// The parameter is unsigned so that bytes from 0x80 up are not taken as negative, which would make
// them count as control characters.
bool iscontrol(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The whole text reads as a number in C notation.
bool isnumber(std::string_view text) {
  // The whole length must be matched, so a number with something after it, like "12x", fails.
  // Empty text is turned away first because a result of 0 would equal its size.
  std::int32_t v = 0;
  return !text.empty() && buftol(text, v, 1) == text.size();
}

// A first refusal among the checks of several texts.
std::string firsterror(std::initializer_list<std::string> errors) {
  // The texts have all been checked by the time this runs; the order of the list only decides
  // which message is shown.
  for (const std::string& e : errors)
    if (!e.empty()) return e;
  return {};
}

}  // namespace

std::string checkname(std::string_view text) {
  // Empty text passes, so callers must test for missing fields themselves.
  for (unsigned char c : text)
    if (iscontrol(c) || c == ' ' || c == ';' || c == '{' || c == '}') return "Illegal name " + quoted(text);
  return {};
}

std::string checkexpression(std::string_view text) {
  bool instring = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (iscontrol(c)) return "Illegal expression " + quoted(text);
    // A quote after a backslash does not open or close a string. Inside one, semicolons and braces
    // are allowed: s=="a;b" passes, a;b does not.
    if (c == '"' && (i == 0 || text[i - 1] != '\\')) instring = !instring;
    if (!instring && (c == ';' || c == '{' || c == '}')) return "Illegal expression " + quoted(text);
  }
  // A string left open would take in whatever a caller puts after the expression.
  if (instring) return "Illegal expression " + quoted(text);
  return {};
}

std::string checkaction(std::string_view text) {
  int depth = 0;
  for (unsigned char c : text) {
    if (iscontrol(c)) return "Illegal action " + quoted(text);
    if (c == '{') ++depth;
    // Depth may not fall below zero even for a moment: "}{" balances at the end, but its first
    // brace would close the pair that the event commands put around the action.
    if (c == '}' && --depth < 0) return "Illegal action " + quoted(text);
  }
  return depth == 0 ? std::string() : "Illegal action " + quoted(text);
}

Command bounded(std::string text) {
  // The longest command accepted is one character less than kCommandBuffer, which leaves room for
  // a closing null in a buffer of that size.
  if (text.size() >= kCommandBuffer) return Command::refuse("Command too long");
  return {std::move(text), {}};
}

std::string checkstepgo(int item, const StepGoFields& f) {
  // The two entry items need only a function; the other fields are not looked at for them.
  if (item == itemgotoentry || item == itemsteptoentry)
    return f.function.empty() ? "Missing Specification" : "";
  // A count is not part of the conflict: stepgocommand uses the address and ignores the count when
  // both are filled in.
  if (!f.address.empty() && (!f.file.empty() || !f.function.empty() || !f.line.empty()))
    return "Conflicting Specification";
  if (!f.address.empty() && !isnumber(f.address)) return "Wrong Address Specification";
  if (f.function.empty() && f.file.empty() && f.count.empty() && f.line.empty() && f.address.empty())
    return "Missing Specification";
  return {};
}

Command stepgocommand(int item, const StepGoFields& f, std::optional<std::uint32_t> firstline) {
  bool steps = item == itemstepuntil || item == itemsteptoentry;
  bool entry = item == itemgotoentry || item == itemsteptoentry;
  std::string text = steps ? (f.assembler ? "istep " : "step ") : "go ";
  if (!entry && !f.address.empty()) return bounded(text + "@" + f.address);
  if (!entry && !f.count.empty()) {
    if (!isnumber(f.count)) return Command::refuse("Illegal count " + quoted(f.count));
    return bounded(text + f.count);
  }
  if (std::string e = firsterror({checkname(f.function), checkname(f.file), checkname(f.line)}); !e.empty())
    return Command::refuse(e);
  // A function takes precedence, and a file given with it is dropped.
  if (!f.function.empty()) {
    text += f.function + "():";
    if (entry && firstline) text += std::to_string(*firstline);
  } else if (!f.file.empty()) {
    text += f.file + ":";
  }
  if (!entry && !f.line.empty()) {
    if (text.back() != ':') text += ':';
    text += f.line;
  }
  return bounded(text);
}

Command codeeventcommand(const CodeEventFields& f, bool addressissymbol) {
  bool hasaddress = !f.address.empty(), hasstart = !f.start.empty(), hasend = !f.end.empty();
  bool hasplace = !f.file.empty() || !f.function.empty();
  // Past these tests there is either an address alone or a file or function, with an optional
  // start, and an end only where there is a start.
  if (!hasaddress && !hasplace) return Command::refuse("Missing Specification");
  if (hasaddress && hasplace) return Command::refuse("Illegal Address AND File/Func Specification");
  if (hasaddress && (hasstart || hasend)) return Command::refuse("Illegal Address AND Start/End Specification");
  if (hasend && !hasstart) return Command::refuse("Missing START specification");
  if (hasstart && !hasplace) return Command::refuse("Missing File/Func Specification");
  if (std::string e = firsterror({checkname(f.hitcount), checkname(f.function), checkname(f.file),
                                  checkname(f.address), checkname(f.start), checkname(f.end),
                                  checkaction(f.action)});
      !e.empty())
    return Command::refuse(e);
  // A watch with hit count 3, function main, start 5, end 9 and action x becomes "watch /C:3
  // main():5:9 {x}".
  std::string text = f.watch ? "watch " : "break ";
  if (!f.hitcount.empty()) text += "/C:" + f.hitcount;
  text += ' ';
  if (hasaddress) {
    // A symbol is written by name, while a number needs the @ in front; other text is refused.
    if (addressissymbol) text += " " + f.address;
    else if (isnumber(f.address)) text += "@" + f.address;
    else return Command::refuse("Incorrect Address Specification");
  } else {
    text += f.function.empty() ? f.file : f.function + "()";
    // The colon is written even when no start follows it.
    text += ':';
    text += f.start;
    if (hasend) text += ":" + f.end;
  }
  text += " {" + f.action + "}";
  return bounded(text);
}

Command dataeventcommand(bool watch, std::string_view hitcount, std::string_view variable,
                         std::string_view action) {
  // The variable is checked as an expression, not as a name, so blanks are allowed in it. For a
  // break on x with hit count 2 and no action the text is "dbreak /T:A /C:2 x {}".
  if (std::string e = firsterror({checkname(hitcount), checkexpression(variable), checkaction(action)}); !e.empty())
    return Command::refuse(e);
  std::string text = watch ? "dwatch " : "dbreak ";
  text += "/T:A ";
  if (!hitcount.empty()) text += "/C:" + std::string(hitcount);
  text += " " + std::string(variable) + " {" + std::string(action) + "}";
  return bounded(text);
}

std::string suspendcommand(int number) { return "break /s " + std::to_string(number); }

std::string eventitemcommand(int item, int number, bool on) {
  std::string n = std::to_string(number);
  // The parameter is the present state: an event that is on gets /s, the same text as
  // suspendcommand, and one that is off gets /a.
  if (item == itemonoff) return (on ? "break /s " : "break /a ") + n;
  if (item == itemdelete) return "del /e " + n;
  return {};
}

Command lineclickcommand(std::string_view file, int line1, int line2, int keys, bool wheld) {
  if (std::string e = checkname(file); !e.empty()) return Command::refuse(e);
  std::string f(file);
  // Other key bits are masked off so that the comparisons can be exact. Shift and Ctrl together
  // match neither and fall through to the break or watch.
  keys &= keyshift | keyctrl;
  if (keys == keyctrl) return bounded("go " + f + ":" + std::to_string(line2));
  if (keys == keyshift) return bounded("step " + f + ":" + std::to_string(line2));
  return bounded((wheld ? "watch " : "break ") + f + ":" + std::to_string(std::min(line1, line2)));
}

std::string addressclickcommand(std::uint16_t address, bool wheld) {
  // Eight bytes are enough: "0x", at most four digits for 16 bits, and the null make seven.
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%x", address);
  return (wheld ? "watch @" : "break @") + std::string(hex);
}

std::optional<std::string> sourcekeycommand(char key, bool running) {
  switch (key) {
    // An empty string differs from nullopt: these keys are recognised but have no command text,
    // while nullopt is the answer for other keys and for stepping keys while running.
    case 'A': case 'a': case 'D': case 'd': case 'R': case 'r': case 'W': case 'w': return "";
    case 'G': case 'g': return "go";
    case 'I': case 'i': if (!running) return "istep"; break;
    case 'O': case 'o': if (!running) return "ostep"; break;
    case 'S': case 's': if (!running) return "step"; break;
    default: break;
  }
  return std::nullopt;
}

std::optional<std::string> disassemblykeycommand(char key) {
  switch (key) {
    case 'A': case 'a': case 'B': case 'b': case 'R': case 'r': case 'W': case 'w': return "";
    // G is the one letter here whose case matters: "tgo" for the capital, "go" for the small one.
    case 'G': return "tgo";
    case 'g': return "go";
    case 'I': case 'i': case 'S': case 's': return "istep";
    default: return std::nullopt;
  }
}

Command evalcommand(std::string_view prefix, std::string_view expression) {
  if (std::string e = checkexpression(expression); !e.empty()) return Command::refuse(e);
  // The prefix goes in unchecked and must bring its own trailing blank, as "eval " does.
  return bounded(std::string(prefix) + std::string(expression));
}

Command formatevalcommand(char format, std::string_view expression) {
  // A zero character means no format. With 'x' and the expression n the command is "eval /x n".
  if (format == 0) return evalcommand("eval ", expression);
  return evalcommand(std::string("eval /") + format + " ", expression);
}

Command updatecommand(std::string_view expression, std::string_view value) {
  // Each side is checked alone, so a string opened in the expression can't be closed by a quote in
  // the value.
  if (std::string e = firsterror({checkexpression(expression), checkexpression(value)}); !e.empty())
    return Command::refuse(e);
  return bounded("updat " + std::string(expression) + "=" + std::string(value));
}

std::string answerafterequals(std::string_view captured) {
  // Only the first equals sign splits the text, so later ones stay in the answer.
  std::size_t eq = captured.find('=');
  if (eq == std::string_view::npos) return {};
  std::string_view a = captured.substr(eq + 1);
  // The newline has to go before the carriage return, as it stands last: "x=5\r\n" gives "5". At
  // most one line end is removed.
  if (!a.empty() && a.back() == '\n') a.remove_suffix(1);
  if (!a.empty() && a.back() == '\r') a.remove_suffix(1);
  return std::string(a);
}

Command functionitemcommand(int item, std::string_view name, std::uint32_t firstline) {
  if (std::string e = checkname(name); !e.empty()) return Command::refuse(e);
  std::string n(name);
  switch (item) {
    case 992: return bounded("xref " + n + "()");
    case 993: return bounded("break /e " + n + "()");
    // Only this item uses firstline; for main and 12 it gives "go main():12".
    case 994: return bounded("go " + n + "():" + std::to_string(firstline));
    default: return Command::refuse("No command for item " + std::to_string(item));
  }
}

Command variableitemcommand(int item, std::string_view path) {
  // A path is checked as an expression, since checkname would refuse blanks and quoted text.
  if (std::string e = checkexpression(path); !e.empty()) return Command::refuse(e);
  std::string p(path);
  switch (item) {
    case 996: return bounded("xref " + p);
    case 997: return bounded("eval " + p);
    case 998: return bounded("monit " + p);
    default: return Command::refuse("No command for item " + std::to_string(item));
  }
}

Command databreaktext(int item, std::string_view fileofglobal, std::string_view path) {
  static constexpr const char* kAccess[] = {"/t:a ", "/t:r ", "/t:w "};
  // This range check must stay ahead of the table lookup, which uses item - 1000 as its index.
  if (item < 1000 || item > 1002) return Command::refuse("No command for item " + std::to_string(item));
  if (std::string e = firsterror({checkname(fileofglobal), checkexpression(path)}); !e.empty())
    return Command::refuse(e);
  // The result is only the argument part, without a command word: item 1001 with file a.c and path
  // n gives "/t:r a.c:n".
  std::string text = kAccess[item - 1000];
  if (!fileofglobal.empty()) text += std::string(fileofglobal) + ":";
  return bounded(text + std::string(path));
}

}  // namespace kiv::views
