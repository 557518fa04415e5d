// Text form of an object file, for the decoder tool and for golden tests.
//
// `describeobject` prints the header, each section entry with a hex dump of its data and its
// relocation entries decoded (offset, type, index with the section or symbol it names, addend
// bytes), the symbol records and the debug records, one item per line. `describedebug` prints
// the debug records alone, their texts decoded.
#pragma once

#include <string>

#include "objfile/objfile.h"

namespace objfile {

std::string describeobject(const ObjectFile& object);

// The debug records as the debugger reads their texts: place, section, directive and the
// parts of the text (name, function, line and column range or the rest), one record a line.
std::string describedebug(const ObjectFile& object);

// Reads and describes a file; returns false with a message in `text` when it is malformed.
bool describefile(const std::string& path, std::string& text);

}  // namespace objfile
