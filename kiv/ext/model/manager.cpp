// The extension manager's search, probe, load and dispatch (see manager.h).
//
// A DLL is loaded twice: once to probe it (its texts are copied, then it goes) and once for
// use. A probe that misses a required entry point or whose CheckExtension says no unloads
// the DLL without a word; one whose imports from the program do not resolve is not even
// loaded. An extension whose InitExtension returns 0 first loses whatever
// callbacks it registered there, then its module.
#include "kiv/ext/model/manager.h"

#include <algorithm>

namespace kiv::ext {

namespace {

constexpr const char* kSubfolders[] = {"IOREGS", "INTERRUPTS", "ANALYZER", "AUTOLOAD",
                                       "EXTENSIONS", "GRAPHICS", "KERNELS", "PANELS"};
constexpr const char* kRequired[] = {"InitExtension", "CheckExtension", "GetExtensionDescription",
                                     "GetExtensionLoadType", "GetExtensionHelp"};
constexpr const char* kProcessor = "68HC05";
constexpr int kExecutionType = 1;
constexpr std::string_view kPattern = "*.DLL";

bool fits(const std::string& path) { return path.size() < kPathLimit; }

std::optional<std::string> text(AnyFunction entry) {
  if (!entry) return std::nullopt;
  const char* t = reinterpret_cast<TextFunction>(entry)();
  if (!t) return std::nullopt;
  return std::string(t);
}

// Unloads a module on every path out of a probe.
struct Module {
  ExtensionHost& host;
  void* handle;
  ~Module() {
    if (handle) host.unload(handle);
  }
};

}  // namespace

Extensions::Extensions(ExtensionHost& h, Callbacks& c) : host(h), callbacks(c) {}

void Extensions::searchatstart() {
  for (const char* sub : kSubfolders) {
    host.status(std::string("Searching ") + sub);
    searchfolder(sub);
  }
  searchpath();
  host.status(" Command");
}

void Extensions::searchfolder(std::string_view subfolder) {
  std::size_t cut = programpath.rfind('\\');
  std::string folder = cut == std::string::npos ? std::string() : programpath.substr(0, cut + 1);
  searchpattern(folder + std::string(subfolder) + "\\" + std::string(kPattern), false);
}

void Extensions::searchpath() {
  std::size_t from = 0;
  while (!extenpath.empty() && from <= extenpath.size()) {
    std::size_t bar = std::min(extenpath.find('|', from), extenpath.size());
    std::string element = extenpath.substr(from, bar - from);
    from = bar + 1;
    if (!element.empty() && element.back() == '\\') element.pop_back();
    std::string pattern = element + "\\" + std::string(kPattern);
    host.status("Searching " + pattern);
    searchpattern(pattern, true);
  }
}

void Extensions::searchpattern(const std::string& pattern, bool onpath) {
  if (!fits(pattern)) return;  // the folder cannot be named within a path buffer
  std::string folder = pattern.substr(0, pattern.size() - kPattern.size());
  for (const std::string& name : host.list(pattern)) probe(folder, name, onpath);
}

void Extensions::probe(const std::string& folder, const std::string& name, bool onpath) {
  std::string path = folder + name;
  if (!fits(path)) return;
  if (onpath && std::any_of(available_.begin(), available_.end(),
                            [&](const auto& r) { return r->path == path; }))
    return;
  if (!importsresolve(path)) return;
  Module module{host, host.load(path)};
  if (!module.handle) return;
  for (const char* required : kRequired)
    if (!host.entry(module.handle, required)) return;
  auto check = reinterpret_cast<CheckFunction>(host.entry(module.handle, "CheckExtension"));
  if (!check(kProcessor, kExecutionType)) return;

  auto record = std::make_shared<ExtensionRecord>();
  record->onpath = onpath;
  record->path = path;
  record->description = text(host.entry(module.handle, "GetExtensionDescription")).value_or("");
  record->help = text(host.entry(module.handle, "GetExtensionHelp")).value_or("");
  record->commandoptions = text(host.entry(module.handle, "GetCommandOptions"));
  record->commandname = text(host.entry(module.handle, "GetCommandName"));
  if (record->commandname && record->commandname->empty()) record->commandname.reset();
  record->version = text(host.entry(module.handle, "GetExtensionVersion"));
  auto loadtype = reinterpret_cast<LoadTypeFunction>(host.entry(module.handle, "GetExtensionLoadType"));
  if (static_cast<std::uint32_t>(loadtype()) & kLoadAtStart) {
    host.status("Loading: " + name);
    loadextension(record, path, true);
    host.status("Command");
  } else {
    available_.insert(available_.begin(), record);
  }
  record->icon = host.icon(module.handle);
}

// A file this program cannot read is left to the loader; one that it reads must import from
// the program (the module named as the program's file) only what the program exports.
bool Extensions::importsresolve(const std::string& path) {
  std::optional<std::vector<unsigned char>> image = host.file(path);
  if (!image) return true;
  if (!programexports_) {
    std::optional<std::vector<unsigned char>> own = host.file(programpath);
    programexports_ = own ? exportsof(*own) : std::nullopt;
  }
  if (!*programexports_) return true;
  std::size_t cut = programpath.find_last_of("\\/");
  std::string program = cut == std::string::npos ? programpath : programpath.substr(cut + 1);
  std::optional<std::vector<std::string>> missing = missingimports(*image, program, **programexports_);
  return missing && missing->empty();
}

bool Extensions::loadextension(const std::shared_ptr<ExtensionRecord>& record, const std::string& path,
                               bool atstart) {
  if (!fits(path) || !importsresolve(path)) return false;
  void* module = host.load(path);
  if (!module) return false;
  auto init = reinterpret_cast<InitFunction>(host.entry(module, "InitExtension"));
  if (record->commandname)
    if (AnyFunction call = host.entry(module, "CallExtension")) record->call = reinterpret_cast<CallFunction>(call);
  auto extension = std::make_unique<LoadedExtension>();
  extension->record = record;
  extension->atstart = atstart;
  extension->close = reinterpret_cast<CloseFunction>(host.entry(module, "CloseExtension"));
  extension->module = module;
  LoadedExtension* self = extension.get();
  loaded_.insert(loaded_.begin(), std::move(extension));

  auto owner = reinterpret_cast<std::uintptr_t>(self);
  callbacks.setowner(owner);
  int kept = init ? init(frame, instance, module) : 0;
  callbacks.setowner(0);
  if (kept) return true;
  // Off the list and out of the callback lists before the module goes, so nothing calls
  // into a DLL that is no longer there.
  loaded_.erase(std::find_if(loaded_.begin(), loaded_.end(), [self](const auto& l) { return l.get() == self; }));
  callbacks.dropowner(owner);
  host.unload(module);
  return false;
}

// A plain prefix test of the command name's length: "x" takes "xref"; case counts.
LoadedExtension* Extensions::taker(std::string_view line) const {
  for (const auto& l : loaded_) {
    const auto& name = l->record->commandname;
    if (name && line.substr(0, name->size()) == *name) return l.get();
  }
  return nullptr;
}

bool Extensions::dispatch(std::string_view line) {
  LoadedExtension* l = taker(line);
  if (!l) return false;
  std::string copy(line);
  l->calls.push_back(copy);
  if (l->record->call) l->record->call(copy.c_str());
  return true;
}

bool Extensions::iscommand(std::string_view text) const { return taker(text) != nullptr; }

void Extensions::closeall() {
  for (const auto& l : loaded_)
    if (l->close) l->close();
}

void Extensions::closeextension(const LoadedExtension* extension) {
  auto at = std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& l) { return l.get() == extension; });
  if (at == loaded_.end()) return;
  if ((*at)->close) (*at)->close();
  loaded_.erase(at);
}

}  // namespace kiv::ext
