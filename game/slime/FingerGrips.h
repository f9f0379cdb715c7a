#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "engine/input/Input.h"
#include "engine/math/Vector3.h"
#include "game/catalogue/Slime.h"
#include "game/slime/FingerContact.h"

// A finger on the slime as the body follows it, in the slime's local units.
struct FingerGrip {
    engine::Vector3 point;
    // Where the last step saw it.
    engine::Vector3 previous;
    // The finger's movement over the slime this frame, per second.
    engine::Vector3 velocity;
    // Where the finger last stood still: the point it grabs once it moves on.
    engine::Vector3 anchor;
    // The stretch a pulling finger holds, from the anchor, within the slime's pull limit.
    engine::Vector3 pull;
    float stillSeconds = 0.0f;
    // How long no touch of this finger has come in: a frame may go by without one (a touch script's rounding).
    float unseenSeconds = 0.0f;
    bool seen = false;
};

// The fingers touching the slime: each frame's touches come in, and each frame step eases their presses, tells
// when one grabs, and lets go of those that no longer touch. Held in fixed arrays, so no frame allocates.
class FingerGrips {
public:
    // How far a finger may wander and still count as held still, in local units: a fingertip's tremble.
    static constexpr float StillDistance = 0.04f;
    // A finger not touched for this long has gone (off the slime, or over the interface) even without an end.
    static constexpr float LostSeconds = 0.1f;

    // A finger touching the slime this frame at a local point.
    void Touch(int finger, engine::Vector3 point, float pressure);
    // A finger whose touch ended lets go at once.
    void Release(int finger);
    // Fingers not touched for LostSeconds let go; the others' presses, speeds and grabs move on by dt.
    void Advance(float dt, const Slime& slime);
    void Clear() { count = 0; }
    bool IsPulling(int finger) const;

    std::span<const FingerContact> Contacts() const { return {contacts.data(), count}; }
    std::span<const FingerGrip> Grips() const { return {grips.data(), count}; }

private:
    void AdvanceOne(std::size_t i, float dt, const Slime& slime);
    void Remove(std::size_t i);

    // Side by side, one entry for each finger: the contacts are what others read, the grips what the body uses.
    std::array<FingerContact, engine::Input::MaxTouches> contacts{};
    std::array<FingerGrip, engine::Input::MaxTouches> grips{};
    std::size_t count = 0;
};
