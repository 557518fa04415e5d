// objdump05: prints an object file as text (header, sections with data and decoded
// relocation entries, symbols, debug records), or with -d its debug records alone with their
// texts decoded. A test tool for golden files.
//
// Status 1 when the file cannot be read or decoded, when a section's relocation stream is
// damaged (the dump still shows everything else, with the fault in its place), or when the
// text cannot be written: a dump that did not show the whole file sound never passes as one.
// Any other word beginning with '-' (-help among them) prints the usage line, status 1.
#include <cstdio>
#include <string>
#include <vector>

#include "objfile/objfile.h"
#include "objfile/objtext.h"

int main(int argc, char** argv) {
  // -d: the debug records alone, their texts decoded.
  const bool debugonly = argc == 3 && std::string(argv[1]) == "-d";
  if ((argc != 2 && !debugonly) || argv[argc - 1][0] == '-') {
    std::fputs("usage: objdump05 [-d] file\n", stderr);
    return 1;
  }
  const std::string path = argv[argc - 1];
  std::vector<std::uint8_t> bytes;
  if (!objfile::readfilebytes(path, bytes)) {
    std::fprintf(stderr, "%s\n", objfile::cantopen(path).c_str());
    return 1;
  }
  std::string why;
  auto object = objfile::decodeobject(bytes, why);
  if (!object) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), why.c_str());
    return 1;
  }
  int status = 0;
  for (std::size_t i = 0; i < object->sections.size(); ++i) {
    const objfile::Section& section = object->sections[i];
    if (section.relocs.empty() || objfile::decoderelocs(section.relocs, section.size, why)) continue;
    std::fprintf(stderr, "%s: section %zu %s: bad relocation stream: %s\n", path.c_str(), i + 1, section.name.c_str(), why.c_str());
    status = 1;
  }
  const std::string text = debugonly ? objfile::describedebug(*object) : objfile::describeobject(*object);
  bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (std::fflush(stdout) != 0 || !written) {
    std::fputs("objdump05: can't write standard output\n", stderr);
    status = 1;
  }
  return status;
}
