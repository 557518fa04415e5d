// Linked into the statically linked passes only, with --wrap for the two names below and
// --eh-frame-hdr. The static start-up code registers the program's unwind entries with the
// unwinder, which then sorts every one of them at the first exception thrown (a stop on an
// error: about 15 million instructions, a hundred times a whole small compile). With the
// registration made a no-op the unwinder finds entries through the program header's
// PT_GNU_EH_FRAME table instead, a binary search that needs no sorting.
extern "C" {

void __wrap___register_frame_info(const void*, void*) {}

void* __wrap___deregister_frame_info(const void*) { return nullptr; }

}
