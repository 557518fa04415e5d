// What the data panes share: making a pane with its record and child menu bar inside a host
// the shell made, and saving a pane's text to a file the user chooses.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kiv/shared/settings.h"
#include "kiv/views/painting.h"

namespace kiv::views {
class Host;
}

namespace kiv::dataviews {

// A pane of a registered class below the host's child menu bar (a menu resource); the host's
// word 0 keeps the pane, the pane's word 0 the bar. Null when the class or window cannot be made.
HWND makepane(views::Host& s, HWND host, const char* cls, WNDPROC proc, const char* menu, DWORD style);
template <typename Record>
HWND createpane(views::Host& s, HWND host, const char* cls, WNDPROC proc, const char* menu, DWORD style,
                std::unique_ptr<Record> record) {
  HWND pane = makepane(s, host, cls, proc, menu, style);
  if (pane) views::setrecord(pane, record.release());
  return pane;
}

// Every pane of a class in the MDI client (at any depth), in window order.
std::vector<HWND> panesofclass(views::Host& s, const char* cls);

// A paint's font: the pane's font of that kind (the fixed system font when none was made) is
// selected into the device context for the object's life, and its cell size measured.
class PaneFont {
 public:
  PaneFont(views::Host& s, HDC dc, shell::FontKind kind);
  ~PaneFont() { SelectObject(dc_, old_); }
  PaneFont(const PaneFont&) = delete;
  PaneFont& operator=(const PaneFont&) = delete;
  int width = 1, height = 1;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// The update dialog (WINREGUPDATE) with a caption and an initial text: a program symbol or a
// whole number in C notation, the low 16 bits kept; a text that is neither beeps and keeps the
// dialog open. None when cancelled; else the value and the text typed.
struct UpdateAnswer {
  std::uint16_t value;
  std::string text;
};
std::optional<UpdateAnswer> askvalue(views::Host& s, HWND owner, const std::string& caption, const std::string& initial);

// The variables' update dialog (WINVARUPDATE) with a caption and a first text, placed 18
// pixels below a screen point; Ok with an empty field keeps it open. None when cancelled.
std::optional<std::string> asktext(views::Host& s, const std::string& caption, const std::string& initial, POINT at);

// A dump of a range written to a file chosen in a save dialog that asks for the range too
// (From and To, through the exported hook of the dump dialogs): a code dump ("Memory Code
// Dump", *.mem), a data dump ("Memory Data Dump", *.mem) or S-records ("Memory Data Dump",
// *.S19). `text` makes the file's text for the range chosen. "Can't write " and the name
// when the file cannot be written.
enum class DumpKind { code, data, srecords };
void dumpfile(views::Host& s, DumpKind kind, std::uint32_t start, std::uint32_t end,
              const std::function<std::string(std::uint32_t, std::uint32_t)>& text);

// What `print` writes into capture buffer `number` (1 to 3). A capture already running in
// that buffer (a popup's command whose refresh prints here too) gets its text back after.
std::string captured(views::Host& s, int number, const std::function<void()>& print);

// The data windows' saved texts, each kind with its own Save dialog (panes.cpp).
enum class SavedKind { registers, stack, variables, monitors };
// Writes a text to a file chosen in the kind's save dialog ("Can't write " and the name on
// failure).
void savetextfile(views::Host& s, SavedKind kind, const std::string& text);

}  // namespace kiv::dataviews
