#include "screens/ingame.h"

#include "screens/idle_state.h"
#include "screens/loading.h"
#include "world/world.h"

Ingame::Ingame(Fsm* parent, const std::string& name, osgViewer::Viewer* viewer)
    : State(parent, name), world(new World(viewer))
{
    // Screens not built yet hold their names with a state that does nothing.
    new IdleState(this, "control_menu");
    new IdleState(this, "outgame_menu");
    new IdleState(this, "gameover");
    new IdleState(this, "leaderboard");
    new Loading(this, "loading", world);
    new IdleState(this, "play");
    new IdleState(this, "ingame_menu");
    new IdleState(this, "intro");
    new IdleState(this, "help");
    new IdleState(this, "options");
}

void Ingame::enter()
{
    changeState("loading");
}

void Ingame::update(float dt)
{
    Fsm::update(dt);
}

void Ingame::exit() {}

bool Ingame::pause()
{
    return true;
}
