// Cost of the frame loop per component, against making the same virtual calls (a fixed step, Update,
// LateUpdate and OnGUI) from a plain array: what the loop's ordering, activity checks and error guards add.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

class Ticker : public engine::Component {
public:
    int ticks = 0;
    void Tick() {
        FixedUpdate();
        Update();
        LateUpdate();
        OnGUI();
    }

protected:
    void FixedUpdate() override { benchmark::DoNotOptimize(++ticks); }
    void Update() override { benchmark::DoNotOptimize(++ticks); }
    void LateUpdate() override { benchmark::DoNotOptimize(++ticks); }
    void OnGUI() override { benchmark::DoNotOptimize(++ticks); }
};

void BM_FrameLoop(benchmark::State& state) {
    engine::World world;
    world.RegisterScene("bench", [&](engine::World& w) {
        for (int i = 0; i < state.range(0); ++i) w.CreateGameObject("ticker").AddComponent<Ticker>();
    });
    world.LoadSceneNow("bench");
    world.RunFrame(1.0f / 50.0f);
    // Frames of exactly one fixed step, so both sides make the same four calls per component.
    for (auto _ : state) world.RunFrame(1.0f / 50.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameLoop)->Arg(1000);

void BM_FrameLoop_Reference(benchmark::State& state) {
    engine::World world;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < state.range(0); ++i) tickers.push_back(&world.CreateGameObject("t").AddComponent<Ticker>());
    for (auto _ : state)
        for (Ticker* ticker : tickers) ticker->Tick();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameLoop_Reference)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
