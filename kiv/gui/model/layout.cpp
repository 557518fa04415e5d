// Frame layout, window placement defaults, the saved layout and host pane arithmetic.
#include "kiv/gui/model/layout.h"

#include <algorithm>

namespace kiv::shell {

// Works out window geometry as plain numbers and moves the saved window layout to and from a
// Profile. childDefaults supplies the rectangles that loadWindowRects falls back on, while
// placeFrame, relayoutFrame and layoutPanes divide a given size into areas. readLayout and
// writeLayout both walk kLayoutKeys, which ties each key name to its SavedLayout member, and the
// two windowState functions convert the values between text and state. barHit searches the edges
// that barItemRights returns, so the edges have to be computed first and again when the items
// change.
ChildDefaults childDefaults(int L, int R, int B, int band) {
  ChildDefaults d;
  const Rect small{20, 20, 350, 100};
  d.monitors = {0, 0, R / 8 * 3, B / 4 + band};
  d.stack = {R / 2, 0, R, B / 4 + band};
  d.registers = {0, 0, 50, 100};
  d.command = d.disassembly = d.locals = d.globals = small;
  d.source = {0, 0, R / 8 * 3, B / 4 + band};
  d.memory = {L / 4, 0, L / 4 + R / 2, B / 4 + band};
  return d;
}

// Seven windows are read here. The source and memory defaults in d are not used by this function.
void loadWindowRects(const Profile& p, const ChildDefaults& d, std::array<Rect, kPlacedWindows>& rects) {
  auto read = [&](Placed w, const Rect& fallback) {
    rects[static_cast<int>(w)] = readRect(p, w, fallback);
  };
  read(Placed::monitors, d.monitors);
  read(Placed::stack, d.stack);
  read(Placed::registers, d.registers);
  read(Placed::command, d.command);
  read(Placed::disassembly, d.disassembly);
  read(Placed::locals, d.locals);
  read(Placed::globals, d.globals);
}

FramePlacement placeFrame(const Rect& r, int screenWidth, int screenHeight) {
  // A saved size under half the screen is raised to half, which also covers an empty or inverted
  // rectangle: on 1920 by 1080, 400 by 300 becomes 960 by 540.
  int width = std::max(r.right - r.left, screenWidth / 2);
  int height = std::max(r.bottom - r.top, screenHeight / 2);
  bool full = height >= screenHeight && width >= screenWidth;
  // Both dimensions must reach the screen's. A 1920 by 1080 rectangle at 0, 0 on such a screen
  // gives 10, 10, 1900, 1060 and true.
  if (full) return {r.left + 10, r.top + 10, width - 20, height - 20, true};
  return {r.left, r.top, width, height, false};
}

FrameAreas relayoutFrame(int clientWidth, int clientHeight, const FrameBars& bars) {
  FrameAreas a;
  int top = 0, bottom = clientHeight, left = 0;
  if (bars.toolBarHeight > 0) {
    a.toolBar = {0, 0, clientWidth, bars.toolBarHeight};
    top += bars.toolBarHeight;
  }
  if (bars.statusBarHeight > 0) {
    a.statusBar = {0, clientHeight - bars.statusBarHeight, clientWidth, bars.statusBarHeight};
    bottom -= bars.statusBarHeight;
  }
  int height = std::max(0, bottom - top);
  // A negative width means no browser, while 0 still sets a.browser. The two bars differ: they
  // need a height above 0.
  if (bars.browserWidth >= 0) {
    a.browser = {0, top, bars.browserWidth, height + 1};
    left += bars.browserWidth;
  }
  // In an 800 by 600 client with a tool bar of 30, a status bar of 20 and a browser of 200, height
  // is 550 and this is {200, 30, 600, 551}.
  a.client = {left, top, std::max(0, clientWidth - left), height + 1};
  return a;
}

WindowState windowStateFromText(std::string_view text) {
  // Just the first letter counts, and in upper case. Empty text, which readLayout gets for a
  // missing key, gives closed.
  char c = text.empty() ? '\0' : text.front();
  return c == 'Y' ? WindowState::open : c == 'I' ? WindowState::iconic : WindowState::closed;
}

const char* windowStateText(WindowState s) {
  return s == WindowState::open ? "YES" : s == WindowState::iconic ? "ICONIC" : "NO";
}

namespace {

constexpr char kLayOut[] = "LayOut";
constexpr std::size_t kLayoutText = kShortText;

struct LayoutKey {
  const char* key;
  WindowState SavedLayout::*state;
  bool iconicKept;  // Locals and Globals are saved by their shown flags: never ICONIC
};
// In the order LayoutSave writes them.
constexpr LayoutKey kLayoutKeys[] = {
    {"Registers", &SavedLayout::registers, true}, {"Command", &SavedLayout::command, true},
    {"Locals", &SavedLayout::locals, false},      {"Globals", &SavedLayout::globals, false},
    {"Stack", &SavedLayout::stack, true},         {"Monitors", &SavedLayout::monitors, true},
    {"Disassembly", &SavedLayout::disassembly, true},
};

}  // namespace

SavedLayout readLayout(const Profile& p) {
  SavedLayout l;
  l.saveOnExit = p.get(kLayOut, "Save", "", kLayoutText).substr(0, 1) == "Y";
  // Monitors is written by writeLayout but not read back, so l.monitors keeps its SavedLayout
  // default.
  for (const LayoutKey& k : kLayoutKeys)
    if (std::string_view(k.key) != "Monitors")
      l.*k.state = windowStateFromText(p.get(kLayOut, k.key, "", kLayoutText));
  l.tileMode = tileModeFromText(readSetting(p, Setting::tile));
  return l;
}

bool writeLayout(Profile& p, const SavedLayout& l) {
  // While the batch is open the sets change memory and the file is written once, at commit.
  Profile::Batch batch(p);
  bool ok = p.set(kLayOut, "Save", l.saveOnExit ? "YES" : "NO");
  for (const LayoutKey& k : kLayoutKeys) {
    WindowState s = l.*k.state;
    if (!k.iconicKept && s == WindowState::iconic) s = WindowState::open;
    ok &= p.set(kLayOut, k.key, windowStateText(s));
  }
  ok &= writeSetting(p, Setting::tile, tileModeText(l.tileMode));
  // commit stands first so that && cannot skip the write when an earlier step has failed.
  return batch.commit() && ok;
}

PaneLayout layoutPanes(int w, int h, int bar, bool twoPanes) {
  PaneLayout l;
  l.bar1 = {0, 0, w, bar};
  if (!twoPanes) {
    l.view1 = {0, bar, w, std::max(0, h - bar)};
    return l;
  }
  l.view1 = {0, bar, w, std::max(0, (h - 2 * bar) / 2)};
  l.bar2 = {0, h / 2, w, bar};
  // The + 1 covers the row an odd height loses in h / 2. With h 401 and bar 20, view1 spans 20 to
  // 200, bar2 200 to 220, and view2 starts at 220 with height 181, ending at 401.
  l.view2 = {0, h / 2 + bar, w, std::max(0, h / 2 - bar + 1)};
  return l;
}

// A delta of -240 gives {2, true}. One of -60 gives {0, false}, and the remainder is not carried
// to the next call.
WheelScroll wheelLines(int delta) {
  int notches = delta / 120;  // truncating toward zero
  return notches < 0 ? WheelScroll{-notches, true} : WheelScroll{notches, false};
}

std::vector<int> barItemRights(const std::vector<BarItem>& items,
                               const std::function<int(unsigned char)>& charWidth) {
  std::vector<int> rights;
  int x = 0;
  for (const BarItem& item : items) {
    if (item.present) {
      // Each present item has 6 of padding on both sides: "&File" at 8 a character ends at 6 + 32
      // + 6 = 44, where the next item begins.
      x += 6;
      for (char c : std::string_view(item.text).substr(0, kBarItemTextMax))
        if (c != '&') x += charWidth(static_cast<unsigned char>(c));
      x += 6;
    }
    // The -1 keeps rights parallel to items, so an index from barHit is also an index into items.
    rights.push_back(item.present ? x : -1);
  }
  return rights;
}

int barHit(const std::vector<int>& rights, int x) {
  // Edges grow from left to right, so the first one beyond x is the item hit. An x equal to an
  // edge belongs to the next present item, and a -1 is passed over for x of 0 or more.
  for (std::size_t i = 0; i < rights.size(); ++i)
    if (rights[i] > x) return static_cast<int>(i);
  return -1;
}

}  // namespace kiv::shell
