#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"

namespace {

using squish::CommandLine;

CommandLine::Result Parse(std::vector<std::string_view> arguments) { return CommandLine::Parse(arguments); }

TEST(CommandLine, ReadsEveryOption) {
    const auto result = Parse({"--data-dir",
                               "/tmp/d",
                               "--assets",
                               "/a",
                               "--headless",
                               "--fixed-step",
                               "--fps",
                               "30",
                               "--frames",
                               "120",
                               "--seconds",
                               "2.5",
                               "--script",
                               "s.json",
                               "--dump-state",
                               "out.json",
                               "--now",
                               "2026-12-22T23:59:00",
                               "--analytics-sdk-status",
                               "unavailable",
                               "--width",
                               "540",
                               "--height",
                               "960",
                               "--dev",
                               "--verbose"});
    ASSERT_TRUE(result.Ok()) << result.error;
    const auto& o = result.options;
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.fixedStep);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.frames, 120);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.scriptFile, "s.json");
    EXPECT_EQ(o.dumpStateFile, "out.json");
    EXPECT_EQ(o.now, "2026-12-22T23:59:00");
    EXPECT_FALSE(o.analyticsSdkAvailable);
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    EXPECT_TRUE(o.developerTools);
    EXPECT_TRUE(o.verbose);
}

TEST(CommandLine, DefaultsAreAPlainWindowedRun) {
    const auto result = Parse({});
    ASSERT_TRUE(result.Ok());
    EXPECT_FALSE(result.options.headless);
    EXPECT_EQ(result.options.fps, 60);
    EXPECT_EQ(result.options.width, 1080);
    EXPECT_EQ(result.options.height, 1920);
    EXPECT_TRUE(result.options.analyticsSdkAvailable);
    EXPECT_FALSE(result.options.frames.has_value());
}

TEST(CommandLine, RejectsBadInputWithAMessageNamingTheOption) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string fragment;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--fps"}, "--fps needs a value"},
        {{"--script", "--headless"}, "--script needs a value, not the option --headless"},
        {{"--data-dir", ""}, "--data-dir needs a name"},
        {{"--assets", ""}, "--assets needs a name"},
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "12abc"}, "--fps"},
        {{"--frames", "-1"}, "--frames"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--width", "99999"}, "--width"},
        {{"--now", "2026-02-30T10:00:00"}, "--now"},
        {{"--now", "2026-12-22 23:59:00"}, "--now"},
        {{"--analytics-sdk-status", "maybe"}, "--analytics-sdk-status"},
    };
    for (const Case& c : cases) {
        const auto result = Parse(c.arguments);
        EXPECT_FALSE(result.Ok()) << c.fragment;
        EXPECT_NE(result.error.find(c.fragment), std::string::npos) << result.error;
    }
}

}  // namespace
