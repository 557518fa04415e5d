// objdump05: prints an object file as text (header, sections with data and decoded
// relocation entries, symbols, debug records). A test tool for golden files.
#include <cstdio>

#include "asm/objtext.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: objdump05 file\n", stderr);
    return 1;
  }
  std::string text;
  bool ok = objfile::describefile(argv[1], text);
  std::fputs(text.c_str(), ok ? stdout : stderr);
  return ok ? 0 : 1;
}
