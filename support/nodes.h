// Linked records and byte order.
//
// A linked record is a block whose first word links to the next record of its list. One
// allocator makes records and stops the tool with "no memory" when memory runs out; one free
// routine frees a record and returns its link, so a list is freed in one loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace support {

// A record of max(size, sizeof(void*)) bytes whose first word is `link`; never null.
void* allocnode(std::size_t size, void* link);
// Frees the record and returns `link`.
void* freenode(void* block, void* link);

// Rewrites 32-bit words in place so that each is stored most significant byte first.
void tobigendian(std::span<std::uint32_t> words);

}  // namespace support
