// The commands scripts use to check what happened: expectations and the mark.

#include <gtest/gtest.h>

#include "support/plugin_fixture.h"

namespace {

class ScriptCommands : public ostrel::testing::PluginFixture {
protected:
    // Runs the lines after a fresh mark; whether the run is marked failed afterwards.
    bool failsAfter(std::initializer_list<const char*> lines) {
        host_ = std::make_unique<host::Host>(hostOptions());
        EXPECT_TRUE(host().load(host::defaultModulePath()));
        advance(0.2);
        for (const char* line : lines) {
            host().execute(line);
        }
        return host().failed();
    }
};

TEST_F(ScriptCommands, ExpectationsHoldOrFailTheRun) {
    EXPECT_FALSE(failsAfter({"sim_expect_line command: openmenu Ostrel",
                             "sim_expect_line openmenu   Ostrel",  // words joined by one blank
                             "sim_expect_no_line no such text", "ostrel_points 12",
                             "sim_expect_cvar ostrel_points 12"}));
    EXPECT_TRUE(failsAfter({"sim_mark", "sim_expect_line openmenu Ostrel"}));
    EXPECT_TRUE(failsAfter({"sim_expect_no_line openmenu Ostrel"}));
    EXPECT_TRUE(failsAfter({"sim_expect_cvar ostrel_points 1"}));
    EXPECT_TRUE(failsAfter({"sim_expect_cvar no_such_variable 1"}));
}

TEST_F(ScriptCommands, AnExpectationsOwnLineNeverSatisfiesAnother) {
    EXPECT_TRUE(
        failsAfter({"sim_mark", "sim_expect_no_line marker text", "sim_expect_line marker text"}));
    EXPECT_TRUE(transcriptHas(host::LineKind::Expect, "FAILED: no line since the mark contains"));
}

}  // namespace
