#pragma once

namespace engine {

// The frame clock. The world advances it with the frame time it is given; nothing here reads a wall clock.
class Time {
public:
    // Scaled duration of the current frame; inside a fixed step, the fixed step.
    float DeltaTime() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    float FixedDeltaTime() const { return fixedDeltaTime; }
    float TimeScale() const { return timeScale; }
    float MaximumDeltaTime() const { return maximumDeltaTime; }
    // Scaled game time since the world began, at the start of this frame.
    double GameTime() const { return inFixedStep ? fixedTime : time; }
    double UnscaledTime() const { return unscaledTime; }
    int FrameCount() const { return frameCount; }
    bool InFixedStep() const { return inFixedStep; }

    void SetTimeScale(float scale) { timeScale = scale < 0.0f ? 0.0f : scale; }
    void SetFixedDeltaTime(float step) { fixedDeltaTime = step > 0.0f ? step : fixedDeltaTime; }
    void SetMaximumDeltaTime(float cap) { maximumDeltaTime = cap > 0.0f ? cap : maximumDeltaTime; }

private:
    friend class World;

    void BeginFrame(float unscaledSeconds) {
        unscaledDeltaTime = unscaledSeconds;
        // Capped before scaling, so a long stall (a resumed app) never feeds one huge step to the springs.
        deltaTime = (unscaledSeconds < maximumDeltaTime ? unscaledSeconds : maximumDeltaTime) * timeScale;
        time += deltaTime;
        unscaledTime += unscaledSeconds;
        ++frameCount;
    }

    // Frames that did not run: the clocks move on, the fixed steps keep their phase and none of them runs.
    void PassIdle(float unscaledSeconds) {
        const double scaled = static_cast<double>(unscaledSeconds) * timeScale;
        time += scaled;
        fixedTime += scaled;
        unscaledTime += unscaledSeconds;
    }

    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double fixedAccumulator = 0.0;
    int frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
