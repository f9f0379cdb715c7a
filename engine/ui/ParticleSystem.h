#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

namespace engine {

// One live particle, in the local units of its system's element with the origin at the element's pivot.
struct Particle {
    Vector2 position;
    Vector2 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.0f;
    Color color;
};

// A burst of particles drawn on a canvas: each cycle of `duration` seconds begins with `burstCount`
// particles flying out from the pivot, which fall with gravity, shrink or grow and change colour over their
// lifetime. Playback time runs in scaled game time after the frame's updates, so a Play from an Update
// shows its burst in the same frame. Random values come from `randomSeed`, so a run is repeatable.
class ParticleSystem : public Graphic {
public:
    ParticleSystem() { raycastTarget = false; }

    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    int burstCount = 30;
    int maxParticles = 200;
    float startLifetime = 1.0f;
    float startSpeedMin = 200.0f;
    float startSpeedMax = 400.0f;
    // Degrees counter-clockwise from +x, and the width of the fan around it.
    float directionAngle = 90.0f;
    float spreadAngle = 360.0f;
    float startSize = 24.0f;
    float endSize = 0.0f;
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    Vector2 gravity{0.0f, -600.0f};
    std::uint32_t randomSeed = 1;

    // Starts playing; a system in the middle of a cycle goes on with it, one whose cycle ended starts a new one.
    void Play();
    // Stops emitting and rewinds; particles already out live on.
    void Stop();
    void Clear() { particles.clear(); }
    // From Play until Stop, or until a cycle that does not loop has ended and its last particle has died.
    bool IsPlaying() const { return playing; }

    // Playback time within the cycle. Setting it to 0 arms the cycle's burst again.
    float Time() const { return time; }
    void SetTime(float seconds);

    std::span<const Particle> Particles() const { return particles; }
    GraphicKind Kind() const override { return GraphicKind::Particles; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Emit(int count);
    void EndCycle();
    void Simulate(float deltaTime);
    float Random01();

    std::vector<Particle> particles;
    float time = 0.0f;
    std::uint32_t rngState = 1;
    bool playing = false;
    bool emitting = false;
    bool burstArmed = true;
};

}  // namespace engine
