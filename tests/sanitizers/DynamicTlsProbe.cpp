// Reproduces the LeakSanitizer tracer's crash at exit behind the asan runs' intercept_tls_get_addr=0. The sanitizer
// runtime's __tls_get_addr hook takes a dynamic TLS block that begins 16 bytes past a page for an old glibc's, with
// a header just before it giving the block's real start and size. A heap block is no such thing: what lies before
// it is the allocator's own chunk header, so the runtime records a wild range as the thread's TLS, and the leak
// check at exit crashes scanning it. Under ASan a block too big for the allocator's size classes (this one is
// 256 KiB) is mapped on its own and begins a page and a redzone into its mapping: with the redzone held to its
// 16-byte minimum (below) this module's block lands exactly there, every time.
// Usage: dynamic_tls_probe MODULE. Exits 0, and the leak check passes, only when the runtime leaves the block alone.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>

// Read before ASAN_OPTIONS, which keeps what the run sets (detect_leaks, intercept_tls_get_addr).
extern "C" const char* __asan_default_options() { return "detect_leaks=1:max_redzone=16"; }

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: dynamic_tls_probe MODULE\n", stderr);
        return 2;
    }
    void* module = dlopen(argv[1], RTLD_NOW);
    if (!module) {
        std::fprintf(stderr, "dynamic_tls_probe: %s\n", dlerror());
        return 2;
    }
    const auto bigBlock = reinterpret_cast<char* (*)()>(dlsym(module, "BigBlock"));
    char* const block = bigBlock();
    block[0] = 1;
    // Anywhere else the runtime reads no header and the probe would pass whatever the option says.
    const auto pageOffset = reinterpret_cast<std::uintptr_t>(block) % 4096;
    if (pageOffset != 16) {
        std::fprintf(stderr, "dynamic_tls_probe: the TLS block landed %ju bytes past a page, not 16: nothing shown\n",
                     static_cast<std::uintmax_t>(pageOffset));
        return 3;
    }
    return 0;
}
