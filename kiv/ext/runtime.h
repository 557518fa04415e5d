// The extension interface's one state object for the process (see link.h), for the exports.
#pragma once

#include <memory>

#include "kiv/ext/model/animation.h"
#include "kiv/ext/model/callbacks.h"
#include "kiv/ext/model/manager.h"

namespace kiv::gui {
struct Shell;
}

namespace kiv::ext {

struct Runtime {
  explicit Runtime(gui::Shell& shell);
  ~Runtime();
  gui::Shell& shell;
  Callbacks callbacks;
  std::unique_ptr<ExtensionHost> exthost;
  std::unique_ptr<AnimationHost> animhost;
  Extensions extensions;
  AnimationLink animation;
};

// None before start-up.
Runtime* runtime();

}  // namespace kiv::ext
