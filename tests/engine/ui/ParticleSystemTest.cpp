/*
 * Runs bursts of particles in fixed steps of 0.1 seconds and checks their number, look and end.
 * The fixture builds two systems with equal settings: ten particles per burst, a cycle of 0.5
 * seconds and a life of 1 second, so particles outlive the cycle that fired them. Nothing is
 * emitted until a test calls Play, and the effect shows after the next step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ParticleSystem.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

namespace {

using squish::testing::TestWorld;

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        test.Load([this](engine::World& world) {
            engine::RectTransform& canvas = uitest::MakeCanvas(world);
            // Both systems share place, settings and seed, so any difference between them would
            // come from the simulation.
            for (engine::ParticleSystem** system : {&burst, &twin}) {
                *system = &uitest::Box(world, "burst", canvas, {500, 500, 0, 0}).AddComponent<engine::ParticleSystem>();
                (*system)->burstCount = 10;
                (*system)->duration = 0.5f;
                (*system)->startLifetime = 1.0f;
                (*system)->startSize = 20;
                (*system)->endSize = 0;
                (*system)->randomSeed = 7;
            }
        });
    }
    TestWorld test{0.1f};
    engine::ParticleSystem* burst = nullptr;
    engine::ParticleSystem* twin = nullptr;
};

TEST_F(ParticleSystemTest, ABurstFliesOutFadesAndDiesAfterItsLifetime) {
    burst->Play();
    test.Step();
    ASSERT_EQ(burst->Particles().size(), 10u);
    // Five steps make an age of 0.5 of 1 second: size goes from 20 to 10 and alpha from 1 to 0.5.
    test.Step(4);
    for (const engine::Particle& p : burst->Particles()) {
        EXPECT_NEAR(p.size, 10.0f, 1e-3f) << "half-way through its life, half its size";
        EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
        EXPECT_GT(p.position.Magnitude(), 50.0f);
    }
    EXPECT_TRUE(burst->IsPlaying()) << "the cycle has ended but particles are still out";
    EXPECT_TRUE(test.World().NextFrameDue()) << "particles in flight keep frames coming";
    // Eleven steps put the age at 1.1 seconds, one step past the lifetime, so rounding in the
    // summed time cannot leave a particle alive.
    test.Step(6);
    EXPECT_TRUE(burst->Particles().empty());
    EXPECT_FALSE(burst->IsPlaying());
    EXPECT_FALSE(test.World().NextFrameDue());
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    burst->Play();
    twin->Play();
    test.Step(3);
    ASSERT_EQ(burst->Particles().size(), twin->Particles().size());
    for (std::size_t i = 0; i < burst->Particles().size(); ++i)
        EXPECT_EQ(burst->Particles()[i].position, twin->Particles()[i].position);
}

TEST_F(ParticleSystemTest, RewindingToZeroAndPlayingWhileABurstRunsFiresAnotherBurst) {
    burst->Play();
    test.Step(3);
    EXPECT_FLOAT_EQ(burst->Time(), 0.3f);
    // Rewinding keeps the ten particles already out, so the next burst brings the count to 20.
    burst->SetTime(0);
    burst->Play();
    test.Step();
    EXPECT_EQ(burst->Particles().size(), 20u);
    // The first burst is now 1.1 seconds old and gone, the second 0.8; a third joins the second to
    // make 20 again.
    test.Step(7);  // past the cycle: the first burst has died, the second lives on
    burst->SetTime(0);
    burst->Play();
    test.Step();
    EXPECT_EQ(burst->Particles().size(), 20u) << "a finished cycle plays again too";
}

TEST_F(ParticleSystemTest, StopEndsEmittingAndSteadySimulationAllocatesNothing) {
    burst->loop = true;
    burst->maxParticles = 25;
    burst->Play();
    test.Step(3);
    squish::testing::AllocationScope scope;
    // Two seconds hold four cycles, so new bursts must fit into storage that is already there.
    test.Step(20);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_LE(burst->Particles().size(), 25u) << "the cap holds while loops keep bursting";
    burst->Stop();
    EXPECT_FALSE(burst->IsPlaying());
    // Counted after the stop, so a rise in the next step could come only from a new burst.
    const std::size_t alive = burst->Particles().size();
    test.Step();
    EXPECT_LE(burst->Particles().size(), alive) << "no new burst after a stop";
}

}  // namespace
