#include "engine/render/RenderScale.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/services/Application.h"

namespace engine {
namespace {

constexpr float DisplayFrameSeconds = 1.0f / 60.0f;

}  // namespace

RenderScale::RenderScale(World& world) : world(world) {}

float RenderScale::FrameTarget() const {
    const int rate = world.Get<Application>().TargetFrameRate();
    return rate > 0 ? 1.0f / static_cast<float>(rate) : DisplayFrameSeconds;
}

void RenderScale::Observe(float frameSeconds) {
    const float target = FrameTarget();
    inTimeRun = frameSeconds <= target * InTimeFactor ? inTimeRun + 1 : 0;
    slowFrames[static_cast<std::size_t>(framesSinceStep % Window)] = frameSeconds > target * SlowFactor;
    ++framesSinceStep;
    // A try that lasted as long as the wait before it stood: a later slow spell is the load growing, and the
    // next try waits as long as the first did.
    if (trying && framesSinceStep >= inTimeRunNeeded) {
        trying = false;
        inTimeRunNeeded = InTimeRun;
    }
    const auto slowCount = std::count(slowFrames.begin(), slowFrames.end(), true);
    if (framesSinceStep >= Window && slowCount >= SlowInWindow && step + 1 < Steps.size()) {
        if (trying) inTimeRunNeeded = std::min(inTimeRunNeeded * 2, InTimeRunLimit);
        StepTo(step + 1, false);
    } else if (inTimeRun >= inTimeRunNeeded && step > 0) {
        StepTo(step - 1, true);
    }
}

void RenderScale::StepTo(std::size_t next, bool up) {
    step = next;
    trying = up;
    framesSinceStep = 0;
    inTimeRun = 0;
    slowFrames.fill(false);
}

}  // namespace engine
