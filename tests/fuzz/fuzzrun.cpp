// The fuzz inputs' runs: the tool in-process on a file holding the input.
#include "tests/fuzz/fuzzrun.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "codegen/cg05.h"
#include "kiv/core/tools/dbgsession.h"
#include "optimizer/co05.h"
#include "support/options.h"
#include "support/process.h"

namespace fuzzrun {

namespace {

// Pumps after which a debugger run is stopped, so that a program or a command block that
// runs on costs a bounded time.
constexpr long kPumpLimit = 20000;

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

// A session whose runs stop at the pump limit.
struct Session {
  kiv::tools::DbgSession session;
  long pumps = 0;
  Session() {
    session.setonpump([this] {
      if (++pumps > kPumpLimit) session.dbg->run.stop();
    });
  }
  void command(const std::string& line) {
    pumps = 0;
    session.command(line);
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

void kivcommands(std::string_view bytes, const std::string& program) {
  Session s;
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
}

}  // namespace fuzzrun
