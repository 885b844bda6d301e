// The game's matchmaking: playlist selection and searches, each run as the game's own function.

#include "host/matchmaking.h"

#include "host/command_words.h"
#include "host/game.h"

namespace host {
namespace {

// The name also serves as the validity test of sim_queue, which refuses a number whose name is
// "unknown". A new playlist therefore needs a case here before it can be queued.
std::string playlistName(Playlist playlist) {
    switch (playlist) {
        case Playlist::CASUAL_STANDARD:
            return "casual standard";
        case Playlist::CASUAL_DOUBLES:
            return "casual doubles";
        case Playlist::CASUAL_DUELS:
            return "casual duels";
        case Playlist::CASUAL_CHAOS:
            return "casual chaos";
        case Playlist::RANKED_STANDARD:
            return "competitive standard";
        case Playlist::RANKED_DOUBLES:
            return "competitive doubles";
        case Playlist::RANKED_DUELS:
            return "competitive duels";
        case Playlist::EXTRAS_RUMBLE:
            return "rumble";
        case Playlist::EXTRAS_DROPSHOT:
            return "dropshot";
        case Playlist::EXTRAS_HOOPS:
            return "hoops";
        case Playlist::EXTRAS_SNOWDAY:
            return "snow day";
        case Playlist::EXTRAS_HEATSEEKER:
            return "heatseeker";
    }
    // Reached by a number that matches no case, such as the 7 that sim_queue may be given; the
    // cast to Playlist itself does not reject it.
    return "unknown";
}

// Used for text only; sim_queue checks a category by its range of 0 to 3, so a new category needs
// a change in both places.
std::string categoryName(PlaylistCategory category) {
    switch (category) {
        case PlaylistCategory::CASUAL:
            return "casual";
        case PlaylistCategory::COMPETITIVE:
            return "competitive";
        case PlaylistCategory::TOURNAMENT:
            return "tournament";
        case PlaylistCategory::EXTRAS:
            return "extras";
    }
    return "unknown";
}

// "5 (competitive doubles)"
std::string describe(Playlist playlist) {
    return std::to_string(static_cast<int>(playlist)) + " (" + playlistName(playlist) + ")";
}

}  // namespace

// What a plugin's MatchmakingWrapper reaches.
class Matchmaking::Object : public pluginsdk::detail::MatchmakingObject {
public:
    explicit Object(Matchmaking& matchmaking) : matchmaking_(matchmaking) {}
    void setPlaylistSelection(Playlist playlist, bool selected) override {
        matchmaking_.setSelected(playlist, selected);
    }
    void startMatchmaking(PlaylistCategory category) override {
        // The result is dropped: a plugin whose search is refused gets no answer from this call,
        // only the line that startSearch adds.
        matchmaking_.startSearch(category);
    }
    // Takes the wrapper's own path, so the delay set by sim_wrapper_cancel applies to plugins and
    // not to the player's sim_cancel.
    void cancelMatchmaking() override { matchmaking_.cancelFromWrapper(); }

private:
    Matchmaking& matchmaking_;
};

Matchmaking::Matchmaking(Console& console, GameSteps& steps, const Game& game)
    : console_(console), steps_(steps), game_(game), object_(std::make_unique<Object>(*this)) {
    // Last, since the handlers capture this and use the members initialised above.
    registerCommands();
}

// Defaulted here, where Object is a complete type, because destroying the unique_ptr to it needs
// the full definition.
Matchmaking::~Matchmaking() = default;

// Borrowed: the object belongs to this Matchmaking and refers back to it, so it must not be used
// after it.
pluginsdk::detail::MatchmakingObject* Matchmaking::object() {
    return object_.get();
}

void Matchmaking::setSelected(Playlist playlist, bool selected) {
    {
        // Held only for the change to the set and released before the console is called, so no
        // console work runs under the lock.
        const std::lock_guard lock(stateMutex_);
        if (selected) {
            selected_.insert(playlist);
        } else {
            selected_.erase(playlist);
        }
    }
    // Written on every call, even when the set did not change because the playlist was already
    // selected or already absent.
    console_.addLine(LineKind::Matchmaking,
                     (selected ? "select " : "deselect ") + describe(playlist));
}

// Takes the mutex itself. The playlists come out in the set's order, by number, not in the order
// they were selected.
std::string Matchmaking::describeSearch() const {
    const std::lock_guard lock(stateMutex_);
    if (!searching_) {
        return "none";
    }
    std::string playlists;
    for (Playlist playlist : selected_) {
        // The separator goes before each name except the first, when the text is still empty: one
        // playlist gives "A", two give "A, B".
        playlists += (playlists.empty() ? "" : ", ") + describe(playlist);
    }
    // A search can run with nothing selected; the list then reads "none", which differs from the
    // bare "none" returned above when no search runs.
    return "category " + std::to_string(static_cast<int>(*searching_)) + " (" +
           categoryName(*searching_) + "), playlists " + (playlists.empty() ? "none" : playlists);
}

void Matchmaking::setSearching(std::optional<PlaylistCategory> category) {
    const std::lock_guard lock(stateMutex_);
    searching_ = category;
}

// True means that the game's start function was called, not that a match was found; false means
// that an online match refused it and nothing changed.
bool Matchmaking::startSearch(PlaylistCategory category) {
    if (game_.isInOnlineGame()) {
        console_.addLine(LineKind::Matchmaking, "no search starts inside an online match");
        return false;
    }
    steps_.callGameFunction(
        startFunction,
        [this, category] {
            // Must come before describeSearch, which would otherwise report the state from before
            // this search.
            setSearching(category);
            console_.addLine(LineKind::Matchmaking, "search started: " + describeSearch());
        },
        0, nullptr);
    return true;
}

void Matchmaking::cancelSearch() {
    // Called even when no search runs, so the game's cancel function is still seen to be called;
    // only the line written differs.
    steps_.callGameFunction(
        cancelFunction,
        [this] {
            // Read before the state is cleared; afterwards it would be false every time and each
            // cancel would be reported as having none to end.
            const bool wasSearching = searching_.has_value();
            setSearching(std::nullopt);
            console_.addLine(LineKind::Matchmaking,
                             wasSearching ? "search cancelled" : "search cancelled (none running)");
        },
        0, nullptr);
}

// The mode is read when the plugin asks, so changing it later does not affect a cancel that is
// already waiting.
void Matchmaking::cancelFromWrapper() {
    if (!wrapperCancelNextFrame_) {
        cancelSearch();
        return;
    }
    console_.addLine(LineKind::Matchmaking, "a plugin's cancel waits for the next frame");
    // A delay of zero still goes through the timers, so the cancel does not run inside the
    // plugin's own call.
    steps_.later(0.0, [this] { cancelSearch(); });
}

// Ends the search without calling the game's cancel function, which is how it differs from
// cancelSearch. With no search running it does nothing and writes nothing. The selected playlists
// stay selected, as they do in matchFound.
void Matchmaking::searchLost() {
    if (searching_) {
        setSearching(std::nullopt);
        console_.addLine(LineKind::Matchmaking, "search ended: no match found");
    }
}

void Matchmaking::matchFound() {
    if (searching_) {
        setSearching(std::nullopt);
        console_.addLine(LineKind::Matchmaking, "search ended: match found");
    }
}

// With A and B selected, queueing B without add deselects A, leaves B in place, writes a select
// line for B and starts the search. With add, A stays as well.
void Matchmaking::queueFromMenu(Playlist playlist, PlaylistCategory category, bool add) {
    // A copy: deselecting changes the set.
    const std::set<Playlist> before = selected_;
    for (Playlist other : before) {
        if (!add && other != playlist) {
            setSelected(other, false);
        }
    }
    setSelected(playlist, true);
    // The result can be ignored because sim_queue has already refused an online match.
    startSearch(category);
}

void Matchmaking::registerCommands() {
    console_.addCommand(
        "sim_queue",
        "PLAYLIST CATEGORY [add]: the player selects a playlist in the game's menus (matchmaking "
        "numbers: playlist 0-6 or 12-16, category 0-3) and starts a search, none inside an "
        "online match; the selection replaces the playlists selected before, unless add keeps "
        "them",
        [this](const Words& words) {
            // words[0] is the command's name, so four words are valid only when the last is "add";
            // any other fourth word leaves sized false and leads to the usage line.
            const bool add = words.size() == 4 && words[3] == "add";
            const bool sized = words.size() == 3 || add;
            // Indexes the words only when the count is right; otherwise both values are empty and
            // the test below catches them.
            const auto playlist = sized ? wordAs<int>(words[1]) : std::nullopt;
            const auto category = sized ? wordAs<int>(words[2]) : std::nullopt;
            // The order matters: both values are known to be present before either is
            // dereferenced.
            if (!playlist || !category || playlistName(Playlist{*playlist}) == "unknown" ||
                *category < 0 || *category > 3) {
                return console_.commandError(
                    "usage: sim_queue PLAYLIST CATEGORY [add] (playlist 0-6 or 12-16, category "
                    "0-3)");
            }
            // startSearch makes the same test, but only after queueFromMenu would have changed the
            // selection; refusing here leaves it as it was.
            if (game_.isInOnlineGame()) {
                return console_.commandError("No search starts inside an online match");
            }
            queueFromMenu(Playlist{*playlist}, PlaylistCategory{*category}, add);
        });
    console_.addCommand("sim_cancel", "the player cancels the search", [this](const Words& words) {
        if (words.size() != 1) {
            return console_.commandError("usage: sim_cancel");
        }
        cancelSearch();
    });
    console_.addCommand("sim_search_end",
                        "the search ends without a match and without a cancel (the game gives up, "
                        "or the connection drops)",
                        [this](const Words& words) {
                            if (words.size() != 1) {
                                return console_.commandError("usage: sim_search_end");
                            }
                            // searchLost is silent when no search runs, so the command reports
                            // that case itself.
                            if (!searching_) {
                                return console_.commandError("No search runs: none can end");
                            }
                            searchLost();
                        });
    console_.addCommand(
        "sim_wrapper_cancel",
        "now|nextframe: a plugin's cancel through the matchmaking wrapper reaches the game's "
        "cancel function at once, or at the next frame",
        [this](const Words& words) {
            if (words.size() != 2 || (words[1] != "now" && words[1] != "nextframe")) {
                return console_.commandError("usage: sim_wrapper_cancel now|nextframe");
            }
            // Sets the mode for the plugin cancels that follow; this command cancels nothing
            // itself.
            setWrapperCancelNextFrame(words[1] == "nextframe");
        });
}

}  // namespace host
