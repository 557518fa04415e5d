// The frame's bars without their windows: the status bar's part edges and gauge arithmetic,
// the tool bar's buttons, and the one-line hints that the status bar shows for menu items.
//
// The Windows layer (kiv/gui/bars.cpp) makes the controls from these tables and asks here
// what to draw and what to show; nothing here touches a window, so the arithmetic and the
// texts are tested natively.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kiv::shell {

// ---- status bar ----
inline constexpr int kGaugeRoom = 120;   // taken from the status bar's right end for the gauge
inline constexpr int kGaugeWidth = 100;  // the gauge box's width

// The right edges of the three text parts for a frame client width: a, 2a - 20 and 3a with
// a = (width - 20 - 120) / 3.
std::array<int, 3> statusparts(int clientwidth);

// The width in pixels of the gauge's red bar: box width x count / total, not clipped to the
// box (a count beyond the total draws wider). The product is taken in 64 bits so that a large
// total does not wrap; a total of 0 has no fraction to show, so the bar stays empty.
std::uint32_t gaugebar(std::uint32_t boxwidth, std::uint32_t count, std::uint32_t total);

// ---- menu hints ----
inline constexpr int kNoHint = 0xFFFF;
inline constexpr std::string_view kRestingHint = " Command ";

// The popups of the main menu that have hints, each found by its path of item texts from
// the menu bar ("&File", or "Setu&p" then "&Colors").
struct PopupHint {
  std::array<const char*, 3> path;  // unused levels are nullptr
  int hint;
};
std::span<const PopupHint> popuphints();

// The text for part 0 when the menu selection names hint id `id` (kNoHint when the menu
// closed or the popup has none); nothing while the target runs, which leaves the part as it
// is. The first table row with the id wins; no row, or an empty text, rests at " Command ".
std::optional<std::string_view> menuhint(int id, bool running);

// ---- tool bar ----
enum class ToolKind : std::uint8_t { separator, button, check };

struct ToolButton {
  ToolKind kind;
  const char* bitmap;  // the bitmap resource, or nullptr for the standard file-open image
  int command;         // 0 for a separator
  const char* tip;
};
inline constexpr int kToolBarHeight = 28;
std::span<const ToolButton> toolbuttons();
// The tip of a command's button, or nothing (separators and unknown ids).
std::optional<std::string_view> tooltip(int command);
// True for the commands of the check buttons (the window toggles).
bool toolchecks(int command);
// The buttons greyed while the target runs (Stop is greyed while it does not).
std::span<const int> rungreyedbuttons();

}  // namespace kiv::shell
