#include "game/slime/MeshDeformer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "engine/math/FastAcos.h"
#include "engine/math/Float4.h"
#include "engine/portable/BitCast.h"
#include "engine/scene/EngineError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/catalogue/GameController.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "game/slime/MaterialsController.h"

using engine::Float4;
using engine::Vector3;

namespace {

constexpr std::size_t PaddedCount(std::size_t count) { return (count + 3) / 4 * 4; }

float AllBits() { return engine::BitCast<float>(~std::uint32_t{0}); }

Float4 Clamp01(Float4 value) { return Min(Max(value, Float4::Zero()), Float4::Broadcast(1.0f)); }

using UserSlimeChannel = GameEventsSystem<UserSlimeKey, Slime>;

// The vertices on the mesh's open edges, which the camera sees as the slime's outline: with the triangles wound
// one way, an edge a to b is open when no triangle runs b to a.
std::vector<std::uint32_t> OutlineOf(std::span<const int> triangles, std::size_t vertexCount) {
    std::vector<std::uint32_t> firstOut(vertexCount + 1, 0), ends(triangles.size());
    for (std::size_t t = 0; t < triangles.size(); ++t) ++firstOut[static_cast<std::size_t>(triangles[t]) + 1];
    for (std::size_t v = 0; v < vertexCount; ++v) firstOut[v + 1] += firstOut[v];
    std::vector<std::uint32_t> filled(firstOut.begin(), firstOut.end() - 1);
    const auto next = [&](std::size_t t) { return triangles[t - t % 3 + (t % 3 + 1) % 3]; };
    for (std::size_t t = 0; t < triangles.size(); ++t)
        ends[filled[static_cast<std::size_t>(triangles[t])]++] = static_cast<std::uint32_t>(next(t));
    std::vector<bool> onOutline(vertexCount, false);
    for (std::size_t a = 0; a < vertexCount; ++a) {
        for (std::uint32_t e = firstOut[a]; e < firstOut[a + 1]; ++e) {
            const std::uint32_t b = ends[e];
            const bool back = std::find(ends.begin() + firstOut[b], ends.begin() + firstOut[b + 1], a) !=
                              ends.begin() + firstOut[b + 1];
            if (!back) onOutline[a] = onOutline[b] = true;
        }
    }
    std::vector<std::uint32_t> outline;
    for (std::size_t v = 0; v < vertexCount; ++v)
        if (onOutline[v]) outline.push_back(static_cast<std::uint32_t>(v));
    return outline;
}

// Semi-implicit Euler on these springs stays bounded while the damping factor (1 - damping * h) stays positive
// and the spring's angular frequency (the square root of springForce, in scaled units) times h stays below 2.
// Frames longer than a quarter of the shorter limit are split; shorter ones, every 60 Hz frame of the shipped
// slimes, stay one step of the whole frame. Half the limit would be stable too, but steps that near it and
// changing from frame to frame pump energy into a lightly damped spring faster than its damping drains it. Past
// MaxSubsteps the steps keep their stable length and the springs fall behind the clock for that frame rather than blow
// up.
constexpr int MaxSubsteps = 64;
constexpr float StabilityMargin = 0.25f;

}  // namespace

MeshDeformer::SpringSteps MeshDeformer::PlanSpringSteps(float dt, const Slime& slime) {
    float stable = slime.damping > 0.0f ? 1.0f / slime.damping : INFINITY;
    if (slime.springForce > 0.0f) stable = std::min(stable, 2.0f / std::sqrt(slime.springForce));
    stable *= StabilityMargin;
    if (!(dt > stable)) return {.count = 1, .length = dt};
    const float needed = std::ceil(dt / stable);
    if (needed > static_cast<float>(MaxSubsteps)) return {.count = MaxSubsteps, .length = stable};
    const int count = static_cast<int>(needed);
    return {.count = count, .length = dt / static_cast<float>(count)};
}

MeshDeformer::Lanes MeshDeformer::VertexLanes::Load(std::size_t i) const {
    return {Float4::Load(&x[i]), Float4::Load(&y[i]), Float4::Load(&z[i])};
}

void MeshDeformer::VertexLanes::Store(std::size_t i, const Lanes& lanes) {
    lanes.x.Store(&x[i]);
    lanes.y.Store(&y[i]);
    lanes.z.Store(&z[i]);
}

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
    // The padding beyond the last vertex sits at the origin; its bounds only ever widen the last tile.
    restTiles.assign((padded + TileVertices - 1) / TileVertices, {});
    for (std::size_t t = 0; t < restTiles.size(); ++t) {
        const std::size_t begin = t * TileVertices, end = std::min(begin + TileVertices, padded);
        Vector3 low = originalVertices.At(begin), high = low;
        for (std::size_t i = begin + 1; i < end; ++i) {
            low = Vector3::Min(low, originalVertices.At(i));
            high = Vector3::Max(high, originalVertices.At(i));
        }
        restTiles[t] = {.min = low, .max = high, .moving = false};
    }
    tiles = restTiles;
    bandSettling.assign((tiles.size() + TilesPerBand - 1) / TilesPerBand, {});
    pendingPushes.reserve(MaxPendingPushes);
    outlineVertices = OutlineOf(deformingMesh->Triangles(), vertexCount);
    body.Shape(minMeshBound, maxMeshBound);
    jobs = &GetWorld().Get<engine::JobPool>();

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
    bool usable = std::isfinite(P.springForce) && P.springForce >= 0.0f && std::isfinite(P.damping) &&
                  P.damping >= 0.0f && std::isfinite(P.force) && std::isfinite(P.bumpiness) &&
                  std::isfinite(P.minSlimeSpeed) && std::isfinite(P.maxSlimeSpeed);
    // The body's parameters are all amounts: a negative one feeds energy in or pulls the wrong way.
    for (const float amount : {P.pressDepth, P.pressSeconds, P.bodyStiffness, P.bodyDamping, P.bulge, P.ripple, P.flick,
                               P.pullLimit, P.pullRadius, P.grabSeconds, P.thinning})
        usable = usable && std::isfinite(amount) && amount >= 0.0f;
    if (!usable)
        WarnOnce(warnedSprings,
                 "MeshDeformer: a slime parameter is negative or not finite; the slime is left as it is.");
    return usable;
}

// A vertex as far from the push point as the radius, in scaled units, takes nothing from it (its distance
// factor is zero), so a tile whose bounds lie that far takes nothing either. The reach is widened by far more
// than the rounding of the scaled distance, so the skip never drops a push a vertex would have felt.
constexpr float ReachMargin = 1.0f + 1e-4f;

bool MeshDeformer::Reaches(const Push& push, const TileBounds& tile) {
    const Vector3 nearest = Vector3::Min(Vector3::Max(push.point, tile.min), tile.max);
    return !((nearest - push.point).Magnitude() >= push.reach);
}

void MeshDeformer::AddDeformingForce(Vector3 point, Vector3 inputDirection, PushScale scale) {
    if (!deformingMesh || currentSlime == Slime{}) return;  // no slime applied yet
    const Slime& P = currentSlime;
    const float R = P.maxDistanceBetweenVertexes * scale.radius;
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
    // A frame takes all its pushes in one pass with its springs; should more come than the frame can hold, those
    // so far go in at once, as each push used to.
    if (pendingPushes.size() == MaxPendingPushes) StepTiles(std::nullopt);
    pendingPushes.push_back({.pointX = lanes(localPoint.x),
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
                             .force = lanes(P.force * scale.force),
                             .bumpiness = lanes(P.bumpiness),
                             .deltaTime = lanes(GetTime().DeltaTime()),
                             .reachSquared = lanes(R * R * ReachMargin),
                             .point = localPoint,
                             .reach = R / std::fabs(uniformScale) * ReachMargin});
}

inline void MeshDeformer::ApplyPush(const Push& push, const Lanes& displaced, const Lanes& original, Lanes& velocity) {
    const Float4 epsilon = Float4::Broadcast(engine::Mathf::NormalizeEpsilon), one = Float4::Broadcast(1.0f),
                 degrees = Float4::Broadcast(engine::Mathf::Rad2Deg), halfTurn = Float4::Broadcast(180.0f),
                 perHalfTurn = Float4::Broadcast(1.0f / 180.0f);
    const Float4 dx = displaced.x, dy = displaced.y, dz = displaced.z;
    const Float4 toX = (dx - push.pointX) * push.scale, toY = (dy - push.pointY) * push.scale,
                 toZ = (dz - push.pointZ) * push.scale;
    const Float4 distanceSquared = toX * toX + toY * toY + toZ * toZ;
    // Four vertices out of reach take nothing (their distance factor is zero): the rest of the arithmetic is skipped.
    if (!Any(distanceSquared < push.reachSquared)) return;
    const Float4 distance = Sqrt(distanceSquared);
    const Float4 hasLength = distance > epsilon;
    const Float4 inverseDistance = one / distance;
    // Both directions are unit length where they have a length, so the cosine is their dot product; the angle
    // involving a zero direction is 0.
    const Float4 cosine =
        Max(Min((toX * push.unitX + toY * push.unitY + toZ * push.unitZ) * inverseDistance, one), -one);
    const Float4 angle = KeepWhere(hasLength & push.directed, FastAcos(cosine) * degrees);
    const Float4 distanceFactor = Clamp01((push.radius - distance) * push.inverseRadius);
    const Float4 sx = dx - original.x, sy = dy - original.y, sz = dz - original.z;
    const Float4 stretchFactor = Clamp01((push.radius - Sqrt(sx * sx + sy * sy + sz * sz)) * push.inverseRadius);
    const Float4 impulse =
        push.deltaTime *
        (push.speed * (((halfTurn - angle) * perHalfTurn) * (distanceFactor * (stretchFactor * push.force))));
    const Float4 pushX = Select(push.useDirection, push.unitX, KeepWhere(hasLength, toX * inverseDistance)),
                 pushY = Select(push.useDirection, push.unitY, KeepWhere(hasLength, toY * inverseDistance));
    velocity.x = velocity.x + pushX * impulse;
    velocity.y = velocity.y + pushY * impulse;
    velocity.z = velocity.z + push.bumpiness * impulse;
}

void MeshDeformer::Bounce(float stretch) {
    if (!deformingMesh || !BodyIsOn() || !HasValidSprings()) return;
    body.Bounce(stretch, currentSlime);
    resting = false;
}

void MeshDeformer::LateUpdate() { FrameStep(); }

void MeshDeformer::TouchFinger(int finger, Vector3 point, float pressure) {
    if (!deformingMesh) return;
    grips.Touch(finger, GetTransform().InverseTransformPoint(point), pressure);
    if (BodyIsOn()) resting = false;
}

void MeshDeformer::FrameStep() {
    if (!deformingMesh) return;
    // Read even at rest: the next push is measured in it.
    uniformScale = GetTransform().LocalScale().x;
    const float dt = GetTime().DeltaTime();
    grips.Advance(dt, currentSlime);
    if (resting) return;
    const bool pushed = std::exchange(pushedSinceStep, false);
    if (!HasValidScale() || !HasValidSprings()) {
        pendingPushes.clear();
        return;
    }
    const bool bodyOn = BodyIsOn();
    if (bodyOn)
        body.Step(dt, currentSlime, grips.Grips(), grips.Contacts(),
                  currentSlime.maxDistanceBetweenVertexes / std::fabs(uniformScale));
    const Settling settling = StepTiles(PlanSpringSteps(dt, currentSlime));
    if (!pushed && settling.largestStretch < RestDistance &&
        settling.largestSpeed < RestSpeed * std::fabs(uniformScale) && (!bodyOn || body.IsSettled())) {
        ShowRest();
        return;
    }
    RecalculateNormals();
    GetWorld().RequestFrame();
}

void MeshDeformer::RecalculateNormals() {
    // Each normal reads its neighbours' positions, so the pass waits for every band of the step.
    constexpr std::size_t bandVertices = TilesPerBand * TileVertices;
    static_assert(bandVertices % engine::Mesh::NormalsGroup == 0, "bands end on the stencil's groups");
    deformingMesh->StartNormalsPass();
    RunBands((vertexCount + bandVertices - 1) / bandVertices, [this](std::size_t band) {
        deformingMesh->RecalculateNormals(band * bandVertices, std::min((band + 1) * bandVertices, vertexCount));
    });
    deformingMesh->FinishNormalsPass();
}

void MeshDeformer::ShowRest() {
    displacedVertices = originalVertices;
    std::fill(vertexVelocities.x.begin(), vertexVelocities.x.end(), 0.0f);
    std::fill(vertexVelocities.y.begin(), vertexVelocities.y.end(), 0.0f);
    std::fill(vertexVelocities.z.begin(), vertexVelocities.z.end(), 0.0f);
    tiles = restTiles;
    pendingPushes.clear();
    body.Rest();
    deformingMesh->SetVertices(restPositions);
    deformingMesh->SetNormals(restNormals);
    pushedSinceStep = false;
    resting = true;
}

MeshDeformer::Settling MeshDeformer::StepTiles(std::optional<SpringSteps> steps) {
    Vector3* const out = steps ? deformingMesh->VerticesForWriting().data() : nullptr;
    RunBands(bandSettling.size(), [&](std::size_t band) { bandSettling[band] = StepBand(band, steps, out); });
    pendingPushes.clear();
    if (!steps) return {};
    Settling settling;
    for (const Settling& band : bandSettling) {
        settling.largestStretch = std::max(settling.largestStretch, band.largestStretch);
        settling.largestSpeed = std::max(settling.largestSpeed, band.largestSpeed);
    }
    // Rim vertices were stepped like the rest to keep the loop free of branches and masks; put them back, still.
    // Their velocities only ever feed their own positions, so clearing them shows nowhere, and a rim that took a
    // push settles with the next frame's step.
    const bool bodyOn = BodyIsOn();
    for (const std::uint32_t rim : rimVertices) {
        displacedVertices.x[rim] = originalVertices.x[rim];
        displacedVertices.y[rim] = originalVertices.y[rim];
        displacedVertices.z[rim] = originalVertices.z[rim];
        vertexVelocities.x[rim] = vertexVelocities.y[rim] = vertexVelocities.z[rim] = 0.0f;
        const Vector3 rest = restPositions[rim];
        out[rim] = bodyOn ? rest + body.OffsetAt(rest.x, rest.y) : rest;
    }
    return settling;
}

MeshDeformer::Settling MeshDeformer::StepBand(std::size_t band, std::optional<SpringSteps> steps, Vector3* out) {
    Settling settling;
    std::array<const Push*, MaxPendingPushes> reaching{};
    const std::size_t first = band * TilesPerBand, last = std::min(first + TilesPerBand, tiles.size());
    // The body moves every vertex while it is awake, whether or not the springs do.
    const bool showBody = steps && BodyIsOn();
    for (std::size_t t = first; t < last; ++t) {
        std::size_t count = 0;
        for (const Push& push : pendingPushes)
            if (Reaches(push, tiles[t])) reaching[count++] = &push;
        // A tile no push has reached since the last rest is exactly at rest, and its springs would leave it so.
        tiles[t].moving = tiles[t].moving || count > 0;
        if (tiles[t].moving) {
            StepTile(t, {reaching.data(), count}, steps, out, settling);
        } else if (showBody) {
            ShowBody(t, out);
        }
    }
    return settling;
}

void MeshDeformer::PushTile(std::size_t begin, std::size_t end, std::span<const Push* const> pushes) {
    // A push's arithmetic on four vertices is one long chain of dependent steps; taking each push over the whole
    // tile in turn lets the processor overlap the chains of the tile's groups, whose lanes stay in the cache.
    for (const Push* push : pushes) {
        for (std::size_t i = begin; i < end; i += 4) {
            Lanes velocity = vertexVelocities.Load(i);
            ApplyPush(*push, displacedVertices.Load(i), originalVertices.Load(i), velocity);
            vertexVelocities.Store(i, velocity);
        }
    }
}

void MeshDeformer::StepTile(std::size_t tile, std::span<const Push* const> pushes, std::optional<SpringSteps> steps,
                            Vector3* out, Settling& settling) {
    const std::size_t begin = tile * TileVertices, end = std::min(begin + TileVertices, displacedVertices.x.size());
    PushTile(begin, end, pushes);
    if (!steps) return;
    const float dt = steps->length;
    const bool showBody = BodyIsOn();
    const Float4 s = Float4::Broadcast(uniformScale), k = Float4::Broadcast(currentSlime.springForce),
                 deltaTime = Float4::Broadcast(dt), damping = Float4::Broadcast(1.0f - currentSlime.damping * dt),
                 step = Float4::Broadcast(dt / uniformScale);
    // Velocity first, then position (semi-implicit Euler); the spring acts in scaled units. Each group of four
    // takes all of the frame's steps while it is in registers. The largest stretch and speed on any axis tell
    // whether the slime has come to rest, and the tile's new bounds which pushes it meets next.
    Float4 largestStretch = Float4::Zero(), largestSpeed = Float4::Zero();
    Lanes low{Float4::Broadcast(INFINITY), Float4::Broadcast(INFINITY), Float4::Broadcast(INFINITY)};
    Lanes high{-low.x, -low.y, -low.z};
    for (std::size_t i = begin; i < end; i += 4) {
        const Lanes rest = originalVertices.Load(i);
        Lanes position = displacedVertices.Load(i), velocity = vertexVelocities.Load(i);
        for (int n = 0; n < steps->count; ++n) {
            velocity.x = (velocity.x - (position.x - rest.x) * s * k * deltaTime) * damping;
            velocity.y = (velocity.y - (position.y - rest.y) * s * k * deltaTime) * damping;
            velocity.z = (velocity.z - (position.z - rest.z) * s * k * deltaTime) * damping;
            position.x = position.x + velocity.x * step;
            position.y = position.y + velocity.y * step;
            position.z = position.z + velocity.z * step;
        }
        largestStretch =
            Max(largestStretch, Max(Abs(position.x - rest.x), Max(Abs(position.y - rest.y), Abs(position.z - rest.z))));
        largestSpeed = Max(largestSpeed, Max(Abs(velocity.x), Max(Abs(velocity.y), Abs(velocity.z))));
        low = {Min(low.x, position.x), Min(low.y, position.y), Min(low.z, position.z)};
        high = {Max(high.x, position.x), Max(high.y, position.y), Max(high.z, position.z)};
        displacedVertices.Store(i, position);
        vertexVelocities.Store(i, velocity);
        if (i < vertexCount) Show(i, showBody ? WithBody(position, rest) : position, out);
    }
    settling.largestStretch = std::max(settling.largestStretch, HorizontalMax(largestStretch));
    settling.largestSpeed = std::max(settling.largestSpeed, HorizontalMax(largestSpeed));
    tiles[tile].min = {-HorizontalMax(-low.x), -HorizontalMax(-low.y), -HorizontalMax(-low.z)};
    tiles[tile].max = {HorizontalMax(high.x), HorizontalMax(high.y), HorizontalMax(high.z)};
}

MeshDeformer::Lanes MeshDeformer::WithBody(const Lanes& position, const Lanes& rest) const {
    const SlimeBody::Offsets offset = body.OffsetsAt(rest.x, rest.y);
    return {position.x + offset.x, position.y + offset.y, position.z + offset.z};
}

void MeshDeformer::Show(std::size_t i, const Lanes& position, Vector3* out) const {
    StorePacked3(position.x, position.y, position.z, &out[i].x, std::min<std::size_t>(4, vertexCount - i));
}

void MeshDeformer::ShowBody(std::size_t tile, Vector3* out) const {
    const std::size_t begin = tile * TileVertices, end = std::min(begin + TileVertices, vertexCount);
    for (std::size_t i = begin; i < end; i += 4) {
        const Lanes rest = originalVertices.Load(i);
        Show(i, WithBody(rest, rest), out);
    }
}

void MeshDeformer::ResetVertices() {
    if (deformingMesh) ShowRest();
}

float MeshDeformer::DisplacementNear(Vector3 point) const {
    const Vector3 local = GetTransform().InverseTransformPoint(point);
    // The push measures its reach in scaled units, across the slime's face.
    const float radius = currentSlime.maxDistanceBetweenVertexes;
    const std::span<const Vector3> shown = deformingMesh ? deformingMesh->Vertices() : std::span<const Vector3>{};
    float largest = 0.0f;
    for (std::size_t i = 0; i < vertexCount && i < shown.size(); ++i) {
        const Vector3 rest = restPositions[i];
        const engine::Vector2 across{(rest.x - local.x) * uniformScale, (rest.y - local.y) * uniformScale};
        if (across.SqrMagnitude() > radius * radius) continue;
        largest = std::max(largest, (shown[i] - rest).Magnitude());
    }
    return largest;
}

float MeshDeformer::MaxDisplacement() const {
    // What the mesh shows: the springs' displacement and the body's offset together.
    const std::span<const Vector3> shown = deformingMesh ? deformingMesh->Vertices() : std::span<const Vector3>{};
    float largest = 0.0f;
    for (std::size_t i = 0; i < vertexCount && i < shown.size(); ++i)
        largest = std::max(largest, (shown[i] - restPositions[i]).Magnitude());
    return largest;
}

float MeshDeformer::OutlineDisplacement() const {
    const std::span<const Vector3> shown = deformingMesh ? deformingMesh->Vertices() : std::span<const Vector3>{};
    float largest = 0.0f;
    for (const std::uint32_t i : outlineVertices)
        if (i < shown.size()) largest = std::max(largest, (shown[i] - restPositions[i]).Magnitude());
    return largest;
}
