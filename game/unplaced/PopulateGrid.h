#pragma once

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

// Fills a layout with copies of a card, for trying out grids while building a scene.
class PopulateGrid : public engine::Component {
public:
    // Made from a blueprint, so that it can be copied.
    engine::GameObject* cardTemplate = nullptr;
    int cardNumber = 10;

protected:
    void Start() override;
};
