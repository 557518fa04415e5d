// The message the driver posts to a parent window after each file that compiled (-wa, -wb):
// both message parameters are 0 and the result is not looked at.
#include <windows.h>

#include <cstdint>

#include "driver/cc05.h"

namespace cc05 {

void postparentmessage(int window, int message) {
  ::PostMessageA(reinterpret_cast<HWND>(static_cast<std::intptr_t>(window)), static_cast<UINT>(message), 0, 0);
}

}  // namespace cc05
