#pragma once
// The game's matchmaking: which playlists are selected, whether a search runs. Starting and
// cancelling a search run the game functions the plugin hooks, as the game would, whether the
// player does it from the game's menus or a plugin through MatchmakingWrapper. Every selection,
// start and cancel is a transcript line. Console commands registered here:
//   sim_queue PLAYLIST CATEGORY [add]  the player selects a playlist (replacing the selection
//                                  unless add) and starts a search (numbers)
//   sim_cancel                     the player cancels the search
//   sim_search_end                 the search ends with no match and no cancel
//   sim_wrapper_cancel now|nextframe  when a plugin's cancel reaches the game
//
// No search starts inside an online match: the game's menus offer none, and a plugin's start is
// ignored there without running the start function.
//
// The game thread changes the selection and the search; describeSearch may be called from any
// thread (the window's panel draws it on the interface thread), as it reads them under a lock
// that every change takes. The other queries are the game thread's.

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "host/services.h"
#include "pluginsdk/detail/objects.h"

namespace host {

class Game;

class Matchmaking {
public:
    static constexpr const char* startFunction =
        "Function TAGame.GFxData_Matchmaking_TA.StartMatchmaking";
    static constexpr const char* cancelFunction =
        "Function TAGame.GFxData_Matchmaking_TA.CancelSearch";

    // The game tells whether the player is in an online match, where no search starts.
    Matchmaking(Console& console, GameSteps& steps, const Game& game);
    ~Matchmaking();
    // The object behind GameWrapper::GetMatchmakingWrapper.
    pluginsdk::detail::MatchmakingObject* object();

    void setSelected(Playlist playlist, bool selected);
    // False (with a transcript line) inside an online match, where no search starts.
    bool startSearch(PlaylistCategory category);
    void cancelSearch();
    // A plugin's cancel through MatchmakingWrapper: at once, or at the next frame when the game
    // takes it a frame later.
    void cancelFromWrapper();
    void setWrapperCancelNextFrame(bool later) { wrapperCancelNextFrame_ = later; }
    // The game gives up the search, or the connection drops: it ends without a match and without
    // the cancel function. Does nothing when no search runs.
    void searchLost();
    // A match was found: the search ends without the cancel function (cancelling later cancels
    // nothing). Does nothing when no search runs.
    void matchFound();
    // From the game's menus: the playlist is selected, then the search starts. Other playlists
    // are deselected first unless add is set.
    void queueFromMenu(Playlist playlist, PlaylistCategory category, bool add = false);

    bool selected(Playlist playlist) const { return selected_.count(playlist) != 0; }
    const std::set<Playlist>& selectedPlaylists() const { return selected_; }
    bool searching() const { return searching_.has_value(); }
    std::optional<PlaylistCategory> searchCategory() const { return searching_; }
    // "category 1 (competitive), playlists 5 (competitive doubles)", or "none". From any thread.
    std::string describeSearch() const;

private:
    class Object;
    void registerCommands();
    void setSearching(std::optional<PlaylistCategory> category);

    Console& console_;
    GameSteps& steps_;
    const Game& game_;
    std::unique_ptr<Object> object_;
    // Changed on the game thread under stateMutex_, which describeSearch takes to read them.
    mutable std::mutex stateMutex_;
    std::set<Playlist> selected_;
    std::optional<PlaylistCategory> searching_;
    bool wrapperCancelNextFrame_ = false;
};

}  // namespace host
