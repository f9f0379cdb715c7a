#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

// Shows the button that opens the editor on the selected slime only while that slime is one the user made: a
// designer's slime has nothing the editor could change.
class UserSlimeEditButton : public engine::Component {
public:
    engine::GameObject* button = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSlimeSelected(const std::string& id);
};
