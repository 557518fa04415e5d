// In-process runner of ca05 for the assembler tests.
#include "tests/asm/asmtest.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "asm/ca05.h"
#include "objfile/objtext.h"
#include "tests/common/golden.h"

namespace asmtest {

namespace {

// Runs the assembler inside the test process and gathers what it leaves behind. `assemble` fills a
// temporary folder, makes it the current directory, captures both output streams around the run,
// then reads the listing, Verilog and object files back into a `Result`. `strip` cuts the folder's
// path and carriage returns from those texts; the string to cut must not be empty, as an empty one
// is found at 0 for ever. The current directory and the captures belong to the whole process, so
// two runs must not overlap.
std::string strip(std::string text, const std::string& dir) {
  for (std::size_t at; (at = text.find(dir)) != std::string::npos;) text.erase(at, dir.size());
  return text;
}

}  // namespace

std::string Result::bytes(const std::string& section) const {
  if (!object) return "";
  // The first section of that name wins. A source that opens several instances of one name has to
  // be checked through `object->sections` by index.
  for (const auto& s : object->sections) {
    if (s.name != section) continue;
    std::string out;
    char buf[4];
    for (std::uint8_t b : s.data) {
      std::snprintf(buf, sizeof buf, "%02x", b);
      if (!out.empty()) out += ' ';
      out += buf;
    }
    return out;
  }
  return "";
}

Result assemble(const std::string& source, const std::vector<std::string>& options,
                const std::map<std::string, std::string>& files, const ca05::RunEnvironment& base) {
  testing_support::TempDir dir;
  testing_support::writefile(dir.file("t.s"), source);
  for (const auto& [name, text] : files) {
    std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
    testing_support::writefile(dir.file(name), text);
  }
  std::vector<std::string> args = {"ca05"};
  for (std::string o : options) {
    // Only the first @DIR@ of an option is replaced; 5 is the length of that marker.
    if (auto at = o.find("@DIR@"); at != std::string::npos) o.replace(at, 5, dir.path());
    args.push_back(o);
  }
  args.push_back("t.s");
  // Run inside the folder so that every name the assembler writes is relative and stable.
  std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  ca05::RunEnvironment env = base;
  env.date = "14 Dec 2026 12:00";
  Result r;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  r.status = ca05::runca05(args, env);
  std::filesystem::current_path(home);
  r.out = strip(testing::internal::GetCapturedStdout(), dir.path() + "/");
  r.err = strip(testing::internal::GetCapturedStderr(), dir.path() + "/");
  // The listing is a text file: CR LF line ends on Windows.
  r.listing = strip(strip(testing_support::readfile(dir.file("t.ls")), dir.path() + "/"), "\r");
  r.verilog = strip(testing_support::readfile(dir.file("t.v")), "\r");
  std::vector<std::uint8_t> bytes;
  // A run that wrote no object leaves `object` empty, which the error tests rely on. A file that
  // is there but does not decode fails the calling test.
  if (objfile::readfilebytes(dir.file("t.o"), bytes)) {
    std::string error;
    r.object = objfile::decodeobject(bytes, error);
    EXPECT_TRUE(r.object) << error;
    if (r.object) r.dump = strip(objfile::describeobject(*r.object), dir.path() + "/");
  }
  return r;
}

}  // namespace asmtest
