/*
 * Runs a stack of states of which only the top one is updated. States are registered by name and
 * deleted with the machine; the stack merely points at them, so leaving one calls exit() and keeps
 * it for later use.
 */
#include "app/fsm.h"

#include <algorithm>

#include "app/state.h"

Fsm::~Fsm()
{
    // A state registered under two names is still deleted only once.
    std::vector<State*> deleted;
    for (const FsmEntry& entry : registry_) {
        if (!entry.state || std::find(deleted.begin(), deleted.end(), entry.state) != deleted.end())
            continue;
        deleted.push_back(entry.state);
        delete entry.state;
    }
}

void Fsm::addState(State* state, const std::string& name)
{
    registry_.push_back({name, state});
}

State* Fsm::findState(const std::string& name) const
{
    for (const FsmEntry& entry : registry_)
        if (entry.name == name)
            return entry.state;
    return nullptr;
}

void Fsm::changeState(const std::string& name)
{
    // An unknown name leaves the current state running.
    if (State* state = findState(name))
        changeState(state);
}

void Fsm::changeState(State* state)
{
    // Only the top is replaced: with A below B, changing to C gives A below C, and A is not
    // resumed.
    if (!stack_.empty()) {
        stack_.back()->exit();
        stack_.pop_back();
    }
    stack_.push_back(state);
    state->enter();
}

bool Fsm::pushState(const std::string& name)
{
    State* state = findState(name);
    return state && pushState(state);
}

bool Fsm::pushState(State* state)
{
    // A top state that refuses to pause stays on top, and the new one is never entered.
    if (!stack_.empty() && !stack_.back()->pause())
        return false;
    stack_.push_back(state);
    state->enter();
    return true;
}

void Fsm::popState()
{
    if (!stack_.empty()) {
        stack_.back()->exit();
        stack_.pop_back();
    }
    if (!stack_.empty())
        stack_.back()->resume();
}

void Fsm::update(float dt)
{
    if (!stack_.empty())
        stack_.back()->update(dt);
}

State* Fsm::topState() const
{
    return stack_.empty() ? nullptr : stack_.back();
}
