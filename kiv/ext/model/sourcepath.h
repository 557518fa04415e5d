// The source path as the path exports change it: a '|'-separated list of folders.
#pragma once

#include <string>
#include <string_view>

namespace kiv::ext {

// A leading '|' appends the text to the path, a trailing one puts it in front, else it
// replaces the path; an unset path counts as empty, so an append to it keeps its '|'.
std::string mergepath(std::string_view path, std::string_view text);
// Whether a folder is an element of the path, compared exactly for its whole length.
bool pathhaselement(std::string_view path, std::string_view folder);

}  // namespace kiv::ext
