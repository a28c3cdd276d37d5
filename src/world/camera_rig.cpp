#include "world/camera_rig.h"

#include "world/world_matrix.h"

CameraRig::CameraRig(osg::Camera* camera) : camera(camera) {}

void CameraRig::apply()
{
    osg::Matrix matrix;
    if (node && visibleWorldMatrix(node, matrix))
        camera->setViewMatrix(osg::Matrix::inverse(matrix));
}
