// ld05's shared frames: small objects assembled by ca05 with the frame lines and call edges
// the code generator writes; the linked frame symbols are checked for their addresses and
// for never sharing a byte between functions that may be active at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

#include "asm/ca05.h"
#include "ld05/linker.h"
#include "objfile/objfile.h"
#include "support/process.h"
#include "tests/common/golden.h"
#include "tests/common/toolrun.h"

namespace {

using testing_support::TempDir;

// One function's frame line, its reference to the frame and a use of its lowest byte; the
// separator is "," or, for an interrupt function, 0x06 ';' 0x06. The function is public, a
// static one is its module's own.
std::string frame(const std::string& name, int locals, int args, bool interrupt = false, bool isstatic = false) {
  std::string sep = interrupt ? "\x06;\x06" : ",";
  std::string frameref = locals ? name + ".L-" + std::to_string(locals) : name + ".L";
  return " .dcall \"" + std::to_string(locals) + "," + std::to_string(args) + sep + name + ".L\"\n xref.b " + name +
         ".L\n switch .text\n" + name + ": lda " + frameref + "\n rts\n" + (isstatic ? "" : " xdef " + name + "\n");
}

// A call-graph record: "caller:callee", ":f", "x.T:f" or "g:".
std::string edge(const std::string& text) { return " .dcall \"" + text + "\"\n"; }

// A call of a function of another module, or of the library: its record, and the call whose
// reference makes the name external in the object (the names that an object neither defines
// as public nor refers to are its own static ones).
std::string extcall(const std::string& caller, const std::string& callee) {
  return edge(caller + ":" + callee) + " switch .text\n jsr " + callee + "\n xref " + callee + "\n";
}

// Two routines of a library that says its routines use 8 bytes of stack below their return
// address.
const std::string kLibrary = " switch .text\nc_imul: rts\nc_lmul: rts\n xdef c_imul,c_lmul,c_stack\nc_stack: equ 8\n";

struct Linked {
  int status = -1;
  std::string out, err;
  std::map<std::string, std::uint32_t> symbols;
  std::vector<std::uint8_t> text;  // the linked .text
};

// Runs inside a folder, so that the names the tools write into the objects and the map are
// short and stable.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) : home_(std::filesystem::current_path()) { std::filesystem::current_path(folder); }
  ~InFolder() { std::filesystem::current_path(home_); }

 private:
  std::filesystem::path home_;
};

// Assembles each module with ca05 (objects m0.o, m1.o ..., and z0.o ... of the modules linked
// in page zero by -z) and links them in order, with ld05's `options` first.
Linked build(TempDir& dir, const std::vector<std::string>& modules, const std::vector<std::string>& zeropage = {},
             const std::vector<std::string>& options = {}) {
  Linked result;
  InFolder inside(dir.path());
  std::vector<std::string> args = {"-m", "-o", "prog.h05"};
  args.insert(args.begin(), options.begin(), options.end());
  ca05::RunEnvironment env;
  env.date = "14 Dec 2026 12:00";
  auto assemble = [&](const std::string& stem, const std::string& text) {
    std::string source = stem + ".s", object = stem + ".o";
    testing_support::writefile(source, text);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = ca05::runca05({"ca05", "-o", object, source}, env);
    std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << said;
    return object;
  };
  for (std::size_t m = 0; m < zeropage.size(); ++m) args.insert(args.begin(), {"-z", assemble("z" + std::to_string(m), zeropage[m])});
  for (std::size_t m = 0; m < modules.size(); ++m) args.push_back(assemble("m" + std::to_string(m), modules[m]));
  auto run = testing_support::runtool<ld05::Linker>("ld05", args);
  result.status = run.status;
  result.out = run.out;
  result.err = run.err;
  std::vector<std::uint8_t> bytes;
  if (run.status != 0 || !objfile::readfilebytes("prog.h05", bytes)) return result;
  std::string why;
  auto linked = objfile::decodeobject(bytes, why);
  EXPECT_TRUE(linked) << why;
  if (!linked) return result;
  for (const auto& symbol : linked->symbols)
    if (symbol.flags & objfile::kDefined) result.symbols[symbol.name] = symbol.value;
  for (const auto& section : linked->sections)
    if (section.name == ".text") result.text = section.data;
  return result;
}

struct Block {
  std::string name;
  std::uint32_t start;  // first byte of the block: the frame's name less its locals
};

// Every frame's block where the case expects it. Frames start at 0x50 (no other page-zero data).
TEST(Frames, BlocksOverlayAlongTheCallGraph) {
  struct Case {
    const char* what;
    std::vector<std::string> modules;
    std::vector<std::pair<std::string, int>> locals;  // frame and its locals' size
    std::vector<Block> blocks;
  } cases[] = {
      {"a chain shares nothing, siblings share",
       {frame("_main", 2, 0) + frame("_a", 1, 1) + edge("_main:_a") + extcall("_main", "_c") + extcall("_a", "_b") +
            extcall("_a", "c_imul"),
        frame("_b", 0, 2) + frame("_c", 3, 0), kLibrary},
       {{"_main", 2}, {"_a", 1}, {"_b", 0}, {"_c", 3}},
       {{"_main", 0x50}, {"_a", 0x52}, {"_b", 0x54}, {"_c", 0x52}}},
      {"a deeper caller pushes a shared callee up",
       {frame("_main", 1, 0) + frame("_x", 4, 0) + frame("_y", 1, 0) + frame("_z", 1, 0) +
        edge("_main:_x") + edge("_main:_y") + edge("_y:_z") + edge("_x:_z")},
       {{"_main", 1}, {"_x", 4}, {"_y", 1}, {"_z", 1}},
       {{"_main", 0x50}, {"_x", 0x51}, {"_y", 0x51}, {"_z", 0x55}}},
      {"through a run-time routine without a frame",
       {frame("_main", 1, 0) + frame("_cb", 2, 0) + edge("_main:c_call") + edge("c_call:_cb")},
       {{"_main", 1}, {"_cb", 2}},
       {{"_main", 0x50}, {"_cb", 0x51}}},
      {"a table's functions sit above its caller, their callees above them; a self-call needs no block more",
       {frame("_main", 1, 0) + frame("_f", 1, 1) + frame("_g", 2, 0) + frame("_h", 1, 0) + frame("_r", 1, 1) +
        edge("_main:_f") + edge("_f:_tab.T") + edge("_tab.T:_g") + edge("_g:_h") + edge("_main:_r") + edge("_r:c_fpush")},
       {{"_main", 1}, {"_f", 1}, {"_g", 2}, {"_h", 1}, {"_r", 1}},
       {{"_main", 0x50}, {"_f", 0x51}, {"_g", 0x53}, {"_h", 0x55}, {"_r", 0x51}}},
      {"interrupt functions and their callees get bytes of their own",
       {frame("_main", 2, 0) + frame("_tick", 1, 0, true) + frame("_h", 1, 0) + frame("_k", 1, 0) +
        edge("_tick:_h") + edge("_main:_k")},
       {{"_main", 2}, {"_tick", 1}, {"_h", 1}, {"_k", 1}},
       {{"_main", 0x50}, {"_k", 0x52}, {"_tick", 0x53}, {"_h", 0x54}}},
      {"a function taken as a value has its own bytes; a table's functions sit above its readers",
       {frame("_main", 1, 0) + frame("_v", 1, 0) + frame("_t1", 2, 0) + frame("_t2", 1, 0) + frame("_u", 1, 0) +
        edge(":_v") + edge("_tab.T:_t1") + edge("_tab.T:_t2") + edge("_main:_tab.T") + edge("_main:_u")},
       {{"_main", 1}, {"_v", 1}, {"_t1", 2}, {"_t2", 1}, {"_u", 1}},
       {{"_main", 0x50}, {"_t1", 0x51}, {"_t2", 0x51}, {"_u", 0x51}, {"_v", 0x53}}},
      {"a call through an unknown pointer may reach every function in a table",
       {frame("_main", 1, 0) + frame("_t1", 1, 0) + frame("_w", 2, 0) + edge("_tab.T:_t1") + edge("_main:") +
        edge("_w:_t1")},
       {{"_main", 1}, {"_t1", 1}, {"_w", 2}},
       {{"_main", 0x50}, {"_t1", 0x52}, {"_w", 0x50}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Linked linked = build(dir, c.modules);
    ASSERT_EQ(linked.status, 0) << linked.err;
    std::map<std::string, int> locals(c.locals.begin(), c.locals.end());
    for (const auto& block : c.blocks) {
      ASSERT_TRUE(linked.symbols.count(block.name + ".L")) << block.name;
      EXPECT_EQ(linked.symbols[block.name + ".L"] - locals[block.name], block.start) << block.name;
    }
  }
}

// The code reaches the frame through the relocated name: lda _f.L-2 reads the block's first byte.
TEST(Frames, CodeAddressesTheLaidOutFrame) {
  TempDir dir;
  Linked linked = build(dir, {" switch .bsct\nflag: ds.b 3\n" + frame("_main", 2, 1) + frame("_f", 1, 0) + edge("_main:_f")});
  ASSERT_EQ(linked.status, 0) << linked.err;
  // The frames follow the module's 3 page-zero bytes: _main's block at 0x53, _f's at 0x56.
  std::vector<std::uint8_t> expected = {0xB6, 0x53, 0x81, 0xB6, 0x56, 0x81};
  EXPECT_EQ(linked.text, expected);
  testing_support::expectgolden(linked.out, HC05_TEST_DATA "/golden/frames-map.txt");
}

// A generated program of many functions: no frame shares a byte with a frame of a function
// that calls it directly or through others, nor anything with an interrupt function's own
// bytes, while functions on separate paths do share.
TEST(Frames, NoOverlapOnAnyCallPath) {
  constexpr int kFunctions = 40, kInterruptOnly = 37;  // the last, an interrupt, and what only it calls
  std::mt19937 random(18);
  std::vector<int> size(kFunctions);
  std::vector<std::vector<bool>> calls(kFunctions, std::vector<bool>(kFunctions, false));
  std::string source;
  for (int f = 0; f < kFunctions; ++f) {
    size[f] = 1 + static_cast<int>(random() % 3);
    source += frame("_f" + std::to_string(f), size[f], 0, f == kFunctions - 1);
  }
  // Calls go to higher numbers, the main line's below kInterruptOnly, and the last function, an
  // interrupt, calls two others.
  for (int f = 0; f + 1 < kFunctions - 1; ++f)
    for (int k = 0; k < 2; ++k) {
      int limit = f < kInterruptOnly ? kInterruptOnly : kFunctions - 1;
      if (f + 1 >= limit) continue;
      int callee = f + 1 + static_cast<int>(random() % std::min(6, limit - 1 - f));
      calls[f][callee] = true;
      source += edge("_f" + std::to_string(f) + ":_f" + std::to_string(callee));
    }
  for (int callee : {37, 38}) {
    calls[kFunctions - 1][callee] = true;
    source += edge("_f" + std::to_string(kFunctions - 1) + ":_f" + std::to_string(callee));
  }
  // Which function reaches which (the calls go one way, so one sweep from the top suffices).
  std::vector<std::vector<bool>> reaches = calls;
  for (int f = kFunctions - 1; f >= 0; --f)
    for (int g = f + 1; g < kFunctions; ++g)
      if (calls[f][g])
        for (int h = 0; h < kFunctions; ++h)
          if (reaches[g][h]) reaches[f][h] = true;
  std::vector<bool> own(kFunctions, false);
  own[kFunctions - 1] = true;
  for (int g = 0; g < kFunctions; ++g) own[g] = own[g] || reaches[kFunctions - 1][g];

  TempDir dir;
  Linked linked = build(dir, {source});
  ASSERT_EQ(linked.status, 0) << linked.err;
  std::vector<std::uint32_t> start(kFunctions);
  int total = 0;
  std::uint32_t end = 0;
  for (int f = 0; f < kFunctions; ++f) {
    start[f] = linked.symbols.at("_f" + std::to_string(f) + ".L") - static_cast<std::uint32_t>(size[f]);
    total += size[f];
    end = std::max(end, start[f] + size[f]);
  }
  for (int f = 0; f < kFunctions; ++f)
    for (int g = f + 1; g < kFunctions; ++g) {
      bool apart = start[f] + size[f] <= start[g] || start[g] + size[g] <= start[f];
      if (reaches[f][g] || own[f] || own[g]) {
        EXPECT_TRUE(apart) << "_f" << f << " and _f" << g;
      }
    }
  EXPECT_LT(end - 0x50, static_cast<std::uint32_t>(total)) << "no frames shared";
}

// A main that calls nothing is named in no call record, but the start-up code's call of it
// still keeps 2 bytes on the stack under the interrupt's 5: the frames end 7 bytes below the top.
TEST(Frames, MainThatCallsNothingKeepsItsReturnAddress) {
  TempDir dir;
  Linked linked = build(dir, {" switch .bsct\nflag: ds.b 3\n lda #c_fmax\n xref.b c_fmax\n", frame("_tick", 4, 0, true), kLibrary});
  ASSERT_EQ(linked.status, 0) << linked.err;
  EXPECT_NE(linked.out.find("\nstack: 7 bytes for the call chain _main and the interrupt _tick; "), std::string::npos) << linked.out;
}

// The frames end where the stack of the deepest calls begins: the main line's chain (2 bytes a
// call, the start-up code's call of main among them, and what a library routine at its end
// uses, c_stack) and on top of it the deepest interrupt's (5 bytes, then its chain). A program
// that fills page zero to that point links, one byte more does not; what the stack has left
// gives the room for self-calls, c_fmax.
TEST(Frames, StackRoomBoundary) {
  // The stack: main -> f -> g -> c_imul is 2 + 2 + 2 + 2 + 8 = 16, the interrupt tick -> c_imul
  // 5 + 2 + 8 = 15; 31 in all. Page zero from 0x50: the data, then 15 bytes of frames (2 of
  // main, 6 of f, 3 of g, 4 of tick).
  auto program = [](int data) {
    return std::vector<std::string>{" switch .bsct\nflag: ds.b " + std::to_string(data) + "\n" + frame("_main", 2, 0) +
                                        frame("_f", 4, 2) + frame("_g", 3, 0) + edge("_main:_f") + edge("_f:_g") +
                                        extcall("_g", "c_imul") + " lda #c_fmax\n xref.b c_fmax\n",
                                    frame("_tick", 4, 0, true) + extcall("_tick", "c_imul"), kLibrary};
  };
  constexpr int kFits = 176 - 31 - 15;
  TempDir fitdir;
  Linked fits = build(fitdir, program(kFits));
  ASSERT_EQ(fits.status, 0) << fits.err;
  EXPECT_EQ(fits.symbols["_tick.L"], 0x100u - 31) << "the frames end where the stack begins";
  EXPECT_EQ(fits.symbols["c_fmax"], 0u);
  EXPECT_NE(fits.out.find("\nstack: 31 bytes for the call chain _main -> _f -> _g -> c_imul and the interrupt _tick -> c_imul; "
                          "room for 0 self-calls\n"),
            std::string::npos)
      << fits.out;
  TempDir overdir;
  Linked over = build(overdir, program(kFits + 1));
  EXPECT_EQ(over.status, 1);
  EXPECT_EQ(over.err, "ld05: page zero overflow: 0x0050..0x00ff holds 176 bytes; the program needs 177: 131 of data, 15 of "
                      "frames, 31 of stack for the call chain _main -> _f -> _g -> c_imul and the interrupt _tick -> c_imul\n");
  // Ten bytes fewer: room for five self-calls.
  TempDir roomdir;
  Linked room = build(roomdir, program(kFits - 10));
  ASSERT_EQ(room.status, 0) << room.err;
  EXPECT_EQ(room.symbols["c_fmax"], 5u);
}

// Without a call graph (a program of assembly) the linker knows no frames nor stack; page-zero
// data that an object at an absolute address pushed past page zero is "page zero overflow"
// all the same, naming the object, as it is where the frames meet it first, not "sections
// .bsct and .text overlap".
TEST(Frames, AbsoluteObjectCutsPageZeroWithoutACallGraph) {
  const std::string code = " switch .text\nstart: lda flag\n rts\n";
  TempDir dir;
  Linked linked = build(dir, {" switch .bsct\nflag: ds.b 10\n .dcall \"_BIG@82,166\"\n" + code});
  EXPECT_EQ(linked.status, 1);
  EXPECT_EQ(linked.err, "ld05: page zero overflow: 0x0050..0x00ff holds 176 bytes; the program needs 178: 10 of data, 0 of frames, "
                        "166 at absolute addresses (_BIG at 0x0052), 2 left between them\n");
  TempDir fitdir;
  Linked fits = build(fitdir, {" switch .bsct\nflag: ds.b 2\n xdef flag\n .dcall \"_BIG@82,166\"\n" + code});
  ASSERT_EQ(fits.status, 0) << fits.err;
  EXPECT_EQ(fits.symbols["flag"], 0x50u);
}

// A jump table linked in page zero (-z) takes its bytes there beside the data: its code lies
// below the frames, its entries reach the calls' one-byte addresses, and where it leaves too
// little room the overflow says how much of the data it is.
TEST(Frames, JumpTableInPageZero) {
  const std::string table = "R_f: jmp _f\nR_g: jmp _g\nRc_imul: jmp c_imul\n xdef R_f,R_g,Rc_imul\n xref _f,_g,c_imul\n";
  auto program = [](int data) {
    return std::vector<std::string>{" switch .bsct\nflag: ds.b " + std::to_string(data) + "\n" + frame("_main", 2, 0) +
                                        frame("_f", 4, 2) + frame("_g", 3, 0) + edge("_main:_f") + edge("_f:_g") +
                                        edge("_g:c_imul") + " switch .text\n jsr R_f\n jsr R_g\n jsr Rc_imul\n xref.b R_f,R_g,Rc_imul\n",
                                    kLibrary};
  };
  // The stack: main -> f -> g -> c_imul, 16 bytes; 11 of frames, 9 of the table.
  constexpr int kFits = 176 - 16 - 11 - 9;
  TempDir fitdir;
  Linked fits = build(fitdir, program(kFits), {table});
  ASSERT_EQ(fits.status, 0) << fits.err;
  EXPECT_EQ(fits.symbols["R_f"], 0x50u + kFits);
  EXPECT_EQ(fits.symbols["_main.L"], 0x50u + kFits + 9 + 2) << "the frames above the table";
  EXPECT_NE(fits.out.find("\n.zcode          00dc     0009\n"), std::string::npos) << fits.out;
  // The calls through the entries: jsr with the entries' one-byte addresses.
  std::vector<std::uint8_t> calls = {0xBD, 0xDC, 0xBD, 0xDF, 0xBD, 0xE2};
  EXPECT_NE(std::search(fits.text.begin(), fits.text.end(), calls.begin(), calls.end()), fits.text.end());
  TempDir overdir;
  Linked over = build(overdir, program(kFits + 1), {table});
  EXPECT_EQ(over.status, 1);
  EXPECT_EQ(over.err, "ld05: page zero overflow: 0x0050..0x00ff holds 176 bytes; the program needs 177: 150 of data (9 of them "
                      "z0.o in page zero by -z), 11 of frames, 16 of stack for the call chain _main -> _f -> _g -> c_imul\n");
}

// Self-calls stack up only on the chains through the functions that make them (those that save
// their frames for the call with c_fpush): a self-calling function off the deepest chain has the
// room its own chain leaves. The deepest chain main -> f -> g -> c_imul needs 2 + 2 + 2 + 2 + 8 =
// 16 bytes; r, which calls itself, needs 14 called by main (main -> r -> c_fpush), 18 called by g.
// Page zero leaves 30 bytes above the frames in both: 8 self-calls, then 6 (not 7 either way).
TEST(Frames, SelfCallRoomFromItsOwnChain) {
  const std::string library = kLibrary + " switch .text\nc_fpush: rts\n xdef c_fpush\n";
  struct Case {
    const char* caller;  // of r
    int frames;          // bytes of the frames on the deepest way
    std::uint32_t room;
  };
  for (const Case& c : {Case{"_main", 11, 8}, Case{"_g", 13, 6}}) {
    std::vector<std::string> modules = {" switch .bsct\nflag: ds.b " + std::to_string(176 - c.frames - 30) + "\n" +
                                            frame("_main", 2, 0) + frame("_f", 4, 2) + frame("_g", 3, 0) + frame("_r", 2, 0) +
                                            edge("_main:_f") + edge("_f:_g") + edge(std::string(c.caller) + ":_r") +
                                            extcall("_g", "c_imul") + extcall("_r", "c_fpush") + " lda #c_fmax\n xref.b c_fmax\n",
                                        library};
    TempDir dir;
    Linked linked = build(dir, modules);
    ASSERT_EQ(linked.status, 0) << linked.err;
    EXPECT_EQ(linked.symbols["c_fmax"], c.room) << "r called by " << c.caller << "\n" << linked.out;
  }
}

// Each self-call keeps what its function's saved record says (or its whole frame where none
// does) and 2 bytes more on the frame stack, whose room the library gives (c_fspace): the map
// gives each function that saves its frame for its self-calls (c_fpush) the smaller of that
// room and the 68HC05's stack's (c_fmax). Where an interrupt function keeps the work cells on
// the frame stack (c_isave, a record of c_irec bytes), c_fmax is cut so that every such
// function's self-calls leave the record's bytes free. A function without a frame that calls
// itself from assembly saves nothing and is linked.
TEST(Frames, SelfCallRoomFromTheFrameStack) {
  const std::string library = kLibrary + " switch .text\nc_fpush: lda #c_fmax\n rts\nc_isave: rts\n xdef c_fpush,c_isave\n"
                              " xref.b c_fmax\n xdef c_fspace,c_irec\nc_fspace: equ 255\nc_irec: equ 30\n";
  // r saves 14 bytes, or 16 by its record; the chain main -> r -> c_fpush needs 14 bytes of the
  // stack, which leaves room for 25 self-calls; a frame of 1 byte leaves the stack to bind.
  const std::string r = frame("_r", 10, 4) + edge("_main:_r") + extcall("_r", "c_fpush");
  const std::string q = frame("_q", 1, 1) + edge("_main:_q") + extcall("_q", "c_fpush");
  const std::string tick = frame("_tick", 0, 0, true) + extcall("_tick", "c_isave");
  struct Case {
    const char* what;
    std::string module;
    std::string room;    // the map's words
    std::uint32_t fmax;  // c_fmax
  } cases[] = {
      {"the whole frame saved", r, "room for 15 self-calls of _r", 25},
      {"what its saved record says", r + edge("_r.L=16"), "room for 14 self-calls of _r", 25},
      {"an interrupt's record kept free", r + edge("_r.L=16") + tick, "room for 12 self-calls of _r", 12},
      {"an interrupt that keeps no record", r + edge("_r.L=16") + frame("_tick", 0, 0, true), "room for 14 self-calls of _r", 22},
      {"two functions that call themselves", r + q, "room for 15 self-calls of _r, 25 of _q", 25},
      {"two functions beside an interrupt's record: the count cut for the larger", r + q + tick,
       "room for 14 self-calls of _r, 14 of _q", 14},
      {"a frame of 1 byte: the 68HC05's stack binds", frame("_r", 1, 0) + edge("_main:_r") + extcall("_r", "c_fpush"),
       "room for 25 self-calls of _r", 25},
      {"none, and one without a frame that calls itself from assembly", edge("_main:_s") + edge("_s:_s"), "room for 30 self-calls", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Linked linked = build(dir, {frame("_main", 2, 0) + c.module, library});
    ASSERT_EQ(linked.status, 0) << linked.err;
    EXPECT_NE(linked.out.find("; " + c.room + "\n"), std::string::npos) << linked.out;
    EXPECT_EQ(linked.symbols["c_fmax"], c.fmax);
  }
}

// main is where the start-up code enters the main line, whatever else may call it: with its
// address taken and an interrupt that calls through a pointer, the map still names the main
// line's chain beside the interrupt's.
TEST(Frames, MainStartsTheMainLineWhenItsAddressIsTaken) {
  TempDir dir;
  Linked linked = build(dir, {frame("_main", 0, 0) + frame("_f", 0, 0) + frame("_tick", 0, 0, true) + edge(":_main") +
                              edge("_main:_f") + extcall("_f", "c_imul") + edge("_tick:"),
                              kLibrary});
  ASSERT_EQ(linked.status, 0) << linked.err;
  EXPECT_NE(linked.out.find("\nstack: 33 bytes for the call chain _main -> _f -> c_imul and the interrupt _tick -> _main -> _f -> "
                            "c_imul; "),
            std::string::npos)
      << linked.out;
}

// A static function's names are its unit's own: two units with a local function _helper, each
// with its frame line and calls, link; each unit's code reaches its own frame, and the map
// names the frames by their units.
TEST(Frames, StaticFunctionsOfOneNameInTwoUnits) {
  auto unit = [](int locals) {
    return frame("_helper", locals, 1, false, true) + frame("_main" + std::to_string(locals), 1, 0) +
           edge("_main" + std::to_string(locals) + ":_helper");
  };
  TempDir dir;
  Linked linked = build(dir, {unit(2), unit(3) + extcall("_main3", "_main2")});
  ASSERT_EQ(linked.status, 0) << linked.err;
  // The frames: main3's (1 byte) at 0x50, main2's (1) above it, m0's helper (3) above main2,
  // m1's helper (4) above main3: the two helpers are two functions.
  EXPECT_EQ(linked.symbols.count("_helper.L"), 1u) << "a local symbol of each module";
  EXPECT_NE(linked.out.find("\n_helper.L (m0.o)                0052   2       1\n"), std::string::npos) << linked.out;
  EXPECT_NE(linked.out.find("\n_helper.L (m1.o)                0051   3       1\n"), std::string::npos) << linked.out;
  // Each module's lda _helper.L-n reads its own helper's first byte.
  std::vector<std::uint8_t> expected = {0xB6, 0x52, 0x81, 0xB6, 0x51, 0x81, 0xB6, 0x51, 0x81, 0xB6, 0x50, 0x81};
  linked.text.resize(std::min(linked.text.size(), expected.size()));
  EXPECT_EQ(linked.text, expected);
}

// An object at an absolute address in page zero holds its bytes there (the compiler's record
// "name@address,bytes", or an absolute section of assembly): the page-zero data and the frames
// are laid around them, each piece at the lowest address where it meets none, and the self-calls'
// room ends below them; the stack, which lies where the start-up code puts it, must not reach
// one; a section placed by an option over one is refused. An object outside page zero changes
// nothing. The program: 10 bytes of data, main (2 bytes) calling f (20 and 2).
TEST(Frames, AroundObjectsAtAbsoluteAddresses) {
  auto object = [](const char* name, int address, int bytes) {
    return " .dcall \"" + std::string(name) + "@" + std::to_string(address) + "," + std::to_string(bytes) + "\"\n";
  };
  const std::string program = " switch .bsct\nflag: ds.b 10\n xdef flag\n" + frame("_main", 2, 0) + frame("_f", 20, 2) + edge("_main:_f") +
                              " lda #c_fmax\n xref.b c_fmax\n";
  struct Case {
    const char* what;
    std::string module;
    std::vector<std::string> options;
    std::uint32_t flag, main, f, fmax;  // the blocks' first bytes, the self-calls' room
    std::string err;                    // a refused link
  } cases[] = {
      {"no object", "", {}, 0x50, 0x5A, 0x5C, 30, ""},
      {"an object outside page zero", object("_FAR", 0x200, 4), {}, 0x50, 0x5A, 0x5C, 30, ""},
      {"an object below the area", object("_PORT", 0x10, 1), {}, 0x50, 0x5A, 0x5C, 30, ""},
      {"an object in the frames' way", object("_HOLE", 0x60, 1), {}, 0x50, 0x5A, 0x61, 30, ""},
      {"two objects of one byte", object("_HOLE", 0x60, 1) + object("_HOLEB", 0x60, 1), {}, 0x50, 0x5A, 0x61, 30, ""},
      {"an object in the data's way: the frames below the data", object("_LOW", 0x52, 2), {}, 0x54, 0x50, 0x5E, 30, ""},
      {"an assembly file's absolute section", "regs: section abs\n org $60\n ds.b 2\n", {}, 0x50, 0x5A, 0x62, 30, ""},
      {"an object above the frames: the self-calls below it", object("_TOP", 0xE0, 16), {}, 0x50, 0x5A, 0x5C, 6, ""},
      {"an object in the stack", object("_TOP", 0xFD, 1), {}, 0, 0, 0, 0,
       "ld05: the absolute object _TOP at 0x00fd (m0.o) lies in the 68HC05's stack, which the call chain _main -> _f needs "
       "from 0x00fc to 0x00ff\n"},
      {"an object that leaves no room for the frames", object("_MID", 0x70, 0x80), {}, 0, 0, 0, 0,
       "ld05: page zero overflow: 0x0050..0x00ff holds 176 bytes; the program needs 186: 10 of data, 24 of frames, 128 at "
       "absolute addresses (_MID at 0x0070), 20 left between them, 4 of stack for the call chain _main -> _f\n"},
      {"an assembly file's absolute section in the stack", "regs: section abs\n org $fe\n ds.b 1\n", {}, 0, 0, 0, 0,
       "ld05: the absolute section regs at 0x00fe (m0.o) lies in the 68HC05's stack, which the call chain _main -> _f needs "
       "from 0x00fc to 0x00ff\n"},
      {"an object that leaves the data no room in page zero", object("_BIG", 0x52, 0xA6), {}, 0, 0, 0, 0,
       "ld05: page zero overflow: 0x0050..0x00ff holds 176 bytes; the program needs 204: 10 of data, 24 of frames, 166 at "
       "absolute addresses (_BIG at 0x0052), 4 of stack for the call chain _main -> _f\n"},
      {"a section placed over an object", object("_LOW", 0x52, 2), {"-b.bsct=0x50"}, 0, 0, 0, 0,
       "ld05: section .bsct at 0x0050..0x0059 overlaps the absolute object _LOW at 0x0052..0x0053 (m0.o)\n"},
      {"a record without its bytes", " .dcall \"_X@96\"\n", {}, 0, 0, 0, 0,
       "ld05: m0.o: bad .dcall record \"_X@96\" (absolute object name@address,bytes)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Linked linked = build(dir, {program + c.module}, {}, c.options);
    if (!c.err.empty()) {
      EXPECT_EQ(linked.status, 1);
      EXPECT_EQ(linked.err, c.err);
      continue;
    }
    ASSERT_EQ(linked.status, 0) << linked.err;
    EXPECT_EQ(linked.symbols["flag"], c.flag);
    EXPECT_EQ(linked.symbols["_main.L"] - 2, c.main) << linked.out;
    EXPECT_EQ(linked.symbols["_f.L"] - 20, c.f) << linked.out;
    EXPECT_EQ(linked.symbols["c_fmax"], c.fmax);
  }
}

TEST(Frames, Errors) {
  struct Case {
    const char* what;
    std::vector<std::string> modules;
    std::string err;
  } cases[] = {
      {"page zero overflow", {frame("_main", 100, 0) + frame("_f", 80, 2) + edge("_main:_f")},
       "ld05: page zero overflow: 0x0050..0x00ff holds 176 bytes; the program needs 186: 0 of data, 182 of frames, 4 of stack "
       "for the call chain _main -> _f\n"},
      {"frames that leave too little room for the stack, and an interrupt's",
       {" switch .bsct\nflag: ds.b 3\n" + frame("_main", 100, 0) + frame("_f", 60, 2) + frame("_tick", 3, 0, true) +
            frame("_t2", 0, 1) + edge("_main:_f") + extcall("_f", "c_imul") + edge("_tick:_t2") + extcall("_t2", "c_lmul"),
        kLibrary},
       "ld05: page zero overflow: 0x0050..0x00ff holds 176 bytes; the program needs 200: 3 of data, 166 of frames, 31 of stack "
       "for the call chain _main -> _f -> c_imul and the interrupt _tick -> _t2 -> c_lmul\n"},
      {"a call chain deeper than the 68HC05's stack",
       {[] {
         std::string chain = frame("_main", 1, 0);
         for (int f = 0; f < 32; ++f)
           chain += frame("_f" + std::to_string(f), 0, 0) +
                    edge((f ? "_f" + std::to_string(f - 1) : std::string("_main")) + ":_f" + std::to_string(f));
         return chain;
       }()},
       "ld05: stack overflow: the call chain _main -> _f0 -> _f1 -> _f2 -> _f3 -> _f4 -> _f5 -> _f6 -> _f7 -> _f8 -> _f9 -> _f10 -> "
       "_f11 -> _f12 -> _f13 -> _f14 -> _f15 -> _f16 -> _f17 -> _f18 -> _f19 -> _f20 -> _f21 -> _f22 -> _f23 -> _f24 -> _f25 -> "
       "_f26 -> _f27 -> _f28 -> _f29 -> _f30 -> _f31 needs 66 bytes of stack and the 68HC05's stack holds 64\n"},
      {"a function that an interrupt and the main line both reach",
       {frame("_main", 1, 0) + frame("_tick", 0, 0, true) + frame("_g", 1, 0) + frame("_h", 2, 0) + edge("_main:_g") +
        edge("_g:_h") + edge("_tick:_h")},
       "ld05: _h is called both by the interrupt function _tick (_tick -> _h) and by the main line (_main -> _g -> _h): an "
       "interrupt that comes while it runs would overwrite its static frame\n"},
      {"a function with a frame that calls itself from assembly", {frame("_main", 1, 0) + frame("_r", 2, 2) + edge("_main:_r") +
        edge("_r:_r")},
       "ld05: function _r calls itself from assembly: its static frame is saved only for a call of itself written in C\n"},
      {"a saved record without its bytes", {frame("_r", 2, 2) + edge("_r.L=")},
       "ld05: m0.o: bad .dcall record \"_r.L=\" (frame locals,args,name, call caller:callee or saved name=bytes)\n"},
      {"a saved record without its name", {frame("_r", 2, 2) + edge("=4")},
       "ld05: m0.o: bad .dcall record \"=4\" (frame locals,args,name, call caller:callee or saved name=bytes)\n"},
      {"a frame line without its name", {" .dcall \"1,2,\"\n"},
       "ld05: m0.o: bad .dcall record \"1,2,\" (frame locals,args,name, call caller:callee or saved name=bytes)\n"},
      {"a frame line without a separator", {" .dcall \"1,2_f.L\"\n"},
       "ld05: m0.o: bad .dcall record \"1,2_f.L\" (frame locals,args,name, call caller:callee or saved name=bytes)\n"},
      {"a record that is neither", {" .dcall \"_main\"\n"},
       "ld05: m0.o: bad .dcall record \"_main\" (frame locals,args,name, call caller:callee or saved name=bytes)\n"},
      {"recursion through two functions by name", {frame("_main", 1, 0) + extcall("_main", "_f"), frame("_f", 1, 0) + frame("_g", 1, 0) +
        edge("_f:_g") + edge("_g:_f") + edge("_g:_g")},
       "ld05: functions _f and _g call one another: static frames cannot hold recursion through more than one function\n"},
      {"recursion through a table", {frame("_main", 1, 0) + frame("_f", 1, 1) + frame("_g", 2, 0) + edge("_main:_f") +
        edge("_f:_tab.T") + edge("_tab.T:_g") + edge("_g:_f")},
       "ld05: _f may call itself through a pointer or a table (_f -> _tab.T (m0.o) -> _g -> _f): its static frame cannot hold a "
       "second call while the first runs\n"},
      {"a call through a pointer that may reach its caller", {frame("_main", 1, 0) + frame("_f", 1, 1) + frame("_k", 1, 0) +
        edge("_main:_f") + edge("_f:") + edge(":_k") + edge(":_f")},
       "ld05: _f may call itself through a pointer or a table (_f -> (pointer) -> _f): its static frame cannot hold a second "
       "call while the first runs\n"},
      {"a call through a pointer that may reach a function that calls it", {frame("_main", 1, 0) + frame("_f", 1, 1) +
        frame("_k", 1, 0) + edge("_main:_f") + edge("_f:_k") + edge("_k:") + edge(":_f")},
       "ld05: _f may call itself through a pointer or a table (_f -> _k -> (pointer) -> _f): its static frame cannot hold a "
       "second call while the first runs\n"},
      {"main taken as a value and called through a pointer in the main line", {frame("_main", 1, 0) + frame("_f", 1, 1) +
        edge("_main:_f") + edge("_f:") + edge(":_main")},
       "ld05: _main may call itself through a pointer or a table (_main -> _f -> (pointer) -> _main): its static frame cannot "
       "hold a second call while the first runs\n"},
      {"main taken as a value and called through a pointer by an interrupt", {frame("_main", 1, 0) + frame("_tick", 0, 0, true) +
        frame("_h", 2, 0) + edge(":_main") + edge("_main:_h") + edge("_tick:_h") + edge("_tick:")},
       "ld05: _main is called both by the interrupt function _tick (_tick -> _main) and by the main line (_main): an interrupt "
       "that comes while it runs would overwrite its static frame\n"
       "ld05: _h is called both by the interrupt function _tick (_tick -> _h) and by the main line (_main -> _h): an interrupt "
       "that comes while it runs would overwrite its static frame\n"},
      {"a frame described twice", {frame("_f", 1, 0), frame("_f", 2, 0)}, "ld05: frame _f.L described in m0.o and in m1.o\n"},
      {"a frame the other object defines", {frame("_f", 1, 0), " switch .bsct\n_f.L: ds.b 1\n xdef _f.L\n"},
       "ld05: frame _f.L of m0.o is also defined in m1.o\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    testing_support::writefile(dir.file("prog.h05"), "old program");
    Linked linked = build(dir, c.modules);
    EXPECT_EQ(linked.status, 1);
    EXPECT_EQ(linked.err, c.err);
    EXPECT_EQ(support::pathkind(dir.file("prog.h05")), support::PathKind::missing);
  }
}

}  // namespace
