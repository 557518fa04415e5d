// ld05: reads the objects, lays out and places the sections and the shared frames, resolves
// the symbols, applies the relocations and writes the linked program and its map.
#include "ld05/linker.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iomanip>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <ostream>
#include <sstream>
#include <string_view>

#include "debuginfo/debuginfo.h"
#include "isa/hc05.h"
#include "ld05/frames.h"
#include "objfile/linked.h"
#include "objfile/objfile.h"
#include "support/handoff.h"
#include "support/options.h"
#include "support/outputfile.h"
#include "support/process.h"

namespace ld05 {

namespace {

using objfile::ObjectFile;

const support::ToolInfo kTool = {"68HC05 Linker (stand-in)", "objects", "V1.0", nullptr};

struct Input {
  std::string path;
  bool zeropage = false;               // named by -z: its sections lie in page zero
  ObjectFile object;
  std::vector<int> out;                // output section of each input section
  std::vector<std::uint32_t> offset;   // offset of each input section in its output section
  std::vector<int> indexed;            // symbol position of each index n + k (k from 1)
  std::vector<std::uint32_t> value;    // final value of each defined symbol
  std::map<std::string, std::uint32_t> frames;  // the frames of its static functions, by symbol
};

struct Piece {
  int input;
  int section;
  std::uint32_t offset;
};

struct OutSection {
  std::string name;
  std::uint8_t attributes = 0;
  bool auxiliary = false;
  std::uint32_t address = 0;
  std::uint32_t size = 0;
  bool placed = false;
  bool inpagezero = false;  // placed by the page-zero map (not by an option)
  std::vector<std::uint8_t> data;
  std::vector<Piece> pieces;
};

// No section of a 68HC05 program comes near this; it bounds what a damaged object can ask for.
constexpr std::uint32_t kMaxSection = 1u << 24;

bool isauxiliary(const std::string& name) { return name == ".debug" || name == ".info."; }

// The page-zero section that holds the frames the linker lays out.
constexpr const char* kFramesSection = ".frames";
// The page-zero section that the sections of the objects named by -z join (a jump table,
// whose entries the optimized code calls with one-byte addresses).
constexpr const char* kZeroPageCode = ".zcode";
constexpr std::uint32_t kPageZeroEnd = 0x100;
// The 68HC05's stack: its pointer runs from 0x00ff down to 0x00c0 and wraps there.
constexpr std::uint32_t kStackSize = 64;
// What the run-time library says of itself: the stack its routines use below their return
// address, the bytes of its frame stack that records may take, and the bytes of the record in
// which an interrupt function keeps the library's work cells there; and what the linker tells
// it: how many self-calls the stacks have room for.
constexpr const char* kRoutineStackSymbol = "c_stack";
constexpr const char* kFrameSpaceSymbol = "c_fspace";
constexpr const char* kInterruptRecordSymbol = "c_irec";
constexpr const char* kSelfCallsSymbol = "c_fmax";

std::string joined(const std::vector<std::string>& names, const char* between) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : between) + name;
  return text;
}

// Whether a .dcall text is an absolute object's record (name@address,bytes), not a frame's
// (which begins with a digit) or a call edge (which holds ':').
bool isobjectrecord(const std::string& text) {
  return !text.empty() && !(text[0] >= '0' && text[0] <= '9') && text.find(handoff::kObjectSeparator) != std::string::npos &&
         text.find(handoff::kEdgeSeparator) == std::string::npos;
}

// number = "0x" hex digits | "0" octal digits | decimal digits; nothing when the text holds
// anything else or the value passes 64 bits, so no number wraps.
std::optional<std::uint64_t> number(std::string_view text) {
  int radix = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    radix = 16;
    text.remove_prefix(2);
  } else if (text.size() > 1 && text[0] == '0') {
    radix = 8;
  }
  std::uint64_t value = 0;
  auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value, radix);
  if (status == std::errc::result_out_of_range) return std::numeric_limits<std::uint64_t>::max();
  if (status != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string hex(std::uint32_t value, int width) {
  std::ostringstream text;
  text << std::hex << std::setw(width) << std::setfill('0') << value;
  return text.str();
}

// An absolute symbol's value as the map shows it: an address, or a bit's byte:bit.
std::string absolutetext(std::uint32_t value, std::uint8_t flags) {
  if (flags & objfile::kBitSym) return "0x" + hex(value >> 3, 4) + ":" + std::to_string(value & 7);
  return "0x" + hex(value, 4);
}

class Link {
 public:
  Link(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  bool read(const std::string& path, bool zeropage);
  bool layout();
  bool frames();
  bool place(const support::CountdownTable& placements);
  void placezeropage();
  bool pagezero();
  bool resolve();
  bool callrecords();
  bool relocate();
  bool write(const std::string& path);
  bool map();

 private:
  // Page-zero bytes that objects at absolute addresses hold: what the objects' records say of
  // their C objects, and the absolute sections of assembly. The page-zero data and the frames
  // are laid around them; the stack must not reach them.
  struct Reserved {
    std::string name;  // "_RAMX", or the section's name
    std::string path;  // the object that holds it
    std::uint32_t from, to;
    bool section = false;  // an absolute section of assembly
  };

  bool error(const std::string& text) {
    err_ << support::progname() << ": " << text << "\n";
    return false;
  }
  // The value that a piece's offsets are counted from: its output address, or 0 in an absolute
  // section whose values are addresses already.
  std::uint32_t base(const Input& input, int section) const {
    const OutSection& out = sections_[input.out[section]];
    if (input.object.sections[section].attributes & objfile::kAbs) return 0;
    return out.address + input.offset[section];
  }
  bool apply(Input& input, int section, const objfile::Relocation& r);
  // Takes an absolute object's record; false, after the message, when it is malformed.
  bool absoluteobject(const std::string& text, const std::string& path);
  // The reserved bytes that a placed section overlaps, refused naming both.
  bool clearofreserved(const OutSection& section);
  // The text of what holds reserved bytes: "_RAMX at 0x0090 (a.o)".
  static std::string reservedtext(const Reserved& r);
  // The value of a public symbol that an object defines with no section, if one does.
  std::optional<std::uint32_t> absolute(const std::string& name) const;
  // The text of the stack the deepest calls need: "the call chain a -> b and the interrupt c".
  std::string stacktext() const;
  std::string overflowtext(std::uint32_t from, std::uint32_t end, std::uint32_t code, std::uint32_t stack) const;
  // The objects named by -z that put bytes into page zero: "tab.o" or "a.o, b.o".
  std::string zeropagetext() const;

  std::ostream& out_;
  std::ostream& err_;
  std::vector<Input> inputs_;
  std::vector<OutSection> sections_;
  struct Public {
    std::uint32_t value;
    int input;
    int symbol;
    std::uint8_t flags;
  };
  std::map<std::string, Public> publics_;
  // Markers in Public::input: a name no object defines, a frame the linker laid out, a
  // symbol the linker made.
  static constexpr int kUndefined = -1, kFrameSymbol = -2, kMadeSymbol = -3;
  FrameLayout frames_;
  int framesection_ = -1;  // the output section of the frames, when there are any
  std::uint32_t framebase_ = 0;  // where the frames' offsets are counted from
  std::vector<Reserved> reserved_;
  std::optional<StackNeed> stack_;  // known where the objects carry the call graph
  // Symbols the linker makes when the objects ask for them: the self-calls' room.
  std::vector<std::pair<std::string, std::uint32_t>> made_;
  // How many self-calls each function that saves its frame for them can make, alone on the
  // frame stack: the smaller of the 68HC05's stack's room and the frame stack's.
  std::vector<std::pair<std::string, std::uint32_t>> selfcallroom_;
};

bool Link::read(const std::string& path, bool zeropage) {
  Input input;
  input.path = path;
  input.zeropage = zeropage;
  std::vector<std::uint8_t> bytes;
  if (!objfile::readfilebytes(path, bytes)) return error(objfile::cantopen(path));
  std::string why;
  auto object = objfile::decodeobject(bytes, why);
  if (!object) return error(path + ": " + why);
  if (object->magic != objfile::kRelocatable) return error(path + ": not a relocatable object");
  input.object = std::move(*object);
  inputs_.push_back(std::move(input));
  return true;
}

// Joins the sections of the same name in input order; absolute sections stay apart. The
// program sections of an object named by -z that are not in page zero already join the
// page-zero section .zcode.
bool Link::layout() {
  for (int i = 0; i < static_cast<int>(inputs_.size()); ++i) {
    Input& input = inputs_[i];
    for (int s = 0; s < static_cast<int>(input.object.sections.size()); ++s) {
      const objfile::Section& section = input.object.sections[s];
      std::string name = section.name;
      std::uint8_t attributes = section.attributes;
      if (input.zeropage && !isauxiliary(name) && !(attributes & (objfile::kAbs | objfile::kZpage))) {
        name = kZeroPageCode;
        attributes |= objfile::kZpage;
      }
      int target = -1;
      if (!(section.attributes & objfile::kAbs)) {
        for (int o = 0; o < static_cast<int>(sections_.size()); ++o)
          if (sections_[o].name == name && !(sections_[o].attributes & objfile::kAbs)) target = o;
      }
      if (target < 0) {
        target = static_cast<int>(sections_.size());
        OutSection out;
        out.name = name;
        out.attributes = attributes;
        out.auxiliary = isauxiliary(name);
        if (section.attributes & objfile::kAbs) {
          out.address = section.address;
          out.placed = true;
        }
        sections_.push_back(std::move(out));
      }
      OutSection& out = sections_[target];
      // A stored piece joined to bss makes the section stored: what came before it is zeros.
      if ((out.attributes & objfile::kBss) && !(section.attributes & objfile::kBss)) {
        out.attributes = static_cast<std::uint8_t>((out.attributes | attributes) & ~objfile::kBss);
        out.data.assign(out.size, 0);
      }
      if ((section.attributes & objfile::kEven) && (out.size & 1)) {
        out.size += 1;
        if (!(out.attributes & objfile::kBss)) out.data.push_back(0);
      }
      input.out.push_back(target);
      input.offset.push_back(out.size);
      out.pieces.push_back({i, s, out.size});
      // A stored section's size is its data's, whatever its entry claims; a bss piece joined to
      // a stored section is stored as zeros, so every piece's offset lies inside the data.
      std::uint32_t size = (section.attributes & objfile::kBss) ? section.size : static_cast<std::uint32_t>(section.data.size());
      if (size > kMaxSection || out.size + size > kMaxSection)
        return error(input.path + ": section " + section.name + " too large");
      out.size += size;
      if (!(out.attributes & objfile::kBss)) {
        out.data.insert(out.data.end(), section.data.begin(), section.data.end());
        out.data.resize(out.size, 0);
      }
    }
  }
  return true;
}

// Reads the frame lines and call edges of every object's .dcall records and lays the frames
// out in a page-zero section of their own, placed with the other zero-page sections; the
// graph gives the stack that the deepest calls need.
bool Link::frames() {
  bool ok = true;
  for (int i = 0; i < static_cast<int>(inputs_.size()); ++i) {
    const Input& input = inputs_[i];
    std::set<std::string> globals;  // other names of its records are its own (static)
    for (const auto& symbol : input.object.symbols) {
      if (!(symbol.flags & objfile::kIndexed)) continue;
      globals.insert(symbol.name);
      // A call routed through a jump-table entry refers to the entry, where the records name
      // its target: the target is the other object's all the same.
      if (!(symbol.flags & objfile::kDefined) && symbol.name.starts_with(handoff::kJumpEntryPrefix))
        globals.insert(symbol.name.substr(handoff::kJumpEntryPrefix.size()));
    }
    for (const auto& entry : input.object.debug) {
      if (entry.type != debuginfo::kCall) continue;
      if (isobjectrecord(entry.text)) {
        ok = absoluteobject(entry.text, input.path) && ok;
        continue;
      }
      switch (frames_.add(entry.text, input.path, i, globals)) {
        case FrameLayout::Added::record: break;
        case FrameLayout::Added::malformed:
          ok = error(input.path + ": bad .dcall record \"" + entry.text +
                     "\" (frame locals,args,name, call caller:callee or saved name=bytes)");
          break;
        case FrameLayout::Added::twice:
          ok = error("frame " + frames_.twice().name + " described in " + frames_.twice().origin + " and in " + input.path);
          break;
      }
    }
  }
  if (!ok || frames_.empty()) return ok;
  if (!frames_.lay()) {
    if (!frames_.unsaved().empty())
      return error("function " + frames_.unsaved() + " calls itself from assembly: its static frame is saved only for a call "
                   "of itself written in C");
    if (!frames_.cycle().empty()) {
      std::string names;
      for (std::size_t i = 0; i < frames_.cycle().size(); ++i)
        names += (i == 0 ? "" : i + 1 == frames_.cycle().size() ? " and " : ", ") + frames_.cycle()[i];
      return error("functions " + names + " call one another: static frames cannot hold recursion through more than one function");
    }
    if (!frames_.recursion().empty()) {
      const std::vector<Step>& way = frames_.recursion();
      std::string text;
      for (const Step& step : way) text += (text.empty() ? "" : step.pointer ? " -> (pointer) -> " : " -> ") + step.name;
      return error(way.front().name + " may call itself through a pointer or a table (" + text +
                   "): its static frame cannot hold a second call while the first runs");
    }
    for (const SharedFrame& shared : frames_.shared())
      error(shared.mainline.back() + " is called both by the interrupt function " + shared.interrupt.front() + " (" +
            joined(shared.interrupt, " -> ") + ") and by the main line (" + joined(shared.mainline, " -> ") +
            "): an interrupt that comes while it runs would overwrite its static frame");
    return false;
  }
  stack_ = frames_.stack(absolute(kRoutineStackSymbol).value_or(0));
  if (frames_.frames().empty()) return true;
  OutSection out;
  out.name = kFramesSection;
  out.attributes = objfile::kBss | objfile::kZpage;
  out.size = frames_.size();
  framesection_ = static_cast<int>(sections_.size());
  sections_.push_back(std::move(out));
  return true;
}

// object = name "@" address "," bytes: the bytes in page zero are reserved.
bool Link::absoluteobject(const std::string& text, const std::string& path) {
  std::size_t at = text.find(handoff::kObjectSeparator), comma = text.rfind(handoff::kFrameSeparator);
  std::optional<std::uint64_t> address, bytes;
  if (at != 0 && comma != std::string::npos && comma > at) {
    address = number(std::string_view(text).substr(at + 1, comma - at - 1));
    bytes = number(std::string_view(text).substr(comma + 1));
  }
  if (!address || !bytes || *address > 0xFFFF || *bytes > kMaxSection)
    return error(path + ": bad .dcall record \"" + text + "\" (absolute object name@address,bytes)");
  if (*address < kPageZeroEnd)
    reserved_.push_back({text.substr(0, at), path, static_cast<std::uint32_t>(*address), static_cast<std::uint32_t>(*address + *bytes), false});
  return true;
}

std::optional<std::uint32_t> Link::absolute(const std::string& name) const {
  for (const Input& input : inputs_)
    for (const auto& symbol : input.object.symbols)
      if (symbol.name == name && (symbol.flags & objfile::kDefined) && (symbol.flags & objfile::kIndexed) && symbol.section == 0)
        return symbol.value;
  return std::nullopt;
}

std::string Link::stacktext() const {
  std::string text = "the call chain " + joined(stack_->mainline, " -> ");
  if (!stack_->interrupt.empty()) text += " and the interrupt " + joined(stack_->interrupt, " -> ");
  return text;
}

std::string Link::zeropagetext() const {
  std::vector<std::string> paths;
  for (const Input& input : inputs_) {
    std::uint32_t bytes = 0;
    for (std::size_t s = 0; s < input.object.sections.size(); ++s)
      if (sections_[input.out[s]].name == kZeroPageCode) bytes += input.object.sections[s].size;
    if (input.zeropage && bytes) paths.push_back(input.path);
  }
  return joined(paths, ", ");
}

// Places every section: by an option "name=address", else by the default map.
bool Link::place(const support::CountdownTable& placements) {
  for (const auto& word : placements.entries()) {
    std::size_t eq = word.text.find('=');
    std::string name = word.text.substr(0, eq);
    std::optional<std::uint64_t> address;
    if (eq != std::string::npos) address = number(std::string_view(word.text).substr(eq + 1));
    if (!address) return error("bad placement " + word.text + " (name=address)");
    if (*address > 0xFFFF)
      return error("placement address " + word.text.substr(eq + 1) + " of " + name + " is outside 0x0000..0xffff");
    bool found = false;
    for (auto& section : sections_) {
      if (section.name != name || (section.attributes & objfile::kAbs)) continue;
      section.address = static_cast<std::uint32_t>(*address);
      section.placed = found = true;
    }
    if (!found) return error("no section " + name + " to place");
  }

  auto sequence = [&](std::uint32_t at, auto wanted) {
    for (auto& section : sections_) {
      if (section.placed || !wanted(section)) continue;
      if (section.attributes & objfile::kEven) at = (at + 1) & ~1u;
      section.address = at;
      section.placed = true;
      at += section.size;
    }
    return at;
  };
  auto zpage = [](const OutSection& s) { return (s.attributes & objfile::kZpage) && !s.auxiliary; };
  auto code = [&](const OutSection& s) { return !s.auxiliary && !zpage(s) && (s.attributes & objfile::kCode); };
  auto data = [&](const OutSection& s) { return !s.auxiliary && !zpage(s) && !(s.attributes & objfile::kBss); };
  auto bss = [&](const OutSection& s) { return !s.auxiliary && !zpage(s); };
  bool ok = true;
  for (const auto& section : sections_) {
    // An absolute section of assembly in page zero holds its bytes as an absolute object does.
    if ((section.attributes & objfile::kAbs) && !section.auxiliary && section.size && section.address < kPageZeroEnd)
      reserved_.push_back({section.name, section.pieces.empty() ? "" : inputs_[section.pieces[0].input].path, section.address,
                           section.address + section.size, true});
    // A section placed by an option must leave the objects at absolute addresses alone.
    else if (section.placed) ok = clearofreserved(section) && ok;
  }
  if (!ok) return false;
  placezeropage();
  sequence(sequence(sequence(kCodeStart, code), data), bss);
  for (auto& section : sections_) section.placed = true;  // the auxiliary ones stay at 0
  if (!pagezero()) return false;

  // Program sections must fit the address space and must not overlap; the frames are laid
  // between the others' bytes.
  std::vector<const OutSection*> program;
  for (const auto& section : sections_)
    if (!section.auxiliary && section.size && &section - sections_.data() != framesection_) program.push_back(&section);
  std::sort(program.begin(), program.end(), [](auto* a, auto* b) { return a->address < b->address; });
  if (framesection_ >= 0 && std::uint64_t{sections_[framesection_].address} + sections_[framesection_].size > 0x10000)
    ok = error("section " + sections_[framesection_].name + " does not fit below 0x10000");
  for (std::size_t i = 0; i < program.size(); ++i) {
    if (std::uint64_t{program[i]->address} + program[i]->size > 0x10000)
      ok = error("section " + program[i]->name + " does not fit below 0x10000");
    if (i && std::uint64_t{program[i - 1]->address} + program[i - 1]->size > program[i]->address)
      ok = error("sections " + program[i - 1]->name + " and " + program[i]->name + " overlap");
  }
  if (sections_.size() > 255) ok = error("too many sections");
  return ok;
}

std::string Link::reservedtext(const Reserved& r) {
  std::string at = "0x" + hex(r.from, 4) + (r.to - r.from > 1 ? "..0x" + hex(r.to - 1, 4) : "");
  return (r.section ? "the absolute section " : "the absolute object ") + r.name + " at " + at + " (" + r.path + ")";
}

bool Link::clearofreserved(const OutSection& section) {
  if (section.auxiliary || !section.size || &section - sections_.data() == framesection_) return true;
  bool ok = true;
  for (const Reserved& r : reserved_)
    if (r.from < section.address + section.size && section.address < r.to && !r.section)
      ok = error("section " + section.name + " at 0x" + hex(section.address, 4) + "..0x" + hex(section.address + section.size - 1, 4) +
                 " overlaps " + reservedtext(r));
  return ok;
}

// The page-zero sections from 0x0050 on, each at the lowest address where it meets neither the
// bytes of the objects at absolute addresses nor a section placed before it (as one piece);
// then the frames, each block at the lowest address at or above its callers' blocks where it
// meets none of those, in the gaps between them too.
void Link::placezeropage() {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> taken;
  for (const Reserved& r : reserved_) taken.emplace_back(r.from, r.to);
  for (const auto& section : sections_)
    if (section.placed && !section.auxiliary && section.size && &section - sections_.data() != framesection_)
      taken.emplace_back(section.address, section.address + section.size);
  auto next = [&](std::uint32_t at, std::uint32_t size, bool even) {
    for (bool moved = true; moved;) {
      moved = false;
      if (even) at = (at + 1) & ~1u;
      for (const auto& [from, to] : taken)
        if (at < to && from < at + size) {
          at = even ? (to + 1) & ~1u : to;
          moved = true;
        }
    }
    return at;
  };
  for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
    OutSection& section = sections_[s];
    if (section.placed || !(section.attributes & objfile::kZpage) || section.auxiliary || s == framesection_) continue;
    section.address = next(kZeroPageStart, section.size, section.attributes & objfile::kEven);
    section.placed = section.inpagezero = true;
    if (section.size) taken.emplace_back(section.address, section.address + section.size);
  }
  if (framesection_ < 0) return;
  OutSection& frames = sections_[framesection_];
  framebase_ = frames.placed ? frames.address : kZeroPageStart;
  frames_.fit(framebase_, [&](std::uint32_t at, std::uint32_t size) { return next(at, size, false); });
  if (!frames.placed) {
    // The section runs from its lowest block, or from the first free byte when no block has any.
    std::uint32_t low = std::numeric_limits<std::uint32_t>::max();
    for (const Frame& frame : frames_.frames())
      if (frame.size()) low = std::min(low, framebase_ + frame.offset);
    frames.address = low != std::numeric_limits<std::uint32_t>::max() ? low : next(kZeroPageStart, 0, false);
    frames.placed = frames.inpagezero = true;
  }
  frames.size = std::max(framebase_ + frames_.size(), frames.address) - frames.address;
}

// Page zero holds the program's page-zero data, the frames (both reached with one-byte
// addresses) and, at its top, the 68HC05's stack: the data and the frames must end below the
// stack that the deepest calls need. What the stack has left above the deepest chain through a
// function that calls itself gives the room for self-calls, each of which holds 2 bytes of it.
bool Link::pagezero() {
  std::uint32_t from = kZeroPageStart, end = kZeroPageStart, code = 0;
  for (const auto& section : sections_) {
    // What the map laid past page zero around the objects at absolute addresses counts: it did
    // not fit.
    if (!(section.attributes & objfile::kZpage) || section.auxiliary || section.size == 0 ||
        (section.address >= kPageZeroEnd && !section.inpagezero))
      continue;
    from = std::min(from, section.address);
    end = std::max(end, section.address + section.size);
    if (section.name == kZeroPageCode) code += section.size;
  }
  std::uint32_t stack = stack_ ? stack_->bytes : 0;
  // Without the call graph (a program of assembly alone) the linker knows no frames nor stack:
  // page-zero data past its end are the relocations' business, unless objects at absolute
  // addresses in page zero pushed them there.
  bool known = stack_ || framesection_ >= 0 ||
               std::any_of(reserved_.begin(), reserved_.end(), [](const Reserved& r) { return r.to > kZeroPageStart; });
  if (stack_ && stack > kStackSize)
    return error("stack overflow: " + stacktext() + (stack_->interrupt.empty() ? " needs " : " need ") + std::to_string(stack) +
                 " bytes of stack and the 68HC05's stack holds " + std::to_string(kStackSize));
  // The stack lies where the start-up code puts it: an object there is refused, naming both.
  bool ok = true;
  for (const Reserved& r : reserved_)
    if (stack_ && r.to > kPageZeroEnd - stack)
      ok = error(reservedtext(r) + " lies in the 68HC05's stack, which " + stacktext() + (stack_->interrupt.empty() ? " needs" : " need") +
                 " from 0x" + hex(kPageZeroEnd - stack, 4) + " to 0x00ff");
  if (!ok) return false;
  if (known && end + stack > kPageZeroEnd) return error(overflowtext(from, end, code, stack));
  // Without the call graph the stack holds at least the start-up code's call of main. Self-calls
  // stack up only on the chains through the functions that make them, below the objects at
  // absolute addresses too.
  for (const Reserved& r : reserved_)
    if (r.to <= kPageZeroEnd) end = std::max(end, r.to);
  std::uint32_t left = std::min(kPageZeroEnd - end, kStackSize), used = std::max(stack_ ? stack_->selfcalls : 0, 2u);
  std::uint32_t fmax = std::min((left > used ? left - used : 0) / 2, 255u);
  // The frame stack holds each self-call's record, its saved bytes and 2 more, and c_fpush
  // stops a record that does not fit. A record that an interrupt function pushes at any
  // moment must fit above the deepest self-calls too: there the count is cut so that each
  // function's self-calls leave its bytes free.
  std::optional<std::uint32_t> space = absolute(kFrameSpaceSymbol);
  std::uint32_t keep = 0;
  if (stack_ && stack_->interruptrecord) keep = absolute(kInterruptRecordSymbol).value_or(0);
  auto fits = [&](std::uint32_t saved) { return space ? (*space > keep ? *space - keep : 0) / (saved + 2) : fmax; };
  if (stack_ && keep)
    for (const auto& [name, saved] : stack_->selfcallers) fmax = std::min(fmax, fits(saved));
  made_.emplace_back(kSelfCallsSymbol, fmax);
  if (stack_)
    for (const auto& [name, saved] : stack_->selfcallers) selfcallroom_.emplace_back(name, std::min(fmax, fits(saved)));
  return true;
}

// "page zero overflow: ...", with what the program needs of page zero: its bytes from `from`
// to `end`, counted by what holds them (data, frames, objects at absolute addresses, the bytes
// left between them), and the stack.
std::string Link::overflowtext(std::uint32_t from, std::uint32_t end, std::uint32_t code, std::uint32_t stack) const {
  enum Use : std::uint8_t { unused, data, frame, absolute };
  std::vector<Use> bytes(end - from, unused);
  auto mark = [&](std::uint32_t a, std::uint32_t b, Use use) {
    for (std::uint32_t at = std::max(a, from); at < std::min(b, end); ++at)
      if (bytes[at - from] == unused) bytes[at - from] = use;
  };
  for (const auto& section : sections_)
    if ((section.attributes & objfile::kZpage) && !section.auxiliary && &section - sections_.data() != framesection_)
      mark(section.address, section.address + section.size, data);
  for (const Frame& f : frames_.frames()) mark(framebase_ + f.offset, framebase_ + f.offset + f.size(), frame);
  std::vector<std::string> held;
  for (const Reserved& r : reserved_) {
    if (r.to <= from || r.from >= end) continue;
    mark(r.from, r.to, absolute);
    std::string name = r.name + " at 0x" + hex(r.from, 4);
    if (std::find(held.begin(), held.end(), name) == held.end()) held.push_back(name);
  }
  auto count = [&](Use use) { return std::to_string(std::count(bytes.begin(), bytes.end(), use)); };
  std::string text = "page zero overflow: 0x" + hex(from, 4) + "..0x00ff holds " + std::to_string(kPageZeroEnd - from) +
                     " bytes; the program needs " + std::to_string(end - from + stack) + ": " + count(data) + " of data" +
                     (code ? " (" + std::to_string(code) + " of them " + zeropagetext() + " in page zero by -z)" : "") + ", " +
                     count(frame) + " of frames";
  if (!held.empty()) text += ", " + count(absolute) + " at absolute addresses (" + joined(held, ", ") + ")";
  if (count(unused) != "0") text += ", " + count(unused) + " left between them";
  if (stack_) text += ", " + std::to_string(stack) + " of stack for " + stacktext();
  return text;
}

// Gives every defined symbol its final value and collects the public ones.
bool Link::resolve() {
  bool ok = true;
  for (int i = 0; i < static_cast<int>(inputs_.size()); ++i) {
    Input& input = inputs_[i];
    const auto& symbols = input.object.symbols;
    input.value.assign(symbols.size(), 0);
    for (int k = 0; k < static_cast<int>(symbols.size()); ++k) {
      const objfile::Symbol& symbol = symbols[k];
      if (symbol.flags & objfile::kIndexed) input.indexed.push_back(k);
      if (!(symbol.flags & objfile::kDefined)) continue;
      std::uint32_t value = symbol.value;
      if (symbol.section > input.object.sections.size())
        return error(input.path + ": symbol " + symbol.name + " names no section");
      if (symbol.section) {
        std::uint32_t b = base(input, symbol.section - 1);
        // A bit symbol holds address * 8 + bit.
        value += (symbol.flags & objfile::kBitSym) ? b * 8 : b;
      }
      input.value[k] = value;
      if (!(symbol.flags & objfile::kIndexed)) continue;
      auto [at, fresh] = publics_.try_emplace(symbol.name, Public{value, i, k, symbol.flags});
      if (fresh) continue;
      // A device header's objects at absolute addresses are public equates of every unit that
      // includes it: one name of one value is one object; two values name both.
      const Public& first = at->second;
      const objfile::Symbol& earlier = inputs_[first.input].object.symbols[first.symbol];
      bool bothabsolute = symbol.section == 0 && earlier.section == 0;
      bool bit = symbol.flags & objfile::kBitSym;
      if (bothabsolute && first.value == value && bit == static_cast<bool>(first.flags & objfile::kBitSym)) continue;
      if (bothabsolute)
        ok = error("absolute symbol " + symbol.name + " is " + absolutetext(first.value, first.flags) + " in " +
                   inputs_[first.input].path + " and " + absolutetext(value, symbol.flags) + " in " + input.path);
      else
        ok = error("duplicate symbol " + symbol.name + " in " + inputs_[first.input].path + " and " + input.path);
    }
  }
  // A frame's name lies its locals' size into its block; a static function's frame is its
  // unit's own.
  for (const Frame& frame : frames_.frames()) {
    std::uint32_t value = framebase_ + frame.offset + frame.locals;
    if (frame.unit >= 0) {
      inputs_[frame.unit].frames[frame.symbol] = value;
      continue;
    }
    auto [at, fresh] = publics_.try_emplace(frame.symbol, Public{value, kFrameSymbol, -1, objfile::kZeroPage});
    if (!fresh) ok = error("frame " + frame.name + " of " + frame.origin + " is also defined in " + inputs_[at->second.input].path);
  }
  // What the linker makes, where an object asks for it and none defines it.
  for (const auto& [name, value] : made_)
    for (const auto& input : inputs_)
      for (const auto& symbol : input.object.symbols)
        if (symbol.name == name && (symbol.flags & (objfile::kIndexed | objfile::kDefined)) == objfile::kIndexed)
          publics_.try_emplace(name, Public{value, kMadeSymbol, -1, objfile::kAbsolute});
  for (const auto& input : inputs_)
    for (const auto& symbol : input.object.symbols)
      if ((symbol.flags & (objfile::kIndexed | objfile::kDefined)) == objfile::kIndexed && !publics_.count(symbol.name) &&
          !input.frames.count(symbol.name)) {
        ok = error("undefined symbol " + symbol.name + " in " + input.path);
        publics_.try_emplace(symbol.name, Public{0, kUndefined, -1, 0});  // report each name once
      }
  return ok;
}

// Whether the byte before a relocated field is a call or jump by name: jsr or jmp, direct
// (a one-byte field) or extended (two bytes).
bool callsbyname(std::uint8_t opcode, int fieldbytes) {
  for (const isa::Instruction& row : isa::kInstructions)
    if (row.opcode == opcode)
      return (row.mnemonic == isa::m_jsr || row.mnemonic == isa::m_jmp) &&
             (row.mode == isa::am_extended ? fieldbytes == 2 : row.mode == isa::am_direct && fieldbytes == 1);
  return false;
}

// A function with a frame is laid out above its callers where an edge of the call graph says
// who calls it; the compiler writes one for every call of its code and of its #asm text. A
// call by name from assembly that writes no .dcall record naming the function (a .s file)
// would leave its frame where its caller's may lie: refused, with what to write.
bool Link::callrecords() {
  if (frames_.empty()) return true;
  // The functions with frames, by the names their objects call them by.
  std::set<std::string> global;
  std::map<int, std::set<std::string>> own;
  for (const Frame& frame : frames_.frames()) {
    std::string_view symbol = frame.symbol;
    if (frame.size() == 0 || frame.interrupt || !symbol.ends_with(handoff::kFrameSuffix)) continue;
    std::string function(symbol.substr(0, symbol.size() - handoff::kFrameSuffix.size()));
    if (function == kMainFunction) continue;  // the start-up code's call
    (frame.unit < 0 ? global : own[frame.unit]).insert(function);
  }
  bool ok = true;
  for (int i = 0; i < static_cast<int>(inputs_.size()); ++i) {
    const Input& input = inputs_[i];
    std::set<std::string> named, reported;  // the callees its records name
    for (const auto& entry : input.object.debug)
      if (std::size_t colon = entry.text.find(handoff::kEdgeSeparator); entry.type == debuginfo::kCall && colon != std::string::npos)
        named.insert(entry.text.substr(colon + handoff::kEdgeSeparator.size()));
    // A jump table's entries jump to the functions their callers' records name.
    for (const auto& symbol : input.object.symbols)
      if ((symbol.flags & objfile::kDefined) && symbol.name.starts_with(handoff::kJumpEntryPrefix))
        named.insert(symbol.name.substr(handoff::kJumpEntryPrefix.size()));
    const std::size_t n = input.object.sections.size();
    for (std::size_t s = 0; s < n; ++s) {
      const objfile::Section& section = input.object.sections[s];
      if ((section.attributes & objfile::kBss) || section.relocs.empty()) continue;
      std::string why;
      auto relocs = objfile::decoderelocs(section.relocs, static_cast<std::uint32_t>(section.data.size()), why);
      if (!relocs) continue;  // relocate() reports it
      for (const auto& r : *relocs) {
        if (r.index <= n || r.index - n > input.indexed.size() || r.offset == 0) continue;
        const std::string& name = input.object.symbols[input.indexed[r.index - n - 1]].name;
        if ((!global.count(name) && !(own.count(i) && own[i].count(name))) || named.count(name)) continue;
        if (!callsbyname(section.data[r.offset - 1], objfile::fieldsize(r.type)) || !reported.insert(name).second) continue;
        ok = error(name + " is called at " + section.name + "+" + hex(r.offset - 1, 4) + " of " + input.path +
                   ", which has no call record for it: its frame could lie where its caller's does; write .dcall \"caller:" +
                   name + "\" beside the call (\":" + name + "\" where no C function calls it); a C unit writes them unless compiled with -gnsh");
      }
    }
  }
  return ok;
}

// A field holds the low bits of the value the assembler computed. One at or above half its
// range may stand for a negative addend (tbl-1 is 0xFFFF in a word), so the sum is taken as it
// stands and, failing that, with the field read as negative; only a value that lands outside
// 0..high both ways is refused. `value` is the sum to store or to report.
bool fits(std::int64_t target, std::uint32_t field, int bits, std::int64_t high, std::int64_t& value) {
  const std::int64_t span = std::int64_t{1} << bits;
  value = target + field;
  if (value >= 0 && value <= high) return true;
  if (field < span / 2) return false;
  value -= span;
  return value >= 0 && value <= high;
}

std::string signedhex(std::int64_t value) {
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::ostringstream text;
  text << (value < 0 ? "-0x" : "0x") << std::hex << magnitude;
  return text.str();
}

bool Link::apply(Input& input, int section, const objfile::Relocation& r) {
  const objfile::Section& from = input.object.sections[section];
  OutSection& out = sections_[input.out[section]];
  std::size_t n = input.object.sections.size();
  std::uint32_t target;
  bool zeropage = false;
  std::string what;  // the section or symbol the entry names, for messages
  if (r.index >= 1 && r.index <= n) {
    // A value in a bit section counts bits: the section's base is its address x 8.
    target = base(input, r.index - 1);
    if (input.object.sections[r.index - 1].attributes & objfile::kBit) target *= 8;
    zeropage = input.object.sections[r.index - 1].attributes & objfile::kZpage;
    what = "section " + input.object.sections[r.index - 1].name;
  } else if (r.index > n && r.index - n <= input.indexed.size()) {
    const objfile::Symbol& symbol = input.object.symbols[input.indexed[r.index - n - 1]];
    auto local = input.frames.find(symbol.name);
    target = (symbol.flags & objfile::kDefined) ? input.value[input.indexed[r.index - n - 1]]
             : local != input.frames.end()      ? local->second
                                                : publics_.at(symbol.name).value;
    zeropage = symbol.flags & objfile::kZeroPage;
    what = "symbol " + symbol.name;
  } else {
    return error(input.path + ": relocation index " + std::to_string(r.index) + " out of range");
  }

  std::uint8_t* field = out.data.data() + input.offset[section] + r.offset;
  bool hilo = from.attributes & objfile::kHilo;
  auto load = [&](int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= std::uint32_t{field[hilo ? i : bytes - 1 - i]} << (8 * (bytes - 1 - i));
    return v;
  };
  auto store = [&](int bytes, std::uint32_t v) {
    for (int i = 0; i < bytes; ++i) field[hilo ? i : bytes - 1 - i] = static_cast<std::uint8_t>(v >> (8 * (bytes - 1 - i)));
  };
  // Values are addresses of a 16-bit space; an absolute symbol's value counts as signed.
  const std::int64_t signedtarget = static_cast<std::int32_t>(target);
  auto outside = [&](std::int64_t value, std::int64_t high) {
    return error(input.path + ": relocation type " + std::to_string(r.type) + " at " + from.name + "+" + hex(r.offset, 4) +
                 ": value " + signedhex(value) + " of " + what + " is outside 0x0000..0x" + hex(static_cast<std::uint32_t>(high), 4));
  };

  const objfile::RelocRow* row = objfile::relocrow(r.type);
  if (!row) return error(input.path + ": unknown relocation type " + std::to_string(r.type));
  std::int64_t value = 0;
  switch (row->apply) {
    case objfile::RelocApply::low:  // a zero-page target must land in the zero page
      if (zeropage && !fits(signedtarget, field[0], 8, 0xFF, value)) return outside(value, 0xFF);
      field[0] = static_cast<std::uint8_t>(target + field[0]);
      return true;
    case objfile::RelocApply::word:
      if (!fits(signedtarget, load(2), 16, 0xFFFF, value)) return outside(value, 0xFFFF);
      store(2, static_cast<std::uint32_t>(value));
      return true;
    case objfile::RelocApply::full:
      store(4, target + load(4));
      return true;
    case objfile::RelocApply::select: {  // the field holds the low bits, the addend bytes the rest
      int bits = 8 * row->fieldsize;
      std::uint32_t v = target + (r.addend << bits | load(row->fieldsize));
      store(row->fieldsize, v >> row->shift);
      return true;
    }
    case objfile::RelocApply::bitinsn: {  // opcode + 2 * bit, then the direct address; the addend bytes make it 32 bits
      std::uint32_t v = target + ((r.addend << 8 | field[1]) << 3);
      value = static_cast<std::int32_t>(v) >> 3;
      if (value < 0 || value > 0xFF) return outside(value, 0xFF);
      field[0] = static_cast<std::uint8_t>(field[0] + 2 * (v & 7));
      field[1] = static_cast<std::uint8_t>(v >> 3);
      return true;
    }
  }
  return false;
}

bool Link::relocate() {
  bool ok = true;
  for (auto& input : inputs_) {
    for (int s = 0; s < static_cast<int>(input.object.sections.size()); ++s) {
      const objfile::Section& section = input.object.sections[s];
      bool stored = !(sections_[input.out[s]].attributes & objfile::kBss);
      if ((section.attributes & objfile::kBss) || !stored || section.relocs.empty()) continue;
      std::string why;
      auto relocs = objfile::decoderelocs(section.relocs, static_cast<std::uint32_t>(section.data.size()), why);
      if (!relocs) {
        ok = error(input.path + ": " + why);
        continue;
      }
      for (const auto& r : *relocs) ok = apply(input, s, r) && ok;
    }
  }
  return ok;
}

bool Link::write(const std::string& path) {
  ObjectFile linked;
  linked.magic = objfile::kLinked;
  for (const auto& out : sections_) {
    objfile::Section section;
    section.attributes = out.attributes;
    section.name = out.name;
    section.size = out.size;
    if (!(out.attributes & objfile::kBss)) section.data = out.data;
    section.address = section.address2 = out.address;
    linked.sections.push_back(std::move(section));
  }
  // The public symbols, then each module's other defined symbols (the module names go ahead of
  // them), its static functions' frames last.
  const auto framesection = static_cast<std::uint8_t>(framesection_ + 1);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < static_cast<int>(inputs_.size()); ++i) {
      const Input& input = inputs_[i];
      for (std::size_t k = 0; k < input.object.symbols.size(); ++k) {
        const objfile::Symbol& symbol = input.object.symbols[k];
        bool public_ = symbol.flags & objfile::kIndexed;
        if (!(symbol.flags & objfile::kDefined) || public_ != (pass == 0)) continue;
        // An absolute object that several units make public is one symbol of the program.
        if (public_) {
          const Public& kept = publics_.at(symbol.name);
          if (kept.input != i || kept.symbol != static_cast<int>(k)) continue;
        }
        std::uint8_t section = symbol.section ? static_cast<std::uint8_t>(input.out[symbol.section - 1] + 1) : 0;
        linked.symbols.push_back({input.value[k], symbol.flags, section, symbol.name});
      }
      if (pass == 1)
        for (const auto& [name, value] : input.frames)
          linked.symbols.push_back({value, objfile::kDefined | objfile::kZeroPage, framesection, name});
    }
    if (pass == 0 && framesection_ >= 0) {
      for (const Frame& frame : frames_.frames()) {
        if (frame.unit >= 0) continue;
        std::uint8_t flags = objfile::kDefined | objfile::kIndexed | objfile::kZeroPage;
        linked.symbols.push_back({publics_.at(frame.symbol).value, flags, framesection, frame.symbol});
      }
    }
    if (pass == 0)
      for (const auto& [name, at] : publics_)
        if (at.input == kMadeSymbol)
          linked.symbols.push_back({at.value, objfile::kDefined | objfile::kIndexed | objfile::kAbsolute, 0, name});
  }
  for (const auto& input : inputs_) {
    for (const auto& entry : input.object.debug) {
      objfile::DebugEntry moved = entry;
      if (entry.section && entry.section <= input.object.sections.size()) {
        moved.location += base(input, entry.section - 1);
        moved.section = static_cast<std::uint8_t>(input.out[entry.section - 1] + 1);
      }
      linked.debug.push_back(std::move(moved));
    }
  }

  // Each module's sections as they landed in the output.
  std::vector<objfile::Module> modules;
  for (const Input& input : inputs_) {
    objfile::Module module{input.path, {}};
    for (std::size_t s = 0; s < input.object.sections.size() && s < 255; ++s) {
      const objfile::Section& section = input.object.sections[s];
      std::uint32_t start = sections_[input.out[s]].address + input.offset[s];
      module.sections.push_back({static_cast<std::uint8_t>(input.out[s] + 1), section.name, start, start + section.size});
    }
    modules.push_back(std::move(module));
  }
  std::vector<std::uint8_t> bytes = objfile::encodelinked(std::move(linked), modules);

  std::string reason;
  if (!objfile::writefilebytes(path, bytes, &reason)) return error("can't write " + path + ": " + reason);
  return true;
}

bool Link::map() {
  out_ << "section         address  size  module\n";
  for (const auto& section : sections_) {
    out_ << std::left << std::setw(15) << section.name << " " << hex(section.address, 4) << "     " << hex(section.size, 4)
         << "\n";
    for (const auto& piece : section.pieces) {
      std::uint32_t size = inputs_[piece.input].object.sections[piece.section].size;
      if (size == 0) continue;
      out_ << "                " << hex(section.address + piece.offset, 4) << "     " << hex(size, 4) << "  "
           << inputs_[piece.input].path << "\n";
    }
  }
  out_ << "\nsymbol                          value\n";
  // By address; a bit symbol shows as address:bit.
  std::vector<std::pair<std::uint32_t, std::string>> symbols;
  for (const auto& [name, at] : publics_) {
    if (at.input == kUndefined) continue;
    bool bit = at.flags & objfile::kBitSym;
    std::uint32_t address = bit ? at.value >> 3 : at.value;
    symbols.emplace_back(address, bit ? name + "\n" + hex(address, 4) + ":" + std::to_string(at.value & 7) : name + "\n" + hex(address, 4));
  }
  for (const Input& input : inputs_)
    for (const auto& [name, value] : input.frames) symbols.emplace_back(value, name + " (" + input.path + ")\n" + hex(value, 4));
  std::sort(symbols.begin(), symbols.end());
  for (const auto& [address, text] : symbols) {
    std::size_t cut = text.find('\n');
    out_ << std::left << std::setw(31) << text.substr(0, cut) << " " << text.substr(cut + 1) << "\n";
  }
  if (framesection_ >= 0) {
    // Each frame's block and whether it shares bytes with other frames.
    out_ << "\nframe                           block  locals  args\n";
    for (const Frame& frame : frames_.frames()) {
      std::ostringstream row;
      row << std::left << std::setw(31) << frame.name << " " << hex(framebase_ + frame.offset, 4) << "   "
          << std::setw(6) << frame.locals << "  " << std::setw(4) << frame.args << (frame.own ? "  own" : "");
      std::string text = row.str();
      out_ << text.erase(text.find_last_not_of(' ') + 1) << "\n";
    }
  }
  if (stack_) {
    // The room of each function that calls itself ("room for 21 self-calls of _r, 9 of _q"),
    // or, where none does, what the 68HC05's stack leaves for one.
    out_ << "\nstack: " << stack_->bytes << " bytes for " << stacktext();
    for (const auto& [name, value] : made_)
      if (name == kSelfCallsSymbol && selfcallroom_.empty()) out_ << "; room for " << value << " self-calls";
    for (std::size_t i = 0; i < selfcallroom_.size(); ++i)
      out_ << (i ? ", " : "; room for ") << selfcallroom_[i].second << (i ? " of " : " self-calls of ") << selfcallroom_[i].first;
    out_ << "\n";
  }
  out_.flush();
  return out_ ? true : error("can't write the map");
}

}  // namespace

int Linker::run(std::vector<std::string> words) {
  std::optional<std::string> output;
  int showmap = 0;
  support::CountdownTable placements, zeropage;
  const support::OptionDesc options[] = {
      {"b*>  place a section: name=address", &placements},
      {"m    print the map", &showmap},
      {"o*   output file name", &output},
      {"z*>  link an object in page zero (a jump table)", &zeropage},
  };
  support::parseopts(words, kTool, options);
  support::removeoninterrupt();
  Link link(out_, err_);
  auto fail = [&](const std::string& text) {
    err_ << support::progname() << ": " << text << "\n";
    return 1;
  };
  if (!output || output->empty()) return fail("missing output file name");
  // The objects named by -z come after the others.
  std::vector<std::pair<std::string, bool>> objects;
  for (const auto& path : words) objects.emplace_back(path, false);
  for (const auto& word : zeropage.entries()) objects.emplace_back(word.text, true);
  if (objects.empty()) return fail("no object files");
  // Files are compared, not names: "./m1.o", a full path or a link reach the same input.
  for (const auto& [path, inzeropage] : objects)
    if (path == *output || support::samefile(path, *output)) return fail("output " + *output + " would overwrite an input");
  // A failed link leaves no program behind, neither half-written nor old, so that make never
  // takes it for the result of this run.
  auto failed = [&] {
    support::removeoldoutput(*output);
    return 1;
  };
  bool ok = true;
  for (const auto& [path, inzeropage] : objects) ok = link.read(path, inzeropage) && ok;
  if (!ok) return failed();
  if (!link.layout() || !link.frames() || !link.place(placements) || !link.resolve() || !link.callrecords() || !link.relocate() || !link.write(*output))
    return failed();
  if (showmap && !link.map()) return failed();
  return 0;
}

}  // namespace ld05
