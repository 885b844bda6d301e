// What the plugin registers at load: every game hook with its kind and the drawable's place, and
// every settings variable with its default, description and flags, each in its order.

#include <gmock/gmock.h>

#include <ostream>

#include "economy_fixture.h"

namespace host {

// Readable failures: one registration per line of the difference gmock prints.
void PrintTo(const HookRegistration& hook, std::ostream* out) {
    // Indexed by the number of the kind, so the names must follow the order of HookKind and cover
    // each of its values.
    const char* kinds[] = {"pre", "post", "post with caller", "drawable"};
    *out << kinds[static_cast<int>(hook.kind)] << " \"" << hook.function << "\"";
}

// Being in the namespace of its argument's type, this is found by gmock without registration.
// Flags print as 0 or 1 and each bound as flag/value, so a variable without limits reads
// "searchable 1 min 0/0 max 0/0 save 1".
void PrintTo(const CVarRegistration& cvar, std::ostream* out) {
    *out << cvar.name << " \"" << cvar.defaultValue << "\" \"" << cvar.description
         << "\" searchable " << cvar.searchable << " min " << cvar.hasMin << "/" << cvar.min
         << " max " << cvar.hasMax << "/" << cvar.max << " save " << cvar.saveToCfg;
}

}  // namespace host

namespace {

using host::HookKind;
using ostrel_test::PluginTest;
using testing::ElementsAreArray;

// Adds nothing to the base fixture but a suite name. Both tests start the plugin, then compare the
// host's complete record of registrations with a table.
class RegistrationTest : public PluginTest {};

TEST_F(RegistrationTest, HooksAndTheDrawableInTheirOrderAndKind) {
    start();
    // The drawable shares one sequence with the hooks and has no function name, so its row has an
    // empty string and its position among the hooks is checked too.
    const host::HookRegistration table[] = {
        {"Function TAGame.GFxData_Matchmaking_TA.StartMatchmaking", HookKind::Pre},
        {"Function TAGame.GFxData_Matchmaking_TA.CancelSearch", HookKind::Pre},
        {"Function TAGame.GameEvent_Soccar_TA.EventMatchEnded", HookKind::PostWithCaller},
        {"Function TAGame.GameEvent_Soccar_TA.Destroyed", HookKind::Post},
        {"Function TAGame.Team_TA.PostBeginPlay", HookKind::Post},
        {"Function TAGame.GFxHUD_TA.HandleStatTickerMessage", HookKind::PostWithCaller},
        {"Function GameEvent_Soccar_TA.ReplayPlayback.BeginState", HookKind::Pre},
        {"Function GameEvent_Soccar_TA.ReplayPlayback.EndState", HookKind::Pre},
        {"Function TAGame.Ball_TA.OnHitGoal", HookKind::PostWithCaller},
        {"Function TAGame.GFxHUD_Soccar_TA.HandlePlayerRemoved", HookKind::Pre},
        {"", HookKind::Drawable},
        {"Function TAGame.GameEvent_TrainingEditor_TA.EventRoundFinished", HookKind::Pre},
        {"Function TAGame.GameEvent_TrainingEditor_TA.EndTraining", HookKind::Pre},
    };
    // Compares count and position as well as content: a hook added, dropped, moved or given
    // another kind fails until the table is changed at the same place.
    EXPECT_THAT(host().registrations().hooks, ElementsAreArray(table));
}

TEST_F(RegistrationTest, VariablesInTheirOrderWithDefaultsDescriptionsAndFlags) {
    start();
    // Holds only what differs between variables, in registration order. The storage file lists the
    // same thirteen by name instead, and its expected text in plugin_storage_test.cpp repeats
    // these defaults and descriptions, so a change to one here belongs there too.
    const struct {
        const char* name;
        const char* defaultValue;
        const char* description;
    } table[] = {
        {"ostrel_points", "0", "How many Ostrel points this player has"},
        {"ostrel_now_accumulating", "1",
         "Whether the player is currently accumulating Ostrel points"},
        {"ostrel_points_per_min", "20",
         "How many points the player will accumulate every minute in training/custom maps"},
        {"ostrel_points_per_min_freeplay", "5",
         "How many points the player will accumulate every minute in freeplay"},
        {"ostrel_points_per_min_replay", "10",
         "How many points the player will accumulate every minute in replays"},
        {"ostrel_num_used_today_casual_duels", "0",
         "How many times the player has used the casual duels queue today"},
        {"ostrel_num_used_today_casual_doubles", "0",
         "How many times the player has used the casual doubles queue today"},
        {"ostrel_num_used_today_casual_standard", "0",
         "How many times the player has used the casual standard queue today"},
        {"ostrel_last_reset_time", "0", "The time at which the daily limits were last reset"},
        {"ostrel_win_streak", "0", "The player's current win streak"},
        {"ostrel_points_goal_weekday", "10",
         "How many points the player will accumulate every time they score a goal on a "
         "Wednesday"},
        {"ostrel_quadrant_size", "20", "The size of the quadrants for goal accuracy awards"},
        {"ostrel_doublexpweekends_active", "1", "Whether double XP weekends are active"},
    };
    // Every variable alike: searchable, no minimum, no maximum, saved to the host's config.
    std::vector<host::CVarRegistration> expected;
    for (const auto& row : table) {
        // The values are matched to fields by position: searchable, then a flag and a value for
        // the minimum, the same for the maximum, then saving. A flag in the wrong place could
        // still compile, so keep this order in step with the struct.
        expected.push_back(
            {row.name, row.defaultValue, row.description, true, false, 0.0f, false, 0.0f, true});
    }
    // The whole list must match, so a new variable needs its own row even when its flags are the
    // usual ones.
    EXPECT_THAT(host().registrations().cvars, ElementsAreArray(expected));
}

}  // namespace
