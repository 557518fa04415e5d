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
std::string checkName(std::string_view text);
std::string checkExpression(std::string_view text);
std::string checkAction(std::string_view text);
// The line when it fits the command buffer, else refused.
Command bounded(std::string text);

// Menu ids of the step and go dialogs.
enum StepGoItem { itemGoTill = 202, itemStepUntil = 206, itemGoToEntry = 212, itemStepToEntry = 213 };
struct StepGoFields {
  std::string function, file, line, count, address;
  bool assembler = false;
};
// The dialog's check on Ok ("" when it may close).
std::string checkStepGo(int item, const StepGoFields& f);
// The command the dialog runs; firstLine is the function's first line when it is known.
Command stepGoCommand(int item, const StepGoFields& f, std::optional<std::uint32_t> firstLine);

// The code event editor's fields and the command its Ok runs; isSymbol tells whether an
// address text names a program symbol.
struct CodeEventFields {
  bool watch = false;
  std::string hitCount, function, file, address, start, end, action;
};
Command codeEventCommand(const CodeEventFields& f, bool addressIsSymbol);
// The data event editor's command on a chosen variable.
Command dataEventCommand(bool watch, std::string_view hitCount, std::string_view variable,
                         std::string_view action);
// A new event that the editor left "Suspended" is suspended by number afterwards.
std::string suspendCommand(int number);

// The breakpoint popup's on/off (801) and delete (802) on event `number`.
enum EventItem { itemOnOff = 801, itemDelete = 802, itemEdit = 803, itemSetBreak = 804, itemShow = 808 };
std::string eventItemCommand(int item, int number, bool on);

// A double click on a line number: go (Ctrl) or step (Shift) to line2, else a breakpoint
// (a watchpoint with W held) at the smaller line.
enum KeyState { keyShift = 4, keyCtrl = 8 };
Command lineClickCommand(std::string_view file, int line1, int line2, int keys, bool wHeld);
// A click on an address of the disassembly without an event.
std::string addressClickCommand(std::uint16_t address, bool wHeld);

// Keys of the first source pane and of the disassembly: the command, "" for a key that is
// ignored, none for one that beeps.
std::optional<std::string> sourceKeyCommand(char key, bool running);
std::optional<std::string> disassemblyKeyCommand(char key);

// The word popups: address of (908/909 "eval &", 910 "eval /x "), the update dialog's
// reading (with a format letter or 0) and writing.
Command evalCommand(std::string_view prefix, std::string_view expression);
Command formatEvalCommand(char format, std::string_view expression);
Command updateCommand(std::string_view expression, std::string_view value);
// The answer an evaluation shows in an update field: after its first '=', without the final
// line feed; empty without '='.
std::string answerAfterEquals(std::string_view captured);

// The project browser's popup commands.
Command functionItemCommand(int item, std::string_view name, std::uint32_t firstLine);
Command variableItemCommand(int item, std::string_view path);
// The text handed to the data breakpoint command for Access, Read and Write Break.
Command dataBreakText(int item, std::string_view fileOfGlobal, std::string_view path);

}  // namespace kiv::views
