// Word files and path lists.
//
// A word file is text read as blank-separated words; a word starting with '"' or '\'' runs to
// the same quote on its line, and '#' where a word would begin comments out the rest of the
// line. The driver's configuration file and include-path list files are word files. Path
// lists (include directories, environment variables) are collected in CountdownTables.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "support/countdown.h"

namespace support {

using FileWord = CountdownTable::Word;

// Longest line of a word file, newline included.
inline constexpr int kMaxWordLine = 10238;
// Largest word file: far more than the tables its words go to hold, and a bound on what is
// read from a name that gives bytes without end (a device, a pipe).
inline constexpr std::size_t kMaxWordFile = std::size_t{1} << 20;

// Reads a word file. Returns nothing on success, else the message ("can't open file %s",
// "line %d too long in file %s", "file %s too large", "no command found in %s", "unmatched
// %c in: %s"). Reading stops at the first line too long or past the size limit.
std::optional<std::string> readwords(const std::string& path, std::vector<FileWord>& words);

// Appends the words of a word file to a table, growing it as needed. A file that cannot be
// opened or holds no word is passed over silently; other failures are printed on stdout.
void addfilewords(CountdownTable& table, const std::string& path);

// Turns a table of paths into a table of directories: a trailing separator is cut, missing
// paths are dropped, a regular file is replaced by the words it holds.
CountdownTable expandpaths(CountdownTable& table);
// The entries of a table of paths that `expandpaths` reads as lists of further directories
// (regular files, a trailing separator cut): files the run reads, which no output may replace.
std::vector<std::string> pathlistfiles(const CountdownTable& table);
std::vector<std::string> pathlistfiles(const std::vector<std::string>& paths);

// What separates the paths of an environment variable: ';', and on Linux ':' as well, as the
// system's own lists (PATH) are written there; a ':' of a drive (C:\inc) stays in its path
// on Windows.
#ifdef _WIN32
inline constexpr const char* kPathListSeparators = ";";
#else
inline constexpr const char* kPathListSeparators = ";:";
#endif

// The paths of an environment variable, each without a trailing '\' (none when it is not set).
std::vector<std::string> envpathentries(const char* name);
// Appends those paths to a table; a full table stops the tool with "too many pathnames".
void envpaths(CountdownTable& table, const char* name);

}  // namespace support
