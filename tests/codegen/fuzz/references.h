// The reference compilers of the differential tests, compilers of 16-bit-int C that we did not
// write, each run on its own simulator: SDCC for the 68HC08 in ucsim's shc08 (Debian's sdcc and
// sdcc-ucsim) and avr-gcc for the ATmega1284P in simavr (gcc-avr, avr-libc, simavr). The
// program they run writes "CK=" and its checksum in eight hex digits: to ucsim's simulator
// interface at 0x0200, each character after a 'p' and an 's' at the end (which stops the
// simulation), or to the UART that simavr prints, stopping with cli and sleep. Both run as
// child processes with a time limit, in a temporary folder of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

// A reference's answer: the checksum, or nothing with the reason.
struct Answer {
  std::optional<std::uint32_t> ck;
  std::string error;
  bool internal = false;  // the reference failed on its own fault, not the program's
};

std::string hex(std::uint32_t v);
// The first line of a text, for a one-line report.
std::string firstline(const std::string& text);

bool havesdcc();
bool haveavr();

// SDCC's answer for the program `text` (sdcc -mhc08 --fsigned-char); `includes` is a folder
// for its #include "..." (none when empty). A program it refuses gives no checksum, `internal`
// set when the refusal is its own internal error, as is a page-zero area it lays past 0xFF or
// a run that prints no checksum.
Answer sdccanswer(const std::string& text, const std::string& includes = {});

// The host form's files (each a name and its text) compiled together by the host's cc
// (-std=gnu99 -fwrapv) and run: what it printed, or nothing with the reason in `error`.
std::optional<std::string> modelrun(const std::vector<std::pair<std::string, std::string>>& files, std::string& error);

// The model's answer: the host form's files (each a name and its text) compiled together by
// the host's cc (-std=gnu99 -fwrapv) and run; the program prints ck in hex.
Answer modelanswer(const std::vector<std::pair<std::string, std::string>>& files);

// avr-gcc's answer (-mmcu=atmega1284p -Os -fsigned-char: int of 16 bits, plain char signed),
// run in simavr for at most `seconds`.
Answer avranswer(const std::string& text, const std::string& includes, int seconds = 60);

}  // namespace fuzz
