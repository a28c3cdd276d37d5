#include <gtest/gtest.h>

#include "app/bullet_conversions.h"

TEST(BulletConversions, RotationAndPositionCarryOverScaleDoesNot)
{
    osg::ref_ptr<osg::PositionAttitudeTransform> node = new osg::PositionAttitudeTransform;
    node->setPosition(osg::Vec3d(1, 2, 3));
    node->setAttitude(osg::Quat(osg::PI_2, osg::Vec3d(0, 1, 0)));
    node->setScale(osg::Vec3d(5, 5, 5));

    const btTransform transform = toBtTransform(node.get());
    const btVector3 moved = transform * btVector3(0, 0, -1);
    // A quarter turn about y takes -z to -x, then the position is added; no scaling.
    EXPECT_NEAR(moved.x(), 0.0f, 1e-5f);
    EXPECT_NEAR(moved.y(), 2.0f, 1e-5f);
    EXPECT_NEAR(moved.z(), 3.0f, 1e-5f);
    EXPECT_NEAR((transform * btVector3(1, 0, 0)).z(), 2.0f, 1e-5f);
}
