// The files ca05 writes: their names, the check that none of them is an input or another
// output, the checked close of each, and their removal on failure or interrupt.
//
// Every output is checked before the first one is opened, so that a refused command line
// touches nothing. A write that fails is found at the latest when its file is closed; the
// half-written file is removed and the run fails. Names of the object, listing, verilog and
// error files being written are registered here: the interrupt signal ends ca05 at once with
// status 2, and its handler, which cannot reach the assembler's context, removes them from
// this registry (names copied when registered, read by the handler without allocating).
// Only regular files are ever removed: an output that is a device (/dev/null) stays.
#pragma once

#include <cstdio>
#include <string>

namespace ca05 {

struct AsmContext;

// Sets the object and listing names of `source` in the context.
void outputnames(AsmContext& ctx, const std::string& source);
// Refuses (message, false) a command line whose outputs would overwrite a source, the
// header or one another.
bool checkoutputs(AsmContext& ctx);
// True, with the message, when the output `path` is a file the first pass read (an included
// file): the output is then not opened and the source fails.
bool overwritesinput(AsmContext& ctx, const char* role, const std::string& path);

// Closes `file` (set to null) and reports whether every write and the close succeeded; on
// failure `reason` holds the system's reason.
bool closeoutput(std::FILE*& file, std::string& reason);
// Flushes standard output (the -md line); false after a failed write, with the message given.
bool flushstdout(AsmContext& ctx);
// Removes `path` when it is a regular file.
void removeoutput(const std::string& path);
// The end of a source: counts a failed source and removes its object, so that an old object
// never passes for the output of a run that failed.
void endsource(AsmContext& ctx);

void registeroutput(const std::string& path);
void unregisteroutput(const std::string& path);
// Installs the interrupt handler (once per process).
void installinterrupt();

}  // namespace ca05
