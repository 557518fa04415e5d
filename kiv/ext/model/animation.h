// The animation link: the optional kivamc.dll, told when the target starts and stops running
// and when an event fires, with the Connect and Disconnect commands of its menu.
//
// The DLL is loaded by its full path in the program's own folder, never through the system's
// DLL search, so a DLL of that name elsewhere on the search path is never picked up. Module
// loading and the menu go through `AnimationHost`, so the link's rules are tested without
// Windows. Without the DLL, or when it refuses or lacks an entry point, every call here does
// nothing (Disconnect still clears the connected flag).
#pragma once

#include <cstdint>
#include <string>

#include "kiv/ext/model/callbacks.h"

namespace kiv::ext {

inline constexpr const char* kAnimationDll = "kivamc.dll";

class AnimationHost {
 public:
  virtual ~AnimationHost() = default;
  virtual void* load(const std::string& path) = 0;
  virtual void unload(void* module) = 0;
  virtual AnyFunction entry(void* module, const char* name) = 0;
  // Appends the "I-LOGIX" popup to the frame's menu bar.
  virtual void appendmenu() = 0;
};

class AnimationLink {
 public:
  using InitFunction = int(KIVCALL*)(void* instance, void* module, void* frame);
  using CommInitFunction = int(KIVCALL*)();
  using NotifyFunction = void(KIVCALL*)();
  using BkptFunction = void(KIVCALL*)(std::uint32_t event);

  explicit AnimationLink(AnimationHost& host) : host(host) {}
  ~AnimationLink();  // unloads the DLL (the exit step); _AMC_Close is not called

  // Start-up: programpath is the program's own module file name.
  void load(const std::string& programpath, void* instance, void* frame);
  void connect();
  void disconnect();
  void running();
  void stopped();
  void bkptcheck(std::uint32_t event);

  bool linked() const { return bkpt != nullptr; }
  bool connected() const { return connected_; }

 private:
  void drop();

  AnimationHost& host;
  void* module = nullptr;
  InitFunction init = nullptr;
  NotifyFunction close = nullptr, run = nullptr, stop = nullptr;
  CommInitFunction comminit = nullptr;
  BkptFunction bkpt = nullptr;
  bool connected_ = false;
};

}  // namespace kiv::ext
