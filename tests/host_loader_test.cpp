// Loading, unloading and reloading the plugin module; callbacks kept past unload.

#include <gtest/gtest.h>

#include "support/plugin_fixture.h"

namespace {

using ostrel::testing::PluginFixture;

// Expects the fixture to have loaded the module already, then checks its exports record, both
// windows and a default setting.
TEST_F(PluginFixture, LoadReadsTheExportsRecordAndRunsOnLoad) {
    ASSERT_TRUE(host().loaded());
    const PluginInfo* info = host().exports();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->apiVersion, 95);
    EXPECT_STREQ(info->className, "Ostrel");
    EXPECT_NE(host().settingsWindow(), nullptr);
    EXPECT_NE(host().pluginWindow(), nullptr);
    EXPECT_EQ(cvarText("ostrel_points_per_min"), "20");
    // The window opens 0.1 seconds after a load, so openmenu is logged only once time has passed.
    advance(0.2);
    EXPECT_TRUE(transcriptHas(host::LineKind::Command, "openmenu Ostrel")) << transcriptText();
}

}  // namespace
