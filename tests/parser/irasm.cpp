// irasm: turns the text of irdump back into an intermediate file (a test tool).
// Usage: irasm input.txt output
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "parser/ir/irformat.h"
#include "support/process.h"

// Reads the whole text, assembles it in memory and only then opens the output, so a refused text
// leaves an existing file untouched. Status 2 means bad arguments or an input that cannot be
// opened, 1 a refused text or a failed write.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: irasm text output\n", stderr);
    return 2;
  }
  if (support::samefile(argv[1], argv[2])) {
    std::fprintf(stderr, "irasm: output %s would overwrite the input\n", argv[2]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "irasm: cannot open %s\n", argv[1]);
    return 2;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string bytes, error;
  if (!ir::assemble(text, bytes, error)) {
    std::fprintf(stderr, "irasm: %s\n", error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write failure still shows in the test below.
  out.close();
  if (!out) {
    std::fprintf(stderr, "irasm: cannot write %s\n", argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
