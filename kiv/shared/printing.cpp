// Page layout and the print loop over a PrintDevice.
#include "kiv/shared/printing.h"

namespace kiv::shell {

// Feeds lines from a source to a print device, page by page. printlines takes the page capacity
// from linesperpage, cleans each line with printableline and drives the device from startdocument
// to enddocument. A page is opened only once a line is there to go on it, so a full last page is
// not followed by a blank one.
int linesperpage(PageMetrics m) {
  if (m.lineheight <= 0 || m.printableheight <= 0) return 0;
  return m.printableheight / m.lineheight;
}

std::string printableline(std::string_view line) {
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

std::string printdocumentname(const char* name) { return name ? name : "MF.C"; }

PrintResult printlines(PrintDevice& device, PageMetrics metrics, const PrintLineSource& source) {
  int perpage = linesperpage(metrics);
  if (perpage == 0 || !device.startdocument()) return PrintResult::notstarted;
  bool first = true, pageopen = false, ok = true;
  int onpage = 0;
  while (const char* raw = source(first)) {
    first = false;
    if (!pageopen) {
      if (!device.startpage()) {
        ok = false;
        break;
      }
      pageopen = true;
      onpage = 0;
    }
    std::string text = printableline(raw);
    // An empty line is not sent but still uses up its place on the page.
    if (!text.empty()) device.line(onpage * metrics.lineheight, text);
    if (++onpage == perpage) {
      // Cleared before endpage is tried, so the check after the loop does not end the same page
      // twice.
      pageopen = false;
      if (!device.endpage() || device.cancelled()) {
        ok = false;
        break;
      }
    }
  }
  if (pageopen && !device.endpage()) ok = false;
  if (ok && device.cancelled()) ok = false;
  if (!ok) return PrintResult::failed;
  device.enddocument();
  return PrintResult::printed;
}

}  // namespace kiv::shell
