/*
 * Checks that PNG images decode to RGBA pixels and that other input is refused with an error
 * naming its source. The broken images are built in memory: one helper writes a signature and
 * header, and others add an empty data chunk or cut bytes off the end, so each case differs from a
 * well-formed start in one known way. Both the path that reads a file and the one that decodes
 * bytes are used.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/ImageFile.h"
#include "tests/support/BuildPaths.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Most significant byte first, as PNG stores its numbers: 13 becomes 0, 0, 0, 13.
void AppendBigEndian(Bytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A PNG signature and header chunk claiming the given size, with no image data after it.
Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
    Bytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The chunk length counts the 13 data bytes alone, not the type before them or the checksum
    // after them.
    AppendBigEndian(bytes, 13);
    bytes.insert(bytes.end(), {'I', 'H', 'D', 'R'});
    AppendBigEndian(bytes, width);
    AppendBigEndian(bytes, height);
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    AppendBigEndian(bytes, 0);                   // the decoder does not check the checksum
    return bytes;
}

// An image data chunk of no bytes, checksum and all, after the header.
Bytes WithEmptyImageData(Bytes png) {
    AppendBigEndian(png, 0);
    png.insert(png.end(), {'I', 'D', 'A', 'T'});
    AppendBigEndian(png, 0);
    return png;
}

// `dropped` must not exceed the size, or the unsigned subtraction wraps round to a huge size.
Bytes Truncated(Bytes bytes, std::size_t dropped) {
    bytes.resize(bytes.size() - dropped);
    return bytes;
}

// A bitmap header claiming 30000 x 30000 pixels: a decoder that knew the format would reserve gigabytes.
Bytes HugeBitmapHeader() {
    Bytes bytes = {'B', 'M', 0, 0,    0,    0, 0, 0,    0,    0, 54, 0, 0, 0,  40,
                   0,   0,   0, 0x30, 0x75, 0, 0, 0x30, 0x75, 0, 0,  1, 0, 32, 0};
    bytes.resize(54, 0);
    return bytes;
}

TEST(ImageFile, ReadsPngAssetsIntoRgba) {
    std::string error;
    const engine::TextureRef texture =
        engine::ImageFile::Load(squish::testing::BuildPaths::Assets() + "/Sprites/dot.png", "Sprites/dot.png", error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->Width(), 32);
    EXPECT_EQ(texture->Height(), 32);
    EXPECT_EQ(texture->Pixels().size(), 32u * 32u * 4u);
}

TEST(ImageFile, RefusesOtherFormatsAndOversizedOrBrokenImagesNamingTheSource) {
    // `error` is a part of the message, not all of it. The tall case is one pixel over the limit.
    // A bare header is 33 bytes, so dropping one leaves its checksum a byte short, and the chunk
    // no longer fits in the file.
    const struct {
        const char* what;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"a bitmap", HugeBitmapHeader(), "is not a PNG file"},
        {"nothing", {}, "is not a PNG file"},
        {"too wide", PngHeader(100000, 1), "100000 x 1 pixels, larger than 4096 on a side"},
        {"too tall", PngHeader(16, 4097), "16 x 4097 pixels, larger than 4096 on a side"},
        {"no image data", PngHeader(16, 16), "can't be read: not a readable PNG"},
        {"a chunk longer than the file", Truncated(PngHeader(2, 2), 1), "is cut short: a chunk of 13 bytes"},
        {"empty image data", WithEmptyImageData(PngHeader(2, 2)), "has an empty image data chunk"},
        {"empty image data cut short", Truncated(WithEmptyImageData(PngHeader(2, 2)), 2),
         "has an empty image data chunk"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so that a message left by the case before can't satisfy the checks.
        std::string error;
        EXPECT_FALSE(engine::ImageFile::Decode(c.bytes, "x", "bad.png", error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("bad.png"), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(engine::ImageFile::Load("/nonexistent/image.png", "x", error));
    // The file can't be opened, so the message has to give the path rather than the name passed
    // beside it.
    EXPECT_NE(error.find("/nonexistent/image.png"), std::string::npos) << error;
}

}  // namespace
