// The exports of KIV.EXE whose work other parts of the program own (kiv.def lists them): the
// status bar's texts and gauge, the message dialog, printing, the function keys, the public
// capture buffer, the cursors, the program's name and window arrangement, the command and
// expression entry points of the core, the text of a source line, the memory windows'
// refresh and the interrupt list. Each forwards to the shell, the core, the views or the data
// views; texts returned are the program's and stay valid until the next call that rewrites
// them.
#include <windows.h>

#include <commctrl.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kiv/core/expr.h"
#include "kiv/dataviews/dataviews.h"
#include "kiv/ext/model/debuginfo.h"
#include "kiv/ext/runtime.h"
#include "kiv/ext/host.h"
#include "kiv/views/state.h"
#include "kiv/views/views.h"

namespace {

bool ready() { return kiv::ext::runtime() && kiv::ext::debugger(); }
kiv::ext::Host& shell() { return kiv::ext::runtime()->shell; }
kiv::Debugger& dbg() { return *kiv::ext::debugger(); }

int statuspart(int part, const char* text) {
  if (!ready() || !shell().statusbar) return 0;
  return static_cast<int>(SendMessageA(shell().statusbar, SB_SETTEXTA, static_cast<WPARAM>(part),
                                       reinterpret_cast<LPARAM>(text ? text : "")));
}

// GetSrcLine keeps the file last asked for and its result.
struct SourceCache {
  std::string name;
  std::optional<std::string> text;
  bool read = false;
  char result[512] = {};
};
SourceCache sourcecache;

std::optional<std::string> readsource(const std::string& name) {
  std::FILE* file = dbg().sources.open(name, true);
  if (!file) return std::nullopt;
  std::string text;
  char buffer[16384];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

}  // namespace

#if defined(_WIN32) && !defined(_WIN64)
// AnalyzeString's record as extensions built for the 32-bit program lay it out.
static_assert(sizeof(kiv::ext::PosSpecRecord) == 36);
static_assert(offsetof(kiv::ext::PosSpecRecord, line) == 4 && offsetof(kiv::ext::PosSpecRecord, address) == 20);
static_assert(offsetof(kiv::ext::PosSpecRecord, file) == 24 && offsetof(kiv::ext::PosSpecRecord, name) == 32);
#endif

extern "C" {

// ---- status bar -----------------------------------------------------------------------------

int KIVCALL LeftStatus(const char* text) { return statuspart(0, text); }
int KIVCALL MiddleStatus(const char* text) { return statuspart(1, text); }
int KIVCALL RightStatus(const char* text) { return statuspart(2, text); }
void KIVCALL WinStatGauge(int on, std::uint32_t total) {
  if (ready()) shell().gaugestart(on != 0, total);
}
void KIVCALL WinStatGaugeAdd(std::uint32_t n) {
  if (ready()) shell().gaugeadd(n);
}

// ---- message dialog, printing, keys ---------------------------------------------------------

// The texts after the title, up to a null one, joined; the result is 1 after More.
int KIVCALL MyMultMessShow(HWND owner, int icon, int more, const char* title, ...) {
  std::string text;
  va_list texts;
  va_start(texts, title);
  for (const char* piece; (piece = va_arg(texts, const char*)) != nullptr;) text += piece;
  va_end(texts);
  if (!ready()) return 0;
  return shell().messagedialog(owner, icon != 0, more != 0, title ? title : "", text);
}

int KIVCALL KivPrintFile(const char* name, kiv::views::Host::PrintSource source, void* first, void* second) {
  return ready() && source ? shell().printfile(name, source, first, second) : 0;
}

void KIVCALL FunctionKey(int key) {
  if (ready() && key >= VK_F1 && key <= VK_F12) shell().functionkey(static_cast<WPARAM>(key));
}

// ---- the public capture buffer --------------------------------------------------------------

char* KIVCALL WinitFakeIo() {
  return ready() ? const_cast<char*>(shell().capture.number(2).startsegment()) : nullptr;
}
void KIVCALL WinSetFakeIo() {
  if (ready()) shell().capture.number(2).rewind();
}
void KIVCALL WinStopFakeIo() {
  if (ready()) shell().capture.number(2).stop();
}

// ---- cursors, program, windows --------------------------------------------------------------

void KIVCALL CursorStd() {
  if (ready()) shell().cursorstd();
}
void KIVCALL CursorWait() {
  if (ready()) shell().cursorwait();
}
const char* KIVCALL GetExecName() { return ready() && !dbg().loader.program().empty() ? dbg().loader.program().c_str() : nullptr; }
void KIVCALL MDIUpdate() {
  if (ready()) shell().mdiupdate();
}

// ---- commands and expressions ---------------------------------------------------------------

const char* KIVCALL docmd(const char* text, int announce) {
  return ready() && text ? dbg().docmd(text, announce) : text;
}
// The result is the core's own record, handed back to putresult and xfree.
kiv::ExprResult* KIVCALL xexpr(const char** cursor, int* error, int read) {
  if (!ready() || !cursor || !*cursor) return nullptr;
  int failed = 0;
  std::unique_ptr<kiv::ExprResult> result = dbg().xexpr(*cursor, failed, read != 0);
  if (error) *error = failed;
  return result.release();
}
void KIVCALL xfree(kiv::ExprResult* result) { delete result; }
int KIVCALL Expression(int read, const char* text, int* isfloat, std::int32_t* integer, double* real) {
  if (!ready() || !text) return 0;
  int floating = 0;
  std::int32_t whole = 0;
  double value = 0;
  int error = dbg().expression(read != 0, text, floating, whole, value);
  if (isfloat) *isfloat = floating;
  if (integer) *integer = whole;
  if (real) *real = value;
  return error;
}
void KIVCALL putresult(const kiv::ExprResult* result, int letter) {
  if (ready() && result) dbg().values.put(*result, static_cast<char>(letter));
}
int KIVCALL rmevent(int number, int report) { return ready() && dbg().events.remove(number, report != 0) ? 1 : 0; }
int KIVCALL GetLastBkptNum() { return ready() ? static_cast<std::uint16_t>(dbg().events.last()) : 0; }
const kiv::DebugRecord* KIVCALL GetLineMatch(const kiv::FileRecord* file, int line) {
  return ready() ? kiv::ext::linematch(dbg(), file, line) : nullptr;
}

// The text of a source line, found along the source path, in a buffer of the program's that
// the next call overwrites.
const char* KIVCALL GetSrcLine(const char* file, int line, int location) {
  SourceCache& c = sourcecache;
  if (!file) file = "";
  if (ready() && (!c.read || c.name != file)) {
    c.name = std::string(file).substr(0, 511);
    c.text = readsource(c.name);
    c.read = true;
  }
  std::string text = kiv::ext::sourceline(file, c.read ? c.text : std::nullopt, line, location != 0);
  std::size_t n = std::min(text.size(), sizeof c.result - 1);
  std::memcpy(c.result, text.data(), n);
  c.result[n] = '\0';
  return c.result;
}

// ---- memory windows and interrupts ----------------------------------------------------------

int KIVCALL KivCodeMemUpdate(int full) {
  if (ready()) kiv::dataviews::memoryupdate(shell(), true, full != 0);
  return 0;
}
int KIVCALL KivDataMemUpdate(int full) {
  if (ready()) kiv::dataviews::memoryupdate(shell(), false, full != 0);
  return 0;
}

}  // extern "C"
