// ld05: shared frames laid out in page zero from the call graph.
//
// The code generator leaves each function's frame to the linker with a ".dcall" debug record
// "locals,args,name" (an interrupt function writes the bytes 0x06 ';' 0x06 in place of the
// second ','), with "name=bytes" beside it for a function that calls itself (what each of its
// self-calls keeps on the frame stack), and records the call graph in ".dcall" records of the
// form "caller:callee":
// "x.T:f" says that the constant object x holds the address of f (a call "g:x.T" calls
// through it), ":f" that f's address is taken elsewhere, and "g:" that g calls through a
// pointer of unknown origin. A frame is one block, the locals below its name and the
// arguments at and above it, so the name lies `locals` bytes into the block.
//
// The layout is a call-depth overlay: a block starts above the blocks of every function that
// can call it, directly or through others, so no two functions that may be active at once
// share a byte, while functions on separate call paths reuse the same bytes. The functions
// that can run at any moment, interrupt functions, those whose address is taken, and
// everything they call, get blocks of their own above the overlay. A call of unknown origin
// may reach every function whose address was taken or stored in a table (an interrupt
// function excepted: it is entered by its vector alone). A function that calls itself by name
// in C saves its frame at run time around the call (c_fpush, and no edge for the call); any
// other way back into a function would run it again on its one static frame, so it is
// refused: a function with a frame that calls itself from assembly (an edge "f:f", which only
// #asm text or an assembly file writes), and a cycle of functions that call one another by
// name, or of any way through a table or a pointer (f -> x.T -> f, or f calling through a
// pointer while its own address is taken). So is a function with a frame
// that both the main line and an interrupt function reach: the interrupt could enter it while
// it runs. The main line starts at main, the function the start-up code calls, whatever else
// may call it through a pointer, and at every function that nothing calls.
//
// A static function's names are its unit's own: a name of an object's records that the object
// neither defines as public nor refers to as external (a static function or constant table,
// which has no symbol in the object) is renamed with the object's mark, so that two units'
// static functions of one name are two functions with two frames.
//
// The call graph also gives the 68HC05's stack that the program needs: 2 bytes of return
// address for each call of the deepest chain from the main line (the start-up code's call of
// main among them), what a run-time routine at its end uses below its own return address,
// and on top of that the deepest interrupt: 5 bytes of registers and its own chain. The same
// over the chains through functions that call themselves gives what the self-calls stack on.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ld05 {

// The function that the start-up code calls: the main line starts there, whatever else may
// call it through a pointer once its address is taken.
inline constexpr std::string_view kMainFunction = "_main";

struct Frame {
  std::string name;    // the frame's name in the graph and in messages: "f.L", or "f.L (unit.o)"
  std::string symbol;  // the frame's symbol, "f.L"
  std::string origin;  // the object that described it
  int unit = -1;       // for a static function's frame, the index of its object: the symbol is local
  std::uint32_t locals = 0, args = 0;
  // What each call of the function by itself keeps on the frame stack, when its object says.
  std::optional<std::uint32_t> saved;
  bool interrupt = false;
  bool own = false;          // laid out above the overlay, sharing with nothing
  std::uint32_t offset = 0;  // of the block from the start of the frame area
  std::uint32_t size() const { return locals + args; }
};

// The stack that the deepest calls need, with the chains that need it (callers first).
struct StackNeed {
  std::uint32_t bytes = 0;
  // What the deepest chain through a function that calls itself needs, with the deepest
  // interrupt's on top: each self-call in progress adds its return address to that alone.
  // Without such a function, `bytes`.
  std::uint32_t selfcalls = 0;
  std::vector<std::string> mainline;   // from a function nothing calls, main as a rule
  std::vector<std::string> interrupt;  // the deepest interrupt's; empty when there is none
  // The functions that save their frames for their self-calls, each with the bytes a self-call
  // keeps on the frame stack (the frame's size where its object does not say).
  std::vector<std::pair<std::string, std::uint32_t>> selfcallers;
  // Whether an interrupt function keeps the library's work cells on the frame stack (c_isave):
  // a record of its own may come on top of the self-calls' at any moment.
  bool interruptrecord = false;
};

// One step of a way back into a function: the function or table reached, and whether the step
// is a call through a pointer of unknown origin (else by name or through the table before it).
struct Step {
  std::string name;
  bool pointer = false;
};

// A function with a frame that both an interrupt function and the main line reach.
struct SharedFrame {
  std::vector<std::string> interrupt, mainline;  // the two call paths to it
};

class FrameLayout {
 public:
  enum class Added { record, malformed, twice };
  // Takes the text of one .dcall record from `origin`, the object of index `unit` whose public
  // and external symbols are `globals`: a frame line, a frame's saved bytes or a call edge.
  // `twice` when the frame was described before: twice() is the earlier description.
  Added add(const std::string& text, const std::string& origin, int unit, const std::set<std::string>& globals);
  const Frame& twice() const { return twice_; }
  bool empty() const { return frames_.empty() && edges_.empty(); }
  // Gives every frame its offset; the area's size is known after this. False when a function
  // with a frame calls itself from assembly (unsaved() names it), when functions call one
  // another by name (cycle() names them), when a function can come back to itself through a
  // table or a pointer (recursion() is the way, from the function back to it), or when frames
  // are shared with interrupts (shared()).
  bool lay();
  const std::string& unsaved() const { return unsaved_; }
  const std::vector<std::string>& cycle() const { return cycle_; }
  const std::vector<Step>& recursion() const { return recursion_; }
  const std::vector<SharedFrame>& shared() const { return shared_; }
  // The stack the program needs, once laid out; `routine` is what a run-time routine (a name
  // beginning "c_" without a frame) uses below its return address.
  StackNeed stack(std::uint32_t routine) const;

  // Lays the blocks out again from `base`, each one where `next` finds room for it: its address
  // at or above the one asked for, with room for its size (bytes that others hold passed over).
  // The offsets stay counted from `base`; the area's size runs to the highest block's end.
  using Fit = std::function<std::uint32_t(std::uint32_t at, std::uint32_t size)>;
  void fit(std::uint32_t base, const Fit& next);

  const std::vector<Frame>& frames() const { return frames_; }
  std::uint32_t size() const { return size_; }

 private:
  int node(const std::string& name);
  // False, with recursion() set, when the call graph `callees` leads back into a function
  // other than by its call of itself by name; `direct` are the calls by name and through
  // tables, `pointers` the calls through pointers and where each may go.
  bool backinto(const std::vector<std::vector<int>>& callees, const std::set<std::pair<int, int>>& direct,
                const std::set<std::pair<int, int>>& pointers);
  // For each node of the laid-out graph, whether something calls it (main never counts).
  std::vector<bool> callednodes() const;

  std::vector<Frame> frames_;
  std::map<std::string, int> byname_;  // frame name to its index
  std::map<std::string, std::uint32_t> saved_;  // the saved records, by frame name
  std::vector<std::pair<std::string, std::string>> edges_;
  std::map<std::string, int> nodes_;  // function or table name to its node
  std::vector<std::string> nodenames_;
  std::vector<std::vector<int>> callees_;  // the call graph once laid out, self-calls left out
  std::vector<bool> interrupts_;           // the nodes of interrupt functions
  std::vector<bool> selfcallers_;          // the nodes of functions that call themselves
  std::vector<int> nodeframe_;             // each node's frame, -1 for none
  std::uint32_t size_ = 0;
  Frame twice_;
  std::string unsaved_;
  std::vector<std::string> cycle_;
  std::vector<Step> recursion_;
  std::vector<SharedFrame> shared_;
};

}  // namespace ld05
