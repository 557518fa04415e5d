// ca05: the 68HC05 macro-assembler.
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "asm/ca05.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // The assembler's tables grow by doubling: large blocks kept on the heap are reused by the
  // next growth instead of each being mapped afresh and faulted in page by page.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
  ca05::RunEnvironment env;
  env.prepareheap = true;
  return ca05::runca05(std::vector<std::string>(argv, argv + argc), env);
}
