#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/backend/FrameImage.h"
#include "engine/backend/MaterialIcons.h"
#include "engine/backend/QuadBatch.h"
#include "engine/backend/SceneRenderer.h"
#include "engine/backend/SceneTarget.h"
#include "engine/backend/TextRenderer.h"
#include "engine/backend/TextureCache.h"
#include "engine/backend/UiRenderer.h"

namespace engine {

class GlyphSource;
class World;

// What draws a world's frames into the current GL context, whichever platform made it: the scene (at the world's
// render scale), the user interface over it at full resolution, and the read-back of frames asked for (captures and the
// world's screenshots). The platform's backend owns the context and presents what this drew.
class GlRenderer {
public:
    // Without a font (none found, or a platform without one yet) text is not drawn.
    explicit GlRenderer(GlyphSource* font);
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void RenderScene(World& world);
    void RenderImmediate(World& world);
    // The frame being ended is read back for every capture asked for, once, before the platform presents it.
    void RequestCapture(std::function<void(const FrameImage&)> receiver);
    void ReadBackCaptures(World& world);
    // After the frame was presented: lets go of what no frame drew lately.
    void Sweep();

private:
    TextureCache textures;
    QuadBatch batch;
    TextRenderer text;
    SceneRenderer scene;
    std::optional<SceneTarget> reducedScene;
    MaterialIcons icons;
    UiRenderer ui;
    std::vector<std::function<void(const FrameImage&)>> captures;
    FrameImage captured;
};

}  // namespace engine
