// A stand-in for the animation DLL (tests only): logs each call it receives to amc.log in the
// current folder. CommInit refuses the first Connect and agrees to the next.
#include <windows.h>

#include <cstdint>
#include <cstdio>

#define EXPORT extern "C" __declspec(dllexport)

namespace {

void say(const char* text, unsigned long value = 0) {
  FILE* f = std::fopen("amc.log", "a");
  if (!f) return;
  std::fprintf(f, "%s %lu\n", text, value);
  std::fclose(f);
}

int comminits = 0;

}  // namespace

EXPORT int _AMC_Init(HINSTANCE instance, HMODULE module, HWND frame) {
  say("init", (instance == GetModuleHandleA(nullptr)) + 2 * (module != nullptr) + 4 * (frame != nullptr));
  return 1;
}
EXPORT int _AMC_CommInit() {
  say("comminit", static_cast<unsigned long>(comminits));
  return comminits++ > 0;
}
EXPORT void _AMC_Close() { say("close"); }
EXPORT void _AMC_Running() { say("running"); }
EXPORT void _AMC_Stopped() { say("stopped"); }
EXPORT void _AMC_BkptCheck(std::uint32_t event) { say("bkptcheck", static_cast<unsigned long>(event)); }
