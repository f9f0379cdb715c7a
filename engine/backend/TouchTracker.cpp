/*
 * Keeps one slot per finger id and turns the events of a frame into touches. Press, Move, Release
 * and CancelAll only record state in the slots; Flush, called once a frame after them, picks each
 * live slot's phase, queues its touch and clears the per-frame flags. A slot is freed only when
 * Flush has reported its end, so a released contact keeps its id until then. For the mouse, Flush
 * also fills frames without an event from the last movement.
 */
#include "engine/backend/TouchTracker.h"

#include <algorithm>

namespace engine {

void TouchTracker::Press(Source source, Vector2 position, float pressure) {
    if (Find(source)) return;
    // The mouse has finger 0 or nothing: a press while a touch holds it is not a second finger.
    const std::size_t last = source == Mouse ? 1 : contacts.size();
    // The lowest free slot wins and its index becomes the finger id. With no slot free the press
    // is dropped, and the source's later moves and release find nothing.
    for (std::size_t id = 0; id < last; ++id) {
        Contact& contact = contacts[id];
        if (contact.live) continue;
        contact = Contact{};
        contact.source = source;
        contact.position = contact.reported = contact.eventPosition = position;
        contact.pressure = Reading(source, pressure);
        contact.live = contact.began = true;
        return;
    }
}

void TouchTracker::Move(Source source, Vector2 position, float pressure) {
    Contact* contact = Find(source);
    if (!contact) return;
    contact->position = position;
    contact->pressure = Reading(source, pressure);
    contact->moved = true;
}

Vector2 TouchTracker::HeldMousePosition(Contact& contact) {
    if (contact.moved) {
        // Events at 100 and, three frames later, at 106 give frames = 3, a step of 2 and
        // holdFrames = 2: this frame reports 106, the next two 108 and 110, and then it stays at
        // 110.
        const int frames = contact.framesSinceEvent + 1;
        contact.heldStep = (contact.position - contact.eventPosition) / static_cast<float>(frames);
        // The frame the event arrived in is not one to fill.
        contact.holdFrames = frames - 1;
        contact.eventPosition = contact.position;
        contact.framesSinceEvent = 0;
        contact.moved = false;
        return contact.position;
    }
    ++contact.framesSinceEvent;
    if (contact.framesSinceEvent > contact.holdFrames) return contact.reported;
    return contact.eventPosition + contact.heldStep * static_cast<float>(contact.framesSinceEvent);
}

float TouchTracker::Reading(Source source, float reported) {
    if (source == Mouse) return Touch::NominalPressure;
    // Only the filled part is searched: unused entries hold 0 and would match a device numbered 0.
    const auto known = devicesWithPressure.begin() + static_cast<std::ptrdiff_t>(devicesWithPressureCount);
    bool trusted = std::find(devicesWithPressure.begin(), known, source.device) != known;
    // With the list full, a further device keeps the nominal pressure whatever it reports.
    if (!trusted && reported > 0.0f && reported < 1.0f && devicesWithPressureCount < devicesWithPressure.size()) {
        devicesWithPressure[devicesWithPressureCount++] = source.device;
        trusted = true;
    }
    return trusted ? std::clamp(reported, 0.0f, 1.0f) : Touch::NominalPressure;
}

void TouchTracker::Release(Source source, Vector2 position) { End(source, position, TouchPhase::Ended); }

void TouchTracker::CancelAll() {
    for (Contact& contact : contacts) {
        // A contact already ending keeps its phase, so a release just before the cancel is still
        // reported as Ended.
        if (contact.live && !contact.ending) End(contact.source, contact.position, TouchPhase::Canceled);
    }
}

void TouchTracker::End(Source source, Vector2 position, TouchPhase phase) {
    Contact* contact = Find(source);
    if (!contact) return;
    contact->position = position;
    contact->ending = true;
    contact->endPhase = phase;
}

template <typename Self>
auto* TouchTracker::FindIn(Self& self, Source source) {
    for (auto& contact : self.contacts) {
        // A contact whose end is pending no longer listens to its source, which may already press again.
        if (contact.live && !contact.ending && contact.source == source) return &contact;
    }
    // Both returns must deduce the same pointer type, const or not as self is, which a bare
    // nullptr would not.
    return static_cast<decltype(&self.contacts[0])>(nullptr);
}

TouchTracker::Contact* TouchTracker::Find(Source source) { return FindIn(*this, source); }

const TouchTracker::Contact* TouchTracker::Find(Source source) const { return FindIn(*this, source); }

void TouchTracker::Flush(Input& input) {
    for (std::size_t id = 0; id < contacts.size(); ++id) {
        Contact& contact = contacts[id];
        if (!contact.live) continue;
        Touch touch;
        touch.fingerId = static_cast<int>(id);
        touch.position = contact.position;
        touch.deltaPosition = contact.position - contact.reported;
        touch.pressure = contact.pressure;
        if (contact.began) {
            // Began is reported where the finger is now; an end in the same frame waits for the next one.
            touch.phase = TouchPhase::Began;
            touch.deltaPosition = Vector2::Zero();
            contact.began = false;
            // The hold measures from here, so movement within the press frame counts towards
            // neither a step nor a delta.
            contact.eventPosition = contact.position;
            contact.moved = false;
        } else if (contact.ending) {
            touch.phase = contact.endPhase;
            contact.live = false;
        } else {
            if (contact.source == Mouse) touch.position = HeldMousePosition(contact);
            touch.deltaPosition = touch.position - contact.reported;
            touch.phase = touch.deltaPosition == Vector2::Zero() ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        contact.reported = touch.position;
        input.QueueTouch(touch);
    }
}

}  // namespace engine
