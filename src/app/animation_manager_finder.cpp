/*
 * Walks the subgraph from the top down; once a manager is copied, the nodes still to be visited
 * return at the first test.
 */
#include "app/animation_manager_finder.h"

#include <osgAnimation/AnimationManagerBase>

AnimationManagerFinder::AnimationManagerFinder()
    : osg::NodeVisitor(osg::NodeVisitor::TRAVERSE_ALL_CHILDREN)
{
}

void AnimationManagerFinder::apply(osg::Node& node)
{
    if (manager_) {
        return;
    }
    if (auto* found = dynamic_cast<osgAnimation::AnimationManagerBase*>(node.getUpdateCallback())) {
        manager_ = new osgAnimation::BasicAnimationManager(*found);
        return;
    }
    traverse(node);
}
