// Cost of the frame loop per component, against calling the same virtual Update on a plain array.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

class Ticker : public engine::Component {
public:
    int ticks = 0;
    void Tick() { Update(); }

protected:
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

void BM_FrameLoop(benchmark::State& state) {
    engine::World world;
    world.RegisterScene("bench", [&](engine::World& w) {
        for (int i = 0; i < state.range(0); ++i) w.CreateGameObject("ticker").AddComponent<Ticker>();
    });
    world.LoadSceneNow("bench");
    world.RunFrame(1.0f / 60.0f);
    for (auto _ : state) world.RunFrame(1.0f / 60.0f);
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
