#include "game/slime/MeshDeformer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/math/FastAcos.h"
#include "engine/math/Float4.h"
#include "engine/portable/BitCast.h"
#include "engine/scene/EngineError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "game/flow/GameController.h"
#include "game/slime/MaterialsController.h"

using engine::Float4;
using engine::Vector3;

namespace {

constexpr std::size_t PaddedCount(std::size_t count) { return (count + 3) / 4 * 4; }

float AllBits() { return engine::BitCast<float>(~std::uint32_t{0}); }

Float4 Clamp01(Float4 value) { return Min(Max(value, Float4::Zero()), Float4::Broadcast(1.0f)); }

using UserSlimeChannel = GameEventsSystem<UserSlimeKey, Slime>;

// A frame's spring update as equal steps, each short enough to be stable.
struct SpringSteps {
    int count = 1;
    float length = 0.0f;
};

// Semi-implicit Euler on these springs stays bounded while the damping factor (1 - damping * h) stays positive
// and the spring's angular frequency (the square root of springForce, in scaled units) times h stays below 2.
// Frames longer than a quarter of the shorter limit are split; shorter ones, every 60 Hz frame of the shipped
// slimes, stay one step of the whole frame. Half the limit would be stable too, but steps that near it and
// changing from frame to frame pump energy into a lightly damped spring faster than its damping drains it. Past
// MaxSubsteps the steps keep their stable length and the springs fall behind the clock for that frame rather than blow
// up.
constexpr int MaxSubsteps = 64;
constexpr float StabilityMargin = 0.25f;

SpringSteps PlanSpringSteps(float dt, const Slime& slime) {
    float stable = slime.damping > 0.0f ? 1.0f / slime.damping : INFINITY;
    if (slime.springForce > 0.0f) stable = std::min(stable, 2.0f / std::sqrt(slime.springForce));
    stable *= StabilityMargin;
    if (!(dt > stable)) return {1, dt};
    const float needed = std::ceil(dt / stable);
    if (needed > static_cast<float>(MaxSubsteps)) return {MaxSubsteps, stable};
    const int count = static_cast<int>(needed);
    return {count, dt / static_cast<float>(count)};
}

}  // namespace

void MeshDeformer::VertexLanes::Assign(std::size_t count, const Vector3* values, std::size_t valueCount) {
    x.assign(count, 0.0f);
    y.assign(count, 0.0f);
    z.assign(count, 0.0f);
    for (std::size_t i = 0; i < valueCount; ++i) {
        x[i] = values[i].x;
        y[i] = values[i].y;
        z[i] = values[i].z;
    }
}

void MeshDeformer::Awake() {
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    if (!filter) throw engine::EngineError("MeshDeformer needs a MeshFilter on its object.");
    deformingMesh = &filter->GetMesh();
    const std::span<const Vector3> rest = deformingMesh->Vertices();
    vertexCount = rest.size();
    const std::size_t padded = PaddedCount(vertexCount);
    originalVertices.Assign(padded, rest.data(), vertexCount);
    minMeshBound = deformingMesh->GetBounds().Min();
    maxMeshBound = deformingMesh->GetBounds().Max();
    displacedVertices = originalVertices;
    vertexVelocities.Assign(padded, nullptr, 0);
    restPositions.assign(rest.begin(), rest.end());
    if (deformingMesh->Normals().size() != vertexCount) deformingMesh->RecalculateNormals();
    restNormals.assign(deformingMesh->Normals().begin(), deformingMesh->Normals().end());
    rimVertices.clear();
    for (std::size_t i = 0; i < vertexCount; ++i)
        if (IsCornerVertex(rest[i])) rimVertices.push_back(static_cast<std::uint32_t>(i));

    UserSlimeChannel::Instance().Subscribe<&MeshDeformer::OnUserSlimeSettingsChanged>(
        UserSlimeKey::UpdatedUserSlimeSettings, this);
    // The controller lives and goes with this scene, as the deformer does; only the bus outlives them.
    if (materialsController) materialsController->OnMaterialChanged.Add<&MeshDeformer::OnMaterialChanged>(this);
}

void MeshDeformer::OnDestroy() {
    UserSlimeChannel::Instance().UnSubscribe<&MeshDeformer::OnUserSlimeSettingsChanged>(
        UserSlimeKey::UpdatedUserSlimeSettings, this);
}

void MeshDeformer::OnUserSlimeSettingsChanged(const Slime& slime) { currentSlime = slime; }

void MeshDeformer::OnMaterialChanged(const std::string& newSlimeId) {
    currentSlime = GameController::GetSlimeDataWithId(newSlimeId)->slime;
    ResetVertices();
}

bool MeshDeformer::IsCornerVertex(Vector3 vertex) const {
    return vertex.x <= minMeshBound.x || vertex.y <= minMeshBound.y || vertex.x >= maxMeshBound.x ||
           vertex.y >= maxMeshBound.y;
}

void MeshDeformer::WarnOnce(bool& warned, const char* message) {
    if (warned) return;
    warned = true;
    engine::Log::Warning(message);
}

bool MeshDeformer::HasValidScale() {
    if (uniformScale != 0.0f && std::isfinite(uniformScale)) return true;
    WarnOnce(warnedScale, "MeshDeformer: the object's x scale is zero or not finite; the slime is left as it is.");
    return false;
}

bool MeshDeformer::HasValidSprings() {
    const Slime& P = currentSlime;
    // Negative stiffness or damping feeds energy in, and the mesh runs off to infinity however short the steps.
    const bool usable = std::isfinite(P.springForce) && P.springForce >= 0.0f && std::isfinite(P.damping) &&
                        P.damping >= 0.0f && std::isfinite(P.force) && std::isfinite(P.bumpiness) &&
                        std::isfinite(P.minSlimeSpeed) && std::isfinite(P.maxSlimeSpeed);
    if (!usable)
        WarnOnce(warnedSprings,
                 "MeshDeformer: a slime parameter is negative or not finite; the slime is left as it is.");
    return usable;
}

// One push's values, the same for every vertex, in all four lanes.
struct MeshDeformer::Push {
    Float4 pointX, pointY, pointZ;
    // The finger's direction, normalized; all bits set in `directed` when it has one.
    Float4 unitX, unitY, unitZ, directed;
    // All bits set when vertices go along the finger's direction rather than away from the touch point.
    Float4 useDirection;
    Float4 scale, radius, inverseRadius, speed, force, bumpiness, deltaTime;
};

void MeshDeformer::AddDeformingForce(Vector3 point, Vector3 inputDirection) {
    if (!deformingMesh || currentSlime == Slime{}) return;  // no slime applied yet
    const Slime& P = currentSlime;
    const float R = P.maxDistanceBetweenVertexes;
    if (!(R > 0.0f)) {
        WarnOnce(warnedRadius, "MeshDeformer: maxDistanceBetweenVertexes is not above zero; touches are ignored.");
        return;
    }
    if (!HasValidScale() || !HasValidSprings()) return;

    pushedSinceStep = true;
    resting = false;

    // The finger's movement, turned into the mesh's own axes as it is: a mirrored x would put the dent behind
    // the finger on our unrotated mesh.
    const Vector3 slimeDirection = GetTransform().InverseTransformDirection(inputDirection);
    float speed = slimeDirection.Magnitude();
    if (speed < P.minSlimeSpeed) {
        speed = P.minSlimeSpeed;
    } else if (speed > P.maxSlimeSpeed) {
        speed = P.maxSlimeSpeed;
    }
    const Vector3 localPoint = GetTransform().InverseTransformPoint(point);
    const Vector3 unit = slimeDirection.Normalized();
    const auto lanes = Float4::Broadcast;
    ApplyPush({.pointX = lanes(localPoint.x),
               .pointY = lanes(localPoint.y),
               .pointZ = lanes(localPoint.z),
               .unitX = lanes(unit.x),
               .unitY = lanes(unit.y),
               .unitZ = lanes(unit.z),
               .directed = lanes(unit != Vector3::Zero() ? AllBits() : 0.0f),
               .useDirection = lanes(P.useDirection ? AllBits() : 0.0f),
               .scale = lanes(uniformScale),
               .radius = lanes(R),
               .inverseRadius = lanes(1.0f / R),
               .speed = lanes(speed),
               .force = lanes(P.force),
               .bumpiness = lanes(P.bumpiness),
               .deltaTime = lanes(GetTime().DeltaTime())});
}

void MeshDeformer::ApplyPush(Push push) {
    const Float4 epsilon = Float4::Broadcast(engine::Mathf::NormalizeEpsilon), one = Float4::Broadcast(1.0f),
                 degrees = Float4::Broadcast(engine::Mathf::Rad2Deg), halfTurn = Float4::Broadcast(180.0f),
                 perHalfTurn = Float4::Broadcast(1.0f / 180.0f);
    const std::size_t padded = displacedVertices.x.size();
    for (std::size_t i = 0; i < padded; i += 4) {
        const Float4 dx = Float4::Load(&displacedVertices.x[i]), dy = Float4::Load(&displacedVertices.y[i]),
                     dz = Float4::Load(&displacedVertices.z[i]);
        const Float4 toX = (dx - push.pointX) * push.scale, toY = (dy - push.pointY) * push.scale,
                     toZ = (dz - push.pointZ) * push.scale;
        const Float4 distance = Sqrt(toX * toX + toY * toY + toZ * toZ);
        const Float4 hasLength = distance > epsilon;
        const Float4 inverseDistance = one / distance;
        // Both directions are unit length where they have a length, so the cosine is their dot product; the
        // angle involving a zero direction is 0.
        const Float4 cosine =
            Max(Min((toX * push.unitX + toY * push.unitY + toZ * push.unitZ) * inverseDistance, one), -one);
        const Float4 angle = KeepWhere(hasLength & push.directed, FastAcos(cosine) * degrees);
        const Float4 distanceFactor = Clamp01((push.radius - distance) * push.inverseRadius);
        const Float4 sx = dx - Float4::Load(&originalVertices.x[i]), sy = dy - Float4::Load(&originalVertices.y[i]),
                     sz = dz - Float4::Load(&originalVertices.z[i]);
        const Float4 stretchFactor = Clamp01((push.radius - Sqrt(sx * sx + sy * sy + sz * sz)) * push.inverseRadius);
        const Float4 impulse =
            push.deltaTime *
            (push.speed * (((halfTurn - angle) * perHalfTurn) * (distanceFactor * (stretchFactor * push.force))));
        const Float4 pushX = Select(push.useDirection, push.unitX, KeepWhere(hasLength, toX * inverseDistance)),
                     pushY = Select(push.useDirection, push.unitY, KeepWhere(hasLength, toY * inverseDistance));
        (Float4::Load(&vertexVelocities.x[i]) + pushX * impulse).Store(&vertexVelocities.x[i]);
        (Float4::Load(&vertexVelocities.y[i]) + pushY * impulse).Store(&vertexVelocities.y[i]);
        (Float4::Load(&vertexVelocities.z[i]) + push.bumpiness * impulse).Store(&vertexVelocities.z[i]);
    }
}

void MeshDeformer::Update() { FrameStep(); }

void MeshDeformer::FrameStep() {
    if (!deformingMesh) return;
    // Read even at rest: the next push is measured in it.
    uniformScale = GetTransform().LocalScale().x;
    if (resting) return;
    const bool pushed = std::exchange(pushedSinceStep, false);
    if (!HasValidScale() || !HasValidSprings()) return;
    const Settling settling = UpdateVerticesIntoMesh(GetTime().DeltaTime());
    if (!pushed && settling.largestStretch < RestDistance &&
        settling.largestSpeed < RestSpeed * std::fabs(uniformScale)) {
        ShowRest();
        return;
    }
    deformingMesh->RecalculateNormals();
    GetWorld().RequestFrame();
}

void MeshDeformer::ShowRest() {
    displacedVertices = originalVertices;
    std::fill(vertexVelocities.x.begin(), vertexVelocities.x.end(), 0.0f);
    std::fill(vertexVelocities.y.begin(), vertexVelocities.y.end(), 0.0f);
    std::fill(vertexVelocities.z.begin(), vertexVelocities.z.end(), 0.0f);
    deformingMesh->SetVertices(restPositions);
    deformingMesh->SetNormals(restNormals);
    pushedSinceStep = false;
    resting = true;
}

MeshDeformer::Settling MeshDeformer::UpdateVerticesIntoMesh(float frameTime) {
    const SpringSteps steps = PlanSpringSteps(frameTime, currentSlime);
    const float dt = steps.length;
    const Float4 s = Float4::Broadcast(uniformScale), k = Float4::Broadcast(currentSlime.springForce),
                 deltaTime = Float4::Broadcast(dt), damping = Float4::Broadcast(1.0f - currentSlime.damping * dt),
                 step = Float4::Broadcast(dt / uniformScale);
    // Velocity first, then position (semi-implicit Euler); the spring acts in scaled units. Each group of four
    // takes all of the frame's steps while it is in registers. The largest stretch and speed on any axis tell
    // whether the slime has come to rest.
    Float4 largestStretch = Float4::Zero(), largestSpeed = Float4::Zero();
    const auto spring = [&](const float* o, float* d, float* v) {
        const Float4 rest = Float4::Load(o);
        Float4 position = Float4::Load(d), velocity = Float4::Load(v);
        for (int n = 0; n < steps.count; ++n) {
            velocity = (velocity - (position - rest) * s * k * deltaTime) * damping;
            position = position + velocity * step;
        }
        velocity.Store(v);
        position.Store(d);
        largestStretch = Max(largestStretch, Abs(position - rest));
        largestSpeed = Max(largestSpeed, Abs(velocity));
        return position;
    };
    const float *ox = originalVertices.x.data(), *oy = originalVertices.y.data(), *oz = originalVertices.z.data();
    float *dx = displacedVertices.x.data(), *dy = displacedVertices.y.data(), *dz = displacedVertices.z.data();
    float *vx = vertexVelocities.x.data(), *vy = vertexVelocities.y.data(), *vz = vertexVelocities.z.data();
    Vector3* const out = deformingMesh->VerticesForWriting().data();
    const std::size_t padded = displacedVertices.x.size(), count = vertexCount;
    for (std::size_t i = 0; i < padded; i += 4) {
        const Float4 x = spring(ox + i, dx + i, vx + i), y = spring(oy + i, dy + i, vy + i),
                     z = spring(oz + i, dz + i, vz + i);
        if (i < count) StorePacked3(x, y, z, &out[i].x, std::min<std::size_t>(4, count - i));
    }
    // Rim vertices were stepped like the rest to keep the loop free of branches and masks; put them back, still.
    // Their velocities only ever feed their own positions, so clearing them shows nowhere, and a rim that took a
    // push settles with the next frame's step.
    for (const std::uint32_t rim : rimVertices) {
        dx[rim] = ox[rim];
        dy[rim] = oy[rim];
        dz[rim] = oz[rim];
        vx[rim] = vy[rim] = vz[rim] = 0.0f;
        out[rim] = {ox[rim], oy[rim], oz[rim]};
    }
    return {.largestStretch = HorizontalMax(largestStretch), .largestSpeed = HorizontalMax(largestSpeed)};
}

void MeshDeformer::ResetVertices() {
    if (deformingMesh) ShowRest();
}

float MeshDeformer::MaxDisplacement() const {
    float largest = 0.0f;
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const Vector3 stretch{displacedVertices.x[i] - originalVertices.x[i],
                              displacedVertices.y[i] - originalVertices.y[i],
                              displacedVertices.z[i] - originalVertices.z[i]};
        largest = std::max(largest, stretch.Magnitude());
    }
    return largest;
}
