// Page layout and the print loop over a PrintDevice.
#include "kiv/gui/model/printing.h"

namespace kiv::shell {

// Prints lines of text page by page through a PrintDevice. printLines takes the page size from
// linesPerPage, pulls lines from the source, strips each with printableLine and places it by its
// row. A page is opened when a line is waiting for it, so a text that exactly fills its last page
// adds no blank one. Failure or cancelling returns before endDocument is called.
int linesPerPage(PageMetrics m) {
  if (m.lineHeight <= 0 || m.printableHeight <= 0) return 0;
  return m.printableHeight / m.lineHeight;
}

std::string printableLine(std::string_view line) {
  // Two passes take off one "\r\n" pair; further line ends before it stay.
  for (int i = 0; i < 2 && !line.empty() && (line.back() == '\n' || line.back() == '\r'); ++i)
    line.remove_suffix(1);
  std::string text;
  text.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == 0x01 || c == 0x15) {
      ++i;  // the colour index or the tag's kind letter goes with it
      continue;
    }
    if (c == 0x0E || c == 0x0F || c == 0x1A) continue;
    text += line[i];
  }
  return text;
}

std::string printDocumentName(const char* name) { return name ? name : "MF.C"; }

PrintResult printLines(PrintDevice& device, PageMetrics metrics, const PrintLineSource& source) {
  int perPage = linesPerPage(metrics);
  if (perPage == 0 || !device.startDocument()) return PrintResult::notStarted;
  bool first = true, pageOpen = false, ok = true;
  int onPage = 0;
  while (const char* raw = source(first)) {
    first = false;
    if (!pageOpen) {
      if (!device.startPage()) {
        ok = false;
        break;
      }
      pageOpen = true;
      onPage = 0;
    }
    std::string text = printableLine(raw);
    // An empty line is not sent to the device but still uses up its row below, which keeps the
    // spacing.
    if (!text.empty()) device.line(onPage * metrics.lineHeight, text);
    if (++onPage == perPage) {
      // Cleared before endPage, so the check after the loop does not end this page a second time.
      pageOpen = false;
      if (!device.endPage() || device.cancelled()) {
        ok = false;
        break;
      }
    }
  }
  if (pageOpen && !device.endPage()) ok = false;
  if (ok && device.cancelled()) ok = false;
  if (!ok) return PrintResult::failed;
  device.endDocument();
  return PrintResult::printed;
}

}  // namespace kiv::shell
