// The expression harness of the parser tests: declarations and expression statements in, each
// folded tree in prefix form out, one a line, with the diagnostics its parse gave after it.
#pragma once

#include <string>
#include <vector>

namespace cptest {

// Reads `declarations` at file scope, then each expression statement of `statements` (each
// ended by ';') as the statement parser would, the known values carried from one to the next.
// Per statement: its tree, then a line "! error: text" or "! warning: text" per diagnostic.
// `options` are cp05 options: -sa -cc -np -nc -cp -u -p -ck -rb and -w1 to -w7.
std::string showexpr(const std::string& declarations, const std::string& statements,
                     const std::vector<std::string>& options = {});

}  // namespace cptest
