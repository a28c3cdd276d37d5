/*
 * Runs the game's screens as states of its own while being a state of its parent. All screens
 * share the one World created here, which is how the score passes from one to the next. Entering
 * starts at "loading", and each update goes through to the state machine.
 */
#include "screens/ingame.h"

#include "leaderboard/leader_board.h"
#include "screens/control_menu.h"
#include "screens/gameover.h"
#include "screens/help.h"
#include "screens/ingame_menu.h"
#include "screens/intro.h"
#include "screens/loading.h"
#include "screens/options_menu.h"
#include "screens/outgame_menu.h"
#include "screens/play.h"
#include "world/world.h"

Ingame::Ingame(Fsm* parent, const std::string& name, osgViewer::Viewer* viewer)
    : State(parent, name), world(new World(viewer))
{
    // The world must exist by now, since screens build their overlays in it while being
    // constructed. The names are the ones that changeState is called with.
    new ControlMenu(this, "control_menu", world);
    new OutgameMenu(this, "outgame_menu", world);
    new Gameover(this, "gameover", world);
    new LeaderBoard(this, "leaderboard", world);
    new Loading(this, "loading", world);
    new Play(this, "play", world);
    new IngameMenu(this, "ingame_menu", world);
    new Intro(this, "intro", world);
    new Help(this, "help", world);
    new OptionsMenu(this, "options", world);
}

Ingame::~Ingame()
{
    delete world;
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
