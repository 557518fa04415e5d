// The host-independent part of the OS layer: the fatal stop, the error stream with its test
// capture, path separators, wildcard matching and the Windows command-line rules.
#include "support/process.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <new>

namespace support {

namespace {
ErrCapture* capture = nullptr;
}

void writeerrraw(std::string_view text);  // host part: unbuffered write to handle 2

[[noreturn]] void stop(int status) { throw Stop{status}; }

int runguarded(const std::function<int()>& body) {
  try {
    return body();
  } catch (const Stop& request) {
    // The C++ streams write through the C library's: flushing its output flushes theirs.
    std::fflush(stdout);
    return request.status;
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::fputs("no memory\n", stderr);
    return 1;
  }
}

void writeerr(std::string_view text) {
  if (capture) {
    capture->append(text);
    return;
  }
  writeerrraw(text);
}

ErrCapture::ErrCapture() : outer_(capture) { capture = this; }
ErrCapture::~ErrCapture() { capture = outer_; }

bool ispathsep(char c) { return c == '/' || c == '\\'; }

std::size_t lastpathsep(std::string_view path) { return path.find_last_of("/\\"); }

std::size_t extensiondot(std::string_view path) {
  std::size_t sep = lastpathsep(path);
  std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return std::string_view::npos;
  return dot;
}

std::string withextension(std::string_view path, std::string_view ext) {
  std::string out(path.substr(0, extensiondot(path)));
  out += ext;
  return out;
}

std::vector<std::string> splitcmdline(std::string_view line) {
  std::vector<std::string> args;
  std::size_t i = 0;
  auto skipblanks = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  };
  skipblanks();
  if (i == line.size()) return args;

  // The program name: quotes group, backslashes are plain characters.
  std::string arg;
  if (line[i] == '"') {
    std::size_t close = line.find('"', i + 1);
    arg = line.substr(i + 1, (close == std::string_view::npos ? line.size() : close) - i - 1);
    i = close == std::string_view::npos ? line.size() : close + 1;
  }
  while (i < line.size() && line[i] != ' ' && line[i] != '\t') arg += line[i++];
  args.push_back(arg);

  // The other arguments: 2n backslashes before a quote give n and the quote toggles quoting;
  // 2n+1 give n and a literal quote; "" inside quotes is a literal quote.
  for (;;) {
    skipblanks();
    if (i == line.size()) return args;
    arg.clear();
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      if (line[i] == '\\') {
        std::size_t n = 0;
        while (i < line.size() && line[i] == '\\') ++n, ++i;
        if (i < line.size() && line[i] == '"') {
          arg.append(n / 2, '\\');
          if (n % 2) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(n, '\\');
        }
      } else if (line[i] == '"') {
        if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg += line[i++];
      }
    }
    args.push_back(arg);
  }
}

namespace {

// Links followed one after another at most, as the system does before it gives up (a loop).
constexpr int kMaxLinks = 40;

std::string foldcase(std::string text) {
#ifdef _WIN32
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
#endif
  return text;
}

}  // namespace

std::string landing(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path full = fs::absolute(fs::path(path), error);
  if (error) full = fs::path(path);
  for (int link = 0; link <= kMaxLinks; ++link) {
    fs::path real = fs::canonical(full, error);
    if (!error) return real.lexically_normal().generic_string();
    // Not there (yet): its folders resolved, its last step as it is, unless that is a link,
    // whose file is where the bytes go.
    fs::path name = full.filename();
    if (name.empty() || name == "." || name == "..") break;
    fs::path folder = fs::weakly_canonical(full.parent_path(), error);
    if (error) folder = full.parent_path();
    full = folder / name;
    if (!fs::is_symlink(full, error)) break;
    fs::path to = fs::read_symlink(full, error);
    if (error) break;
    full = to.is_absolute() ? to : folder / to;
  }
  fs::path resolved = fs::weakly_canonical(full, error);
  if (!error) full = resolved;
  return full.lexically_normal().generic_string();
}

std::string pathkey(const std::string& path) {
  if (auto id = fileid(path)) return "=" + std::to_string(id->device) + ":" + std::to_string(id->number);
  return foldcase(landing(path));
}

bool samepath(const std::string& a, const std::string& b) { return pathkey(a) == pathkey(b); }

namespace {

// A file the system would start as a program.
bool runnable(const std::filesystem::path& path, const std::filesystem::file_status& status) {
#ifdef _WIN32
  (void)status;
  const std::string ext = foldcase(path.extension().string());
  return ext == ".exe" || ext == ".dll";
#else
  (void)path;
  using std::filesystem::perms;
  return (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
#endif
}

}  // namespace

bool isprogram(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::file_status status = fs::status(path, error);
  if (error || !fs::is_regular_file(status)) return false;
  const std::string self = selfpath();
  if (self.empty()) return false;
  if (samefile(path, self)) return true;
  if (!runnable(fs::path(path), status)) return false;
  auto folder = fileid(fs::path(landing(path)).parent_path().string());
  auto own = fileid(fs::path(self).parent_path().string());
  return folder && own && *folder == *own;
}

namespace {

template <class Text>
bool readregular(const std::string& path, Text& bytes) {
  bytes.clear();
  if (pathkind(path) != PathKind::file) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // Room for a file of known size is taken at once (not cleared first: the pages are touched
  // only by what is read into them); one that grows meanwhile is read on to its end.
  if (std::fseek(file, 0, SEEK_END) == 0) {
    long size = std::ftell(file);
    if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
    std::rewind(file);
  }
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

}  // namespace

bool readregularfile(const std::string& path, std::string& bytes) { return readregular(path, bytes); }
bool readregularfile(const std::string& path, BigString& bytes) { return readregular(path, bytes); }

}  // namespace support
