#pragma once

#include <osg/Camera>
#include <osg/Node>

// Puts the viewer's camera exactly at the node it follows.
class CameraRig {
public:
    explicit CameraRig(osg::Camera* camera);

    // Without a visible world matrix for the node the camera keeps its last view.
    void apply();

    osg::Node* node = nullptr;

private:
    osg::Camera* camera;
};
