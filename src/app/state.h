#pragma once

#include <string>

#include "app/fsm.h"

// A named state that is itself a machine, so machines nest. It registers itself in its
// parent machine when built.
class State : public Fsm {
public:
    State(Fsm* parent, const std::string& name);
    ~State() override = default;

    virtual void enter() = 0;
    virtual void update(float dt) = 0;
    virtual void exit() = 0;
    // Asked before another state is pushed over this one; false refuses the push.
    virtual bool pause();
    virtual void resume();

    Fsm* getParent() const { return parent_; }
    const std::string& getName() const { return name_; }

private:
    Fsm* parent_;
    std::string name_;
};
