#pragma once

#include <memory>
#include <vector>

#include <osg/Node>

#include "audio/sound.h"
#include "hero/lockon/lock_chain.h"
#include "hero/lockon/lock_entry.h"
#include "hero/weapons/projectile_system.h"

class Target;

// The ship's lock-on launcher. While the player holds the missile command, every target the
// ship's lock box sweeps takes locks, one per frame; on release one homing missile per lock
// leaves every tenth of a second. Locks come from a stock that regrows over time, faster at
// higher difficulty; a volley takes at most half the largest stock.
class MissileLauncher : public ProjectileSystem {
public:
    static constexpr int kChainCount = 10;
    static constexpr int kEntryCount = 20;
    // The most locks one locking phase can take.
    static constexpr int kMaxLocksAvailable = 20;
    enum State : int { kIdle = 0, kLocking = 1, kFiring = 2 };

    MissileLauncher(World* world, osg::Node* follow);
    ~MissileLauncher() override;

    const char* className() const override { return "MissileLauncher"; }

    // One lock on the target; false when no lock can be taken now. The second argument is
    // not read.
    bool lock(Target* target, int locks);
    // Called in every frame the command is not held: starts the volley of the locks taken.
    void release();
    // Raises the largest stock; the stock itself only grows back by time.
    void addLockCapacity(int n);

    void reset() override;
    void update(float dt) override;

    bool lockHeld_ = false;
    float fireTimer_ = 0.0f;
    float regenTimer_ = 0.0f;
    int state_ = kIdle;
    Sound lockSound_;
    Sound missileSound_;
    LockChain* currentChain_ = nullptr;
    std::vector<std::unique_ptr<LockChain>> chains_;
    int maxCapacity_ = 8;
    int capacity_ = 8;
    int volley_ = 4;
    int locksAvailable_ = 4;
    std::vector<LockEntry> entries_;

private:
    LockChain* findFreeChain();
    void updateChains(float dt);
    void resetChains();
    // Locks on targets gone from play or left behind the player are dropped with their
    // missiles.
    void dropStaleLocks();
    // The next missile of the volley, when more than a tenth of a second has passed.
    void fireNext();
    void regenerate(float dt);
    int locksForNextPhase() const;
};
