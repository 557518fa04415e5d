// Line reading and the fatal exit.
#include "kiv/base/textio.h"

#include <cstdlib>

namespace kiv {

void fatalexit(const char* text1, const char* text2) {
  std::fputs(kProgramName, stderr);
  std::fputs(": ", stderr);
  if (text1) std::fputs(text1, stderr);
  if (text2) std::fputs(text2, stderr);
  std::fputs("\n", stderr);
  // Open C streams are flushed, but destructors of local objects in the callers do not run.
  std::exit(1);
}

std::size_t getl(std::FILE* stream, char* buf, std::size_t n) {
  if (!stream) fatalexit(kProgramName, "getl error");
  std::size_t count = 0;
  // A longer line comes in pieces: with n = 4, "abcdef" gives "abcd", then "ef" with its newline.
  while (count < n) {
    int ch = std::fgetc(stream);
    if (ch == EOF) break;
    buf[count++] = static_cast<char>(ch);
    if (ch == '\n') break;
  }
  return count;
}

}  // namespace kiv
