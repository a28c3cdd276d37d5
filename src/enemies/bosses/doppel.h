#pragma once

#include <memory>
#include <string>
#include <vector>

#include <osg/ref_ptr>

#include "enemies/enemy.h"

class Beam;
class CanonAttack;
class DoppelCore;
class DoppelRollAttack;
class IdleAttack;
class MoveAttack;
class ResetAttack;

// The twin-core boss. It has no model and no box of its own: its five cores are its weak
// points, opened one at a time, and its beam cannon fires after each core is destroyed, until
// the player shoots the beam down. While a core is open it idles, rolls and slides, firing two
// lasers and mini missiles. Once all five are destroyed the beam fades out, the boss explodes,
// its level learns it is dead and nine prizes appear ahead of the player.
class Doppel : public Enemy {
public:
    static constexpr int kHitPoints = 5000;
    // Acts this long before the player reaches the point distance in front of it.
    static constexpr float kLeadSeconds = 0.8333333f;

    Doppel(Level* level, osg::Matrixd matrix);
    ~Doppel() override;

    // The attacks are driven only by the boss.
    static Doppel* of(Enemy* enemy) { return static_cast<Doppel*>(enemy); }

    Obj* clone() override;
    // Waiting and hidden, its cores closed and its guns silent.
    void reset() override;
    void update(float dt) override;
    std::string getType() override;
    bool isBoss() const override;
    // Passed, it leaves no open core nor cannon in the ship's way and fires no more.
    void checkPassed() override;
    // Also the boxes of the cores and the beam: a level left behind keeps no invisible walls.
    void removeFromScene() override;
    bool shouldAppear() override;

    // Both lasers and the missile launcher firing by themselves, or silent.
    void switchEmitters(bool on);

    std::vector<osg::ref_ptr<DoppelCore>> cores;
    // attackBehavior always points at one of these.
    std::unique_ptr<IdleAttack> idleAttack;
    std::unique_ptr<DoppelRollAttack> rollAttack;
    std::unique_ptr<MoveAttack> moveAttack;
    std::unique_ptr<CanonAttack> canonAttack;
    std::unique_ptr<ResetAttack> resetAttack;
    // The core that is open, or that opens after the cannon.
    unsigned int coreIndex = 0;
    ProjectileSystem* laserGun2 = nullptr;
    Beam* beam = nullptr;

private:
    // The attack that follows the one just done.
    void nextAttack();
    // Move or roll, even odds.
    AttackBehavior* moveOrRoll() const;
    void startAttack(AttackBehavior* attack);
    // Opens the core at coreIndex, if there is one.
    void openCore();
    // The core at coreIndex, if there is one, has just been destroyed.
    bool openCoreDestroyed() const;
    // Every core destroyed: flashes, and the beam starts fading.
    void startDying();
    // Exploded: the level learns it, and the prizes appear.
    void die();
    bool allCoresDead() const;
};
