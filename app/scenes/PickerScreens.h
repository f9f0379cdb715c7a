#pragma once

#include "app/scenes/MainScreen.h"
#include "app/scenes/PopupPanel.h"
#include "app/scenes/SceneContext.h"
#include "app/scenes/SettingsScreen.h"
#include "game/catalogue/SlimesData.h"

class StoreScrollView;
class UserSlimeScreen;

namespace squish {

// The slime pickers: the carousel on the main screen, the paged showcase popup, and the user slime editor
// popup with its feel and look controls and its code buttons.
struct PickerScreens {
    // Carousel cells are this many canvas units square; the screen fit spaces them over the carousel's width.
    static constexpr float CarouselCell = 232.0f;
    // The pick's cell is raised to this scale.
    static constexpr float CarouselPickScale = 1.12f;

    PopupPanel showcase;
    PopupPanel userSlime;
    StoreScrollView* carousel = nullptr;
    UserSlimeScreen* editor = nullptr;

    // `keepSwitch` is the settings card's keep switch, which the editor shows too.
    static PickerScreens Build(SceneContext& scene, const MainScreen& main, SlimesData& catalogue,
                               const SettingsSwitch& keepSwitch);
};

}  // namespace squish
