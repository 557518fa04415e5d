// cpexpr: test tool that prints the folded trees of expression statements after file-scope
// declarations, with the diagnostics each gave. Usage: cpexpr [options] declarations statements
// (each statement ended by ';'); options are those of the expression harness (-sa, -w2, ...).
#include <cstdio>
#include <string>
#include <vector>

#include "tests/parser/exprshow.h"

int main(int argc, char** argv) {
  std::vector<std::string> options, words;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    if (word.size() > 1 && word[0] == '-' && word.find_first_of(" ;") == std::string::npos) options.push_back(word);
    else words.push_back(word);
  }
  if (words.size() != 2) {
    std::fputs("usage: cpexpr [options] declarations statements\n", stderr);
    return 1;
  }
  std::fputs(cptest::showexpr(words[0], words[1], options).c_str(), stdout);
  return 0;
}
