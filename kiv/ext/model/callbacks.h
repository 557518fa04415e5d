// The eight callback lists that extensions register with, and the walks that call them.
//
// Each list is a chain of nodes, newest first. Unregistering only marks a node removed; the
// outermost walk of its list unlinks and frees it, so a callback may unregister itself or
// others while the list is being walked, and a node pushed during a walk is first called by
// the next one. A handle is a 32-bit number drawn from one counter for all lists, never a
// node's address: once a node is freed its handle names nothing, even when a newer node
// takes its memory, and the handle fits the 32-bit slot at both pointer widths. Callbacks
// registered while an extension's InitExtension runs carry that extension as their owner,
// so a refused extension's callbacks can be dropped before its module goes. Nothing here is
// global: the lists live in one `Callbacks` object that the program keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#if defined(_WIN32) && !defined(_WIN64)
#define KIVCALL __cdecl
#else
#define KIVCALL
#endif

namespace kiv::ext {

// The functions that extensions hand over, one 32-bit slot an argument, C calling convention.
using CycleFunction = void(KIVCALL*)(std::uint32_t cycles);
using CycleParamFunction = void(KIVCALL*)(std::uint32_t cycles, std::uint32_t parameter);
using MemHookFunction = void(KIVCALL*)(std::uint32_t address, std::uint32_t size, std::uint32_t kind,
                                       std::uint32_t user);
using ValueFunction = void(KIVCALL*)(std::uint32_t value);                      // event, reset, status, update
using NameFunction = void(KIVCALL*)(const char* name, std::uint32_t value);     // load, session

using AnyFunction = void (*)();

// The six lists whose unregister call clears the whole list.
enum class Plain { event, load, reset, session, status, update, count };

// Access kinds of a memory hook (its flags hold the kinds it watches).
inline constexpr std::uint32_t kHookRead = 1;
inline constexpr std::uint32_t kHookWrite = 2;

// Update kinds.
inline constexpr std::uint32_t kUpdateRefresh = 4;
inline constexpr std::uint32_t kUpdateMemoryEdit = 2;

class Callbacks {
 public:
  Callbacks();
  ~Callbacks();
  Callbacks(const Callbacks&) = delete;
  Callbacks& operator=(const Callbacks&) = delete;

  std::uint32_t registercb(CycleFunction function);
  std::uint32_t registercbparam(CycleParamFunction function, std::uint32_t parameter);
  void unregistercb(std::uint32_t handle);
  // end = start + length in 32 bits; a length of 0 watches every address.
  std::uint32_t registermemhook(std::uint32_t start, std::uint32_t length, std::uint32_t flags,
                                std::uint32_t user, MemHookFunction function);
  void unregistermemhook(std::uint32_t handle);
  // The function is cast back to the list's own type (ValueFunction or NameFunction) when called.
  std::uint32_t registerplain(Plain list, AnyFunction function);
  void unregisterplain(Plain list);

  void firecb(std::uint32_t cycles);
  void firememhooks(std::uint32_t address, std::uint32_t kind, std::uint32_t size);
  void fireevent(std::uint32_t number);
  void fireload(const char* name, std::uint32_t phase);
  void firereset();
  void firesession(const char* name, std::uint32_t loaded);
  void firestatus(bool running);
  void fireupdate(std::uint32_t kind);

  // Registrations made until the next setowner carry this owner (none: 0).
  void setowner(std::uintptr_t owner);
  // Marks every node of an owner removed and, outside any walk, frees them at once.
  void dropowner(std::uintptr_t owner);
  // Live and removed-but-unfreed nodes of all lists (for tests and the leak check).
  std::size_t nodecount() const;

 private:
  struct Lists;
  std::unique_ptr<Lists> lists;
};

}  // namespace kiv::ext
