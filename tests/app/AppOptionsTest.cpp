/*
 * Checks the command-line parser and its help text. The parser takes the arguments as a list and
 * returns options together with an error string, where an empty string means success, so each test
 * looks at the error or at the options filled in. The help text is searched for each option and
 * script command.
 */
#include "tool/AppOptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace gametool {
namespace {

using ::testing::HasSubstr;

TEST(AppOptions, ReadsEveryOptionInBothForms) {
    // Mixes the two ways to give a value, as the next argument and after an equals sign, with
    // switches that take no value in between.
    auto parsed = ParseAppOptions({"--realtime", "--seconds", "15", "--prefs=/tmp/p.sqlite",
                                   "--script", "s.txt", "--interactive", "--scene", "Splash",
                                   "--remote-config", "http://127.0.0.1:8080/config",
                                   "--content=/data/content", "--level", "4"});
    // Stops the test on an error, since the options below would then mean nothing.
    ASSERT_EQ(parsed.error, "");
    const AppOptions& o = parsed.options;
    EXPECT_TRUE(o.realtime);
    EXPECT_TRUE(o.interactive);
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.seconds, 15.0);
    EXPECT_EQ(o.prefs, "/tmp/p.sqlite");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.scene, "Splash");
    EXPECT_EQ(o.remoteConfig, "http://127.0.0.1:8080/config");
    EXPECT_EQ(o.content, "/data/content");
    EXPECT_EQ(o.level, 4);
    // The level is optional, so "not given" stays distinct from any number.
    EXPECT_EQ(ParseAppOptions({}).options.level, std::nullopt);
    EXPECT_TRUE(ParseAppOptions({"-h"}).options.help);
}

// Each error is matched as a part of the full message, so the wording around it may change.
TEST(AppOptions, RefusesBadCommandLinesNamingTheFault) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // For seconds, "inf" and "1e300" read as positive numbers and must still be refused, so a
    // plain check for more than zero is not enough. A scene is a bare name, never a path. The last
    // level doesn't fit in 32 bits and must be reported, not wrapped.
    const std::vector<Case> cases = {
        {{"--fast"}, "unknown option \"--fast\""},
        {{"play"}, "unexpected argument \"play\""},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "ten"}, "--seconds needs a positive number"},
        {{"--seconds", "0"}, "--seconds needs a positive number"},
        {{"--seconds", "-3"}, "--seconds needs a positive number"},
        {{"--seconds", "inf"}, "--seconds needs a positive number"},
        {{"--seconds", "1e300"}, "--seconds needs a positive number"},
        {{"--scene", "../secrets"}, "--scene needs a scene name"},
        {{"--scene="}, "--scene needs a scene name"},
        {{"--remote-config", "https://example.org/c.json"}, "file path or an http:// address"},
        {{"--prefs", ""}, "--prefs needs a path"},
        {{"--realtime=yes"}, "--realtime takes no value"},
        {{"--level", "-1"}, "--level needs a whole level number"},
        {{"--level", "2.5"}, "--level needs a whole level number"},
        {{"--level", "99999999999"}, "--level needs a whole level number"},
    };
    // No row has an empty argument list, so front() is valid here and names the failing row.
    for (const Case& c : cases)
        EXPECT_THAT(ParseAppOptions(c.args).error, HasSubstr(c.error)) << c.args.front();
}

TEST(AppOptions, HelpDocumentsEveryOptionAndCommand) {
    std::string help = HelpText();
    // Extend this list with each new option or command. The checks don't stop at the first
    // failure, so one run names every word that is missing.
    for (const char* word : {"--realtime",
                             "--prefs",
                             "--script",
                             "--seconds",
                             "--interactive",
                             "--scene",
                             "--remote-config",
                             "--content",
                             "--level",
                             "--help",
                             "wait SECONDS",
                             "frames N",
                             "tap PATH",
                             "signal PATH OP",
                             "set-active PATH on|off",
                             "place PATH MARKERPATH",
                             "state [PATH]",
                             "prefs",
                             "scene",
                             "timescale X",
                             "pause",
                             "resume",
                             "quit"})
        EXPECT_THAT(help, HasSubstr(word));
}

} // namespace
} // namespace gametool
