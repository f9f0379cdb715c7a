#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/Game.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TemporaryFolder.h"

namespace squish::testing {

// The main scene as the program assembles it from the shipped assets, headless at a chosen screen size, on an
// in-memory preference store that is put back once the world has gone. In memory, so that no save touches a
// disk while a test counts allocations.
class AssembledMainScene {
public:
    AssembledMainScene() = default;
    AssembledMainScene(const AssembledMainScene&) = delete;
    AssembledMainScene& operator=(const AssembledMainScene&) = delete;

    // Empty when the game was made and started; otherwise why it could not be made.
    std::string Start(int width = 1080, int height = 1920) {
        LaunchOptions options;
        options.headless = true;
        options.width = width;
        options.height = height;
        std::string error;
        game = Game::Create(world, options, {data.Path().string(), BuildPaths::Assets(), {}}, error);
        if (game) game->Start();
        return error;
    }

    engine::World& World() { return world; }

private:
    // First, so that it is the last to go: the store is put back after the world that used it.
    struct InMemoryPreferences {
        InMemoryPreferences() : previous(engine::Preferences::Install(engine::Preferences::OpenInMemory())) {}
        ~InMemoryPreferences() { engine::Preferences::Install(std::move(previous)); }
        std::unique_ptr<engine::Preferences> previous;
    } preferences;
    engine::World world;
    const TemporaryFolder data;
    std::unique_ptr<Game> game;
};

}  // namespace squish::testing
