// The constant expression of #if and #elif: the expression parser in its #if mode, over the
// tokens the directive prepared (every name already a number, except sizeof with its type).
// Arithmetic is the target's: int and unsigned int of 16 bits, long and unsigned long of 32.
#include "parser/context.h"

namespace cp05 {

bool ifexpression(CpContext& ctx, std::int32_t& value) { return constexpression(ctx, value, 2); }

}  // namespace cp05
