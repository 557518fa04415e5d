// The low-level core's integer expressions over the target, and the lexer all core parsing
// shares.
//
// Every routine reads from the core cursor (`Core::cursor`) and leaves it after what it
// consumed. Values are signed 32-bit and wrap. Errors are printed as numbered messages and
// evaluation goes on with the value the message states.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "kiv/base/core.h"

namespace kiv {

// The value of the expression at the cursor.
std::int32_t qexpr(Core& c);

// The first character that is neither blank nor tab.
const char* skipblanks(const char* p);
// Decimal digits at the cursor as a 16-bit value.
std::uint16_t readdec(Core& c);
// Copies a name (letters, digits, '_', '.', '$', '~') from the cursor; a name longer than
// size - 1 characters prints "name too long" and gives 1.
std::size_t readname(Core& c, std::string& name, std::size_t size);
// Copies the characters up to NUL, blank or ';'; too long as for readname.
std::size_t readword(Core& c, std::string& word, std::size_t size);
// True when, after blanks, the text is at NUL, ';', ',' or '}'.
bool atend(const char* p);
// Skips blanks at the cursor; true when the next character is in the set (not consumed).
bool isoneof(Core& c, const char* set);

}  // namespace kiv
