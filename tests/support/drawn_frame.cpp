/*
 * Flattens the render graph left by a cull into a list of drawables and a count of stages.
 * addStage() walks the nested stages and addBin() the nested bins, both adding to one DrawnFrame.
 * SceneCull keeps its SceneView from cull to cull and returns such a summary for each.
 */
#include "support/drawn_frame.h"

#include <algorithm>

namespace {

void addBin(const osgUtil::RenderBin& bin, DrawnFrame& frame)
{
    // Leaves sit either in the bin's own list, as in depth-sorted bins, or in its state graphs, so
    // both are read. A drawable with two leaves is listed twice.
    for (const osgUtil::RenderLeaf* leaf : bin.getRenderLeafList())
        frame.drawables.push_back(leaf->getDrawable());
    for (const osgUtil::StateGraph* graph : bin.getStateGraphList())
        for (const osg::ref_ptr<osgUtil::RenderLeaf>& leaf : graph->_leaves)
            frame.drawables.push_back(leaf->getDrawable());
    for (const auto& child : bin.getRenderBinList())
        addBin(*child.second, frame);
}

void addStage(const osgUtil::RenderStage& stage, DrawnFrame& frame)
{
    addBin(stage, frame);
    ++frame.stages;
    for (const auto& pre : stage.getPreRenderList())
        addStage(*pre.second, frame);
    for (const auto& post : stage.getPostRenderList())
        addStage(*post.second, frame);
}

}  // namespace

bool DrawnFrame::draws(const osg::Drawable* drawable) const
{
    return std::find(drawables.begin(), drawables.end(), drawable) != drawables.end();
}

DrawnFrame drawnFrame(const osgUtil::RenderStage& stage)
{
    DrawnFrame frame;
    addStage(stage, frame);
    return frame;
}

SceneCull::SceneCull(osg::Node* scene, int width, int height) : view_(new osgUtil::SceneView)
{
    view_->setDefaults();
    view_->setSceneData(scene);
    view_->setViewport(0, 0, width, height);
    // The cast keeps the ratio fractional: 800 by 450 gives about 1.78, where integer division
    // would give 1.
    view_->setProjectionMatrixAsPerspective(30.0, static_cast<double>(width) / height, 1.0, 10000.0);
}

DrawnFrame SceneCull::cull(const osg::Matrix& view, const osg::Vec4& clearColour)
{
    view_->setViewMatrix(view);
    view_->setClearColor(clearColour);
    view_->cull();
    return drawnFrame(*view_->getRenderStage());
}

DrawnFrame SceneCull::cullFrom(const osg::Camera& camera)
{
    return cull(camera.getViewMatrix(), camera.getClearColor());
}
