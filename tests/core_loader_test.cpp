// Loading, unloading and reloading the plugin module; callbacks kept past unload.

#include <gtest/gtest.h>

#include "support/plugin_fixture.h"

namespace {

using host::LineKind;
using ostrel::testing::PluginFixture;

// Game functions the plugin hooks, and one with a caller and a parameter block.
const char* const hookedFunctions[] = {
    "Function TAGame.GFxData_Matchmaking_TA.StartMatchmaking",
    "Function TAGame.GFxData_Matchmaking_TA.CancelSearch",
    "Function TAGame.GameEvent_Soccar_TA.Destroyed",
    "Function TAGame.Team_TA.PostBeginPlay",
    "Function GameEvent_Soccar_TA.ReplayPlayback.BeginState",
    "Function TAGame.GFxHUD_Soccar_TA.HandlePlayerRemoved",
    "Function TAGame.GameEvent_TrainingEditor_TA.EventRoundFinished",
    "Function TAGame.GameEvent_TrainingEditor_TA.EndTraining",
    "Function TAGame.GameEvent_Soccar_TA.EventMatchEnded",
};

TEST_F(PluginFixture, LoadReadsTheExportsRecordAndRunsOnLoad) {
    ASSERT_TRUE(host().loaded());
    const PluginInfo* info = host().exports();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->apiVersion, 95);
    EXPECT_STREQ(info->className, "Ostrel");
    EXPECT_NE(host().settingsWindow(), nullptr);
    EXPECT_NE(host().pluginWindow(), nullptr);
    EXPECT_EQ(cvarText("ostrel_points_per_min"), "20");
    advance(0.2);
    EXPECT_TRUE(transcriptHas(LineKind::Command, "openmenu Ostrel")) << transcriptText();
}

TEST_F(PluginFixture, UnloadDropsEveryCallbackAndReleasesThePlugin) {
    advance(0.2);
    host().unload();
    EXPECT_FALSE(host().loaded());
    EXPECT_EQ(host().plugin(), nullptr);
    EXPECT_TRUE(transcriptHas(LineKind::Storage, "wrote cfg/Ostrel.cfg"));  // written at release

    transcript().mark();
    host().execute("writeconfig");
    EXPECT_TRUE(transcriptHas(LineKind::Console, "unknown command or variable: writeconfig"));
    host().execute("ostrel_points 5");
    for (const char* function : hookedFunctions) {
        host().callGameFunction(function);
    }
    advance(120.0);
    EXPECT_EQ(transcript().sinceMark().size(), 1u) << transcriptText();
    EXPECT_EQ(cvarText("ostrel_points"), "5");  // the host keeps its variables
}

TEST_F(PluginFixture, ReloadingInOneProcessWorksEveryTime) {
    host().execute("ostrel_points 321");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        host().unload();
        transcript().mark();
        ASSERT_TRUE(host().load(host::defaultModulePath()));
        advance(0.2);
        EXPECT_TRUE(transcriptHas(LineKind::Command, "openmenu Ostrel"));
        EXPECT_EQ(cvarInt("ostrel_points"), 321);
        EXPECT_EQ(transcript().count(LineKind::Command, "openmenu Ostrel"), 1u);
    }
}

TEST_F(PluginFixture, ModulesThatCannotBeLoadedAreRefusedWithAConsoleLine) {
    const auto bin = host::defaultModulePath().parent_path();
    EXPECT_FALSE(host().load(host::defaultModulePath())) << "loaded twice";
    host().unload();
    transcript().mark();
#ifdef _WIN32
    const char* const sdkLibrary = "pluginsdk.dll";
#else
    const char* const sdkLibrary = "libpluginsdk.so";
#endif
    EXPECT_FALSE(host().load(bin / "no_such_module"));
    EXPECT_FALSE(host().load(bin / sdkLibrary));  // a library without an exports record
    EXPECT_EQ(transcript().count(LineKind::Console, "load: "), 2u);
    EXPECT_FALSE(host().loaded());
    EXPECT_TRUE(host().load(host::defaultModulePath()));
}

// A host that keeps firing the plugin's callbacks after releasing it, as a careless loader would.
class LateCallbacks : public PluginFixture {
protected:
    host::HostOptions hostOptions() override {
        auto options = PluginFixture::hostOptions();
        options.dropCallbacksOnUnload = false;
        return options;
    }
};

TEST_F(LateCallbacks, AreHarmlessOnceThePluginIsGone) {
    advance(0.2);
    host().unload();
    transcript().mark();
    int params[8] = {};
    for (const char* function : hookedFunctions) {
        host().callGameFunction(function, {}, 0, params);
    }
    host().execute("writeconfig; ostrel_points 99");
    advance(180.0);
    for (const auto& line : transcript().sinceMark()) {
        EXPECT_EQ(line.kind, LineKind::Console) << line.format();
    }
    // A fresh load alongside the kept callbacks works; only its storage writes the file.
    ASSERT_TRUE(host().load(host::defaultModulePath()));
    advance(0.2);
    transcript().mark();
    host().execute("ostrel_points 7");
    EXPECT_EQ(transcript().count(LineKind::Storage, "wrote cfg/Ostrel.cfg"), 1u);
}

// A data folder with a stored file prepared before the plugin loads.
class PreparedStorageFile : public PluginFixture {
protected:
    void beforeLoad() override {
        ostrel::testing::writeFile(storageFile(), "ostrel_points \"500\" //points\n");
    }
};

TEST_F(PreparedStorageFile, IsReadBackAndNotReportedAsAWriteOfThePlugin) {
    advance(0.2);
    EXPECT_EQ(cvarInt("ostrel_points"), 500);
    EXPECT_FALSE(transcriptHas(LineKind::Storage, "wrote")) << transcriptText();
}

// A stored file that asks to release the plugin while the plugin itself is reading it: the
// loader's console has no such command, and a command the plugin runs may not release it either.
class StorageFileThatUnloads : public PluginFixture {
protected:
    void beforeLoad() override {
        ostrel::testing::writeFile(storageFile(), "sim_unload\nostrel_points \"5\" //points\n");
    }
};

TEST_F(StorageFileThatUnloads, IsRefusedAndTheRestLoads) {
    advance(0.2);
    EXPECT_TRUE(host().loaded());
    EXPECT_TRUE(transcriptHas(LineKind::Console, "sim_unload: a command of the simulator's"));
    EXPECT_EQ(cvarInt("ostrel_points"), 5);

    host().plugin()->cvarManager->executeCommand("sim_unload");
    advance(0.1);
    EXPECT_TRUE(host().loaded());
    EXPECT_TRUE(transcriptHas(LineKind::Console, "unload: not from a command the plugin runs"));
}

}  // namespace
