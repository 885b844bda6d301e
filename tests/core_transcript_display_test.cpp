// Printing a transcript for a person: kinds chosen, located log lines shortened.

#include <gtest/gtest.h>

#include "host/transcript_display.h"

namespace {

TEST(TranscriptDisplay, ShortensLocatedLinesToTheirFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"Queueing is allowed, continuing [void Ostrel::onMatchmakingStarted() "
         "(/home/player/ostrel/Ostrel/shop/MatchmakingGate.cpp:55)]",
         "Queueing is allowed, continuing [MatchmakingGate.cpp:55]"},
        // A function name with brackets of its own, a Windows path, a file without a folder.
        {"x [void f(T) [with T = int] (C:\\src\\File.cpp:7)]", "x [File.cpp:7]"},
        {"y [f() (File.cpp:12)]", "y [File.cpp:12]"},
        // Not located: unchanged.
        {"Points per min cvar not found!", "Points per min cvar not found!"},
        {"a [b (c:)]", "a [b (c:)]"},
        {"[f() (x.cpp:1)", "[f() (x.cpp:1)"},
        {"no bracket (x.cpp:1)]", "no bracket (x.cpp:1)]"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(host::shortenLocation(text), expected) << text;
    }
}

TEST(TranscriptDisplay, ShowsOrHidesTheKindsNamed) {
    host::TranscriptDisplay display;
    EXPECT_EQ(display.choose("toast,game", true), std::nullopt);
    EXPECT_TRUE(display.shows(host::LineKind::Toast));
    EXPECT_TRUE(display.shows(host::LineKind::Game));
    EXPECT_FALSE(display.shows(host::LineKind::Log));
    EXPECT_EQ(display.choose("game", false), std::nullopt);
    EXPECT_FALSE(display.shows(host::LineKind::Game));
    EXPECT_EQ(display.choose("log,toasts", false), "unknown kind of line \"toasts\"");

    display = {};
    display.shortLocations = true;
    const host::TranscriptLine located{1.5, host::LineKind::Log, "m [f() (/a/B.cpp:3)]"};
    EXPECT_EQ(display.format(located), "    1.500 log: m [B.cpp:3]");
    // Only log lines are shortened; the line itself is unchanged.
    const host::TranscriptLine other{1.5, host::LineKind::Console, "m [f() (/a/B.cpp:3)]"};
    EXPECT_EQ(display.format(other), other.format());
    EXPECT_EQ(located.text, "m [f() (/a/B.cpp:3)]");
}

}  // namespace
