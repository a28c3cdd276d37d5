#pragma once

#include "app/ingame_state.h"

// Registered but never entered by any screen: entering starts a game.
class Intro : public IngameState {
public:
    using IngameState::IngameState;

    void enter() override;
    void update(float) override {}
    void exit() override {}
};
