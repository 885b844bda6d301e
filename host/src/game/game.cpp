#include "host/game.h"

// Placeholder until the game model lands: always in the main menu.
namespace host {

Game::Game(Host& host) : host_(host) {}
Game::~Game() = default;
bool Game::isInGame() const { return false; }
bool Game::isInOnlineGame() const { return false; }
bool Game::isInFreeplay() const { return false; }
bool Game::isInReplay() const { return false; }
bool Game::isInCustomTraining() const { return false; }
pluginsdk::detail::ServerObject* Game::currentGameState() { return nullptr; }
pluginsdk::detail::PlayerControllerObject* Game::playerController() { return nullptr; }
pluginsdk::detail::TrainingDataObject* Game::trainingData() { return nullptr; }

}  // namespace host
