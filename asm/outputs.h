// The files ca05 writes: their names, the check that none of them is an input or another
// output, and the removal of an old object after a source that failed.
//
// Every output is checked before the first one is opened, so that a refused command line
// touches nothing: against the sources, the header, the include path lists and one another,
// those of all the sources of the run. With several sources also against the files each source
// reads, before anything is written: where another source's output exists already, which a
// source's reads may be, that source's reads are learnt by a first pass of its own that writes
// nothing. (Where none exists, the run replaces no file a source reads.) Each source's own
// assembly then checks its reads once more, before it writes, against the outputs of the
// sources after it (a file included only in a later pass). Each output is then written
// through the tools' output file (support/outputfile.h):
// a write that fails fails the source and leaves no half-written file, and the interrupt
// signal removes whatever is being written. Only regular files are ever removed: an output
// that is a device (/dev/null) stays.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace ca05 {

struct AsmContext;

// Sets the object and listing names of `source` in the context.
void outputnames(AsmContext& ctx, const std::string& source);
// Refuses (message, false) a command line whose outputs would overwrite a source, the
// header, an include path list, a file of `reads` (what each source reads, by its number) or
// one another, also those of two sources.
bool checkoutputs(AsmContext& ctx, const std::vector<std::vector<std::string>>& reads = {});
// For each source, whether another source writes an output that is a file already: a file the
// source reads may be that one, which the run would replace (a source before it), or which a
// source after it would write once this one's outputs are written.
std::vector<bool> readsoldoutput(AsmContext& ctx);
// True, with the message, when the source about to write read a file that a source after it
// would write (its reads were not learnt before the run: see `checkoutputs`).
bool readsoutput(AsmContext& ctx);
// True, with the message, when the output `path` is a file the source read (an included
// file, a C source of `.source`): the output is then not opened and the source fails.
bool overwritesinput(AsmContext& ctx, const char* role, const std::string& path);
// A file the source reads from now on: an included file, or (`csource`) a C source that
// `.source` names, which the listing pass is the first to read. An output of the run that is
// that file is refused (message, counted) before anything replaces it: the error file is
// dropped and what it held goes to the error stream; for a C source the listing and verilog
// file are dropped as well, and the object is never written or removed.
void readingfile(AsmContext& ctx, const std::string& path, bool csource);

// Lists the files the run read for cc05, when it asked for them (support/readlist.h).
void reportreads(const AsmContext& ctx);

// Flushes standard output (the -md line); false after a failed write, with the message given.
bool flushstdout(AsmContext& ctx);
// The end of a source: counts a failed source and removes its object, so that an old object
// never passes for the output of a run that failed.
void endsource(AsmContext& ctx);

}  // namespace ca05
