/*
 * Tests a pool that hands out copies of a template object and takes them back for reuse. Obtain
 * activates an object and counts it as spawned; Free deactivates it and puts it at the end of the
 * free objects. Whether an object was reused or newly made is judged by its address and by the
 * number of live objects before and after a call.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/unplaced/Pool.h"
#include "tests/support/TestWorld.h"

namespace {

class PoolTest : public ::testing::Test {
protected:
    PoolTest() {
        test.Load([this](engine::World& world) {
            templateObject = &world.CreateFromBlueprint("cell", [](engine::GameObject&) {});
        });
    }

    // Destroyed objects can still be in the world's list, so they are left out of the count.
    std::size_t LiveObjects() {
        const auto& objects = test.World().Objects();
        return static_cast<std::size_t>(
            std::count_if(objects.begin(), objects.end(), [](const auto& o) { return !o->IsDestroyed(); }));
    }

    squish::testing::TestWorld test;
    engine::GameObject* templateObject = nullptr;
};

TEST_F(PoolTest, HandsOutPreMadeObjectsInTheOrderMadeBeforeMakingNewOnes) {
    Core::Pool pool(*templateObject, 3);
    std::vector<engine::GameObject*> premade;
    // The pool has just made its three objects, so they are the last three in the world's list, in
    // the order of their creation.
    for (std::size_t i = test.World().Objects().size() - 3; i < test.World().Objects().size(); ++i)
        premade.push_back(test.World().Objects()[i].get());
    for (engine::GameObject* object : premade) EXPECT_FALSE(object->ActiveSelf());

    for (engine::GameObject* expected : premade) {
        engine::GameObject& obtained = pool.Obtain();
        EXPECT_EQ(&obtained, expected);
        EXPECT_TRUE(obtained.ActiveSelf());
    }
    // All three prepared objects are in use now, so the next Obtain has to create a fourth.
    const std::size_t before = LiveObjects();
    engine::GameObject& fresh = pool.Obtain();
    EXPECT_EQ(LiveObjects(), before + 1);
    EXPECT_EQ(std::find(premade.begin(), premade.end(), &fresh), premade.end());
    EXPECT_EQ(pool.SpawnedCount(), 4);
}

TEST_F(PoolTest, FreeingTwiceKeepsOneEntryAndStrangersAreAdopted) {
    Core::Pool pool(*templateObject);
    engine::GameObject& a = pool.Obtain();
    engine::GameObject& stranger = test.World().Instantiate(*templateObject);
    pool.Free(a);
    pool.Free(a);
    // This object was made without the pool and never counted as spawned. Freeing it must add it
    // to the free objects and leave the count at 0, not below.
    pool.Free(stranger);
    EXPECT_EQ(pool.SpawnedCount(), 0);
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(stranger.ActiveSelf());

    // Objects come back in the order they were freed. With a stored twice, the second call would
    // return a and not the stranger.
    EXPECT_EQ(&pool.Obtain(), &a);
    EXPECT_EQ(&pool.Obtain(), &stranger);
    const std::size_t before = LiveObjects();
    pool.Obtain();  // a second entry for a would have handed it out again
    EXPECT_EQ(LiveObjects(), before + 1);
}

TEST_F(PoolTest, PullingBackFreesEverySpawnedObjectInOrder) {
    Core::Pool pool(*templateObject);
    engine::GameObject* spawned[] = {&pool.Obtain(), &pool.Obtain(), &pool.Obtain()};
    pool.PullBackSpawnedObjects();
    EXPECT_EQ(pool.SpawnedCount(), 0);
    for (engine::GameObject* object : spawned) {
        EXPECT_FALSE(object->ActiveSelf());
        // Obtaining activates the object again, so its inactive state is checked first. The order
        // matches because pulling back frees the objects in the order they were spawned.
        EXPECT_EQ(&pool.Obtain(), object);
    }
}

TEST_F(PoolTest, ClearDestroysFreeObjectsOnly) {
    Core::Pool pool(*templateObject, 2);
    engine::GameObject& kept = pool.Obtain();
    // Counted with one object in use and one free. Clear removes the free one, hence before - 1,
    // and the next Obtain has nothing to reuse and brings the count back to before.
    const std::size_t before = LiveObjects();
    pool.Clear();
    test.Step();
    EXPECT_EQ(LiveObjects(), before - 1);
    EXPECT_FALSE(kept.IsDestroyed());
    EXPECT_EQ(pool.SpawnedCount(), 1);
    engine::GameObject& fresh = pool.Obtain();
    EXPECT_NE(&fresh, &kept);
    EXPECT_EQ(LiveObjects(), before);
}

}  // namespace
