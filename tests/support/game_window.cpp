/*
 * Starts the game, then waits for its window if the display is open.
 */
#include "support/game_window.h"

GameWindow::GameWindow(const GameRun::Setup& setup) : game(setup)
{
    if (x.isOpen())
        window = x.waitForWindow("Quelon", 60);
}
