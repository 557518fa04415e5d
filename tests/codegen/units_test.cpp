// Programs of several files where the link meets what the units declare: a device header of
// objects at absolute addresses shared by several units (one object of one name and address,
// two addresses refused naming both), each compiled with co05 and without it, linked and run.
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

}  // namespace
