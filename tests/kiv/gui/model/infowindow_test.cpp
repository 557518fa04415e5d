// The start-up information window made for real (Windows build, under Wine with a display):
// nothing without a title; one window at a time, a second call making nothing; its lines as
// its text, centred on the screen; its slot emptied when it goes, whoever ends it.
#include "kiv/gui/infowin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using kiv::gui::infowincreate;
using kiv::gui::infowindestroy;

std::string textof(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

TEST(InfoWindow, NoTitleMakesNothing) {
  HWND slot = nullptr;
  EXPECT_EQ(infowincreate(slot, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr, "second", "third", "fourth"), 0);
  EXPECT_EQ(slot, nullptr);
}

TEST(InfoWindow, OneAtATime) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HWND slot = nullptr;
  ASSERT_EQ(infowincreate(slot, nullptr, LoadIcon(nullptr, IDI_APPLICATION), instance, "V5.6.5", "line", nullptr,
                          "format"),
            1);
  ASSERT_NE(slot, nullptr);
  HWND first = slot;
  EXPECT_TRUE(IsWindowVisible(first));
  EXPECT_EQ(textof(first), "V5.6.5\nline\nformat");  // a missing third text leaves no line
  EXPECT_EQ(GetWindow(first, GW_CHILD), nullptr);
  RECT r{};
  GetWindowRect(first, &r);
  EXPECT_LE(std::abs(r.left + r.right - GetSystemMetrics(SM_CXSCREEN)), 1);
  EXPECT_LE(std::abs(r.top + r.bottom - GetSystemMetrics(SM_CYSCREEN)), 1);
  EXPECT_GE(r.right - r.left, GetSystemMetrics(SM_CXSCREEN) / 2);

  EXPECT_EQ(infowincreate(slot, nullptr, nullptr, instance, "other", nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(slot, first);
  EXPECT_EQ(textof(first), "V5.6.5\nline\nformat");

  infowindestroy(slot);
  EXPECT_EQ(slot, nullptr);
  EXPECT_FALSE(IsWindow(first));
  infowindestroy(slot);  // nothing left to end
}

// A window ended by someone else empties its slot, so the next call makes a new one.
TEST(InfoWindow, EndedElsewhereEmptiesTheSlot) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HWND slot = nullptr;
  ASSERT_EQ(infowincreate(slot, nullptr, nullptr, instance, "title", nullptr, nullptr, nullptr), 1);
  DestroyWindow(slot);
  EXPECT_EQ(slot, nullptr);
  ASSERT_EQ(infowincreate(slot, nullptr, nullptr, instance, "again", nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(textof(slot), "again");
  infowindestroy(slot);
}

}  // namespace
