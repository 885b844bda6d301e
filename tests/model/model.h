#pragma once
// An independent model of Ostrel and of the simulated game around it, written from the economy's
// rules: plain data and functions over console lines and virtual time. Fed the same lines as a
// host running the plugin, it predicts every settings variable, the storage file byte for byte,
// and the toasts, modals and matchmaking searches each line causes.
//
// Time is whole nanoseconds of virtual time, as the host counts it. Timers run by due time, then
// by order of arming, in passes as the host runs them: one per frame drawn and one at the end of
// each wait. A timer armed with no delay, a step handed to Execute and a timer armed during a
// pass wait for a later frame. A plugin's timers go with the plugin when it is unloaded.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace model {

// The settings variable that holds the balance.
inline constexpr const char* kPoints = "ostrel_points";

struct Toast {
    std::string title;
    std::string text;
    int type = 0;
    bool operator==(const Toast&) const = default;
};

// What one line caused that a player sees, in order of kind.
struct Effects {
    std::vector<Toast> toasts;
    std::vector<std::string> modals;    // "title | body" of each modal shown
    std::vector<std::string> searches;  // "started category N" or "cancelled"
    bool operator==(const Effects&) const = default;
};

// Where the player is in the game.
enum class Mode { Menu, Freeplay, OfflineGame, CustomTraining, Replay, Match };

struct GameState {
    Mode mode = Mode::Menu;
    int playlist = 0;
    bool online = false;
    bool matchOver = false;
    int blueScore = 0;
    int orangeScore = 0;
    int teamNumber = 0;  // the local player's
    int rounds = 0;      // custom training: total, played and scored
    int roundsPlayed = 0;
    int score = 0;
    float timeRemaining = 300.0f;
    bool overtime = false;
    bool leavePenalty = false;
    // A goal replay of the match plays: the game reports a replay until it ends.
    bool goalReplay = false;
    // The game has ended the custom training pack (after its last round, or when it is left).
    bool trainingEnded = false;
};

// The plugin object's members and its storage, alive from load to unload.
struct PluginState {
    bool queueAllowed = false;
    int refundAmount = 0;
    bool gamePlayedWasCompetitive = false;
    bool didJustWin = false;
    bool inReplayPlayback = false;
    std::optional<std::int64_t> lastRoundFinished;  // virtual nanoseconds
    int manualAmount = 0;
    bool fileLoaded = false;
    // The casual queue bought for the search not yet started: its counter and its row's name.
    std::optional<std::pair<std::string, std::string>> searchDailyUse;
    std::map<std::string, std::string> entries;  // stored variables: name to value text
    bool loadTimerRan = false;
    bool historyBegun = false;
};

class Model {
public:
    // A fresh process: no plugin, no variables, the main menu, virtual time 0, the wall clock at
    // the given moment (seconds since the epoch) until a line sets it; so after each restart.
    // Frames are drawn at the rate as time passes; at 0 only the UI driver draws them.
    explicit Model(std::int64_t startWallClock = 0,
                   std::optional<std::string> fileOnDisk = std::nullopt, double frameRate = 30.0);

    // The host draws the interface on its own thread beside the game's (random-play --free).
    // What the page hands to the game (a bought search's step, a rate's step) then waits until
    // the game thread's next pass of its timers, which arms it there, at that moment and after
    // whatever the lines in between armed; a plugin unloaded before that pass never arms it.
    void setFreeRunningInterface(bool freeRunning) { freeRunningInterface_ = freeRunning; }

    // The plugin is loaded, as the simulator does before the first line and "sim_load".
    void load();
    void unload();
    // The whole process starts again on the same data folder.
    void restart();

    // A console line of the simulator. UI lines (sim_click, sim_check, sim_header, sim_slider,
    // sim_input, sim_modal_ok) draw frames one by one as the UI driver does until the moment end,
    // and act in the frame drawn at actAt; how many frames the driver needs is the host's to say.
    // Answers false for a line the model does not know or cannot say what it did.
    bool run(const std::string& line, std::int64_t actAt = 0, std::int64_t end = 0);

    Effects takeEffects();

    // ---- Predictions and state the random player reads ----
    std::int64_t now() const { return now_; }
    bool loaded() const { return plugin_.has_value(); }
    const std::map<std::string, std::string>& variables() const { return cvars_; }
    // The storage file, or nothing when none was written.
    const std::optional<std::string>& file() const { return file_; }
    const GameState& game() const { return game_; }
    const std::set<int>& selectedPlaylists() const { return selected_; }
    std::optional<int> searching() const { return searching_; }
    std::size_t modalsShown() const { return modalsShown_; }
    // A search waits to start, or to be refused with a modal.
    bool refusalPending() const;
    // The plugin's window is about to open (0.1 seconds after a load); a window that opens takes
    // the focus, and a click under way is lost.
    bool windowOpening() const;
    // The daily check or the stored file's load runs by the moment.
    bool countersMayChangeBy(std::int64_t nanoseconds) const;
    const std::optional<PluginState>& plugin() const { return plugin_; }
    std::int64_t wallClock() const;

    // ---- File faults and the history (faults.cpp) ----
    // While writes of a file fail, and for a little while after they work again (a failed write
    // is tried again about once a second), the storage file may still be the one written before
    // the failures began. A try comes in a pass of the timers, and one armed during a pass waits
    // for a later one: the files have settled once, after the failures, two lines have each let
    // more than a second pass.
    bool filesSettled() const { return settlingLines_ >= 2; }
    // The storage file may be this one now: exactly the model's once writes settle, else any the
    // model's file has been since they last did.
    bool fileMayBe(const std::optional<std::string>& onDisk) const;
    // Writes of a file fail now (a held file cannot be read either).
    bool writesFailing() const { return storageWritesFail() || historyWritesFail(); }
    // The history file is there to be held: an event reached it.
    bool historyFileExists() const { return history_.written > 0 || history_.fileKept; }
    // The history has begun: the stored file was read back and the balance at load taken.
    bool historyBegun() const { return plugin_ && plugin_->historyBegun; }
    // How many lines of the history file (as it is once writes settle) say "set by hand".
    int changesByHand() const;
    // Where the file's balances do not follow on from the line before: after events the 90-day
    // cut took from between others (a date set back, then forward).
    int gapsInHistory() const;
    // The balance of the newest event, nothing before the first.
    std::optional<int> newestBalance() const;
    // The balance as the plugin reads it: the leading number of the points' text.
    int points() const;

private:
    enum class TimerKind {
        TimeAward,
        DailyCheck,
        StorageLoad,
        LoadTimer,
        Refusal,
        RefusalStep,
        QueueStep,
        RateStep,  // a rate changed: the time award may come forward
        // The game's own steps, which outlive a plugin's unload: a goal replay's end, a finished
        // training pack ended late, a plugin's cancel that reaches the game a frame later.
        GoalReplayEnd,
        TrainingEnd,
        WrapperCancel
    };
    struct Timer {
        TimerKind kind;
        int playlist = 0;
        int category = 0;
        std::uint64_t state = 0;  // the game state a game step belongs to
        // When the timer was asked to come: the moment of arming plus its delay, which is what
        // the plugin knows of it; a timer armed during a pass comes only after that pass.
        std::int64_t askedDue = 0;
    };

    // ---- The host's clock: timers, passes and frames ----
    using FrameAction = std::function<void(std::int64_t frameTime)>;
    double gridRate() const;
    std::int64_t frameTime(std::int64_t frame) const;
    std::int64_t firstFrameAfter(std::int64_t time) const;
    void arm(TimerKind kind, double seconds, int playlist = 0, int category = 0,
             std::uint64_t state = 0);
    void runDue(std::int64_t until);
    // Lets time pass to the moment, drawing frames at the frame rate; inFrame runs in each.
    void advance(std::int64_t end, const FrameAction& inFrame = {});
    void driverFrame(const FrameAction& inFrame);
    void fire(const Timer& timer);

    // ---- Host side: console lines, the game, matchmaking ----
    bool runGameLine(const std::vector<std::string>& words);
    bool runUiLine(const std::vector<std::string>& words);
    void leaveState();
    void enterState(Mode mode, int playlist, bool online = false, bool loading = false);
    void gameEventDestroyed();
    void finishRound(bool scored);
    void startSearch(int category);
    void cancelSearch();
    bool hasGameState() const { return game_.mode != Mode::Menu; }
    // What the game reports: a replay watched, or a goal replay playing in a match; an online
    // match.
    bool inReplay() const { return game_.mode == Mode::Replay || game_.goalReplay; }
    bool inOnlineMatch() const { return game_.mode == Mode::Match && game_.online; }
    void endGoalReplay();
    void endTraining();

    // ---- Settings variables ----
    std::string value(const std::string& name) const;
    int intValue(const std::string& name) const;
    float floatValue(const std::string& name) const;
    bool boolValue(const std::string& name) const;
    void set(const std::string& name, std::string text);  // any writer: host, console, plugin
    void setInt(const std::string& name, int number);
    void setFloat(const std::string& name, float number);
    void writeFile();
    void loadStoredFile();

    // ---- File faults and the history ----
    bool runLine(const std::string& line, std::int64_t actAt, std::int64_t end);
    std::optional<bool> runFaultLine(const std::vector<std::string>& words);
    bool storageWritesFail() const;
    bool historyWritesFail() const;
    void storeFile(std::string text);
    void landWrites();
    void dropUnwritten();
    void beginHistory();
    void pointsChanged(int before, int after);
    void keptEvent(bool byHand = false);
    void historyTimeTick(const std::string& situation);
    void closeTimeLine();
    void handToHistoryFile();

    // ---- The plugin's rules ----
    void awardPoints(int amount, const std::string& reason, bool silent);
    void timeBasedPointAward();
    float calculateTimeToWait();
    void rateChanged();
    void rateStep();
    void dailyLimitsResetCheck();
    void resetDailyLimits();
    void onMatchEnded();
    void onMatchStart(bool gameStateReady);
    void onStatTickerGoal(bool bySelf);
    void onGoalScored(float x, float z);
    void onPlayerRemoved();
    void onTrainingEndHook();
    void onStartMatchmaking();
    void onCancelSearch();
    // A bought search that cannot start: its price and its casual queue's use come back.
    void searchNotStarted();
    // A bought search's step is armed, or handed over by the page, and has not run yet.
    bool searchStepPending() const;
    void queueForMatch(int playlist, int category);
    void refusalStep();
    bool clickPage(const std::string& label);
    void purchaseWithPoints(const std::string& name, int price, int playlist, bool queue);
    void purchaseWithDailyLimit(const std::string& name, const std::string& counter, int playlist);
    void toast(std::string title, std::string text, int type);

    std::int64_t now_ = 0;
    double frameRate_ = 30.0;
    std::int64_t frameOrigin_ = 0;
    int running_ = 0;             // passes of the timers in progress
    std::int64_t passUntil_ = 0;  // the end of the outermost pass in progress
    std::int64_t startWallClock_ = 0;
    std::int64_t wallAtZero_ = 0;
    std::map<std::pair<std::int64_t, std::uint64_t>, Timer> timers_;
    std::uint64_t armed_ = 0;
    bool freeRunningInterface_ = false;
    bool inPageAction_ = false;  // a UI line acts on the page: its timers are handed over
    // Handed over by the page on a free-running interface, not armed yet: kind and delay.
    std::vector<std::pair<Timer, double>> handedOver_;
    void armHandedOver();
    // Timers due at one moment run in arming order, or, after "sim_timer_order SEED", in the
    // order the simulator draws from the seed.
    std::optional<std::uint64_t> timerOrderSeed_;
    std::map<std::string, std::string> cvars_;
    std::optional<std::string> file_;
    GameState game_;
    std::set<int> selected_;
    std::optional<int> searching_;
    std::size_t modalsShown_ = 0;
    // The game's timing: how long a watched goal replay plays, how late the game ends a finished
    // pack, whether a plugin's cancel reaches the game a frame later; and a count of the states
    // entered, so a game step knows whether its state is still current.
    double goalReplayLength_ = 0.0;
    double trainingEndDelay_ = 0.0;
    bool wrapperCancelLater_ = false;
    bool matchmakingBroken_ = false;  // the game offers plugins no matchmaking wrapper
    std::uint64_t stateNumber_ = 0;
    std::optional<PluginState> plugin_;
    Effects effects_;

    // Faults: the moment until which writes of each file fail, and a full disk's.
    std::int64_t storageHeldUntil_ = 0;
    std::int64_t historyHeldUntil_ = 0;
    std::int64_t diskFullUntil_ = 0;
    std::int64_t faultsEnd_ = 0;
    int settlingLines_ = 2;
    std::optional<std::string> unwrittenFile_;  // the storage's newest text, not yet on disk
    std::vector<std::optional<std::string>> filesWhileUnsettled_;
    bool byHand_ = false;            // a console line sets a variable
    bool timePoint_ = false;         // the time-based award gives its point
    std::string earningRate_;        // the rate of the earning situation, empty outside one
    std::optional<int> cutBalance_;  // the balance before a cut, where it is not the last kept
    // What the history file holds, kept across restarts as the data folder is: each event's
    // moment and whether it was set by hand (time-based points one by one: they are merged by
    // minute, which changes nothing here), and the balance of the last. Those after the first
    // `written` wait in memory for the file.
    struct HistoryEvent {
        std::int64_t time;
        bool byHand;
        int balance;
        bool afterGap = false;  // an event the 90-day cut took came right before it
    };
    struct HistoryFacts {
        std::vector<HistoryEvent> events;
        std::size_t attempted = 0;  // events handed to the file; the rest, an open time line
        std::size_t written = 0;    // of those, the ones the file has taken
        bool fileKept = false;      // the file stays once made, events or not
        // The open time line: its situation and local minute.
        std::optional<std::pair<std::string, std::int64_t>> timeLine;
    } history_;
};

// The words of one console line as the simulator splits them: blanks separate, double quotes
// group, "//" starts a comment.
std::vector<std::string> splitWords(const std::string& line);

// A word of seconds as a line of the simulator takes it, in nanoseconds: a number, more than 0
// (or 0 too, where zeroAllowed), at most a day.
std::optional<std::int64_t> readSeconds(const std::string& word, bool zeroAllowed);

// The broken-down local time of a moment in the process's time zone.
bool localTime(std::int64_t seconds, struct tm& out);

}  // namespace model
