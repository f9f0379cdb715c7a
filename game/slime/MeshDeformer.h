#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/jobs/JobPool.h"
#include "engine/math/Float4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"
#include "game/catalogue/Slime.h"
#include "game/slime/FingerContact.h"
#include "game/slime/FingerGrips.h"
#include "game/slime/SlimeBody.h"

class MaterialsController;

// How much harder and wider than the slime's own push one touch pushes (a firm thumb against a fingertip).
struct PushScale {
    float force = 1.0f;
    float radius = 1.0f;
};

// Turns the object's mesh into one damped spring per vertex: touches add impulses, every frame the springs pull
// the vertices back to rest, and the rim of the mesh (its vertices on the edges of the rest bounds in x-y) stays
// pinned. Over the springs lies the slime's body (SlimeBody), which the fingers touching it press, swell and
// pull, and which every vertex follows, rim included; a slime without body parameters has none. The vertex data is kept
// as separate x, y and z arrays padded to groups of four (with extra vertices that nothing shows), so each pass works
// on four vertices at a time.
class MeshDeformer : public engine::Component {
public:
    // For the designers only: the deformed mesh is always the one of the MeshFilter on this object.
    engine::MeshFilter* meshFilter = nullptr;
    // Whose material changes bring a new slime's parameters and a reset to rest.
    MaterialsController* materialsController = nullptr;
    // The parameters in use; all zero (touches ignored) until a slime is applied.
    Slime currentSlime;

    // A push at a world-space point along the finger's normalized movement (zero while it rests, the back
    // direction on its first frame). Integrated by the next frame step.
    void AddDeformingForce(engine::Vector3 point, engine::Vector3 inputDirection, PushScale scale = {});
    // A finger touching the slime this frame at a world-space point, with its pressure (0 to 1): the body's press
    // and pull follow it, and it stays a contact until a frame step finds it no longer touching.
    void TouchFinger(int finger, engine::Vector3 point, float pressure);
    // That finger's touch ended: it lets go of the slime in this frame's step.
    void ReleaseFinger(int finger) { grips.Release(finger); }
    // Whether that finger has grabbed the surface and pulls it (it may then be off the slime's outline).
    bool IsPulling(int finger) const { return grips.IsPulling(finger); }
    // Every finger touching the slime as of the last frame step, one entry each.
    std::span<const FingerContact> FingerContacts() const { return grips.Contacts(); }
    // Every vertex back to rest, still, and shown so in the mesh at once.
    void ResetVertices();
    // The body's happy hop (SlimeBody::Bounce), played by the following frames; a slime without a body stays still.
    void Bounce(float stretch);

    // Largest distance of a vertex from its rest position, in local units.
    float MaxDisplacement() const;
    // The same over the vertices within the slime's push radius of a world-space point: the dent under a finger.
    float DisplacementNear(engine::Vector3 point) const;
    // The largest distance of an outline vertex (one on an edge of a single triangle) from its rest position.
    float OutlineDisplacement() const;

    // Once no push came in a frame and every vertex is nearer its rest than RestDistance on each axis, moving
    // slower than RestSpeed, every vertex is put exactly at rest and still, and frames leave the mesh alone until
    // the next push.
    bool IsResting() const { return resting; }
    // In local units (a shipped slime is about two wide), and local units per second: far below a pixel.
    static constexpr float RestDistance = 1e-4f;
    static constexpr float RestSpeed = 1e-3f;

protected:
    void Awake() override;
    // After Update, when this frame's touches have come in, so a touch shows in the frame it arrives in.
    void LateUpdate() override;
    // The event bus outlives the scene, so a deformer that goes takes its handler with it.
    void OnDestroy() override;

private:
    // A frame's spring update as equal steps, each short enough to be stable.
    struct SpringSteps {
        int count = 1;
        float length = 0.0f;
    };
    // Four vertices' values on one axis each.
    struct Lanes {
        engine::Float4 x, y, z;
    };
    // One float per vertex and axis, padded to a multiple of four.
    struct VertexLanes {
        std::vector<float> x, y, z;
        void Assign(std::size_t count, const engine::Vector3* values, std::size_t valueCount);
        engine::Vector3 At(std::size_t i) const { return {x[i], y[i], z[i]}; }
        Lanes Load(std::size_t i) const;
        void Store(std::size_t i, const Lanes& lanes);
    };
    // A run of vertices in mesh order, taken or skipped as a whole: its bounds as displaced, and whether a push
    // has reached it since the slime last rested (one that has not is exactly at rest).
    struct TileBounds {
        engine::Vector3 min;
        engine::Vector3 max;
        bool moving = false;
    };
    // One push's values, the same for every vertex, in all four lanes, and how far it reaches in local units.
    struct Push {
        engine::Float4 pointX, pointY, pointZ;
        // The finger's direction, normalized; all bits set in `directed` when it has one.
        engine::Float4 unitX, unitY, unitZ, directed;
        // All bits set when vertices go along the finger's direction rather than away from the touch point.
        engine::Float4 useDirection;
        engine::Float4 scale, radius, inverseRadius, speed, force, bumpiness, deltaTime;
        // The radius squared, widened by far more than the rounding of a squared distance: no vertex beyond it feels
        // the push.
        engine::Float4 reachSquared;
        engine::Vector3 point;
        float reach = 0.0f;
    };
    struct Settling {
        float largestStretch = 0.0f;
        float largestSpeed = 0.0f;
    };

    // Sixteen groups of four: small enough that a push skips most of a large mesh, large enough that testing
    // the pushes against a tile costs little beside stepping it.
    static constexpr std::size_t TileVertices = 64;
    // Bands of tiles (and of normals) are what the world's job pool hands out: a thousand vertices, enough to be worth
    // taking, few enough that a frame whose pushes cover a corner of the mesh still spreads over every core.
    static constexpr std::size_t TilesPerBand = 16;
    // Twice what a frame of touches brings.
    static constexpr std::size_t MaxPendingPushes = 2 * engine::Input::MaxTouches;

    // Below this many vertices a frame's bands cost less on the calling thread than waking and joining the pool
    // (the shipped slime's 9,216 ran two and a half times slower pooled).
    static constexpr std::size_t PooledFrom = 32768;

    // The bands on the job pool, or on the calling thread for a small mesh; the same result either way.
    template <typename Body>
    void RunBands(std::size_t bands, Body&& body) {
        if (vertexCount >= PooledFrom) {
            jobs->Run(bands, body);
        } else {
            for (std::size_t band = 0; band < bands; ++band) body(band);
        }
    }
    static SpringSteps PlanSpringSteps(float dt, const Slime& slime);
    static bool Reaches(const Push& push, const TileBounds& tile);
    static void ApplyPush(const Push& push, const Lanes& displaced, const Lanes& original, Lanes& velocity);
    void OnUserSlimeSettingsChanged(const Slime& slime);
    void OnMaterialChanged(const std::string& newSlimeId);
    bool IsCornerVertex(engine::Vector3 vertex) const;
    void FrameStep();
    // One pass over the tiles, in bands across the job pool: each tile that a pending push reaches, or that moves
    // still, takes the pushes that reach it and, with steps, its springs (frames too long for one stable step are
    // split into equal shorter ones), writing its vertices into the mesh as soon as they moved. Without steps only
    // the pushes go in. The rim is put back once every band is done.
    Settling StepTiles(std::optional<SpringSteps> steps);
    // A band's tiles touch only their own vertices and bounds, and keep their own settling figures, so the bands
    // may run in any order on any thread with the same result to the bit.
    Settling StepBand(std::size_t band, std::optional<SpringSteps> steps, engine::Vector3* out);
    // The pushes into the velocities of the vertices from begin to end.
    void PushTile(std::size_t begin, std::size_t end, std::span<const Push* const> pushes);
    void StepTile(std::size_t tile, std::span<const Push* const> pushes, std::optional<SpringSteps> steps,
                  engine::Vector3* out, Settling& settling);
    // The mesh's normals from its new positions, in the same bands across the job pool.
    void RecalculateNormals();
    // Four vertices' positions with the body's offset at their rest points on them.
    Lanes WithBody(const Lanes& position, const Lanes& rest) const;
    // Four vertices (fewer at the end of the mesh) into the mesh.
    void Show(std::size_t i, const Lanes& position, engine::Vector3* out) const;
    // A tile at rest in its springs as the body moves it.
    void ShowBody(std::size_t tile, engine::Vector3* out) const;
    bool BodyIsOn() const { return SlimeBody::IsOn(currentSlime); }
    void ShowRest();
    // Invalid data (a radius of zero or less, a zero or non-finite x scale) is skipped and reported once.
    bool HasValidScale();
    // Springs that feed energy in, or parameters that are not finite, are skipped and reported once.
    bool HasValidSprings();
    void WarnOnce(bool& warned, const char* message);

    engine::Mesh* deformingMesh = nullptr;
    engine::JobPool* jobs = nullptr;
    std::size_t vertexCount = 0;
    VertexLanes originalVertices;
    VertexLanes displacedVertices;
    VertexLanes vertexVelocities;
    std::vector<std::uint32_t> rimVertices;
    std::vector<std::uint32_t> outlineVertices;
    std::vector<engine::Vector3> restPositions;
    std::vector<engine::Vector3> restNormals;
    std::vector<TileBounds> tiles;
    std::vector<TileBounds> restTiles;
    std::vector<Settling> bandSettling;
    std::vector<Push> pendingPushes;
    FingerGrips grips;
    SlimeBody body;
    engine::Vector3 minMeshBound;
    engine::Vector3 maxMeshBound;
    float uniformScale = 0.1f;
    bool warnedRadius = false;
    bool warnedScale = false;
    bool warnedSprings = false;
    bool resting = true;
    bool pushedSinceStep = false;
};
