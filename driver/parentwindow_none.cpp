// Hosts without windows: the parent-window options are accepted, and there is no window to
// post the message to.
#include "driver/cc05.h"

namespace cc05 {

void postparentmessage(int, int) {}

}  // namespace cc05
