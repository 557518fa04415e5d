// Function-key bindings: key texts, menu suffixes, the settings value form and the
// dialog's command list.
#include "kiv/gui/model/keybind.h"

#include "kiv/gui/model/settings.h"

namespace kiv::shell {

namespace {

constexpr char kSection[] = "KeyBindings";
constexpr int kHelpOnKiv = 13001;

// Reads "%d" as the C library does: blanks, a sign, decimal digits. Advances `s`.
bool readDecimal(std::string_view& s, int& value) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  std::size_t digits = i;
  long long v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    if (v < 100000000000LL) v = v * 10 + (s[i] - '0');
    ++i;
  }
  if (i == digits) return false;
  value = static_cast<int>(negative ? -v : v);
  s.remove_prefix(i);
  return true;
}

}  // namespace

std::string keyName(int key) { return "<F" + std::to_string(key + 1) + ">"; }

std::string keyText(int key, int modifiers) {
  std::string text;
  if (modifiers & 1) text += "<Shift>";
  if (modifiers & 2) text += "<Ctrl>";
  return text + keyName(key);
}

std::string withoutKeySuffix(std::string_view itemText) {
  return std::string(itemText.substr(0, itemText.find('\b')));
}

std::string withKeySuffix(std::string_view itemText, std::string_view key) {
  std::size_t bs = itemText.find('\b');
  std::string text = bs == std::string_view::npos ? std::string(itemText) + " \b"
                                                  : std::string(itemText.substr(0, bs + 1));
  text += key;
  return text.substr(0, kMenuTextMax);
}

KeyBindings::KeyBindings() {
  bound_[0][0] = kHelpOnKiv;
  shown_ = bound_;
}

int KeyBindings::commandForKey(int virtualKey, int modifiers) const {
  int key = virtualKey - kFirstFunctionKeyCode;
  if (key < 0 || key >= kFunctionKeys || modifiers < 0 || modifiers >= kModifierStates) return 0;
  return bound_[key][modifiers];
}

std::optional<std::string> KeyBindings::nameOf(int command) const {
  static constexpr int kOrder[] = {0, 2, 1, 3};
  for (int key = 0; key < kFunctionKeys; ++key)
    for (int m : kOrder)
      if (bound_[key][m] == command) return keyText(key, m);
  return std::nullopt;
}

// value = number "," number "," number "," number
void KeyBindings::load(const Profile& p) {
  for (int key = 0; key < kFunctionKeys; ++key) {
    std::string value = p.get(kSection, keyName(key), "", kKeyBindingText);
    if (value.empty()) continue;
    std::string_view s = value;
    for (int m = 0; m < kModifierStates; ++m) {
      if (m > 0) {
        if (s.empty() || s.front() != ',') break;
        s.remove_prefix(1);
      }
      if (!readDecimal(s, bound_[key][m])) break;
    }
  }
}

bool KeyBindings::save(Profile& p) const {
  bool ok = true;
  for (int key = 0; key < kFunctionKeys; ++key) {
    const auto& b = bound_[key];
    ok &= p.set(kSection, keyName(key),
                std::to_string(b[0]) + "," + std::to_string(b[1]) + "," + std::to_string(b[2]) +
                    "," + std::to_string(b[3]));
  }
  return ok;
}

std::vector<MenuTextChange> KeyBindings::menuTextChanges() {
  std::vector<MenuTextChange> changes;
  for (int key = 0; key < kFunctionKeys; ++key) {
    for (int m = 0; m < kModifierStates; ++m) {
      int now = bound_[key][m], was = shown_[key][m];
      if (now == was) continue;
      if (now != 0)
        changes.push_back({now, keyText(key, m)});
      else
        changes.push_back({was, {}});
      shown_[key][m] = now;
    }
  }
  return changes;
}

const BindableCommand kBindableCommands[64] = {
    {130, "Application Map"},
    {621, "Browse Breakpoints"},
    {640, "Browse Files in Program"},
    {650, "Browse Functions in Program"},
    {360, "Browse Memory (Code or Data)"},
    {625, "Browse Sources"},
    {414, "Change Color for Active Breakpoints"},
    {415, "Change Color for Suspended Breakpoints"},
    {412, "Change Color for Assembler Highlight"},
    {413, "Change Color for Current Machine Instruction"},
    {416, "Change Color for Memory Highlight"},
    {411, "Change Color for Currrent C Instruction"},
    {421, "Change Color for C Comments"},
    {417, "Change Color for C Keywords"},
    {420, "Change Color for C Library Functions"},
    {422, "Change Color for Mnemonics (disassembly)"},
    {423, "Change Color for Preprocessor Directives"},
    {407, "Change all Fonts"},
    {409, "Change Font for Browser Windows"},
    {406, "Change Font for Command Window"},
    {402, "Change Font for disassembly Window"},
    {408, "Change Font for memory Windows"},
    {404, "Change Font for Monitor Window"},
    {403, "Change Font for Register Window"},
    {401, "Change Font for Source Windows"},
    {405, "Change Font for Stack Window"},
    {804, "Create a Complex Breakpoint"},
    {360, "Create Memory Window"},
    {620, "Display Source for Seclected File"},
    {622, "Display Source for Selected Function"},
    {117, "Exit Kiv"},
    {201, "Go. Resume Execution"},
    {212, "Go To Function Entry"},
    {202, "Go Until a Condition is Met"},
    {208, "Go from Reset"},
    {13001, "Help on KIV Usage"},
    {13002, "Help on C Language"},
    {13003, "Help on C Library"},
    {101, "Load File"},
    {103, "Load Program and Start Execution"},
    {133, "Load Layout"},
    {131, "Load Session"},
    {440, "Modify Path for Source Files"},
    {146, "Reload Segment"},
    {209, "Reset Target"},
    {107, "Restart"},
    {134, "Save Layout"},
    {132, "Save Session"},
    {1010, "Select File Performance Anlysis"},
    {1014, "Show Chronology Function Wise"},
    {1001, "Show Performance Analysis"},
    {630, "Show Variables in Current Function"},
    {631, "Show Variables in Current File"},
    {632, "Show all Variables"},
    {382, "Show Variables in Brief Format"},
    {384, "Show Variables in Expanded Format"},
    {633, "Show Variables with Storage Class and Type"},
    {634, "Show Variables with Storage Class, Type and Value"},
    {635, "Show Variables with Storage Class, Type, Address and Value"},
    {203, "Step one C Instruction"},
    {204, "Step one Machine Instruction"},
    {205, "Step Over a C Function Call"},
    {206, "Step Until a Condition is Met"},
    {1002, "Zero Performance Analysis Data"},
};

}  // namespace kiv::shell
