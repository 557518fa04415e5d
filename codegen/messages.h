// The code generator's messages, raised by name. Diagnostics are "#error" lines (diag.cpp);
// the file and usage messages of the pass driver are plain lines on the error stream.
#pragma once

#include <string_view>

namespace cg05 {

enum class CgMsg : int {
  badfile,
  badflags,
  badversion,
  badconfig,
  badinterrupt,
  unknownspace,
  redefinedspace,
  unknownmodifier,
  sectiontoolong,
  sectionconflict,
  badindirect,
  callinterrupt,
  badbuiltin,
  manybuiltinargs,
  badbuiltinarg,
  panic,
  realrange,
  indirectrecursion,
  failedparse,
  toocomplex,
};

// Plain lines of the pass driver, each with one "%s".
enum class CgLine : int {
  missinginput,
  cantopen,
  cantcreate,
  cantcreateerr,
  erroutput,
  overwrites,
  errorsreported,
  cantwrite,
};

std::string_view msgtext(CgMsg message);
std::string_view linetext(CgLine line);

}  // namespace cg05
