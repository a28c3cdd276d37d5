#pragma once

#include <vector>

#include <osg/Vec3f>
#include <osg/ref_ptr>

#include "audio/sound.h"
#include "world/stars/collectible.h"

class World;

// The world's fifteen stars, built once and reused: a drop takes the first free one, and a
// drop finding none is lost.
class CollectiblePool {
public:
    static constexpr int kSize = 15;

    explicit CollectiblePool(World* world);
    CollectiblePool(const CollectiblePool&) = delete;
    CollectiblePool& operator=(const CollectiblePool&) = delete;

    // x held to +-20 and y to +-12; z as given.
    void spawn(int genre, osg::Vec3f position, int value);
    // A shield star more likely the lower the ship's shield; otherwise score, laser or missile.
    void spawnRandom(osg::Vec3f position);
    void updateAll(float dt);
    // Frees every star at once.
    void resetAll();

    std::vector<osg::ref_ptr<Collectible>> collectibles_;
    World* world_;
    Sound pickupSound_;
};
