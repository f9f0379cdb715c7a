/*
 * Runs a burst emitter once a frame: an armed burst goes out, the particles move and age, the
 * cycle clock advances, and then playback may end. Emitting stops with the last cycle, while
 * playing lasts until the particles are gone too.
 */
#include "engine/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {

void ParticleSystem::Play() {
    playing = true;
    if (emitting) return;
    emitting = true;
    // A finished cycle leaves the time at the duration; rewinding to 0 also arms the burst.
    if (time >= duration) SetTime(0.0f);
}

void ParticleSystem::Stop() {
    playing = false;
    emitting = false;
    SetTime(0.0f);
}

void ParticleSystem::SetTime(float seconds) {
    // A negative duration counts as 0, which keeps the clamp's bounds in order.
    time = Mathf::Clamp(seconds, 0.0f, std::max(duration, 0.0f));
    if (time <= 0.0f) burstArmed = true;
}

void ParticleSystem::Awake() {
    particles.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
    // Xorshift turns a state of 0 into 0 for good, so a seed of 0 becomes 1.
    rngState = randomSeed != 0 ? randomSeed : 1;
    if (playOnAwake) Play();
}

void ParticleSystem::LateUpdate() {
    const float deltaTime = GetTime().DeltaTime();
    // A burst is emitted at the start of the frame's time step and flies for the whole of it.
    if (emitting && burstArmed) {
        burstArmed = false;
        Emit(burstCount);
    }
    Simulate(deltaTime);
    if (emitting) {
        time += deltaTime;
        if (time >= duration) EndCycle();
    }
    if (!emitting && particles.empty()) playing = false;
    if (playing) GetWorld().RequestFrame();
}

void ParticleSystem::EndCycle() {
    if (loop && duration > 0.0f) {
        // Keeps the overshoot: with a duration of 1, a time of 1.25 wraps to 0.25. A step spanning
        // several cycles still arms a single burst.
        time = std::fmod(time, duration);
        burstArmed = true;
    } else {
        time = duration;
        emitting = false;
    }
}

void ParticleSystem::Emit(int count) {
    // With 190 of 200 particles alive, a burst of 30 emits 10.
    const int room = std::max(maxParticles, 0) - static_cast<int>(particles.size());
    for (int i = 0; i < std::min(count, room); ++i) {
        // The random value is centred on the direction: 90 with a spread of 60 gives angles from
        // 60 up to 120.
        const float angle = (directionAngle + (Random01() - 0.5f) * spreadAngle) * Mathf::Deg2Rad;
        const float speed = Mathf::LerpUnclamped(startSpeedMin, startSpeedMax, Random01());
        particles.push_back({.position = {},
                             .velocity = {std::cos(angle) * speed, std::sin(angle) * speed},
                             .age = 0.0f,
                             .lifetime = startLifetime,
                             .size = startSize,
                             .color = startColor});
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    for (Particle& p : particles) {
        p.age += deltaTime;
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
        // A lifetime of 0 counts as over, which avoids the division; the particle is erased below.
        const float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
        p.size = Mathf::Lerp(startSize, endSize, t);
        p.color = Color::Lerp(startColor, endColor, t);
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

// xorshift32: small, fast and the same on every platform.
float ParticleSystem::Random01() {
    rngState ^= rngState << 13;
    rngState ^= rngState >> 17;
    rngState ^= rngState << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(rngState >> 8) / static_cast<float>(1u << 24);
}

}  // namespace engine
