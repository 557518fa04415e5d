// Function-key bindings: key texts, menu suffixes, the settings value form and the
// dialog's command list.
#include "kiv/gui/model/keybind.h"

#include "kiv/shared/settings.h"

namespace kiv::shell {

namespace {

// Keeps the command bound to each function key and turns bindings into key texts, menu suffixes
// and saved values. load() and set() change only bound_; menutextchanges() compares it with
// shown_, reports the differences and brings shown_ level. That call is therefore the point of no
// return for a Cancel, since restoreshown() copies shown_ back.
constexpr char kSection[] = "KeyBindings";

// Reads "%d" as the C library does: blanks, a sign, decimal digits. Advances `s`.
bool readdecimal(std::string_view& s, int& value) {
  // Works on an index, so a failed read leaves `s` and `value` untouched; load() relies on this to
  // keep the earlier binding.
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  std::size_t digits = i;
  long long v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    // Further digits are dropped once the value is this large, so it cannot overflow, but they are
    // still consumed so that the following comma is found.
    if (v < 100000000000LL) v = v * 10 + (s[i] - '0');
    ++i;
  }
  // A sign without digits also counts as no number.
  if (i == digits) return false;
  value = static_cast<int>(negative ? -v : v);
  s.remove_prefix(i);
  return true;
}

}  // namespace

std::string keyname(int key) { return "<F" + std::to_string(key + 1) + ">"; }

std::string keytext(int key, int modifiers) {
  // Shift comes before Ctrl: key 4 with modifiers 3 gives "<Shift><Ctrl><F5>".
  std::string text;
  if (modifiers & 1) text += "<Shift>";
  if (modifiers & 2) text += "<Ctrl>";
  return text + keyname(key);
}

std::string withoutkeysuffix(std::string_view itemtext) {
  // Without a backspace, find() gives npos and substr() returns the whole text.
  return std::string(itemtext.substr(0, itemtext.find('\b')));
}

std::string withkeysuffix(std::string_view itemtext, std::string_view key) {
  std::size_t bs = itemtext.find('\b');
  // "&Go" with "<F5>" becomes "&Go \b<F5>". With "<F6>" after that, the text is kept up to and
  // including the backspace, so no second blank is added.
  std::string text = bs == std::string_view::npos ? std::string(itemtext) + " \b"
                                                  : std::string(itemtext.substr(0, bs + 1));
  text += key;
  // The cut is at the end, so an overlong label costs the key text first.
  return text.substr(0, kMenuTextMax);
}

KeyBindings::KeyBindings() {
  // All other entries stay 0, which means unbound.
  bound_[0][0] = CM_HELPKIV;
  // With both tables equal, menutextchanges() reports nothing for F1 until its binding changes.
  shown_ = bound_;
}

int KeyBindings::commandforkey(int virtualkey, int modifiers) const {
  int key = virtualkey - kFirstFunctionKeyCode;
  // Both indexes are checked before the table is read. Code 116 gives key 4, which is F5; 0 also
  // stands for an unbound key.
  if (key < 0 || key >= kFunctionKeys || modifiers < 0 || modifiers >= kModifierStates) return 0;
  return bound_[key][modifiers];
}

std::optional<std::string> KeyBindings::nameof(int command) const {
  // Index 2 is Ctrl and 1 is Shift, so a command on both is shown with Ctrl.
  static constexpr int kOrder[] = {0, 2, 1, 3};
  for (int key = 0; key < kFunctionKeys; ++key)
    for (int m : kOrder)
      if (bound_[key][m] == command) return keytext(key, m);
  return std::nullopt;
}

// value = number "," number "," number "," number
void KeyBindings::load(const Profile& p) {
  for (int key = 0; key < kFunctionKeys; ++key) {
    std::string value = p.get(kSection, keyname(key), "", kKeyBindingText);
    if (value.empty()) continue;
    std::string_view s = value;
    // Reading stops at the first fault and the remaining states keep their values: "13001,0" sets
    // plain and Shift only.
    for (int m = 0; m < kModifierStates; ++m) {
      if (m > 0) {
        if (s.empty() || s.front() != ',') break;
        s.remove_prefix(1);
      }
      if (!readdecimal(s, bound_[key][m])) break;
    }
  }
}

bool KeyBindings::save(Profile& p) const {
  Profile::Batch batch(p);
  bool ok = true;
  for (int key = 0; key < kFunctionKeys; ++key) {
    const auto& b = bound_[key];
    // `&=` evaluates set() each time, so one failed key does not keep the later ones from being
    // written.
    ok &= p.set(kSection, keyname(key),
                std::to_string(b[0]) + "," + std::to_string(b[1]) + "," + std::to_string(b[2]) +
                    "," + std::to_string(b[3]));
  }
  // commit() stands first so that an earlier failure cannot short-circuit it.
  return batch.commit() && ok;
}

// Not a plain query: a second call straight after returns an empty list, so the caller has to
// apply the changes it receives.
std::vector<MenuTextChange> KeyBindings::menutextchanges() {
  std::vector<MenuTextChange> changes;
  for (int key = 0; key < kFunctionKeys; ++key) {
    for (int m = 0; m < kModifierStates; ++m) {
      int now = bound_[key][m], was = shown_[key][m];
      if (now == was) continue;
      if (now != 0)
        changes.push_back({now, keytext(key, m)});
      else
        changes.push_back({was, {}});
      shown_[key][m] = now;
    }
  }
  return changes;
}

// CM_MEMORY stands here under two texts, so a command does not identify a single row.
const BindableCommand kBindableCommands[64] = {
    {CM_APPMAP, "Application Map"},
    {CM_BROWSEEVENTS, "Browse Breakpoints"},
    {CM_FILELIST, "Browse Files in Program"},
    {CM_FUNCTIONLIST, "Browse Functions in Program"},
    {CM_MEMORY, "Browse Memory (Code or Data)"},
    {CM_ANYSOURCE, "Browse Sources"},
    {CM_COLORACTIVE, "Change Color for Active Breakpoints"},
    {CM_COLORSUSPENDED, "Change Color for Suspended Breakpoints"},
    {CM_COLORDISASSEMBLY, "Change Color for Assembler Highlight"},
    {CM_COLORINSTRUCTION, "Change Color for Current Machine Instruction"},
    {CM_COLORMEMORY, "Change Color for Memory Highlight"},
    {CM_COLORSOURCE, "Change Color for Currrent C Instruction"},
    {CM_COLORCOMMENTS, "Change Color for C Comments"},
    {CM_COLORKEYWORD, "Change Color for C Keywords"},
    {CM_COLORLIBRARY, "Change Color for C Library Functions"},
    {CM_COLORMNEMONICS, "Change Color for Mnemonics (disassembly)"},
    {CM_COLORPREPROCESSOR, "Change Color for Preprocessor Directives"},
    {CM_FONTALL, "Change all Fonts"},
    {CM_FONTBROWSER, "Change Font for Browser Windows"},
    {CM_FONTCOMMANDS, "Change Font for Command Window"},
    {CM_FONTDISASSEMBLY, "Change Font for disassembly Window"},
    {CM_FONTMEMORY, "Change Font for memory Windows"},
    {CM_FONTMONITORS, "Change Font for Monitor Window"},
    {CM_FONTREGISTERS, "Change Font for Register Window"},
    {CM_FONTSOURCE, "Change Font for Source Windows"},
    {CM_FONTSTACK, "Change Font for Stack Window"},
    {CM_COMPLEXEVENT, "Create a Complex Breakpoint"},
    {CM_MEMORY, "Create Memory Window"},
    {CM_BROWSEFILE, "Display Source for Seclected File"},
    {CM_BROWSEFUNCTION, "Display Source for Selected Function"},
    {CM_EXIT, "Exit Kiv"},
    {CM_GO, "Go. Resume Execution"},
    {CM_GOTOFUNCTIONENTRY, "Go To Function Entry"},
    {CM_GOTILL, "Go Until a Condition is Met"},
    {CM_GOFROMRESET, "Go from Reset"},
    {CM_HELPKIV, "Help on KIV Usage"},
    {CM_HELPC, "Help on C Language"},
    {CM_HELPCLIB, "Help on C Library"},
    {CM_LOAD, "Load File"},
    {CM_LOADSTART, "Load Program and Start Execution"},
    {CM_LOADLAYOUT, "Load Layout"},
    {CM_LOADSESSION, "Load Session"},
    {CM_PATH, "Modify Path for Source Files"},
    {CM_RELOADSEGMENT, "Reload Segment"},
    {CM_RESET, "Reset Target"},
    {CM_RESTART, "Restart"},
    {CM_SAVELAYOUT, "Save Layout"},
    {CM_SAVESESSION, "Save Session"},
    {CM_PERFSELECTFILE, "Select File Performance Anlysis"},
    {CM_CHRONOLOGY, "Show Chronology Function Wise"},
    {CM_PERFSHOW, "Show Performance Analysis"},
    {CM_VARSFUNCTION, "Show Variables in Current Function"},
    {CM_VARSFILE, "Show Variables in Current File"},
    {CM_VARSGLOBAL, "Show all Variables"},
    {CM_FUNCVARS382, "Show Variables in Brief Format"},
    {CM_FUNCVARS384, "Show Variables in Expanded Format"},
    {CM_VARFORMATBRIEF, "Show Variables with Storage Class and Type"},
    {CM_VARFORMATSTANDARD, "Show Variables with Storage Class, Type and Value"},
    {CM_VARFORMATFULL, "Show Variables with Storage Class, Type, Address and Value"},
    {CM_STEP, "Step one C Instruction"},
    {CM_STEPINSTRUCTION, "Step one Machine Instruction"},
    {CM_STEPOVER, "Step Over a C Function Call"},
    {CM_STEPUNTIL, "Step Until a Condition is Met"},
    {CM_PERFZERO, "Zero Performance Analysis Data"},
};

}  // namespace kiv::shell
