// A module whose thread-local block is too big for the static TLS glibc keeps spare for modules opened later, so
// glibc allocates it on the heap at its first use in a thread, as the GL driver's is.
extern "C" {

thread_local char bigBlock[256 * 1024];

char* BigBlock() { return bigBlock; }
}
