// The dump dialogs' hook procedure, exported at ordinal 1 (extensions open the dump dialogs
// with it too), and the range it edits: a save dialog made from the templates KIVMEM_CDUMP
// and KIVMEM_DDUMP carries a DumpRange as its custom data; the hook shows it in the From and
// To fields and takes them back on OK (a field that is not a whole number keeps the dialog open).
#pragma once

#include <windows.h>

#include <cstdint>

namespace kiv::dataviews {

struct DumpRange {
  std::int32_t start, end;
};

}  // namespace kiv::dataviews

// Exported under its plain name: a stdcall hook's symbol is otherwise decorated with its
// argument bytes in the 32-bit build.
#if defined(_WIN32) && !defined(_WIN64)
#define KIV_PLAINSYMBOL(name) __asm__("_" #name)
#else
#define KIV_PLAINSYMBOL(name) __asm__(#name)
#endif
extern "C" UINT_PTR CALLBACK MemHookProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) KIV_PLAINSYMBOL(MemHookProc);
