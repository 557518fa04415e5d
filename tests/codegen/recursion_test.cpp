// Recursion with static frames: a call of a function by itself saves the frame around it and
// stages the arguments; a cycle through other functions is refused with its path.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/codegen/cgtest.h"

namespace {

using cgtest::cg05;
using testing_support::TempDir;

// A function of one int parameter whose one statement is `statement`.
std::string function(const std::string& name, const std::string& statement) {
  return "function [0 0x84 \"" + name + "\"] 0x0000 0\nfirstparam {int} 0\nparamsize 2\nfreeslots 12\nstmt " + statement +
         "\nreturn\nendfunction\npublic [0 0x84 \"" + name + "\"] 0x0000 0\n";
}

std::string call(const std::string& callee, const std::string& argument) {
  return "(call {int} (leaf {ptr 0x0000} [0 0x84 \"" + callee + "\"] 0 0 0) " + argument + ")";
}

const std::string parameter = "(leaf {int} [0] 0 160 1)";

struct Generated {
  int status;
  std::string out, err;
};

Generated generate(const std::string& functions) {
  TempDir dir;
  std::string input = cgtest::put(dir, "in.ir",
                                  cgtest::irbytes("header 0 0x03 0xff 2 \"cp05\" \"V4.8.34\" \"27 Apr 2010\" \"f\"\n" + functions));
  auto run = cg05({"-no", "-o", dir.file("out.s"), input});
  return {run.status, testing_support::readtext(dir.file("out.s")), run.err};
}

// f(n) calls f(n + 1): the frame's equates (the bytes a self-call saves told to the linker
// too), the frame pushed, the argument staged after the frame's two bytes and moved into
// place, the call without a call-graph line of its own, the frame popped.
TEST(Recursion, SelfCallSavesTheFrame) {
  Generated g = generate(function("f", call("f", "(+ {int} " + parameter + " (leaf {int} [0] 1 0 0))")));
  EXPECT_EQ(g.status, 0) << g.err;
  EXPECT_NE(g.out.find("\t.dcall\t\"0,4,_f.L\"\n"), std::string::npos) << g.out;
  EXPECT_NE(g.out.find("_f.LS:\tequ\t0\n_f.LN:\tequ\t4\n\t.dcall\t\"_f.L=4\"\n"), std::string::npos) << g.out;
  std::size_t push = g.out.find("\tlda\t#_f.LN\n\tldx\t#_f.L-_f.LS\n\tjsr\tc_fpush\n");
  std::size_t stage = g.out.find("\tsta\t_f.L+3\n", push);
  std::size_t call = g.out.find("\tjsr\t_f\n", stage);
  ASSERT_NE(push, std::string::npos) << g.out;
  ASSERT_NE(stage, std::string::npos) << g.out;
  ASSERT_NE(call, std::string::npos) << g.out;
  EXPECT_EQ(g.out.substr(call, 20), "\tjsr\t_f\n\tjsr\tc_fpop\n");
  EXPECT_EQ(g.out.find("\"_f:_f\""), std::string::npos) << g.out;
}

// f calls g, g calls h, h calls f: each function of the cycle is reported with its path.
TEST(Recursion, CycleThroughOthersIsRefused) {
  Generated g = generate(function("f", call("g", parameter)) + function("g", call("h", parameter)) +
                         function("h", call("f", parameter)) + function("k", call("f", parameter)));
  EXPECT_EQ(g.status, 1);
  EXPECT_NE(g.err.find("@f() indirect recursion: f -> g -> h -> f\n"), std::string::npos) << g.err;
  EXPECT_NE(g.err.find("@g() indirect recursion: g -> h -> f -> g\n"), std::string::npos) << g.err;
  EXPECT_NE(g.err.find("@h() indirect recursion: h -> f -> g -> h\n"), std::string::npos) << g.err;
  EXPECT_EQ(g.err.find("@k()"), std::string::npos) << g.err;
}

// Two cycles, one calling into the other, and a function calling into them: each function on
// a cycle is reported with the shortest way back to it, the caller outside none.
TEST(Recursion, EachCycleOfTheUnit) {
  Generated g = generate(function("f", call("g", parameter)) +
                         "function [0 0x84 \"g\"] 0x0000 0\nfirstparam {int} 0\nparamsize 2\nfreeslots 12\nstmt " + call("f", parameter) +
                         "\nstmt " + call("h", parameter) + "\nreturn\nendfunction\npublic [0 0x84 \"g\"] 0x0000 0\n" +
                         function("h", call("k", parameter)) + function("k", call("h", parameter)) + function("m", call("f", parameter)));
  EXPECT_EQ(g.status, 1);
  std::vector<std::string> messages;
  std::istringstream lines(g.err);
  for (std::string line; std::getline(lines, line);) messages.push_back(line.substr(line.find('\t') + 1));
  EXPECT_EQ(messages, (std::vector<std::string>{"@f() indirect recursion: f -> g -> f", "@g() indirect recursion: g -> f -> g",
                                                "@h() indirect recursion: h -> k -> h", "@k() indirect recursion: k -> h -> k"}));
}

}  // namespace
