// Both log forms as console lines, and texts that are not valid patterns.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logging/logging.h"

namespace {

// Puts a manager that stores its log lines in the place of the global one, so that what LOG and
// DEBUGLOG send to the console can be compared as text. The fixture keeps its own shared pointer
// to read the lines back, and TearDown clears the global one so that no later test logs into this
// manager. The other overrides do nothing.
class RecordingManager : public CVarManagerWrapper {
public:
    CVarWrapper registerCvar(std::string, std::string, std::string, bool, bool, float, bool, float,
                             bool) override {
        return {};
    }
    CVarWrapper getCvar(const std::string&) override { return {}; }
    void log(std::string text) override { lines.push_back(std::move(text)); }
    void executeCommand(std::string, bool) override {}
    void registerNotifier(std::string, NotifierCallback, std::string, unsigned char) override {}
    void loadCfg(std::string) override {}
    std::vector<std::string> lines;
};

class LoggingTest : public ::testing::Test {
protected:
    void SetUp() override { globalCvarManager = manager; }
    void TearDown() override { globalCvarManager.reset(); }
    std::shared_ptr<RecordingManager> manager = std::make_shared<RecordingManager>();
};

TEST_F(LoggingTest, InvalidPatternsAreLoggedAsTheyAre) {
    const std::string composed = "Awarded 1 points for {unbalanced";
    struct Case {
        std::string text;
        int argument;
    };
    // Ways to fail with a single int: an unclosed brace, a lone closing one, more placeholders
    // than arguments, a format that does not suit an int, and an index out of range.
    const std::vector<Case> cases = {{"{unbalanced", 1}, {"closing } alone", 2},
                                     {"{}{}", 3},        {"{:%Q}", 4},
                                     {"{9}", 5},         {"{", 6}};
    for (const auto& [text, argument] : cases) {
        manager->lines.clear();
        EXPECT_NO_THROW(LOG(text, argument)) << text;
        EXPECT_NO_THROW(DEBUGLOG(text, argument)) << text;
        // LOG gives the text alone and DEBUGLOG adds the source position in brackets. Both lines
        // must exist before they are indexed.
        ASSERT_EQ(manager->lines.size(), 2u) << text;
        EXPECT_EQ(manager->lines[0], text);
        EXPECT_THAT(manager->lines[1], ::testing::StartsWith(text + " ["));
        EXPECT_THAT(manager->lines[1], ::testing::HasSubstr("logging_lines_test.cpp:"));
    }
    // A message composed at run time, logged without arguments, as the award line is.
    manager->lines.clear();
    DEBUGLOG(composed);
    ASSERT_EQ(manager->lines.size(), 1u);
    EXPECT_THAT(manager->lines[0], ::testing::StartsWith(composed + " ["));
}

TEST_F(LoggingTest, ValidPatternsStillFormat) {
    // Percent signs mean nothing in these patterns and stay doubled, while doubled braces come out
    // single.
    DEBUGLOG("100%%ing {} with {{braces}} at {}", "training", 0.2);
    ASSERT_EQ(manager->lines.size(), 1u);
    EXPECT_THAT(manager->lines[0],
                ::testing::StartsWith("100%%ing training with {braces} at 0.2 ["));
}

}  // namespace
