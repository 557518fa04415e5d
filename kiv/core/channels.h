// Channel files: the numbered host files that scripts open, write with a printf-like format
// and read with a scanf-like one (channels.cpp). The part owns the open files; the debugger's
// commands reach it by `Debugger::channels`.
#pragma once

#include <cstdint>
#include <cstdio>
#include <list>
#include <optional>
#include <string>

namespace kiv {

class Debugger;

struct Channel {
  std::FILE* file = nullptr;
  std::uint32_t number = 0;
  std::string name;
  bool fresh = false;  // an existing file opened without append, not read or written yet
};

class Channels {
 public:
  explicit Channels(Debugger& d) : d(d) {}
  ~Channels();  // the files still open are closed
  Channels(const Channels&) = delete;
  Channels& operator=(const Channels&) = delete;

  // The commands: each reads its operands at the cursor and returns where the command ends.
  const char* open(const char* p);
  const char* close(const char* p);
  const char* rewind(const char* p);
  const char* io(const char* p, bool reading);

 private:
  bool option(const char*& p, std::optional<std::uint32_t>& number, bool* append);
  Channel* find(std::uint32_t number);
  Channel* optionchannel(const char*& p);
  void drop(const Channel* ch);
  int print(std::FILE* file, const char*& format, const char*& args);
  int scan(std::FILE* file, const char*& format, const char*& args);

  Debugger& d;
  std::list<Channel> files;
};

}  // namespace kiv
