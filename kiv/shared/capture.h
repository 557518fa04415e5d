// Output capture and the command window's text, without windows.
//
// The core prints through one output sink. While a window needs the text of a command's
// answer, the output goes into one of three capture buffers instead; otherwise it goes to
// the command window and to the output redirection file. This file holds the capture
// buffers, the sink's routing decision, the command window's line reading and output
// counting, its history and the lines typed ahead; the Windows layer applies the results to
// its edit control.
//
// The buffers are bounded: each holds 20,480 bytes with its terminator, and a piece that
// does not fit is cut at the buffer's end (the rest of that answer is dropped and the
// buffer reports that it was cut). Nothing is ever written past a buffer.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace kiv::shell {

inline constexpr std::size_t kCaptureSize = 20480;

// One capture buffer: NUL-terminated text at a write position, and an active flag.
class CaptureBuffer {
 public:
  CaptureBuffer() { bytes_[0] = '\0'; }

  // Active, write position at the start, empty (buffers 1 and 3). Returns the start.
  const char* start();
  // Active, a new segment one byte after the current end (buffer 2): successive segments
  // follow each other as separate texts until the next rewind. Returns the segment.
  const char* startsegment();
  // Write position at the start, empty; the active flag stays.
  const char* rewind();
  void stop() { active_ = false; }
  bool active() const { return active_; }

  // Appends a piece; cut at the end of the buffer when it does not fit.
  void append(std::string_view piece);
  // The text of the current segment (from its start to the write position).
  std::string_view text() const;
  // True when a piece was cut since the last start or rewind.
  bool cut() const { return cut_; }
  std::size_t used() const { return pos_; }

 private:
  std::array<char, kCaptureSize> bytes_{};
  std::size_t pos_ = 0;    // the terminator stands here
  std::size_t begin_ = 0;  // start of the current segment
  bool active_ = false;
  bool cut_ = false;
};

// The three buffers and their order of precedence: 1 (monitor values), 3 (stack frame
// texts), 2 (the public buffer of popups and extensions).
struct CaptureSet {
  std::array<CaptureBuffer, 3> buffers;  // [0] is buffer 1, [1] buffer 2, [2] buffer 3
  CaptureBuffer& number(int n) { return buffers[n - 1]; }
  // The buffer that takes output now, or none.
  CaptureBuffer* taking();
};

// Where the sink sends one piece of text that no capture buffer took.
struct SinkRoute {
  bool openwindow = false;  // ask the frame to open the command window first
  bool towindow = false;    // append to the command window
  bool toredirect = false;  // write to the redirection file
};
// Output reaches the redirection file whenever redirection is on, also while the command
// window is closed; the window gets it when open, or after opening itself when the
// automatic command window is set.
SinkRoute routeoutput(bool windowopen, bool autocommandwindow, bool redirecting);

// ---- Command window text --------------------------------------------------------------
inline constexpr char kPrompt[] = "Kiv>";
inline constexpr std::size_t kPromptColumn = 4;
// A line typed in the edit is read into a 1,024-byte buffer: 1,022 characters.
inline constexpr std::size_t kCommandLineMax = 1022;
// The edit is cleared once this much output was written since the last clear.
inline constexpr std::size_t kClearAfter = 53249;
inline constexpr std::size_t kEditLimit = 65536;
inline constexpr std::size_t kHistoryMax = 20;

// The command text of the last line of the edit at Enter: cut to kCommandLineMax
// characters, and after the prompt when the line begins with it.
std::string commandfromline(std::string_view edittext);

// One step of writing output into the edit: replace the whole text or insert at the caret,
// then maybe start a new line.
struct EditStep {
  bool replaceall = false;  // the count had reached kClearAfter: the text starts afresh
  std::string text;
  bool newline = false;
  bool operator==(const EditStep&) const = default;
};
// Splits output at newlines into edit steps and keeps the output count.
class OutputCounter {
 public:
  std::deque<EditStep> write(std::string_view text);
  std::size_t count() const { return count_; }
  void reset() { count_ = 0; }

 private:
  std::size_t count_ = 0;
};

// The command history: newest first, at most kHistoryMax entries, with a cursor for Up and
// Down.
class CommandHistory {
 public:
  void add(std::string line);
  // The next older entry (Up), or nothing at the oldest.
  std::optional<std::string> older();
  // The next newer entry (Down), or nothing at the newest.
  std::optional<std::string> newer();
  void resetcursor() { cursor_ = -1; }
  std::size_t size() const { return entries_.size(); }
  const std::deque<std::string>& entries() const { return entries_; }

 private:
  std::deque<std::string> entries_;  // newest first
  int cursor_ = -1;                  // index of the shown entry, -1 none
};

// The lines typed in the command window while kiv is busy (a command or a run goes on and its
// loop hands the keys to the window), and the line being typed then: the lines wait in the
// order typed and run one at a time once kiv is ready, each then shown after its own prompt;
// the line being typed is shown after the next prompt. A line holds at most kCommandLineMax
// characters, as a line typed after the prompt is read.
class TypedAhead {
 public:
  // A character typed; false when the line is full.
  bool type(char ch);
  // The last character typed taken back; false when the line is empty.
  bool erase();
  // Enter: the line typed waits after the others (an empty one too: it answers a prompt).
  void enter();
  // A whole line typed elsewhere (after a prompt that could not take it yet) waits.
  void enter(std::string line);
  bool waiting() const { return !lines_.empty(); }
  // The line that waited longest, taken.
  std::string next();
  // The line being typed, taken to be shown after a prompt.
  std::string takeline();
  // Text typed after a prompt that went away comes before what has been typed since.
  void putback(std::string_view text);
  const std::string& line() const { return line_; }

 private:
  std::deque<std::string> lines_;
  std::string line_;
};

}  // namespace kiv::shell
