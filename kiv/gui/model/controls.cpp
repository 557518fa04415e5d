// The edit classes' typing rules and the caption mnemonic.
#include "kiv/gui/model/controls.h"

#include <cctype>
#include <cstring>

namespace kiv::shell {

namespace {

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
      if (i + 1 < caption.size() && m.underline < 0) m.underline = static_cast<int>(m.text.size());
      continue;
    }
    m.text += caption[i];
  }
  return m;
}

}  // namespace kiv::shell
