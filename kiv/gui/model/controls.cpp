// The edit classes' typing rules and the caption mnemonic.
#include "kiv/gui/model/controls.h"

#include <cctype>
#include <cstring>

namespace kiv::shell {

namespace {

// Decides what an edit class does with a typed character and which letter of a caption is its
// mnemonic. editclass() finds a row of this table and typedchar() applies it. mnemonicof() parses
// one caption, and sharedmnemonic() runs it over a menu's texts.
constexpr EditClass kEditClasses[] = {
    {"GENEDIT", "xX%$", true, false},
    {"HEXEDIT", "xX", true, false},
    {"MASKEDIT", "xX?", true, false},
    {"NUMEDIT", "", false, false},
    {"READEDIT", "", false, true},
};

}  // namespace

std::span<const EditClass> editclasses() { return kEditClasses; }

const EditClass* editclass(std::string_view name) {
  for (const EditClass& c : kEditClasses)
    if (name == c.name) return &c;
  return nullptr;
}

Typed typedchar(const EditClass& c, unsigned char ch) {
  if (c.readonly) return Typed::swallow;
  // Backspace arrives as a character (8), so even NUMEDIT must let control characters through.
  if (std::iscntrl(ch)) return Typed::pass;
  if (c.hexdigits ? std::isxdigit(ch) : std::isdigit(ch)) return Typed::pass;
  if (ch != 0 && std::strchr(c.extra, ch)) return Typed::pass;
  return Typed::refuse;
}

Mnemonic mnemonicof(std::string_view caption) {
  Mnemonic m;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        m.text += '&';
        ++i;
        continue;
      }
      // The index counts in the output: "L&oad" gives "Load" and 1. A trailing '&' marks nothing,
      // so the index always has a character.
      if (i + 1 < caption.size() && m.underline < 0) m.underline = static_cast<int>(m.text.size());
      continue;
    }
    m.text += caption[i];
  }
  return m;
}

std::optional<std::size_t> sharedmnemonic(std::span<const std::string> texts, char key) {
  auto lower = [](char ch) { return static_cast<char>(std::tolower(static_cast<unsigned char>(ch))); };
  std::optional<std::size_t> best;
  int bestat = 0, sharing = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    Mnemonic m = mnemonicof(texts[i]);
    if (m.underline < 0 || lower(m.text[static_cast<std::size_t>(m.underline)]) != lower(key)) continue;
    ++sharing;
    // Strictly less, so a tie keeps the earlier item.
    if (!best || m.underline < bestat) {
      best = i;
      bestat = m.underline;
    }
  }
  if (sharing < 2) return std::nullopt;
  return best;
}

}  // namespace kiv::shell
