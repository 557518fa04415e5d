// The row lists of the template table. Each list is one constant array, one row a line, in
// the order row selection walks it; the lists arrive with the code templates, and until then
// every list is empty, so that no row is ever selected.
#include "codegen/templates.h"

namespace cg05 {

const OperatorRow* findoperator(std::uint8_t code) {
  for (const OperatorRow& row : kOperators)
    if (row.code == code) return &row;
  return nullptr;
}

std::span<const TemplateRow> rowlist(RowList) { return {}; }

}  // namespace cg05
