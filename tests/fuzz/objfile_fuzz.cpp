// Fuzz target: arbitrary bytes through the object file reader and its text printer, and a
// round trip of whatever it accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "objfile/objfile.h"
#include "objfile/objtext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto object = objfile::decodeobject(std::span(data, size), error);
  if (!object) return 0;
  objfile::describeobject(*object);
  auto bytes = objfile::encodeobject(*object);
  auto again = objfile::decodeobject(bytes, error);
  if (!again || objfile::encodeobject(*again) != bytes) std::abort();
  return 0;
}
