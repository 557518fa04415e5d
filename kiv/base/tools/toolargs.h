// Argument reading and the output check shared by the test tools kivdis, kivstep and kivcore.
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

// Reads a whole argument as a target address, 0 to 0xFFFF.
inline bool address(std::string_view text, std::int32_t& value) {
  return number(text, value) && value >= 0 && value <= 0xFFFF;
}

// Flushes standard output; false, with a message under the tool's name, when anything written
// there was lost (a full disk, a closed pipe).
inline bool flushout(const char* tool) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  std::fprintf(stderr, "%s: cannot write standard output\n", tool);
  return false;
}

inline int usage(const char* text) {
  std::fprintf(stderr, "usage: %s\n", text);
  return 2;
}

}  // namespace kiv::tools
