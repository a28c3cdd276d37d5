#pragma once

#include <osg/Billboard>
#include <osg/ref_ptr>

#include "hero/weapons/proj.h"

// The ship's laser shot: a sprite and a streak for each of the four laser levels, all built
// up front so that a level change only flips node masks. Flies 1000 units per second along its
// own -z axis, whatever the shooter says.
class LaserBill : public Proj {
public:
    static constexpr int levelCount = 4;

    explicit LaserBill(Collision* collision);

    const char* className() const override { return "LaserBill"; }
    std::string getType() const override;

    // Shows the pair of level 1, 2 or 3, and the pair of level 0 for any other value.
    void setLevel(int level) override;
    void update(float dt) override;

    const osg::Billboard* getSprite(int level) const { return sprites_[level].get(); }
    const osg::Billboard* getStreak(int level) const { return streaks_[level].get(); }

private:
    osg::ref_ptr<osg::Billboard> sprites_[levelCount];
    osg::ref_ptr<osg::Billboard> streaks_[levelCount];
};
