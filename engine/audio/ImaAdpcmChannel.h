#pragma once

#include <cstdint>

namespace engine {

// One channel of an IMA ADPCM stream as it is decoded: the predicted sample and the index into the step table.
// Each 4-bit code moves the prediction by a multiple of an eighth of the current step (its sign in the top bit),
// then widens the step after a code that reached far and narrows it after one that didn't.
class ImaAdpcmChannel {
public:
    static constexpr int MaxStepIndex = 88;

    ImaAdpcmChannel() = default;
    // A block header's sample and step index; the index is 0..MaxStepIndex, which the reader checks first.
    ImaAdpcmChannel(std::int16_t predictor, int stepIndex);

    // The next sample for one 4-bit code (the low nibble of code is used).
    std::int16_t Decode(std::uint8_t code);

private:
    int predictor = 0;
    int stepIndex = 0;
};

}  // namespace engine
