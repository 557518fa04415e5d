// In-process runner of cp05 for the parser tests.
#include "tests/parser/cptest.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "parser/cp05.h"
#include "support/options.h"
#include "support/process.h"
#include "tests/common/golden.h"

namespace cptest {

namespace {

// Searches again from the start after each erase until no match is left; dir must not be empty,
// since an empty text is found every time and the loop would not end.
std::string strip(std::string text, const std::string& dir) {
  for (std::size_t at; (at = text.find(dir)) != std::string::npos;) text.erase(at, dir.size());
  return text;
}

}  // namespace

std::string datadir() { return HC05_TEST_DATA; }

Result runcp05(const std::string& source, const std::vector<std::string>& options,
               const std::map<std::string, std::string>& files, bool keepfailed) {
  cp05::RunEnvironment env;
  env.keepfailed = keepfailed;
  return runcp05(source, options, files, env);
}

Result runcp05(const std::string& source, const std::vector<std::string>& options,
               const std::map<std::string, std::string>& files, cp05::RunEnvironment env) {
  namespace fs = std::filesystem;
  testing_support::TempDir dir;
  if (!source.empty()) testing_support::writefile(dir.file("t.c"), source);
  for (const auto& [name, text] : files) {
    // A name may hold folders, as "sub/u.c" does, and these must exist before the file is written.
    fs::create_directories(fs::path(dir.file(name)).parent_path());
    testing_support::writefile(dir.file(name), text);
  }
  std::vector<std::string> args = {"cp05"};
  for (std::string o : options) {
    if (auto at = o.find("@DIR@"); at != std::string::npos) o.replace(at, 5, dir.path());
    args.push_back(o);
  }
  if (!source.empty()) args.push_back("t.c");
  fs::path home = fs::current_path();
  // The working folder belongs to the whole process: it moves here so that the relative "t.c" is
  // found, and moves back after the run.
  fs::current_path(dir.path());
  env.time = kFixedTime;
  Result r;
  support::clearprogname();
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  {
    // The capture lives only in this block, so its text has to be taken before the closing brace.
    support::ErrCapture capture;
    r.status = cp05::runcp05(args, env);
    r.err = capture.text();
  }
  std::fflush(stdout);
  std::fflush(stderr);
  r.out = strip(testing::internal::GetCapturedStdout(), dir.path() + "/");
  // Text from stderr itself comes first and the ErrCapture text after it, whatever order they were
  // written in.
  r.err = strip(testing::internal::GetCapturedStderr() + r.err, dir.path() + "/");
  fs::current_path(home);
  for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
    if (entry.is_regular_file())
      r.files[fs::relative(entry.path(), dir.path()).generic_string()] = testing_support::readtext(entry.path().string());
  // A given file that was changed stays in r.files with its new text; an unchanged one is dropped,
  // and a missing one goes to r.gone.
  for (const auto& [name, text] : files) {
    if (!r.files.count(name)) r.gone.push_back(name);
    else if (r.files[name] == text) r.files.erase(name);
  }
  if (!source.empty()) r.files.erase("t.c");
  return r;
}

}  // namespace cptest
