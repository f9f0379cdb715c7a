#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

// Sits in the first scene: has the localization table loaded, then replaces the scene with the main one.
class StartupManager : public engine::Component {
public:
    static constexpr const char* localizationFile = "Localization/eng.json";

    std::string sceneNameToMoveWhenReady;

protected:
    void Start() override;

private:
    engine::Routine MoveWhenReady();
};
