/*
 * Checks that the development flag starts at its compiled-in value, can be turned off, and comes
 * back on only in a build that includes developer aids.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/services/BuildInfo.h"

namespace {

TEST(BuildInfo, OnlyABuildWithDeveloperAidsCanBeSwitchedOn) {
    engine::World world;
    auto& info = world.Get<engine::BuildInfo>();
    EXPECT_EQ(info.IsDevelopmentBuild(), engine::BuildInfo::DevelopmentBuildCompiledIn());
    info.SetDevelopmentBuild(false);
    EXPECT_FALSE(info.IsDevelopmentBuild());
    info.SetDevelopmentBuild(true);
    EXPECT_EQ(info.IsDevelopmentBuild(), engine::BuildInfo::DevelopmentBuildCompiledIn());
}

}  // namespace
