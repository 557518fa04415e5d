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
// separator is "," or, for an interrupt function, 0x06 ';' 0x06.
std::string frame(const std::string& name, int locals, int args, bool interrupt = false) {
  std::string sep = interrupt ? "\x06;\x06" : ",";
  std::string frameref = locals ? name + ".L-" + std::to_string(locals) : name + ".L";
  return " .dcall \"" + std::to_string(locals) + "," + std::to_string(args) + sep + name + ".L\"\n xref.b " + name +
         ".L\n switch .text\n" + name + ": lda " + frameref + "\n rts\n";
}

// A call-graph record: "caller:callee", ":f", "x.T:f" or "g:".
std::string edge(const std::string& text) { return " .dcall \"" + text + "\"\n"; }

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

// Assembles each module with ca05 (objects m0.o, m1.o ...) and links them in order.
Linked build(TempDir& dir, const std::vector<std::string>& modules) {
  Linked result;
  InFolder inside(dir.path());
  std::vector<std::string> args = {"-m", "-o", "prog.h05"};
  ca05::RunEnvironment env;
  env.date = "14 Dec 2026 12:00";
  for (std::size_t m = 0; m < modules.size(); ++m) {
    std::string source = "m" + std::to_string(m) + ".s", object = "m" + std::to_string(m) + ".o";
    testing_support::writefile(source, modules[m]);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = ca05::runca05({"ca05", "-o", object, source}, env);
    std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << said;
    args.push_back(object);
  }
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
       {frame("_main", 2, 0) + frame("_a", 1, 1) + edge("_main:_a") + edge("_main:_c"),
        frame("_b", 0, 2) + frame("_c", 3, 0) + edge("_a:_b") + edge("_a:c_imul")},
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
      {"the functions of a cycle through a table take one block each, their callees go above",
       {frame("_main", 1, 0) + frame("_f", 1, 1) + frame("_g", 2, 0) + frame("_h", 1, 0) + frame("_r", 1, 1) +
        edge("_main:_f") + edge("_f:_tab.T") + edge("_tab.T:_g") + edge("_g:_f") + edge("_g:_h") + edge("_main:_r") +
        edge("_r:_r")},
       {{"_main", 1}, {"_f", 1}, {"_g", 2}, {"_h", 1}, {"_r", 1}},
       {{"_main", 0x50}, {"_f", 0x51}, {"_g", 0x53}, {"_h", 0x55}, {"_r", 0x51}}},
      {"interrupt functions and their callees get bytes of their own",
       {frame("_main", 2, 0) + frame("_tick", 1, 0, true) + frame("_h", 1, 0) + frame("_k", 1, 0) +
        edge("_tick:_h") + edge("_main:_h") + edge("_main:_k")},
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
  constexpr int kFunctions = 40;
  std::mt19937 random(18);
  std::vector<int> size(kFunctions);
  std::vector<std::vector<bool>> calls(kFunctions, std::vector<bool>(kFunctions, false));
  std::string source;
  for (int f = 0; f < kFunctions; ++f) {
    size[f] = 1 + static_cast<int>(random() % 3);
    source += frame("_f" + std::to_string(f), size[f], 0, f == kFunctions - 1);
  }
  // Calls go to higher numbers, and the last function, an interrupt, calls two others.
  for (int f = 0; f + 1 < kFunctions; ++f)
    for (int k = 0; k < 2; ++k) {
      int callee = f + 1 + static_cast<int>(random() % std::min(6, kFunctions - 1 - f));
      if (callee == kFunctions - 1) continue;
      calls[f][callee] = true;
      source += edge("_f" + std::to_string(f) + ":_f" + std::to_string(callee));
    }
  for (int callee : {30, 35}) {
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

TEST(Frames, Errors) {
  struct Case {
    const char* what;
    std::vector<std::string> modules;
    std::string err;
  } cases[] = {
      {"page zero overflow", {frame("_main", 100, 0) + frame("_f", 80, 2) + edge("_main:_f")},
       "ld05: page zero overflow: the frames need 182 bytes from 0x0050, past the end of page zero at 0x00ff\n"},
      {"a frame line without its name", {" .dcall \"1,2,\"\n"},
       "ld05: m0.o: bad .dcall record \"1,2,\" (frame locals,args,name or call caller:callee)\n"},
      {"a frame line without a separator", {" .dcall \"1,2_f.L\"\n"},
       "ld05: m0.o: bad .dcall record \"1,2_f.L\" (frame locals,args,name or call caller:callee)\n"},
      {"a record that is neither", {" .dcall \"_main\"\n"},
       "ld05: m0.o: bad .dcall record \"_main\" (frame locals,args,name or call caller:callee)\n"},
      {"recursion through two functions by name", {frame("_main", 1, 0) + edge("_main:_f"), frame("_f", 1, 0) + frame("_g", 1, 0) +
        edge("_f:_g") + edge("_g:_f") + edge("_g:_g")},
       "ld05: functions _f and _g call one another: static frames cannot hold recursion through more than one function\n"},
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
