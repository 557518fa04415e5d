// Modules made of test functions, for the manager's and the animation link's host seams.
//
// A module is a named table of entry points; loading, unloading and folder listings are
// logged in order, so a test can check what was loaded by which path and that every load was
// matched by an unload.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kiv/ext/model/animation.h"
#include "kiv/ext/model/manager.h"

namespace kiv::ext::test {

struct FakeModule {
  std::map<std::string, AnyFunction> entries;
  std::vector<unsigned char> icon;
};

template <class F>
AnyFunction fn(F f) {
  return reinterpret_cast<AnyFunction>(f);
}

// What the test functions of the modules say happened (they have no context of their own).
inline std::vector<std::string>& calllog() {
  static std::vector<std::string> log;
  return log;
}

class FakeModules {
 public:
  std::map<std::string, FakeModule> modules;           // by full path
  std::map<std::string, std::vector<std::string>> folders;  // by search pattern
  std::vector<std::string> log;
  int live = 0;

  void* loadmodule(const std::string& path) {
    log.push_back("load " + path);
    auto at = modules.find(path);
    if (at == modules.end()) return nullptr;
    ++live;
    return &at->second;
  }
  void unloadmodule(void* module) {
    for (auto& [path, m] : modules)
      if (&m == module) log.push_back("unload " + path);
    --live;
  }
  AnyFunction entryof(void* module, const char* name) {
    auto& entries = static_cast<FakeModule*>(module)->entries;
    auto at = entries.find(name);
    return at == entries.end() ? nullptr : at->second;
  }
};

class FakeExtensionHost : public ExtensionHost, public FakeModules {
 public:
  std::vector<std::string> statuses;
  std::vector<std::string> listed;  // patterns asked for
  std::map<std::string, std::vector<unsigned char>> files;  // by full path; others cannot be read
  std::vector<std::string> list(const std::string& pattern) override {
    listed.push_back(pattern);
    auto at = folders.find(pattern);
    return at == folders.end() ? std::vector<std::string>{} : at->second;
  }
  std::optional<std::vector<unsigned char>> file(const std::string& path) override {
    auto at = files.find(path);
    if (at == files.end()) return std::nullopt;
    return at->second;
  }
  void* load(const std::string& path) override { return loadmodule(path); }
  void unload(void* module) override { unloadmodule(module); }
  AnyFunction entry(void* module, const char* name) override { return entryof(module, name); }
  std::vector<unsigned char> icon(void* module) override { return static_cast<FakeModule*>(module)->icon; }
  void status(std::string_view text) override { statuses.emplace_back(text); }
};

class FakeAnimationHost : public AnimationHost, public FakeModules {
 public:
  int menus = 0;
  void* load(const std::string& path) override { return loadmodule(path); }
  void unload(void* module) override { unloadmodule(module); }
  AnyFunction entry(void* module, const char* name) override { return entryof(module, name); }
  void appendmenu() override { ++menus; }
};

}  // namespace kiv::ext::test
