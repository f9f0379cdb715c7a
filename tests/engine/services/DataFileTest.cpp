/*
 * Checks the helpers for appending lines, replacing whole files and reading them back, including
 * what they report on failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/DataFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using engine::DataFile;

TEST(DataFile, AppendsWholeLinesAndReplacesFilesWithoutLeavingTemporaries) {
    squish::testing::TemporaryFolder folder;
    EXPECT_TRUE(DataFile::AppendLine(folder.File("log"), "one"));
    EXPECT_TRUE(DataFile::AppendLine(folder.File("log"), "two"));
    EXPECT_EQ(folder.Read("log"), "one\ntwo\n");

    // The old text is longer on purpose: overwriting it in place without truncating would leave
    // its tail behind.
    folder.Write("state", "old contents, longer than the new");
    EXPECT_TRUE(DataFile::WriteAtomically(folder.File("state"), "new"));
    EXPECT_EQ(DataFile::Read(folder.File("state")), "new");
    // The full listing would reveal a temporary file left over from the replacement.
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"log", "state"}));
    // A missing file reads as nullopt, which differs from an empty file.
    EXPECT_EQ(DataFile::Read(folder.File("missing")), std::nullopt);
}

TEST(DataFile, FailuresNameTheFile) {
    squish::testing::LogCapture log;
    squish::testing::TemporaryFolder folder;
    const auto missingFolder = folder.File("gone") / "file";
    EXPECT_FALSE(DataFile::AppendLine(missingFolder, "line"));
    EXPECT_FALSE(DataFile::WriteAtomically(missingFolder, "text"));
    // Each of the two failures logs the path once.
    EXPECT_EQ(log.Count(folder.File("gone").string()), 2);
}

}  // namespace
