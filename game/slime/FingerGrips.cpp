/*
 * Tracks the fingers on the slime, turning touch points into press depth, speed and pull. Touch
 * just records a point and marks the finger seen; Advance then does the work once a frame, so a
 * frame's touches must come in before it. A finger starts as a press and turns into a pull once it
 * has rested and then wanders; the pull lasts until the finger is removed.
 */
#include "game/slime/FingerGrips.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

namespace {

Vector3 Across(Vector3 v) { return {v.x, v.y, 0.0f}; }

}  // namespace

void FingerGrips::Touch(int finger, Vector3 point, float pressure) {
    std::size_t i = 0;
    while (i < count && contacts[i].Finger != finger) ++i;
    if (i == count) {
        if (count == contacts.size()) return;
        ++count;
        contacts[i] = {.Finger = finger};
        grips[i] = {};
        grips[i].previous = grips[i].anchor = point;
    }
    contacts[i].Pressure = std::clamp(pressure, 0.0f, 1.0f);
    grips[i].point = point;
    grips[i].seen = true;
    grips[i].unseenSeconds = 0.0f;
}

void FingerGrips::Release(int finger) {
    for (std::size_t i = 0; i < count; ++i)
        if (contacts[i].Finger == finger) return Remove(i);
}

bool FingerGrips::IsPulling(int finger) const {
    for (const FingerContact& contact : Contacts())
        if (contact.Finger == finger) return contact.Pulling;
    return false;
}

void FingerGrips::Advance(float dt, const Slime& slime) {
    // Runs backwards because Remove fills the gap with the last entry, which by then has had its
    // step.
    for (std::size_t i = count; i-- > 0;) {
        if (grips[i].seen) {
            AdvanceOne(i, dt, slime);
        } else if ((grips[i].unseenSeconds += dt) > LostSeconds) {
            Remove(i);
        }
    }
}

void FingerGrips::AdvanceOne(std::size_t i, float dt, const Slime& slime) {
    FingerGrip& grip = grips[i];
    FingerContact& contact = contacts[i];
    grip.seen = false;
    grip.velocity = dt > 0.0f ? Across(grip.point - grip.previous) / dt : Vector3::Zero();
    grip.previous = grip.point;
    contact.Speed = grip.velocity.Magnitude();

    // A finger that stood still long enough and then moves has grabbed the surface where it stood.
    const bool wandered = Across(grip.point - grip.anchor).Magnitude() > StillDistance;
    if (!contact.Pulling && wandered) {
        if (slime.pullLimit > 0.0f && grip.stillSeconds >= slime.grabSeconds) {
            contact.Pulling = true;
        } else {
            // The rest was too short, or the slime cannot be pulled: the anchor follows the finger
            // and stillness is counted from zero again.
            grip.anchor = grip.point;
            grip.stillSeconds = 0.0f;
        }
    } else if (!contact.Pulling) {
        grip.stillSeconds += dt;
    }
    if (contact.Pulling) {
        const Vector3 reach = Across(grip.point - grip.anchor);
        const float length = reach.Magnitude();
        // Past the limit the pull keeps its direction but is cut to length: a reach of 2 with a
        // limit of 0.5 is scaled by 0.25.
        grip.pull = length > slime.pullLimit ? reach * (slime.pullLimit / length) : reach;
        contact.Stretch = slime.pullLimit > 0.0f ? std::min(length / slime.pullLimit, 1.0f) : 0.0f;
    }

    // The press eases towards its depth (none while the finger pulls) and holds it while the finger stays.
    const float target = contact.Pulling ? 0.0f : slime.pressDepth * (0.5f + contact.Pressure);
    // Exponential easing closes the same share of the gap however the time is split into frames:
    // about 63% after pressSeconds. Zero seconds jumps straight to the target.
    const float eased = slime.pressSeconds > 0.0f ? 1.0f - std::exp(-dt / slime.pressSeconds) : 1.0f;
    contact.PressDepth += (target - contact.PressDepth) * eased;
}

void FingerGrips::Remove(std::size_t i) {
    --count;
    contacts[i] = contacts[count];
    grips[i] = grips[count];
}
