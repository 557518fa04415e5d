// The list windows (class LISTWIN): the shell's part `ListWindows` (listwin.cpp). It reaches
// the shell only as the extension interface's host (kiv/ext/host.h): the views' host with the
// MDI update and the function keys that a list window hands on.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "kiv/ext/host.h"

namespace kiv::gui {

inline constexpr const char* kListClass = "LISTWIN";

class ListWindows {
 public:
  explicit ListWindows(ext::Host& host) : host_(host) {}

  bool registerclass();
  void unregisterclass();
  // A list window in the MDI client, or (kind 1) inside a host with its child menu bar and
  // `extra` naming the file whose #defines its words look up; none when it was not made.
  HWND create(const char* title, int kind, int options, std::string_view extra);
  // The window's text replaced and shown from `line`.
  void settext(HWND window, std::string text, int line);
  // Every list window, with its host when it has one.
  void closeall();

  ext::Host& host() const { return host_; }

 private:
  ext::Host& host_;
};

}  // namespace kiv::gui
