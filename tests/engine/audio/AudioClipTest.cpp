#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/portable/BitCast.h"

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
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::ParseWav("clip", c.bytes, "sounds/clip.wav", error))
            << "accepted a file with " << c.reason;
        EXPECT_NE(error.find("sounds/clip.wav"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(AudioClip, LoadsAnAssetAndNamesAMissingFile) {
    std::string error;
    const auto clip = AudioClip::LoadWav(std::string(SQUISH_ASSETS_DIR) + "/Sounds/click.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Name(), "click");
    EXPECT_GT(clip->FrameCount(), 0);
    EXPECT_FALSE(AudioClip::LoadWav("/nonexistent/ghost.wav", error));
    EXPECT_NE(error.find("/nonexistent/ghost.wav"), std::string::npos) << error;
}

}  // namespace
