// The command lines that the code views' dialogs, popups and keys run through the command
// language, and the checks of the dialogs before they build them.
//
// Free text goes into a command only where the command language reads it back as the same
// item: a name is one word (no blank, no control byte, none of ';', '{', '}'), an
// expression holds no control byte, ';' or braces outside a string literal, an action block
// holds balanced braces and no control byte, and the whole line fits the 1,024-byte command
// buffer. Anything else is refused with a message rather than run as some other command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kiv::views {

inline constexpr std::size_t kCommandBuffer = 1024;

// A built command line, or the message that refuses it.
struct Command {
  std::string text;
  std::string error;
  bool ok() const { return error.empty(); }
  static Command refuse(std::string message) { return {{}, std::move(message)}; }
};

// Checks of free text; the message names the text, or is empty when it may go in.
std::string checkname(std::string_view text);
std::string checkexpression(std::string_view text);
std::string checkaction(std::string_view text);
// The line when it fits the command buffer, else refused.
Command bounded(std::string text);

// Menu ids of the step and go dialogs.
enum StepGoItem { itemgotill = 202, itemstepuntil = 206, itemgotoentry = 212, itemsteptoentry = 213 };
struct StepGoFields {
  std::string function, file, line, count, address;
  bool assembler = false;
};
// The dialog's check on Ok ("" when it may close).
std::string checkstepgo(int item, const StepGoFields& f);
// The command the dialog runs; firstline is the function's first line when it is known.
Command stepgocommand(int item, const StepGoFields& f, std::optional<std::uint32_t> firstline);

// The code event editor's fields and the command its Ok runs; isSymbol tells whether an
// address text names a program symbol.
struct CodeEventFields {
  bool watch = false;
  std::string hitcount, function, file, address, start, end, action;
};
Command codeeventcommand(const CodeEventFields& f, bool addressissymbol);
// The data event editor's command on a chosen variable.
Command dataeventcommand(bool watch, std::string_view hitcount, std::string_view variable,
                         std::string_view action);
// A new event that the editor left "Suspended" is suspended by number afterwards.
std::string suspendcommand(int number);

// The breakpoint popup's on/off (801) and delete (802) on event `number`.
enum EventItem { itemonoff = 801, itemdelete = 802, itemedit = 803, itemsetbreak = 804, itemshow = 808 };
std::string eventitemcommand(int item, int number, bool on);

// A double click on a line number: go (Ctrl) or step (Shift) to line2, else a breakpoint
// (a watchpoint with W held) at the smaller line.
enum KeyState { keyshift = 4, keyctrl = 8 };
Command lineclickcommand(std::string_view file, int line1, int line2, int keys, bool wheld);
// A click on an address of the disassembly without an event.
std::string addressclickcommand(std::uint16_t address, bool wheld);

// Keys of the first source pane and of the disassembly: the command, "" for a key that is
// ignored, none for one that beeps.
std::optional<std::string> sourcekeycommand(char key, bool running);
std::optional<std::string> disassemblykeycommand(char key);

// The word popups: address of (908/909 "eval &", 910 "eval /x "), the update dialog's
// reading (with a format letter or 0) and writing.
Command evalcommand(std::string_view prefix, std::string_view expression);
Command formatevalcommand(char format, std::string_view expression);
Command updatecommand(std::string_view expression, std::string_view value);
// The answer an evaluation shows in an update field: after its first '=', without the final
// line feed; empty without '='.
std::string answerafterequals(std::string_view captured);

// The project browser's popup commands.
Command functionitemcommand(int item, std::string_view name, std::uint32_t firstline);
Command variableitemcommand(int item, std::string_view path);
// The text handed to the data breakpoint command for Access, Read and Write Break.
Command databreaktext(int item, std::string_view fileofglobal, std::string_view path);

}  // namespace kiv::views
