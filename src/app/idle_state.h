#pragma once

#include "app/state.h"

// Holds the application's one state until the game's own top state exists: it only lets
// the window keep drawing.
class IdleState : public State {
public:
    using State::State;
    void enter() override {}
    void update(float) override {}
    void exit() override {}
};
