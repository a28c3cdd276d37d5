#include "app/warm_up_camera.h"

#include <osg/NodeVisitor>
#include <osg/observer_ptr>
#include <osg/RenderInfo>

// Culls the groups as its own children, hidden parts included, without culling anything
// away; they are its children only while it culls, so no other traversal meets them twice.
class WarmUpCamera::DrawEverything : public osg::NodeCallback {
public:
    explicit DrawEverything(const std::vector<osg::Group*>& groups) : groups(groups.begin(), groups.end()) {}

    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override
    {
        osg::Group* camera = node->asGroup();
        for (const osg::observer_ptr<osg::Group>& group : groups) {
            osg::ref_ptr<osg::Group> shown;
            if (group.lock(shown))
                camera->addChild(shown);
        }
        const osg::Node::NodeMask override = visitor->getNodeMaskOverride();
        visitor->setNodeMaskOverride(~0u);
        traverse(node, visitor);
        visitor->setNodeMaskOverride(override);
        camera->removeChildren(0, camera->getNumChildren());
    }

private:
    // Their owner frees them when it likes.
    std::vector<osg::observer_ptr<osg::Group>> groups;
};

class WarmUpCamera::HideAfterDrawing : public osg::Camera::DrawCallback {
public:
    void operator()(osg::RenderInfo& renderInfo) const override
    {
        renderInfo.getCurrentCamera()->setNodeMask(0);
    }
};

WarmUpCamera::WarmUpCamera(const std::vector<osg::Group*>& groups)
{
    // Before the main camera, into the same frame buffer, over a corner it clears afterwards;
    // the state variants do not depend on how much is drawn.
    setRenderOrder(osg::Camera::PRE_RENDER);
    setClearMask(0);
    setViewport(0, 0, 64, 36);
    setCullingMode(osg::CullSettings::NO_CULLING);
    setCullCallback(new DrawEverything(groups));
    setFinalDrawCallback(new HideAfterDrawing);
    setNodeMask(0);
}
