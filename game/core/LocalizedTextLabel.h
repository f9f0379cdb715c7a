#pragma once

#include "engine/scene/Component.h"
#include "game/core/LocalizationParams.h"

// Shows the localized text of its key in the text element on its own object, once, when it starts.
class LocalizedTextLabel : public engine::Component {
public:
    LocalizationParams localization;

protected:
    void Start() override;
};
