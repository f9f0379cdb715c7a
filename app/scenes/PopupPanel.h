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

    // The card's size is in canvas units; a root popup has neither shade nor card and lets touches through.
    static PopupPanel Create(UiKit& ui, const SceneAnimations& animations, engine::Transform& canvas,
                             PopupTitle title, engine::Vector2 cardSize, const std::string& headingKey);
    static PopupPanel CreateRoot(UiKit& ui, const SceneAnimations& animations, engine::Transform& canvas,
                                 PopupTitle title);
};

}  // namespace squish
