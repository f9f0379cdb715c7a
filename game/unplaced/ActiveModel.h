#pragma once

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace Core {

// Shows one of two objects according to a flag.
class ActiveModel : public engine::Component {
public:
    void Set(bool IsActive);

    engine::GameObject* Actived = nullptr;
    engine::GameObject* Deactivated = nullptr;
};

}  // namespace Core
