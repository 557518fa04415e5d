// Message boxes, the message dialog with colour markup, and the refusal beep.
//
// The boxes are task-modal system message boxes ("Error", "Warning"). The message dialog
// ("CLRMESS", or "CLRMESSMORE" with its More button) sizes itself to its text and paints the
// markup of window text: 0x01 and a colour code switch the colour, 0x13 to 0x16 and the byte
// after them are skipped. The walk over the markup and the dialog's arithmetic are the model's
// (model/markup.h), so the width and the drawing read the text the same way and stop at its
// end, whatever its length. While the dialog is
// up a mouse hook turns clicks outside it into a beep.
#include <algorithm>
#include <functional>

#include "kiv/gui/boxes.h"
#include "kiv/gui/model/markup.h"
#include "kiv/views/paintrecord.h"

namespace kiv::gui {
namespace {

using views::PaintRecord;
using views::answerpaintrecord;
using views::drawtext;

// What the dialog is given, and what it learned of its text when it opened.
struct MessageRecord {
  views::Host* host = nullptr;
  bool icon = false;
  bool more = false;
  std::string title;
  std::string_view text;
  shell::TextExtent extent;
  int textleft = 0;
  HHOOK hook = nullptr;
  PaintRecord* record = nullptr;
};

LRESULT CALLBACK mousehook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION && (wparam == WM_LBUTTONDOWN || wparam == WM_NCLBUTTONDOWN)) {
    // The modal dialog is the thread's active window until it ends.
    HWND dialog = GetActiveWindow();
    HWND target = reinterpret_cast<MOUSEHOOKSTRUCT*>(lparam)->hwnd;
    if (dialog && target != dialog && GetParent(target) != dialog) {
      MessageBeep(MB_OK);
      return 1;
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// The width of one character of the dialog's font.
std::function<int(unsigned char)> charwidths(HDC dc) {
  return [dc](unsigned char ch) {
    SIZE size{};
    char c = static_cast<char>(ch);
    GetTextExtentPoint32A(dc, &c, 1, &size);
    return static_cast<int>(size.cx);
  };
}

void paint(HDC dc, const MessageRecord& r) {
  HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  if (r.record) r.record->geometry(std::max(1, static_cast<int>(metrics.tmAveCharWidth)), std::max(1, static_cast<int>(metrics.tmHeight)));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  if (r.icon) DrawIcon(dc, 20, 20, LoadIcon(nullptr, IDI_INFORMATION));
  int x = r.textleft;
  std::size_t line = 0;
  for (const shell::TextRun& run : shell::markupruns(r.text)) {
    if (run.line != line) {
      line = run.line;
      x = r.textleft;
    }
    SetTextColor(dc, run.color < 0 ? RGB(0, 0, 0) : r.host->settings.colors.display(run.color));
    int y = 30 + static_cast<int>(run.line) * metrics.tmHeight;
    for (char ch : run.text) {
      drawtext(dc, r.record, x, y, std::string_view(&ch, 1));
      x += charwidths(dc)(static_cast<unsigned char>(ch));
    }
  }
  SelectObject(dc, old);
}

// Widens the dialog to its text and moves the buttons down by the added lines.
void layout(HWND dialog, MessageRecord& r) {
  HDC dc = GetDC(dialog);
  HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  r.extent = shell::measuremarkup(r.text, charwidths(dc));
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);
  RECT outer, ok;
  GetWindowRect(dialog, &outer);
  HWND okbutton = GetDlgItem(dialog, IDC_MESS_OK);
  HWND morebutton = GetDlgItem(dialog, IDC_MESS_MORE);
  GetWindowRect(okbutton, &ok);
  shell::MessageMetrics m{};
  m.dialogwidth = outer.right - outer.left;
  m.buttonwidth = ok.right - ok.left;
  m.framewidth = GetSystemMetrics(SM_CXFRAME);
  m.iconwidth = r.icon ? GetSystemMetrics(SM_CXICON) : 0;
  m.lineheight = metrics.tmHeight;
  shell::MessageLayout placed = shell::layoutmessage(r.extent, m, r.more);
  SetWindowPos(dialog, nullptr, 0, 0, placed.width, outer.bottom - outer.top + placed.growby,
               SWP_NOMOVE | SWP_NOZORDER);
  RECT area;
  GetClientRect(dialog, &area);
  m.clientwidth = area.right;
  r.textleft = shell::layoutmessage(r.extent, m, r.more).textleft;
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&ok), 2);
  SetWindowPos(okbutton, nullptr, placed.okleft, ok.top + placed.growby, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  if (morebutton)
    SetWindowPos(morebutton, nullptr, placed.moreleft, ok.top + placed.growby, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void enddialog(HWND dialog, MessageRecord* r, int result) {
  if (r && r->hook) UnhookWindowsHookEx(r->hook);
  if (r) r->hook = nullptr;
  EndDialog(dialog, result);
}

INT_PTR CALLBACK messageproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* r = reinterpret_cast<MessageRecord*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      r = reinterpret_cast<MessageRecord*>(lparam);
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      r->hook = SetWindowsHookExA(WH_MOUSE, mousehook, nullptr, GetCurrentThreadId());
      if (!r->title.empty()) SetWindowTextA(dialog, r->title.c_str());
      if (!r->text.empty()) layout(dialog, *r);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dialog, &ps);
      if (r) paint(dc, *r);
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_COPYDATA:
      return r && answerpaintrecord(dialog, message, lparam, r->record);
    case WM_COMMAND: {
      int id = LOWORD(wparam);
      // Esc (IDCANCEL from the dialog manager) does not end the dialog.
      if (id == IDC_MESS_OK || id == IDC_MESS_MORE) enddialog(dialog, r, id == IDC_MESS_OK ? 0 : 1);
      return TRUE;
    }
    case WM_CLOSE:
      enddialog(dialog, r, 1);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

void Boxes::errorbox(std::string_view text) {
  std::string copy(text);
  MessageBoxA(nullptr, copy.c_str(), "Error", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL | MB_SETFOREGROUND);
}

void Boxes::warningbox(std::string_view text) {
  std::string copy(text);
  MessageBoxA(nullptr, copy.c_str(), "Warning", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

int Boxes::messagedialog(HWND owner, bool icon, bool more, std::string_view title, std::string_view text) {
  MessageRecord record;
  record.host = &host_;
  record.icon = icon;
  record.more = more;
  record.title = title;
  record.text = text;
  INT_PTR result = DialogBoxParamA(host_.instance, more ? kivres::kMessageMoreDialog : kivres::kMessageDialog,
                                   owner ? owner : host_.frame, messageproc, reinterpret_cast<LPARAM>(&record));
  return result == 1 ? 1 : 0;
}

}  // namespace kiv::gui

namespace kiv::views {

void Host::messbeep() { MessageBeep(MB_OK); }

}  // namespace kiv::views
