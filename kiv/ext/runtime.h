// The extension interface's one state object for the process (see link.h), for the exports.
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/ext/model/animation.h"
#include "kiv/ext/model/callbacks.h"
#include "kiv/ext/model/manager.h"

namespace kiv {
class Debugger;
}

namespace kiv::ext {

class Host;

struct Runtime {
  explicit Runtime(Host& shell);
  ~Runtime();
  Host& shell;
  Callbacks callbacks;
  std::unique_ptr<ExtensionHost> exthost;
  std::unique_ptr<AnimationHost> animhost;
  Extensions extensions;
  AnimationLink animation;
  // ExecKivCommand collects the last error of its command instead of a box.
  bool errorcapture = false;
  std::optional<std::string> kepterror;
  // The interrupt list as LoadInterrupts hands it to extensions: entries chained by their
  // first word, ended by an all-zero entry; its descriptions; kept until the next load.
  struct InterruptNode {
    InterruptNode* next;
    const char* text;
    std::int32_t number;
  };
  std::vector<InterruptNode> interruptnodes;
  std::vector<std::string> interrupttexts;
};

// None before start-up.
Runtime* runtime();
// The Extensions menu's dialogs of the available and of the loaded extensions (each refuses
// an empty list with a warning).
void availabledialog(Runtime& r);
void loadeddialog(Runtime& r);
// The path editor over a '|'-separated folder list; true after OK (the list then replaced).
bool editpath(Runtime& r, std::string& path);

// The symbolic core of the program; none before start-up.
Debugger* debugger();

// A copy of a text in the C run-time heap that the program shares with extensions, which free
// it. A name list's block is copied whole with its own closing NULs, then one more.
inline char* heapcopy(std::string_view text) {
  auto* block = static_cast<char*>(std::malloc(text.size() + 1));
  if (!block) return nullptr;
  std::memcpy(block, text.data(), text.size());
  block[text.size()] = '\0';
  return block;
}

}  // namespace kiv::ext
