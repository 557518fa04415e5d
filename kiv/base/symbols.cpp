// The program symbol list: insertion by value, lookups by name and by nearest value.
#include "kiv/base/symbols.h"

namespace kiv {
namespace {

bool isspecial(const std::string& name) { return !name.empty() && name[0] == '.'; }

}  // namespace

// Gives the address of the cell itself, so that defsym can set it and delsym can clear it; null
// for other names.
std::uint32_t** SymbolList::cellof(std::string_view name) {
  if (name == ".time") return &cells_.time;
  if (name == ".xtime") return &cells_.xtime;
  if (name == ".btime") return &cells_.btime;
  if (name == ".nbins") return &cells_.nbins;
  return nullptr;
}

SymbolRecord* SymbolList::defsym(std::string_view name, std::uint32_t value) {
  delsym(name);
  // Stops at the first ordinary record of greater value: with 0x10, 0x20 and 0x30 present, a new
  // 0x20 lands just before 0x30.
  auto at = records_.begin();
  while (at != records_.end() && !(at->value > value && !isspecial(at->name))) ++at;
  auto record = records_.insert(at, SymbolRecord{value, {}, std::string(name)});
  if (std::uint32_t** cell = cellof(name)) *cell = &record->value;
  return &*record;
}

void SymbolList::delsym(std::string_view name) {
  for (auto it = records_.begin(); it != records_.end(); ++it)
    if (it->name == name) {
      // The cell is cleared before the record goes, or it would point into freed memory.
      if (std::uint32_t** cell = cellof(name)) *cell = nullptr;
      records_.erase(it);
      return;
    }
}

SymbolRecord* SymbolList::rensym(std::string_view name) {
  for (auto& record : records_)
    if (record.name == name) return &record;
  return nullptr;
}

// With symbols at 0x100 and 0x200, 0x180 gives the one at 0x100 and 0x50 gives null.
const SymbolRecord* SymbolList::nearsym(std::uint32_t value) const {
  const SymbolRecord* below = nullptr;
  for (const auto& record : records_) {
    if (isspecial(record.name)) continue;
    if (record.value == value) return &record;
    // Ascending order means no later ordinary record can match.
    if (record.value > value) break;
    below = &record;
  }
  return below;
}

const SymbolRecord* SymbolList::exactsym(std::uint32_t value) const {
  for (const auto& record : records_) {
    if (isspecial(record.name)) continue;
    if (record.value == value) return &record;
    if (record.value > value) break;
  }
  return nullptr;
}

void SymbolList::delusersyms() {
  // The '.' records stay in place, so the cells remain valid and need no reset here.
  records_.remove_if([](const SymbolRecord& r) { return !isspecial(r.name); });
}

void SymbolList::clear() {
  records_.clear();
  cells_ = {};
}

}  // namespace kiv
