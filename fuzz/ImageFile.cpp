// The image loader: only PNG within the size caps is decoded; everything else is refused with an error.
#include "engine/storage/ImageFile.h"
#include "fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    squish::fuzzing::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const engine::TextureRef texture = engine::ImageFile::Decode({data, size}, "fuzz", "fuzz.png", error);
    if (texture && texture->Pixels().size() != static_cast<std::size_t>(texture->Width()) * texture->Height() * 4)
        __builtin_trap();
    return 0;
}
