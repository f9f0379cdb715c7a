#pragma once

#include <cstdint>

#include "engine/ui/AnimationClip.h"

namespace engine {

class GameObject;

// Plays one clip on one object: advances its time, writes the pose and calls the events passed on the way.
// The animator and the legacy animation component both play through it.
class ClipPlayer {
public:
    void Start(AnimationClipRef newClip);
    void Stop() { playing = false; }
    bool IsPlaying() const { return playing; }
    const AnimationClipRef& Clip() const { return clip; }
    float Time() const { return time; }

    // Moves the time on by `deltaTime`, writes the pose for it, then calls the events passed. A clip that
    // does not loop stops at its end, after writing its last pose and calling its last events.
    void Advance(GameObject& target, float deltaTime);
    // Writes the pose for the current time without moving on or calling events.
    void Pose(GameObject& target) const;

private:
    static void WritePose(GameObject& target, const AnimationClip& playingClip, float at);
    static void CallEvents(GameObject& target, const AnimationClip& playingClip, float from, float to,
                           bool includeFrom);

    AnimationClipRef clip;
    float time = 0.0f;
    bool playing = false;
    // The first advance after a start also calls the events at time 0.
    bool fresh = false;
    std::uint64_t generation = 0;
};

}  // namespace engine
