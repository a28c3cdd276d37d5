#pragma once

#include <vector>

class Target;

// The targets of one volley, tracked for two seconds: when two or more of its enemies are
// shot down by missiles within that time, the volley pays a bonus.
class LockChain {
public:
    static constexpr int kSlots = 30;

    LockChain();

    // Empties the slots and stops tracking; the timer and counts are left as they are.
    void reset();
    // A target fired at, once however many missiles it takes.
    void add(Target* target);
    // Counts down and recounts the chain's enemies, while tracked and not timed out.
    void update(float dt);

    std::vector<Target*> targets_;
    float timer_ = 0.0f;
    int destroyed_ = 0;
    bool active_ = false;
    int count_ = 0;
    bool allDestroyed_ = false;
};
