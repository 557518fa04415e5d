// Lookups in the instruction and routine tables of tables.h.
#include "optimizer/context.h"
#include "optimizer/tables.h"

namespace co05 {

const InsnEntry& insnentry(const Line* line) { return kInsns[line->kind & kIndexMask]; }

std::string_view insnname(const Line* line) { return kInsns[line->kind & kIndexMask].name; }

bool ismnemonic(const Line* line, std::string_view name) { return isinsn(line) && insnname(line) == name; }

int insnindex(std::string_view name) { return insnrow(name); }

// Mnemonics may be written in capitals; the table holds them in lower case.
int findinsn(std::string_view name) {
  char lowered[8];
  if (name.empty() || name.size() > sizeof lowered) return -1;
  for (std::size_t i = 0; i < name.size(); ++i)
    lowered[i] = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
  return insnrow(std::string_view(lowered, name.size()));
}

// A call or jump to a runtime routine takes the routine's registers; a jump through a table
// (c_jltab) ends the flow and is no branch to a label.
void findroutine(Line* line) {
  auto found = std::lower_bound(kRoutines.begin(), kRoutines.end(), line->text,
                                [](const RoutineEntry& row, const std::string& name) { return row.name < name; });
  if (found == kRoutines.end() || found->name != line->text) return;
  std::uint16_t own = (line->set & eBranch) ? line->set : 0;
  line->used = found->used;
  line->set = static_cast<std::uint16_t>(found->set | kFlags | own);
  if (line->set & eEnd) line->set &= static_cast<std::uint16_t>(~eBranch);
}

}  // namespace co05
