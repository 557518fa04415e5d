// ld05: shared frames laid out in page zero from the call graph.
//
// The code generator leaves each function's frame to the linker with a ".dcall" debug record
// "locals,args,name" (an interrupt function writes the bytes 0x06 ';' 0x06 in place of the
// second ','), and records the call graph in ".dcall" records of the form "caller:callee":
// "x.T:f" says that the constant object x holds the address of f (a call "g:x.T" calls
// through it), ":f" that f's address is taken elsewhere, and "g:" that g calls through a
// pointer of unknown origin. A frame is one block, the locals below its name and the
// arguments at and above it, so the name lies `locals` bytes into the block.
//
// The layout is a call-depth overlay: a block starts above the blocks of every function that
// can call it, directly or through others, so no two functions that may be active at once
// share a byte, while functions on separate call paths reuse the same bytes. The functions of
// a call cycle through tables or pointers take consecutive blocks, and the functions that can
// run at any moment, interrupt functions, those whose address is taken, and everything they
// call, get blocks of their own above the overlay. A call of unknown origin may reach every
// function whose address was taken or stored in a table. A function that calls itself saves
// its frame at run time (and writes no edge for it); functions that call one another by name
// cannot keep static frames apart, so such a cycle is refused.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ld05 {

struct Frame {
  std::string name;    // the frame's symbol, "f.L"
  std::string origin;  // the object that described it
  std::uint32_t locals = 0, args = 0;
  bool interrupt = false;
  bool own = false;          // laid out above the overlay, sharing with nothing
  std::uint32_t offset = 0;  // of the block from the start of the frame area
  std::uint32_t size() const { return locals + args; }
};

class FrameLayout {
 public:
  enum class Added { record, malformed, twice };
  // Takes the text of one .dcall record from `origin`: a frame line or a call edge. `twice`
  // when the frame was described before: twice() is the earlier description.
  Added add(const std::string& text, const std::string& origin);
  const Frame& twice() const { return twice_; }
  // Gives every frame its offset; the area's size is known after this. False when functions
  // call one another by name: cycle() names them.
  bool lay();
  const std::vector<std::string>& cycle() const { return cycle_; }

  const std::vector<Frame>& frames() const { return frames_; }
  std::uint32_t size() const { return size_; }

 private:
  int node(const std::string& name);

  std::vector<Frame> frames_;
  std::map<std::string, int> byname_;  // frame name to its index
  std::vector<std::pair<std::string, std::string>> edges_;
  std::map<std::string, int> nodes_;  // function or table name to its node
  std::vector<std::string> nodenames_;
  std::uint32_t size_ = 0;
  Frame twice_;
  std::vector<std::string> cycle_;
};

}  // namespace ld05
