// Token dumps for the parser tests: the preprocessing tokens of each logical line, or the
// parser tokens of the whole preprocessed file, one per line with its position, followed by
// the diagnostics the reading gave.
#pragma once

#include <string>
#include <vector>

namespace cptest {

// `options` are cp05 options (as on its command line); `parser` selects parser tokens.
std::string dumptokens(const std::string& file, bool parser, const std::vector<std::string>& options = {});

}  // namespace cptest
