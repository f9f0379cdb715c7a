#pragma once

#include "engine/scene/CallbackList.h"
#include "engine/scene/Component.h"

class GameEvent;

// Runs the designer's response while enabled whenever its event is raised.
class GameEventListener : public engine::Component {
public:
    void OnEventRaised();

    GameEvent* gameEvent = nullptr;
    engine::CallbackList<void()> response;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
