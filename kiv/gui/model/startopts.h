// The debugger's command line, read in two passes.
//
// The first pass runs before any window exists and only sets the start-up flags; the
// second runs once the frame and the extensions are up and turns each option into an
// action for the program to carry out (a start file, a source path, a command for the
// command language). Both passes stop at the first text that does not begin with '-':
// that text is the program file to load. An option is '-' and one letter; an argument
// follows after blanks, either in double quotes or up to the next blank.
//
// Names from the command line land in fixed fields of the program: the start-up command
// file (259 characters) and the session command (a 510-byte text). A longer name is
// refused with a message instead of being cut, so no other file is opened by mistake.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::shell {

// The start file name field holds 259 characters.
inline constexpr std::size_t kStartFileMax = 259;
// The session command "session /l " + name is built in a 510-byte text.
inline constexpr std::size_t kSessionCommandMax = 509;

struct StartFlags {
  bool quiet = false;              // -v
  bool showstartupwindow = true;   // cleared by -b and -m
  bool startnormal = true;         // cleared by -m
};

// The first pass: sets the flags of -b, -m and -v and skips the arguments of -i, -p, -s.
// Any other letter ends it silently.
void prescanoptions(std::string_view line, StartFlags& flags);

struct OptionAction {
  enum class Kind { startfile, sourcepath, command };
  Kind kind;
  std::string text;  // the file name, the path, or the command text
  bool operator==(const OptionAction&) const = default;
};

struct OptionPass {
  std::vector<OptionAction> actions;  // in command-line order
  std::string program;                // the text after the options: the file to load
  std::string error;                  // a message for the error box, empty when none
};

// The second pass. After an illegal option the message is "Illegal Option: " and the rest
// of the line from that option's '-'; nothing is left to load.
OptionPass runoptions(std::string_view line, StartFlags& flags);

}  // namespace kiv::shell
