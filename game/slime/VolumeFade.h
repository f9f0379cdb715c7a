#pragma once

// A volume that runs from where a fade started, by a speed a second, frame by frame: what a fade routine does,
// kept in a component's fields so that starting a fade costs nothing (a routine's frame is allocated at each
// start). Its first value is written at its start; it moves on from the next frame, as a routine resumes.
class VolumeFade {
public:
    // speed is signed: volume added a second.
    void Start(float from, float speed, int frameCount) {
        volume = from;
        perSecond = speed;
        running = true;
        startFrame = frameCount;
    }
    void Stop() { running = false; }
    bool Running() const { return running; }
    float Volume() const { return volume; }

    // Moves the volume on by this frame's time; false while it isn't running or started in this frame.
    bool Advance(float deltaTime, int frameCount) {
        if (!running || frameCount <= startFrame) return false;
        volume += deltaTime * perSecond;
        return true;
    }

private:
    float volume = 0.0f;
    float perSecond = 0.0f;
    bool running = false;
    int startFrame = 0;
};
