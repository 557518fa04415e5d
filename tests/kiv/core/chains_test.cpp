// The debugger's frames against the 68HC05's own call chain.
//
// chains.c, compiled by cc05 (with the optimizer and without it), is first run one
// instruction at a time on a core of its own, outside the debugger's run loops and frames:
// every instruction that moves the stack pointer down by two pushed a call's return address,
// by five an interrupt's frame (the 68HC05 has no other pushes), and a rise takes them off.
// For each state of the run (known by its cycle count) the machine's call chain is then the
// function that holds the PC and, newest first, the function that holds each return address
// (the call's last byte, an interrupted instruction itself), read from the stack bytes; the
// C functions of it are what the debugger must show. The functions are found by the
// program's symbols and the C functions among them by the debug tables' names.
//
// The same program is then stopped by every kind of stop: instruction steps one at a time
// and counted, source steps, steps over calls and finishes, breaks at every address the run
// executes (each followed by steps, finishes and runs into the run-time library's routines),
// stop requests at every pump count, data and value events, and blocks of watches and breaks.
// At every stop (and in every block) `stack`, `frame`, the stack window's lines and `eval` of
// the top function's variable must agree with the chain of that state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

#include "kiv/base/decoder.h"
#include "kiv/base/registers.h"
#include "kiv/core/tools/dbgsession.h"
#include "support/process.h"
#include "tests/common/golden.h"
#include "tests/common/programrun.h"

#ifdef CC05_PROGRAM
// A namespace of its own: the tests of this folder are compiled as one unit too.
namespace chains {

using testing_support::TempDir;
using testing_support::commandpath;
using testing_support::runprogram;

// chains.c compiled with the optimizer (chains.h05) and without it (chainsno.h05).
class ChainPrograms : public testing::Environment {
 public:
  void SetUp() override {
    dir = std::make_unique<TempDir>();
    const std::string data = std::string(HC05_TEST_DATA) + "/programs/";
    std::filesystem::copy_file(data + "chains.c", dir->file("chains.c"));
    std::filesystem::copy_file(data + "chains.c", dir->file("chainsno.c"));
    setenv("QVLIB", HC05_RUNTIME_SOURCES, 1);
    std::string library;
    for (const auto& entry : std::filesystem::directory_iterator(HC05_RUNTIME_OBJECTS))
      if (entry.path().extension() == ".o" && entry.path().filename() != "crt0.o") library += " " + entry.path().string();
    std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(dir->path());
    int made = runprogram(CC05_PROGRAM, "-co . +debug chains.c") | runprogram(CC05_PROGRAM, "-co . -no +debug chainsno.c");
    for (const char* name : {"chains", "chainsno"})
      made |= runprogram(LD05_PROGRAM, "-o " + std::string(name) + ".h05 " + std::string(HC05_RUNTIME_OBJECTS) + "/crt0.o " + name + ".o" + library);
    std::filesystem::current_path(home);
    ASSERT_EQ(made, 0);
  }
  void TearDown() override { dir.reset(); }
  static inline std::unique_ptr<TempDir> dir;
};

const auto* chainenvironment = testing::AddGlobalTestEnvironment(new ChainPrograms);

// A session that notes the machine's state at each event hit, before its block runs: the
// block's output follows the note in the transcript.
class Session : public kiv::tools::DbgSession {
 public:
  explicit Session(const std::string& program) {
    command("path \"" + commandpath(ChainPrograms::dir->path()) + "\"");
    command("load " + commandpath(ChainPrograms::dir->file(program + ".h05")));
  }
  void eventcallbacks(int) override {
    transcript += "@@ " + std::to_string(kiv::getcycles(dbg->core, 0)) + "\n";
    if (onhit) onhit();
  }
  std::function<void()> onhit;
  // The output of a command line.
  std::string answer(const std::string& line) {
    const std::size_t from = transcript.size();
    command(line);
    return transcript.substr(from);
  }
};

// The variable that `eval` reads in each function: an argument where it has one.
const std::map<std::string, std::string> variables = {
    {"main", "z"}, {"poke", "n"}, {"sum", "n"}, {"mk", "x"}, {"d1", "a"}, {"d2", "b"},
    {"d3", "c"},   {"d4", "p.x"}, {"d5", "q"}, {"back", "b"}, {"t3", "cnt"}, {"t1", "swis"},
};

// The machine's own call chains of a program's run from its load to main's return.
class Machine {
 public:
  explicit Machine(const std::string& program) : session(program) {
    kiv::Debugger& d = *session.dbg;
    for (const kiv::FileRecord& file : d.debug.files())
      for (const kiv::FuncRecord& fn : file.funcs)
        if (fn.cfunction() && fn.start) cfunctions.insert(fn.name);
    kiv::Core& core = d.core;
    const kiv::SymbolRecord* start = core.syms.rensym("c_start");
    const kiv::SymbolRecord* mainsym = core.syms.rensym("_main");
    EXPECT_TRUE(start && mainsym);
    if (!start || !mainsym) return;
    // The load leaves the PC at the start-up code, which sets the stack pointer.
    EXPECT_EQ(core.regs.pc, start->value);
    std::vector<Slot> slots;
    std::optional<std::uint16_t> mainsp;  // the stack pointer in main
    for (long n = 0; n < 200000; ++n) {
      states.emplace(kiv::getcycles(core, 0), slots);
      const std::uint16_t sp = kiv::fullsp(core);
      if (core.regs.pc == mainsym->value && !mainsp) mainsp = sp;
      executed.insert(core.regs.pc);
      kiv::step(core);
      const std::uint16_t now = kiv::fullsp(core);
      if (now == sp - 2 || now == sp - 5) {
        slots.push_back({now, now == sp - 5});
      } else if (now > sp) {
        while (!slots.empty() && slots.back().sp < now) slots.pop_back();
      } else {
        EXPECT_EQ(now, sp) << "the stack pointer moved by " << sp - now << " at " << kiv::getcycles(core, 0);
      }
      // main has returned to the start-up code.
      if (mainsp && now > *mainsp) {
        end = kiv::getcycles(core, 0);
        states.emplace(end, slots);
        break;
      }
    }
    EXPECT_NE(end, 0u) << program << " did not return from main";
    endaddress = core.regs.pc;
  }

  // The C functions of the chain of the state that a session's core is in, newest first;
  // none when the state is not one of the run.
  std::optional<std::vector<std::string>> chain(kiv::Core& core) const {
    auto at = states.find(kiv::getcycles(core, 0));
    if (at == states.end()) return std::nullopt;
    std::vector<std::string> names;
    auto add = [&](std::uint32_t address) {
      const kiv::SymbolRecord* s = core.syms.nearsym(address);
      if (s && s->name.size() > 1 && s->name[0] == '_' && cfunctions.contains(s->name.substr(1))) names.push_back(s->name.substr(1));
    };
    add(core.regs.pc);
    for (auto slot = at->second.rbegin(); slot != at->second.rend(); ++slot) {
      if (slot->interrupt)
        add(core.mem.peekword(static_cast<std::uint16_t>(slot->sp + 4)));
      else
        add(static_cast<std::uint16_t>(core.mem.peekword(static_cast<std::uint16_t>(slot->sp + 1)) - 1));
    }
    return names;
  }

  std::uint32_t end = 0;           // the cycles when main has returned
  std::uint16_t endaddress = 0;    // the address in the start-up code after main's call
  std::size_t count() const { return states.size(); }
  // Every address the run executes.
  std::set<std::uint16_t> executed;

 private:
  struct Slot {
    std::uint16_t sp;  // the stack pointer after the push
    bool interrupt;
  };
  Session session;
  std::set<std::string> cfunctions;
  std::unordered_map<std::uint32_t, std::vector<Slot>> states;
};

std::vector<std::string> names(const std::string& text, char lead) {
  std::vector<std::string> list;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t eol = text.find('\n', at);
    if (eol == std::string::npos) eol = text.size();
    std::string line = text.substr(at, eol - at);
    at = eol + 1;
    if (lead) {
      if (line.empty() || line[0] != lead) continue;
      line = line.substr(line.find_first_not_of("| "));
    }
    if (line.starts_with("#error") || line.starts_with("@@")) continue;
    std::size_t paren = line.find('(');
    if (paren != std::string::npos) list.push_back(line.substr(0, paren));
  }
  return list;
}

std::string joined(const std::vector<std::string>& list) {
  std::string text;
  for (const std::string& s : list) text += (text.empty() ? "" : " ") + s;
  return text;
}

// Compares the stops of sessions with the machine's chains, and counts them by kind.
class Checker {
 public:
  Checker(const std::string& program, const Machine& machine) : program(program), m(machine) {}

  // The session's state at a stop: `stack`, `frame` and `eval` of the top function's
  // variable against the chain. False when the state is past the run (main has returned).
  bool stop(Session& s, const std::string& kind, const std::string& how) {
    std::optional<std::vector<std::string>> chain = m.chain(s.dbg->core);
    if (!chain) return false;
    if (kiv::getcycles(s.dbg->core, 0) >= m.end) return false;
    ++counts[kind];
    const std::string stack = s.answer("stack");
    const std::string frame = s.answer("frame");
    std::string eval;
    if (!chain->empty() && variables.contains(chain->front())) eval = s.answer("eval " + variables.at(chain->front()));
    // The stack window's lines as the core hands them to it, newest first.
    std::string window;
    for (std::size_t i = s.stackdepth; i-- > 0;)
      if (!s.stackentries[i].starts_with('.')) window += s.stackentries[i] + "\n";
    const bool same = names(stack, 0) == *chain && names(frame, '|') == *chain && names(window, 0) == *chain &&
                      eval.find("#error") == std::string::npos;
    if (!same) {
      ++wrong[kind];
      if (reported[kind]++ < 3)
        ADD_FAILURE() << program << " " << kind << ": " << how << " at pc " << std::hex << s.dbg->core.regs.pc << " sp "
                      << kiv::fullsp(s.dbg->core) << std::dec << ": the machine's chain " << joined(*chain) << "\n stack:\n"
                      << stack << " frame:\n" << frame << " stack window:\n" << window << " eval:\n" << eval;
    }
    return true;
  }

  // The blocks that ran in a session's transcript since `from`: each note's state against the
  // stack and frame listed by the block that follows it.
  void blocks(Session& s, std::size_t from, const std::string& kind, const std::string& how) {
    const std::string text = s.transcript.substr(from);
    for (std::size_t at = text.find("@@ "); at != std::string::npos;) {
      const std::size_t eol = text.find('\n', at);
      const auto cycles = static_cast<std::uint32_t>(std::stoul(text.substr(at + 3, eol - at - 3)));
      const std::size_t next = text.find("@@ ", eol);
      const std::string block = text.substr(eol + 1, next == std::string::npos ? std::string::npos : next - eol - 1);
      at = next;
      auto state = blockstates.find(cycles);
      // Only blocks that list (a run's own events have none).
      if (state == blockstates.end() || block.find('(') == std::string::npos) continue;
      ++counts[kind];
      // The block lists the stack, then the frame.
      const std::size_t split = block.find('|');
      const std::vector<std::string> stack = names(block.substr(0, split), 0);
      const std::vector<std::string> frame = split == std::string::npos ? std::vector<std::string>{} : names(block.substr(split), '|');
      if (stack != state->second || frame != state->second) {
        ++wrong[kind];
        if (reported[kind]++ < 3)
          ADD_FAILURE() << program << " " << kind << ": " << how << " at cycles " << cycles << ": the machine's chain "
                        << joined(state->second) << "\n block:\n" << block;
      }
    }
  }
  // The chains of the states where blocks run, noted as the run passes them (the chain of a
  // state is read from the session's memory, which the block leaves as it was).
  std::map<std::uint32_t, std::vector<std::string>> blockstates;

  std::string summary() const {
    std::string text;
    long total = 0, bad = 0;
    for (const auto& [kind, n] : counts) {
      text += " " + kind + " " + std::to_string(n);
      if (wrong.contains(kind)) text += " (" + std::to_string(wrong.at(kind)) + " wrong)";
      total += n;
    }
    for (const auto& [kind, n] : wrong) bad += n;
    return program + ": " + std::to_string(total) + " stops, " + std::to_string(bad) + " wrong:" + text;
  }
  long total() const {
    long n = 0;
    for (const auto& [kind, c] : counts) n += c;
    return n;
  }
  std::map<std::string, long> counts, wrong, reported;

 private:
  std::string program;
  const Machine& m;
};

}  // namespace chains
#endif

TEST(FrameChains, EveryStopAgreesWithTheMachine) {
#ifndef CC05_PROGRAM
  GTEST_SKIP() << "no cc05 in this build";
#else
  using namespace chains;
  for (const char* program : {"chains", "chainsno"}) {
    Machine machine(program);
    ASSERT_NE(machine.end, 0u);
    Checker check(program, machine);
    char endbreak[32];
    std::snprintf(endbreak, sizeof endbreak, "break @0x%x", machine.endaddress);
    auto session = [&] {
      auto s = std::make_unique<Session>(program);
      s->command(endbreak);
      return s;
    };
    // Instruction steps from the load, one at a time and counted.
    for (int count : {1, 2, 3, 5, 7, 11}) {
      auto s = session();
      const std::string command = count == 1 ? "istep" : "istep " + std::to_string(count);
      for (int n = 0; n < 20000; ++n) {
        s->command(command);
        if (!check.stop(*s, command, command + " #" + std::to_string(n))) break;
      }
    }
    // Source steps, steps over calls, and finishes after a step.
    for (const std::vector<std::string>& commands : std::vector<std::vector<std::string>>{{"step"}, {"ostep"}, {"step", "finish"}, {"step", "step", "istep", "finish"}}) {
      auto s = session();
      for (int n = 0; n < 5000; ++n) {
        const std::string& command = commands[n % commands.size()];
        s->command(command);
        if (!check.stop(*s, command, command + " #" + std::to_string(n))) break;
      }
    }
    // Breaks at every address the run executes, each followed by another kind of stop and the
    // next hit: steps, finishes, runs into the run-time library's routines (where a call
    // comes at the depth of a return just made) and to other places.
    const std::vector<std::string> after = {"step",    "istep",   "go c_fpop", "ostep",          "go c_xtol", "finish",
                                            "istep 3", "go d5()", "go sum()",  "go chains.c:150", "step 2",    "go c_fpush"};
    std::size_t turn = 0;
    for (std::uint16_t address : machine.executed) {
      auto s = session();
      char text[32];
      std::snprintf(text, sizeof text, "break @0x%x", address);
      s->command(text);
      for (int hit = 0; hit < 3; ++hit) {
        s->command("go");
        if (!check.stop(*s, "break @", text)) break;
        const std::string& next = after[turn++ % after.size()];
        s->command(next);
        if (!check.stop(*s, next + " after break @", std::string(text) + ", " + next)) break;
      }
    }
    // A stop request at every count of pumps, then on.
    for (long pumps = 1; pumps <= 24; ++pumps) {
      auto s = session();
      s->stopafter(pumps);
      for (int n = 0; n < 5000; ++n) {
        s->command("go");
        if (!check.stop(*s, "stop request", "go stopped after " + std::to_string(pumps) + " pumps, #" + std::to_string(n))) break;
        if (n % 7 == 3) {
          s->command("istep");
          if (!check.stop(*s, "istep after stop request", "istep after " + std::to_string(pumps) + " pumps, #" + std::to_string(n))) break;
        }
      }
    }
    // Data and value events, each stop followed by a step of another kind now and then.
    for (const char* event : {"dbreak /T:w cnt", "dbreak /T:w made", "dbreak /T:w swis", "dbreak /T:rw v", "dbreak /T:w total",
                              "break cnt", "break made.x", "break swis", "dbreak /T:r lim"}) {
      auto s = session();
      s->command(event);
      for (int n = 0; n < 200; ++n) {
        s->command("go");
        if (!check.stop(*s, event, std::string(event) + " #" + std::to_string(n))) break;
        const std::string& next = after[turn++ % after.size()];
        if (n % 2 == 1) {
          s->command(next);
          if (!check.stop(*s, next + " after a data event", std::string(event) + ", " + next)) break;
        }
      }
    }
    // Blocks of watches and breaks: at every address the run executes, and at the returns
    // and the routines of the library alone.
    kiv::Debugger* now = nullptr;
    auto note = [&] { check.blockstates[kiv::getcycles(now->core, 0)] = machine.chain(now->core).value_or(std::vector<std::string>{}); };
    for (const char* kind : {"watch", "break"}) {
      for (int every = 0; every < 2; ++every) {
        auto s = session();
        now = s->dbg.get();
        s->onhit = note;
        for (std::uint16_t address : machine.executed) {
          const std::uint8_t op = s->dbg->core.mem.peekbyte(address);
          const kiv::SymbolRecord* sym = s->dbg->core.syms.exactsym(address);
          if (!every && op != 0x81 && op != 0x80 && !(sym && sym->name.starts_with("c_")) && address != machine.endaddress) continue;
          if (address == machine.endaddress) continue;
          char text[64];
          std::snprintf(text, sizeof text, "%s @0x%x {stack;frame}", kind, address);
          s->command(text);
        }
        const std::size_t from = s->transcript.size();
        for (int n = 0; n < 5000 && kiv::getcycles(s->dbg->core, 0) < machine.end; ++n) s->command("go");
        check.blocks(*s, from, std::string(kind) + " block" + (every ? " everywhere" : ""), kind);
      }
    }
    std::printf("%s\n", check.summary().c_str());
    EXPECT_EQ(check.wrong, (std::map<std::string, long>{})) << check.summary();
  }
#endif
}

// Each way a stop meets a function's end in chains.c, after every command against the
// machine's chain (and every block's listing against the chain where it ran). "@end:F" is the
// address of F's end record, "@ret:F" of the return instruction after it; "*stop N" plays a
// stop request at the Nth pump of each run, "*N command" runs the command N times.
TEST(FrameChains, EveryWayToAFunctionsEnd) {
#ifndef CC05_PROGRAM
  GTEST_SKIP() << "no cc05 in this build";
#else
  using namespace chains;
  struct Case {
    const char* what;
    std::vector<std::string> commands;
  };
  const Case cases[] = {
      // An interrupt function whose end record stands before the instructions that put the
      // run-time cells back and return: its frame goes at its rti, however the run gets there.
      {"interrupt epilogue by instructions", {"go t3()", "istep 40", "go chains.c:148", "*30 istep"}},
      {"interrupt epilogue by instructions from the load", {"*400 istep"}},
      {"interrupt epilogue by stop requests", {"*stop 1", "*300 go"}},
      {"interrupt epilogue stepped", {"go t3()", "step", "step", "go t3()", "finish"}},
      // A stop on a function's return, then a run into a routine of the library that the
      // caller calls at the same depth: the returned function is gone.
      {"return, then the library's c_fpop", {"break /C:1 @ret:sum", "go", "delete *", "go c_fpop", "finish", "go chains.c:155"}},
      {"return, then the library's c_xtol", {"break @ret:d4", "go", "delete *", "go c_xtol", "go chains.c:151"}},
      {"data event on a return's last store, then c_fpop", {"dbreak /T:w cnt", "go", "delete *", "go sum()", "go @ret:sum", "go c_fpop"}},
      {"return by stop requests", {"*stop 2", "*300 go"}},
      // A block at a function's return lists what a stop there shows, the function still there.
      {"watch block at a return", {"watch @ret:sum {stack;frame}", "watch @ret:t1 {stack;frame}", "go chains.c:149", "go chains.c:155"}},
      {"break block at a return", {"break @ret:sum {stack;frame}", "*6 go"}},
      // One machine state, one frame list: the handler's rti reached by a break and by
      // instruction steps from its end.
      {"rti by a break", {"go @ret:t3"}},
      {"rti by instructions from the end", {"go @end:t3", "istep", "istep 2", "istep"}},
      {"end record by a break, then on", {"go @end:t3", "go @ret:t3", "istep", "go @end:t3", "step"}},
  };
  long stops = 0;
  for (const char* program : {"chains", "chainsno"}) {
    Machine machine(program);
    ASSERT_NE(machine.end, 0u);
    for (const Case& c : cases) {
      Checker check(program, machine);
      Session s(program);
      kiv::Debugger& d = *s.dbg;
      s.onhit = [&] { check.blockstates[kiv::getcycles(d.core, 0)] = machine.chain(d.core).value_or(std::vector<std::string>{}); };
      char endbreak[32];
      std::snprintf(endbreak, sizeof endbreak, "break @0x%x", machine.endaddress);
      s.command(endbreak);
      // The addresses of a function's end record and of its return.
      auto address = [&](std::string line) {
        for (const char* form : {"@end:", "@ret:"}) {
          const std::size_t at = line.find(form);
          if (at == std::string::npos) continue;
          std::size_t stop = line.find_first_of(" {", at);
          if (stop == std::string::npos) stop = line.size();
          const std::string name = line.substr(at + 5, stop - at - 5);
          std::uint16_t place = 0;
          for (const kiv::DebugRecord& r : d.debug.records())
            if (r.kind == debuginfo::kFuncEnd && r.func && r.func->name == name) place = static_cast<std::uint16_t>(r.loc);
          EXPECT_NE(place, 0) << name;
          if (form[1] == 'r')
            while (d.core.mem.peekbyte(place) != 0x81 && d.core.mem.peekbyte(place) != 0x80) ++place;
          char hex[16];
          std::snprintf(hex, sizeof hex, "@0x%x", place);
          line.replace(at, stop - at, hex);
        }
        return line;
      };
      for (const std::string& command : c.commands) {
        if (command.starts_with("*stop ")) {
          s.stopafter(std::stol(command.substr(6)));
          continue;
        }
        int times = 1;
        std::string line = command;
        if (line[0] == '*') {
          times = std::stoi(line.substr(1));
          line = line.substr(line.find(' ') + 1);
        }
        line = address(line);
        for (int n = 0; n < times; ++n) {
          const std::size_t from = s.transcript.size();
          s.command(line);
          check.blocks(s, from, "block", c.what);
          if (!check.stop(s, "stop", std::string(c.what) + ": " + line)) break;
        }
      }
      EXPECT_EQ(check.wrong, (std::map<std::string, long>{})) << program << ", " << c.what << ": " << check.summary();
      EXPECT_GT(check.total(), 0) << program << ", " << c.what;
      stops += check.total();
    }
  }
  std::printf("%ld stops and blocks compared\n", stops);
#endif
}
