// The program symbol list: loaded symbols, labels of the core, and the special '.' symbols.
//
// One list, in ascending unsigned order of value among names that do not begin with '.';
// '.' names stay where they were inserted and are passed over by the ordering and by the
// nearest-symbol search. Records live in a std::list, so a pointer to a record's value stays
// valid until the record is removed: the counters `.time`, `.xtime`, `.btime` and `.nbins`
// are reached through such cells, cleared when their symbol goes.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>

namespace kiv {

struct SymbolRecord {
  std::uint32_t value = 0;
  std::array<std::uint8_t, 3> loaderbytes{};  // filled by the loader from the object file
  std::string name;
};

// The value cells of the special counter symbols; null while the symbol does not exist.
struct SpecialCells {
  std::uint32_t* time = nullptr;
  std::uint32_t* xtime = nullptr;
  std::uint32_t* btime = nullptr;
  std::uint32_t* nbins = nullptr;
};

class SymbolList {
 public:
  // Defines a symbol, replacing one of the same name; it follows all symbols of equal value.
  SymbolRecord* defsym(std::string_view name, std::uint32_t value);
  // Removes the first symbol of that name.
  void delsym(std::string_view name);
  // The first symbol of that name, or null.
  SymbolRecord* rensym(std::string_view name);
  // The symbol at the value, else the last one below it; names beginning with '.' skipped.
  const SymbolRecord* nearsym(std::uint32_t value) const;
  // The first symbol whose value equals exactly (names beginning with '.' skipped), or null.
  const SymbolRecord* exactsym(std::uint32_t value) const;
  // Removes every symbol whose name does not begin with '.'.
  void delusersyms();
  // Removes everything.
  void clear();

  const std::list<SymbolRecord>& records() const { return records_; }
  const SpecialCells& cells() const { return cells_; }

 private:
  std::uint32_t** cellof(std::string_view name);
  std::list<SymbolRecord> records_;
  SpecialCells cells_;
};

}  // namespace kiv
