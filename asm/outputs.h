// Files being written, removed when the assembler is interrupted.
//
// The interrupt signal ends ca05 at once with status 2; its handler cannot reach the
// assembler's context, so the names of the object, listing and error files being written are
// registered here (a small fixed table that the handler reads without allocating), and the
// handler removes them before it exits, so that no half-written file looks current.
#pragma once

#include <string>

namespace ca05 {

void registeroutput(const std::string& path);
void unregisteroutput(const std::string& path);
// Installs the interrupt handler (once per process).
void installinterrupt();

}  // namespace ca05
