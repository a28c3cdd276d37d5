#pragma once

#include "app/state.h"

class World;

// Base of every screen: a state that drives the game world.
class IngameState : public State {
public:
    IngameState(Fsm* parent, const std::string& name, World* world);

protected:
    World* world;
};
