#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/portable/BitCast.h"
#include "tests/support/BuildPaths.h"

namespace {

using engine::AudioClip;
using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}
void PutTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
void PutBytes(Bytes& out, const Bytes& bytes) {
    for (std::uint8_t b : bytes) out.push_back(b);
}
void PutChunk(Bytes& out, const char* tag, const Bytes& body) {
    PutTag(out, tag);
    Put32(out, static_cast<std::uint32_t>(body.size()));
    PutBytes(out, body);
    if (body.size() % 2) out.push_back(0);
}
Bytes Format(std::uint16_t encoding, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    Bytes fmt;
    Put16(fmt, encoding);
    Put16(fmt, channels);
    Put32(fmt, rate);
    Put32(fmt, rate * channels * bits / 8);
    Put16(fmt, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(fmt, bits);
    return fmt;
}
// An IMA ADPCM fmt chunk: the plain header and the extension that says how many frames a block holds.
Bytes AdpcmFormat(std::uint16_t channels, std::uint16_t blockAlign, std::uint16_t samplesPerBlock,
                  std::uint16_t bits = 4) {
    Bytes fmt;
    Put16(fmt, 0x11);
    Put16(fmt, channels);
    Put32(fmt, 8000);
    Put32(fmt, 4000);
    Put16(fmt, blockAlign);
    Put16(fmt, bits);
    Put16(fmt, 2);
    Put16(fmt, samplesPerBlock);
    return fmt;
}
// A block header: the first sample, the step index and the reserved byte.
void PutAdpcmHeader(Bytes& out, std::int16_t first, std::uint8_t stepIndex) {
    Put16(out, static_cast<std::uint16_t>(first));
    out.push_back(stepIndex);
    out.push_back(0);
}
Bytes Fact(std::uint32_t frames) {
    Bytes fact;
    Put32(fact, frames);
    return fact;
}
Bytes Riff(const std::vector<std::pair<const char*, Bytes>>& chunks) {
    Bytes body;
    PutTag(body, "WAVE");
    for (const auto& [tag, chunk] : chunks) PutChunk(body, tag, chunk);
    Bytes file;
    PutTag(file, "RIFF");
    Put32(file, static_cast<std::uint32_t>(body.size()));
    PutBytes(file, body);
    return file;
}

// The clip, failing the test when the bytes are refused.
engine::AudioClipRef Parse(const Bytes& bytes) {
    std::string error;
    engine::AudioClipRef clip = AudioClip::ParseWav("clip", bytes, "sounds/clip.wav", error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

TEST(AudioClip, ReadsSixteenBitPcmFramesAcrossOddSizedChunks) {
    Bytes pcm;
    for (std::int16_t v : {0, 16384, -32768, 32767, 8192, -8192}) Put16(pcm, static_cast<std::uint16_t>(v));
    const auto clip = Parse(Riff({{"fmt ", Format(1, 2, 8000, 16)}, {"LIST", Bytes{'a', 'b', 'c'}}, {"data", pcm}}));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 8000);
    ASSERT_EQ(clip->FrameCount(), 3);
    EXPECT_FLOAT_EQ(clip->Sample(0, 1), 0.5f);
    EXPECT_FLOAT_EQ(clip->Sample(1, 0), -1.0f);
    EXPECT_NEAR(clip->Sample(1, 1), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(clip->Sample(2, 1), -0.25f);
    EXPECT_FLOAT_EQ(clip->Length(), 3.0f / 8000.0f);
}

TEST(AudioClip, ReadsFloatSamplesPlainAndExtensible) {
    Bytes data;
    for (float v : {0.25f, -0.75f}) Put32(data, engine::BitCast<std::uint32_t>(v));
    Bytes extensible = Format(0xFFFE, 1, 44100, 32);
    Put16(extensible, 22);
    Put16(extensible, 32);
    Put32(extensible, 4);
    Put16(extensible, 3);  // sub-format: float
    extensible.resize(40, 0);
    for (const Bytes& fmt : {Format(3, 1, 44100, 32), extensible}) {
        const auto clip = Parse(Riff({{"fmt ", fmt}, {"data", data}}));
        ASSERT_TRUE(clip);
        ASSERT_EQ(clip->FrameCount(), 2);
        EXPECT_EQ(clip->Sample(0, 0), 0.25f);
        EXPECT_EQ(clip->Sample(1, 0), -0.75f);
    }
}

std::vector<int> SamplesAsInt16(const AudioClip& clip) {
    std::vector<int> values;
    for (float s : clip.Samples()) values.push_back(static_cast<int>(s * 32768.0f));
    return values;
}

// Worked by hand from the format's step and index tables. The first block runs at the largest step, where the
// prediction clamps at both int16 limits and the index at 88; the second starts afresh from its own header at
// the smallest step, where the index clamps at 0.
TEST(AudioClip, DecodesImaAdpcmBlocksFromTheirHeadersAndCodes) {
    Bytes data;
    PutAdpcmHeader(data, 32760, 88);
    // Codes 7, F, F, 0, 0, low nibble first; the last byte's spare nibbles lie past the block's six frames.
    PutBytes(data, {0xF7, 0x0F, 0x00, 0xEE});
    PutAdpcmHeader(data, 0, 0);
    // Codes 0, 1, 4, A, 3.
    PutBytes(data, {0x10, 0xA4, 0x03, 0x00});
    const auto clip = Parse(Riff({{"fmt ", AdpcmFormat(1, 8, 6)}, {"data", data}}));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_EQ(SamplesAsInt16(*clip),
              (std::vector<int>{32760, 32767, -28669, -32768, -28673, -24949, 0, 0, 1, 8, 3, 10}));
}

TEST(AudioClip, ReadsStereoImaAdpcmWordsInTurnAndStopsWhereTheFactChunkSays) {
    Bytes data;
    PutAdpcmHeader(data, 100, 0);
    PutAdpcmHeader(data, -100, 0);
    // Each code moves its channel by one at step index 0: up on the left (code 1), down on the right (code 9).
    PutBytes(data, {0x11, 0x11, 0x11, 0x11, 0x99, 0x99, 0x99, 0x99});
    const auto clip = Parse(Riff({{"fmt ", AdpcmFormat(2, 16, 9)}, {"fact", Fact(7)}, {"data", data}}));
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->FrameCount(), 7);
    for (int frame = 0; frame < 7; ++frame) {
        EXPECT_EQ(static_cast<int>(clip->Sample(frame, 0) * 32768.0f), 100 + frame);
        EXPECT_EQ(static_cast<int>(clip->Sample(frame, 1) * 32768.0f), -100 - frame);
    }
}

// Writers end a stream that doesn't fill its last block with a shorter one; what it holds is decoded.
TEST(AudioClip, DecodesACutShortLastImaAdpcmBlockAsFarAsItGoes) {
    Bytes data;
    PutAdpcmHeader(data, 0, 0);
    PutBytes(data, {0x11, 0x11, 0x11, 0x11});
    PutAdpcmHeader(data, 50, 0);
    data.push_back(0x11);
    const auto clip = Parse(Riff({{"fmt ", AdpcmFormat(1, 8, 9)}, {"data", data}}));
    ASSERT_TRUE(clip);
    EXPECT_EQ(SamplesAsInt16(*clip), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 50, 51, 52}));
}

TEST(AudioClip, BadFilesAreRejectedWithTheFileAndTheReason) {
    const Bytes pcm{0, 0, 0, 0};
    struct Case {
        Bytes bytes;
        std::string reason;
    };
    const Case cases[] = {
        {Bytes{'R', 'I', 'F', 'F'}, "not a RIFF WAVE file"},
        {Riff({{"data", pcm}}), "no fmt chunk"},
        {Riff({{"fmt ", Format(1, 1, 8000, 16)}}), "no data chunk"},
        {Riff({{"fmt ", Format(1, 1, 8000, 8)}, {"data", pcm}}), "unsupported encoding 1 with 8 bits"},
        {Riff({{"fmt ", Format(1, 0, 8000, 16)}, {"data", pcm}}), "no channels"},
        {Riff({{"fmt ", Format(1, 1, 0, 16)}, {"data", pcm}}), "sample rate of 0"},
        {Riff({{"fmt ", Bytes(10, 0)}, {"data", pcm}}), "fmt chunk too short"},
        {Riff({{"fmt ", AdpcmFormat(1, 0, 9)}, {"data", pcm}}), "block align of 0 bytes"},
        {Riff({{"fmt ", AdpcmFormat(1, 10, 9)}, {"data", pcm}}), "block align of 10 bytes"},
        {Riff({{"fmt ", AdpcmFormat(2, 12, 9)}, {"data", pcm}}), "block align of 12 bytes"},
        {Riff({{"fmt ", AdpcmFormat(1, 8, 10)}, {"data", pcm}}), "10 samples per block don't fit a block of 8 bytes"},
        {Riff({{"fmt ", AdpcmFormat(2, 16, 10)}, {"data", pcm}}), "10 samples per block don't fit a block of 16"},
        {Riff({{"fmt ", AdpcmFormat(1, 8, 0)}, {"data", pcm}}), "0 samples per block"},
        {Riff({{"fmt ", AdpcmFormat(1, 8, 9, 3)}, {"data", pcm}}), "IMA ADPCM with 3 bits"},
        {Riff({{"fmt ", AdpcmFormat(3, 24, 9)}, {"data", pcm}}), "IMA ADPCM with 3 channels"},
        {Riff({{"fmt ", Format(0x11, 1, 8000, 4)}, {"data", pcm}}), "too short to say its samples per block"},
        {Riff({{"fmt ", AdpcmFormat(1, 8, 9)}, {"data", Bytes{0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 89, 0}}}),
         "block 1 starts at step index 89"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::ParseWav("clip", c.bytes, "sounds/clip.wav", error))
            << "accepted a file with " << c.reason;
        EXPECT_NE(error.find("sounds/clip.wav"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(AudioClip, LoadsShippedSoundsAndNamesAMissingFile) {
    std::string error;
    const auto clip = AudioClip::LoadWav(squish::testing::BuildPaths::Assets() + "/Sounds/click_1.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Name(), "click_1");
    EXPECT_GT(clip->FrameCount(), 0);
    // The squish loops ship compressed and must come back at their full length of 1.5 s, not a padded block more.
    const auto loop =
        AudioClip::LoadWav(squish::testing::BuildPaths::Assets() + "/Sounds/squish_slime_lime.wav", error);
    ASSERT_TRUE(loop) << error;
    EXPECT_EQ(loop->FrameCount(), 33075);
    EXPECT_FALSE(AudioClip::LoadWav("/nonexistent/ghost.wav", error));
    EXPECT_NE(error.find("/nonexistent/ghost.wav"), std::string::npos) << error;
}

}  // namespace
