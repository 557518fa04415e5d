// A test extension DLL, built in variants (tests only). The full one (TESTEXT_FULL) loads at
// start-up, registers a callback of every kind, logs each call with its arguments to
// ext.log in the current folder, adds the command word "extcmd" and calls the exported
// functions of KIV.EXE. TESTEXT_NOINIT lacks InitExtension; TESTEXT_REFUSE registers a
// status callback in InitExtension and returns 0, so a run after it shows that its
// callback went with it.
#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define EXPORT extern "C" __declspec(dllexport)
#define IMPORT extern "C" __declspec(dllimport)

IMPORT std::uint32_t RegisterCBFunction(void (*)(std::uint32_t));
IMPORT std::uint32_t RegisterCBParamFunction(void (*)(std::uint32_t, std::uint32_t), std::uint32_t);
IMPORT void UnRegisterCBFunction(std::uint32_t);
IMPORT std::uint32_t RegisterMemHook(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                     void (*)(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t));
IMPORT std::uint32_t RegisterEventFunction(void (*)(std::uint32_t));
IMPORT std::uint32_t RegisterLoadFunction(void (*)(const char*, std::uint32_t));
IMPORT std::uint32_t RegisterResetFunction(void (*)(std::uint32_t));
IMPORT std::uint32_t RegisterSessionFunction(void (*)(const char*, std::uint32_t));
IMPORT std::uint32_t RegisterStatusFunction(void (*)(std::uint32_t));
IMPORT std::uint32_t RegisterUpdateFunction(void (*)(std::uint32_t));
IMPORT const char* GetTargetProcessor();
IMPORT int GetExecutionType();
IMPORT std::uint32_t ReadByte(std::uint32_t);
IMPORT void WriteByte(std::uint32_t, std::uint32_t);
IMPORT std::uint32_t ReadWord(std::uint32_t);
IMPORT void WriteWord(std::uint32_t, std::uint32_t);
IMPORT int ExecKivCommand(const char*, char*, std::uint32_t);
IMPORT std::uint32_t ReadLong(std::uint32_t);
IMPORT void WriteLong(std::uint32_t, std::uint32_t);
IMPORT char* GetRegisterList();
IMPORT int GetRegisterCode(const char*);
IMPORT std::uint32_t ReadPC();
IMPORT void WriteRegister(std::uint32_t, std::uint32_t);
IMPORT std::uint32_t ReadNamedRegister(const char*);
IMPORT int Disassemble(std::uint32_t, char*);
IMPORT int IsTargetRunning();
IMPORT void StepTargetCode(int);

namespace {

void say(const char* format, ...) {
  FILE* f = std::fopen("ext.log", "a");
  if (!f) return;
  std::fprintf(f, "%s: ", TESTEXT_NAME);
  va_list args;
  va_start(args, format);
  std::vfprintf(f, format, args);
  va_end(args);
  std::fputc('\n', f);
  std::fclose(f);
}

int cbcalls = 0, hookcalls = 0;
std::uint32_t cbhandle = 0;

[[maybe_unused]] void oncycle(std::uint32_t cycles) {
  // The first calls of a run only: one per executed instruction.
  if (++cbcalls <= 2) say("cb %lu", static_cast<unsigned long>(cycles));
  if (cbcalls == 2) UnRegisterCBFunction(cbhandle);
}
[[maybe_unused]] void oncycleparam(std::uint32_t cycles, std::uint32_t parameter) {
  if (cbcalls <= 2) say("cb param %lu %lu", static_cast<unsigned long>(cycles), static_cast<unsigned long>(parameter));
}
[[maybe_unused]] void onhook(std::uint32_t address, std::uint32_t size, std::uint32_t kind, std::uint32_t user) {
  if (++hookcalls <= 4) say("hook %04lx %lu %lu %lu", static_cast<unsigned long>(address), static_cast<unsigned long>(size),
                            static_cast<unsigned long>(kind), static_cast<unsigned long>(user));
}
[[maybe_unused]] void onevent(std::uint32_t number) { say("event %lu", static_cast<unsigned long>(number)); }
[[maybe_unused]] void onload(const char* name, std::uint32_t phase) { say("load %s %lu", name, static_cast<unsigned long>(phase)); }
[[maybe_unused]] void onreset(std::uint32_t zero) { say("reset %lu", static_cast<unsigned long>(zero)); }
[[maybe_unused]] void onsession(const char* name, std::uint32_t loaded) { say("session %s %lu", name, static_cast<unsigned long>(loaded)); }
[[maybe_unused]] void onstatus(std::uint32_t running) { say("status %lu", static_cast<unsigned long>(running)); }
[[maybe_unused]] void onupdate(std::uint32_t kind) { say("update %lu", static_cast<unsigned long>(kind)); }

}  // namespace

EXPORT int CheckExtension(const char* processor, int type) {
  say("check %s %d", processor, type);
  return 1;
}
EXPORT const char* GetExtensionDescription() { return "Test extension " TESTEXT_NAME; }
EXPORT const char* GetExtensionHelp() { return "Logs what the debugger does"; }
EXPORT int GetExtensionLoadType() { return 4; }

#ifndef TESTEXT_NOINIT
EXPORT int InitExtension(HWND frame, HINSTANCE instance, HMODULE module) {
  say("init %d %d %d", frame != nullptr, instance == GetModuleHandleA(nullptr), module != nullptr);
#ifdef TESTEXT_REFUSE
  RegisterStatusFunction(onstatus);
  return 0;
#else
  say("target %s %d", GetTargetProcessor(), GetExecutionType());
  cbhandle = RegisterCBFunction(oncycle);
  RegisterCBParamFunction(oncycleparam, 77);
  RegisterMemHook(0x50, 2, 3, 9, onhook);
  RegisterEventFunction(onevent);
  RegisterLoadFunction(onload);
  RegisterResetFunction(onreset);
  RegisterSessionFunction(onsession);
  RegisterStatusFunction(onstatus);
  RegisterUpdateFunction(onupdate);
  return 1;
#endif
}
#endif

#ifdef TESTEXT_FULL
EXPORT const char* GetCommandName() { return "extcmd"; }
EXPORT const char* GetExtensionVersion() { return "1.0"; }

EXPORT void CallExtension(const char* line) {
  say("call \"%s\"", line);
  WriteWord(0xE0, 0x1234);
  say("memory %02lx %04lx", static_cast<unsigned long>(ReadByte(0xE0)), static_cast<unsigned long>(ReadWord(0xE0)));
  char small[4] = {'#', '#', '#', '#'};
  int ok = ExecKivCommand("eval 12345", small, 3);
  say("exec %d \"%s\" %c", ok, small, small[3]);
  WriteLong(0xE0, 0x89ABCDEFu);
  say("long %08lx", static_cast<unsigned long>(ReadLong(0xE0)));
  char* list = GetRegisterList();
  std::string names;
  for (const char* p = list; p && *p; p += std::strlen(p) + 1) names += std::string(p) + ",";
  std::free(list);
  WriteRegister(GetRegisterCode("x"), 0x1A5);
  say("registers %s sp=%d x=%02lx pc=%04lx", names.c_str(), GetRegisterCode("sp"),
      static_cast<unsigned long>(ReadNamedRegister("x")), static_cast<unsigned long>(ReadPC()));
  char text[600];
  int length = Disassemble(ReadPC(), text);
  say("disassemble %d \"%s\"", length, text);
  StepTargetCode(2);
  say("stepped %d pc=%04lx", IsTargetRunning(), static_cast<unsigned long>(ReadPC()));
}

EXPORT void CloseExtension() { say("close"); }
#endif
