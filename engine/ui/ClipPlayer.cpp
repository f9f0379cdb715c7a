/*
 * Moves a clip's time forward, writes the curves' values to the target's objects and calls the
 * events passed on the way. Start resets the time and marks the playback as fresh; Pose writes the
 * current pose without moving time or calling events; Advance does both, splitting a looping
 * clip's step at each wrap. Event handlers may start another clip in the middle of an advance,
 * which a generation counter, raised by every start, makes visible.
 */
#include "engine/ui/ClipPlayer.h"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/ui/AnimationEventReceiver.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// A clip shorter than a frame would otherwise call its events without end in one long frame.
constexpr int MaxLoopsPerAdvance = 64;

// Follows one child name per step: "Panel/Icon" goes to the child "Panel", then to its child
// "Icon". An empty path returns the root itself, and a name that is not found gives null, so the
// caller skips that binding. Of several children with the same name the last is taken.
Transform* FindByPath(GameObject& root, std::string_view path) {
    Transform* current = &root.GetTransform();
    while (current && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        Transform* next = nullptr;
        for (Transform* child : current->Children())
            if (child->GetGameObject().Name() == name) next = child;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current;
}

void Write(Transform& target, AnimatedProperty property, float value) {
    // Starts from the current scale so that a curve for one axis leaves the other two as they are.
    Vector3 scale = target.LocalScale();
    switch (property) {
        case AnimatedProperty::LocalScaleX:
            scale.x = value;
            break;
        case AnimatedProperty::LocalScaleY:
            scale.y = value;
            break;
        case AnimatedProperty::LocalScaleZ:
            scale.z = value;
            break;
        case AnimatedProperty::LocalScale:
            scale = {value, value, value};
            break;
        case AnimatedProperty::AnchoredPositionX:
        case AnimatedProperty::AnchoredPositionY:
            if (auto* rect = dynamic_cast<RectTransform*>(&target)) {
                (property == AnimatedProperty::AnchoredPositionX ? rect->anchoredPosition.x
                                                                 : rect->anchoredPosition.y) = value;
            }
            return;
        case AnimatedProperty::ColorR:
        case AnimatedProperty::ColorG:
        case AnimatedProperty::ColorB:
        case AnimatedProperty::ColorA:
            if (auto* graphic = target.GetGameObject().GetComponent<Graphic>()) {
                Color& c = graphic->color;
                (property == AnimatedProperty::ColorR   ? c.r
                 : property == AnimatedProperty::ColorG ? c.g
                 : property == AnimatedProperty::ColorB ? c.b
                                                        : c.a) = value;
            }
            return;
    }
    target.SetLocalScale(scale);
}

void Send(GameObject& target, std::string_view functionName) {
    bool handled = false;
    // Index loop: a handler may add components.
    for (std::size_t i = 0; i < target.Components().size(); ++i)
        if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(target.Components()[i].get()))
            handled = receiver->OnAnimationEvent(functionName) || handled;
    if (!handled) {
        Log::Warning("Animation event '" + std::string(functionName) + "' on '" + target.Name() + "' has no receiver.");
    }
}

}  // namespace

void ClipPlayer::Start(AnimationClipRef newClip) {
    clip = std::move(newClip);
    time = 0.0f;
    playing = clip != nullptr;
    fresh = true;
    // Tells a running Advance that a handler started a clip, even when it is the same clip again.
    ++generation;
}

void ClipPlayer::Advance(GameObject& target, float deltaTime) {
    if (!playing) return;
    // Kept alive and compared afterwards: an event handler may start another clip on this player.
    const AnimationClipRef playingClip = clip;
    const std::uint64_t started = generation;
    const float length = playingClip->Length();
    float from = time;
    float to = time + deltaTime;
    // An event at the very start lies on the edge of the first step, so it is included once, on
    // the first advance after a start.
    bool includeFrom = fresh;
    fresh = false;

    if (playingClip->loop && length > 0.0f) {
        // For a clip of length 1 at time 0.9, a step of 1.3 gives 2.2. The first pass calls the
        // events after 0.9 up to 1, the second those from 0 to 1, and 0.2 is left for the code
        // below the loop.
        for (int wraps = 0; to >= length && wraps < MaxLoopsPerAdvance; ++wraps) {
            CallEvents(target, *playingClip, from, length, includeFrom);
            // A handler started another clip, whose time and pose must not be overwritten by the
            // rest of this step.
            if (generation != started) return;
            from = 0.0f;
            to -= length;
            includeFrom = true;
        }
        // Changes the value only when the loop stopped at its limit: the whole rounds still left
        // are then dropped without calling their events.
        time = std::fmod(to, length);
        WritePose(target, *playingClip, time);
        CallEvents(target, *playingClip, from, time, includeFrom);
        return;
    }
    // Also reached by a looping clip of length 0, which shows its pose, calls its events and
    // stops.
    const bool ends = to >= length;
    // Time and pose are set before the events are called, so that a handler that starts another
    // clip has the last word.
    time = ends ? length : to;
    WritePose(target, *playingClip, time);
    CallEvents(target, *playingClip, from, time, includeFrom);
    // If a handler started a clip, the playing flag now belongs to that one and stays set.
    if (ends && generation == started) playing = false;
}

void ClipPlayer::Pose(GameObject& target) const {
    if (clip) WritePose(target, *clip, time);
}

void ClipPlayer::WritePose(GameObject& target, const AnimationClip& playingClip, float at) {
    for (const AnimationBinding& binding : playingClip.curves)
        if (Transform* animated = FindByPath(target, binding.path))
            Write(*animated, binding.property, binding.curve.Evaluate(at));
}

void ClipPlayer::CallEvents(GameObject& target, const AnimationClip& playingClip, float from, float to,
                            bool includeFrom) {
    for (const AnimationEvent& event : playingClip.events)
        if ((event.time > from || (includeFrom && event.time >= from)) && event.time <= to)
            Send(target, event.functionName);
}

}  // namespace engine
