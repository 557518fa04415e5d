// Argument reading shared by the test tools kivdis and kivstep.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "kiv/base/numtext.h"

namespace kiv::tools {

// Reads a whole argument as a number in the debugger's syntax; false when text is left.
inline bool number(std::string_view text, std::int32_t& value) {
  return !text.empty() && buftol(text, value, 1) == text.size();
}

inline int usage(const char* text) {
  std::fprintf(stderr, "usage: %s\n", text);
  return 2;
}

}  // namespace kiv::tools
