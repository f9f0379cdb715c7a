// The kept user slimes stored as one preference text: any text reads as entries and faults, never a crash,
// and what it reads has its look within range.
#include <cstdlib>

#include "fuzz/support/FuzzInput.h"
#include "game/store/KeptUserSlimes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    squish::fuzzing::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const KeptUserSlimes::ReadResult read = KeptUserSlimes::Read(squish::fuzzing::FuzzInput{data, size}.Text());
    for (const KeptUserSlimes::Entry& entry : read.entries) {
        if (entry.id.empty()) std::abort();
        const auto& look = entry.recipe.look;
        if (look && !(look->hue >= 0.0f && look->hue <= 1.0f && look->lightness >= 0.0f && look->lightness <= 1.0f))
            std::abort();
    }
    return 0;
}
