#include <gtest/gtest.h>

#include <osg/Camera>
#include <osg/MatrixTransform>

#include "world/camera_rig.h"

namespace {

double farPlane(const osg::Camera& camera)
{
    double fovy, aspect, zNear, zFar;
    EXPECT_TRUE(camera.getProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar));
    return zFar;
}

}  // namespace

// The viewer leaves the near and far planes it fitted to the last frame in the camera; culled
// against those, things coming within reach would never show again.
TEST(CameraRig, PutsTheCullingFarPlaneBackBeforeEveryFrame)
{
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    camera->setProjectionMatrixAsPerspective(30.0, 16.0 / 9.0, 1.0, 10000.0);
    osg::ref_ptr<osg::MatrixTransform> followed = new osg::MatrixTransform(osg::Matrix::translate(0, 0, -50));
    CameraRig rig(camera.get());
    rig.node = followed.get();

    rig.apply();
    EXPECT_NEAR(farPlane(*camera), 10000.0, 1e-6) << "no culling asked for yet";

    rig.cullBeyond(7000.0);
    EXPECT_NE(camera->getCullingMode() & osg::CullSettings::FAR_PLANE_CULLING, 0);
    for (const double fitted : {3200.0, 12000.0}) {
        camera->setProjectionMatrixAsPerspective(30.0, 16.0 / 9.0, 8.0, fitted);  // as the viewer leaves it
        rig.apply();
        EXPECT_NEAR(farPlane(*camera), 7000.0, 1e-6);
        double fovy, aspect, zNear, zFar;
        camera->getProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar);
        EXPECT_NEAR(fovy, 30.0, 1e-9);
        EXPECT_NEAR(aspect, 16.0 / 9.0, 1e-9);
    }
    EXPECT_NEAR(camera->getViewMatrix().getTrans().z(), 50.0, 1e-9);
}
