// The settings file at start and exit, the window fonts and the colour and font choosers.
//
// KIVS05.INI lives in the Windows folder and is read and written through the model's
// `Profile`, with the key tables and value forms of kiv/shared/settings.h; this file turns the
// portable font descriptions into fonts, keeps the system metrics the windows need, and runs
// the common colour and font dialogs of the Setup menu.
#include <windows.h>

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "kiv/dataviews/dataviews.h"
#include "kiv/gui/frame.h"
#include "kiv/gui/layout.h"
#include "kiv/gui/settings.h"

namespace kiv::gui {
namespace {

LOGFONTA logfontof(const shell::LogFont& f) {
  LOGFONTA l{};
  l.lfHeight = f.height;
  l.lfWidth = f.width;
  l.lfEscapement = f.escapement;
  l.lfOrientation = f.orientation;
  l.lfWeight = f.weight;
  l.lfItalic = f.italic;
  l.lfUnderline = f.underline;
  l.lfStrikeOut = f.strikeout;
  l.lfCharSet = f.charset;
  l.lfOutPrecision = f.outprecision;
  l.lfClipPrecision = f.clipprecision;
  l.lfQuality = f.quality;
  l.lfPitchAndFamily = f.pitchandfamily;
  // The model refuses longer names; the copy is bounded all the same.
  f.face.copy(l.lfFaceName, std::min<std::size_t>(f.face.size(), LF_FACESIZE - 1));
  return l;
}

shell::LogFont portableof(const LOGFONTA& l) {
  shell::LogFont f;
  f.height = l.lfHeight;
  f.width = l.lfWidth;
  f.escapement = l.lfEscapement;
  f.orientation = l.lfOrientation;
  f.weight = l.lfWeight;
  f.italic = l.lfItalic;
  f.underline = l.lfUnderline;
  f.strikeout = l.lfStrikeOut;
  f.charset = l.lfCharSet;
  f.outprecision = l.lfOutPrecision;
  f.clipprecision = l.lfClipPrecision;
  f.quality = l.lfQuality;
  f.pitchandfamily = l.lfPitchAndFamily;
  f.face.assign(l.lfFaceName, strnlen(l.lfFaceName, LF_FACESIZE));
  return f;
}

// A window that holds one of the old fonts gets the new one.
struct FontChange {
  const std::vector<HFONT>& old;
  HFONT made;
};
BOOL CALLBACK givefont(HWND w, LPARAM l) {
  auto* c = reinterpret_cast<FontChange*>(l);
  auto font = reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0));
  if (font && std::find(c->old.begin(), c->old.end(), font) != c->old.end())
    SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(c->made), FALSE);
  return TRUE;
}

}  // namespace

std::string Setup::profile(std::string_view section, std::string_view key, std::string_view def,
                           std::size_t limit) {
  return settingsfile.get(section, key, def, limit);
}

void Setup::writeprofile(std::string_view section, std::string_view key, std::string_view value) {
  settingsfile.set(section, key, value);
}

// A kind's font from its description: the saved one when valid, else the default one, else
// the system's fixed font (which is never deleted).
void Setup::makefont(shell::FontKind kind) {
  auto k = static_cast<std::size_t>(kind);
  std::optional<shell::LogFont> saved = shell::loadfont(settingsfile, kind);
  if (saved) {
    LOGFONTA l = logfontof(*saved);
    if (HFONT made = CreateFontIndirectA(&l)) {
      fonts[k] = made;
      madefont[k] = true;
      host_.settings.fonts[k] = *saved;
      return;
    }
  }
  shell::LogFont standard;
  LOGFONTA l = logfontof(standard);
  if (HFONT made = CreateFontIndirectA(&l)) {
    fonts[k] = made;
    madefont[k] = true;
    host_.settings.fonts[k] = standard;
    if (kind == shell::FontKind::assembler) shell::marknewfonts(settingsfile);
    return;
  }
  fonts[k] = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
  madefont[k] = false;
  LOGFONTA stock{};
  GetObjectA(fonts[k], sizeof stock, &stock);
  host_.settings.fonts[k] = portableof(stock);
}

void Setup::atstart() {
  screenwidth = GetSystemMetrics(SM_CXSCREEN);
  screenheight = GetSystemMetrics(SM_CYSCREEN);
  host_.menuheight = GetSystemMetrics(SM_CYMENU);
  captionheight = GetSystemMetrics(SM_CYCAPTION);
  hscrollheight = GetSystemMetrics(SM_CYHSCROLL);
  for (shell::FontKind kind : shell::kFontReadOrder) makefont(kind);
  shell::readcolors(settingsfile, host_.settings.colors);
  layout_.rectof(shell::Placed::frame) = shell::readrect(settingsfile, shell::Placed::frame, {0, 0, screenwidth, screenheight});
}

void Setup::save() {
  host_.settings.sourcepath = host_.dbg->sources.path();
  host_.settings.extensionpath = host_.extensionpath;
  host_.settings.codeandsymbols = host_.dbg->loader.code();
  shell::savesettings(settingsfile, host_.settings);
}

void Setup::atexit() {
  if (framewin_.saveonexit) save();
  for (std::size_t k = 0; k < fonts.size(); ++k) {
    if (madefont[k] && fonts[k]) DeleteObject(fonts[k]);
    fonts[k] = nullptr;
    madefont[k] = false;
  }
}

std::optional<std::string> Setup::choosefile(const views::Host::FileChoice& c) {
  std::string name = profile(c.section, c.filekey, "", c.filelimit);
  std::string folder = profile(c.section, c.dirkey, "", 510);
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  char buffer[MAX_PATH] = {};
  name.copy(buffer, std::min(name.size(), sizeof buffer - 1));
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = c.owner;
  dialog.lpstrFilter = c.filter;
  dialog.lpstrFile = buffer;
  dialog.nMaxFile = sizeof buffer;
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = c.title;
  dialog.lpstrDefExt = c.defext;
  dialog.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER | (c.mustexist ? OFN_FILEMUSTEXIST : 0) |
                 (c.save ? OFN_OVERWRITEPROMPT : 0);
  if (!(c.save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog))) return std::nullopt;
  std::string path = buffer;
  std::size_t cut = path.find_last_of("\\:");
  writeprofile(c.section, c.filekey, cut == std::string::npos ? path : path.substr(cut + 1));
  writeprofile(c.section, c.dirkey, cut == std::string::npos ? std::string() : path.substr(0, cut));
  return path;
}

void Setup::chooseitemcolour(int id) {
  const shell::ColorKey& key = shell::colorkeyforchooser(id);
  CHOOSECOLORA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = host_.frame;
  dialog.rgbResult = host_.settings.colors.of(key);
  dialog.lpCustColors = customcolours.data();
  dialog.Flags = CC_RGBINIT;
  if (!ChooseColorA(&dialog)) return;
  if (key.tableindex >= 0)
    host_.settings.colors.setdisplay(key.tableindex, dialog.rgbResult);
  else
    host_.settings.colors.at(key.highlight) = dialog.rgbResult;
  if (id == CM_COLORACTIVE) host_.settings.colors.setdisplay(12, dialog.rgbResult);
  if (id == CM_COLORSUSPENDED) host_.settings.colors.setdisplay(13, dialog.rgbResult);
  // The windows paint with the colours as they stand: they show the new one at once.
  if (id == CM_COLORMEMORY) dataviews::memoryedited(host_);
  repaintwindows();
}

void Setup::repaintwindows() {
  if (host_.client) RedrawWindow(host_.client, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void Setup::choosekindfont(int id) {
  shell::FontKind kind = shell::FontKind::source;
  for (const shell::FontKey& key : shell::kFontKeys)
    if (key.chooserid == id) kind = key.kind;
  LOGFONTA description = logfontof(host_.settings.fonts[static_cast<std::size_t>(kind)]);
  CHOOSEFONTA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = host_.frame;
  dialog.lpLogFont = &description;
  dialog.Flags = CF_SCREENFONTS | CF_FIXEDPITCHONLY | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
  dialog.rgbColors = textcolours[static_cast<std::size_t>(kind)];
  if (!ChooseFontA(&dialog)) return;
  HFONT made = CreateFontIndirectA(&description);
  if (!made) return;
  // Windows given a kind's font keep its handle: each of them gets the new one. The old
  // fonts are not deleted, since a window may still be painting with one.
  std::vector<HFONT> old;
  auto give = [&](shell::FontKind k) {
    old.push_back(fonts[static_cast<std::size_t>(k)]);
    fonts[static_cast<std::size_t>(k)] = made;
    host_.settings.fonts[static_cast<std::size_t>(k)] = portableof(description);
    // The colour chosen with the font is the text colour of the windows that paint their
    // text in it, for the rest of the run.
    textcolours[static_cast<std::size_t>(k)] = dialog.rgbColors;
  };
  if (id == CM_FONTALL)
    for (const shell::FontKey& key : shell::kFontKeys) give(key.kind);
  else
    give(kind);
  if (id == CM_FONTSOURCE || id == CM_FONTBROWSER || id == CM_FONTALL) viewtextcolour = dialog.rgbColors;
  if (host_.client) {
    FontChange change{old, made};
    EnumChildWindows(host_.client, givefont, reinterpret_cast<LPARAM>(&change));
  }
  if (id == CM_FONTMEMORY || id == CM_FONTALL) dataviews::memoryupdate(host_, true, true), dataviews::memoryupdate(host_, false, true);
  repaintwindows();
}

}  // namespace kiv::gui
