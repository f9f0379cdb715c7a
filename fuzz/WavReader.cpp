// The WAV reader: a bad file is a null clip with an error naming it, never an exception or a crash.
#include "engine/audio/AudioClip.h"
#include "fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    squish::fuzzing::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const engine::AudioClipRef clip = engine::AudioClip::ParseWav("fuzz", {data, size}, "fuzz.wav", error);
    if (clip && clip->FrameCount() > 0) (void)clip->Sample(clip->FrameCount() - 1, clip->Channels() - 1);
    if (!clip && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
