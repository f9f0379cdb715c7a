#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioTap.h"
#include "engine/audio/WavFileWriter.h"
#include "engine/scene/World.h"

namespace squish {

// What the mixer plays, written to a WAV file (--audio-out). A headless run has no device pulling the sound, so
// this renders it itself after each frame: exactly the samples of the game time that frame ran, which makes the
// file the same on every machine. A windowed run copies what the device plays, through the mixer's tap.
class AudioOutFile {
public:
    static constexpr int SampleRate = 48000;
    static constexpr int Channels = 2;

    enum class Source { RenderGameTime, CopyDevice };

    // Sets the mixer's output format: make it before a device opens.
    AudioOutFile(const std::string& path, engine::World& world, Source source);
    ~AudioOutFile();
    AudioOutFile(const AudioOutFile&) = delete;
    AudioOutFile& operator=(const AudioOutFile&) = delete;

    // The file can't be made or written; empty while everything went through.
    const std::string& Error() const { return writer.Error(); }
    void AfterFrame();
    void Finish();

private:
    void RenderUntilNow();

    engine::World& world;
    engine::WavFileWriter writer;
    Source source;
    std::unique_ptr<engine::AudioTap> tap;
    std::vector<float> buffer;
    std::int64_t framesRendered = 0;
};

}  // namespace squish
