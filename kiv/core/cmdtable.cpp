// The command table, one row per command word in lookup order, and the general commands:
// windows and display, command files and output, the file and function listings, `print`
// and `perf`, `write`, `zero`, `reset`, `quit`, `internals` and the comment. Every row runs
// its own handler; the other command groups live in the files named after them.
#include <cmath>
#include <cstring>

#include "kiv/base/messages.h"
#include "kiv/base/registers.h"
#include "kiv/core/debugger.h"
#include "support/outputfile.h"

namespace kiv {

using D = Debugger;

// Each row holds the word, its length, its flags and its handler; the row with a null name ends
// the walk. A word and its short forms are separate rows, such as `u`, `updat` and `update`, so a
// changed flag or handler has to be changed in each of them. A new row must also raise the count
// that `tablewellformed` compares, or the build stops.
constexpr CommandRow D::commandtable[] = {
    {"internals", 9, 0, &D::cmdinternals},
    {"a", 1, cfneedsdebug, &D::cmdactiv},
    {"activ", 5, cfneedsdebug, &D::cmdactiv},
    {"cmdwin", 6, 0, &D::cmdcmdwin},
    {"deact", 5, cfneedsdebug, &D::cmddeact},
    {"b", 1, cfnorefresh, &D::cmdbreak},
    {"break", 5, cfnorefresh, &D::cmdbreak},
    {"w", 1, 0, &D::cmdwatch},
    {"watch", 5, 0, &D::cmdwatch},
    {"del", 3, 0, &D::cmddelete},
    {"delete", 6, 0, &D::cmddelete},
    {"db", 2, 0, &D::cmddbreak},
    {"dbreak", 6, 0, &D::cmddbreak},
    {"dw", 2, 0, &D::cmddwatch},
    {"dwatch", 6, 0, &D::cmddwatch},
    {"disa", 4, cfnorefresh, &D::cmddisa},
    {"path", 4, 0, &D::cmdpath},
    {"g", 1, 0, &D::cmdgo},
    {"go", 2, 0, &D::cmdgo},
    {"start", 5, cfinternals, &D::cmdstart},
    {"status", 6, cfinternals, &D::cmdstatus},
    {"stop", 4, cfinternals, &D::cmdstop},
    {"tgo", 3, 0, &D::cmdtgo},
    {"tigo", 4, 0, &D::cmdtigo},
    {"record", 6, 0, &D::cmdrecord},
    {"move", 4, cfneedsdebug | cfneedsframe, &D::cmdmove},
    {"l", 1, 0, &D::cmdload},
    {"load", 4, 0, &D::cmdload},
    {"m", 1, 0, &D::cmdmonit},
    {"maximize", 8, 0, &D::cmdmaximize},
    {"minimize", 8, 0, &D::cmdminimize},
    {"monit", 5, 0, &D::cmdmonit},
    {"files", 5, cfnorefresh | cfneedsdebug, &D::cmdfiles},
    {"funcs", 5, cfnorefresh | cfneedsdebug, &D::cmdfuncs},
    {"print", 5, cfneedsdebug, &D::cmdprint},
    {"quit", 4, 0, &D::cmdquit},
    {"r", 1, 0, &D::cmdregs},
    {"regs", 4, 0, &D::cmdregs},
    {"wregs", 5, 0, &D::cmdwregs},
    {"s", 1, 0, &D::cmdstep},
    {"step", 4, 0, &D::cmdstep},
    {"si", 2, 0, &D::cmdistep},
    {"istep", 5, 0, &D::cmdistep},
    {"so", 2, 0, &D::cmdostep},
    {"ostep", 5, 0, &D::cmdostep},
    {"stack", 5, 0, &D::cmdstack},
    {"wstack", 6, 0, &D::cmdwstack},
    {"frame", 5, cfnorefresh | cfneedsdebug | cfneedsframe, &D::cmdframe},
    {"u", 1, cfneedsdebug, &D::cmdupdat},
    {"updat", 5, cfneedsdebug, &D::cmdupdat},
    {"update", 6, cfneedsdebug, &D::cmdupdat},
    {"v", 1, cfnorefresh | cfneedsdebug, &D::cmdvars},
    {"vars", 4, cfnorefresh | cfneedsdebug, &D::cmdvars},
    {"write", 5, 0, &D::cmdwrite},
    {"x", 1, 0, &D::cmdeval},
    {"eval", 4, 0, &D::cmdeval},
    {"zero", 4, 0, &D::cmdzero},
    {"mess", 4, 0, &D::cmdmess},
    {"perf", 4, cfnorefresh | cfneedsdebug, &D::cmdperf},
    {"sys", 3, 0, &D::cmdsys},
    {"input", 5, 0, &D::cmdinput},
    {"output", 6, 0, &D::cmdoutput},
    {"*", 1, 0, &D::cmdrem},
    {"rem", 3, 0, &D::cmdrem},
    {"dump", 4, 0, &D::cmddump},
    {"fill", 4, 0, &D::cmdfill},
    {"finish", 6, 0, &D::cmdfinish},
    {"mm", 2, 0, &D::cmdmm},
    {"fopen", 5, 0, &D::cmdfopen},
    {"fclose", 6, 0, &D::cmdfclose},
    {"fread", 5, 0, &D::cmdfread},
    {"fwrite", 6, 0, &D::cmdfwrite},
    {"rewind", 6, 0, &D::cmdrewind},
    {"remove", 6, 0, &D::cmdremove},
    {"pause", 5, 0, &D::cmdpause},
    {"reset", 5, 0, &D::cmdreset},
    {"session", 7, 0, &D::cmdsession},
    {"layout", 6, 0, &D::cmdlayout},
    {nullptr, 0, 0, nullptr},
};

namespace {

// Evaluated at compile time by the assertion below, so that a wrong length or a row added without
// raising the count stops the build.
constexpr bool tablewellformed() {
  std::size_t rows = 0;
  for (const CommandRow* row = D::commandtable; row->name; ++row, ++rows) {
    std::size_t n = 0;
    while (row->name[n]) ++n;
    // `internals` must give 9, for example; a word of more than 16 characters is refused as well.
    if (n != row->length || n > 16) return false;
  }
  // The null row that ends the table is not counted.
  return rows == 78;
}
static_assert(tablewellformed(), "78 rows, each length the length of its word");


// The digits of a number, for column widths.
int digits(std::uint32_t v) { return static_cast<int>(std::to_string(v).size()); }

// A percentage as " nnn.dd": the integer part in 3 places, two decimals cut.
std::string percent(std::uint32_t count, std::uint32_t total) {
  // `total` must not be 0, which the caller checks. For 2 of 3, `p` is 66.666..., `whole` is 66
  // and `frac` is 66, so the result reads 66.66: cut, not rounded.
  double p = static_cast<double>(count) * 100.0 / total;
  auto whole = static_cast<std::uint32_t>(p);
  auto frac = static_cast<std::uint32_t>((p - whole) * 100.0);
  std::string f = std::to_string(frac);
  // A fraction below 10 needs its leading zero: 1 of 99 is 1.0101..., where `frac` is 1 and must
  // read `01`.
  if (f.size() < 2) f.insert(0, 2 - f.size(), '0');
  return Debugger::decstrpad(whole, 3, ' ') + "." + f.substr(0, 2);
}

}  // namespace

// internals = "internals" ["off"]
const char* D::cmdinternals(const char* p, int) {
  // Only the first three characters are compared, in lower case: any operand that starts with
  // `off` switches the mode off, and everything else, no operand included, switches it on.
  internalsmode = std::strncmp(p, "off", 3) != 0;
  return empty;
}

// cmdwin = "cmdwin" {"/" ("h" | "s")}
const char* D::cmdcmdwin(const char* p, int) {
  // -1 stands for no letter given, and then no request is sent. Of several letters the last one
  // counts.
  int show = -1;
  if (!options(p, [&](char ch, const char*) {
        if (ch == 'h' || ch == 'H') show = 0;
        else if (ch == 's' || ch == 'S') show = 1;
        else return false;
        return true;
      }))
    return empty;
  if (show >= 0) services.request(GuiRequest::commandwindow, show);
  return p;
}

const char* D::cmddisa(const char* p, int) {
  services.request(GuiRequest::toggledisassembly, 0);
  return p;
}

// path = "path" ['"' text '"']
const char* D::cmdpath(const char* p, int) {
  // Without an operand the path is cleared; `;` and `}` count as none because they end a command.
  if (*p == '\0' || *p == ';' || *p == '}') {
    sources.setpath({});
    return p;
  }
  // The closing quote is searched from the character after the opening one, so blanks, `;` and `}`
  // may stand inside the path. If either quote is missing, `close` is null and the path stays as
  // it was.
  const char* close = *p == '"' ? std::strchr(p + 1, '"') : nullptr;
  if (!close) {
    puterror({msgtext(msgsyntax), "\n"});
    return empty;
  }
  // For `"ab"` the closing quote is at p + 3, which gives the length 2; the quotes are left out.
  sources.setpath(std::string_view(p + 1, static_cast<std::size_t>(close - p - 1)));
  return close + 1;
}

// The whole rest of the text goes to `setrecord`, with no stop at `;`.
const char* D::cmdrecord(const char* p, int) {
  outputs.setrecord(p);
  return empty;
}

// move = "move" {"/" ("u" | "d" | "t" | "b")} [position]
const char* D::cmdmove(const char* p, int) {
  char direction = 0;
  if (!options(p, [&](char ch, const char*) {
        // Setting bit 0x20 folds capitals to small letters. It also keeps `lower` from being 0,
        // which `strchr` would find as the end of its string.
        char lower = static_cast<char>(ch | 0x20);
        if (!std::strchr("udtb", lower)) return false;
        direction = lower;
        return true;
      }))
    return empty;
  // The position is read even when no direction was given, so that the cursor passes it; it is
  // then not used.
  PosSpec spec = analyzespec(p);
  if (direction) frames.navigate(direction, spec);
  services.request(GuiRequest::selectstackframe, 0);
  return p;
}

// vars = ("vars" | "v") {"/" ("a" | "v")} [position]: opens the variables browser with
// locations ("&") and values ("p"); the position only moves the cursor.
const char* D::cmdvars(const char* p, int) {
  bool location = false, value = false;
  if (!options(p, [&](char ch, const char*) {
        // The assignment's value is also the answer: it sets the flag and accepts the letter at
        // once.
        if ((ch | 0x20) == 'a') return location = true;
        if ((ch | 0x20) == 'v') return value = true;
        return false;
      }))
    return empty;
  // Both letters give `&p`, whatever the order typed; with neither, a single blank is passed on
  // instead.
  std::string letters = std::string(location ? "&" : "") + (value ? "p" : "");
  PosSpec spec = analyzespec(p);
  varsoptions(frames.current(), letters.empty() ? " " : letters, spec);
  return p;
}

const char* D::cmdmaximize(const char*, int) {
  services.request(GuiRequest::maximize, 0);
  return empty;
}

const char* D::cmdminimize(const char*, int) {
  services.request(GuiRequest::minimize, 0);
  return empty;
}

const char* D::cmdfiles(const char* p, int) {
  for (const FileRecord& f : debug.files())
    if (!(f.flags & ffhidden)) putstrings({"          ", f.name, "\n"});
  return p;
}

// funcs = "funcs" {"/" ("n" | "v")} [position]
const char* D::cmdfuncs(const char* p, int) {
  bool shortform = false;
  if (!options(p, [&](char ch, const char*) {
        if (ch == 'n' || ch == 'N') shortform = true;
        else if (ch == 'v' || ch == 'V') shortform = false;
        else return false;
        return true;
      }))
    return empty;
  // Kept because `analyzespec` moves the cursor; the error message quotes the text between the
  // two.
  const char* start = p;
  PosSpec spec = analyzespec(p);
  const FileRecord* only = nullptr;
  if (spec.kind != PosSpec::Kind::none) {
    // A position is accepted only when it names a known file; one without a file part is refused
    // like an unknown file.
    only = spec.file.empty() ? nullptr : debug.findfile(spec.file);
    if (!only) {
      puterror({msgtext(msgbadargument), ": ", std::string(start, p), "\n"});
      return p;
    }
  }
  for (const FileRecord& f : debug.files()) {
    // A file named in the command is listed even if it is hidden; the flag counts only when all
    // files are listed.
    if (only ? &f != only : (f.flags & ffhidden) != 0) continue;
    putstrings({msgtext(msgfunctionsin), ": ", f.name, "\n"});
    // The last function record of a file is left out, here as in `zero` and `callsummary`. The
    // test against the end must come before `std::next`, which may not be applied to the end of an
    // empty list.
    for (auto fn = f.funcs.begin(); fn != f.funcs.end() && std::next(fn) != f.funcs.end(); ++fn) {
      // Records with a dot name are skipped, and so are named functions without a start record. A
      // nameless record without one still passes, hence the address 0 below.
      if (fn->name.starts_with(".") || (!fn->name.empty() && !fn->start)) continue;
      const char* state = fn->activity ? (fn->activity2 ? " (act)  " : " (on)   ") : " (off)  ";
      putstrings({state});
      if (shortform)
        putstrings({fn->name, "()"});
      else
        putstrings({fn->rettext, fn->name, "(", fn->argtext, ")"});
      putstrings({" at ", hexstrpad(fn->start ? fn->start->loc : 0), "\n"});
    }
    putstrings({"\n"});
  }
  return p;
}

// print = "print" {"/" ("a" | "p")} [position]
const char* D::cmdprint(const char* p, int) {
  bool mixed = false, profile = false;
  if (!options(p, [&](char ch, const char*) {
        if (ch == 'a' || ch == 'A') mixed = true;
        else if (ch == 'p' || ch == 'P') profile = true;
        else return false;
        return true;
      }))
    return empty;
  const char* start = p;
  PosSpec spec = analyzespec(p);
  // Only a source position gives a listing. A bare name is reported as an unknown command, other
  // kinds as a bad argument, and no position prints nothing.
  if (spec.kind == PosSpec::Kind::source)
    printlisting(mixed, spec, profile, false);
  else if (spec.kind == PosSpec::Kind::name)
    puterror({msgtext(msgunknowncommand), ": ", spec.name, "\n"});
  else if (spec.kind != PosSpec::Kind::none)
    puterror({msgtext(msgbadargument), ": ", std::string(start, p), "\n"});
  return p;
}

const char* D::cmdquit(const char*, int) {
  // A run in progress is stopped before the quit flag is set and the main window is asked to
  // close.
  if (run.running()) run.stop();
  quitflag = true;
  services.request(GuiRequest::closemain, 0);
  return empty;
}

const char* D::cmdregs(const char* p, int) {
  putstrings({regline(core), "\n"});
  return p;
}

const char* D::cmdwregs(const char* p, int) {
  services.request(GuiRequest::registerswindow, 0);
  return p;
}

// The stack listing: the frames, newest first, each as its stack window line with the
// arguments' current values; frames of code without a function name ('.') are left out.
const char* D::cmdstack(const char* p, int) {
  // Each frame is selected while its text is made, so the current frame has to be kept and
  // selected again at the end.
  FrameRecord* keep = frames.current();
  for (auto f = frames.rbegin(); f != frames.rend(); ++f) {
    if ((*f)->func->name.starts_with('.')) continue;
    frames.select(f->get());
    putstrings({frameentrytext(**f), "\n"});
  }
  frames.select(keep);
  return p;
}

const char* D::cmdwstack(const char* p, int) {
  services.request(GuiRequest::stackwindow, 0);
  services.request(GuiRequest::selectstackframe, 1);
  return p;
}

// frame = "frame" ["/"] ["v" {letter}]: the statement of the current frame, then those of
// its callers, oldest last; with 'v' the variables of each of these frames are opened too
// (the letters as `vars` takes them). The current frame stays where it was.
const char* D::cmdframe(const char* p, int) {
  std::string_view text = p;
  if (text.starts_with('/')) text.remove_prefix(1);
  bool withvars = !text.empty() && (text[0] | 0x20) == 'v';
  // The letters run up to the first blank or tab and include the `v` itself.
  std::string_view letters = text.substr(0, text.find_first_of(" \t"));
  FrameRecord* keep = frames.current();
  framelisting();
  if (withvars) varsoptions(frames.current(), letters, {});
  // Callers have lower indexes. From frame 2 the loop visits 1 and then 0; from frame 0 it does
  // not run at all.
  for (std::size_t at = frames.indexof(frames.current()); at-- > 0;) {
    frames.select(frames[at].get());
    framelisting();
    if (withvars) varsoptions(frames.current(), letters, {});
  }
  frames.select(keep);
  return empty;
}

// write = "write" {"/" ("e" | "m" | "f")} file
const char* D::cmdwrite(const char* p, int) {
  bool any = false, eventsopt = false, monitorsopt = false;
  if (!options(p, [&](char ch, const char*) {
        if (!std::strchr("eEmMfF", ch)) return false;
        any = true;
        eventsopt = eventsopt || (ch | 0x20) == 'e';
        monitorsopt = monitorsopt || (ch | 0x20) == 'm';
        return true;
      }))
    return empty;
  // Checked before any text is gathered or the file is opened.
  if (refusedtarget(p)) return empty;
  std::string text;
  // Without letters both groups are written. Events come before monitors, whatever the order of
  // the letters.
  if (!any || eventsopt) events.write(text);
  if (!any || monitorsopt) monitors.write(text);
  // Written whole or not at all: a full device is an error, an old file stays until then.
  support::OutputFile file;
  // All the remaining text is the file name, `;` included. A failed open and a failed commit both
  // fall through to the message below, which takes its reason from `file`.
  if (file.open(p, false)) {
    file.write(text);
    if (file.commit()) return empty;
  }
  puterror({msgtext(msgcantcreate), " ", p, ": ", file.reason(), "\n"});
  return empty;
}

// zero = "zero" {"/" ("e" | "m" | "r")}
const char* D::cmdzero(const char* p, int) {
  // These locals hide the debugger's parts `events` and `monitors`: inside this method the names
  // mean the switches.
  bool events = false, monitors = false, reset = false;
  if (!options(p, [&](char ch, const char*) {
        switch (ch | 0x20) {
          case 'e': events = true; return true;
          case 'm': monitors = true; return true;
          case 'r': reset = true; return true;
          default: return false;
        }
      }))
    return empty;
  // Without letters this still clears the counts and builds the frames anew; the letters only add
  // to that.
  zero(events, monitors, reset);
  return p;
}

const char* D::cmdreset(const char* p, int) {
  // The same as `zero /r`: events and monitors stay.
  zero(false, false, true);
  return p;
}

void D::zero(bool removeevents, bool removemonitors, bool resetrequest) {
  run.tracesoff();
  for (DebugRecord& r : debug.records()) r.count = 0;
  for (FileRecord& f : debug.files())
    for (auto fn = f.funcs.begin(); fn != f.funcs.end() && std::next(fn) != f.funcs.end(); ++fn)
      fn->cycles = 0;
  if (removeevents) events.remove(-1, false);
  if (removemonitors) monitors.clear();
  if (resetrequest) resetword |= 2;
  // A loader without an entry address leaves the program counter as it is at this step.
  if (std::optional<std::uint32_t> entry = loader.entry()) setpc(core, *entry);
  // A word of 1 becomes 3, so the test of 2 below holds for it too and the processor is reset; a
  // word of 0 stays 0 and skips the reset.
  if (resetword == 1) resetword = 3;
  if (resetword & 2) resetcpu(core);
  // The word is saved and put back so that its value is the same after `resetframes` as before.
  std::uint32_t keep = resetword;
  resetframes();
  resetword = keep;
  run.resetmode();
  // The first frame belongs to the function at the program counter, so this has to follow the
  // steps that set the counter and reset the processor. Without debug records no frame is entered.
  if (!debug.records().empty()) frames.enter(funcrecat(getpc(core)));
  frames.select(frames.top());
  services.request(GuiRequest::selectstackframe, 1);
  services.request(GuiRequest::resetcallbacks, 0);
}

// perf = "perf" {"/" "z"} [position]
const char* D::cmdperf(const char* p, int) {
  bool clear = false;
  if (!options(p, [&](char ch, const char*) {
        if (ch != 'z' && ch != 'Z') return false;
        clear = true;
        return true;
      }))
    return empty;
  PosSpec spec = analyzespec(p);
  // Without a position the call counts of all files are summed up; with one, the source listing is
  // made with its profile switch on.
  if (spec.kind == PosSpec::Kind::none)
    callsummary(clear);
  else
    printlisting(false, spec, true, clear);
  return p;
}

// Goes over the functions twice: first for the total, which the column width and the percentages
// need before the first line is printed, then for the lines. Hidden files are included, unlike in
// a plain `funcs`.
void D::callsummary(bool clear) {
  std::uint32_t total = 0;
  auto each = [&](auto visit) {
    for (FileRecord& f : debug.files())
      for (auto fn = f.funcs.begin(); fn != f.funcs.end() && std::next(fn) != f.funcs.end(); ++fn)
        if (fn->start) visit(f, *fn);
  };
  each([&](FileRecord&, FuncRecord& fn) {
    // Clearing only zeroes the counts; the method then returns before it prints anything.
    if (clear) fn.start->count = 0;
    total += fn.start->count;
  });
  if (clear) return;
  // The total is at least as wide as each count, so its width serves both columns. Counts of 5 and
  // 20 give the total 25 and the width 2, and the first function gets 20.00%.
  int width = digits(total);
  for (FileRecord& f : debug.files()) {
    putstrings({msgtext(msgfunctionsin), ": ", f.name, "\n"});
    for (auto fn = f.funcs.begin(); fn != f.funcs.end() && std::next(fn) != f.funcs.end(); ++fn) {
      if (!fn->start) continue;
      std::uint32_t count = fn->start->count;
      putstrings({"    ", fn->name, "() ", decstrpad(count, width, ' ')});
      // Without a single call the percentage is left out, as it would divide by 0.
      if (total == 0)
        putstrings({" ", msgtext(msgcalls), "\n"});
      else
        putstrings({" / ", decstrpad(total, width, ' '), " ", msgtext(msgcalls), " = ",
                    percent(count, total), "%\n"});
    }
  }
}

const char* D::cmdsys(const char* p, int) {
  // The shell gets all the remaining text, so a `;` in it does not start another debugger command.
  services.shellcommand(p);
  return empty;
}

// input = "input" name   (the name ends at a tab, ";" or "}")
const char* D::cmdinput(const char* p, int) {
  // Blanks do not end the name: `input a b ;go` runs the file `a b`, with the blank before `;`
  // dropped, and returns at the `;`.
  const char* e = p;
  while (*e && *e != '\t' && *e != ';' && *e != '}') ++e;
  std::string name(p, e);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // The result is not needed here: on failure `run` has already given the message.
  commandfiles.run(name);
  return e;
}

// output = "output" {"/" "a"} [name]
const char* D::cmdoutput(const char* p, int) {
  bool append = false;
  if (!options(p, [&](char ch, const char*) {
        if (ch != 'a' && ch != 'A') return false;
        append = true;
        return true;
      }))
    return empty;
  const char* e = cmdend(p);
  // The name may be empty, and `setoutput` is called all the same.
  std::string name(p, e);
  outputs.setoutput(name.c_str(), append);
  return e;
}

const char* D::cmdrem(const char*, int) { return empty; }

}  // namespace kiv
