// Functions exported by name from KIV.EXE for extension DLLs (kiv.def lists them): the
// register and unregister calls of the callback lists and the control and target calls:
// commands, events, runs, memory, registers, sections, the source path and the folders. Each is a C function, one 32-bit slot an argument; a 16-bit target quantity
// is the low half of its slot. They reach the program through the process's `Runtime`.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>

#include "kiv/base/decoder.h"
#include "kiv/base/registers.h"
#include "kiv/base/semantics.h"
#include "kiv/ext/link.h"
#include "kiv/ext/model/sourcepath.h"
#include "kiv/ext/runtime.h"
#include "kiv/ext/host.h"

// The register block that SaveRegisters and RestoreRegisters hand across, as extensions
// built for the 32-bit program lay it out.
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(kiv::RegBlock) == 8);
static_assert(offsetof(kiv::RegBlock, a) == 0 && offsetof(kiv::RegBlock, x) == 1 && offsetof(kiv::RegBlock, cc) == 2);
static_assert(offsetof(kiv::RegBlock, sp) == 4 && offsetof(kiv::RegBlock, pc) == 6);
#endif

using kiv::ext::AnyFunction;
using kiv::ext::Plain;

namespace {

kiv::ext::Callbacks& lists() { return kiv::ext::runtime()->callbacks; }
kiv::Core& core() { return kiv::ext::runtime()->shell.dbg->core; }
bool ready() { return kiv::ext::runtime() && kiv::ext::runtime()->shell.dbg; }
std::uint16_t low16(std::uint32_t v) { return static_cast<std::uint16_t>(v); }

// A merge into the source path; with `refresh` the views follow the current position again.
void mergesource(std::string_view text, bool refresh) {
  std::string& path = kiv::ext::debugger()->sources.path();
  path = kiv::ext::mergepath(path, text);
  if (refresh) kiv::ext::runtime()->shell.showcurrentposition();
}

std::uint32_t registerplain(Plain list, void* function) {
  return ready() ? lists().registerplain(list, reinterpret_cast<AnyFunction>(function)) : 0;
}
void unregisterplain(Plain list) {
  if (ready()) lists().unregisterplain(list);
}

}  // namespace

extern "C" {

// The run loops call the per-instruction list only once a function has been registered.
std::uint32_t KIVCALL RegisterCBFunction(kiv::ext::CycleFunction function) {
  if (!ready()) return 0;
  core().instrhooks = true;
  core().look();
  return lists().registercb(function);
}
std::uint32_t KIVCALL RegisterCBParamFunction(kiv::ext::CycleParamFunction function, std::uint32_t parameter) {
  if (!ready()) return 0;
  core().instrhooks = true;
  core().look();
  return lists().registercbparam(function, parameter);
}
void KIVCALL UnRegisterCBFunction(std::uint32_t handle) {
  if (ready()) lists().unregistercb(handle);
}
// The bus asks for hooks only inside its hook window; any registered hook opens it to all.
std::uint32_t KIVCALL RegisterMemHook(std::uint32_t start, std::uint32_t length, std::uint32_t flags,
                                      std::uint32_t user, kiv::ext::MemHookFunction function) {
  if (!ready()) return 0;
  core().hooklow = 0;
  core().hookhigh = 0x10000;
  return lists().registermemhook(start, length, flags, user, function);
}
void KIVCALL UnRegisterMemHook(std::uint32_t handle) {
  if (ready()) lists().unregistermemhook(handle);
}
std::uint32_t KIVCALL RegisterEventFunction(void* f) { return registerplain(Plain::event, f); }
std::uint32_t KIVCALL RegisterLoadFunction(void* f) { return registerplain(Plain::load, f); }
std::uint32_t KIVCALL RegisterResetFunction(void* f) { return registerplain(Plain::reset, f); }
std::uint32_t KIVCALL RegisterSessionFunction(void* f) { return registerplain(Plain::session, f); }
std::uint32_t KIVCALL RegisterStatusFunction(void* f) { return registerplain(Plain::status, f); }
std::uint32_t KIVCALL RegisterUpdateFunction(void* f) { return registerplain(Plain::update, f); }
void KIVCALL UnRegisterEventFunction() { unregisterplain(Plain::event); }
void KIVCALL UnRegisterLoadFunction() { unregisterplain(Plain::load); }
void KIVCALL UnRegisterResetFunction() { unregisterplain(Plain::reset); }
void KIVCALL UnRegisterSessionFunction() { unregisterplain(Plain::session); }
void KIVCALL UnRegisterStatusFunction() { unregisterplain(Plain::status); }
void KIVCALL UnRegisterUpdateFunction() { unregisterplain(Plain::update); }

const char* KIVCALL GetTargetProcessor() { return "68HC05"; }
int KIVCALL GetExecutionType() { return 1; }
int KIVCALL GetTargetAddressSize() { return 4; }
int KIVCALL GetTargetIntSize() { return 2; }
std::uint32_t KIVCALL GetCycleCount() { return ready() ? kiv::getcycles(core(), 0) : 0; }
std::uint32_t KIVCALL ReadByte(std::uint32_t address) { return ready() ? core().mem.peekbyte(low16(address)) : 0; }
void KIVCALL WriteByte(std::uint32_t address, std::uint32_t value) {
  if (ready()) core().mem.pokebyte(low16(address), static_cast<std::uint8_t>(value));
}
std::uint32_t KIVCALL ReadWord(std::uint32_t address) { return ready() ? core().mem.peekword(low16(address)) : 0; }
void KIVCALL WriteWord(std::uint32_t address, std::uint32_t value) {
  if (ready()) core().mem.pokeword(low16(address), low16(value));
}
void KIVCALL ReadMemory(unsigned char* buffer, std::uint32_t address, std::uint32_t count) {
  if (!ready() || !buffer) return;
  for (std::uint16_t i = 0; i < low16(count); ++i) buffer[i] = core().mem.peekbyte(low16(address + i));
}
void KIVCALL WriteMemory(const unsigned char* buffer, std::uint32_t address, std::uint32_t count) {
  if (!ready() || !buffer) return;
  for (std::uint16_t i = 0; i < low16(count); ++i) core().mem.pokebyte(low16(address + i), buffer[i]);
}

std::uint32_t KIVCALL ReadLong(std::uint32_t address) {
  return ready() ? std::uint32_t{core().mem.peekword(low16(address))} << 16 | core().mem.peekword(low16(address + 2)) : 0;
}
void KIVCALL WriteLong(std::uint32_t address, std::uint32_t value) {
  if (!ready()) return;
  core().mem.pokeword(low16(address), static_cast<std::uint16_t>(value >> 16));
  core().mem.pokeword(low16(address + 2), low16(value));
}

// A block of the run-time heap shared with the extension, which frees it.
char* KIVCALL GetRegisterList() {
  std::string list = kiv::reglist();
  auto* block = static_cast<char*>(std::malloc(list.size() + 1));
  if (!block) return nullptr;
  std::memcpy(block, list.data(), list.size());
  block[list.size()] = '\0';
  return block;
}
int KIVCALL GetRegisterCode(const char* name) { return name ? kiv::regcode(name) : 0; }
int KIVCALL GetRegisterSize(std::uint32_t code) { return kiv::regsize(low16(code)); }
int KIVCALL GetNamedRegisterSize(const char* name) { return kiv::regsize(name ? kiv::regcode(name) : 0); }
std::uint32_t KIVCALL ReadRegister(std::uint32_t code) { return ready() ? kiv::getreg(core(), low16(code)) : 0; }
std::uint32_t KIVCALL ReadNamedRegister(const char* name) { return ReadRegister(name ? kiv::regcode(name) : 0); }
void KIVCALL WriteRegister(std::uint32_t code, std::uint32_t value) {
  if (ready()) kiv::putreg(core(), low16(code), low16(value));
}
void KIVCALL WriteNamedRegister(const char* name, std::uint32_t value) { WriteRegister(name ? kiv::regcode(name) : 0, value); }
std::uint32_t KIVCALL ReadPC() { return ready() ? kiv::getpc(core()) : 0; }
void KIVCALL WritePC(std::uint32_t value) {
  if (ready()) kiv::setpc(core(), low16(value));
}
int KIVCALL GetRegistersBlockSize() { return kiv::regblocksize(); }
void KIVCALL SaveRegisters(kiv::RegBlock* block) {
  if (ready() && block) *block = kiv::saveregs(core());
}
void KIVCALL RestoreRegisters(const kiv::RegBlock* block) {
  if (ready() && block) kiv::loadregs(core(), *block);
}
void KIVCALL RaiseInterrupt(std::uint32_t vector) {
  if (ready()) kiv::raisevector(core(), low16(vector));
}

// The disassembly text of one instruction, at most kMaxDisasm characters and its NUL: the
// size a caller's buffer is asked to hold. -1 for an illegal opcode.
int KIVCALL Disassemble(std::uint32_t address, char* buffer) {
  if (!ready() || !buffer) return -1;
  std::string text;
  std::uint16_t length = kiv::doinstr(core(), low16(address), 1, &text);
  std::size_t n = std::min(text.size(), kiv::kMaxDisasm);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<std::int16_t>(length);
}

int KIVCALL IsTargetRunning() { return ready() && kiv::ext::runtime()->shell.runningflag; }
int KIVCALL GetStopFlag() { return ready() && kiv::ext::runtime()->shell.dbg->run.stopping(); }
int KIVCALL SetStopFlag(int value) {
  if (ready()) kiv::ext::runtime()->shell.dbg->run.stop(value != 0);
  return value;
}
void KIVCALL StopExecution() {
  if (!ready()) return;
  kiv::ext::runtime()->shell.dbg->run.stop();
  Sleep(10);
}
int KIVCALL SetChronology(int on) {
  if (ready()) kiv::ext::runtime()->shell.dbg->chronology.set(on);
  return on;
}
void KIVCALL NotifyBkptChanged() {}

// The run commands do nothing while a run is in progress. The step texts are built in
// buffers of their own, as a count of any size fits.
void KIVCALL ExecTargetCode() {
  if (ready() && !IsTargetRunning()) kiv::ext::runtime()->shell.runcommand("go");
}
void KIVCALL StepCode(int count) {
  if (ready() && !IsTargetRunning()) kiv::ext::runtime()->shell.runcommand(("step " + std::to_string(count)).c_str());
}
void KIVCALL StepTargetCode(int count) {
  if (ready() && !IsTargetRunning()) kiv::ext::runtime()->shell.runcommand(("istep " + std::to_string(count)).c_str());
}

// Runs a command. With an out text, the command runs as if typed in the command window, its
// output is captured, and its last error is kept instead of shown: the answer, or the error
// with the result 0, is cut to fit `size` bytes with its NUL.
int KIVCALL ExecKivCommand(const char* command, char* out, std::uint32_t size) {
  if (!ready() || !command) return 0;
  kiv::ext::Runtime& r = *kiv::ext::runtime();
  kiv::ext::Host& shell = r.shell;
  bool noted = shell.commandfromwindow;
  bool capturing = out && size != 0;
  kiv::shell::CaptureBuffer& buffer = shell.capture.number(3);
  if (capturing) {
    r.errorcapture = true;
    buffer.start();
    shell.commandfromwindow = true;
  }
  shell.runcommand(command);
  int result = 1;
  if (capturing) {
    out[0] = '\0';
    std::string text(buffer.text());
    buffer.stop();
    r.errorcapture = false;
    if (r.kepterror) {
      text = *r.kepterror;
      r.kepterror.reset();
      result = 0;
    }
    std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
  }
  shell.commandfromwindow = noted;
  return result;
}

// Called before an error box is shown: while ExecKivCommand collects, the text is kept (the
// last one wins) and no box is shown.
int KIVCALL StoreCommandError(const char* text) { return kiv::ext::keeperror(text ? text : ""); }

int KIVCALL AddEventByCommand(const char* command) {
  if (!ready() || !command) return 0;
  kiv::ext::runtime()->shell.runcommand(command);
  return static_cast<std::uint16_t>(kiv::ext::debugger()->events.last());
}

// The event test alone: an address, label or symbol event at the program counter, or a data
// hit pending; nothing is printed or run.
int KIVCALL CheckEvent() {
  if (!ready()) return 0;
  kiv::Debugger& d = *kiv::ext::debugger();
  if (d.core.lastdatahit) return 1;
  std::uint16_t pc = kiv::getpc(d.core);
  for (const kiv::EventRecord& e : d.events)
    if (e.on && e.kind == 'B' && (e.subkind == 'a' || e.subkind == 'l' || e.subkind == 's') && e.address == pc) return 1;
  return 0;
}

}  // extern "C"

namespace {
DWORD WINAPI rungo(void*) {
  kiv::ext::runtime()->shell.runcommand("go");
  return 1;
}
}  // namespace

extern "C" {

// The go command on a thread of its own; nothing waits for it.
void KIVCALL StartTargetCode() {
  if (!ready() || IsTargetRunning()) return;
  HANDLE thread = CreateThread(nullptr, 0, rungo, nullptr, 0, nullptr);
  if (thread) CloseHandle(thread);
}
void KIVCALL AnimateTargetCode() {
  if (!ready() || IsTargetRunning()) return;
  kiv::Debugger& d = *kiv::ext::debugger();
  d.run.setanimate(true);
  kiv::ext::runtime()->shell.runcommand("step");
  d.run.setanimate(false);
}
int KIVCALL CheckForStop() {
  if (ready()) kiv::ext::runtime()->shell.runmessagepump();
  return 0;
}
// The frame loads the program named by a copy that lives until it has handled the command.
void KIVCALL LoadTargetFile(const char* name) {
  if (!ready() || !name) return;
  char* copy = kiv::ext::heapcopy(name);
  SendMessageA(kiv::ext::runtime()->shell.frame, WM_COMMAND, CM_LOADNAMED, reinterpret_cast<LPARAM>(copy));
  std::free(copy);
}

std::uint32_t KIVCALL ReadSavedRegister(const kiv::RegBlock* block, std::uint32_t code) {
  return block ? kiv::savedreg(*block, low16(code)) : 0;
}
std::uint32_t KIVCALL ReadSavedNamedRegister(const kiv::RegBlock* block, const char* name) {
  return ReadSavedRegister(block, name ? kiv::regcode(name) : 0);
}
std::uint32_t KIVCALL ReadSavedPC(const kiv::RegBlock* block) { return block ? block->pc : 0; }

// The entry GetSectionInfo fills, as 32-bit extensions lay it out.
struct SectionInfo {
  std::uint8_t flags;
  std::uint8_t unused[3];
  std::uint32_t address;
  std::uint32_t size;
  char name[16];
};
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(SectionInfo) == 28);
static_assert(offsetof(SectionInfo, address) == 4 && offsetof(SectionInfo, size) == 8 && offsetof(SectionInfo, name) == 12);
#endif
constexpr std::uint8_t kSectionMarked = 1, kSectionRelocated = 2;

int KIVCALL GetSectionCount() { return ready() ? static_cast<int>(kiv::ext::debugger()->loader.segments().size()) : 0; }
// Entries are filled in the order of the sections; the caller zeroes the array, as the flags
// byte is written only when a flag is set.
int KIVCALL GetSectionInfo(SectionInfo* entries, int maximum) {
  if (!ready() || !entries) return 0;
  int filled = 0;
  for (const kiv::SegmentRecord& seg : kiv::ext::debugger()->loader.segments()) {
    if (filled >= maximum) break;
    SectionInfo& e = entries[filled++];
    if (seg.attributes & 0x80) e.flags = kSectionMarked;
    if (seg.address != seg.address2) e.flags |= kSectionRelocated;
    e.address = seg.address;
    e.size = seg.size;
    std::memset(e.name, 0, sizeof e.name);
    std::memcpy(e.name, seg.name.data(), std::min(seg.name.size(), sizeof e.name - 2));
  }
  return filled;
}

// The source path in the path editor; 1 after OK.
int KIVCALL EditKivPath() {
  return ready() && kiv::ext::editpath(*kiv::ext::runtime(), kiv::ext::debugger()->sources.path()) ? 1 : 0;
}
char* KIVCALL GetKivPath() {
  return ready() && !kiv::ext::debugger()->sources.path().empty() ? kiv::ext::heapcopy(kiv::ext::debugger()->sources.path()) : nullptr;
}
void KIVCALL SetKivPath(const char* text) {
  if (ready() && text) mergesource(text, true);
}
void KIVCALL AppendToPath(const char* folder) {
  if (ready() && folder && !kiv::ext::pathhaselement(kiv::ext::debugger()->sources.path(), folder))
    mergesource("|" + std::string(folder), true);
}
void KIVCALL AddPath(const char* folder) {
  if (ready() && folder && !kiv::ext::pathhaselement(kiv::ext::debugger()->sources.path(), folder))
    mergesource("|" + std::string(folder), false);
}
void KIVCALL PrependToPath(const char* folder) {
  if (ready() && folder) mergesource(std::string(folder) + "|", true);
}

// The program's folder: with its trailing backslash as found at start-up, and without it as
// the module's file name gives it now.
const char* KIVCALL GetKivDir() { return ready() ? kiv::ext::runtime()->shell.execdir.c_str() : ""; }
const char* KIVCALL GetKivInstallDir() {
  static char folder[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) length = 0;
  folder[length] = '\0';
  if (char* slash = std::strrchr(folder, '\\')) *slash = '\0';
  return folder;
}

}  // extern "C"

namespace kiv::ext {

// The `start` command's run: StartTargetCode's thread, which nothing waits for.
bool startgo() {
  if (!ready()) return false;
  StartTargetCode();
  return true;
}

}  // namespace kiv::ext
