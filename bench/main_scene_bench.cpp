// The cost of the toy's main scene: a headless frame with one finger dragging across the slime against a frame
// with nobody touching, and the time from an empty world to the first rendered frame of the main scene against
// one steady rendered frame.
#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "engine/backend/Backend.h"
#include "engine/storage/Preferences.h"
#include "game/flow/FlowController.h"
#include "tests/support/TemporaryFolder.h"

namespace {

constexpr float FrameTime = 1.0f / 60.0f;

// One data dir of its own for the whole program, so runs at once never share a store.
squish::RunDirectories Directories() {
    static const squish::testing::TemporaryFolder data;
    return {data.Path().string(), SQUISH_ASSETS_DIR, {}};
}

// The main scene with consent given, so touches reach the slime.
struct MainSceneRun {
    engine::World world;
    std::unique_ptr<squish::Game> game;

    explicit MainSceneRun(bool headless = true) {
        engine::Preferences::Install(engine::Preferences::OpenInMemory());
        squish::LaunchOptions options;
        options.headless = headless;
        std::string error;
        game = squish::Game::Create(world, options, Directories(), error);
        game->Start();
        for (int i = 0; i < 3; ++i) world.RunFrame(FrameTime);
        world.FindObjectOfType<FlowController>()->OnAcceptedPolicy();
        world.RunFrame(FrameTime);
    }

    // A finger going to and fro across the slime's middle.
    void Drag(int frame) {
        const auto& screen = world.GetScreen();
        const float phase = static_cast<float>(frame % 120) / 120.0f;
        const float x =
            (0.35f + 0.3f * (phase < 0.5f ? phase * 2 : 2 - phase * 2)) * static_cast<float>(screen.Width());
        world.GetInput().QueueTouch({.fingerId = 0,
                                     .position = {x, 0.55f * static_cast<float>(screen.Height())},
                                     .deltaPosition = {},
                                     .phase = frame == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Moved});
    }
};

void BM_MainSceneFrame_Dragging(benchmark::State& state) {
    MainSceneRun run;
    int frame = 0;
    for (auto _ : state) {
        run.Drag(frame++);
        run.world.RunFrame(FrameTime);
    }
}
BENCHMARK(BM_MainSceneFrame_Dragging)->Unit(benchmark::kMicrosecond);

void BM_MainSceneFrame_Idle(benchmark::State& state) {
    MainSceneRun run;
    for (auto _ : state) run.world.RunFrame(FrameTime);
}
BENCHMARK(BM_MainSceneFrame_Idle)->Unit(benchmark::kMicrosecond);

void BM_StartToFirstRenderedFrame(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world;
        engine::Preferences::Install(engine::Preferences::OpenInMemory());
        squish::LaunchOptions options;
        options.headless = true;
        std::string error;
        auto game = squish::Game::Create(world, options, Directories(), error);
        engine::BackendSettings settings;
        settings.headless = true;
        settings.sound = false;
        engine::Backend backend(world, settings);
        game->Start();
        world.RunFrame(FrameTime);  // the start-up scene, which moves on to the main scene at its end
        world.RunFrame(FrameTime);  // the main scene's first frame, drawn
        backend.Finish();
    }
}
BENCHMARK(BM_StartToFirstRenderedFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_RenderedMainSceneFrame_Reference(benchmark::State& state) {
    MainSceneRun run;
    engine::BackendSettings settings;
    settings.headless = true;
    settings.sound = false;
    engine::Backend backend(run.world, settings);
    for (auto _ : state) {
        run.world.RunFrame(FrameTime);
        backend.Finish();
    }
}
BENCHMARK(BM_RenderedMainSceneFrame_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
