// The fuzz inputs' runs: the tool in-process on a file holding the input.
#include "tests/fuzz/fuzzrun.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <numeric>
#include <sstream>
#include <thread>
#include <vector>

#include "codegen/cg05.h"
#include "kiv/core/tools/dbgsession.h"
#include "optimizer/co05.h"
#include "support/options.h"
#include "support/process.h"

namespace fuzzrun {

namespace {

// Pumps after which a debugger run is stopped, so that a program or a command block that
// runs on costs a bounded time; on the quick way, the time after which a command is stopped
// (a few times what the pumps take), and how often the request is made again after that.
constexpr long kPumpLimit = 20000;
constexpr auto kQuickTime = std::chrono::milliseconds(20);
constexpr auto kStopAgain = std::chrono::milliseconds(2);

void writebytes(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The last byte chooses options: one flag a bit.
std::vector<std::string> options(std::string_view& bytes, const std::vector<const char*>& flags) {
  std::vector<std::string> chosen;
  if (bytes.empty()) return chosen;
  auto select = static_cast<unsigned char>(bytes.back());
  bytes.remove_suffix(1);
  for (std::size_t bit = 0; bit < flags.size() && bit < 8; ++bit)
    if (select & (1u << bit)) chosen.emplace_back(flags[bit]);
  return chosen;
}

template <class Tool>
int runtool(const char* program, std::vector<std::string> words) {
  words.insert(words.begin(), program);
  std::ostringstream out, err;
  support::clearprogname();
  support::ErrCapture capture;
  // The tools install their signal handlers for a run; the fuzzer keeps its own.
  support::SignalScope signals;
  return support::runguarded([&] {
    Tool tool(out, err);
    return tool.run(words);
  });
}

// Requests a stop of the debugger's run once a command has gone on for `kQuickTime`, from a
// thread of its own, and again every `kStopAgain` until the command ends: a run or a loop of
// the command language that begins after a request clears it.
class Watchdog {
 public:
  explicit Watchdog(kiv::Debugger& d) : d(d), thread([this] { watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex);
      quit = true;
    }
    wake.notify_one();
    thread.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void begin() {
    {
      std::lock_guard lock(mutex);
      deadline = std::chrono::steady_clock::now() + kQuickTime;
      armed = true;
    }
    wake.notify_one();
  }
  void end() {
    std::lock_guard lock(mutex);
    armed = false;
  }

 private:
  void watch() {
    std::unique_lock lock(mutex);
    while (!quit) {
      if (!armed) {
        wake.wait(lock);
      } else if (wake.wait_until(lock, deadline) == std::cv_status::timeout && armed && !quit) {
        d.run.stop();
        deadline = std::chrono::steady_clock::now() + kStopAgain;
      }
    }
  }

  kiv::Debugger& d;
  std::mutex mutex;
  std::condition_variable wake;
  std::chrono::steady_clock::time_point deadline;
  bool armed = false, quit = false;
  std::thread thread;  // last: it starts once the rest is made
};

// A session whose runs stop at the pump limit, or (quick) whose commands stop after a time.
struct Session {
  kiv::tools::DbgSession session;
  long pumps = 0;
  std::unique_ptr<Watchdog> watchdog;
  explicit Session(bool quick = false) {
    if (quick) {
      watchdog = std::make_unique<Watchdog>(*session.dbg);
      return;
    }
    session.setonpump([this] {
      if (++pumps > kPumpLimit) session.dbg->run.stop();
    });
  }
  void command(const std::string& line) {
    pumps = 0;
    if (watchdog) watchdog->begin();
    session.command(line);
    if (watchdog) watchdog->end();
  }
};

}  // namespace

int cg05input(std::string_view bytes, const std::string& folder) {
  std::vector<std::string> words = options(bytes, {"-l", "-no", "-bss", "-ct", "-sf", "-nsh", "-a", "-dl1"});
  std::string path = folder + "/in.ir";
  writebytes(path, bytes);
  words.push_back(path);
  return runtool<cg05::Cg05>("cg05", words);
}

int co05input(std::string_view bytes, const std::string& folder) {
  std::string path = folder + "/in.s";
  auto select = static_cast<unsigned char>(bytes.empty() ? 0 : bytes.back());
  std::vector<std::string> words = options(bytes, {"-c", "-v", "-dB1L0T5", "-dS2"});
  writebytes(path, bytes);
  // The high bit: the input is its own table file as well.
  if (select & 0x80) {
    words.push_back("-t");
    words.push_back(path);
  }
  words.push_back(path);
  return runtool<co05::Co05>("co05", words);
}

void kivload(std::string_view bytes, const std::string& folder) {
  std::string path = folder + "/prog.bin";
  writebytes(path, bytes);
  Session s;
  // Named from the current folder: the command language takes a word that begins with '/'
  // for an option.
  s.command("load " + std::filesystem::relative(path).generic_string());
  for (const char* line : {"funcs", "files", "regs", "stack", "print", "x main"}) s.command(line);
}

bool quickway(std::string_view bytes) {
  return std::accumulate(bytes.begin(), bytes.end(), 0u, [](unsigned sum, char c) { return sum + static_cast<unsigned char>(c); }) & 1;
}

CommandsRun kivcommands(std::string_view bytes, const std::string& program, Way way) {
  bool quick = way == Way::quick || (way == Way::byinput && quickway(bytes));
  Session s(quick);
  s.command("load " + program);
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string line(bytes.substr(at, end - at));
    at = end + 1;
    // A pause sleeps: it proves nothing here and would slow every input that holds one.
    if (line.find("pause") != std::string::npos) continue;
    s.command(line);
  }
  return {quick, s.session.transcript, s.session.stackentries.size()};
}

}  // namespace fuzzrun
