// A simulator with stand-in services for one test: a fresh Core whose swap file has a name
// of its own, so that several can live at once.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "kiv/base/core.h"
#include "kiv/base/recorder.h"

namespace kivtest {

class Sim {
 public:
  Sim();
  ~Sim();
  Sim(const Sim&) = delete;
  Sim& operator=(const Sim&) = delete;

  // Stores bytes at an address with the plain accessors.
  void put(std::uint16_t address, std::initializer_list<int> bytes);
  // Places the bytes at PC 0x0200 (or `at`) and executes one instruction; returns the
  // cycles it counted.
  std::uint32_t exec(std::initializer_list<int> bytes, std::uint16_t at = 0x0200);
  std::uint32_t time() const { return *core.syms.cells().time; }

  kiv::RecordingServices services;
  kiv::Core core;
};

}  // namespace kivtest
