// Both log forms as console lines, for patterns and for text made at run time.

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

// Text made at run time is never read as a pattern: texts that would not be valid patterns, and
// ones that would format differently, come out as they stand.
TEST_F(LoggingTest, TextMadeAtRunTimeIsLoggedAsItIs) {
    const std::vector<std::string> texts = {
        "{unbalanced", "closing } alone", "{}{}", "{:%Q}", "{9}", "{", "{{kept}}", "100%%ing {0}"};
    for (const std::string& text : texts) {
        manager->lines.clear();
        EXPECT_NO_THROW(LOG_TEXT(text)) << text;
        EXPECT_NO_THROW(DEBUGLOG_TEXT(text)) << text;
        ASSERT_EQ(manager->lines.size(), 2u) << text;
        EXPECT_EQ(manager->lines[0], text);
        EXPECT_THAT(manager->lines[1], ::testing::StartsWith(text + " ["));
        EXPECT_THAT(manager->lines[1], ::testing::HasSubstr("logging_lines_test.cpp:"));
    }
    // A message composed at run time, as the award line is.
    manager->lines.clear();
    const std::string composed = "Awarded 1 points for {unbalanced";
    DEBUGLOG_TEXT("Awarded 1 points for " + std::string("{unbalanced"));
    ASSERT_EQ(manager->lines.size(), 1u);
    EXPECT_THAT(manager->lines[0], ::testing::StartsWith(composed + " ["));
}

TEST_F(LoggingTest, ValidPatternsStillFormat) {
    DEBUGLOG("100%%ing {} with {{braces}} at {}", "training", 0.2);
    ASSERT_EQ(manager->lines.size(), 1u);
    EXPECT_THAT(manager->lines[0],
                ::testing::StartsWith("100%%ing training with {braces} at 0.2 ["));
    // An argument is printed as it is, braces and all.
    LOG("Awarded {} points for {}", 1, "{unbalanced");
    ASSERT_EQ(manager->lines.size(), 2u);
    EXPECT_EQ(manager->lines[1], "Awarded 1 points for {unbalanced");
}

}  // namespace
