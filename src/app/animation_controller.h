#pragma once

#include <map>
#include <string>
#include <vector>

#include <osg/Node>
#include <osg/ref_ptr>
#include <osgAnimation/Animation>
#include <osgAnimation/BasicAnimationManager>

// Plays a model's animations by name. Played animations hold their last pose. Installing the
// manager as an update callback, so that animations advance, is the owner's business.
class AnimationController {
public:
    // Always true.
    bool setManager(osgAnimation::BasicAnimationManager* manager);
    // Warns and keeps no manager when the subgraph has none.
    void setupFromNode(osg::Node* node);

    // Both answer true; without a manager, or for a name no animation has, they do nothing.
    bool play(const std::string& name);
    bool stop(const std::string& name);

    // The animation names, sorted.
    const std::vector<std::string>& names() const { return names_; }
    // Null until set up. The owner advances it (update) or installs it as an update callback.
    osgAnimation::BasicAnimationManager* getManager() const { return manager_.get(); }

private:
    osgAnimation::Animation* find(const std::string& name) const;

    osg::ref_ptr<osgAnimation::BasicAnimationManager> manager_;
    std::map<std::string, osg::ref_ptr<osgAnimation::Animation>> animations_;
    std::vector<std::string> names_;
};
