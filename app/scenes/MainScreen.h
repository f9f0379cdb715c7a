#pragma once

#include "app/scenes/PopupPanel.h"
#include "app/scenes/SceneContext.h"

namespace engine {
class Animation;
class RectTransform;
class ParticleSystem;
}  // namespace engine

namespace squish {

// The root popup: the level badge and progress bar at the top, the buttons to the showcase and the user
// slime editor at the bottom, and the room in the middle where the slime lies. Touches on that room reach
// the slime: the screen itself catches none.
struct MainScreen {
    PopupPanel panel;
    engine::Slider* progressBar = nullptr;
    engine::Text* levelLabel = nullptr;
    engine::Animation* levelPop = nullptr;
    engine::ParticleSystem* celebration = nullptr;
    engine::Transform* carouselArea = nullptr;
    engine::RectTransform* controls = nullptr;
    std::vector<engine::GameObject*> highlightedButtons;
    // Above them, shown only while a made slime is picked.
    engine::GameObject* editButton = nullptr;

    static MainScreen Build(SceneContext& scene);
};

}  // namespace squish
