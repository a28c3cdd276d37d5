/*
 * Adds a state to its parent machine, if any; pushes are refused by default.
 */
#include "app/state.h"

State::State(Fsm* parent, const std::string& name) : parent_(parent), name_(name)
{
    if (parent_)
        parent_->addState(this, name_);
}

bool State::pause()
{
    return false;
}

void State::resume() {}
