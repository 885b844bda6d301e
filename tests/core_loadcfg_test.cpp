// Loading a configuration file: one command per line, bad lines reported, good lines kept.

#include <gtest/gtest.h>

#include "support/plugin_fixture.h"

namespace {

using ostrel::testing::writeFile;

class LoadCfgTest : public ostrel::testing::PluginFixture {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        advance(0.2);  // past the plugin's own load of its storage file
        manager().registerCvar("test_a", "a0", "");
        manager().registerCvar("test_b", "b0", "");
        host().addCommand("marker", "", [this](const auto&) { ++markers; });
        transcript().mark();
    }
    CVarManagerWrapper& manager() { return *host().plugin()->cvarManager; }
    std::filesystem::path load(std::string_view content) {
        const auto file = folder_.path() / "cfg" / "test.cfg";
        writeFile(file, content);
        manager().loadCfg(file.string());
        return file;
    }
    std::size_t consoleLines() { return transcript().count(host::LineKind::Console, ""); }
    int markers = 0;
};

TEST_F(LoadCfgTest, StoredLinesSetTheirVariables) {
    load("test_a \"1\" //first\r\ntest_b \"two words\" //second\n");
    EXPECT_EQ(cvarText("test_a"), "1");
    EXPECT_EQ(cvarText("test_b"), "two words");
    EXPECT_EQ(consoleLines(), 0u);
}

TEST_F(LoadCfgTest, StoredValuesRoundTripWithoutRunningAnythingElse) {
    for (const std::string value : {R"(a"b)", "x; marker", R"(1"; marker; ")", "http://x", ""}) {
        SCOPED_TRACE(value);
        load("test_a \"" + value + "\" //desc\n");
        EXPECT_EQ(cvarText("test_a"), value);
    }
    EXPECT_EQ(markers, 0);
}

TEST_F(LoadCfgTest, EachBadLineGetsOneConsoleLineAndTheRestStillLoads) {
    const std::string longLine = "test_a \"" + std::string(100 * 1024, 'x') + "\"";
    const auto file =
        load("test_a \"unterminated\n" + std::string("binary \x01\x02\xff\n", 12) +  //
             longLine + "\n" +                                                       //
             "no_such_variable \"1\"\n" +                                            //
             "test_b \"ok\" //good\n" +                                              //
             "test_a");                                                              // no line end
    EXPECT_EQ(cvarText("test_a"), "a0");
    EXPECT_EQ(cvarText("test_b"), "ok");
    ASSERT_EQ(consoleLines(), 5u);  // four bad lines, and "test_a" printing its value
    for (int line = 1; line <= 4; ++line) {
        EXPECT_TRUE(transcriptHas(file.string() + " line " + std::to_string(line) + ":"))
            << "line " << line << "\n"
            << transcriptText();
    }
    EXPECT_TRUE(transcriptHas(R"(test_a = "a0")"));
}

TEST_F(LoadCfgTest, OddFilesNeitherCrashNorSetAnything) {
    const std::string randomBytes = [] {
        std::string bytes;
        unsigned state = 12345;
        for (int i = 0; i < 4096; ++i) {
            state = state * 1103515245u + 12345u;
            bytes += static_cast<char>(state >> 16);
        }
        return bytes;
    }();
    for (const std::string& content :
         {std::string(), std::string("\n\n  \n"), std::string("test_a \"trunc"), randomBytes}) {
        load(content);
        EXPECT_EQ(cvarText("test_a"), "a0");
        EXPECT_EQ(cvarText("test_b"), "b0");
    }
    EXPECT_EQ(markers, 0);
}

// A file not there yet (a fresh data folder) is no error: the one line says so plainly.
TEST_F(LoadCfgTest, AMissingFileGivesOneLineSayingThereIsNoFileYet) {
    const auto absent = folder_.path() / "cfg" / "absent.cfg";
    manager().loadCfg(absent.string());
    EXPECT_EQ(consoleLines(), 1u);
    EXPECT_TRUE(transcriptHas("loadCfg: no file " + absent.string() + " yet: nothing to load"))
        << transcriptText();
    EXPECT_FALSE(transcriptHas("cannot read")) << transcriptText();
}

// The loader's console knows the plugin's commands and variables and its own menu commands; the
// simulator's script commands are not among them: a stored "sim_wait 5" lets no time pass.
TEST_F(LoadCfgTest, RunsOnlyWhatTheLoadersConsoleKnows) {
    host().addCommand("sim_marker", "", [this](const auto&) { ++markers; });
    manager().registerNotifier(
        "sim_plugin_marker", [this](const std::vector<std::string>&) { ++markers; }, "", 0);
    const double before = host().now();
    const auto file = load("sim_wait 5\nsim_marker\nsim_plugin_marker\ntest_a \"1\"\n");
    EXPECT_EQ(host().now(), before);
    EXPECT_EQ(markers, 1);  // the plugin's own notifier only
    EXPECT_EQ(cvarText("test_a"), "1");
    for (const std::string name : {"sim_wait", "sim_marker"}) {
        EXPECT_EQ(transcript().count(host::LineKind::Console,
                                     name + ": a command of the simulator's scripts, not of the "
                                            "loader's console"),
                  1u)
            << name << "\n"
            << transcriptText();
    }
    EXPECT_TRUE(transcriptHas(file.string() + " line 1: sim_wait")) << transcriptText();
}

// The plugin reads its stored file 0.1 s after it loads. A value a script set before then is
// replaced, and the transcript says so once, naming the variable and both values; a value the
// script did not set, or set to what is stored, is replaced without a word.
class StoredOverScriptTest : public ostrel::testing::PluginFixture {
protected:
    void beforeLoad() override {
        writeFile(storageFile(),
                  "ostrel_points \"2589\" //points\nostrel_win_streak \"2\" //streak\n"
                  "ostrel_points_per_min \"30\" //rate\n");
    }
};

TEST_F(StoredOverScriptTest, AStoredValueThatReplacesAScriptsValueIsSaid) {
    host().execute("ostrel_points 1500; ostrel_points_per_min 30");
    advance(0.2);
    EXPECT_EQ(cvarText("ostrel_points"), "2589");
    EXPECT_EQ(transcript().count(host::LineKind::Console, "replaces"), 1u) << transcriptText();
    EXPECT_TRUE(transcriptHas(host::LineKind::Console,
                              "the stored value of ostrel_points, 2589, replaces 1500, the value "
                              "the script set (cfg/Ostrel.cfg line 1)"))
        << transcriptText();

    // A later load of the same file, after the script's value was replaced, says nothing more.
    host().execute("sim_unload; sim_load");
    advance(0.2);
    EXPECT_EQ(transcript().count(host::LineKind::Console, "replaces"), 1u) << transcriptText();
}

}  // namespace
