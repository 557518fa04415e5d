// Searching a text view: the view's Find, Find Next and Cancel commands, its search record,
// and the modeless Search dialog.
//
// Each view that was ever searched has a record (kept until the program ends, newest first)
// with the search text, the direction and the last match. The matching is the model's
// (kiv/shared/search.h), over the view's lines as the view hands them out through its private
// messages (1045 line count, 1044 copy line n, 1036 show line n); the view's painter asks
// `searchrecordof` for the match to highlight.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "kiv/shared/search.h"
#include "kiv/gui/search.h"

namespace kiv::gui {

namespace {

constexpr UINT kLineCount = 1045, kCopyLine = 1044, kShowLine = 1036;

// A view's lines through its messages.
class ViewLines : public shell::SearchLines {
 public:
  explicit ViewLines(HWND view) : view_(view) {}
  int linecount() override { return static_cast<int>(SendMessageA(view_, kLineCount, 0, 0)); }
  std::string line(int n) override {
    int length = static_cast<int>(SendMessageA(view_, kLineLength, static_cast<WPARAM>(n), 0));
    std::vector<char> buffer(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    int got = static_cast<int>(SendMessageA(view_, kCopyLine, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(buffer.data())));
    return std::string(buffer.data(), static_cast<std::size_t>(std::clamp(got, 0, length)));
  }

 private:
  static constexpr UINT kLineLength = 1026;
  HWND view_;
};

// What WM_INITDIALOG is handed; the dialog keeps the part in its user data.
struct Opening {
  Searches* searches;
  Searches::Record* record;
};
Searches* searchesofdialog(HWND dialog) { return reinterpret_cast<Searches*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// The edit's text becomes the search text; an empty edit beeps and keeps none.
void takeover(HWND dialog, Searches::Record& r) {
  if (!r.changed) return;
  int length = GetWindowTextLengthA(GetDlgItem(dialog, IDC_SEARCH_TEXT));
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  GetDlgItemTextA(dialog, IDC_SEARCH_TEXT, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  if (text.empty()) {
    r.text.reset();
    views::Host::messbeep();
    return;
  }
  r.text = text;
  r.changed = false;
}

INT_PTR CALLBACK searchproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  Searches* searches = searchesofdialog(dialog);
  switch (message) {
    case WM_INITDIALOG: {
      auto* opening = reinterpret_cast<Opening*>(lparam);
      SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(opening->searches));
      Searches::Record* r = opening->record;
      r->dialog = dialog;
      CheckRadioButton(dialog, IDC_SEARCH_UP, IDC_SEARCH_DOWN, r->direction);
      if (r->text) SetDlgItemTextA(dialog, IDC_SEARCH_TEXT, r->text->c_str());
      EnableWindow(GetDlgItem(dialog, IDC_SEARCH_NEXT), r->text.has_value());
      r->changed = true;
      return TRUE;
    }
    case WM_COMMAND: {
      Searches::Record* r = searches ? searches->ofdialog(dialog) : nullptr;
      if (!r) return FALSE;
      switch (LOWORD(wparam)) {
        case IDC_SEARCH_TEXT:
          if (HIWORD(wparam) == EN_CHANGE) {
            r->changed = true;
            EnableWindow(GetDlgItem(dialog, IDC_SEARCH_NEXT), GetWindowTextLengthA(GetDlgItem(dialog, IDC_SEARCH_TEXT)) > 0);
          }
          return TRUE;
        case IDC_SEARCH_UP:
        case IDC_SEARCH_DOWN:
          r->direction = LOWORD(wparam);
          return TRUE;
        case IDC_SEARCH_NEXT:
          takeover(dialog, *r);
          if (r->text) searches->searchtext(*r);
          return TRUE;
        case IDC_SEARCH_CANCEL:
        case IDCANCEL:
          takeover(dialog, *r);
          PostMessageA(searches->frame(), WM_COMMAND, CM_SEARCHCLOSE, reinterpret_cast<LPARAM>(dialog));
          return TRUE;
      }
      return FALSE;
    }
    case WM_CLOSE:
      if (searches) PostMessageA(searches->frame(), WM_COMMAND, CM_SEARCHCLOSE, reinterpret_cast<LPARAM>(dialog));
      return TRUE;
  }
  return FALSE;
}

}  // namespace

Searches::Record* Searches::recordof(HWND view) {
  for (Record& r : records_)
    if (r.window == view) return r.text ? &r : nullptr;
  return nullptr;
}

void Searches::command(HWND view, int command) {
  Record* r = nullptr;
  for (Record& each : records_)
    if (each.window == view) r = &each;
  if (command == CM_FIND) {
    if (!r) {
      r = &records_.emplace_front();
      r->window = view;
    }
    if (!r->dialog) {
      Opening opening{this, r};
      CreateDialogParamA(host_.instance, kivres::kSearchDialog, view, searchproc, reinterpret_cast<LPARAM>(&opening));
    }
    if (r->dialog) ShowWindow(r->dialog, SW_SHOW);
  } else if (command == CM_FINDNEXT && r) {
    if (r->text)
      searchtext(*r);
    else
      host_.dbg->puterror({"NO defined String "});
  } else if (command == CM_FINDCANCEL && r) {
    r->state.reset();
    InvalidateRect(view, nullptr, TRUE);
  }
}

Searches::Record* Searches::ofdialog(HWND dialog) {
  for (Record& r : records_)
    if (r.dialog == dialog) return &r;
  return nullptr;
}

bool Searches::dialogmessage(MSG& msg) {
  for (Record& r : records_)
    if (r.dialog && IsDialogMessageA(r.dialog, &msg)) return true;
  return false;
}

void Searches::dialogclose(HWND dialog) {
  if (Record* r = ofdialog(dialog)) r->dialog = nullptr;
  if (IsWindow(dialog)) DestroyWindow(dialog);
}

void Searches::searchtext(Record& r) {
  if (!r.text || !IsWindow(r.window)) return;
  host_.cursorwait();
  ViewLines lines(r.window);
  bool found = shell::searchtext(r.state, *r.text, r.direction == IDC_SEARCH_DOWN, lines);
  host_.cursorstd();
  if (!found) {
    MessageBoxA(r.dialog ? r.dialog : host_.frame, " MATCH NOT FOUND ", "Info", MB_OK | MB_ICONINFORMATION);
    return;
  }
  SendMessageA(r.window, kShowLine, 0, r.state.line);
  InvalidateRect(r.window, nullptr, TRUE);
}

}  // namespace kiv::gui
