#pragma once
// The floors the simulated game is made of, as the plugin's game wrapper and the window see them
// together: references, handed out by the composition root (host.cpp), that outlive both.

namespace host {

class Game;
class Matchmaking;
class View;
class Ui;

struct GameFloors {
    Game& game;
    Matchmaking& matchmaking;
    View& view;
    Ui& ui;
};

}  // namespace host
