#pragma once

#include <osg/NodeVisitor>
#include <osg/ref_ptr>
#include <osgAnimation/BasicAnimationManager>

// Finds the first animation manager installed as an update callback in a subgraph and keeps
// a copy of it with its own copies of the animations, so that playing them leaves the model's
// manager (shared through the reader's cache) alone. The copy is installed nowhere.
class AnimationManagerFinder : public osg::NodeVisitor {
public:
    AnimationManagerFinder();

    void apply(osg::Node& node) override;

    // Null when the subgraph has no manager.
    osg::ref_ptr<osgAnimation::BasicAnimationManager> getManager() const { return manager_; }

private:
    osg::ref_ptr<osgAnimation::BasicAnimationManager> manager_;
};
