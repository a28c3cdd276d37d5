/*
 * Starts a game on entering and does nothing else.
 */
#include "screens/intro.h"

#include "world/world.h"

void Intro::enter()
{
    world->startGame();
}
