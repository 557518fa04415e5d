// Golden-file comparison for whole outputs (listings, dumps, transcripts).
//
// `expectgolden` compares a text with a file under tests/ and prints a unified-style diff of
// the first differing lines on failure. With HC05_UPDATE_GOLDEN=1 in the environment it
// writes the text to the file instead, which is how a new golden is accepted.
#pragma once

#include <string>

namespace testing_support {

// Reads a whole file; empty when it does not exist.
std::string readfile(const std::string& path);
// Reads a text file as written in text mode: CR LF line ends read as LF, as on Windows.
std::string readtext(const std::string& path);
// Writes a whole file, replacing it.
void writefile(const std::string& path, const std::string& text);

// Adds a GoogleTest failure when `actual` differs from the golden file at `path`. CR LF line
// ends in `actual` count as LF, so that text written in text mode on Windows compares alike.
void expectgolden(const std::string& actual, const std::string& path);

// A fresh empty directory for one test, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace testing_support
