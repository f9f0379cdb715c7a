#pragma once

#include "engine/scene/Component.h"

// Saves a numbered screenshot whenever S is pressed.
class ScreenShoter : public engine::Component {
public:
    // The next screenshot's number, shared by every instance for the life of the process, so each run starts
    // again at 0 and overwrites the files of earlier runs.
    static inline int currentNumber = 0;

protected:
    void Update() override;
};
