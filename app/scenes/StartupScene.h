#pragma once

#include "engine/scene/World.h"

namespace squish {

// The first scene: the localization manager and the start-up manager, which loads the table and moves on.
struct StartupScene {
    static constexpr const char* Name = "Startup";
    static void Build(engine::World& world);
};

}  // namespace squish
