/*
 * Hands out bonus stars from a fixed set, so a drop never builds a new one. A star is free while
 * its state is kFree: spawn claims the first such star, and resetAll returns the whole set.
 * spawnRandom only draws a genre and its value, then goes through spawn.
 */
#include "world/stars/collectible_pool.h"

#include <algorithm>

#include "app/random.h"
#include "hero/hero.h"
#include "world/world.h"

namespace {

constexpr float kMaxX = 20.0f;
constexpr float kMaxY = 12.0f;
constexpr int kShieldValue = 20;
constexpr int kScoreValue = 10000;
constexpr int kLaserValue = 0;
constexpr int kMissileValue = 4;

// The odds of a shield star: the lower the shield, the likelier.
float shieldOdds(int shield)
{
    if (shield <= 25)
        return 0.75f;
    if (shield <= 50)
        return 0.5f;
    return 0.25f;
}

}  // namespace

CollectiblePool::CollectiblePool(World* world) : world_(world)
{
    collectibles_.reserve(kSize);
    for (int i = 0; i < kSize; ++i)
        collectibles_.push_back(new Collectible(world, osg::Matrixd::identity()));
    pickupSound_.loadKind(kSoundPowerUp);
}

void CollectiblePool::spawn(int genre, osg::Vec3f position, int value)
{
    position.x() = std::clamp(position.x(), -kMaxX, kMaxX);
    position.y() = std::clamp(position.y(), -kMaxY, kMaxY);
    const auto free = std::find_if(collectibles_.begin(), collectibles_.end(),
                                   [](const osg::ref_ptr<Collectible>& c) { return c->state_ == Collectible::kFree; });
    if (free == collectibles_.end())
        return;
    Collectible& star = **free;
    // reset spawns the star in its genre at its own place, so the matrix and the genre have to be
    // set first.
    star.setMatrix(osg::Matrixd::translate(position));
    star.genre_ = genre;
    star.reset();
    star.setValue(value);
}

void CollectiblePool::spawnRandom(osg::Vec3f position)
{
    const float odds = shieldOdds(world_->hero->shield);
    // With the shield at 40 the odds are 0.5: an r of 0.3 drops a shield star, an r of 0.6 goes on
    // to the other genres.
    const auto r = static_cast<float>(static_cast<double>(random15()) / kRandom15Max);
    if (r < odds) {
        spawn(Collectible::kShield, position, kShieldValue);
        return;
    }
    // The remainder, 0 to 2, is both the genre and the index into values, so their order must
    // follow the Genre enum.
    const int genre = random15() % 3;
    const int values[] = {kScoreValue, kLaserValue, kMissileValue};
    spawn(genre, position, values[genre]);
}

void CollectiblePool::updateAll(float dt)
{
    for (const osg::ref_ptr<Collectible>& star : collectibles_)
        star->update(dt);
}

void CollectiblePool::resetAll()
{
    for (const osg::ref_ptr<Collectible>& star : collectibles_) {
        // The state alone would leave a star drawn, with its boxes still enabled.
        star->state_ = Collectible::kFree;
        star->setNodeMask(0);
        star->disableBoxes();
    }
}
