/*
 * Turns locks into volleys of homing missiles through the states idle, locking and firing. lock
 * collects counts per target in the entries, release takes the markers down and starts a volley
 * with a free chain, and update sends the missiles one by one until no count is left. The chains
 * then watch the targets fired at and pay the bonus. kLocking is tested here but set by the
 * caller, along with lockHeld_.
 */
#include "hero/lockon/missile_launcher.h"

#include <algorithm>
#include <iostream>

#include "hero/hud/hud.h"
#include "hero/lockon/missile.h"
#include "world/collision/world_matrix.h"
#include "world/score.h"
#include "world/target.h"
#include "world/world.h"

namespace {

constexpr int kPoolSize = 40;
constexpr int kMissilePower = 30;
constexpr int kStartCapacity = 8;
constexpr int kStartVolley = 4;
constexpr float kMissileSpeed = 700.0f;
constexpr float kFireInterval = 0.1f;
constexpr float kChainSeconds = 2.0f;
constexpr int kChainBonusUnit = 1000;

}  // namespace

MissileLauncher::MissileLauncher(World* world, osg::Node* follow) : ProjectileSystem(world)
{
    power_ = kMissilePower;
    sceneGroup()->addChild(this);
    setCullingActive(false);

    emitter_->manual_ = true;
    behavior_ = std::make_unique<BehaviorTargetLock>();
    emitter_->counter_.rate_ = 0.0f;
    emitter_->setPlacer(std::make_unique<PlacerTransform>(follow));
    emitter_->setShooter(std::make_unique<Shooter>(osg::Vec3f(0.0f, 0.0f, -1.0f), kMissileSpeed));
    killer_ = Killer::box(shipMainNode(), osg::Vec3f(0.0f, 0.0f, -300.0f), osg::Vec3f(1000.0f, 1000.0f, 300.0f));
    fillPool<Missile>(kPoolSize);

    entries_.reserve(kEntryCount);
    for (int i = 0; i < kEntryCount; ++i)
        entries_.emplace_back(nullptr, 0);
    lockSound_.load("data/sound/lock.wav");
    missileSound_.load("data/sound/missile.wav");
    for (int i = 0; i < kChainCount; ++i)
        chains_.push_back(std::make_unique<LockChain>());
}

MissileLauncher::~MissileLauncher()
{
    std::cout << "delete MissileLauncher" << std::endl;
}

bool MissileLauncher::lock(Target* target, int)
{
    if (!lockHeld_ || state_ != kLocking || locksAvailable_ <= 0)
        return false;
    // Enough damage is already pending, so the call succeeds without spending a lock.
    if (target->locksNeeded(power_) <= 0)
        return true;

    // The first entry that is free or already this target's; none past the first free one.
    const auto entry = std::find_if(entries_.begin(), entries_.end(), [target](const LockEntry& e) {
        return !e.used_ || e.target_ == target;
    });
    if (entry == entries_.end())
        return false;
    if (entry->used_) {
        entry->setCount(entry->count_ + 1);
    } else {
        entry->setTarget(target);
        entry->setCount(1);
    }
    target->addPendingDamage(power_);

    lockSound_.play();
    // Two counters fall together: locksAvailable_ limits this locking phase, while capacity_ is
    // the stock that regrows.
    locksAvailable_ = std::max(locksAvailable_ - 1, 0);
    capacity_ = std::max(capacity_ - 1, 0);
    return true;
}

void MissileLauncher::release()
{
    if (entries_.empty() || state_ != kLocking)
        return;
    bool anyUsed = false;
    for (LockEntry& entry : entries_) {
        if (!entry.used_)
            continue;
        // Only the marker goes; count_ stays, since fireNext reads from it how many missiles to
        // send.
        entry.release();
        anyUsed = true;
    }
    if (!anyUsed)
        return;
    state_ = kFiring;
    currentChain_ = findFreeChain();
    // Without a free chain the volley still flies, but earns no bonus. The timer and count are set
    // here because LockChain::reset leaves them alone.
    if (currentChain_) {
        currentChain_->reset();
        currentChain_->timer_ = kChainSeconds;
        currentChain_->active_ = true;
        currentChain_->count_ = 0;
    }
}

LockChain* MissileLauncher::findFreeChain()
{
    for (const std::unique_ptr<LockChain>& chain : chains_) {
        if (!chain->active_)
            return chain.get();
    }
    std::cout << "no free lock chain among " << chains_.size() << std::endl;
    return nullptr;
}

void MissileLauncher::addLockCapacity(int n)
{
    maxCapacity_ += n;
    // Integer division: a largest stock of 11 gives a volley of 5.
    volley_ = maxCapacity_ / 2;
}

void MissileLauncher::reset()
{
    ProjectileSystem::reset();
    for (LockEntry& entry : entries_) {
        entry.release();
        entry.count_ = 0;
    }
    maxCapacity_ = kStartCapacity;
    capacity_ = kStartCapacity;
    volley_ = kStartVolley;
    locksAvailable_ = kStartVolley;
    fireTimer_ = 0.0f;
    regenTimer_ = 0.0f;
    lockHeld_ = false;
    state_ = kIdle;
    resetChains();
}

void MissileLauncher::resetChains()
{
    for (const std::unique_ptr<LockChain>& chain : chains_)
        chain->reset();
}

int MissileLauncher::locksForNextPhase() const
{
    // With a volley of 4 and 2 left in stock, the next phase gets 2 locks.
    return std::min(std::min(volley_, capacity_), kMaxLocksAvailable);
}

void MissileLauncher::update(float dt)
{
    // Runs before fireNext, so that no missile is sent after a target found gone in this update.
    dropStaleLocks();
    if (state_ == kFiring && fireTimer_ > kFireInterval)
        fireNext();
    updateChains(dt);
    regenerate(dt);
    // Refreshed only while idle: stock regrown during locking or firing does not extend the phase
    // under way.
    if (state_ == kIdle)
        locksAvailable_ = locksForNextPhase();
    ProjectileSystem::update(dt);
    // Added after the test above, so with dt 0.03 a missile leaves on every fourth update, when
    // the timer has reached 0.12.
    fireTimer_ += dt;
}

void MissileLauncher::dropStaleLocks()
{
    const float playerZ = world_->getPlayerPosition().z();
    for (LockEntry& entry : entries_) {
        // A count above zero implies a target was set, so target_ can be used below without a null
        // test.
        if (entry.count_ <= 0)
            continue;
        osg::Node* body = entry.target_->getBodyNode();
        osg::Matrix matrix;
        const bool gone = !entry.target_->isTargetable() || !body || !visibleWorldMatrix(body, matrix);
        // The matrix is read only when the target is not gone, as it is filled in only then.
        // Missiles leave along -z, so a larger z than the player's lies behind.
        if (gone || matrix.getTrans().z() > playerZ) {
            entry.release();
            entry.setCount(0);
        }
    }
}

void MissileLauncher::fireNext()
{
    // Takes the first entry with a count, so one target gets all its missiles before the next gets
    // its first.
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [](const LockEntry& e) { return e.count_ > 0; });
    // The volley ends here, one interval after its last missile, and the next phase's locks are
    // worked out at once.
    if (entry == entries_.end()) {
        locksAvailable_ = locksForNextPhase();
        state_ = kIdle;
        return;
    }
    // With every missile of the pool in flight the lock waits for the next update.
    if (!emitter_->emitLocked(entry->target_, entry->target_->getBodyNode()))
        return;
    if (currentChain_)
        currentChain_->add(entry->target_);
    ++world_->score->shots;
    missileSound_.play();
    entry->setCount(entry->count_ - 1);
    fireTimer_ = 0.0f;
}

void MissileLauncher::updateChains(float dt)
{
    for (const std::unique_ptr<LockChain>& chain : chains_) {
        chain->update(dt);
        // At close range the first enemies fall before the volley's last missiles leave: a
        // chain that still has missiles to send waits for them.
        const bool volleyGoesOn = chain.get() == currentChain_ && state_ == kFiring;
        // The timer ends a chain even while its volley is still firing; only the all-destroyed
        // case waits.
        const bool ended = (chain->allDestroyed_ && !volleyGoesOn) || chain->timer_ < 0.0f;
        if (!chain->active_ || !ended)
            continue;
        const int k = chain->destroyed_;
        if (k > 1) {
            // Two kills pay 3000, three 6000 and four 10000; a single kill pays nothing.
            const int bonus = kChainBonusUnit * k * (k + 1) / 2;
            world_->score->points += bonus;
            world_->hud->addBonusMessage(Hud::kLockBonus, bonus);
        }
        // Clears active_, which pays the bonus only once and lets findFreeChain hand the chain out
        // again.
        chain->reset();
    }
}

void MissileLauncher::regenerate(float dt)
{
    regenTimer_ += dt;
    // Difficulty 1 gives k = 1 and a lock back after just over a second; difficulty 3 gives k = 2
    // and half that time.
    const float k = (world_->getDifficulty() - 1.0f) * 0.5f + 1.0f;
    if (regenTimer_ > 1.0f / k) {
        capacity_ = std::min(capacity_ + 1, maxCapacity_);
        regenTimer_ = 0.0f;
    }
}
