#pragma once

#include <vector>

#include <osg/Camera>
#include <osg/Drawable>
#include <osg/ref_ptr>
#include <osgUtil/RenderStage>
#include <osgUtil/SceneView>

// What a culled frame goes on to draw: every render leaf (one drawable, one draw call) and
// every render stage (the main camera's and one per overlay camera, each clearing buffers).
struct DrawnFrame {
    std::vector<const osg::Drawable*> drawables;
    int stages = 0;

    bool draws(const osg::Drawable* drawable) const;
};

DrawnFrame drawnFrame(const osgUtil::RenderStage& stage);

// The main camera's cull without a window, as the viewer does it for a window of the given
// size: its default perspective, automatic near and far planes, the camera's clear colour.
class SceneCull {
public:
    explicit SceneCull(osg::Node* scene, int width = 800, int height = 450);

    DrawnFrame cull(const osg::Matrix& view, const osg::Vec4& clearColour);
    DrawnFrame cullFrom(const osg::Camera& camera);

private:
    osg::ref_ptr<osgUtil::SceneView> view_;
};
