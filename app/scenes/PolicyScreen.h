#pragma once

#include "app/scenes/PopupPanel.h"
#include "app/scenes/SceneContext.h"

namespace squish {

// The consent popup shown on first launch: what is collected, the two links, and the accept button.
struct PolicyScreen {
    static PopupPanel Build(SceneContext& scene);
};

// The rate-the-app popup shown once after consent.
struct RateScreen {
    static PopupPanel Build(SceneContext& scene);
};

}  // namespace squish
