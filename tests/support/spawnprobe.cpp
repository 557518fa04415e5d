// Child program of the spawn tests: writes its arguments, one per line, to the file named by
// its first argument and exits with the status given as its second.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) return 99;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 98;
  for (int i = 3; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
  std::fclose(out);
  return std::atoi(argv[2]);
}
