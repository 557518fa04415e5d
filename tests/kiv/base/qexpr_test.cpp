// Core expressions: precedence, primaries and their errors.
#include <gtest/gtest.h>

#include "kiv/base/qexpr.h"
#include "simfixture.h"

namespace {

using namespace kiv;
using kivtest::Sim;

// Evaluates expressions from the core's cursor and checks the value together with the messages
// written on the way. An expression with an error still yields a number, so the transcript is what
// tells failure from success. Operands come from the core's registers, memory and symbols and from
// the services' source lines and typed input, which each test sets up first.
struct ExprCase {
  const char* text;
  std::int32_t value;
  const char* transcript;
};

// || and && are taken from left to right here, so "1 || 0 && 0" is (1 || 0) && 0 = 0, where C
// gives 1. Shift counts wrap at 32, making 1 << 33 equal 2. After a zero divide the left operand
// remains, and an unknown name counts as 1. Dividing the lowest value by -1 must return it
// unchanged, since the true quotient does not fit and the plain C++ division is undefined.
TEST(QExpr, ValuesAndMessages) {
  const ExprCase cases[] = {
      {"2+3*4", 14, ""},          {"1<2==1", 1, ""},        {"-2*3", -6, ""},
      {"7/0", 7, "#error: zero divide\n"},
      {"1 || 0 && 0", 0, ""},     {"010", 8, ""},           {"0b101", 5, ""},
      {"'AB'", 0x4142, ""},       {"[0x80].w", 0x1234, ""}, {"[0x80]", 0x12, ""},
      {"[0x80].l", 0x12345678, ""}, {"[0x80].q", 0, "#error: incorrect size modifier\n"},
      {"[0x80", 0x12, "#error: syntax error\n"},
      {"(1+2", 3, "#error: syntax error\n"},
      {"$a", 0x21, ""},           {"$q", 1, "#error: unknown register\n"},
      {"sym+1", 0x101, ""},       {"nosuch", 1, "#error: symbol not found\n"},
      {"!0 + !5", 1, ""},         {"~0", -1, ""},           {"1 << 33", 2, ""},
      {"-16 >> 2", -4, ""},       {"7 % 3 & 3", 1, ""},     {"5 ^ 1 | 8", 12, ""},
      {"3 != 3", 0, ""},          {"2 >= 3", 0, ""},        {"(-2147483647-1) / (0-1)", -2147483647 - 1, ""},
      {"\\0", 0, ""},             {"\\1", 0, "#error: incorrect argument\n"},
      {"\\x", 0, "#error: incorrect argument\n"},
      {"@9", 1, "#error: source line not found\n"},
      {"@main.c:12", 0x400, ""},  {"@main.c:12.3", 0x408, ""}, {"@12", 0x400, ""},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    Sim sim;
    // Four different bytes show the operand size and the byte order: no suffix reads 0x12, .w
    // reads 0x1234 and .l reads all four, high byte first.
    sim.core.mem.pokelong(0x80, 0x12345678);
    sim.core.regs.a = 0x21;
    sim.core.syms.defsym("sym", 0x100);
    sim.services.lines = {{"main.c", 12, 0, 0x400}, {"main.c", 12, 3, 0x408}};
    sim.core.regs.pc = 0x410;
    sim.core.cursor = c.text;
    EXPECT_EQ(qexpr(sim.core), c.value) << c.text;
    EXPECT_EQ(sim.services.transcript, c.transcript) << c.text;
  }
}

// An unknown symbol gives 0 in skipped code and -1 in a quiet listing, both without a message,
// unlike the 1 with a message in normal evaluation.
TEST(QExpr, SkippingAndQuietModes) {
  Sim sim;
  sim.core.executing = false;
  sim.core.cursor = "nosuch";
  EXPECT_EQ(qexpr(sim.core), 0);
  sim.core.executing = true;
  sim.core.quietlisting = true;
  sim.core.cursor = "nosuch";
  EXPECT_EQ(qexpr(sim.core), -1);
  EXPECT_EQ(sim.services.transcript, "");
}

TEST(QExpr, FunctionArgumentsAndInput) {
  Sim sim;
  sim.core.infunction = true;
  sim.core.funcargs = {10, 20};
  // \0 is the number of arguments and the others count from 1: 2 + 20 + 10 = 32.
  sim.core.cursor = "\\0 + \\2 + \\(1)";
  EXPECT_EQ(qexpr(sim.core), 32);
  sim.core.cursor = "\\3";
  EXPECT_EQ(qexpr(sim.core), 0);
  EXPECT_EQ(sim.services.transcript, "#error: incorrect argument\n");
  sim.services.transcript.clear();
  // The empty answer makes the question appear again, hence two prompts. The second answer is
  // itself evaluated as an expression: 42 + 1 = 43.
  sim.services.typed = {"", "6*7"};
  sim.core.cursor = "? + 1";
  EXPECT_EQ(qexpr(sim.core), 43);
  EXPECT_EQ(sim.services.transcript, "?> ?> ");
  sim.core.cursor = "?";  // the end of the input gives 0
  EXPECT_EQ(qexpr(sim.core), 0);
}

// Names may contain dots, dollar signs and tildes. A semicolon or closing brace ends a command
// just as the end of the text does, and readdec leaves the cursor on the first character after the
// digits.
TEST(QExpr, Lexer) {
  Sim sim;
  std::string name;
  sim.core.cursor = "ab.c$~_1 rest";
  EXPECT_EQ(readname(sim.core, name, 64), 8u);
  EXPECT_EQ(name, "ab.c$~_1");
  EXPECT_TRUE(isoneof(sim.core, "r"));
  EXPECT_EQ(readword(sim.core, name, 3), 1u);
  EXPECT_EQ(sim.services.transcript, "#error: name too long\n");
  EXPECT_TRUE(atend("  ; x"));
  EXPECT_TRUE(atend(" }"));
  EXPECT_FALSE(atend(" x"));
  sim.core.cursor = "123x";
  EXPECT_EQ(readdec(sim.core), 123);
  EXPECT_EQ(*sim.core.cursor, 'x');
}

}  // namespace
