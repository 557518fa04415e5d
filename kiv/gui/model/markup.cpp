// Markup scanning and measuring, the message dialog's layout and the display buffer.
#include "kiv/gui/model/markup.h"

#include <algorithm>

namespace kiv::shell {

namespace {

bool tagmark(char c) { return c >= kFirstTagMark && c <= kLastTagMark; }

// Calls `mark` for a colour mark, `text` for each other byte, `newline` at each newline,
// up to the text's end or its first NUL, whichever comes first, and never past it.
template <typename Mark, typename Text, typename Newline>
void scan(std::string_view t, Mark mark, Text text, Newline newline) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (c == '\0') break;
    if (c == '\n') {
      newline();
    } else if (c == kColorMark || tagmark(c)) {
      if (i + 1 >= t.size() || t[i + 1] == '\0') break;  // a mark without its byte ends the text
      if (c == kColorMark) mark(static_cast<unsigned char>(t[i + 1]));
      ++i;
    } else {
      text(c);
    }
  }
}

}  // namespace

std::vector<TextRun> markupruns(std::string_view t) {
  std::vector<TextRun> runs;
  std::size_t line = 0;
  int color = -1;
  auto current = [&]() -> TextRun& {
    if (runs.empty() || runs.back().line != line || runs.back().color != color)
      runs.push_back({line, color, {}});
    return runs.back();
  };
  scan(t, [&](int code) { color = code; }, [&](char c) { current().text += c; },
       [&] { ++line; });
  return runs;
}

TextExtent measuremarkup(std::string_view t, const std::function<int(unsigned char)>& charwidth) {
  TextExtent e;
  std::int64_t line = 0;
  scan(t, [](int) {}, [&](char c) { line += charwidth(static_cast<unsigned char>(c)); },
       [&] {
         e.width = std::max(e.width, line);
         line = 0;
         ++e.newlines;
         ++e.lines;
       });
  e.width = std::max(e.width, line);
  return e;
}

MessageLayout layoutmessage(const TextExtent& text, const MessageMetrics& m, bool more) {
  MessageLayout l;
  std::int64_t wanted = text.width + 2 * m.framewidth + 40;
  if (m.iconwidth > 0) wanted += m.iconwidth + 20;
  // A text wider than any screen still gives a window size the system takes.
  wanted = std::min<std::int64_t>(wanted, 32767);
  l.width = std::max<int>(m.dialogwidth, static_cast<int>(wanted));
  l.growby = static_cast<int>(std::min<std::int64_t>(
      static_cast<std::int64_t>(text.newlines) * m.lineheight, 32767));
  if (more) {
    l.okleft = (l.width - 2 * m.buttonwidth) / 3 - 5;
    l.moreleft = (l.width - 2 * m.buttonwidth) / 6 + l.width / 2 - 5;
  } else {
    l.okleft = (l.width - m.buttonwidth) / 2 - 5;
  }
  std::int64_t block = m.iconwidth > 0
                           ? (m.clientwidth - 40 - m.iconwidth - text.width) / 2 + m.iconwidth + 20
                           : (m.clientwidth - 40 - text.width) / 2 + 20;
  l.textleft = static_cast<int>(std::clamp<std::int64_t>(block, -32768, 32767));
  return l;
}

DisplayBuffer::DisplayBuffer(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)), limit_(std::size_t(1) << 30) {
  text_.reserve(capacity_);
}

bool DisplayBuffer::append(std::initializer_list<std::string_view> texts) {
  if (dead_) return false;
  std::size_t n = 0;
  for (std::string_view t : texts) n += t.size();
  if (n > room()) {
    std::size_t cap = capacity_;
    while (cap - 1 - text_.size() < n) {
      if (cap > limit_ / 2) {
        dead_ = true;
        text_.clear();
        text_.shrink_to_fit();
        return false;
      }
      cap *= 2;
    }
    capacity_ = cap;
    text_.reserve(capacity_);
  }
  for (std::string_view t : texts) text_ += t;
  return true;
}

}  // namespace kiv::shell
