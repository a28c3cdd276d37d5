#pragma once

#include <cstdint>
#include <vector>

#include <osg/Vec3f>
#include <osg/ref_ptr>

#include "world/effects/flash.h"

class World;

// The explosions of the game: a fixed set of flashes, restarted one at a time, or as a timed
// series scattered around a point. Positions are in the coordinates of the player holder.
class FlashPool {
public:
    static constexpr int kFlashCount = 20;
    // Seconds between the flashes of a series (strictly more).
    static constexpr float kSeriesInterval = 0.15f;

    explicit FlashPool(World* world);

    // Starts the first idle flash at position; with all of them busy nothing shows.
    void trigger(const osg::Vec3f& position);
    // One flash at center now, count - 1 more scattered within spreadX by spreadY around it.
    void triggerSeries(const osg::Vec3f& center, int count, float spreadX, float spreadY);
    void stopAll();
    void update(float dt);

    const std::vector<osg::ref_ptr<Flash>>& getFlashes() const { return flashes_; }

private:
    std::vector<osg::ref_ptr<Flash>> flashes_;
    World* world_;
    float seriesTimer_ = 0.0f;
    int32_t seriesRemaining_ = 0;
    osg::Vec3f seriesCenter_;
    float spreadX_ = 0.0f;
    float spreadY_ = 0.0f;
};
