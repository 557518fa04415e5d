/* Shows its own __FILE__ and __LINE__, then includes nested.h one level deeper. */
one __FILE__ __LINE__
#include "nested.h"
