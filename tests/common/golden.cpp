// Golden-file comparison and per-test temporary folders.
#include "tests/common/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace testing_support {

// Binary mode keeps carriage returns as stored. A file that cannot be opened gives an empty
// string, which is why expectgolden checks for existence first.
std::string readfile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

static std::string withoutcr(std::string text) {
  std::string out;
  // A carriage return goes only when a newline follows it in the input: "a\r\nb" becomes "a\nb",
  // while a lone or final one stays.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

std::string readtext(const std::string& path) { return withoutcr(readfile(path)); }

void writefile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A final newline adds no empty line: "a" and "a\n" both give one line, so expectgolden needs a
// separate message for that difference.
static std::vector<std::string> splitlines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void expectgolden(const std::string& rawactual, const std::string& path) {
  std::string actual = withoutcr(rawactual);
  const char* update = std::getenv("HC05_UPDATE_GOLDEN");
  // Only the first character is tested. In this mode the file is rewritten and nothing is
  // compared.
  if (update && *update == '1') {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    writefile(path, actual);
    return;
  }
  if (!std::filesystem::exists(path)) {
    ADD_FAILURE() << "golden file " << path << " is missing; rerun with HC05_UPDATE_GOLDEN=1";
    return;
  }
  std::string expected = readfile(path);
  if (expected == actual) return;
  std::vector<std::string> want = splitlines(expected), got = splitlines(actual);
  std::ostringstream diff;
  diff << "--- " << path << "\n+++ actual\n";
  std::size_t shown = 0;
  // Lines are paired by index, so one inserted line can make all later ones differ; the report
  // stops after 40 differing positions.
  for (std::size_t i = 0; i < std::max(want.size(), got.size()) && shown < 40; ++i) {
    const std::string* w = i < want.size() ? &want[i] : nullptr;
    const std::string* g = i < got.size() ? &got[i] : nullptr;
    if (w && g && *w == *g) continue;
    diff << "@@ line " << i + 1 << "\n";
    if (w) diff << "-" << *w << "\n";
    if (g) diff << "+" << *g << "\n";
    ++shown;
  }
  if (want.size() == got.size() && shown == 0) diff << "(texts differ in line endings or a final newline)\n";
  ADD_FAILURE() << "output differs from golden file\n" << diff.str();
}

TempDir::TempDir() {
  std::random_device seed;
  std::mt19937_64 gen(seed());
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto candidate = base / ("hc05test-" + std::to_string(gen()));
    // False means that the name is already taken, so another is drawn; other failures throw and
    // end the loop.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate.string();
      break;
    }
  }
}

TempDir::~TempDir() {
  // The overload with an error code reports a failed removal without throwing, as a destructor
  // must not throw.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(const std::string& name) const {
  return (std::filesystem::path(path_) / name).string();
}

}  // namespace testing_support
