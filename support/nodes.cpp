// Linked records of the tools and big-endian words of the object file.
#include "support/nodes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace support {

void* allocnode(std::size_t size, void* link) {
  void* block = std::malloc(std::max(size, sizeof(void*)));
  if (!block) throw std::bad_alloc();  // runguarded reports "no memory" and ends with 1
  std::memcpy(block, &link, sizeof link);
  return block;
}

void* freenode(void* block, void* link) {
  std::free(block);
  return link;
}

void tobigendian(std::span<std::uint32_t> words) {
  for (auto& word : words) {
    unsigned char bytes[4] = {static_cast<unsigned char>(word >> 24), static_cast<unsigned char>(word >> 16),
                              static_cast<unsigned char>(word >> 8), static_cast<unsigned char>(word)};
    std::memcpy(&word, bytes, 4);
  }
}

}  // namespace support
