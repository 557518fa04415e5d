// Shared by the code generator's tests: running cg05 in-process on intermediate-file text,
// and taking its output through the optimizer and the assembler as cc05 would.
#pragma once

#include <string>
#include <vector>

#include "codegen/cg05.h"
#include "tests/common/golden.h"
#include "tests/common/toolrun.h"

namespace cgtest {

inline testing_support::ToolOutcome cg05(std::vector<std::string> args) {
  return testing_support::runtool<cg05::Cg05>("cg05", std::move(args));
}

// The bytes of an intermediate file written as the codec's text; a fixture that does not
// read is a failure of the test itself.
std::string irbytes(const std::string& text);

// The bytes of a unit whose function main has the one statement `statement` (codec text),
// with `before` written ahead of the function and `after` behind it.
inline std::string mainstatement(const std::string& before, const std::string& statement, const std::string& after) {
  return irbytes("header 0 0x03 0xff 2 \"cp05\" \"V4.8.34\" \"27 Apr 2010\" \"f\"\n" + before +
                 "function [0 0x84 \"main\"] 0x0000 0\nparamsize 0\nfreeslots 12\nstmt " + statement +
                 "\nreturn\nendfunction\npublic [0 0x84 \"main\"] 0x0000 0\n" + after);
}

// Writes `bytes` as dir/name and returns the path.
std::string put(testing_support::TempDir& dir, const std::string& name, const std::string& bytes);

// Runs a tool with a Windows-style argument text inside the test program, as its own process
// would run; its exit status, or -1.
int runprogram(const std::string& program, const std::string& arguments);

// Assembles generated assembly as cc05 does: through co05 when it holds marker lines, then
// ca05 with an empty macro.h05 beside it. Returns the object file's path, empty on failure.
std::string assemble(testing_support::TempDir& dir, const std::string& assembly, const std::string& stem);

}  // namespace cgtest
