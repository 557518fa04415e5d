// cptokens: test tool that prints the preprocessing tokens (-p) or the parser tokens (the
// default) of a C file with their positions. Further words are cp05 options (-sa, -c99, -u).
#include <cstdio>
#include <string>
#include <vector>

#include "support/options.h"
#include "tests/parser/tokendump.h"

int main(int argc, char** argv) {
  bool parser = true;
  std::vector<std::string> options;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    if (word == "-p") parser = false;
    else if (word[0] == '-') options.push_back(word);
    else file = word;
  }
  if (file.empty()) {
    std::fputs("usage: cptokens [-p] [-sa] [-c99] [-u] file\n", stderr);
    return 1;
  }
  support::setprogname("cp05");
  std::fputs(cptest::dumptokens(file, parser, options).c_str(), stdout);
  return 0;
}
