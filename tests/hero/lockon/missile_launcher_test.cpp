/*
 * Follows missiles from the held command to the bonus: locks are placed on targets, the release
 * fires one missile per lock, and a chain watches the volley's enemies and pays for those shot
 * down. Most tests hold the command for a frame, lock by hand and then run frames without it,
 * adding the collision pass where missiles have to hit. A lock takes from the stock and promises
 * its damage to the target at once, and that promise is what later locks are measured against.
 * Launcher, score and level belong to the world of the ship fixture, so a test that runs several
 * cases resets the ship between them.
 */
#include <string>
#include <vector>

#include "enemies/kinds/delaster.h"
#include "enemies/snake/snake_small.h"
#include "hero/hud/hud.h"
#include "hero/lockon/missile.h"
#include "hero/lockon/missile_launcher.h"
#include "hero/ship_fixture.h"
#include "world/collision/collision.h"
#include "world/level.h"
#include "world/score.h"

namespace {

// Frames of exactly 1/64 s, so that time sums are exact.
constexpr float kFrame = 1.0f / 64.0f;

// A target whose body is itself and that counts the damage promised to it.
class CountingTarget : public Target {
public:
    // The need is fixed and does not fall as damage is promised, so with this target it is the
    // launcher's own limits that end the locking. With a need of 0 the target cannot be locked.
    explicit CountingTarget(int needed = 1) : Target(osg::Matrixd::identity()), needed_(needed) {}

    int locksNeeded(int) override { return needed_; }
    bool isLockable() override { return needed_ > 0; }
    void addPendingDamage(int damage) override { pending += damage; }

    int pending = 0;

private:
    int needed_;
};

// A target that has no body node to carry a marker.
class BodilessTarget : public CountingTarget {
public:
    osg::Node* getBodyNode() override { return nullptr; }
};

std::string textOf(const osgText::Text* text)
{
    return text->getText().createUTF8EncodedString();
}

class LockTest : public ShipTest {
protected:
    LockTest() : launcher(*ship.launcher), score(*world.score)
    {
        level = new Level(&world);
        world.sceneGroup->addChild(level);
        world.currentLevel = level.get();
        settle();
    }

    // Idle frames past a tenth of a second, as between volleys in a game: the next volley's
    // first missile leaves with its release.
    void settle()
    {
        // Eight frames of 1/64 s are 0.125 s, just past the tenth of a second kept between
        // missiles.
        for (int step = 0; step < 8; ++step)
            frame(kFrame);
    }

    // A Delaster in play at a place of the world, its box there.
    Delaster* enemyAt(const osg::Vec3f& position, int hitPoints = 20)
    {
        // The level owns the enemy as its child, so callers keep a plain pointer. State and hit
        // points are set after the reset so that it cannot overwrite them. The default 20 hit
        // points fall to one missile, which does 30.
        auto* enemy = new Delaster(level.get(), osg::Matrixd::translate(position));
        level->addChild(enemy);
        enemy->reset();
        enemy->setVisible(true);
        enemy->enableBoxes();
        enemy->setState(kEnemyAttacking);
        enemy->hitPoints = hitPoints;
        // Moves the boxes to the enemy's place at once; a collision pass may follow before any
        // frame has updated them.
        enemy->updateBoxes(enemy->getBodyNode());
        return enemy;
    }

    // The missile command pressed for one frame: the launcher starts locking.
    void holdMissile() { frame(kFrame, {CMD_MISSILE}); }
    // Works only while the launcher is locking, so holdMissile goes first. The result is dropped;
    // tests about refused locks call the launcher themselves.
    void lockOn(Target* target, int locks)
    {
        for (int i = 0; i < locks; ++i)
            launcher.lock(target, 1);
    }
    // Frames with the command released, each followed by the collision pass.
    void fly(float seconds)
    {
        // The collision pass follows the movement, so hits are judged at the new positions. A part
        // of a frame counts as a whole one: 0.2 s is 12.8 frames and runs 13.
        for (float t = 0.0f; t < seconds; t += kFrame) {
            frame(kFrame);
            world.collision->update(kFrame);
        }
    }
    const LockEntry* entryOf(const Target* target) const
    {
        // An entry with no locks left is passed over even if it still points at the target, so a
        // null result means that no lock is waiting for it.
        for (const LockEntry& entry : launcher.entries_)
            if (entry.target_ == target && entry.count_ > 0)
                return &entry;
        return nullptr;
    }
    int activeMissiles() const
    {
        int active = 0;
        for (const Proj* p : launcher.getPool())
            active += p->isActive() ? 1 : 0;
        return active;
    }

    MissileLauncher& launcher;
    Score& score;
    osg::ref_ptr<Level> level;
};

TEST_F(LockTest, AResetLeavesEightInStockAVolleyOfFourAndNothingInFlight)
{
    // Builds up something for the reset to undo: two locks on a target tough enough to take them,
    // a release that starts the volley, and a larger stock.
    Delaster* enemy = enemyAt({0, 0, -200}, 1000);
    holdMissile();
    lockOn(enemy, 2);
    frame(kFrame);
    launcher.addLockCapacity(4);

    ship.reset();
    EXPECT_EQ(launcher.maxCapacity_, 8);
    EXPECT_EQ(launcher.capacity_, 8);
    EXPECT_EQ(launcher.volley_, 4);
    EXPECT_EQ(launcher.locksAvailable_, 4);
    EXPECT_EQ(launcher.state_, MissileLauncher::kIdle);
    EXPECT_FALSE(launcher.lockHeld_);
    EXPECT_EQ(activeMissiles(), 0);
    for (const LockEntry& entry : launcher.entries_) {
        EXPECT_FALSE(entry.used_);
        EXPECT_EQ(entry.count_, 0);
        // A marker without a parent hangs on no target; one left behind would keep showing on an
        // enemy that is no longer locked.
        EXPECT_EQ(entry.marker_->getNumParents(), 0u);
    }
    for (const auto& chain : launcher.chains_)
        EXPECT_FALSE(chain->active_);
}

TEST_F(LockTest, LocksTakenFollowTheVolleyTheStockAndWhatTheTargetStillNeeds)
{
    // A missile counts for 30, so 60 hit points take 60 / 30 = 2 locks. The extra capacity raises
    // the largest stock and the volley but not the present stock, which is why 8 - 6 = 2 are left
    // in the second case.
    const struct {
        const char* name;
        int addedCapacity;
        int hitPoints;
        int pending;
        int taken;
        int stockLeft;
    } cases[] = {
        {"a tough target takes the whole volley", 0, 1000, 0, 4, 4},
        {"a missile star of 4 widens the volley to 6", 4, 1000, 0, 6, 2},
        {"60 hit points need two missiles", 0, 60, 0, 2, 6},
        {"missiles already on their way cover it", 0, 20, 20, 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ship.reset();
        launcher.addLockCapacity(c.addedCapacity);
        frame(kFrame);  // the idle launcher recomputes what a phase may take
        Delaster* enemy = enemyAt({0, 0, -200}, c.hitPoints);
        enemy->addPendingDamage(c.pending);
        holdMissile();
        // Ten tries exceed the widest volley here, 6, so the limits under test decide the number
        // and not the loop.
        for (int attempt = 0; attempt < 10; ++attempt)
            launcher.lock(enemy, 1);

        const LockEntry* entry = entryOf(enemy);
        EXPECT_EQ(entry ? entry->count_ : 0, c.taken);
        EXPECT_EQ(launcher.capacity_, c.stockLeft);
        // The damage is promised when the lock is placed, long before a missile arrives. Without
        // that, later locks would be wasted on an enemy already covered.
        EXPECT_EQ(enemy->pendingDamage, c.pending + 30 * c.taken);
        if (entry) {
            EXPECT_EQ(entry->marker_->getParent(0), enemy->getBodyNode()) << "the marker hangs on the target";
            EXPECT_EQ(textOf(entry->countText_.get()), std::to_string(c.taken));
        }
    }
}

TEST_F(LockTest, LocksAreRefusedOutsideTheLockingPhaseWithoutTheCommandOrWithoutLocks)
{
    osg::ref_ptr<CountingTarget> target = new CountingTarget;
    EXPECT_FALSE(launcher.lock(target.get(), 1)) << "idle";

    // The launcher's fields are set directly so that one condition at a time stands in the way of
    // a lock that would otherwise be taken.
    launcher.state_ = MissileLauncher::kLocking;
    EXPECT_FALSE(launcher.lock(target.get(), 1)) << "the command is not held";

    launcher.lockHeld_ = true;
    launcher.state_ = MissileLauncher::kFiring;
    EXPECT_FALSE(launcher.lock(target.get(), 1)) << "firing";

    launcher.state_ = MissileLauncher::kLocking;
    launcher.locksAvailable_ = 0;
    EXPECT_FALSE(launcher.lock(target.get(), 1)) << "no lock left";

    // A refused lock must leave no trace: no promised damage, nothing taken from the stock and no
    // entry in use.
    EXPECT_EQ(target->pending, 0);
    EXPECT_EQ(launcher.capacity_, 8);
    EXPECT_EQ(entryOf(target.get()), nullptr);
}

TEST_F(LockTest, TheLockBoxAheadOfTheShipHandsItsTargetsToTheLauncher)
{
    Delaster* enemy = enemyAt({0, 0, -120});
    Thing wall(world.collision, 0x008, 0x040);  // in the lock box's reach, but no target
    wall.placeAt(osg::Vec3f(0, 0, -60));
    holdMissile();
    touch();
    const LockEntry* entry = entryOf(enemy);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->count_, 1);
    // One contact takes one lock of the four; the wall, though nearer, takes none.
    EXPECT_EQ(launcher.locksAvailable_, 3);

    // Without the command held the same contact takes nothing.
    ship.reset();
    settle();
    touch();
    EXPECT_EQ(entryOf(enemy), nullptr);
}

TEST_F(LockTest, ReleaseFiresOneMissilePerLockInEntryOrderATenthOfASecondApart)
{
    // Far enough away that no missile arrives during the 64 frames, so none returns to the pool.
    // The 60 hit points leave room for two locks; the others need one each.
    Delaster* first = enemyAt({-10, 0, -500}, 60);
    Delaster* second = enemyAt({0, 0, -500});
    Delaster* third = enemyAt({10, 0, -500});
    holdMissile();
    lockOn(first, 2);
    lockOn(second, 1);
    lockOn(third, 1);

    std::vector<float> firedAt;
    std::vector<Target*> firedOn;
    float t = 0.0f;
    for (int step = 0; step < 64; ++step, t += kFrame) {
        // A rise in the shot count marks the frame in which a missile left.
        const int shots = score.shots;
        frame(kFrame);
        if (step == 0) {
            for (const LockEntry& entry : launcher.entries_)
                EXPECT_EQ(entry.marker_->getNumParents(), 0u) << "markers come off at the release";
            EXPECT_EQ(entryOf(third)->count_, 1) << "the counts stay";
        }
        if (score.shots == shots)
            continue;
        // The pool hands out its missiles in order, and none has arrived yet.
        firedAt.push_back(t);
        firedOn.push_back(launcher.getPool()[firedAt.size() - 1]->lockTarget_);
    }
    ASSERT_EQ(firedAt.size(), 4u);
    EXPECT_EQ(firedAt[0], 0.0f) << "the first leaves at once";
    // Six frames are 0.094 s and seven are 0.109 s, so the seventh is the first past a tenth.
    for (std::size_t i = 1; i < firedAt.size(); ++i)
        EXPECT_EQ(firedAt[i] - firedAt[i - 1], 7 * kFrame) << "the first frame beyond a tenth";
    EXPECT_EQ(firedOn, (std::vector<Target*>{first, first, second, third}));
    EXPECT_EQ(launcher.state_, MissileLauncher::kIdle);
    EXPECT_EQ(launcher.locksAvailable_, 4) << "the volley of four, within the stock left";
}

TEST_F(LockTest, ReleasingWithoutALockFiresNothing)
{
    holdMissile();
    // The frame without the command is the release. With no lock to fire, the launcher goes
    // straight back to idle and starts no chain.
    frame(kFrame);
    EXPECT_EQ(launcher.state_, MissileLauncher::kIdle);
    EXPECT_EQ(activeMissiles(), 0);
    EXPECT_EQ(score.shots, 0);
    for (const auto& chain : launcher.chains_)
        EXPECT_FALSE(chain->active_);
}

TEST_F(LockTest, AVolleyThatShootsThreeEnemiesDownPaysItsChainAtOnce)
{
    std::vector<Delaster*> enemies = {enemyAt({-10, 0, -200}), enemyAt({0, 0, -200}), enemyAt({10, 0, -200})};
    holdMissile();
    for (Delaster* enemy : enemies)
        lockOn(enemy, 1);
    // The three missiles leave within 14 frames, about 0.22 s, and the rest of the second is for
    // the flight.
    fly(1.0f);

    for (Delaster* enemy : enemies) {
        EXPECT_EQ(enemy->getState(), kEnemyExploded);
        EXPECT_TRUE(enemy->killedByMissile);
        // The promise of 30 is taken back when the missile hits; left standing, it would keep the
        // enemy from being locked in a later life.
        EXPECT_EQ(enemy->pendingDamage, 0);
    }
    // 50 points for each enemy and 6000 for a chain of three make 6150.
    EXPECT_EQ(score.points, 3 * 50 + 6000);
    EXPECT_EQ(score.shots, 3);
    EXPECT_EQ(textOf(world.hud->bonusLines[0].get()), "lock +6000");
    EXPECT_EQ(activeMissiles(), 0);
}

TEST_F(LockTest, TwoEnemiesOfAVolleyShotDownPayTheirChainAtAnyRange)
{
    for (float distance : {50.0f, 30.0f, 120.0f, 200.0f}) {
        SCOPED_TRACE(distance);
        ship.reset();
        world.hud->reset();
        // Each round checks the total, so the points of the round before are removed here.
        score.points = 0;
        settle();
        // The nearer enemy is locked first, so its missile leaves first.
        std::vector<Delaster*> enemies = {enemyAt({-10, 0, -distance}), enemyAt({10, 0, -distance - 40})};
        holdMissile();
        for (Delaster* enemy : enemies)
            lockOn(enemy, 1);
        // Longer than a chain's two seconds, so the bonus must be there whether the chain ended by
        // its last kill or by its timer.
        fly(2.5f);

        for (Delaster* enemy : enemies)
            EXPECT_TRUE(enemy->getState() == kEnemyExploded && enemy->killedByMissile);
        EXPECT_EQ(score.points, 2 * 50 + 3000);
        EXPECT_EQ(textOf(world.hud->bonusLines[0].get()), "lock +3000");
    }
}

TEST_F(LockTest, AChainPaysAThousandTimesATriangleOfItsMissileKills)
{
    // For n missile kills from two upwards the bonus is 1000 * n * (n + 1) / 2, so four pay 1000 *
    // 10. A single kill pays nothing, although the formula would give 1000.
    const struct {
        int byMissile;
        int bonus;
    } cases[] = {{0, 0}, {1, 0}, {2, 3000}, {3, 6000}, {4, 10000}, {5, 15000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byMissile);
        ship.reset();
        world.hud->reset();
        score.points = 0;
        // The chain is filled by hand as the launcher would leave it after a volley, so the
        // payment is tested without any flight. Its timer still has two seconds, so it ends
        // because its enemies are all down.
        LockChain& chain = *launcher.chains_[0];
        chain.reset();
        chain.active_ = true;
        chain.timer_ = 2.0f;
        chain.count_ = 0;
        for (int i = 0; i < c.byMissile; ++i) {
            Delaster* enemy = enemyAt({0, 0, -200});
            enemy->setState(kEnemyExploded);
            enemy->killedByMissile = true;
            chain.add(enemy);
        }
        // Shot down, but not by a missile: it does not hold the chain open, and it adds nothing to
        // the bonus.
        Delaster* lasered = enemyAt({0, 0, -200});
        lasered->setState(kEnemyExploded);
        chain.add(lasered);

        frame(kFrame);
        EXPECT_EQ(score.points, c.bonus);
        EXPECT_FALSE(chain.active_) << "a chain pays once";
        EXPECT_EQ(world.hud->bonusUsed[0], c.bonus > 0);
        if (c.bonus > 0) {
            EXPECT_EQ(textOf(world.hud->bonusLines[0].get()), "lock +" + std::to_string(c.bonus));
        }
    }
}

TEST_F(LockTest, AChainWithAnEnemyLeftPaysWhenItsTwoSecondsRunOut)
{
    LockChain& chain = *launcher.chains_[0];
    chain.reset();
    chain.active_ = true;
    chain.timer_ = 2.0f;
    chain.count_ = 0;
    for (int i = 0; i < 2; ++i) {
        Delaster* enemy = enemyAt({0, 0, -200});
        enemy->setState(kEnemyExploded);
        enemy->killedByMissile = true;
        chain.add(enemy);
    }
    // The third enemy is alive, so the chain cannot end early and has to wait for its timer.
    chain.add(enemyAt({0, 0, -200}));

    // 128 frames are exactly 2 s, and the chain lasts through that moment; the next frame goes
    // past it and pays for the two kills alone.
    for (int step = 0; step < 128; ++step)
        frame(kFrame);
    EXPECT_TRUE(chain.active_) << "two seconds exactly";
    EXPECT_EQ(score.points, 0);
    frame(kFrame);
    EXPECT_FALSE(chain.active_);
    EXPECT_EQ(score.points, 3000);
}

TEST_F(LockTest, WithEveryMissileInFlightALockWaitsForTheNextFreeOne)
{
    // Marks the whole pool as in flight without firing, so the launcher finds no free missile and
    // the shot count stays at zero.
    for (Proj* p : launcher.getPool())
        p->setActive(true);
    Delaster* enemy = enemyAt({0, 0, -400});
    holdMissile();
    lockOn(enemy, 1);
    // A quarter of a second, longer than the pause between missiles, so it is the empty pool and
    // not the pause that holds the shot back.
    for (int step = 0; step < 16; ++step)
        frame(kFrame);
    EXPECT_EQ(score.shots, 0) << "nothing left, nothing counted";
    ASSERT_NE(entryOf(enemy), nullptr);
    EXPECT_EQ(entryOf(enemy)->count_, 1) << "the lock is kept";
    EXPECT_EQ(launcher.state_, MissileLauncher::kFiring);
    // An enemy joins the chain when its missile leaves, not when it is locked; otherwise a chain
    // could wait for a missile that was never fired.
    EXPECT_EQ(launcher.currentChain_->count_, 0);

    launcher.getPool()[7]->setActive(false);
    frame(kFrame);
    EXPECT_EQ(score.shots, 1);
    EXPECT_EQ(launcher.getPool()[7]->lockTarget_, enemy);
    EXPECT_EQ(launcher.currentChain_->count_, 1);
}

TEST_F(LockTest, AMissileThatNeverArrivesGivesItsDamageBack)
{
    Delaster* enemy = enemyAt({0, 0, -300});
    holdMissile();
    lockOn(enemy, 1);
    // The promised 30 covers the 20 hit points, so no further lock is needed while the missile is
    // on its way.
    EXPECT_EQ(enemy->locksNeeded(30), 0);
    fly(0.2f);
    ASSERT_EQ(activeMissiles(), 1);
    EXPECT_EQ(enemy->pendingDamage, 30);

    // The enemy leaves the scene: the missile flies on until the killer box ends it far ahead.
    enemy->leaveScene();
    fly(1.5f);
    EXPECT_EQ(activeMissiles(), 0);
    EXPECT_EQ(enemy->hitPoints, 20);
    // The missile ended without a hit, so its 30 are taken back and the hit points are untouched.
    // Kept, the promise would make this enemy impossible to lock.
    EXPECT_EQ(enemy->pendingDamage, 0);
    EXPECT_EQ(enemy->locksNeeded(30), 1) << "back in play, it can be locked again";
}

TEST_F(LockTest, LocksOnTargetsGoneOrLeftBehindAreDroppedWithTheirMissiles)
{
    Delaster* passed = enemyAt({0, 0, -100}, 1000);
    Delaster* lasered = enemyAt({5, 0, -200}, 1000);
    osg::ref_ptr<BodilessTarget> bodiless = new BodilessTarget;
    holdMissile();
    lockOn(passed, 2);
    lockOn(lasered, 1);
    // The launcher reports a target without a body on standard output. Capturing it checks the
    // message and keeps it out of the test's own output.
    testing::internal::CaptureStdout();
    launcher.lock(bodiless.get(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Lock set target shit\n");
    // Taken now, because entryOf passes over entries whose count has fallen to 0 and could not
    // find them after the drop.
    const LockEntry* passedEntry = entryOf(passed);
    const LockEntry* laseredEntry = entryOf(lasered);
    ASSERT_NE(passedEntry, nullptr);
    ASSERT_NE(laseredEntry, nullptr);

    // The ship flies along negative z, so at -150 the enemy at -100 is behind it, while the one at
    // -200 is still ahead and is dropped for having been shot down.
    world.holder->setPosition(osg::Vec3d(0, 0, -150));
    lasered->hit(0, 1000);
    // Keeps the command held for another frame, so the locks are dropped during the locking phase
    // and not by the release.
    holdMissile();
    EXPECT_EQ(passedEntry->count_, 0);
    EXPECT_EQ(passedEntry->marker_->getNumParents(), 0u);
    EXPECT_EQ(laseredEntry->count_, 0);
    EXPECT_EQ(laseredEntry->marker_->getNumParents(), 0u);
    EXPECT_EQ(entryOf(bodiless.get()), nullptr);

    frame(kFrame);
    EXPECT_EQ(score.shots, 0) << "nothing left to fire";
}

TEST_F(LockTest, AMarkerHiddenWithItsTargetsModelsShowsOnItsNextTarget)
{
    Delaster* head = enemyAt({0, 0, -200});
    osg::ref_ptr<SnakeSmall> link = new SnakeSmall(head, 0.0f);
    // The first entry is used directly because it is the one the launcher hands out for the next
    // lock once it is free.
    LockEntry& entry = launcher.entries_[0];
    entry.setTarget(link.get());
    ASSERT_EQ(entry.marker_->getParent(0), link->getBodyNode());
    // A link hides every model of its body, the marker hanging there among them.
    link->setVisible(false);
    ASSERT_EQ(entry.marker_->getNodeMask(), 0u);
    entry.release();

    Delaster* next = enemyAt({10, 0, -200});
    holdMissile();
    lockOn(next, 1);
    // Confirms that the marker hidden above is the one in use again; with another entry the check
    // of its mask would prove nothing.
    ASSERT_EQ(entryOf(next), &entry);
    EXPECT_EQ(entry.marker_->getParent(0), next->getBodyNode());
    EXPECT_EQ(entry.marker_->getNodeMask(), 1u);
}

TEST_F(LockTest, WithEveryMarkerInUseALockTakesNothing)
{
    std::vector<osg::ref_ptr<CountingTarget>> targets;
    holdMissile();
    // Both limits are put one above the number of entries, so it is the entries that run out
    // first.
    launcher.locksAvailable_ = MissileLauncher::kEntryCount + 1;
    launcher.capacity_ = MissileLauncher::kEntryCount + 1;
    for (int i = 0; i < MissileLauncher::kEntryCount; ++i) {
        // A new target for each lock, since repeated locks on one target share its entry. The
        // vector keeps the targets alive while the entries point at them.
        targets.push_back(new CountingTarget);
        EXPECT_TRUE(launcher.lock(targets.back().get(), 1));
    }
    osg::ref_ptr<CountingTarget> oneTooMany = new CountingTarget;
    EXPECT_FALSE(launcher.lock(oneTooMany.get(), 1));
    EXPECT_EQ(oneTooMany->pending, 0);
    EXPECT_EQ(launcher.locksAvailable_, 1);
}

TEST_F(LockTest, LocksGrowBackFasterAtHigherDifficultyUpToTheLargestStock)
{
    // A lock returns in the first frame past the pause, and the rest is lost: 260 / 65 = 4, 260 /
    // 33 = 7 and 260 / 26 = 10. The three pauses fit 2 / (1 + difficulty) seconds.
    const struct {
        float difficulty;
        int regained;  // over 260 frames of 1/64 s
    } cases[] = {
        {1.0f, 4},   // one lock per first frame past 1 s: 65 frames
        {3.0f, 7},   // past 0.5 s: 33 frames
        {4.0f, 10},  // past 0.4 s: 26 frames
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ship.reset();
        // Raises the ceiling well above the ten locks of the fastest case, which the usual stock
        // of 8 would cut short.
        launcher.addLockCapacity(100);
        launcher.capacity_ = 0;
        world.speedFactor = c.difficulty;
        for (int step = 0; step < 260; ++step)
            frame(kFrame);
        EXPECT_EQ(launcher.capacity_, c.regained);
    }
    ship.reset();
    world.speedFactor = 4.0f;
    // The same run that brought back ten locks from an empty stock must add none to a full one.
    for (int step = 0; step < 260; ++step)
        frame(kFrame);
    EXPECT_EQ(launcher.capacity_, 8) << "never above the largest stock";
}

TEST_F(LockTest, CrosshairsAreBlueWhileALockCanBePlacedAndOnlyTheNearOneRedWhenNone)
{
    frame(kFrame);
    EXPECT_EQ(ship.crosshairNear->getNodeMask(), 0u);
    EXPECT_EQ(ship.crosshairFar->getNodeMask(), 0u);

    holdMissile();
    EXPECT_FALSE(ship.crosshairNear->isRed());
    EXPECT_EQ(ship.crosshairNear->getNodeMask(), 1u);
    EXPECT_EQ(ship.crosshairFar->getNodeMask(), 1u);

    // Four locks use up the volley, so no further lock can be placed although the stock still
    // holds four.
    lockOn(enemyAt({0, 0, -200}, 1000), 4);
    // The crosshairs are set during a frame, so one more with the command held is needed before
    // they show that the volley is full.
    holdMissile();
    EXPECT_TRUE(ship.crosshairNear->isRed());
    EXPECT_EQ(ship.crosshairNear->getNodeMask(), 1u);
    EXPECT_EQ(ship.crosshairFar->getNodeMask(), 0u);
}

}  // namespace
