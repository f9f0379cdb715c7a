#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class MeshDeformer;
class ReducedMotionSetting;

// A new level, celebrated over the whole screen in the picked slime's colour: a veil light enough that the slime's
// body is seen giving a happy bounce, wobbling back to rest as after a squish, and a banner in a deeper shade of it
// saying "Level N!" and naming the pattern the level brings ("New pattern: Hearts"). With reduced motion it is the
// calm version: the same words fading in and out, nothing bouncing. Touches pass through it to the slime.
class LevelCelebration : public engine::Component {
public:
    static constexpr float duration = 2.6f;
    static constexpr const char* levelKey = "UI_LevelReached";
    static constexpr const char* patternKey = "UI_NewPattern";

    engine::Image* overlay = nullptr;
    // Inside the overlay, under the words; may be empty.
    engine::Image* banner = nullptr;
    engine::Text* title = nullptr;
    engine::Text* subtitle = nullptr;
    // Bounces; may be empty.
    MeshDeformer* slime = nullptr;
    // May be empty: full motion.
    const ReducedMotionSetting* motion = nullptr;

    void Celebrate(int level);
    bool IsShowing() const { return showing; }
    // Whether it is the calm version, under reduced motion.
    bool IsCalm() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(float elapsed);
    void Finish();

    bool showing = false;
    float elapsed = 0.0f;
    engine::Color veil;
    engine::Color deep;
};
