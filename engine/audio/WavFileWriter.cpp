/*
 * Streams float samples to disk behind a header that is rewritten in place as the sound grows. The
 * constructor writes a first header with zero sizes, so samples land after it; Write appends and
 * refreshes the header now and then, and Finish, which the destructor also calls, refreshes it
 * once more and closes. A null file is the shared sign that writing has ended, whether by Finish
 * or by Fail.
 */
#include "engine/audio/WavFileWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

constexpr std::uint16_t FloatFormat = 3;
constexpr std::uint32_t HeaderBytes = 58;  // RIFF, fmt (18 bytes), fact and the data chunk's head

// WAV numbers are little-endian; shifting bytes out keeps that order on any machine. The cursor is
// taken by reference and moves past what was written.
void PutU16(std::uint8_t*& at, std::uint16_t value) {
    *at++ = static_cast<std::uint8_t>(value);
    *at++ = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::uint8_t*& at, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) *at++ = static_cast<std::uint8_t>(value >> shift);
}

void PutTag(std::uint8_t*& at, const char* tag) {
    std::memcpy(at, tag, 4);
    at += 4;
}

}  // namespace

WavFileWriter::WavFileWriter(const std::string& path, int sampleRate, int channels)
    : path(path), sampleRate(sampleRate), channels(channels) {
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": can't be written (" + std::strerror(errno) + ")";
        return;
    }
    WriteHeader();
}

WavFileWriter::~WavFileWriter() { Finish(); }

void WavFileWriter::Write(const float* samples, std::int64_t frames) {
    if (!file || frames <= 0) return;
    const auto count = static_cast<std::size_t>(frames * channels);
    // Fail closes the file, so later calls return at the check above, and the frames of this block
    // aren't counted.
    if (std::fwrite(samples, sizeof(float), count, file) != count) return Fail("the sound can't be written");
    framesWritten += frames;
    // sampleRate frames make one second, whatever the channel count.
    if (framesWritten - framesAtLastHeader >= sampleRate) WriteHeader();
}

void WavFileWriter::Finish() {
    if (!file) return;
    WriteHeader();
    // WriteHeader may have failed and closed the file already, so it is tested again. Closing can
    // fail too, when the last buffered bytes don't reach the disk; an earlier error is kept over
    // this one.
    if (file && std::fclose(file) != 0 && error.empty()) error = path + ": the sound can't be written";
    file = nullptr;
}

void WavFileWriter::WriteHeader() {
    const auto dataBytes = static_cast<std::uint32_t>(framesWritten * channels * sizeof(float));
    const auto blockAlign = static_cast<std::uint16_t>(channels * sizeof(float));
    std::array<std::uint8_t, HeaderBytes> header{};
    std::uint8_t* at = header.data();
    PutTag(at, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes: 384000 bytes of sound give
    // 384050.
    PutU32(at, HeaderBytes - 8 + dataBytes);
    PutTag(at, "WAVE");
    PutTag(at, "fmt ");
    PutU32(at, 18);
    PutU16(at, FloatFormat);
    PutU16(at, static_cast<std::uint16_t>(channels));
    PutU32(at, static_cast<std::uint32_t>(sampleRate));
    PutU32(at, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    PutU16(at, blockAlign);
    PutU16(at, 32);
    // An empty extension; its two-byte length is what makes the fmt chunk 18 bytes rather than 16.
    PutU16(at, 0);
    // Formats other than integer PCM carry the frame count in a fact chunk.
    PutTag(at, "fact");
    PutU32(at, 4);
    PutU32(at, static_cast<std::uint32_t>(framesWritten));
    PutTag(at, "data");
    PutU32(at, dataBytes);
    // The first header is written into an empty file, whose end is then the header's.
    const long end = std::max(std::ftell(file), static_cast<long>(HeaderBytes));
    // The last seek returns to the end, or the next Write would overwrite the first samples. The
    // flush hands header and samples to the system, where they outlive a killed process.
    const bool written = std::fseek(file, 0, SEEK_SET) == 0 &&
                         std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
                         std::fseek(file, end, SEEK_SET) == 0 && std::fflush(file) == 0;
    if (!written) return Fail("the sound file's header can't be written");
    framesAtLastHeader = framesWritten;
}

void WavFileWriter::Fail(const std::string& what) {
    // The message is built before fclose, which may change errno.
    if (error.empty()) error = path + ": " + what + " (" + std::strerror(errno) + ")";
    std::fclose(file);
    file = nullptr;
}

}  // namespace engine
