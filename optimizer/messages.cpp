// The optimizer's messages, one row per name.
#include "optimizer/messages.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "optimizer/context.h"
#include "support/options.h"
#include "support/process.h"

namespace co05 {

namespace {

constexpr const char* kMessages[] = {
    "can't open ",                                  // cantopen
    "can't create ",                                // cantcreate
    "bad branch label ",                            // badbranchlabel
    "line longer than 510 characters: line ",       // linetoolong
    "bad character \\x00: line ",                   // badcharacter
    "output file would overwrite the input: ",      // overwrites
    "can't write ",                                 // cantwrite
    "can't open table file (ignored): ",            // cantopentable
    "can't read ",                                  // cantread
};
static_assert(std::size(kMessages) == static_cast<std::size_t>(OptMsg::cantread) + 1);

}  // namespace

void warning(OptContext& ctx, OptMsg message, std::string_view argument) {
  ctx.err << support::progname() << ": " << kMessages[static_cast<int>(message)] << argument << "\n";
  ctx.err.flush();
}

// A failed run leaves no output file behind, neither half-written nor old.
void fatal(OptContext& ctx, OptMsg message, std::string_view argument) {
  warning(ctx, message, argument);
  ctx.outfile.abandon();
  support::stop(1);
}

}  // namespace co05
