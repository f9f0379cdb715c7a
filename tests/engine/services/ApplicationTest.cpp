/*
 * Checks how the application records the addresses it is asked to open and hands them on. Each
 * accepted address goes to a log file in the data folder and to a list in memory; in desktop mode,
 * web addresses then go to a launcher callback if one is set, or else to an external opener
 * program. A small shell script takes the opener's place and writes down its arguments, so the
 * tests can see exactly what a child process received.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/services/Application.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using squish::testing::LogCapture;
using squish::testing::TemporaryFolder;

struct ApplicationTest : ::testing::Test {
    // The subfolder does not exist yet; SetDataPath has to create it.
    ApplicationTest() { application.SetDataPath(folder.File("data")); }

    std::vector<std::string> UrlLog() const { return folder.ReadLines("data/urls.log"); }

    // A stand-in for the desktop's opener that appends each argument it was given on a line of its own.
    std::string MakeRecordingOpener() const {
        // Quoting "$@" keeps each argument whole, and appending lets several opener processes
        // share one file.
        folder.Write("opener", "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\"; done >> \"" +
                                   folder.File("arguments").string() + "\"\n");
        // The script can be started as a program only with its execute permission set.
        std::filesystem::permissions(folder.File("opener"), std::filesystem::perms::owner_all);
        return folder.File("opener");
    }

    // The openers run on their own; the test's process waits for every child it started.
    std::vector<std::string> ArgumentsOnceTheOpenersFinished() const {
        // wait returns the id of a finished child and -1 once none is left, which ends the loop.
        while (::wait(nullptr) > 0) {
        }
        return folder.ReadLines("arguments");
    }

    LogCapture log;
    TemporaryFolder folder;
    engine::World world;
    engine::Application& application = world.Get<engine::Application>();
};

TEST_F(ApplicationTest, DataPathIsCreatedAndEveryAddressIsRecordedOnALine) {
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("data")));
    application.OpenURL("market://details?id=" + engine::Application::Identifier());
    application.OpenURL("https://example.org/privacy");
    // Written as it is, the embedded newline would add a second line to the log that looks like an
    // address of its own.
    application.OpenURL("https://example.org/terms\nhttps://example.org/forged");

    const std::vector<std::string> expected = {"market://details?id=" + engine::Application::Identifier(),
                                               "https://example.org/privacy"};
    EXPECT_EQ(UrlLog(), expected);
    // The refused address is missing from the list in memory as well as from the file.
    EXPECT_EQ(application.OpenedUrls(), expected);
    EXPECT_TRUE(log.Contains("refused to open an address with control characters"));
}

TEST_F(ApplicationTest, DesktopHandsWebAddressesToTheOpenerAsOneArgumentAndRefusesOtherSchemes) {
    application.SetDesktop(true);
    application.SetUrlOpener(MakeRecordingOpener());
    // Spaces, quotes and a command substitution: if a shell ever parsed this text, it would create
    // the file "pwned" or split the argument.
    const std::string hostile = "https://example.org/a?b=1&c=$(touch " + folder.File("pwned").string() + ");'\" x";

    application.OpenURL("market://details?id=com.example");
    application.OpenURL(hostile);
    // The scheme is matched without regard to case, and the address is passed on with its spelling
    // unchanged.
    application.OpenURL("HTTP://example.org/upper");

    // Each address gets an opener process of its own, so the order in which they write is not fixed.
    std::vector<std::string> arguments = ArgumentsOnceTheOpenersFinished();
    std::sort(arguments.begin(), arguments.end());
    // After sorting, the uppercase scheme comes first, because 'H' precedes 'h' in ASCII.
    EXPECT_EQ(arguments, (std::vector<std::string>{"HTTP://example.org/upper", hostile}));
    EXPECT_FALSE(std::filesystem::exists(folder.File("pwned")));
    EXPECT_TRUE(log.Contains("no application on this desktop opens market://details?id=com.example"));
    // The address that found no opener is still recorded, so all three are in the log.
    EXPECT_EQ(UrlLog().size(), 3u);
}

TEST_F(ApplicationTest, APlatformsLauncherGetsTheWebAddressesInPlaceOfTheOpener) {
    application.SetDesktop(true);
    // An opener that cannot start would leave a message in the log, which shows whether it was
    // tried.
    application.SetUrlOpener(folder.File("no-such-opener"));
    std::vector<std::string> launched;
    application.SetUrlLauncher([&](const std::string& url) { launched.push_back(url); });
    for (const char* url : {"https://example.org/privacy", "market://details?id=com.example", "javascript:alert(1)",
                            "HTTP://example.org/upper", "http:example.org"})
        application.OpenURL(url);

    // Of the five, two are dropped for their scheme and one because "http:" is not followed by
    // "//".
    EXPECT_EQ(launched, (std::vector<std::string>{"https://example.org/privacy", "HTTP://example.org/upper"}));
    EXPECT_FALSE(log.Contains("could not start")) << "the opener was not tried";
    // Recording does not depend on launching: all five are in the log.
    EXPECT_EQ(UrlLog().size(), 5u);
}

TEST_F(ApplicationTest, MissingOpenerIsLoggedAndTheAddressStillRecorded) {
    application.SetDesktop(true);
    application.SetUrlOpener(folder.File("no-such-opener"));
    application.OpenURL("https://example.org/");
    EXPECT_TRUE(log.Contains("could not start"));
    // The record is kept even though the opener could not be started.
    EXPECT_EQ(UrlLog(), std::vector<std::string>{"https://example.org/"});
}

}  // namespace
