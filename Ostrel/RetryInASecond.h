#pragma once
// A failed write's next try, about a second from now: run on the game thread, under the plugin's
// lock, and only while the object that failed lives (the storage, the history).

#include <memory>

#include "PluginLock.h"
#include "pluginsdk/gamewrapper.h"

namespace ostrel {

// Timers are the game thread's, and a write may fail on either thread: the second's wait is armed
// from a step handed to the game. The handler gets the live target.
template <typename Target, typename Handler>
void retryInASecond(GameWrapper& game, std::weak_ptr<Target> target, Handler handler) {
    game.Execute(whileAlive<GameWrapper*>(target, [target, handler](Target&, GameWrapper* onGame) {
        onGame->SetTimeout(whileAlive<GameWrapper*>(
                               target, [handler](Target& alive, GameWrapper*) { handler(alive); }),
                           1.0f);
    }));
}

}  // namespace ostrel
