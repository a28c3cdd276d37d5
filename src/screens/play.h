#pragma once

#include "app/ingame_state.h"

// A running game: the world updates every frame; escape pauses it under the pause screen.
class Play : public IngameState {
public:
    using IngameState::IngameState;

    void enter() override;
    void update(float dt) override;
    void exit() override;
    bool pause() override;
    void resume() override;
};
