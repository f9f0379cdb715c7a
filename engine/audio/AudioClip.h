#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
// Clips are immutable once made, so sources, the mixer and the audio thread share one copy.
using AudioClipRef = std::shared_ptr<const AudioClip>;

// A sound: interleaved float samples in -1..1 at a sample rate, with one or more channels.
class AudioClip {
public:
    // Throws EngineError for a rate or channel count that is not positive; a trailing partial frame is dropped.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    static AudioClipRef Create(std::string name, int sampleRate, int channels, std::vector<float> samples);
    // Reads a 16-bit PCM, 32-bit float or 4-bit IMA ADPCM WAV file (mono or stereo) and names the clip after the file's
    // stem. A file that can't be read is an outside fault, not a programming one: null, with `error` naming the file
    // and what is wrong.
    static AudioClipRef LoadWav(const std::string& path, std::string& error);
    // The same from bytes in memory; source names the bytes in error messages.
    static AudioClipRef ParseWav(std::string name, std::span<const std::uint8_t> bytes, const std::string& source,
                                 std::string& error);

    const std::string& Name() const { return name; }
    int SampleRate() const { return sampleRate; }
    int Channels() const { return channels; }
    const std::vector<float>& Samples() const { return samples; }
    std::int64_t FrameCount() const { return static_cast<std::int64_t>(samples.size()) / channels; }
    float Sample(std::int64_t frame, int channel) const { return samples[frame * channels + channel]; }
    // Seconds.
    float Length() const { return static_cast<float>(static_cast<double>(FrameCount()) / sampleRate); }

private:
    std::string name;
    int sampleRate;
    int channels;
    std::vector<float> samples;
};

}  // namespace engine
