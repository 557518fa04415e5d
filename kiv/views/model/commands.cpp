// Command lines of the views' dialogs, popups and keys.
#include "kiv/views/model/commands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "kiv/base/numtext.h"

namespace kiv::views {

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The whole text reads as a number in C notation.
bool isNumber(std::string_view text) {
  std::int32_t v = 0;
  return !text.empty() && buftol(text, v, 1) == text.size();
}

// A first refusal among the checks of several texts.
std::string firstError(std::initializer_list<std::string> errors) {
  for (const std::string& e : errors)
    if (!e.empty()) return e;
  return {};
}

}  // namespace

std::string checkName(std::string_view text) {
  for (unsigned char c : text)
    if (isControl(c) || c == ' ' || c == ';' || c == '{' || c == '}') return "Illegal name " + quoted(text);
  return {};
}

std::string checkExpression(std::string_view text) {
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (isControl(c)) return "Illegal expression " + quoted(text);
    if (c == '"' && (i == 0 || text[i - 1] != '\\')) inString = !inString;
    if (!inString && (c == ';' || c == '{' || c == '}')) return "Illegal expression " + quoted(text);
  }
  if (inString) return "Illegal expression " + quoted(text);
  return {};
}

std::string checkAction(std::string_view text) {
  int depth = 0;
  for (unsigned char c : text) {
    if (isControl(c)) return "Illegal action " + quoted(text);
    if (c == '{') ++depth;
    if (c == '}' && --depth < 0) return "Illegal action " + quoted(text);
  }
  return depth == 0 ? std::string() : "Illegal action " + quoted(text);
}

Command bounded(std::string text) {
  if (text.size() >= kCommandBuffer) return Command::refuse("Command too long");
  return {std::move(text), {}};
}

std::string checkStepGo(int item, const StepGoFields& f) {
  if (item == itemGoToEntry || item == itemStepToEntry)
    return f.function.empty() ? "Missing Specification" : "";
  if (!f.address.empty() && (!f.file.empty() || !f.function.empty() || !f.line.empty()))
    return "Conflicting Specification";
  if (!f.address.empty() && !isNumber(f.address)) return "Wrong Address Specification";
  if (f.function.empty() && f.file.empty() && f.count.empty() && f.line.empty() && f.address.empty())
    return "Missing Specification";
  return {};
}

Command stepGoCommand(int item, const StepGoFields& f, std::optional<std::uint32_t> firstLine) {
  bool steps = item == itemStepUntil || item == itemStepToEntry;
  bool entry = item == itemGoToEntry || item == itemStepToEntry;
  std::string text = steps ? (f.assembler ? "istep " : "step ") : "go ";
  if (!entry && !f.address.empty()) return bounded(text + "@" + f.address);
  if (!entry && !f.count.empty()) {
    if (!isNumber(f.count)) return Command::refuse("Illegal count " + quoted(f.count));
    return bounded(text + f.count);
  }
  if (std::string e = firstError({checkName(f.function), checkName(f.file), checkName(f.line)}); !e.empty())
    return Command::refuse(e);
  if (!f.function.empty()) {
    text += f.function + "():";
    if (entry && firstLine) text += std::to_string(*firstLine);
  } else if (!f.file.empty()) {
    text += f.file + ":";
  }
  if (!entry && !f.line.empty()) {
    if (text.back() != ':') text += ':';
    text += f.line;
  }
  return bounded(text);
}

Command codeEventCommand(const CodeEventFields& f, bool addressIsSymbol) {
  bool hasAddress = !f.address.empty(), hasStart = !f.start.empty(), hasEnd = !f.end.empty();
  bool hasPlace = !f.file.empty() || !f.function.empty();
  if (!hasAddress && !hasPlace) return Command::refuse("Missing Specification");
  if (hasAddress && hasPlace) return Command::refuse("Illegal Address AND File/Func Specification");
  if (hasAddress && (hasStart || hasEnd)) return Command::refuse("Illegal Address AND Start/End Specification");
  if (hasEnd && !hasStart) return Command::refuse("Missing START specification");
  if (hasStart && !hasPlace) return Command::refuse("Missing File/Func Specification");
  if (std::string e = firstError({checkName(f.hitCount), checkName(f.function), checkName(f.file),
                                  checkName(f.address), checkName(f.start), checkName(f.end),
                                  checkAction(f.action)});
      !e.empty())
    return Command::refuse(e);
  std::string text = f.watch ? "watch " : "break ";
  if (!f.hitCount.empty()) text += "/C:" + f.hitCount;
  text += ' ';
  if (hasAddress) {
    if (addressIsSymbol) text += " " + f.address;
    else if (isNumber(f.address)) text += "@" + f.address;
    else return Command::refuse("Incorrect Address Specification");
  } else {
    text += f.function.empty() ? f.file : f.function + "()";
    text += ':';
    text += f.start;
    if (hasEnd) text += ":" + f.end;
  }
  text += " {" + f.action + "}";
  return bounded(text);
}

Command dataEventCommand(bool watch, std::string_view hitCount, std::string_view variable,
                         std::string_view action) {
  if (std::string e = firstError({checkName(hitCount), checkExpression(variable), checkAction(action)}); !e.empty())
    return Command::refuse(e);
  std::string text = watch ? "dwatch " : "dbreak ";
  text += "/T:A ";
  if (!hitCount.empty()) text += "/C:" + std::string(hitCount);
  text += " " + std::string(variable) + " {" + std::string(action) + "}";
  return bounded(text);
}

std::string suspendCommand(int number) { return "break /s " + std::to_string(number); }

std::string eventItemCommand(int item, int number, bool on) {
  std::string n = std::to_string(number);
  if (item == itemOnOff) return (on ? "break /s " : "break /a ") + n;
  if (item == itemDelete) return "del /e " + n;
  return {};
}

Command lineClickCommand(std::string_view file, int line1, int line2, int keys, bool wHeld) {
  if (std::string e = checkName(file); !e.empty()) return Command::refuse(e);
  std::string f(file);
  keys &= keyShift | keyCtrl;
  if (keys == keyCtrl) return bounded("go " + f + ":" + std::to_string(line2));
  if (keys == keyShift) return bounded("step " + f + ":" + std::to_string(line2));
  return bounded((wHeld ? "watch " : "break ") + f + ":" + std::to_string(std::min(line1, line2)));
}

std::string addressClickCommand(std::uint16_t address, bool wHeld) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%x", address);
  return (wHeld ? "watch @" : "break @") + std::string(hex);
}

std::optional<std::string> sourceKeyCommand(char key, bool running) {
  switch (key) {
    case 'A': case 'a': case 'D': case 'd': case 'R': case 'r': case 'W': case 'w': return "";
    case 'G': case 'g': return "go";
    case 'I': case 'i': if (!running) return "istep"; break;
    case 'O': case 'o': if (!running) return "ostep"; break;
    case 'S': case 's': if (!running) return "step"; break;
    default: break;
  }
  return std::nullopt;
}

std::optional<std::string> disassemblyKeyCommand(char key) {
  switch (key) {
    case 'A': case 'a': case 'B': case 'b': case 'R': case 'r': case 'W': case 'w': return "";
    case 'G': return "tgo";
    case 'g': return "go";
    case 'I': case 'i': case 'S': case 's': return "istep";
    default: return std::nullopt;
  }
}

Command evalCommand(std::string_view prefix, std::string_view expression) {
  if (std::string e = checkExpression(expression); !e.empty()) return Command::refuse(e);
  return bounded(std::string(prefix) + std::string(expression));
}

Command formatEvalCommand(char format, std::string_view expression) {
  if (format == 0) return evalCommand("eval ", expression);
  return evalCommand(std::string("eval /") + format + " ", expression);
}

Command updateCommand(std::string_view expression, std::string_view value) {
  if (std::string e = firstError({checkExpression(expression), checkExpression(value)}); !e.empty())
    return Command::refuse(e);
  return bounded("updat " + std::string(expression) + "=" + std::string(value));
}

std::string answerAfterEquals(std::string_view captured) {
  std::size_t eq = captured.find('=');
  if (eq == std::string_view::npos) return {};
  std::string_view a = captured.substr(eq + 1);
  if (!a.empty() && a.back() == '\n') a.remove_suffix(1);
  if (!a.empty() && a.back() == '\r') a.remove_suffix(1);
  return std::string(a);
}

Command functionItemCommand(int item, std::string_view name, std::uint32_t firstLine) {
  if (std::string e = checkName(name); !e.empty()) return Command::refuse(e);
  std::string n(name);
  switch (item) {
    case 992: return bounded("xref " + n + "()");
    case 993: return bounded("break /e " + n + "()");
    case 994: return bounded("go " + n + "():" + std::to_string(firstLine));
    default: return Command::refuse("No command for item " + std::to_string(item));
  }
}

Command variableItemCommand(int item, std::string_view path) {
  if (std::string e = checkExpression(path); !e.empty()) return Command::refuse(e);
  std::string p(path);
  switch (item) {
    case 996: return bounded("xref " + p);
    case 997: return bounded("eval " + p);
    case 998: return bounded("monit " + p);
    default: return Command::refuse("No command for item " + std::to_string(item));
  }
}

Command dataBreakText(int item, std::string_view fileOfGlobal, std::string_view path) {
  static constexpr const char* kAccess[] = {"/t:a ", "/t:r ", "/t:w "};
  if (item < 1000 || item > 1002) return Command::refuse("No command for item " + std::to_string(item));
  if (std::string e = firstError({checkName(fileOfGlobal), checkExpression(path)}); !e.empty())
    return Command::refuse(e);
  std::string text = kAccess[item - 1000];
  if (!fileOfGlobal.empty()) text += std::string(fileOfGlobal) + ":";
  return bounded(text + std::string(path));
}

}  // namespace kiv::views
