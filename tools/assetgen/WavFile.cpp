/*
 * Turns float samples into a mono WAV file, in memory or on disk. Samples are first rounded to 16
 * bits, then written as plain PCM or passed to the ADPCM encoder. Chunks are built from the inside
 * out: each body is finished in its own writer, so its length is known when the header before it
 * is written. The RIFF chunk therefore comes last and wraps all the others.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>

#include "ImaAdpcmEncoder.h"
#include "Synth.h"

namespace assetgen {
namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatImaAdpcm = 0x11;

// Little-endian, whatever the host's order.
class ByteWriter {
public:
    void Put16(std::uint32_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void Put32(std::uint32_t v) {
        Put16(v & 0xFFFF);
        Put16(v >> 16);
    }
    // Byte by byte: GCC 12 at -O1 takes a four-byte range insert for an overflow of the vector's last block.
    void PutTag(const char* tag) {
        // Reads exactly four characters, so a shorter name must carry its own padding, as "fmt "
        // does.
        for (const char c : std::string_view(tag, 4)) bytes.push_back(static_cast<std::uint8_t>(c));
    }
    void PutChunk(const char* tag, const std::vector<std::uint8_t>& body) {
        PutTag(tag);
        Put32(static_cast<std::uint32_t>(body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        // Chunks start on even offsets. The pad byte is left out of the size written above: a
        // 5-byte body says 5 but takes 6.
        if (body.size() % 2) bytes.push_back(0);
    }

    std::vector<std::uint8_t> bytes;
};

// Clamping comes before scaling, so loud input flattens at ±32767 instead of wrapping round in the
// cast; 0.5 becomes 16384.
std::vector<std::int16_t> Quantized(const std::vector<float>& samples) {
    std::vector<std::int16_t> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(),
                   [](float s) { return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)); });
    return out;
}

// The fmt chunk of a mono file; IMA ADPCM adds the extension that says how many samples a block holds.
std::vector<std::uint8_t> FormatChunk(WavEncoding encoding, int rate) {
    const bool adpcm = encoding == WavEncoding::ImaAdpcm;
    const std::uint32_t blockAlign = adpcm ? AdpcmBlockBytes : 2;
    const std::uint32_t samplesPerBlock = adpcm ? AdpcmSamplesPerBlock : 1;
    ByteWriter fmt;
    fmt.Put16(adpcm ? FormatImaAdpcm : FormatPcm);
    fmt.Put16(1);
    fmt.Put32(static_cast<std::uint32_t>(rate));
    // Average bytes per second. Multiplying first keeps the division from losing the fraction: PCM
    // at 22050 gives 22050 * 2 / 1 = 44100.
    fmt.Put32(static_cast<std::uint32_t>(rate) * blockAlign / samplesPerBlock);
    fmt.Put16(blockAlign);
    fmt.Put16(adpcm ? 4 : 16);
    if (adpcm) {
        // Size in bytes of the extension, which is the one 16-bit field that follows.
        fmt.Put16(2);
        fmt.Put16(samplesPerBlock);
    }
    return fmt.bytes;
}

}  // namespace

std::vector<std::uint8_t> WavBytes(const std::vector<float>& samples, WavEncoding encoding, int rate) {
    const std::vector<std::int16_t> quantized = Quantized(samples);
    ByteWriter body;
    body.PutTag("WAVE");
    body.PutChunk("fmt ", FormatChunk(encoding, rate));
    if (encoding == WavEncoding::ImaAdpcm) {
        // Where the sound ends inside the last block, as compressed files must say.
        ByteWriter fact;
        fact.Put32(static_cast<std::uint32_t>(samples.size()));
        body.PutChunk("fact", fact.bytes);
        body.PutChunk("data", EncodeImaAdpcm(quantized));
    } else {
        ByteWriter pcm;
        for (std::int16_t s : quantized) pcm.Put16(static_cast<std::uint16_t>(s));
        body.PutChunk("data", pcm.bytes);
    }
    ByteWriter file;
    // The size counts the "WAVE" tag too; with no samples, PCM still gives a complete 44-byte
    // file.
    file.PutChunk("RIFF", body.bytes);
    return file.bytes;
}

bool SaveWav(const std::string& path, const std::vector<float>& samples, WavEncoding encoding, int rate) {
    const std::vector<std::uint8_t> bytes = WavBytes(samples, encoding, rate);
    std::ofstream file(path, std::ios::binary);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace assetgen
