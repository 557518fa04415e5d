// The list of the files a pass read, which the pass leaves for cc05.
//
// cc05 checks the outputs of a source's later passes, and of the sources after it, against the
// files the run read. cp05 (the source and its headers) and ca05 (its sources, the files they
// include, the C sources their listings show) list those in a file that cc05 makes, empty, in
// its private temporary folder and names in the variable handoff::kReadListVariable of the
// pass's environment. A pass writes the list only where that names such a file: an empty
// regular file, no link, in a folder that a running cc05 holds (support::heldprivatedir), not
// the run's lock in it, and none of the pass's own inputs and outputs. Whatever else the variable holds, left in a
// user's environment by an earlier script, a make file or a profile, makes no tool write
// anything.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace support {

// The list file the running pass is asked for, or nothing.
std::optional<std::string> readlistrequest();

// Writes `names` (each once, in their order) into the list file the pass is asked for, if
// any; never over one of `inputs` or `outputs`, the pass's own files.
void writereadlist(const std::vector<std::string>& names, const std::vector<std::string>& inputs,
                   const std::vector<std::string>& outputs);

// The names of a list, in their order.
std::vector<std::string> readreadlist(const std::string& text);

}  // namespace support
