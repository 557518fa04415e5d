// Function-key bindings: F1 to F12, alone or with Shift, Ctrl or both, each bound to a
// frame menu command; their key texts, the suffix that shows a binding in the menu, the
// [KeyBindings] value form, and the list of commands the Key Binding dialog offers.
//
// Two tables of the same shape are kept: the bindings, and the bindings as the menu texts
// show them now. The Windows layer asks for the menu text changes that bring the menu up to
// date (menutextchanges) and applies them to its menu; Cancel in the dialog restores the
// bindings from the shown table. Nothing here touches a window.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/shared/profile.h"
#include "kiv/res/resource.h"

namespace kiv::shell {

inline constexpr int kFunctionKeys = 12;
inline constexpr int kModifierStates = 4;  // plain, Shift, Ctrl, Shift+Ctrl: shift + 2 x ctrl
inline constexpr int kFirstFunctionKeyCode = 112;  // the virtual-key code of F1
// Menu item texts are handled in a 60-character buffer.
inline constexpr std::size_t kMenuTextMax = 59;

// "<F1>" ... "<F12>" for key 0 ... 11.
std::string keyname(int key);
// ["<Shift>"] ["<Ctrl>"] and the key name.
std::string keytext(int key, int modifiers);
inline int modifierstate(bool shift, bool ctrl) { return (shift ? 1 : 0) + (ctrl ? 2 : 0); }

// A menu item's text with a key suffix: the label, a blank, a backspace and the key text.
// An existing suffix (after a backspace) is replaced. Cut to kMenuTextMax characters.
std::string withkeysuffix(std::string_view itemtext, std::string_view key);
// The text cut at its backspace.
std::string withoutkeysuffix(std::string_view itemtext);

struct MenuTextChange {
  int command;
  std::string key;  // the key text to show, empty to remove the suffix
  bool operator==(const MenuTextChange&) const = default;
};

class KeyBindings {
 public:
  using Table = std::array<std::array<int, kModifierStates>, kFunctionKeys>;
  KeyBindings();  // the built-in bindings: F1 = 13001, shown as they are

  int binding(int key, int modifiers) const { return bound_[key][modifiers]; }
  void set(int key, int modifiers, int command) { bound_[key][modifiers] = command; }
  // The command of a virtual-key code (112-123) in a modifier state, or 0.
  int commandforkey(int virtualkey, int modifiers) const;
  // The key text of the first key bound to `command`, keys F1 to F12, modifiers in the
  // order plain, Ctrl, Shift, Shift+Ctrl; nothing when unbound.
  std::optional<std::string> nameof(int command) const;

  // [KeyBindings]: each key's four commands "%d,%d,%d,%d"; a missing or empty entry keeps
  // the built-in bindings; an entry that is not four numbers fills those it can read.
  void load(const Profile& p);
  bool save(Profile& p) const;

  // The menu texts to change so the menu shows the bindings; the shown table then matches.
  std::vector<MenuTextChange> menutextchanges();
  // Cancel in the dialog: the bindings as the menu shows them.
  void restoreshown() { bound_ = shown_; }

 private:
  Table bound_{};
  Table shown_{};
};

// The commands the Key Binding dialog lists, in its order.
struct BindableCommand {
  int command;
  const char* text;
};
extern const BindableCommand kBindableCommands[64];

}  // namespace kiv::shell
