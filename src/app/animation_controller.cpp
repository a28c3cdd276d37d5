/*
 * Lets callers start and stop animations by name. setupFromNode() takes the manager that
 * AnimationManagerFinder copied from the subgraph, and setManager() indexes its animations in a
 * map; play() and stop() then look names up through find(), which gives null until a manager is
 * set.
 */
#include "app/animation_controller.h"

#include <osg/Notify>

#include "app/animation_manager_finder.h"

bool AnimationController::setManager(osgAnimation::BasicAnimationManager* manager)
{
    manager_ = manager;
    if (!manager_) {
        return true;
    }
    for (const osg::ref_ptr<osgAnimation::Animation>& animation : manager_->getAnimationList()) {
        // Of two animations with the same name, the later one in the list is kept.
        animations_[animation->getName()] = animation;
        animation->setPlayMode(osgAnimation::Animation::STAY);
    }
    // Rebuilt rather than appended to, so that a second manager leaves no name twice.
    names_.clear();
    // The map's order is what makes the name list sorted.
    for (const auto& entry : animations_) {
        names_.push_back(entry.first);
    }
    return true;
}

void AnimationController::setupFromNode(osg::Node* node)
{
    AnimationManagerFinder finder;
    if (node) {
        node->accept(finder);
    }
    osg::ref_ptr<osgAnimation::BasicAnimationManager> found = finder.getManager();
    if (!found) {
        OSG_WARN << "no osgAnimation::AnimationManagerBase found in the subgraph, no animations available"
                 << std::endl;
        return;
    }
    setManager(found.get());
    // Channels move nothing until they are linked to the targets they name under this node, so
    // this comes before any play().
    if (manager_->needToLink()) {
        manager_->link(node);
    }
}

bool AnimationController::play(const std::string& name)
{
    if (osgAnimation::Animation* animation = find(name)) {
        manager_->playAnimation(animation, 0, 1.0f);
    }
    return true;
}

bool AnimationController::stop(const std::string& name)
{
    if (osgAnimation::Animation* animation = find(name)) {
        manager_->stopAnimation(animation);
    }
    return true;
}

osgAnimation::Animation* AnimationController::find(const std::string& name) const
{
    if (!manager_) {
        return nullptr;
    }
    const auto found = animations_.find(name);
    return found == animations_.end() ? nullptr : found->second.get();
}
