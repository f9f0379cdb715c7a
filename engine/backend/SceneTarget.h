#pragma once

#include "engine/backend/GlProgram.h"

namespace engine {

// Where the scene is drawn when the render scale asks for fewer pixels than the drawing buffer has: a colour
// texture and a depth buffer of that fraction of its size, drawn over the whole frame afterwards (smoothed), before
// the interface is drawn over it at full resolution. Made on the first frame that needs it and kept at its size
// while the scale and the frame stay put.
class SceneTarget {
public:
    SceneTarget();
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Binds the target for a frame of that many pixels at that scale; the scene is then drawn at the size returned.
    struct Size {
        int width;
        int height;
    };
    Size Begin(int frameWidth, int frameHeight, float scale);
    // Draws what the scene drew over the frame the target was begun from, which is bound again.
    void End();

private:
    void Resize(Size size);

    unsigned framebuffer = 0;
    unsigned color = 0;
    unsigned depth = 0;
    GlProgram program;
    int image = 0;
    unsigned vertexArray = 0;
    int frameBinding = 0;
    Size made{0, 0};
    Size frame{0, 0};
};

}  // namespace engine
