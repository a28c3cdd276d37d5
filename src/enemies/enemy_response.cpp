/*
 * Sorts each contact by the type of the other box's owner: missiles and lasers become calls to
 * Enemy::hit, while other types affect only the lock-on flag. After a hit, the enemy's state is
 * read back to record which weapon finished it.
 */
#include "enemies/enemy_response.h"

#include <iostream>

#include "enemies/enemy.h"
#include "hero/lockon/missile.h"
#include "world/collision/collision_box.h"

namespace {

constexpr int kLaserHit = 0;
constexpr int kMissileHit = 1;

}  // namespace

void EnemyResponse::onCollide(CollisionBox* own, CollisionBox* other)
{
    auto* enemy = dynamic_cast<Enemy*>(own->owner);
    if (!enemy)
        return;
    // Set before the owner test, so a lock-on box without an owner still counts.
    enemy->aimedAt = other->group == Enemy::kLockOnGroup;
    if (!other->owner) {
        std::cout << "enemy.h : no collidable for hit2 collision box" << std::endl;
        return;
    }
    const std::string type = other->owner->getType();
    if (type == "missile") {
        // A missile locked on another target passes through.
        auto* missile = dynamic_cast<Missile*>(other->owner);
        if (!missile || missile->targetNode_ != enemy->getBodyNode())
            return;
        enemy->hit(kMissileHit, missile->damage);
        // Switching it off takes back the damage it promised.
        missile->setActive(false);
        // Read after hit, because that call is what can move the enemy to exploded.
        if (enemy->getState() == kEnemyExploded)
            enemy->killedByMissile = true;
    } else if (type == "laser") {
        enemy->hit(kLaserHit, other->owner->damage);
        if (enemy->getState() == kEnemyExploded)
            enemy->killedByMissile = false;
    }
}
