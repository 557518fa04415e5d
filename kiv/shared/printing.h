// The print routine's job without the printer: lines from a source, cleaned of display
// markup and line ends, laid out page by page inside the printable area, with the abort
// check after each page.
//
// The Windows layer (kiv/gui/printing.cpp) gives a PrintDevice over the printer's device
// context and the abort dialog; the tests give one that records pages and lines. A job
// that cannot start, whose page cannot be started or ended, or that the user cancels ends
// in failure, never in success.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kiv::shell {

class PrintDevice {
 public:
  virtual ~PrintDevice() = default;
  virtual bool startdocument() = 0;
  virtual bool startpage() = 0;
  // One line at x 0 whose top is at `y` device pixels from the printable area's top, with
  // tabs expanded to the tab stops.
  virtual void line(int y, std::string_view text) = 0;
  virtual bool endpage() = 0;
  virtual void enddocument() = 0;
  // True once the user asked to cancel (the Windows layer pumps messages here).
  virtual bool cancelled() = 0;
};

// The printer's line height (font height plus external leading) and the printable area's
// height, both in device pixels.
struct PageMetrics {
  int lineheight = 0;
  int printableheight = 0;
};
// The lines a page holds: every line's bottom stays inside the printable area, so the k-th
// line of a page (from 1) starts at (k - 1) x line height. 0 when not one line fits.
int linesperpage(PageMetrics m);

// The next line of the text, `first` set on the first call; nullptr after the last.
using PrintLineSource = std::function<const char*(bool first)>;

enum class PrintResult { printed, notstarted, failed };
PrintResult printlines(PrintDevice& device, PageMetrics metrics, const PrintLineSource& source);

// A line as printed: up to two trailing line feeds or carriage returns removed, and the
// display markup (colour pairs, tag starts with their kind letter, tag ends, the event
// colour bytes) taken out.
std::string printableline(std::string_view line);

// The abort dialog's document name for a caller's name (nullptr names "MF.C").
std::string printdocumentname(const char* name);

}  // namespace kiv::shell
