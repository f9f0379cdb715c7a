/*
 * Checks how the command line becomes launch options, what is said about bad input, and that the
 * documentation keeps up with the parser. The parsing tests feed argument lists through one helper
 * and look at the options or the error that come back. The last test takes the option names out of
 * the help text, the man page and the shell completion as sets and compares them, with the help as
 * the reference.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "tests/support/BuildPaths.h"

namespace {

using squish::CommandLine;

// Lets a test write its arguments as a braced list. The views refer to string literals, which
// outlive the call.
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
    // Asserted, not expected: the option values below mean little once parsing has failed, and the
    // error explains why it did.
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
    // The option takes a word but is stored as a flag: "unavailable" must turn it off, while the
    // defaults test finds it on.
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
    // An optional, so that a frame count nobody gave stays distinct from any number.
    EXPECT_FALSE(result.options.frames.has_value());
}

TEST(CommandLine, RejectsBadInputWithAMessageNamingTheOption) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string fragment;
    };
    // Fragments are substrings of the error. Where the wording matters the case spells it out;
    // elsewhere the option's name is enough. A word that is itself an option is not swallowed as a
    // value, so "--script" followed by "--headless" is an error. "12abc" shows that trailing
    // characters spoil a number, and 30 February that a date must exist in the calendar, not
    // merely have the right shape.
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
        {{"--bogus=3"}, "unknown option '--bogus'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--data-dir="}, "--data-dir needs a name"},
        {{"--fps=0"}, "--fps"},
    };
    for (const Case& c : cases) {
        const auto result = Parse(c.arguments);
        EXPECT_FALSE(result.Ok()) << c.fragment;
        EXPECT_NE(result.error.find(c.fragment), std::string::npos) << result.error;
    }
}

// A value may follow its option after '=', as GNU tools take it; everything after the first '=' is the value.
TEST(CommandLine, ReadsAValueAttachedWithAnEqualsSign) {
    // Attached and separate values are mixed here, since "--width" still takes the next argument,
    // and "--headless" without a value must not disturb its neighbours.
    const auto result = Parse({"--fps=30", "--script=a=b.json", "--dump-state=--out.json", "--headless", "--width",
                               "540", "--now=2026-12-22T23:59:00"});
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.options.fps, 30);
    EXPECT_EQ(result.options.scriptFile, "a=b.json");
    EXPECT_EQ(result.options.dumpStateFile, "--out.json") << "an attached value is never taken for an option";
    EXPECT_TRUE(result.options.headless);
    EXPECT_EQ(result.options.width, 540);
    EXPECT_EQ(result.options.now, "2026-12-22T23:59:00");
}

// Reads the whole file as text. A file that cannot be opened gives an empty string, which the
// callers' own expectations then report.
std::string ReadPackagingFile(const std::string& name) {
    std::ifstream in(squish::testing::BuildPaths::Packaging() + "/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects the distinct long options in a text. A match ends at the first character that is
// neither a lowercase letter nor a dash, so "--fps=30" gives "--fps", and repeated mentions merge
// in the set.
std::set<std::string> LongOptionsIn(const std::string& text) {
    static const std::regex option("--[a-z][a-z-]*");
    std::set<std::string> options;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), option); match != std::sregex_iterator(); ++match)
        options.insert(match->str());
    return options;
}

// The man page's options section, its roff escapes for '-' read as the dashes they print.
std::string ManPageOptions() {
    std::string page = ReadPackagingFile("squish.6");
    const std::size_t begin = page.find(".SH OPTIONS");
    // Searching from begin + 1 skips the heading just found. If no section follows, end is npos
    // and substr stops at the end of the page.
    const std::size_t end = page.find(".SH", begin + 1);
    EXPECT_NE(begin, std::string::npos) << "squish.6 has no OPTIONS section";
    page = page.substr(begin, end - begin);
    // Turns "\-\-fps" into "--fps"; with the backslashes left in, LongOptionsIn would not
    // recognise the option.
    return std::regex_replace(page, std::regex(R"(\\-)"), "-");
}

// The words the completion offers where an option is typed (its value cases name options too).
std::string CompletionOptions() {
    // Must be a named variable that outlives the match, because the match results point into it.
    const std::string script = ReadPackagingFile("squish.bash-completion");
    std::smatch list;
    EXPECT_TRUE(std::regex_search(script, list, std::regex("local options='([^']*)'")))
        << "squish.bash-completion has no list of options";
    // The text between the quotes, copied into the returned string before script goes away.
    return list[1];
}

// What --help names is what the program takes, and the man page and the shell completion name the same.
TEST(CommandLine, TheHelpTheManPageAndTheCompletionNameTheSameOptions) {
    const std::set<std::string> help = LongOptionsIn(CommandLine::Usage());
    // Guards against an empty or badly cut help text, with which the loop below would check
    // nothing.
    ASSERT_GT(help.size(), 10u);
    for (const std::string& option : help) {
        const std::vector<std::string_view> alone{option};
        // Options that need a value fail when given alone, as "--fps" does with "needs a value",
        // so the check is for the absence of "unknown option" and not for success.
        EXPECT_EQ(CommandLine::Parse(alone).error.find("unknown option"), std::string::npos) << option;
    }
    EXPECT_EQ(LongOptionsIn(ManPageOptions()), help) << "packaging/squish.6";
    EXPECT_EQ(LongOptionsIn(CompletionOptions()), help) << "packaging/squish.bash-completion";
}

}  // namespace
