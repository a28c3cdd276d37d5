#pragma once

#include "app/state.h"

// Holds the name of a screen that is not built yet: it does nothing.
class IdleState : public State {
public:
    using State::State;
    void enter() override {}
    void update(float) override {}
    void exit() override {}
};
