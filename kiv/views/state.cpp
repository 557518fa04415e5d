// The code views' record of a shell, kept as a property of the frame window. It lives as
// long as the process, as the interrupt list and the last choices it holds do.
#include "kiv/views/state.h"

#include "kiv/views/host.h"

namespace kiv::views {

ViewsState& stateof(Host& s) {
  constexpr const char* kProperty = "KivViewsState";
  auto* state = static_cast<ViewsState*>(GetPropA(s.frame, kProperty));
  if (!state) {
    state = new ViewsState;
    SetPropA(s.frame, kProperty, state);
  }
  return *state;
}

}  // namespace kiv::views
