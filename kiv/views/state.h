// What the code views keep between windows and dialogs: the name last chosen in a browse or
// select dialog, the interrupt list, what the last word popup remembered (the selected
// word, the view's file, the program symbol, the screen point and the word's kind), and the
// position the source views last painted. One
// record per shell, kept as a property of the frame window and made on first use.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kiv/views/model/interrupts.h"

namespace kiv {
struct FileRecord;
}
namespace kiv::views {

class Host;

// The current position of an execution context as the source views show it: its file, its
// line and the columns of the statement there.
struct ViewPosition {
  const FileRecord* file = nullptr;
  int line = 0;
  std::uint32_t column = 0, endcolumn = 0;
};

struct ViewsState {
  std::string selection;  // the browse and select dialogs' choice
  std::string anysource;  // the last file Any Source opened
  bool wholeentry = false;  // the code event editor's Whole (true) or On Entry choice
  std::optional<std::vector<InterruptEntry>> interrupts;
  // The word popups.
  std::string word;      // the selected word
  std::string viewfile;  // the file of the view the word came from
  std::string symbolname;
  std::uint32_t symbolvalue = 0;
  POINT point{};  // the popup's screen point
  int kind = 0;   // of the word's evaluation
  std::uint32_t type = 0;
  std::string locationtext;  // a register-held word's register
  bool bitvariable = false;
  std::uint32_t bit = 0;
  // The painters' copy of each context's position, taken while the target is stopped and
  // kept while it runs.
  std::optional<ViewPosition> painted[2];
};

ViewsState& stateof(Host& s);

}  // namespace kiv::views
