// A temporary file for a parser harness's diagnostics, removed when it is closed.
//
// The Windows C library's tmpfile names its files by a counter that every process starts
// alike, all in one folder: test programs running side by side meet each other's names, and a
// call fails where the next name would do. A few more calls find a free one.
#pragma once

#include <cstdio>

namespace testing_support {

inline std::FILE* scratchfile() {
  for (int tries = 0; tries < 100; ++tries)
    if (std::FILE* f = std::tmpfile()) return f;
  return nullptr;
}

}  // namespace testing_support
