#pragma once

#include "engine/backend/GlProgram.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshCache;

// The soft shadow a body lying on the background casts around its foot, so it sits on something rather than floats:
// the mesh's own outline flattened onto its base, spread a little and moved away from the key light, dark under the
// body's thick middle and fading to nothing past its edge. Made from the mesh as it is, so it follows a squish.
class ContactShadow {
public:
    ContactShadow();

    // Blended over what the frame holds, without depth: draw it before the body that casts it.
    void Draw(MeshCache& meshes, const MeshRef& mesh, const Matrix4x4& model, const Matrix4x4& viewProjection);

private:
    GlProgram program;
    int model, viewProjection, inverseDepth, offset;
};

}  // namespace engine
