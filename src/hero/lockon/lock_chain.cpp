/*
 * Keeps a fixed array of slots filled from the front, and recounts the fallen enemies from scratch
 * on each tracked update, so none is counted twice.
 */
#include "hero/lockon/lock_chain.h"

#include <algorithm>
#include <iostream>

#include "enemies/enemy.h"

LockChain::LockChain() : targets_(kSlots, nullptr) {}

void LockChain::reset()
{
    std::fill(targets_.begin(), targets_.end(), nullptr);
    active_ = false;
    allDestroyed_ = false;
}

void LockChain::add(Target* target)
{
    if (count_ > kSlots - 1) {
        std::cout << "lock chain full" << std::endl;
        return;
    }
    const auto filled = targets_.begin() + count_;
    if (std::find(targets_.begin(), filled, target) != filled)
        return;
    targets_[static_cast<std::size_t>(count_)] = target;
    ++count_;
}

void LockChain::update(float dt)
{
    // Tested before the subtraction, so the update that takes the timer below zero still recounts.
    if (!active_ || timer_ < 0.0f)
        return;
    timer_ -= dt;
    int destroyed = 0;
    // Stays true for a chain without enemies, so an empty chain reports all destroyed.
    bool all = true;
    for (Target* target : targets_) {
        auto* enemy = target ? dynamic_cast<Enemy*>(target) : nullptr;
        if (!enemy)
            continue;
        if (enemy->getState() != kEnemyExploded)
            all = false;
        else if (enemy->killedByMissile)
            ++destroyed;
    }
    destroyed_ = destroyed;
    allDestroyed_ = all;
}
