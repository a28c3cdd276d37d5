/*
 * Hands out a fixed set of flashes and times the rest of a series. trigger restarts the first idle
 * flash, and update animates every flash before it may start the next one of the series, so a new
 * flash takes its first step in the following update.
 */
#include "world/effects/flash_pool.h"

#include <algorithm>

#include "app/random.h"
#include "world/world.h"

namespace {

// A whole-number offset within the spread, centred on 0. A spread under one unit has no
// whole number to draw from, so it scatters nothing.
float scatter(float spread)
{
    const int width = static_cast<int>(spread);
    if (width < 1)
        return 0.0f;
    // A spread of 4 draws 0 to 3 and gives -2 to 1.
    return static_cast<float>(random15() % width) - 0.5f * spread;
}

}  // namespace

FlashPool::FlashPool(World* world) : world_(world)
{
    flashes_.reserve(kFlashCount);
    for (int i = 0; i < kFlashCount; ++i)
        flashes_.push_back(new Flash(world));
}

void FlashPool::trigger(const osg::Vec3f& position)
{
    const auto idle =
        std::find_if(flashes_.begin(), flashes_.end(), [](const osg::ref_ptr<Flash>& flash) {
            return flash->getPhase() == Flash::kIdle;
        });
    if (idle == flashes_.end())
        return;
    Flash* flash = idle->get();
    flash->setPosition(osg::Vec3d(position));
    osg::Group* holder = world_->holder.get();
    // The holder is looked up at each trigger, and a flash hanging elsewhere moves under the
    // current one, in whose coordinates its position counts.
    if (flash->getNumParents() == 0 || flash->getParent(0) != holder) {
        osg::Group* previous = flash->getNumParents() > 0 ? flash->getParent(0) : nullptr;
        holder->addChild(flash);
        if (previous)
            previous->removeChild(flash);
    }
    flash->reset();
}

void FlashPool::triggerSeries(const osg::Vec3f& center, int count, float spreadX, float spreadY)
{
    // A new series replaces the rest of a running one.
    seriesTimer_ = 0.0f;
    spreadX_ = spreadX;
    spreadY_ = spreadY;
    trigger(center);
    seriesCenter_ = center;
    seriesRemaining_ = std::max(count - 1, 0);
}

void FlashPool::update(float dt)
{
    seriesTimer_ += dt;
    for (const osg::ref_ptr<Flash>& flash : flashes_)
        flash->animate(dt);
    // At most one flash starts per update, and the timer goes back to 0 instead of keeping the
    // surplus: with steps of 0.1 s they come every 0.2 s.
    if (seriesRemaining_ > 0 && seriesTimer_ > kSeriesInterval) {
        const float dx = scatter(spreadX_);
        const float dy = scatter(spreadY_);
        trigger(seriesCenter_ + osg::Vec3f(dx, dy, 0.0f));
        --seriesRemaining_;
        seriesTimer_ = 0.0f;
    }
}

void FlashPool::stopAll()
{
    for (const osg::ref_ptr<Flash>& flash : flashes_)
        flash->stop();
    seriesTimer_ = 0.0f;
    seriesRemaining_ = 0;
}
