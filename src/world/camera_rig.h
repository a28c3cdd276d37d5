#pragma once

#include <osg/Camera>
#include <osg/Node>

// Puts the viewer's camera exactly at the node it follows.
class CameraRig {
public:
    explicit CameraRig(osg::Camera* camera);

    // Without a visible world matrix for the node the camera keeps its last view.
    void apply();

    // From the next apply on, nothing beyond this distance ahead is drawn.
    void cullBeyond(double distance);

    osg::Node* node = nullptr;

private:
    osg::Camera* camera;
    double cullDistance = 0.0;
};
