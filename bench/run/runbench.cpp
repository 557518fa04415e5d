// runbench PROGRAM [ROUNDS [LINE WATCHLINE HOTLINE FUNCTION GLOBAL [PART]]]: times source-level
// runs against the bare simulator. PROGRAM is a linked benchmark program compiled for the
// debugger (loop.c with LINE 14, WATCHLINE 28, HOTLINE 25, FUNCTION spin and GLOBAL done, the
// defaults; sort.c, calls.c or recur.c with theirs, as run.sh names them) whose line LINE is an
// endless loop, the only line of FUNCTION, which the program calls once at its end, just after it
// sets GLOBAL, which nothing else changes; whose line WATCHLINE is passed a few hundred times at
// most, whose line HOTLINE is passed at every turn of the innermost loop, and whose global `i`
// is the outer counter. Each round loads it, resets the CPU, sets a watch event on writes to `i`
// and runs `go` through the command language (the line profile is always on) in six ways:
// - to an address: a breakpoint on the address of line LINE's code, then `go`;
// - to a line: `go FILE:LINE`, a temporary event on the line;
// - to a function: `go FUNCTION()`;
// - with a line watch: `watch FILE:WATCHLINE` beside it, then `go FILE:LINE`;
// - with a counted break: `break /C:N FILE:HOTLINE`, N more than its passes, beside the
//   breakpoint on the address, then `go`;
// - with a value event: `break GLOBAL`, then `go`: the run stops at the first line after
//   GLOBAL changed, FUNCTION's.
// The watches are on places passed a few hundred times, so that they fire and count without
// the run measuring the printing of millions of hit lines. Then it runs the same number of
// instructions through the bare execute step (kivstep's path) on a fresh load. The rounds
// alternate the runs, so that a busy machine slows them alike. Prints the instruction
// count, each run's speed (best round, and median with the lowest and highest round) and each
// source-level run's ratio to the bare one (of the best rounds, and the median of the rounds'
// ratios with their lowest and highest).
// PART `address`, `line`, `function`, `linewatch`, `counted`, `value` or `bare COUNT` runs that
// part alone in `runsourcepart` or `runbarepart` (one round; the bare part COUNT instructions),
// for an instruction counter that counts inside one function (run.sh's callgrind).
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kiv/base/decoder.h"
#include "kiv/base/registers.h"
#include "kiv/core/tools/dbgsession.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The ways of the source-level run, as run.sh names them.
enum class Way { address, line, function, linewatch, counted, value };
struct WayRow {
  Way way;
  const char* part;   // the PART argument
  const char* title;  // of the speed's line
  const char* ratio;  // of the ratio's line
};
constexpr std::array<WayRow, 6> ways = {{
    {Way::address, "address", "go to an address:", "address / bare:"},
    {Way::line, "line", "go to a line:", "line / bare:"},
    {Way::function, "function", "go to a function:", "function / bare:"},
    {Way::linewatch, "linewatch", "with a line watch:", "line watch / bare:"},
    {Way::counted, "counted", "with a counted break:", "counted break / bare:"},
    {Way::value, "value", "with a value event:", "value event / bare:"},
}};

// The program's places, as the command line names them.
struct Places {
  int stop = 14, watch = 28, hot = 25;
  std::string function = "spin", global = "done";
};

// The benchmark program as a session finds it: the address of line LINE's code and the name
// of its source file; none when it is not the benchmark program.
struct Program {
  std::uint32_t stop = 0;
  std::string file;
  bool watchable = false;  // WATCHLINE has code
};

Program prepare(kiv::tools::DbgSession& s, const std::string& program, const Places& at) {
  s.command("load " + program);
  s.command("reset");
  Program p;
  for (const kiv::DebugRecord& r : s.dbg->debug.records()) {
    if (r.kind != debuginfo::kLine) continue;
    if (r.line == static_cast<std::uint32_t>(at.stop) && p.stop == 0) {
      p.stop = r.loc;
      p.file = r.text;
    }
    if (r.line == static_cast<std::uint32_t>(at.watch)) p.watchable = true;
  }
  return p;
}

// The source-level run in one of its ways: the watch on `i`, the way's events and `go`. The
// instructions it ran.
[[gnu::noinline]] std::uint64_t runsourcepart(kiv::tools::DbgSession& s, Way way, const Program& p, const Places& at,
                                              const kiv::SymbolRecord& outer) {
  kiv::Debugger& d = *s.dbg;
  kiv::EventRecord& watch = d.events.addaddress(0, true, false);
  watch.kind = 'D';
  watch.access = 'W';
  watch.start = outer.value;
  watch.length = 1;
  if (way == Way::linewatch) s.command("watch " + p.file + ":" + std::to_string(at.watch));
  // More passes than the run makes: the break counts every pass and never stops.
  if (way == Way::counted) s.command("break /C:1000000000 " + p.file + ":" + std::to_string(at.hot));
  if (way == Way::value) s.command("break " + at.global);
  const std::uint64_t before = d.run.instructions();
  switch (way) {
    case Way::address: case Way::counted:
      d.events.addaddress(static_cast<std::uint16_t>(p.stop), false, false);
      s.command("go");
      break;
    case Way::function: s.command("go " + at.function + "()"); break;
    case Way::value: s.command("go"); break;
    case Way::line: case Way::linewatch: s.command("go " + p.file + ":" + std::to_string(at.stop)); break;
  }
  return d.run.instructions() - before;
}

// The bare run: as many instructions through the execute step.
[[gnu::noinline]] void runbarepart(kiv::Core& core, std::uint64_t count) {
  for (std::uint64_t i = 0; i < count; ++i) kiv::step(core);
}

void printspeed(const char* name, std::uint64_t count, const std::vector<double>& t) {
  auto [low, high] = std::minmax_element(t.begin(), t.end());
  std::printf("%-26sbest %.1f, median %.1f (%.1f-%.1f) million instructions/s\n", name, count / *low / 1e6,
              count / median(t) / 1e6, count / *high / 1e6, count / *low / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: runbench PROGRAM [ROUNDS [LINE WATCHLINE HOTLINE FUNCTION GLOBAL [address | line | function | "
                         "linewatch | counted | value | bare COUNT]]]\n");
    return 2;
  }
  std::string program = argv[1];
  int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  Places at;
  if (argc > 7) at = {std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), argv[6], argv[7]};
  std::string part = argc > 8 ? argv[8] : "";
  const WayRow* only = nullptr;
  for (const WayRow& w : ways)
    if (part == w.part) only = &w;
  if (!part.empty() && !only && part != "bare") {
    std::fprintf(stderr, "runbench: no part %s\n", part.c_str());
    return 2;
  }
  if (!part.empty()) rounds = 1;
  std::array<std::vector<double>, ways.size()> sourcetimes, ratios;
  std::vector<double> baretimes;
  std::uint64_t count = 0;
  for (int round = 0; round < rounds; ++round) {
    std::array<double, ways.size()> times{};
    for (std::size_t w = 0; w < ways.size() && part != "bare"; ++w) {
      if (only && only != &ways[w]) continue;
      kiv::tools::DbgSession source;
      Program p = prepare(source, program, at);
      const kiv::SymbolRecord* outer = source.dbg->core.syms.rensym("_i");
      if (!p.stop || !p.watchable || !outer) {
        std::fprintf(stderr, "runbench: %s is not the benchmark program\n", program.c_str());
        return 1;
      }
      auto start = Clock::now();
      std::uint64_t ran = runsourcepart(source, ways[w].way, p, at, *outer);
      times[w] = seconds(start);
      sourcetimes[w].push_back(times[w]);
      if (kiv::getpc(source.dbg->core) != p.stop || !source.boxes.empty()) {
        std::fprintf(stderr, "runbench: the run %s did not stop at line %d\n", ways[w].title, at.stop);
        return 1;
      }
      if (count != 0 && ran != count) {
        std::fprintf(stderr, "runbench: the run %s ran %llu instructions, not %llu\n", ways[w].title,
                     static_cast<unsigned long long>(ran), static_cast<unsigned long long>(count));
        return 1;
      }
      count = ran;
    }
    if (only) break;
    if (part == "bare") count = argc > 9 ? std::strtoull(argv[9], nullptr, 10) : 0;

    kiv::tools::DbgSession bare;
    Program p = prepare(bare, program, at);
    kiv::Core& core = bare.dbg->core;
    auto start = Clock::now();
    runbarepart(core, count);
    baretimes.push_back(seconds(start));
    if (kiv::getpc(core) != p.stop) {
      std::fprintf(stderr, "runbench: the bare run did not reach line %d\n", at.stop);
      return 1;
    }
    if (part.empty())
      for (std::size_t w = 0; w < ways.size(); ++w) ratios[w].push_back(baretimes.back() / times[w]);
  }
  std::printf("instructions per run:     %llu\n", static_cast<unsigned long long>(count));
  if (!part.empty()) return 0;
  printspeed("bare simulator:", count, baretimes);
  for (std::size_t w = 0; w < ways.size(); ++w) printspeed(ways[w].title, count, sourcetimes[w]);
  const double barebest = *std::min_element(baretimes.begin(), baretimes.end());
  for (std::size_t w = 0; w < ways.size(); ++w) {
    auto [low, high] = std::minmax_element(ratios[w].begin(), ratios[w].end());
    std::printf("%-26sbest %.2f, median %.2f (%.2f-%.2f)\n", ways[w].ratio,
                barebest / *std::min_element(sourcetimes[w].begin(), sourcetimes[w].end()), median(ratios[w]), *low, *high);
  }
  return 0;
}
