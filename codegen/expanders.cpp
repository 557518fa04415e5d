// The special expanders. Each builds its text from stored fragments and the operands'
// numbers; until the code templates arrive, each gives no text, so a row naming it fails and
// selection moves on.
#include "codegen/expanders.h"

namespace cg05 {

std::optional<std::string> bitfieldtest(CgContext&, GenNode&, unsigned, const TemplateRow&) { return std::nullopt; }
std::optional<std::string> bitfieldsetconst(CgContext&, GenNode&, unsigned, const TemplateRow&) { return std::nullopt; }
std::optional<std::string> bitfieldsetvalue(CgContext&, GenNode&, unsigned, const TemplateRow&) { return std::nullopt; }
std::optional<std::string> bitfieldread(CgContext&, GenNode&, unsigned, const TemplateRow&) { return std::nullopt; }
std::optional<std::string> blockcopy(CgContext&, GenNode&, unsigned, const TemplateRow&) { return std::nullopt; }
std::optional<std::string> longassign(CgContext&, GenNode&, unsigned, const TemplateRow&) { return std::nullopt; }
std::optional<std::string> bitfieldaddconst(CgContext&, GenNode&, unsigned, const TemplateRow&) { return std::nullopt; }
std::optional<std::string> bitfieldlogic(CgContext&, GenNode&, unsigned, const TemplateRow&) { return std::nullopt; }
std::optional<std::string> wordmove(CgContext&, GenNode&, unsigned, const TemplateRow&) { return std::nullopt; }
std::optional<std::string> wordcompare(CgContext&, GenNode&, unsigned, const TemplateRow&) { return std::nullopt; }

}  // namespace cg05
