// The optimizer's fatal messages, raised by name: the program name, ": ", the text and its
// argument on the error stream, and exit status 1.
#pragma once

#include <string_view>

namespace co05 {

struct OptContext;

enum class OptMsg : int {
  cantopen,
  cantcreate,
  badbranchlabel,
  linetoolong,
  badcharacter,
  overwrites,
  cantwrite,
  cantopentable,
  cantread,
};

[[noreturn]] void fatal(OptContext& ctx, OptMsg message, std::string_view argument);
// The same line without ending the run.
void warning(OptContext& ctx, OptMsg message, std::string_view argument);

}  // namespace co05
