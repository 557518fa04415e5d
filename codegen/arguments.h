// The arguments of a call node: operator 169 holds its callee and an argument list (arg first
// (arg second ... last)); operator 105 has none.
#pragma once

#include <cstdint>
#include <vector>

#include "codegen/context.h"

namespace cg05 {

// The arguments, first to last; `Node` is GenNode or const GenNode.
template <class Node>
std::vector<Node*> callarguments(Node& call) {
  std::vector<Node*> out;
  if (call.op != ir::kXCall || call.operands.size() < 2) return out;
  Node* n = &call.operands[1];
  while (n->op == ir::kXArg && n->operands.size() == 2) {
    out.push_back(&n->operands[0]);
    n = &n->operands[1];
  }
  out.push_back(n);
  return out;
}

}  // namespace cg05
