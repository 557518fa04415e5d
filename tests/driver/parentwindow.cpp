// Test program of the Windows build: owns a window, runs a command with the window's handle
// put in place of %HWND%, then counts the messages of one number the window got.
//   parentwindow result-file message program command-line
// The result file receives the count and the command's exit status.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/process.h"

namespace {

LRESULT CALLBACK windowproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return ::DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 99;
  UINT wanted = static_cast<UINT>(std::strtoul(argv[2], nullptr, 0));

  WNDCLASSA windowclass{};
  windowclass.lpfnWndProc = windowproc;
  windowclass.hInstance = ::GetModuleHandleA(nullptr);
  windowclass.lpszClassName = "hc05parent";
  if (!::RegisterClassA(&windowclass)) return 98;
  // A message-only window: it needs no display.
  HWND window = ::CreateWindowExA(0, "hc05parent", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  windowclass.hInstance, nullptr);
  if (!window) return 97;

  std::string line = argv[4];
  std::string handle = std::to_string(reinterpret_cast<std::uintptr_t>(window));
  for (std::size_t at; (at = line.find("%HWND%")) != std::string::npos;) line.replace(at, 6, handle);
  auto status = support::spawnwait(argv[3], line);

  int count = 0;
  MSG message;
  while (::PeekMessageA(&message, window, 0, 0, PM_REMOVE))
    if (message.message == wanted && message.wParam == 0 && message.lParam == 0) ++count;

  std::FILE* result = std::fopen(argv[1], "wb");
  if (!result) return 96;
  std::fprintf(result, "%d %d\n", count, status ? *status : -1);
  std::fclose(result);
  ::DestroyWindow(window);
  return 0;
}
