#include "world/camera_rig.h"

#include "world/collision/world_matrix.h"

CameraRig::CameraRig(osg::Camera* camera) : camera(camera) {}

void CameraRig::apply()
{
    osg::Matrix matrix;
    if (node && visibleWorldMatrix(node, matrix))
        camera->setViewMatrix(osg::Matrix::inverse(matrix));
    // Every frame the viewer fits the near and far planes to what it drew and keeps them in
    // the camera: culled against that far plane, the next frame would lose whatever came
    // within reach. The far plane is put back before every cull.
    double fovy, aspect, zNear, zFar;
    if (cullDistance > 0.0 && camera->getProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar))
        camera->setProjectionMatrixAsPerspective(fovy, aspect, zNear, cullDistance);
}

void CameraRig::cullBeyond(double distance)
{
    cullDistance = distance;
    camera->setCullingMode(camera->getCullingMode() | osg::CullSettings::FAR_PLANE_CULLING);
}
