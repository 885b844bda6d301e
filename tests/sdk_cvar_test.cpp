// Settings variables as a plugin sees them: reading value texts, names, change callbacks.

#include <gtest/gtest.h>

#include <climits>

#include "support/plugin_fixture.h"

namespace {

// Drives settings variables through the plugin's own cvar manager and checks what comes back
// through the wrappers, the console transcript and the callbacks. Tests that need a variable go
// through one helper, which registers a single shared name and then sets its text, so the values
// they read have passed through a set and not just a registration default. The naming tests call
// the manager directly.
class CVarTest : public ostrel::testing::PluginFixture {
protected:
    CVarManagerWrapper& manager() { return *host().plugin()->cvarManager; }
    CVarWrapper variable(const std::string& value) {
        CVarWrapper cvar = manager().registerCvar("test_value", "0", "a test variable");
        cvar.setValue(value);
        return cvar;
    }
};

TEST_F(CVarTest, ValueTextsReadAsNumbersWithoutFailing) {
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
        bool asBool;
    };
    // Fractions drop toward zero (-3.9 reads as -3), and reading stops at the first character that
    // does not fit, so " 7 apples" is 7. Numbers out of range clamp to the type's limits, while
    // ones too small become 0. The word "true" is true as a bool yet 0 as a number.
    const Case cases[] = {
        {"12", 12, 12.0f, true},
        {"-3.9", -3, -3.9f, true},
        {" 7 apples", 7, 7.0f, true},
        {"+5", 5, 5.0f, true},
        {"+-5", 0, 0.0f, false},
        {"0", 0, 0.0f, false},
        {"0.0", 0, 0.0f, false},
        {"true", 0, 0.0f, true},
        {"abc", 0, 0.0f, false},
        {"", 0, 0.0f, false},
        {"nan", 0, 0.0f, false},
        {"inf", 0, 0.0f, false},
        {"1e10", INT_MAX, 1e10f, true},
        {"-1e10", INT_MIN, -1e10f, true},
        {"1e300", INT_MAX, 3.4028235e38f, true},
        {"1e999", INT_MAX, 3.4028235e38f, true},
        {"-0.5e999", INT_MIN, -3.4028235e38f, true},
        {"1e-999", 0, 0.0f, false},
        {"0.0001e-999", 0, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CVarWrapper cvar = variable(c.text);
        EXPECT_EQ(cvar.getIntValue(), c.asInt);
        EXPECT_FLOAT_EQ(cvar.getFloatValue(), c.asFloat);
        EXPECT_EQ(cvar.getBoolValue(), c.asBool);
        // The text stays as it was set, even where its number was clamped or unreadable.
        EXPECT_EQ(cvar.getStringValue(), c.text);
    }
}

TEST_F(CVarTest, SettersWriteTextsThatReadBack) {
    CVarWrapper cvar = variable("0");
    cvar.setValue(-42);
    EXPECT_EQ(cvar.getStringValue(), "-42");
    cvar.setValue(7.5f);
    EXPECT_EQ(cvar.getStringValue(), "7.5");
    cvar.setValue(20.0f);
    EXPECT_EQ(cvar.getStringValue(), "20");
}

TEST_F(CVarTest, InvalidNamesGiveANullHandle) {
    for (const char* name : {"", "two words", "tab\tname", "quo\"te", "semi;colon", "a//b"}) {
        SCOPED_TRACE(name);
        const CVarWrapper cvar = manager().registerCvar(name, "1", "");
        EXPECT_FALSE(cvar);
        // A refused name must also leave nothing behind for a later lookup to find.
        EXPECT_FALSE(manager().getCvar(name));
    }
}

TEST_F(CVarTest, RegisteringAgainReturnsTheExistingVariable) {
    const CVarWrapper first = manager().registerCvar("test_twice", "1", "first");
    const CVarWrapper second = manager().registerCvar("test_twice", "2", "second");
    EXPECT_EQ(first, second);
    // The second call's default and description are dropped, so the value stays "1", not "2".
    EXPECT_EQ(second.getStringValue(), "1");
    EXPECT_EQ(second.getDescription(), "first");
    EXPECT_EQ(manager().getCvar("test_twice"), first);
}

TEST_F(CVarTest, ChangeCallbacksRunAfterEverySetWithTheOldValue) {
    CVarWrapper cvar = variable("1");
    std::vector<std::string> seen;
    cvar.addOnValueChanged([&](std::string oldValue, CVarWrapper changed) {
        seen.push_back(oldValue + "->" + changed.getStringValue() + " " + changed.getCVarName());
    });
    cvar.setValue(2);
    // Setting an equal value still notifies, which gives the "2->2" entry below.
    cvar.setValue(2);
    host().execute("test_value 3");
    host().setCvar("test_value", "4");
    EXPECT_EQ(seen, (std::vector<std::string>{"1->2 test_value", "2->2 test_value",
                                              "2->3 test_value", "3->4 test_value"}));
}

TEST_F(CVarTest, ACallbackThatSetsItsOwnVariableEndsWithAConsoleLine) {
    CVarWrapper cvar = variable("0");
    int runs = 0;
    cvar.addOnValueChanged([&](std::string, CVarWrapper changed) {
        ++runs;
        // Each set runs this callback again before returning, so 1 leads to 2, then 3, until the
        // nesting limit ends the chain.
        changed.setValue(changed.getIntValue() + 1);
    });
    cvar.setValue(1);
    EXPECT_GT(runs, 1);
    EXPECT_TRUE(transcriptHas(host::LineKind::Console, "nested too deeply"));
}

}  // namespace
