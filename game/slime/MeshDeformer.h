#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"
#include "game/slime/Slime.h"

class MaterialsController;

// Turns the object's mesh into one damped spring per vertex: touches add impulses, every frame the springs pull
// the vertices back to rest, and the rim of the mesh (its vertices on the edges of the rest bounds in x-y) stays
// pinned. The vertex data is kept as separate x, y and z arrays padded to groups of four (with extra vertices
// that nothing shows), so each pass works on four vertices at a time.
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
    void AddDeformingForce(engine::Vector3 point, engine::Vector3 inputDirection);
    // Every vertex back to rest, still, and shown so in the mesh at once.
    void ResetVertices();

    // Largest distance of a vertex from its rest position, in local units.
    float MaxDisplacement() const;

    // Once no push came in a frame and every vertex is nearer its rest than RestDistance on each axis, moving
    // slower than RestSpeed, every vertex is put exactly at rest and still, and frames leave the mesh alone until
    // the next push.
    bool IsResting() const { return resting; }
    // In local units (a shipped slime is about two wide), and local units per second: far below a pixel.
    static constexpr float RestDistance = 1e-4f;
    static constexpr float RestSpeed = 1e-3f;

protected:
    void Awake() override;
    void Update() override;
    // The event bus outlives the scene, so a deformer that goes takes its handler with it.
    void OnDestroy() override;

private:
    // One float per vertex and axis, padded to a multiple of four.
    struct VertexLanes {
        std::vector<float> x, y, z;
        void Assign(std::size_t count, const engine::Vector3* values, std::size_t valueCount);
    };

    struct Push;
    struct Settling {
        float largestStretch = 0.0f;
        float largestSpeed = 0.0f;
    };
    // By value: the vertex stores cannot then be taken to change it, so its lanes stay in registers.
    void ApplyPush(Push push);
    void OnUserSlimeSettingsChanged(const Slime& slime);
    void OnMaterialChanged(const std::string& newSlimeId);
    bool IsCornerVertex(engine::Vector3 vertex) const;
    void FrameStep();
    // The springs, writing each group of four into the mesh as soon as it moved.
    // Frames too long for one stable step are split into equal shorter ones.
    Settling UpdateVerticesIntoMesh(float frameTime);
    void ShowRest();
    // Invalid data (a radius of zero or less, a zero or non-finite x scale) is skipped and reported once.
    bool HasValidScale();
    // Springs that feed energy in, or parameters that are not finite, are skipped and reported once.
    bool HasValidSprings();
    void WarnOnce(bool& warned, const char* message);

    engine::Mesh* deformingMesh = nullptr;
    std::size_t vertexCount = 0;
    VertexLanes originalVertices;
    VertexLanes displacedVertices;
    VertexLanes vertexVelocities;
    std::vector<std::uint32_t> rimVertices;
    std::vector<engine::Vector3> restPositions;
    std::vector<engine::Vector3> restNormals;
    engine::Vector3 minMeshBound;
    engine::Vector3 maxMeshBound;
    float uniformScale = 0.1f;
    bool warnedRadius = false;
    bool warnedScale = false;
    bool warnedSprings = false;
    bool resting = true;
    bool pushedSinceStep = false;
};
