// Capture buffers, the sink's routing, and the command window's text model.
#include "kiv/shared/capture.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kiv::shell {

// Turns captured output and command window text into plain values that a caller can apply. A
// capture buffer is opened by start or startsegment, filled by append and read through text, with
// pos_ marking the terminator throughout. CaptureSet::taking picks the buffer to fill; append
// itself does not look at the active flag. Output that no buffer takes is routed by routeoutput
// and split into steps by OutputCounter. For input, commandfromline extracts a command,
// CommandHistory recalls earlier ones and TypedAhead queues lines.
const char* CaptureBuffer::start() {
  active_ = true;
  return rewind();
}

const char* CaptureBuffer::rewind() {
  pos_ = begin_ = 0;
  bytes_[0] = '\0';
  cut_ = false;
  return bytes_.data();
}

const char* CaptureBuffer::startsegment() {
  active_ = true;
  // The new segment starts one byte after the current terminator. A full buffer keeps its
  // last byte as the terminator of an empty segment.
  bytes_[pos_] = '\0';
  if (pos_ + 1 < kCaptureSize) ++pos_;
  else cut_ = true;
  bytes_[pos_] = '\0';
  begin_ = pos_;
  return bytes_.data() + begin_;
}

void CaptureBuffer::append(std::string_view piece) {
  // pos_ stays at or below kCaptureSize - 1, so this cannot wrap, and one byte is held back for
  // the terminator. With pos_ at 20,470 the room is 9, and a 12-byte piece loses its last 3.
  std::size_t room = kCaptureSize - 1 - pos_;
  std::size_t n = std::min(room, piece.size());
  if (n < piece.size()) cut_ = true;
  std::memcpy(bytes_.data() + pos_, piece.data(), n);
  pos_ += n;
  bytes_[pos_] = '\0';
}

std::string_view CaptureBuffer::text() const {
  return std::string_view(bytes_.data() + begin_, pos_ - begin_);
}

CaptureBuffer* CaptureSet::taking() {
  for (int n : {1, 3, 2})
    if (number(n).active()) return &number(n);
  return nullptr;
}

SinkRoute routeoutput(bool windowopen, bool autocommandwindow, bool redirecting) {
  SinkRoute r;
  r.openwindow = !windowopen && autocommandwindow;
  r.towindow = windowopen || autocommandwindow;
  r.toredirect = redirecting;
  return r;
}

std::string commandfromline(std::string_view edittext) {
  std::size_t nl = edittext.find_last_of('\n');
  std::string_view line = nl == std::string_view::npos ? edittext : edittext.substr(nl + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // The cut comes before the prompt is removed, so a line beginning with the prompt yields at most
  // 1,018 command characters.
  line = line.substr(0, kCommandLineMax);
  if (line.substr(0, kPromptColumn) == kPrompt) line.remove_prefix(kPromptColumn);
  return std::string(line);
}

std::deque<EditStep> OutputCounter::write(std::string_view text) {
  std::deque<EditStep> steps;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view piece = text.substr(0, nl);
    EditStep step;
    // Tested before the piece is added: the piece that crosses the limit still goes in, and the
    // next one replaces the text. Newlines are not counted.
    if (count_ >= kClearAfter) {
      step.replaceall = true;
      count_ = 0;
    }
    step.text = std::string(piece);
    step.newline = nl != std::string_view::npos;
    count_ += piece.size();
    steps.push_back(std::move(step));
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
  }
  return steps;
}

void CommandHistory::add(std::string line) {
  if (entries_.size() == kHistoryMax) entries_.pop_back();
  entries_.push_front(std::move(line));
  cursor_ = -1;
}

std::optional<std::string> CommandHistory::older() {
  if (cursor_ + 1 >= static_cast<int>(entries_.size())) return std::nullopt;
  return entries_[++cursor_];
}

std::optional<std::string> CommandHistory::newer() {
  // Index 0 is the newest entry, so the cursor stops there and does not return to -1.
  if (cursor_ <= 0) return std::nullopt;
  return entries_[--cursor_];
}

bool TypedAhead::type(char ch) {
  if (line_.size() >= kCommandLineMax) return false;
  line_ += ch;
  return true;
}

bool TypedAhead::erase() {
  if (line_.empty()) return false;
  line_.pop_back();
  return true;
}

void TypedAhead::enter() { lines_.push_back(takeline()); }

void TypedAhead::enter(std::string line) {
  if (line.size() > kCommandLineMax) line.resize(kCommandLineMax);
  lines_.push_back(std::move(line));
}

std::string TypedAhead::next() {
  if (lines_.empty()) return {};
  std::string line = std::move(lines_.front());
  lines_.pop_front();
  return line;
}

std::string TypedAhead::takeline() { return std::exchange(line_, std::string()); }

void TypedAhead::putback(std::string_view text) {
  // What is already typed keeps its room: with 1,020 characters in line_, only the first two of
  // text go in front.
  line_.insert(0, text.substr(0, kCommandLineMax - std::min(kCommandLineMax, line_.size())));
}

}  // namespace kiv::shell
