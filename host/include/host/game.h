#pragma once
// The small model of the game that the plugin observes: the main menu, freeplay, training and
// custom training, replays, online and offline matches. Each change runs the game functions the
// plugin may hook, in the order and at the moments the game would run them.

#include "pluginsdk/detail/objects.h"

namespace host {

class Host;

class Game {
public:
    explicit Game(Host& host);
    ~Game();

    // What GameWrapper's queries report.
    bool isInGame() const;
    bool isInOnlineGame() const;
    bool isInFreeplay() const;
    bool isInReplay() const;
    bool isInCustomTraining() const;
    pluginsdk::detail::ServerObject* currentGameState();
    pluginsdk::detail::PlayerControllerObject* playerController();
    pluginsdk::detail::TrainingDataObject* trainingData();

private:
    Host& host_;
};

}  // namespace host
