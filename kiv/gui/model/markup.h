// Window text with colour markup, as the message dialog measures and paints it, the
// dialog's size arithmetic, and the growable display text of the list-type windows.
//
// Markup bytes inside a text: 0x01 followed by a colour code selects a colour of the
// display colour table; a byte from 0x13 to 0x16 followed by one byte marks a clickable
// tag. Neither takes room on the screen. The scan walks a text of known length (any
// length: sizes are std::size_t, never 16 bits) and stops at its end or at its first NUL,
// as the C text it came from ends there: a markup byte just before the end is dropped
// without reading past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::shell {

inline constexpr char kColorMark = 0x01;
inline constexpr char kFirstTagMark = 0x13;
inline constexpr char kLastTagMark = 0x16;

// One piece of painted text: a line, a colour code (-1: the text's first colour, black)
// and the characters.
struct TextRun {
  std::size_t line;
  int color;
  std::string text;
  bool operator==(const TextRun&) const = default;
};
// The runs of a text in order; markup bytes are dropped, newlines start a new line.
std::vector<TextRun> markupruns(std::string_view text);

// The size of a text: its line count and its widest line, measured with a character
// width function (a fixed-pitch font passes a constant).
struct TextExtent {
  std::size_t lines = 1;
  std::size_t newlines = 0;
  std::int64_t width = 0;
};
TextExtent measuremarkup(std::string_view text, const std::function<int(unsigned char)>& charwidth);

// The message dialog's placement, in pixels.
struct MessageLayout {
  int width = 0;       // the dialog's new width
  int growby = 0;      // added height, and how far the buttons move down
  int okleft = 0;      // left edge of OK
  int moreleft = -1;   // left edge of More, or -1 without it
  int textleft = 0;    // left edge of the text block in the client area
};
struct MessageMetrics {
  int dialogwidth;     // the dialog as its resource makes it
  int clientwidth;     // its client width after resizing (for the text block)
  int buttonwidth;
  int framewidth;      // the system's sizing-frame width
  int iconwidth;       // 0 without the icon
  int lineheight;
};
MessageLayout layoutmessage(const TextExtent& text, const MessageMetrics& m, bool more);

// The growable text of a list-type window: a NUL-terminated text whose capacity doubles
// until an appended text fits; a failed growth empties it for good, and its owner reports
// kDisplayBufferFull.
inline constexpr char kDisplayBufferFull[] = "Out of memory for Window Display";
class DisplayBuffer {
 public:
  explicit DisplayBuffer(std::size_t capacity = 1024);
  // Appends the texts in order; false when the buffer could not grow (it is then dead).
  bool append(std::initializer_list<std::string_view> texts);
  const std::string& text() const { return text_; }
  std::size_t capacity() const { return capacity_; }
  std::size_t room() const { return dead_ ? 0 : capacity_ - 1 - text_.size(); }
  bool dead() const { return dead_; }
  // The most the buffer may grow to (a test lowers it to see the failure).
  void setgrowthlimit(std::size_t bytes) { limit_ = bytes; }

 private:
  std::string text_;
  std::size_t capacity_;
  std::size_t limit_;
  bool dead_ = false;
};

}  // namespace kiv::shell
