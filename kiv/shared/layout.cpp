// Frame layout, window placement defaults, the saved layout and host pane arithmetic.
#include "kiv/shared/layout.h"

#include <algorithm>

namespace kiv::shell {

// Works on plain numbers and short texts: it sizes the frame, its child windows and panes, and
// turns the saved layout into window states and back. The rectangles from childdefaults go to
// loadwindowrects as fallbacks for the remembered ones. readlayout and writelayout walk one key
// table, so they agree on names and members. The positions baritemrights returns are what barhit
// searches. Apart from the profile passed in, the functions share no changing state.
ChildDefaults childdefaults(int L, int R, int B, int band) {
  ChildDefaults d;
  const Rect small{20, 20, 350, 100};
  // Dividing first makes the width a multiple of 3: R = 1023 gives 127 * 3 = 381, not 383.
  d.monitors = {0, 0, R / 8 * 3, B / 4 + band};
  d.stack = {R / 2, 0, R, B / 4 + band};
  d.registers = {0, 0, 50, 100};
  d.command = d.disassembly = d.locals = d.globals = small;
  d.source = {0, 0, R / 8 * 3, B / 4 + band};
  d.memory = {L / 4, 0, L / 4 + R / 2, B / 4 + band};
  return d;
}

// Slots of rects other than the seven read here keep the caller's contents; the source and memory
// defaults are not used.
void loadwindowrects(const Profile& p, const ChildDefaults& d, std::array<Rect, kPlacedWindows>& rects) {
  auto read = [&](Placed w, const Rect& fallback) {
    rects[static_cast<int>(w)] = readrect(p, w, fallback);
  };
  read(Placed::monitors, d.monitors);
  read(Placed::stack, d.stack);
  read(Placed::registers, d.registers);
  read(Placed::command, d.command);
  read(Placed::disassembly, d.disassembly);
  read(Placed::locals, d.locals);
  read(Placed::globals, d.globals);
}

FramePlacement placeframe(const Rect& r, int screenwidth, int screenheight) {
  int width = std::max(r.right - r.left, screenwidth / 2);
  int height = std::max(r.bottom - r.top, screenheight / 2);
  // Both sides must reach the screen size. On an 800 x 600 screen a remembered 300 x 200 grows to
  // 400 x 300 and is not full, while 800 x 600 at 0, 0 becomes 780 x 580 at 10, 10.
  bool full = height >= screenheight && width >= screenwidth;
  if (full) return {r.left + 10, r.top + 10, width - 20, height - 20, true};
  return {r.left, r.top, width, height, false};
}

FrameAreas relayoutframe(int clientwidth, int clientheight, const FrameBars& bars) {
  FrameAreas a;
  int top = 0, bottom = clientheight, left = 0;
  if (bars.toolbarheight > 0) {
    a.toolbar = {0, 0, clientwidth, bars.toolbarheight};
    top += bars.toolbarheight;
  }
  if (bars.statusbarheight > 0) {
    a.statusbar = {0, clientheight - bars.statusbarheight, clientwidth, bars.statusbarheight};
    bottom -= bars.statusbarheight;
  }
  int height = std::max(0, bottom - top);
  // A width of 0 still counts as a shown browser, unlike the bars, whose height of 0 means absent.
  if (bars.browserwidth >= 0) {
    a.browser = {0, top, bars.browserwidth, height + 1};
    left += bars.browserwidth;
  }
  // The extra 1 lets the client reach one pixel into the status bar: height 480 with bars of 28
  // and 20 leaves 432, so the box is 433 high.
  a.client = {left, top, std::max(0, clientwidth - left), height + 1};
  return a;
}

WindowState windowstatefromtext(std::string_view text) {
  char c = text.empty() ? '\0' : text.front();
  return c == 'Y' ? WindowState::open : c == 'I' ? WindowState::iconic : WindowState::closed;
}

// Reading looks at the first letter alone, so these words must keep distinct first letters for a
// state to survive writing and reading.
const char* windowstatetext(WindowState s) {
  return s == WindowState::open ? "YES" : s == WindowState::iconic ? "ICONIC" : "NO";
}

namespace {

constexpr char kLayOut[] = "LayOut";
constexpr std::size_t kLayoutText = kShortText;

struct LayoutKey {
  const char* key;
  WindowState SavedLayout::*state;
  bool iconickept;  // Locals and Globals are saved by their shown flags: never ICONIC
};
// In the order LayoutSave writes them.
constexpr LayoutKey kLayoutKeys[] = {
    {"Registers", &SavedLayout::registers, true}, {"Command", &SavedLayout::command, true},
    {"Locals", &SavedLayout::locals, false},      {"Globals", &SavedLayout::globals, false},
    {"Stack", &SavedLayout::stack, true},         {"Monitors", &SavedLayout::monitors, true},
    {"Disassembly", &SavedLayout::disassembly, true},
};

}  // namespace

SavedLayout readlayout(const Profile& p) {
  SavedLayout l;
  l.saveonexit = p.get(kLayOut, "Save", "", kLayoutText).substr(0, 1) == "Y";
  for (const LayoutKey& k : kLayoutKeys)
    if (std::string_view(k.key) != "Monitors")
      l.*k.state = windowstatefromtext(p.get(kLayOut, k.key, "", kLayoutText));
  l.tilemode = tilemodefromtext(readsetting(p, Setting::tile));
  return l;
}

bool writelayout(Profile& p, const SavedLayout& l) {
  // The batch holds back the file write until commit, so the whole layout goes out at once.
  Profile::Batch batch(p);
  bool ok = p.set(kLayOut, "Save", l.saveonexit ? "YES" : "NO");
  for (const LayoutKey& k : kLayoutKeys) {
    WindowState s = l.*k.state;
    if (!k.iconickept && s == WindowState::iconic) s = WindowState::open;
    // The &= lets the remaining keys be set even after one has failed.
    ok &= p.set(kLayOut, k.key, windowstatetext(s));
  }
  ok &= writesetting(p, Setting::tile, tilemodetext(l.tilemode));
  // commit stands first so that it runs even when ok is already false.
  return batch.commit() && ok;
}

PaneLayout layoutpanes(int w, int h, int bar, bool twopanes) {
  PaneLayout l;
  l.bar1 = {0, 0, w, bar};
  if (!twopanes) {
    l.view1 = {0, bar, w, std::max(0, h - bar)};
    return l;
  }
  l.view1 = {0, bar, w, std::max(0, (h - 2 * bar) / 2)};
  l.bar2 = {0, h / 2, w, bar};
  // The added 1 makes up for the halving of an odd height: h = 301 and bar = 20 put bar2 at 150
  // and view2 at 170 with height 131, ending at 301.
  l.view2 = {0, h / 2 + bar, w, std::max(0, h / 2 - bar + 1)};
  return l;
}

WheelScroll wheellines(int delta) {
  int notches = delta / 120;  // truncating toward zero
  return notches < 0 ? WheelScroll{-notches, true} : WheelScroll{notches, false};
}

std::vector<int> baritemrights(const std::vector<BarItem>& items,
                               const std::function<int(unsigned char)>& charwidth) {
  std::vector<int> rights;
  int x = 0;
  for (const BarItem& item : items) {
    if (item.present) {
      x += 6;
      for (char c : std::string_view(item.text).substr(0, kBarItemTextMax))
        if (c != '&') x += charwidth(static_cast<unsigned char>(c));
      x += 6;
    }
    // An absent item still gets an entry, so indexes into the result match those of items. With
    // 8-pixel characters "&File" ends at 6 + 32 + 6 = 44.
    rights.push_back(item.present ? x : -1);
  }
  return rights;
}

// For x of 0 or more the -1 of an absent item cannot match. A right edge belongs to the next item:
// rights 44, -1, 80 and x = 44 give 2.
int barhit(const std::vector<int>& rights, int x) {
  for (std::size_t i = 0; i < rights.size(); ++i)
    if (rights[i] > x) return static_cast<int>(i);
  return -1;
}

}  // namespace kiv::shell
