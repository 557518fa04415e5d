// Expression trees of the intermediate file as the generator's nodes.
//
// The codec has decoded a tree already; this walk gives each node the generator's class word
// and modifier flags, drops the truth-value nodes (their operand stands for them), and writes
// the call-graph line of a function used as a value. Choosing instructions for the nodes is
// the template table's work (templates.h).
#include "codegen/context.h"

namespace cg05 {

namespace {

bool isfunctionvalue(const ir::Node& tree, const NameText& name) {
  return tree.type.code == ir::kTPointer && tree.memory == 0 && tree.cls == 0 && name.isfunction();
}

}  // namespace

GenNode readexpr(CgContext& ctx, const ir::Node& tree) {
  if (tree.code == ir::kXTruth && !tree.operands.empty()) return readexpr(ctx, tree.operands[0]);
  GenNode node;
  node.op = tree.code;
  node.type = gettype(ctx, tree.type);
  if (tree.code == ir::kXLeaf) {
    node.name = getname(tree.name);
    node.value = tree.value;
    node.storage = tree.cls;
    node.level = tree.memory;
    if (isfunctionvalue(tree, node.name) && node.name.text != "<@_asm") emit(ctx, " .dcall \":%p\";", {node.name.text});
    return node;
  }
  node.text = tree.text;
  for (const ir::Node& operand : tree.operands) node.operands.push_back(readexpr(ctx, operand));
  return node;
}

}  // namespace cg05
