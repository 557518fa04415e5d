// The recording stand-in providers.
#include "kiv/base/recorder.h"

#include <algorithm>
#include <iterator>

#include "kiv/base/swapfile.h"

namespace kiv {

// No newline is added, so successive pieces join up in the transcript.
void RecordingServices::putstrings(std::string_view text) { transcript += text; }

void RecordingServices::puterror(std::string_view text) {
  ++errors;
  transcript += "#error: ";
  transcript += text;
  // back() is valid even for an empty text because the prefix has just been added.
  if (transcript.back() != '\n') transcript += '\n';
}

// The box is only logged, and the answer is false whatever the flag asks for.
bool RecordingServices::messagebox(std::string_view title, std::string_view text, bool) {
  transcript += "[box ";
  transcript += title;
  transcript += "] ";
  transcript += text;
  transcript += '\n';
  return false;
}

// A pid set beforehand wins over the host's process id, which differs from run to run.
std::string RecordingServices::processidtext() { return pid.empty() ? hostprocessid() : pid; }

void RecordingServices::firememhooks(std::uint16_t address, int kind, int size) {
  // Hooks run from the last in the list to the first. A hook with equal start and end matches
  // every address; otherwise the end is exclusive, so 0x80 to 0x90 fires at 0x8F but not at 0x90.
  // Only the given address is compared, not the size of the access.
  for (auto hook = hooks.rbegin(); hook != hooks.rend(); ++hook)
    if ((hook->kinds & kind) &&
        (hook->start == hook->end || (hook->start <= address && address < hook->end)))
      hook->call(address, size, kind);
}

std::pair<std::uint32_t, std::uint32_t> RecordingServices::hookrange() const {
  // Starts as an empty range, low above high, which is how having no hooks ends up as 0, 0. The
  // result is one span around all hooks: 0x10 to 0x20 and 0x80 to 0x90 give 0x10 to 0x90, so an
  // address inside it may still match no hook.
  std::uint32_t low = 0x10000, high = 0;
  for (const auto& hook : hooks) {
    std::uint32_t start = hook.start, end = hook.start == hook.end ? 0x10000u : hook.end;
    // Equal bounds mean the whole address space, so the range grows to 0 up to 0x10000.
    if (hook.start == hook.end) start = 0;
    low = std::min(low, start);
    high = std::max(high, end);
  }
  return low < high ? std::make_pair(low, high) : std::make_pair(0u, 0u);
}

std::string RecordingServices::profilestring(std::string_view section, std::string_view key) {
  // The "section/key" form must match the one in writeprofile. A missing entry and an empty value
  // both give an empty string.
  auto it = profile.find(std::string(section) + "/" + std::string(key));
  return it == profile.end() ? std::string() : it->second;
}

std::optional<std::string> RecordingServices::getcmdline(std::string_view prompt) {
  transcript += prompt;
  // The prompt is recorded even when no typed line is left. Returning nothing is what ends the
  // loop in askedvalue, which asks again after an empty line.
  if (typed.empty()) return std::nullopt;
  std::string line = typed.front();
  typed.pop_front();
  return line;
}

void RecordingServices::setrunningstate(bool running, bool go) {
  gui.push_back(std::string("state ") + (running ? "running" : "stopped") + (go ? " go" : ""));
}

void RecordingServices::statustext(StatusField field, std::string_view text) {
  gui.push_back(std::string("status ") + (field == StatusField::left ? "left" : "right") + " [" +
                std::string(text) + "]");
}

void RecordingServices::progress(ProgressStep step, std::string_view text, long count) {
  switch (step) {
    case ProgressStep::open:
      gui.push_back("progress " + std::string(text) + " " + std::to_string(count));
      break;
    case ProgressStep::note: break;
    // Advances are only summed, not logged, and neither open nor close resets the total.
    case ProgressStep::advance: progressed += count; break;
    case ProgressStep::close: gui.push_back("progress closed"); break;
  }
}

namespace {

// Request names for the log, in the order of GuiRequest.
constexpr const char* kRequestNames[] = {
    "refreshafterstop", "toggledisassembly", "registerswindow", "stackwindow",
    "selectstackframe", "commandwindow",     "maximize",        "minimize",
    "closemain",        "closewindows",      "projecttrees",    "memoryupdate",
    "loadcallbacks",    "resetcallbacks",    "updatecallbacks", "sourcepath",
};
// Checks the count only, with sourcepath as the last request. Reordering GuiRequest without
// reordering the names would still compile and log wrong names.
static_assert(std::size(kRequestNames) == static_cast<std::size_t>(GuiRequest::sourcepath) + 1);

}  // namespace

void RecordingServices::request(GuiRequest what, int arg) {
  gui.push_back(std::string(kRequestNames[static_cast<int>(what)]) + " " + std::to_string(arg));
  // A window without an entry starts as hidden, so its first toggle shows it. The command window
  // is set from the argument instead of being flipped.
  auto toggle = [this](GuiWindow w) { shown[w] = !shown[w]; };
  if (what == GuiRequest::toggledisassembly) toggle(GuiWindow::disassembly);
  if (what == GuiRequest::registerswindow) toggle(GuiWindow::registers);
  if (what == GuiRequest::commandwindow) shown[GuiWindow::command] = arg != 0;
}

void RecordingServices::pushframeentry(int context, std::string_view text) {
  if (context != 0) return;
  // The live frames are the first stackdepth entries; those above are left over from earlier
  // calls. After pushing main and f, dropping f and pushing f again, the second entry is reused
  // without a copy.
  if (stackdepth < stackentries.size()) {
    // Mostly the same function called again at the same depth: the kept text stands.
    if (std::string& kept = stackentries[stackdepth]; kept != text) kept.assign(text);
  } else {
    stackentries.emplace_back(text);
  }
  ++stackdepth;
}

void RecordingServices::dropframeentry(int context) {
  // Only the depth goes down and the text stays for pushframeentry to reuse, so readers must stop
  // at stackdepth, not at the size of the list.
  if (context == 0 && stackdepth > 0) --stackdepth;
}

bool RecordingServices::windowshown(GuiWindow window) {
  // Uses find so that asking about a window does not create an entry for it.
  auto it = shown.find(window);
  return it != shown.end() && it->second;
}

void RecordingServices::shellcommand(std::string_view command) {
  gui.push_back("shell " + std::string(command));
}

void RecordingServices::writeprofile(std::string_view section, std::string_view key, std::string_view value) {
  // Stored as well as logged, so a later profilestring call returns the new value.
  profile[std::string(section) + "/" + std::string(key)] = std::string(value);
  gui.push_back("profile [" + std::string(section) + "] " + std::string(key) + "=" + std::string(value));
}

namespace {

std::string boxtext(const WindowBox& b) {
  return std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.width) + "x" + std::to_string(b.height);
}

}  // namespace

void RecordingServices::restorewindows(const WindowRestore& r) {
  // The names follow the index order of r.windows. Index 0, the source window, is special: when it
  // has no box it is kept, whereas the others are closed.
  static constexpr const char* names[placedwindows] = {"source", "disassembly", "command", "stack", "monitors", "registers"};
  std::string line = "restore arrangement " + std::to_string(r.arrangement);
  if (r.frame)
    line += " frame " + std::to_string(r.frame->left) + "," + std::to_string(r.frame->top) + "," +
            std::to_string(r.frame->right) + "," + std::to_string(r.frame->bottom);
  for (std::size_t w = 0; w < placedwindows; ++w)
    line += std::string(" ") + names[w] + " " + (r.windows[w] ? boxtext(*r.windows[w]) : w == 0 ? "kept" : "closed");
  gui.push_back(line);
  // An absent memory list leaves the memory windows alone, while an empty one is logged as 0 and
  // clears them below.
  if (r.memory) gui.push_back("restore memory windows " + std::to_string(r.memory->size()));
  if (r.memory)
    for (const auto& [m, box] : *r.memory)
      gui.push_back("restore memory " + std::string(m.code ? "code " : "data ") + std::to_string(m.start) + " " +
                    std::to_string(m.bytesperline) + " " + std::to_string(m.ascii) + " " + std::to_string(m.unitsize) + " " +
                    std::to_string(m.format) + " " + boxtext(box));
  // Without a place record to update, the request is only logged.
  if (!places) return;
  places->arrangement = r.arrangement;
  if (r.frame) places->frame = *r.frame;
  auto rect = [&](const WindowBox& b) {
    // Boxes are relative to the client area, and the stored rectangles are absolute edges. With
    // client.left 100, an x of 10 and a width of 200, the left edge is 111 and the right edge 311.
    std::int32_t left = places->client.left + 1 + b.x, top = places->client.top + 1 + b.y;
    return WindowRect{left, top, left + b.width, top + b.height};
  };
  for (std::size_t w = 0; w < placedwindows; ++w)
    if (r.windows[w])
      places->windows[w] = rect(*r.windows[w]);
    else if (w != 0)
      places->windows[w].reset();
  if (r.memory) {
    places->memory.clear();
    for (const auto& [m, box] : *r.memory) places->memory.push_back({m, rect(box)});
  }
}

std::optional<std::string> RecordingServices::sourcefileat(std::uint32_t address) {
  const LineRecord* last = nullptr;
  // Keeps the last record in list order at or below the address, which is the nearest one only
  // while `lines` is sorted by address. With records at 0x100 and 0x110, 0x108 belongs to the
  // first; an address below all records gives nothing.
  for (const auto& record : lines)
    if (record.address <= address) last = &record;
  if (!last) return std::nullopt;
  return last->file;
}

std::optional<std::uint32_t> RecordingServices::sourceaddress(std::string_view file, int line,
                                                              int column) {
  // All three fields must match exactly and the first match wins. An expression without a column
  // asks for column 0, so it finds only records stored with column 0.
  for (const auto& record : lines)
    if (record.file == file && record.line == line && record.column == column)
      return record.address;
  return std::nullopt;
}

}  // namespace kiv
