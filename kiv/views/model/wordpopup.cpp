// The decisions and texts of the popups over words and addresses.
#include "kiv/views/model/wordpopup.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "kiv/base/numtext.h"
#include "kiv/core/debugger.h"
#include "kiv/views/model/commands.h"

namespace kiv::views {

std::optional<VariableAction> variableAction(std::string_view word, bool isFunction, char keyHeld, int mouseKeys) {
  static constexpr std::array<std::pair<char, const char*>, 3> kHeld = {{
      {'A', "dbreak /T:a "},
      {'R', "dbreak /T:r "},
      {'W', "dbreak /T:w "},
  }};
  for (const auto& [key, prefix] : kHeld) {
    if (key != keyHeld) continue;
    Command c = evalCommand(prefix, word);
    if (!c.ok()) return std::nullopt;
    return VariableAction{c.text, 0};
  }
  bool shift = mouseKeys & popShift, ctrl = mouseKeys & popCtrl;
  if (shift && ctrl) return isFunction ? std::nullopt : std::optional<VariableAction>({{}, popUpdate});
  if (shift) return VariableAction{{}, isFunction ? popBrowse : popEvaluate};
  if (ctrl) return VariableAction{{}, isFunction ? popInfo : popMonitor};
  return VariableAction{};
}

int symbolAction(int mouseKeys) {
  bool shift = mouseKeys & popShift, ctrl = mouseKeys & popCtrl;
  if (shift && ctrl) return popAsmShowCode;
  if (shift) return popAsmAddressOf;
  if (ctrl) return popAsmShowData;
  return 0;
}

bool updatable(bool evaluated, int kind, std::uint32_t type) {
  return evaluated && kind != 0 && (type & 0xC0000000u) != 0xC0000000u && type != 0x48 && type != 0x49;
}

bool inMemory(int kind) { return kind == 1 || kind == 6; }

bool registerHeld(int kind) {
  static constexpr int kKinds[] = {4, 5, 7, 13, 15, 22, 23, 24};
  return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

bool isLabel(int kind) { return kind == 18 || kind == 19; }

std::string popupLabel(int item, std::string_view word, bool isFunction) {
  std::string w(word);
  switch (item) {
    case popEvaluate: return "&Evaluate...  " + w;
    case popMonitor: return "&Monitor...    " + w;
    case popInfo: return "&Info.....     " + w + (isFunction ? "()" : "");
    case popUpdate: return "&Update...     " + w;
    case popAccessBreak: return "&Access Break... " + w;
    case popReadBreak: return "&Read Break...    " + w;
    case popWriteBreak: return "&Write Break...    " + w;
    default: return w;
  }
}

std::string addressOfText(std::string_view name, std::uint32_t address) {
  return "&" + std::string(name) + " = " + Debugger::hexstrpad(address);
}

char unitLetter(int item, int first) {
  static constexpr char kLetters[] = {'b', 'w', 'l'};
  int i = item - first;
  return i >= 0 && i < 3 ? kLetters[i] : 'b';
}

std::string memoryValueText(std::string_view name, int item, std::uint32_t value) {
  int first = item >= popAsmMonitorByte && item <= popAsmMonitorLong ? popAsmMonitorByte
              : item >= popAsmUpdateByte && item <= popAsmUpdateLong ? popAsmUpdateByte
                                                                     : popAsmByte;
  return "[" + std::string(name) + "]." + unitLetter(item, first) + " = " + Debugger::hexstrpad(value);
}

std::string updateFieldText(std::int32_t value) {
  char buf[16];
  std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  std::snprintf(buf, sizeof buf, "%s0x%x", value < 0 ? "-" : "", static_cast<unsigned>(magnitude));
  return buf;
}

std::optional<std::int32_t> fieldNumber(std::string_view text) {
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
  return static_cast<std::int32_t>(negative ? 0u - number.value : number.value);
}

DialogPlace updateDialogPlace(int pointX, int pointY, int frameLeft, int frameTop, int width, int height,
                              int screenWidth, int screenHeight) {
  int x = pointX - frameLeft, y = pointY - frameTop + 18;
  x = std::max(0, std::min(x, screenWidth - 5 - width));
  y = std::max(0, std::min(y, screenHeight - 5 - height));
  return {x, y};
}

}  // namespace kiv::views
