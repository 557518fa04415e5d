// The run-time library's test bench: test programs made of lab.inc and one macro call,
// assembled by ca05 and linked by ld05 with the start-up stub and the library, in-process,
// then run on the simulator with inputs poked into their cells.
//
// The library's sources are assembled once per test program run (`Lab::get`); each
// `program` call assembles and links one test program; a `Run` loads it into a fresh
// simulator and can run it many times, so that a table of cases costs one link.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objfile/objfile.h"
#include "tests/common/golden.h"
#include "tests/kiv/base/simfixture.h"

namespace rtlab {

// Big-endian bytes of a value, as the target stores it.
std::vector<std::uint8_t> be(std::uint32_t value, int size);
std::uint32_t fromlbe(const std::vector<std::uint8_t>& bytes);

struct Program {
  std::vector<std::uint8_t> bytes;  // the linked file
  std::string error;                // what failed while building it
};

class Lab {
 public:
  static Lab& get();
  // Builds the program whose main is `call` (a lab.inc macro call, or any source lines).
  Program program(const std::string& call);
  // The folder of the assembled library and the list of its objects, crt0.o first.
  const std::vector<std::string>& objects() const { return objects_; }

 private:
  Lab();
  testing_support::TempDir dir_;
  std::vector<std::string> objects_;
  std::string error_;
  int serial_ = 0;
};

class Run {
 public:
  explicit Run(const Program& program);
  // Stores bytes at a symbol of the program.
  void poke(const std::string& symbol, const std::vector<std::uint8_t>& bytes);
  // Runs from the reset vector to the SWI of the start-up stub; false after the step limit.
  bool go();
  std::vector<std::uint8_t> peek(const std::string& symbol, int size, int offset = 0);
  std::uint32_t address(const std::string& symbol);
  bool loaded() const { return loaded_; }

  kivtest::Sim sim;

 private:
  objfile::ObjectFile file_;
  bool loaded_ = false;
};

}  // namespace rtlab

// Builds the program of `call` and loads it into a new Run named `run`; the test stops
// there when either fails.
#define LAB_LOAD(run, call)                                        \
  rtlab::Program run##program = rtlab::Lab::get().program(call); \
  ASSERT_EQ(run##program.error, "");                             \
  rtlab::Run run(run##program);                                  \
  ASSERT_TRUE(run.loaded())
