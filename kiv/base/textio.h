// Line reading and the fatal exit of the debugger's helper library.
#pragma once

#include <cstddef>
#include <cstdio>

namespace kiv {

// The name in front of fatal messages.
inline constexpr const char* kProgramName = "Kiv";

// Writes "Kiv: ", text1 and text2 (each when not null) and a newline on the error stream
// and ends the process with status 1; nothing of the debugger's shutdown runs.
[[noreturn]] void fatalexit(const char* text1, const char* text2);

// Reads one line (with its newline) of at most n characters into buf; returns the number
// stored, 0 at the end of the file; adds no terminator. A null stream is fatal.
std::size_t getl(std::FILE* stream, char* buf, std::size_t n);

}  // namespace kiv
