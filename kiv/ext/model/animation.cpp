// The animation link's start-up, menu commands and notifications (see animation.h).
#include "kiv/ext/model/animation.h"

namespace kiv::ext {

AnimationLink::~AnimationLink() {
  // After drop the module is null, so it is not unloaded twice. The host must still exist here.
  if (module) host.unload(module);
}

void AnimationLink::load(const std::string& programpath, void* instance, void* frame) {
  std::size_t cut = programpath.rfind('\\');
  // The cut keeps the backslash: C:\kiv\kiv.exe gives C:\kiv\kivamc.dll.
  std::string path = (cut == std::string::npos ? std::string() : programpath.substr(0, cut + 1)) + kAnimationDll;
  module = host.load(path);
  if (!module) return;
  // Comes before the DLL is accepted, so the menu stays even when drop follows.
  host.appendmenu();
  init = reinterpret_cast<InitFunction>(host.entry(module, "_AMC_Init"));
  if (init && init(instance, module, frame)) {
    // Bound in this order, stopping at the first that is missing.
    close = reinterpret_cast<NotifyFunction>(host.entry(module, "_AMC_Close"));
    // Each step needs the one before, so one missing entry leaves bkpt null. That is why linked()
    // need test only bkpt.
    if (close) run = reinterpret_cast<NotifyFunction>(host.entry(module, "_AMC_Running"));
    if (run) stop = reinterpret_cast<NotifyFunction>(host.entry(module, "_AMC_Stopped"));
    if (stop) comminit = reinterpret_cast<CommInitFunction>(host.entry(module, "_AMC_CommInit"));
    if (comminit) bkpt = reinterpret_cast<BkptFunction>(host.entry(module, "_AMC_BkptCheck"));
    if (bkpt) return;
  }
  drop();
}

void AnimationLink::drop() {
  // These point into the module and must not survive its unloading.
  init = nullptr;
  close = run = stop = nullptr;
  comminit = nullptr;
  bkpt = nullptr;
  host.unload(module);
  module = nullptr;
}

void AnimationLink::connect() {
  // A zero from comminit leaves the link unconnected, so Connect can be tried again.
  if (!connected_ && comminit && comminit()) connected_ = true;
}

void AnimationLink::disconnect() {
  if (close) close();
  connected_ = false;
}

void AnimationLink::running() {
  if (run) run();
}
void AnimationLink::stopped() {
  if (stop) stop();
}
void AnimationLink::bkptcheck(std::uint32_t event) {
  if (bkpt) bkpt(event & 0xFFFF);
}

}  // namespace kiv::ext
