// The reference compilers of the differential tests (references.h): SDCC in shc08 and avr-gcc
// in simavr, each started through the shell in a temporary folder, its answer read from what
// its simulator printed.
#include "tests/codegen/fuzz/references.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tests/common/golden.h"
#include "tests/common/toolinprocess.h"

namespace fuzz {

namespace {

using testing_support::inquotes;
using testing_support::readtext;
using testing_support::TempDir;

// The end of the reference's page-zero areas, from its linker's map: its linker places them
// past 0xFF without a word, and the direct addressing of what lies beyond then wraps to the
// page's start while pointers reach the true address (seed 19 ran off into memory).
unsigned pagezeroend(const std::string& map) {
  unsigned end = 0;
  std::istringstream lines(map);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string area, addr, size;
    auto ishex = [](const std::string& w) { return !w.empty() && w.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos; };
    // An area's row: its name, its address and its size in hex (the map also names the areas
    // in the linker's options, "DSEG = 0x0010").
    if (!(words >> area >> addr >> size) || (area != "DSEG" && area != "OSEG") || !ishex(addr) || !ishex(size)) continue;
    end = std::max(end, static_cast<unsigned>(std::stoul(addr, nullptr, 16) + std::stoul(size, nullptr, 16)));
  }
  return end;
}

// The checksum after "CK=" in a simulator's output.
std::optional<std::uint32_t> checksum(const std::string& run) {
  std::size_t at = run.find("CK=");
  if (at == std::string::npos || run.size() < at + 11) return std::nullopt;
  std::string digits = run.substr(at + 3, 8);
  if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
  return static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
}

std::string includeoption(const std::string& includes) { return includes.empty() ? "" : " -I" + inquotes(includes); }

// A compiler's messages with the first line that says "error" moved first, for a one-line
// report (warnings come before it).
std::string errorfirst(const std::string& messages) {
  std::istringstream lines(messages);
  for (std::string line; std::getline(lines, line);)
    if (line.find("error") != std::string::npos) return line + "\n" + messages;
  return messages;
}

}  // namespace

std::string hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(v));
  return text;
}

std::string firstline(const std::string& text) { return text.substr(0, text.find('\n')); }

bool havesdcc() {
  static const bool found = std::system("command -v sdcc >/dev/null 2>&1 && command -v shc08 >/dev/null 2>&1") == 0;
  return found;
}

bool haveavr() {
  static const bool found = std::system("command -v avr-gcc >/dev/null 2>&1 && command -v simavr >/dev/null 2>&1") == 0;
  return found;
}

Answer sdccanswer(const std::string& text, const std::string& includes) {
  Answer ref;
  TempDir dir;
  testing_support::writefile(dir.file("prog.c"), text);
  std::string cd = "cd " + inquotes(dir.path()) + " && ";
  // Its page-zero data starts at 0x10, not 0x80, to leave it room: the simulator has no
  // registers there.
  if (std::system((cd + "timeout 300 sdcc -mhc08 --fsigned-char --out-fmt-ihx --xram-loc 0x0400 --data-loc 0x10" +
                   includeoption(includes) + " prog.c >sdcc.txt 2>&1")
                      .c_str()) != 0) {
    std::string messages = readtext(dir.file("sdcc.txt"));
    ref.internal = messages.find("Compiler Internal Error") != std::string::npos || messages.find("Caught signal") != std::string::npos;
    ref.error = "sdcc refuses the program: " + errorfirst(messages);
    return ref;
  }
  if (unsigned end = pagezeroend(readtext(dir.file("prog.map"))); end > 0x100) {
    ref.internal = true;
    ref.error = "the reference's page-zero data overflows to " + hex(end);
    return ref;
  }
  std::system((cd + "timeout 120 shc08 -I 'if=rom[0x0200]' -G -b prog.ihx >run.txt 2>&1").c_str());
  std::string run = readtext(dir.file("run.txt"));
  ref.ck = checksum(run);
  if (!ref.ck) {
    // Its program ran astray (the program it made too large for the memory, or wrong): its
    // own fault, as the model judges the program alone.
    ref.internal = true;
    ref.error = "the reference run printed no checksum: " + run;
  }
  return ref;
}

std::optional<std::string> modelrun(const std::vector<std::pair<std::string, std::string>>& files, std::string& error) {
  TempDir dir;
  std::string sources;
  for (const auto& [name, text] : files) {
    testing_support::writefile(dir.file(name), text);
    if (name.ends_with(".c")) sources += " " + inquotes(name);
  }
  std::string cd = "cd " + inquotes(dir.path()) + " && ";
  if (std::system((cd + "cc -std=gnu99 -fwrapv -O1 -w -o prog" + sources + " >cc.txt 2>&1").c_str()) != 0) {
    error = "the host's cc refuses the model: " + readtext(dir.file("cc.txt"));
    return std::nullopt;
  }
  std::system((cd + "timeout 60 ./prog >run.txt 2>&1").c_str());
  return readtext(dir.file("run.txt"));
}

Answer modelanswer(const std::vector<std::pair<std::string, std::string>>& files) {
  Answer answer;
  std::optional<std::string> printed = modelrun(files, answer.error);
  if (!printed) return answer;
  const std::string& run = *printed;
  if (run.size() < 8 || run.find_first_not_of("0123456789abcdef") != 8) {
    answer.error = "the model printed no checksum: " + run;
    return answer;
  }
  answer.ck = static_cast<std::uint32_t>(std::stoul(run.substr(0, 8), nullptr, 16));
  return answer;
}

Answer avranswer(const std::string& text, const std::string& includes, int seconds) {
  Answer ref;
  TempDir dir;
  testing_support::writefile(dir.file("prog.c"), text);
  std::string cd = "cd " + inquotes(dir.path()) + " && ";
  if (std::system((cd + "timeout 300 avr-gcc -mmcu=atmega1284p -Os -fsigned-char -w" + includeoption(includes) +
                   " -o prog.elf prog.c >gcc.txt 2>&1")
                      .c_str()) != 0) {
    std::string messages = readtext(dir.file("gcc.txt"));
    ref.internal = messages.find("internal compiler error") != std::string::npos;
    ref.error = "avr-gcc refuses the program: " + errorfirst(messages);
    return ref;
  }
  int status = std::system((cd + "timeout " + std::to_string(seconds) + " simavr -m atmega1284p prog.elf >run.txt 2>&1").c_str());
  ref.ck = checksum(readtext(dir.file("run.txt")));
  if (!ref.ck) ref.error = status != 0 ? "the avr-gcc program did not end in " + std::to_string(seconds) + " s" : "the avr-gcc program printed no checksum";
  return ref;
}

}  // namespace fuzz
