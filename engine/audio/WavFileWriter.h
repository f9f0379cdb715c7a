#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

// Writes interleaved float frames to a 32-bit float WAV file as they come. The header's sizes are brought up to
// date about once a second of sound and at Finish, so a run that is killed still leaves a file that plays up
// to its last second. A write that fails (a full disk) ends the writing and is reported once in Error().
class WavFileWriter {
public:
    WavFileWriter(const std::string& path, int sampleRate, int channels);
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    // Empty while every write so far went through.
    const std::string& Error() const { return error; }
    void Write(const float* samples, std::int64_t frames);
    // Brings the header up to date and closes the file; later writes are ignored.
    void Finish();
    std::int64_t FramesWritten() const { return framesWritten; }

private:
    void WriteHeader();
    void Fail(const std::string& what);

    std::string path;
    std::FILE* file = nullptr;
    int sampleRate;
    int channels;
    std::int64_t framesWritten = 0;
    std::int64_t framesAtLastHeader = 0;
    std::string error;
};

}  // namespace engine
