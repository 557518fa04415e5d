// The Win32 side of the extension interface: folders listed with FindFirstFile, modules
// read and loaded by full path, entry points by GetProcAddress, the ICONDEF resource copied, the
// status bar and the animation menu (built here with its two commands); and the process's one `Runtime` that the shell and the
// exports share.
#include "kiv/ext/link.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "kiv/ext/runtime.h"
#include "kiv/ext/host.h"

namespace kiv::ext {

namespace {

// A module by its full path only: the folder of the DLL itself is searched for what it
// imports, never the current folder or PATH first.
void* loadbypath(const std::string& path) {
  // Windows defines this flag only for an absolute path, so both hosts must be handed one.
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// Gives null when the module lacks the name. The caller tests for that and casts the result to the
// entry's real signature before calling it.
AnyFunction procof(void* module, const char* name) {
  return reinterpret_cast<AnyFunction>(GetProcAddress(static_cast<HMODULE>(module), name));
}

// Keeps only a reference to the shell, so the Host has to outlive it.
class WinExtensionHost : public ExtensionHost {
 public:
  explicit WinExtensionHost(Host& s) : shell(s) {}
  std::vector<std::string> list(const std::string& pattern) override {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    // Failure is INVALID_HANDLE_VALUE, not null, and must not reach FindClose. A pattern without
    // matches and a missing folder both give an empty list.
    if (search == INVALID_HANDLE_VALUE) return names;
    constexpr DWORD skipped = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                              FILE_ATTRIBUTE_TEMPORARY;
    do {
      // One skipped bit is enough to drop an entry: archive (0x20) passes, archive plus hidden
      // (0x22) does not. The name comes without the folder part of the pattern.
      if ((found.dwFileAttributes & skipped) == 0) names.emplace_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
  }
  // An empty file gives an empty vector; nullopt means that it could not be read.
  std::optional<std::vector<unsigned char>> file(const std::string& path) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. The stream buffer iterators take each byte as it is, white space included.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
  }
  void* load(const std::string& path) override { return loadbypath(path); }
  void unload(void* module) override { FreeLibrary(static_cast<HMODULE>(module)); }
  AnyFunction entry(void* module, const char* name) override { return procof(module, name); }
  // The image of the icon ICONDEF: the resource itself, or, when it is an icon group (as a
  // resource script's ICON statement makes it), the group's image of the standard icon
  // size; a copy that outlives the module.
  std::vector<unsigned char> icon(void* module) override {
    HMODULE m = static_cast<HMODULE>(module);
    // LockResource points into the module's own image, so the bytes are copied before returning. A
    // null handle from a failed search falls through to an empty vector, which lets the lookups
    // below be passed in unchecked.
    auto bytesof = [m](HRSRC found) -> std::vector<unsigned char> {
      HGLOBAL data = found ? LoadResource(m, found) : nullptr;
      const auto* bytes = data ? static_cast<const unsigned char*>(LockResource(data)) : nullptr;
      if (!bytes) return {};
      return {bytes, bytes + SizeofResource(m, found)};
    };
    if (HRSRC image = FindResourceA(m, "ICONDEF", MAKEINTRESOURCEA(3))) return bytesof(image);  // RT_ICON
    std::vector<unsigned char> group = bytesof(FindResourceA(m, "ICONDEF", MAKEINTRESOURCEA(14)));  // RT_GROUP_ICON
    if (group.empty()) return {};
    // The group holds only a directory of sizes and ids; the pixels are separate RT_ICON resources
    // named by number. This picks the id that fits the system icon size best, or 0 on failure.
    int id = LookupIconIdFromDirectoryEx(group.data(), TRUE, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                         LR_DEFAULTCOLOR);
    return id ? bytesof(FindResourceA(m, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3))) : std::vector<unsigned char>{};
  }
  void status(std::string_view text) override {
    // Without a debugger the text is dropped.
    if (shell.dbg) shell.statustext(StatusField::left, text);
  }

 private:
  Host& shell;
};

class WinAnimationHost : public AnimationHost {
 public:
  explicit WinAnimationHost(Host& s) : shell(s) {}
  void* load(const std::string& path) override { return loadbypath(path); }
  void unload(void* module) override { FreeLibrary(static_cast<HMODULE>(module)); }
  AnyFunction entry(void* module, const char* name) override { return procof(module, name); }
  void appendmenu() override {
    // Without a frame there is no menu bar to extend.
    if (!shell.frame) return;
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, CM_ANIMCONNECT, "Connect to &Rhapsody");
    AppendMenuA(menu, MF_STRING, CM_ANIMDISCONNECT, "DisConnect from R&hapsody");
    // Once appended, the popup belongs to the menu bar and is destroyed with it, so the handle is
    // not kept. Its two command ids come back through menucommand.
    AppendMenuA(GetMenu(shell.frame), MF_POPUP, reinterpret_cast<UINT_PTR>(menu), "I-LOGIX");
    // A changed menu bar is not shown until it is redrawn.
    DrawMenuBar(shell.frame);
  }

 private:
  Host& shell;
};

// Null until startup, which is why the functions below test it first; shutdown leaves it in place.
std::unique_ptr<Runtime> current;

std::string programpath() {
  char name[MAX_PATH + 1] = {};
  DWORD length = GetModuleFileNameA(nullptr, name, MAX_PATH);
  // A path that does not fit returns the buffer size, so a length of MAX_PATH (260) means a cut
  // name and gives an empty string, while 259 is still whole.
  return length > 0 && length < MAX_PATH ? std::string(name, length) : std::string();
}

}  // namespace

// The extension manager and the animation link are built from the hosts and the callback lists,
// and members are initialised in declaration order, so Runtime must declare those three first.
Runtime::Runtime(Host& s)
    : shell(s),
      exthost(std::make_unique<WinExtensionHost>(s)),
      animhost(std::make_unique<WinAnimationHost>(s)),
      extensions(*exthost, callbacks),
      animation(*animhost) {}

Runtime::~Runtime() = default;

Runtime* runtime() { return current.get(); }

// Null before startup and also while the shell has no debugger.
Debugger* debugger() { return current ? current->shell.dbg.get() : nullptr; }

void startup(Host& shell) {
  // Set before any DLL is loaded, because code in a DLL may call back during its own start-up and
  // needs to find the runtime.
  current = std::make_unique<Runtime>(shell);
  Runtime& r = *current;
  std::string program = programpath();
  r.animation.load(program, shell.instance, shell.frame);
  // The manager's fields are filled in before searchatstart, which loads extensions.
  r.extensions.frame = shell.frame;
  r.extensions.instance = shell.instance;
  r.extensions.programpath = program;
  r.extensions.extenpath = shell.extensionpath;
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  // The frame takes no mouse or keyboard input while extensions load, so no command can start
  // halfway through the search.
  if (shell.frame) EnableWindow(shell.frame, FALSE);
  r.extensions.searchatstart();
  if (shell.frame) EnableWindow(shell.frame, TRUE);
  SetCursor(old);
}

void shutdown() {
  // Closes the extensions only; the animation DLL stays loaded until the runtime is destroyed.
  if (current) current->extensions.closeall();
}

bool command(std::string_view line) { return current && current->extensions.dispatch(line); }

bool iscommand(std::string_view text) { return current && current->extensions.iscommand(text); }

void firememhooks(std::uint16_t address, int kind, int size) {
  if (current) current->callbacks.firememhooks(address, static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(size));
}

void firecycle(std::uint32_t cycles) {
  if (current) current->callbacks.firecb(cycles);
}

void fireevent(int number) {
  if (!current) return;
  // Both receivers get the low 16 bits: 0x10005 arrives as 5.
  current->callbacks.fireevent(static_cast<std::uint16_t>(number));
  current->animation.bkptcheck(static_cast<std::uint16_t>(number));
}

void firesession(std::string_view name, bool loaded) {
  if (!current) return;
  // A string_view need not end in a zero, but the callbacks take a C string. The copy lives only
  // until the walk returns, so a callback must not keep the pointer.
  std::string copy(name);
  current->callbacks.firesession(copy.c_str(), loaded ? 1 : 0);
}

void fireload(std::string_view name, int phase) {
  if (!current) return;
  std::string copy(name);
  current->callbacks.fireload(copy.c_str(), static_cast<std::uint32_t>(phase));
}

void firereset() {
  if (current) current->callbacks.firereset();
}

void fireupdate(int kind) {
  if (current) current->callbacks.fireupdate(static_cast<std::uint32_t>(kind));
}

void beforerunstate(bool running) {
  // Only the callbacks hear of the switch here; the animation link is told by afterrunstate.
  if (current) current->callbacks.firestatus(running);
}

void afterrunstate(bool running) {
  if (!current) return;
  if (running) current->animation.running();
  else current->animation.stopped();
}

bool keeperror(std::string_view text) {
  if (!current || !current->errorcapture) return false;
  // Each error replaces the one before, so the last one is what remains.
  current->kepterror = std::string(text);
  return true;
}

// True means that the id belongs to this interface, even if the command had no effect, as with
// Connect when no animation DLL is linked.
bool menucommand(int id) {
  if (!current) return false;
  switch (id) {
    case CM_ANIMCONNECT: current->animation.connect(); return true;
    case CM_ANIMDISCONNECT: current->animation.disconnect(); return true;
    case CM_AVAILABLEEXTENSIONS: availabledialog(*current); return true;
    case CM_CURRENTEXTENSIONS: loadeddialog(*current); return true;
    // A new search of the whole path: known DLLs are skipped, start-up ones load again.
    case CM_EXTENSIONSPATH:
      // Only an accepted edit is copied back to the shell and searched; the id counts as handled
      // either way.
      if (editpath(*current, current->extensions.extenpath)) {
        current->shell.extensionpath = current->extensions.extenpath;
        current->extensions.searchpath();
        current->shell.statustext(StatusField::left, " Command");
      }
      return true;
    default: return false;
  }
}

}  // namespace kiv::ext
