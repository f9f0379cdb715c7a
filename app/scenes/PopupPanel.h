#pragma once

#include <string>

#include "app/scenes/SceneAnimations.h"
#include "app/scenes/UiKit.h"
#include "game/flow/PopupData.h"

namespace squish {

// A popup as the scene shows it: a full-screen shade that keeps touches off what lies beneath, a card in
// the middle, and the popup component with its show and hide animation.
struct PopupPanel {
    PopupData data;
    engine::Transform* card = nullptr;

    // A card in the middle of the screen, of this size in canvas units.
    static PopupPanel Create(UiKit& ui, const SceneAnimations& animations, engine::Transform& canvas, PopupTitle title,
                             engine::Vector2 cardSize, const std::string& headingKey);
    // A card placed anywhere, over a shade of the given darkness (0 to 1). An empty key leaves the heading out, for
    // a card that writes its own.
    static PopupPanel Create(UiKit& ui, const SceneAnimations& animations, engine::Transform& canvas, PopupTitle title,
                             const Placement& card, const std::string& headingKey, float shade);
    // Where a card's heading sits: across its top.
    static Placement HeadingPlacement() { return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 110}}; }
    // A root popup has neither shade nor card and lets touches through.
    static PopupPanel CreateRoot(UiKit& ui, const SceneAnimations& animations, engine::Transform& canvas,
                                 PopupTitle title);
};

}  // namespace squish
