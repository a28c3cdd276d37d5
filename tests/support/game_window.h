#pragma once

#include "support/game_run.h"
#include "support/x_display.h"

// The real game with its window found on the test's X display (window is 0 when it did not
// appear within a minute).
struct GameWindow {
    explicit GameWindow(const GameRun::Setup& setup = {});

    XDisplay x;
    GameRun game;
    Window window = 0;
};
