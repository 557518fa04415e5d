// Printing a window's text: the shell's part `Printer` (printing.cpp). It reaches the shell
// only as the views' host (kiv/views/host.h): the frame, the help context and the core.
#pragma once

#include "kiv/views/host.h"

namespace kiv::gui {

class Printer {
 public:
  explicit Printer(views::Host& host) : host_(host) {}

  // The lines that `source` hands out printed under the name `name`: 1 when printed, 0 when
  // the user cancelled or the printer failed.
  int printfile(const char* name, views::Host::PrintSource source, void* a, void* b);

 private:
  views::Host& host_;
};

}  // namespace kiv::gui
