#include "engine/audio/AudioClip.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/audio/ImaAdpcmChannel.h"
#include "engine/portable/BitCast.h"
#include "engine/scene/EngineError.h"

namespace engine {
namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatImaAdpcm = 0x11;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

// What is wrong with a WAV file; it stops the parse at once and comes back to the caller as the error.
struct WavFault {
    std::string reason;
};

// Little-endian reads from a byte span, whatever the host's order.
std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(U16(bytes, at)) | static_cast<std::uint32_t>(U16(bytes, at + 2)) << 16;
}
bool Tag(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

struct WavFormat {
    std::uint16_t encoding = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    // IMA ADPCM only: the bytes and the frames of a block.
    std::size_t blockAlign = 0;
    std::size_t samplesPerBlock = 0;
};

float SampleOf(std::int16_t value) { return static_cast<float>(value) / 32768.0f; }

class WavParser {
public:
    explicit WavParser(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

    AudioClipRef Parse(std::string name) {
        if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) Fail("not a RIFF WAVE file");
        std::span<const std::uint8_t> data;
        bool haveFormat = false;
        bool haveData = false;
        // Chunks are word-aligned; unknown ones (lists, cues) are skipped.
        for (std::size_t at = 12; at + 8 <= bytes.size();) {
            const std::size_t size = U32(bytes, at + 4);
            const std::size_t body = at + 8;
            // Streaming writers leave the data size open; take what the file holds.
            const std::size_t available = std::min(size, bytes.size() - body);
            if (Tag(bytes, at, "fmt ")) {
                ReadFormat(bytes.subspan(body, available));
                haveFormat = true;
            } else if (Tag(bytes, at, "fact") && available >= 4) {
                frameCount = U32(bytes, body);
            } else if (Tag(bytes, at, "data") && !haveData) {
                data = bytes.subspan(body, available);
                haveData = true;
            }
            at = body + size + (size & 1);
        }
        if (!haveFormat) Fail("no fmt chunk");
        if (!haveData) Fail("no data chunk");
        return AudioClip::Create(std::move(name), format.sampleRate, format.channels, Decode(data));
    }

private:
    [[noreturn]] static void Fail(const std::string& reason) { throw WavFault{reason}; }

    void ReadFormat(std::span<const std::uint8_t> chunk) {
        if (chunk.size() < 16) Fail("fmt chunk too short");
        format.encoding = U16(chunk, 0);
        format.channels = U16(chunk, 2);
        format.sampleRate = static_cast<int>(std::min<std::uint32_t>(U32(chunk, 4), 1u << 30));
        format.bitsPerSample = U16(chunk, 14);
        // The extensible header names the real encoding in the first two bytes of its sub-format.
        if (format.encoding == FormatExtensible) {
            if (chunk.size() < 26) Fail("extensible fmt chunk too short");
            format.encoding = U16(chunk, 24);
        }
        if (format.channels <= 0) Fail("no channels");
        if (format.sampleRate <= 0) Fail("sample rate of 0");
        if (format.encoding == FormatImaAdpcm) {
            ReadImaAdpcmLayout(chunk);
            return;
        }
        const bool pcm16 = format.encoding == FormatPcm && format.bitsPerSample == 16;
        const bool float32 = format.encoding == FormatFloat && format.bitsPerSample == 32;
        if (!pcm16 && !float32) {
            Fail("unsupported encoding " + std::to_string(format.encoding) + " with " +
                 std::to_string(format.bitsPerSample) +
                 " bits (16-bit PCM, 32-bit float and 4-bit IMA ADPCM are read)");
        }
    }

    // A block is a header for each channel (its first sample and step index) and then 4-byte words of codes, one
    // word a channel in turn; the fmt extension says how many frames a block holds.
    void ReadImaAdpcmLayout(std::span<const std::uint8_t> chunk) {
        const std::string bits = std::to_string(format.bitsPerSample);
        const std::string channels = std::to_string(format.channels);
        if (format.bitsPerSample != 4) Fail("IMA ADPCM with " + bits + " bits (4 are read)");
        if (format.channels > 2) Fail("IMA ADPCM with " + channels + " channels (1 or 2 are read)");
        if (chunk.size() < 20) Fail("IMA ADPCM fmt chunk too short to say its samples per block");
        format.blockAlign = U16(chunk, 12);
        format.samplesPerBlock = U16(chunk, 18);
        const std::size_t header = HeaderBytes();
        if (format.blockAlign < header || (format.blockAlign - header) % header != 0) {
            Fail("block align of " + std::to_string(format.blockAlign) + " bytes is not a 4-byte header and whole " +
                 "4-byte words for each of " + channels + " channels");
        }
        const std::size_t mostFrames = 1 + (format.blockAlign - header) * 2 / static_cast<std::size_t>(format.channels);
        if (format.samplesPerBlock < 1 || format.samplesPerBlock > mostFrames) {
            Fail(std::to_string(format.samplesPerBlock) + " samples per block don't fit a block of " +
                 std::to_string(format.blockAlign) + " bytes (1 to " + std::to_string(mostFrames) + " do)");
        }
    }

    std::size_t HeaderBytes() const { return 4 * static_cast<std::size_t>(format.channels); }

    std::vector<float> Decode(std::span<const std::uint8_t> data) const {
        if (format.encoding == FormatImaAdpcm) return DecodeImaAdpcm(data);
        const std::size_t bytesPerSample = static_cast<std::size_t>(format.bitsPerSample) / 8;
        std::vector<float> samples(data.size() / bytesPerSample);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const std::size_t at = i * bytesPerSample;
            if (format.encoding == FormatPcm) {
                samples[i] = SampleOf(static_cast<std::int16_t>(U16(data, at)));
            } else {
                samples[i] = BitCast<float>(U32(data, at));
            }
        }
        return samples;
    }

    std::vector<float> DecodeImaAdpcm(std::span<const std::uint8_t> data) const {
        std::vector<float> samples;
        samples.reserve((data.size() / format.blockAlign + 1) * format.samplesPerBlock *
                        static_cast<std::size_t>(format.channels));
        // A last block cut short, as writers end a stream that doesn't fill one, is decoded as far as its bytes go:
        // what it holds is sound, and refusing it would refuse such files whole. Fewer bytes than the headers hold no
        // sample at all.
        std::size_t block = 0;
        for (std::size_t at = 0; at + HeaderBytes() <= data.size(); at += format.blockAlign, ++block)
            DecodeImaAdpcmBlock(data.subspan(at, std::min(format.blockAlign, data.size() - at)), block, samples);
        // The fact chunk says where the sound ends inside the last block, so a loop doesn't gain a tail of padding.
        if (frameCount) {
            samples.resize(std::min(samples.size(), *frameCount * static_cast<std::size_t>(format.channels)));
        }
        return samples;
    }

    void DecodeImaAdpcmBlock(std::span<const std::uint8_t> block, std::size_t number, std::vector<float>& out) const {
        const std::size_t channels = static_cast<std::size_t>(format.channels);
        std::array<ImaAdpcmChannel, 2> decoders;
        for (std::size_t c = 0; c < channels; ++c) {
            const int stepIndex = block[4 * c + 2];
            if (stepIndex > ImaAdpcmChannel::MaxStepIndex) {
                Fail("block " + std::to_string(number) + " starts at step index " + std::to_string(stepIndex) +
                     " (0 to " + std::to_string(ImaAdpcmChannel::MaxStepIndex) + " are valid)");
            }
            const auto first = static_cast<std::int16_t>(U16(block, 4 * c));
            decoders[c] = ImaAdpcmChannel(first, stepIndex);
            out.push_back(SampleOf(first));
        }
        // Code n of a channel sits in word n / 8 of its turn, low nibble first within a byte.
        for (std::size_t code = 0; code + 1 < format.samplesPerBlock; ++code) {
            const std::size_t firstChannelsByte = HeaderBytes() * (1 + code / 8) + code % 8 / 2;
            if (firstChannelsByte + 4 * (channels - 1) >= block.size()) break;
            for (std::size_t c = 0; c < channels; ++c) {
                const std::uint8_t byte = block[firstChannelsByte + 4 * c];
                out.push_back(
                    SampleOf(decoders[c].Decode(static_cast<std::uint8_t>(code % 2 ? byte >> 4 : byte & 15))));
            }
        }
    }

    std::span<const std::uint8_t> bytes;
    WavFormat format;
    // Frames a compressed file says it holds (its fact chunk), when it says.
    std::optional<std::size_t> frameCount;
};

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name(std::move(name)), sampleRate(sampleRate), channels(channels), samples(std::move(samples)) {
    if (sampleRate <= 0 || channels <= 0) {
        throw EngineError("Audio clip '" + this->name + "' needs a positive sample rate and channel count.");
    }
    this->samples.resize(this->samples.size() - this->samples.size() % static_cast<std::size_t>(channels));
}

AudioClipRef AudioClip::Create(std::string name, int sampleRate, int channels, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

AudioClipRef AudioClip::LoadWav(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "sound " + path + " can't be read: the file can't be opened";
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = "sound " + path + " can't be read: reading the file failed";
        return nullptr;
    }
    return ParseWav(std::filesystem::path(path).stem().string(), bytes, path, error);
}

AudioClipRef AudioClip::ParseWav(std::string name, std::span<const std::uint8_t> bytes, const std::string& source,
                                 std::string& error) {
    try {
        return WavParser(bytes).Parse(std::move(name));
    } catch (const WavFault& fault) {
        error = "sound " + source + " can't be read: " + fault.reason;
        return nullptr;
    }
}

}  // namespace engine
