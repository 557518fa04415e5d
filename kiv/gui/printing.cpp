// Printing a window's text: the common print dialog, the abort dialog, and the printer
// device under the shared print loop (kiv/shared/printing.h).
//
// A text to print comes as lines from a callback. The loop lays the lines out inside the
// printable area; this file gives it the printer: the document and pages of the device
// context, the abort procedure that keeps the other windows alive, and the Cancel of the
// abort dialog. A job that cannot start, a page the printer refuses and a cancel all end
// in "Error while Printing, Print Cancelled" and a result of failure; the main frame is
// enabled again and the abort dialog destroyed on every path.
#include <windows.h>

#include <commdlg.h>

#include "kiv/shared/printing.h"
#include "kiv/gui/controlclasses.h"
#include "kiv/gui/printing.h"

namespace kiv::gui {

namespace {

constexpr int kPrintAbortHelp = 23;

// The job in progress, reached by the abort procedure and the abort dialog through the
// device context's and the dialog's user data.
struct PrintJob {
  HDC dc = nullptr;
  HWND abortdialog = nullptr;
  bool aborted = false;
};

PrintJob* jobofdialog(HWND dialog) { return reinterpret_cast<PrintJob*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

INT_PTR CALLBACK abortproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      SetFocus(GetDlgItem(dialog, IDC_ABORT_CANCEL));
      return FALSE;
    case WM_PAINT:
      paintdialogframes(dialog, 1);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDC_ABORT_CANCEL || LOWORD(wparam) == IDCANCEL)
        if (PrintJob* job = jobofdialog(dialog)) job->aborted = true;
      return TRUE;
  }
  return FALSE;
}

// The one job of the GUI thread: the abort procedure gets only the device context.
PrintJob* currentjob = nullptr;

BOOL CALLBACK printabortproc(HDC, int) {
  PrintJob* job = currentjob;
  MSG msg;
  while (job && !job->aborted && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!job->abortdialog || !IsDialogMessageA(job->abortdialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return job && !job->aborted;
}

class PrinterDevice : public shell::PrintDevice {
 public:
  PrinterDevice(PrintJob& job, std::string docname, int tabstop) : job_(job), docname_(std::move(docname)), tab_(tabstop) {}
  bool startdocument() override {
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = docname_.c_str();
    return StartDocA(job_.dc, &info) > 0;
  }
  bool startpage() override { return StartPage(job_.dc) > 0; }
  void line(int y, std::string_view text) override {
    TabbedTextOutA(job_.dc, 0, y, text.data(), static_cast<int>(text.size()), 1, &tab_, 0);
  }
  bool endpage() override { return EndPage(job_.dc) > 0; }
  void enddocument() override { EndDoc(job_.dc); }
  bool cancelled() override {
    printabortproc(job_.dc, 0);
    return job_.aborted;
  }

 private:
  PrintJob& job_;
  std::string docname_;
  int tab_;
};

}  // namespace

int Printer::printfile(const char* name, views::Host::PrintSource source, void* a, void* b) {
  PRINTDLGA choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = host_.frame;
  choose.Flags = PD_RETURNDC | PD_DISABLEPRINTTOFILE | PD_NOPAGENUMS | PD_NOSELECTION;
  if (!PrintDlgA(&choose) || !choose.hDC) return 0;
  if (choose.hDevMode) GlobalFree(choose.hDevMode);
  if (choose.hDevNames) GlobalFree(choose.hDevNames);

  PrintJob job;
  job.dc = choose.hDC;
  currentjob = &job;
  SetAbortProc(job.dc, printabortproc);
  TEXTMETRICA tm{};
  GetTextMetricsA(job.dc, &tm);
  shell::PageMetrics metrics{tm.tmHeight + tm.tmExternalLeading, GetDeviceCaps(job.dc, VERTRES)};
  std::string docname = " Printing " + shell::printdocumentname(name);
  PrinterDevice device(job, docname, 4 * tm.tmAveCharWidth);

  int savedhelp = host_.helpcontext;
  host_.helpcontext = kPrintAbortHelp;
  job.abortdialog = CreateDialogParamA(host_.instance, kivres::kPrintAbortDialog, host_.frame, abortproc, reinterpret_cast<LPARAM>(&job));
  if (job.abortdialog) {
    SetDlgItemTextA(job.abortdialog, IDC_ABORT_NAME, shell::printdocumentname(name).c_str());
    ShowWindow(job.abortdialog, SW_SHOW);
  }
  EnableWindow(host_.frame, FALSE);
  shell::PrintResult result = shell::printlines(device, metrics, [&](bool first) { return source(first ? 1 : 0, a, b); });
  if (result != shell::PrintResult::printed) {
    AbortDoc(job.dc);
    host_.dbg->puterror({"Error while Printing, Print Cancelled"});
  }
  EnableWindow(host_.frame, TRUE);
  if (job.abortdialog) DestroyWindow(job.abortdialog);
  host_.helpcontext = savedhelp;
  currentjob = nullptr;
  DeleteDC(job.dc);
  return result == shell::PrintResult::printed ? 1 : 0;
}

}  // namespace kiv::gui
