// Programs of several files where the link meets what the units declare: a device header of
// objects at absolute addresses shared by several units (one object of one name and address,
// two addresses refused naming both), such objects in the page zero beside deep frames, and C
// functions called from assembly (#asm text, _asm(), assembly files), each compiled with co05
// and without it, linked and run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/unitsrun.h"

namespace {

using testing_support::UnitsProgram;

// The registers of a device, as a device header declares them.
const char* const kDevice =
    "volatile unsigned char PORTX @ 0x40;\n"
    "volatile unsigned int TIMER @ 0x42;\n"
    "unsigned char TLOW @ 0x43;\n"
    "_Bool READY @ 0x44:2;\n";

// Every unit that includes the header makes its objects public: one name of one address is
// one object, as the device has one port ("duplicate symbol _PORTX in a.o and main.o" before);
// an assembly file that names the same register by an equate of the same value joins them.
TEST(DeviceHeader, SharedByUnitsIsOneObject) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"dev.h", kDevice},
      {"a.c", "#include \"dev.h\"\nvoid setport(unsigned char v) { PORTX = v; TIMER = 0x1234; READY = 1; }\n"},
      {"b.c", "#include \"dev.h\"\nint readall(void) { return PORTX + TLOW + 100 * READY; }\n"},
      {"main.c", "#include \"dev.h\"\nvoid setport(unsigned char v);\nint readall(void);\n"
                 "int main(void) { setport(5); PORTX += 2; return readall() + (TIMER >> 8); }\n"},
      {"regs.s", "_PORTX: equ $40\n\txdef\t_PORTX\n"},
  };
  for (const char* options : {"", "-no"}) {
    SCOPED_TRACE(options);
    UnitsProgram program(files);
    ASSERT_EQ(program.compile(options), "");
    auto run = program.linkandrun();
    ASSERT_EQ(run.linkstatus, 0) << run.linkerr;
    EXPECT_EQ(run.value, std::optional<int>(7 + 0x34 + 100 + 0x12)) << run.error;
  }
}

// A name given two addresses is two objects that the program cannot tell apart: refused,
// naming both.
TEST(DeviceHeader, OneNameAtTwoAddressesIsRefused) {
  UnitsProgram program({
      {"dev.h", kDevice},
      {"old.h", "volatile unsigned char PORTX @ 0x41;\n_Bool READY @ 0x44:3;\n"},
      {"a.c", "#include \"dev.h\"\nvoid setport(unsigned char v) { PORTX = v; READY = 1; }\n"},
      {"main.c", "#include \"old.h\"\nvoid setport(unsigned char v);\nint main(void) { setport(5); return PORTX + READY; }\n"},
  });
  ASSERT_EQ(program.compile(""), "");
  auto run = program.linkandrun();
  EXPECT_EQ(run.linkstatus, 1);
  EXPECT_EQ(run.linkerr, "ld05: absolute symbol _READY is 0x0044:2 in " + program.file("a.o") + " and 0x0044:3 in " +
                             program.file("main.o") + "\nld05: absolute symbol _PORTX is 0x0040 in " + program.file("a.o") +
                             " and 0x0041 in " + program.file("main.o") + "\n");
}

// A C function called from assembly: the call graph has an edge for it only where a record
// says who calls it, and without one the linker laid its frame on its caller's (main's array
// overwritten: 96 where 678 is right). The compiler writes the edge for a call in #asm text,
// from the function the text stands in (a #asm block, _asm()) or, for top-level text, as from
// outside the call graph (its frame then shares no byte); an assembly file writes .dcall
// itself, and a call by name that no record of its object names is refused, saying so.
const char* const kHelper =
    "int acc;\n"
    "int helper(int a) { int t[4]; unsigned char i; int s = 0;\n"
    "  for (i = 0; i < 4; i++) t[i] = a + i; for (i = 0; i < 4; i++) s += t[i] * 3; return s; }\n";
const char* const kCaller =
    "int callhelper(void);\n"
    "int main(void) { int loc[3]; unsigned char k;\n"
    "  for (k = 0; k < 3; k++) loc[k] = 100 * (k + 1);\n"
    "  acc = callhelper();\n"
    "  return acc + loc[0] + loc[1] + loc[2]; }\n";
const char* const kRoutine = "\txdef\t_callhelper\n\txref\t_helper\n\tswitch\t.text\n_callhelper:\n\tlda\t#5\n\tclrx\n\tjsr\t_helper\n\trts\n";

TEST(AsmCalls, CFunctionCalledFromAssembly) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    const char* options;
  } cases[] = {
      {"_asm() in main",
       {{"m.c", std::string(kHelper) + "int main(void) { int loc[3]; unsigned char k;\n"
                                       "  for (k = 0; k < 3; k++) loc[k] = 100 * (k + 1);\n"
                                       "  _asm(\"lda #5\\nclrx\\njsr _helper\\nsta _acc+1\\nstx _acc\\n\");\n"
                                       "  return acc + loc[0] + loc[1] + loc[2]; }\n"}},
       ""},
      {"a #asm block of main, frames of their own (-gnsh)",
       {{"m.c", std::string(kHelper) + "int main(void) { int loc[3]; unsigned char k;\n"
                                       "  for (k = 0; k < 3; k++) loc[k] = 100 * (k + 1);\n"
                                       "#asm\n\tlda\t#5\n\tclrx\n\tjsr\t_helper\n\tsta\t_acc+1\n\tstx\t_acc\n#endasm\n"
                                       "  return acc + loc[0] + loc[1] + loc[2]; }\n"}},
       "-gnsh"},
      {"a top-level #asm routine that main calls", {{"m.c", std::string(kHelper) + "#asm\n" + kRoutine + "#endasm\n" + kCaller}}, ""},
      {"an assembly routine that writes its .dcall",
       {{"m.c", std::string(kHelper) + kCaller}, {"r.s", std::string(kRoutine) + "\t.dcall\t\"_callhelper:_helper\"\n"}},
       ""},
  };
  for (const Case& c : cases) {
    for (const char* optimizer : {"", "-no"}) {
      SCOPED_TRACE(std::string(c.what) + " " + optimizer);
      UnitsProgram program(c.files);
      ASSERT_EQ(program.compile(std::string(c.options) + " " + optimizer), "");
      auto run = program.linkandrun();
      EXPECT_EQ(run.value, std::optional<int>(678)) << run.error;
    }
  }
  UnitsProgram silent({{"m.c", std::string(kHelper) + kCaller}, {"r.s", kRoutine}});
  ASSERT_EQ(silent.compile(""), "");
  auto run = silent.linkandrun();
  EXPECT_EQ(run.linkstatus, 1);
  EXPECT_EQ(run.linkerr, "ld05: _helper is called at .text+0003 of " + silent.file("r.o") +
                             ", which has no call record for it: its frame could lie where its caller's does; write .dcall "
                             "\"caller:_helper\" beside the call (\":_helper\" where no C function calls it); a C unit writes them unless "
                             "compiled with -gnsh\n");
}

// Objects at absolute addresses in the page zero that ld05 fills, declared by a header that two
// units share, beside frames deep enough to reach them: the data and the frames are laid
// around them, with shared frames and with frames of their own (-gnsh); an object where the
// stack lies is refused, naming both.
TEST(AbsoluteObjects, InPageZeroBesideDeepFrames) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"ram.h", "unsigned char MAILBOX[4] @ 0x90;\nunsigned int COUNTER @ 0x94;\n_Bool BUSY @ 0x96:1;\n"},
      {"a.c", "#include \"ram.h\"\n"
              "int fill(int k) { int t[8]; unsigned char i; int s = 0;\n"
              "  for (i = 0; i < 8; i++) t[i] = k * i; for (i = 0; i < 8; i++) s += t[i] ^ i; MAILBOX[k & 3] += 1; return s; }\n"},
      {"main.c", "#include \"ram.h\"\nint fill(int k);\n"
                 "int twice(int k) { long w[4]; unsigned char i; int s = 0; BUSY = 1;\n"
                 "  for (i = 0; i < 4; i++) w[i] = (long)k * 1000 + i; for (i = 0; i < 4; i++) s += fill((int)(w[i] % 7)); BUSY = 0; return s; }\n"
                 "int main(void) { int r; COUNTER = 0x1234; MAILBOX[0] = 10; MAILBOX[1] = 20; MAILBOX[2] = 30; MAILBOX[3] = 40;\n"
                 "  r = twice(3) + twice(5);\n"
                 "  return r + MAILBOX[0] + MAILBOX[1] * 2 + MAILBOX[2] * 3 + MAILBOX[3] * 4 + (COUNTER != 0x1234) * 1000 + BUSY * 2000; }\n"},
  };
  // fill(k): the sum of (k * i) ^ i for i below 8, adding 1 to MAILBOX[k & 3]; twice(k) calls
  // it with (k * 1000 + i) % 7 for i below 4.
  int mailbox[4] = {10, 20, 30, 40};
  int r = 0;
  for (int k : {3, 5})
    for (int i = 0; i < 4; ++i) {
      int arg = (k * 1000 + i) % 7;
      for (int j = 0; j < 8; ++j) r += (arg * j) ^ j;
      ++mailbox[arg & 3];
    }
  const int value = r + mailbox[0] + mailbox[1] * 2 + mailbox[2] * 3 + mailbox[3] * 4;
  for (const char* options : {"", "-no", "-gnsh"}) {
    SCOPED_TRACE(options);
    UnitsProgram program(files);
    ASSERT_EQ(program.compile(options), "");
    auto run = program.linkandrun("-m");
    EXPECT_EQ(run.value, std::optional<int>(value)) << run.error;
  }
  UnitsProgram high({{std::string("main.c"), "unsigned char TOPX @ 0xFD;\nint f(int a) { int t[2]; t[0] = a; t[1] = a + 1; return t[0] * t[1]; }\n"
                                "int main(void) { TOPX = 2; return f(TOPX); }\n"}});
  ASSERT_EQ(high.compile(""), "");
  auto run = high.linkandrun();
  EXPECT_EQ(run.linkstatus, 1);
  EXPECT_EQ(run.linkerr, "ld05: the absolute object _TOPX at 0x00fd (" + high.file("main.o") +
                             ") lies in the 68HC05's stack, which the call chain _main -> _f -> c_imul needs from 0x00f2 to 0x00ff\n");
}

}  // namespace

