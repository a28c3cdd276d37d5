/*
 * Setting a state restarts its clock, even for the current state.
 */
#include "hero/character.h"

void Character::update(float) {}

void Character::updateState(float) {}

void Character::setState(short newState)
{
    state = newState;
    stateTime = 0.0f;
}
