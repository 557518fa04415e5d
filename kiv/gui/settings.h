// The settings file, the window fonts and colours and the screen's metrics: the shell's part
// `Setup` (settings.cpp), with the Setup menu's colour and font choosers.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "kiv/ext/host.h"
#include "kiv/shared/settings.h"
#include "kiv/views/host.h"

namespace kiv::gui {

class FrameWindow;
class Layout;

// The setup reaches the shell as the extension interface's host (the settings it saves, the
// frame and MDI client it repaints, the core's paths, the extension path), the layout that
// keeps the frame's rectangle and the frame's save-on-exit choice.
class Setup {
 public:
  // The settings file at `path`, read at start-up.
  Setup(ext::Host& host, Layout& layout, const FrameWindow& framewin, std::string path)
      : settingsfile(std::move(path)), host_(host), layout_(layout), framewin_(framewin) {}

  // The fonts, colours, screen metrics and frame rectangle read at start; saved (when the
  // user did not turn saving off) and the fonts deleted at exit.
  void atstart();
  void atexit();
  void save();
  std::string profile(std::string_view section, std::string_view key, std::string_view def = {},
                      std::size_t limit = shell::kProfileText);
  void writeprofile(std::string_view section, std::string_view key, std::string_view value);
  std::optional<std::string> choosefile(const views::Host::FileChoice& choice);
  HFONT fontof(shell::FontKind kind) const { return fonts[static_cast<std::size_t>(kind)]; }
  COLORREF textcolour(shell::FontKind kind) const { return textcolours[static_cast<std::size_t>(kind)]; }
  void choosekindfont(int id);
  void chooseitemcolour(int id);
  // Every window inside the MDI client painted again (after a colour or font change).
  void repaintwindows();

  shell::Profile settingsfile;
  COLORREF viewtextcolour = RGB(0, 0, 0);  // the source and browser views', for extensions
  int screenwidth = 0, screenheight = 0, captionheight = 0, hscrollheight = 0;

 private:
  void makefont(shell::FontKind kind);

  ext::Host& host_;
  Layout& layout_;
  const FrameWindow& framewin_;
  std::array<HFONT, shell::kFontKinds> fonts{};
  std::array<bool, shell::kFontKinds> madefont{};
  std::array<COLORREF, shell::kFontKinds> textcolours{};
  std::array<COLORREF, 16> customcolours = [] {
    std::array<COLORREF, 16> white;
    white.fill(RGB(255, 255, 255));
    return white;
  }();
};

}  // namespace kiv::gui
