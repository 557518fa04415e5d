// The message boxes and the message dialog with colour markup: the shell's part `Boxes`
// (boxes.cpp). It reaches the shell only as the views' host (kiv/views/host.h): the program's
// instance, the frame that owns the dialog and the display colours of the markup.
#pragma once

#include <windows.h>

#include <string_view>

#include "kiv/views/host.h"

namespace kiv::gui {

class Boxes {
 public:
  explicit Boxes(views::Host& host) : host_(host) {}

  // Task-modal system boxes: "Error" brought to the foreground, "Warning".
  void errorbox(std::string_view text);
  void warningbox(std::string_view text);
  // The message dialog ("CLRMESS", or "CLRMESSMORE" with its More button) over `owner` (none:
  // the frame): 1 when closed by More or the close box, else 0.
  int messagedialog(HWND owner, bool icon, bool more, std::string_view title, std::string_view text);

 private:
  views::Host& host_;
};

}  // namespace kiv::gui
