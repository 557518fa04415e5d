// ld05: a minimal linker for the assembler's relocatable objects.
//
// Sections of the same name are joined in input order (an even section starts each piece on
// an even offset); absolute sections keep their origin and stay apart. The joined sections are
// placed by a fixed 68HC05 map unless an option places them: zero-page sections from 0x0050
// (with them the objects named by -z, such as a jump table whose entries the optimizer's calls
// reach with one-byte addresses), code and initialised data from 0x0100, then uninitialised
// data; the debug and info sections get address 0, as the debugger reads them by offset. The
// frames that the code generator leaves to the linker are laid out from the call graph
// (frames.h) in a zero-page section of their own, placed after the others. In page zero the
// bytes of the objects at absolute addresses (the compiler's records of them, absolute
// sections) are left alone: each zero-page section and each frame's block goes at the lowest
// address where it meets none of them, and the stack must not reach one. Public symbols are
// resolved across the objects (absolute ones of one name and one value are one symbol), the
// calls by name of functions with frames are checked against the call records, every
// relocation entry is applied with its addend bytes and checked
// against its field, and the program is written in the linked form of the object container:
// one module-name record per input object first, then the symbols, then the debug entries
// with their locations relocated.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace ld05 {

inline constexpr std::uint32_t kZeroPageStart = 0x0050;
inline constexpr std::uint32_t kCodeStart = 0x0100;

class Linker {
 public:
  Linker(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
  // Runs the linker on a command line (words[0] is the program path); returns the exit status.
  int run(std::vector<std::string> words);

 private:
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace ld05
