/*
 * Runs the world with the game music on stream 1 until the game is over or left; pausing and
 * resuming touch nothing but that music.
 */
#include "screens/play.h"

#include "app/input.h"
#include "hero/hero.h"
#include "world/world.h"

namespace {

constexpr int kGameMusic = 1;

}  // namespace

void Play::enter()
{
    world->sceneGroup->setNodeMask(1);
    world->startGame();
    world->music.play(kGameMusic);
}

void Play::update(float dt)
{
    world->update(dt);
    // Escape is looked at first, so it wins in the frame the hero is over.
    if (Input::instance()->menuKeys[MENU_ESCAPE])
        getParent()->pushState("ingame_menu");
    else if (world->hero->getState() == hero::Hero::kOver)
        getParent()->changeState("gameover");
}

void Play::exit()
{
    world->music.stopUnlessFading(kGameMusic);
}

bool Play::pause()
{
    world->music.pause(kGameMusic);
    return true;
}

void Play::resume()
{
    world->music.resume(kGameMusic);
}
