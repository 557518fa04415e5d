// The extension manager: finds extension DLLs, probes them, loads them, hands them their
// command lines and closes them at the end.
//
// All that touches the system (listing a folder, reading a file, loading a module, looking up
// an entry point, copying its icon, the status bar) goes through `ExtensionHost`, so the search,
// probe, load and dispatch rules run and are tested without Windows; the Win32 host lives
// with the program. Paths are bounded as the system's path buffers are: a search pattern or
// full path that does not fit `kPathLimit` characters (with its NUL) is refused and its
// folder or file skipped, never cut. The state of the manager lives in one `Extensions`
// object with the callback lists, which a refused extension's callbacks leave before its
// module is unloaded.
//
// Before a DLL is loaded, its file's imports from the program are held against the program's
// own exports (peimage.h): a DLL that takes a function the program does not export, by name
// or by ordinal, is skipped like one without its entry points, since a loader that binds the
// missing function to a stub would let it load and end the program at its first call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/ext/model/callbacks.h"
#include "kiv/ext/model/peimage.h"

namespace kiv::ext {

inline constexpr std::size_t kPathLimit = 260;  // characters with the NUL
inline constexpr std::uint32_t kLoadAtStart = 4;  // the load type bit that loads at start-up

// The entry points of an extension DLL.
using InitFunction = int(KIVCALL*)(void* frame, void* instance, void* module);
using CheckFunction = int(KIVCALL*)(const char* processor, int executiontype);
using TextFunction = const char*(KIVCALL*)();
using LoadTypeFunction = int(KIVCALL*)();
using CallFunction = void(KIVCALL*)(const char* line);
using CloseFunction = void(KIVCALL*)();

class ExtensionHost {
 public:
  virtual ~ExtensionHost() = default;
  // The names of the regular, visible files matching a pattern ("dir\*.DLL"), in the order the
  // system lists them.
  virtual std::vector<std::string> list(const std::string& pattern) = 0;
  // The bytes of a file, or none when it cannot be read.
  virtual std::optional<std::vector<unsigned char>> file(const std::string& path) = 0;
  // A module loaded by its full path, or none.
  virtual void* load(const std::string& path) = 0;
  virtual void unload(void* module) = 0;
  virtual AnyFunction entry(void* module, const char* name) = 0;
  // A copy of the module's icon resource ICONDEF, empty without one.
  virtual std::vector<unsigned char> icon(void* module) = 0;
  virtual void status(std::string_view text) = 0;
};

struct ExtensionRecord {
  bool onpath = false;
  int imageindex = 0;
  std::vector<unsigned char> icon;
  std::string path;
  std::optional<std::string> version;
  std::string description;
  std::string help;
  std::optional<std::string> commandname;
  std::optional<std::string> commandoptions;
  CallFunction call = nullptr;
};

struct LoadedExtension {
  std::shared_ptr<ExtensionRecord> record;
  std::vector<std::string> calls;  // command lines sent, oldest first
  bool atstart = false;
  CloseFunction close = nullptr;
  void* module = nullptr;
};

class Extensions {
 public:
  Extensions(ExtensionHost& host, Callbacks& callbacks);

  // Where InitExtension's arguments come from.
  void* frame = nullptr;
  void* instance = nullptr;
  // The program's own module file name ("C:\kiv\kiv.exe"), the folder of the subfolders.
  std::string programpath;
  // The '|'-separated extension path; empty: none.
  std::string extenpath;

  // The start-up search: the eight subfolders, then the extension path.
  void searchatstart();
  void searchfolder(std::string_view subfolder);
  void searchpath();
  // Loads, initialises and lists an extension; true when it stays loaded.
  bool loadextension(const std::shared_ptr<ExtensionRecord>& record, const std::string& path, bool atstart);
  // The command executor's question: true when an extension took the line.
  bool dispatch(std::string_view line);
  bool iscommand(std::string_view text) const;
  void closeall();
  // The Close Extension button: close entry, then off the loaded list (module stays).
  void closeextension(const LoadedExtension* extension);

  // Newest first.
  const std::vector<std::shared_ptr<ExtensionRecord>>& available() const { return available_; }
  const std::vector<std::unique_ptr<LoadedExtension>>& loaded() const { return loaded_; }

 private:
  void searchpattern(const std::string& pattern, bool onpath);
  void probe(const std::string& folder, const std::string& name, bool onpath);
  bool importsresolve(const std::string& path);
  LoadedExtension* taker(std::string_view line) const;

  ExtensionHost& host;
  Callbacks& callbacks;
  std::vector<std::shared_ptr<ExtensionRecord>> available_;  // front: newest
  std::vector<std::unique_ptr<LoadedExtension>> loaded_;     // front: newest
  // The program's exports, read from its file when a DLL is first checked.
  std::optional<std::optional<ExportTable>> programexports_;
};

}  // namespace kiv::ext
