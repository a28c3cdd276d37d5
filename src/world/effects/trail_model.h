#pragma once

#include <vector>

#include <osg/PositionAttitudeTransform>

// The after-image of a dashing ship: translucent reddish copies of the ship model at the
// ship's recent places, refreshed every 0.02 s, one step older per copy. The first copy only
// carries the newest sample and is never shown; a copy within one unit of the ship hides.
class TrailModel : public osg::PositionAttitudeTransform {
public:
    // follow: the node whose world placement the copies follow; count + 1 copies.
    TrailModel(osg::Node* follow, int count);

    void update(float dt);
    // Every copy on the ship: the ghosts only show once it moves.
    void snapToHero();

    const std::vector<osg::PositionAttitudeTransform*>& getCopies() const { return copies_; }

protected:
    ~TrailModel() override = default;

private:
    // The followed node's world position and rotation; false while it has none (hidden).
    bool followed(osg::Vec3d& position, osg::Quat& rotation) const;

    // Children of the trail model, which keeps them.
    std::vector<osg::PositionAttitudeTransform*> copies_;
    osg::Node* follow_;
    int copyCount_;
    float timer_ = 0.0f;
};
