// The decisions and texts of the popups over words and addresses.
#include "kiv/views/model/wordpopup.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "kiv/base/numtext.h"
#include "kiv/core/debugger.h"
#include "kiv/views/model/commands.h"

namespace kiv::views {

// Chooses the popup action for a word from the held keys and builds the popup item labels, box
// texts and dialog position, all from plain arguments and with no window. For a C word or an
// assembler symbol the answer is an item id to run at once, or 0 to open the popup. The tests on
// an object's kind decide which items apply to it. The address boxes share one number format, and
// the update field's text can be read back by the parser here, sign included.
std::optional<VariableAction> variableaction(std::string_view word, bool isfunction, char keyheld, int mousekeys) {
  static constexpr std::array<std::pair<char, const char*>, 3> kHeld = {{
      {'A', "dbreak /T:a "},
      {'R', "dbreak /T:r "},
      {'W', "dbreak /T:w "},
  }};
  // A held letter wins over Shift and Ctrl because it is looked up first. When evalcommand refuses
  // the word the result is none, so the click does nothing instead of falling back to the popup.
  for (const auto& [key, prefix] : kHeld) {
    if (key != keyheld) continue;
    Command c = evalcommand(prefix, word);
    if (!c.ok()) return std::nullopt;
    return VariableAction{c.text, 0};
  }
  bool shift = mousekeys & popshift, ctrl = mousekeys & popctrl;
  if (shift && ctrl) return isfunction ? std::nullopt : std::optional<VariableAction>({{}, popupdate});
  if (shift) return VariableAction{{}, isfunction ? popbrowse : popevaluate};
  if (ctrl) return VariableAction{{}, isfunction ? popinfo : popmonitor};
  return VariableAction{};
}

int symbolaction(int mousekeys) {
  bool shift = mousekeys & popshift, ctrl = mousekeys & popctrl;
  if (shift && ctrl) return popasmshowcode;
  if (shift) return popasmaddressof;
  if (ctrl) return popasmshowdata;
  return 0;
}

bool updatable(bool evaluated, int kind, std::uint32_t type) {
  // Only both top bits together refuse the type: 0x80000000 alone passes, 0xC0000000 does not.
  return evaluated && kind != 0 && (type & 0xC0000000u) != 0xC0000000u && type != 0x48 && type != 0x49;
}

bool inmemory(int kind) { return kind == 1 || kind == 6; }

bool registerheld(int kind) {
  static constexpr int kKinds[] = {4, 5, 7, 13, 15, 22, 23, 24};
  return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

bool islabel(int kind) { return kind == 18 || kind == 19; }

std::string popuplabel(int item, std::string_view word, bool isfunction) {
  std::string w(word);
  switch (item) {
    case popevaluate: return "&Evaluate...  " + w;
    case popmonitor: return "&Monitor...    " + w;
    case popinfo: return "&Info.....     " + w + (isfunction ? "()" : "");
    case popupdate: return "&Update...     " + w;
    case popaccessbreak: return "&Access Break... " + w;
    case popreadbreak: return "&Read Break...    " + w;
    case popwritebreak: return "&Write Break...    " + w;
    default: return w;
  }
}

std::string addressoftext(std::string_view name, std::uint32_t address) {
  return "&" + std::string(name) + " = " + Debugger::hexstrpad(address);
}

char unitletter(int item, int first) {
  static constexpr char kLetters[] = {'b', 'w', 'l'};
  // The ids of a triple must be consecutive, so first + 2 gives 'l'; an offset outside 0 to 2
  // falls back to 'b'.
  int i = item - first;
  return i >= 0 && i < 3 ? kLetters[i] : 'b';
}

std::string memoryvaluetext(std::string_view name, int item, std::uint32_t value) {
  int first = item >= popasmmonitorbyte && item <= popasmmonitorlong ? popasmmonitorbyte
              : item >= popasmupdatebyte && item <= popasmupdatelong ? popasmupdatebyte
                                                                     : popasmbyte;
  return "[" + std::string(name) + "]." + unitletter(item, first) + " = " + Debugger::hexstrpad(value);
}

std::string updatefieldtext(std::int32_t value) {
  char buf[16];
  // Negating as unsigned keeps the lowest value defined: -2147483648 becomes 0x80000000 and prints
  // as "-0x80000000".
  std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  std::snprintf(buf, sizeof buf, "%s0x%x", value < 0 ? "-" : "", static_cast<unsigned>(magnitude));
  return buf;
}

std::optional<std::int32_t> fieldnumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // The whole text is the number, and a number past 32 bits is refused rather than wrapped.
  CNumber number = readcnumber(text);
  if (number.digits == 0 || number.used != text.size() || number.overflow) return std::nullopt;
  // The sign is applied modulo 2^32, so "0xFFFFFFFF" and "-1" both give -1.
  return static_cast<std::int32_t>(negative ? 0u - number.value : number.value);
}

DialogPlace updatedialogplace(int pointx, int pointy, int frameleft, int frametop, int width, int height,
                              int screenwidth, int screenheight) {
  int x = pointx - frameleft, y = pointy - frametop + 18;
  // The lower bound is applied last, so a dialog wider than the screen starts at 0. With a screen
  // of 1024 and a width of 300, x is at most 719.
  x = std::max(0, std::min(x, screenwidth - 5 - width));
  y = std::max(0, std::min(y, screenheight - 5 - height));
  return {x, y};
}

}  // namespace kiv::views
