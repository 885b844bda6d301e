// The console's parser and what typed lines do: variables, commands, bad input.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "host/console_parser.h"
#include "support/plugin_fixture.h"

namespace {

using host::Words;
using ::testing::ElementsAre;

// Checks how the host's console turns text into words and what running those words does. Two
// tables of cases feed single lines to host::parseLine and host::parseCfgLine and compare the
// resulting commands and whether an error came back. The fixture tests further down send whole
// lines through the loaded plugin's host and judge the effect from variable values, from
// transcript lines and from the words a test command named "record" was called with.
struct ParseCase {
    const char* name;
    std::string line;
    std::vector<Words> commands;
    bool rejected = false;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter of a
// failing case. Without it the struct would be shown as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique
// within a suite, so "quoted word" becomes "quoted_word". Only blanks are replaced: a case name
// with other punctuation would be refused.
std::string caseName(const ::testing::TestParamInfo<ParseCase>& param) {
    std::string name = param.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

class TypedLine : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TypedLine, SplitsIntoCommandsAndWords) {
    const auto& c = GetParam();
    const host::ParsedLine parsed = host::parseLine(c.line);
    // Only the presence of an error is compared; its text is shown when the check fails.
    EXPECT_EQ(!parsed.error.empty(), c.rejected) << parsed.error;
    EXPECT_EQ(parsed.commands, c.commands);
}

// A rejected line yields no commands at all: in the unterminated quote case the complete "a 1" is
// dropped too. The nul byte case passes a length of 3 because a string built from a plain literal
// would end at the zero. In the control byte case the blank after \x01 also ends the escape, which
// would otherwise take in the b as a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Console, TypedLine,
    ::testing::Values(
        ParseCase{"blanks", " a\tb   c ", {{"a", "b", "c"}}},
        ParseCase{"quoted word", R"(say "two words" end)", {{"say", "two words", "end"}}},
        ParseCase{"empty quotes", R"(name "")", {{"name", ""}}},
        ParseCase{"quotes join", R"(ab"c d"e)", {{"abc de"}}},
        ParseCase{"semicolons", "a;b c ; ;d", {{"a"}, {"b", "c"}, {"d"}}},
        ParseCase{"comment", "a b // c; d", {{"a", "b"}}},
        ParseCase{"specials quoted", R"(a "x;y//z")", {{"a", "x;y//z"}}},
        ParseCase{"single slash", "a/b c/", {{"a/b", "c/"}}},
        ParseCase{"only comment", "// a b", {}},
        ParseCase{"carriage return", "a b\r", {{"a", "b"}}},
        ParseCase{"utf8", "name \"Grüße\"", {{"name", "Grüße"}}},
        ParseCase{"unterminated quote", R"(a 1; b "2)", {}, true},
        ParseCase{"control byte", std::string("a\x01 b"), {}, true},
        ParseCase{"nul byte", std::string("a\0b", 3), {}, true},
        ParseCase{"invalid utf8", "a \xff\xfe", {}, true},
        ParseCase{"overlong", std::string(host::maxConsoleLineLength + 1, 'a'), {}, true}),
    caseName);

class CfgLine : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CfgLine, IsAtMostOneCommandWithAQuotedValue) {
    const auto& c = GetParam();
    const host::ParsedLine parsed = host::parseCfgLine(c.line);
    EXPECT_EQ(!parsed.error.empty(), c.rejected) << parsed.error;
    EXPECT_EQ(parsed.commands, c.commands);
}

// Unlike typed lines, semicolons and inner quotes are plain text here. The value ends at the quote
// that closes it before the comment, so "say "hi"" //d gives say "hi", and a // between the outer
// quotes stays in the value. With no closing quote, the line is rejected.
INSTANTIATE_TEST_SUITE_P(
    Console, CfgLine,
    ::testing::Values(
        ParseCase{
            "stored line", R"(ostrel_points "500" //How many points)", {{"ostrel_points", "500"}}},
        ParseCase{"no comment", R"(name "v")", {{"name", "v"}}},
        ParseCase{"quotes and semicolon in value", R"(name "a"b;c" //d)", {{"name", R"(a"b;c)"}}},
        ParseCase{"comment marker in value", R"(name "v // w" //d)", {{"name", "v // w"}}},
        ParseCase{"value ending in a quote", R"(name "say "hi"" //d)", {{"name", R"(say "hi")"}}},
        ParseCase{"empty value", R"(name "" //d)", {{"name", ""}}},
        ParseCase{"unquoted", "name 5 // five", {{"name", "5"}}},
        ParseCase{"semicolon is text", "a;b c", {{"a;b", "c"}}},
        ParseCase{"quote inside comment", R"(name // "x")", {{"name"}}},
        ParseCase{"blank", "   ", {}}, ParseCase{"unterminated", R"(name "value //d)", {}, true},
        ParseCase{"binary", std::string("name \"\x7f\x02\""), {}, true}),
    caseName);

// Typed lines reach the plugin's variables and commands through one dispatcher.
class ConsoleTest : public ostrel::testing::PluginFixture {
protected:
    std::vector<Words> calls;
    void SetUp() override {
        PluginFixture::SetUp();
        host().addCommand("record", "", [this](const Words& words) { calls.push_back(words); });
        // Marks the transcript after the set-up, so that what loading the plugin wrote is not
        // taken for output of the line under test.
        transcript().mark();
    }
};

TEST_F(ConsoleTest, NameAlonePrintsAndNameWithValueSets) {
    // Commands of one line run from left to right, so the bare name prints the 7 that was just
    // set.
    host().execute("ostrel_win_streak 7; ostrel_win_streak");
    EXPECT_EQ(cvarText("ostrel_win_streak"), "7");
    EXPECT_TRUE(transcriptHas(host::LineKind::Console, R"(ostrel_win_streak = "7")"));
}

TEST_F(ConsoleTest, CommandsReceiveTheirWordsNameFirst) {
    host().execute(R"(record a "b c"; record)");
    EXPECT_THAT(calls, ElementsAre(Words{"record", "a", "b c"}, Words{"record"}));
}

TEST_F(ConsoleTest, BadInputAppliesNothingAndSaysSoOnce) {
    // Loading has already written to the transcript, so the test looks at growth by exactly one
    // line.
    const auto before = transcript().lines().size();
    // The fault is in the second command, yet the first must not apply either: the line is parsed
    // whole before any of it runs.
    host().execute(R"(ostrel_win_streak 9; record "open)");
    EXPECT_EQ(cvarText("ostrel_win_streak"), "0");
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(transcript().lines().size(), before + 1);
    EXPECT_EQ(transcript().lines().back().kind, host::LineKind::Console);
}

TEST_F(ConsoleTest, UnknownNamesAndExtraValuesAreReportedAndTheRestRuns) {
    // These commands parse well and fail only when run, so each fails alone: the variable keeps
    // its 0 and record is still called once.
    host().execute("no_such_thing 1; ostrel_win_streak 1 2; record");
    EXPECT_TRUE(transcriptHas(host::LineKind::Console, "no_such_thing"));
    EXPECT_TRUE(transcriptHas(host::LineKind::Console, "too many values"));
    EXPECT_EQ(cvarText("ostrel_win_streak"), "0");
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ConsoleTest, PluginCommandsAreRecordedThenRun) {
    // The plugin's line is recorded as one Command entry with both commands in it, while the
    // failure of nope is a separate Console entry.
    host().plugin()->cvarManager->executeCommand("record x; nope", true);
    EXPECT_THAT(calls, ElementsAre(Words{"record", "x"}));
    EXPECT_TRUE(transcriptHas(host::LineKind::Command, "record x; nope"));
    EXPECT_TRUE(transcriptHas(host::LineKind::Console, "unknown command or variable: nope"));
}

// Text that is not a number, set for a variable that holds numbers, is kept as given and read as
// the number it starts with (or 0), with one console line saying so.
TEST_F(ConsoleTest, NonNumericTextForANumericVariableSaysWhatItReadsAs) {
    // Registered with a default that is no number, so the last case can show that text set for
    // such a variable draws no note.
    host().plugin()->cvarManager->registerCvar("test_text", "hello", "");
    struct Case {
        const char* line;
        const char* value;
        const char* note;  // the console line, or empty for none
    };
    // Reading stops where the number does: "12.5x" reads as 12.5, and as 12 when a whole number is
    // wanted. Blanks around a number are kept in the value but draw no note.
    const Case cases[] = {
        {"ostrel_points abc", "abc",
         R"(ostrel_points: "abc" is not a number: it reads as 0 (whole number 0))"},
        {"ostrel_points_per_min 12.5x", "12.5x",
         R"(ostrel_points_per_min: "12.5x" is not a number: it reads as 12.5 (whole number 12))"},
        {"ostrel_points 7", "7", ""},
        {"ostrel_points \" -2.5 \"", " -2.5 ", ""},
        {"ostrel_now_accumulating true", "true", ""},
        {"test_text abc", "abc", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        transcript().mark();
        host().execute(c.line);
        // The name ends at the first blank, so blanks inside a quoted value do not matter.
        const std::string name = std::string(c.line).substr(0, std::string(c.line).find(' '));
        EXPECT_EQ(cvarText(name), c.value);
        const auto lines = transcript().sinceMark();
        // Other kinds of transcript lines may appear when a variable is set; only console lines
        // count as notes.
        const auto notes = std::count_if(lines.begin(), lines.end(), [](const auto& line) {
            return line.kind == host::LineKind::Console;
        });
        if (*c.note == '\0') {
            EXPECT_EQ(notes, 0);
        } else {
            EXPECT_EQ(notes, 1);
            EXPECT_TRUE(transcriptHas(host::LineKind::Console, c.note));
        }
    }
}

}  // namespace
