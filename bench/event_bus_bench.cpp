// Cost of raising an event on a channel, against calling a plain vector of std::function with the same
// subscribers.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"

namespace {

struct Receiver {
    int total = 0;
    // The sum goes through DoNotOptimize so the compiler can't drop the addition and leave an
    // empty call to time.
    void On(const int& value) { benchmark::DoNotOptimize(total += value); }
};

void BM_EventBusRaise(benchmark::State& state) {
    auto& channel = GameEventsSystem<ProgressSystemValues, int>::Instance();
    // Sized once and not grown afterwards, because the delegates below keep pointers to its
    // elements.
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    for (Receiver& receiver : receivers)
        channel.Subscribe(ProgressSystemValues::CurrentLevel,
                          engine::Delegate<void(const int&)>::Bind<&Receiver::On>(&receiver), true);
    for (auto _ : state) channel.Raise(ProgressSystemValues::CurrentLevel, 1);
    // The channel is held only by reference, so the receivers must leave it before their vector
    // dies. Each delegate is rebuilt from the same method and object instead of being kept.
    for (Receiver& receiver : receivers)
        channel.UnSubscribe(ProgressSystemValues::CurrentLevel,
                            engine::Delegate<void(const int&)>::Bind<&Receiver::On>(&receiver));
}
// The argument is the subscriber count, and an iteration is one raise, so at 16 the time covers 16
// calls.
BENCHMARK(BM_EventBusRaise)->Arg(1)->Arg(4)->Arg(16);

void BM_EventBusRaise_Reference(benchmark::State& state) {
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<void(const int&)>> callbacks;
    for (Receiver& receiver : receivers) callbacks.emplace_back([&receiver](const int& value) { receiver.On(value); });
    // Letting the pointer escape keeps the compiler from assuming it knows the stored targets and
    // inlining them.
    benchmark::DoNotOptimize(callbacks.data());
    for (auto _ : state)
        for (const auto& callback : callbacks) callback(1);
}
BENCHMARK(BM_EventBusRaise_Reference)->Arg(1)->Arg(4)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
