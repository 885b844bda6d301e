#pragma once
// The Ostrel plugin: a points economy around play time. One object of this class is created by
// the exported factory; onLoad wires it into the host, and from then on it runs only inside host
// callbacks (hooks, timers, the canvas drawable, the settings page and the window).
//
// The methods are spread over a few source files by subject:
//   Ostrel.cpp                 exports, factory, load sequence and hook table
//   economy/Awards.cpp         awardPoints
//   economy/Accumulation.cpp   time-based accumulation
//   economy/DailyReset.cpp     daily limit reset
//   economy/MatchResults.cpp   match start, end and teardown
//   economy/MatchBonuses.cpp   Wednesday goals, shot accuracy, players leaving, training packs
//   shop/MatchmakingGate.cpp   QueueForMatch, the start and cancel hooks, and the operations on
//                              queueAllowed and refundAmount
//   shop/Purchases.cpp         the two kinds of shop row
//   shop/SettingsPage.cpp      the shop and settings page
//   overlay/PointsWindow.cpp   the points overlay window
//   overlay/GoalOverlay.cpp    the goal accuracy overlay
// The history of earning and spending lives in history/, beside the plugin. What several rooms
// name has one home each: SettingsVariables.h (the settings variables' names), economy/Awards.h
// (award reasons with their history sources), game/Playlists.h, game/GoalMouth.h and
// gui/Toasts.h (the toast style).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "PluginLock.h"
#include "gui/PluginWindowBase.h"
#include "gui/SettingsWindowBase.h"
#include "history/HistoryHeader.h"
#include "pluginsdk/bakkesmod.h"
#include "storage/PersistentStorage.h"

namespace ostrel {
struct Award;
}
namespace ostrel::history {
class History;
enum class Source : std::uint8_t;
}  // namespace ostrel::history

class Ostrel : public BakkesModPlugin, public SettingsWindowBase, public PluginWindowBase {
public:
    Ostrel();
    ~Ostrel() override;

    void onLoad() override;
    void onUnload() override;

    // Settings page and window.
    void RenderSettings() override;
    void RenderWindowContents() override;
    bool IsOverlay() override { return false; }

    // Points economy.
    void awardPoints(std::int32_t amount, ostrel::Award award, bool silent);
    void timeBasedPointAward();
    float calculateTimeToWait();
    void dailyLimitsResetCheck();
    void resetDailyLimits();
    void onMatchEnded(ServerWrapper server);
    void onStatTickerMessage(void* params);
    void onGoalScored(BallWrapper ball);
    void onPlayerRemoved();
    void onTrainingEnd();

    // Shop.
    void purchaseWithPoints(std::string name, std::string description, std::int32_t price,
                            std::function<void()> onPurchased);
    void purchaseWithDailyLimit(std::string name, std::string description, CVarWrapper counter,
                                std::function<void()> onPurchased);

    // The matchmaking gate's state (queueAllowed, refundAmount) changes elsewhere only through
    // these.
    void allowQueue();                    // the next searches from the game's menus go through
    void disallowQueue();                 // searches from the game's menus are refused again
    void setRefund(std::int32_t amount);  // what cancelling the bought search gives back
    void clearRefund();
    // Called by a casual queue's action right after its QueueForMatch.
    void setSearchDailyUse(const std::string& counter, const char* name);

    std::shared_ptr<PersistentStorage> persistentStorage;
    bool queueAllowed = false;
    bool gamePlayedWasCompetitive = false;
    std::int32_t refundAmount = 0;
    std::int32_t pointsAtLoad = 0;
    bool didJustWin = false;
    bool inReplayPlayback = false;
    bool showGoalAccuracyOverlay = true;
    bool overlayDraggable = false;
    std::int64_t lastRoundFinishedTime = 0;
    // The amount behind the page's "Amount" input: the plugin object's, so a plugin loaded again
    // starts with 0 even where the module stays mapped through its unload; never persisted.
    std::int32_t manualAmount = 0;

    // The history of earning and spending; named by every place that changes the balance.
    std::shared_ptr<ostrel::history::History> history;
    ostrel::history::HeaderLayout historyLayout;  // the History header's measured texts (page only)

private:
    void QueueForMatch(Playlist playlist, PlaylistCategory category);

    // The time award's one pending run: armed by armTimeAward, which makes any earlier run void;
    // a rate changed while that run is due later than the next poll brings it forward.
    // A search bought whose step has not run yet; an unload drops the step, so it pays back.
    bool searchStepPending = false;
    void giveBackUnstartedSearch();
    // The casual queue whose use of the day the search bought last took (its counter variable and
    // its row's name); none for a competitive search.
    struct DailyUse {
        const std::string* counter;
        const char* name;
    };
    std::optional<DailyUse> searchDailyUse;
    // A bought search that cannot start gives back what it cost: its price and its daily use.
    void giveBackSearchNotStarted();
    // The part of a cancel and of a search that cannot start that gives the armed price back; the
    // caller tells the player and clears the refund.
    bool refundPrice();

    void armTimeAward(float seconds);
    void onRateChanged();
    std::uint64_t timeAwardRun = 0;  // the run that counts; an older one does nothing
    bool timeAwardPending = false;
    double timeAwardDueNanoseconds = 0;  // on the steady clock

    // The game hooks and the drawable, in their fixed order.
    void registerHooks();
    // The load timer's reading of the balance, once the stored file has been read.
    void takeBalanceAtLoad();

    // Hook and drawable handlers that are not methods of their own above.
    void onMatchmakingStarted();
    void onSearchCancelled();
    void onMatchTeardown();
    void onMatchStart();
    void onRoundFinished();
    // The training editor ended: a pack counts as completed, and goes on to onTrainingEnd, only
    // when its last round has just finished.
    void checkTrainingCompleted();
    void drawGoalAccuracyOverlay(CanvasWrapper canvas);

    // Wraps a handler so that a callback the host runs after this object is gone does nothing,
    // and so that it runs under the plugin's lock (PluginLock.h).
    template <typename... Args>
    std::function<void(Args...)> guarded(
        std::type_identity_t<std::function<void(Ostrel&, Args...)>> handler);

    // The earning situation calculateTimeToWait last found, nothing outside one; the history
    // keeps the time-based points under it.
    std::optional<ostrel::history::Source> earningSituation;

    // Shared with every callback handed to the host; expires with this object.
    std::shared_ptr<Ostrel*> lifetime_;
    // Set by onUnload: a callback the loader still runs before deleteMe does nothing.
    bool unloaded_ = false;
};

template <typename... Args>
std::function<void(Args...)> Ostrel::guarded(
    std::type_identity_t<std::function<void(Ostrel&, Args...)>> handler) {
    return ostrel::whileAlive<Args...>(std::weak_ptr<Ostrel*>(lifetime_),
                                       [handler = std::move(handler)](Ostrel* self, Args... args) {
                                           if (!self->unloaded_) {
                                               handler(*self, std::forward<Args>(args)...);
                                           }
                                       });
}
