#pragma once

#include <string>
#include <vector>

class State;

// A registry of named states (owned) and a stack of active ones (not owned).
// Unregistered names change nothing.
class Fsm {
public:
    Fsm() = default;
    Fsm(const Fsm&) = delete;
    Fsm& operator=(const Fsm&) = delete;
    virtual ~Fsm();

    void addState(State* state, const std::string& name);
    State* findState(const std::string& name) const;

    void changeState(const std::string& name);
    void changeState(State* state);
    bool pushState(const std::string& name);
    bool pushState(State* state);
    void popState();

    // Updates the top state only; nothing on an empty stack.
    void update(float dt);

    State* topState() const;
    const std::vector<State*>& activeStates() const { return stack_; }

private:
    struct FsmEntry {
        std::string name;
        State* state;
    };

    std::vector<State*> stack_;
    std::vector<FsmEntry> registry_;
};
