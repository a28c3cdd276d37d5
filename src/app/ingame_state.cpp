/*
 * Hands parent and name to State and stores the world pointer.
 */
#include "app/ingame_state.h"

IngameState::IngameState(Fsm* parent, const std::string& name, World* world)
    : State(parent, name), world(world)
{
}
