/* Includes: quotes, angle brackets, a macro name, errors, nesting. */
#include "inc/one.h"
#include <two.h>
#define HEADER "inc/one.h"
#include HEADER
#define ANGLE <two.h>
#include ANGLE
#include
#include <two.h
#include ""
#include 12
#include "missing.h"
#include "inc"
__FILE__ __LINE__
