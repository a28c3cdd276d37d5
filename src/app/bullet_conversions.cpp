/*
 * Hands poses from OSG to Bullet with axes and units unchanged: both keep quaternions in x, y, z,
 * w order, so components are only converted to Bullet's number type.
 */
#include "app/bullet_conversions.h"

btTransform toBtTransform(const osg::Quat& rotation, const osg::Vec3f& position)
{
    const btQuaternion basis(static_cast<btScalar>(rotation.x()), static_cast<btScalar>(rotation.y()),
                             static_cast<btScalar>(rotation.z()), static_cast<btScalar>(rotation.w()));
    return btTransform(basis, btVector3(position.x(), position.y(), position.z()));
}

btTransform toBtTransform(const osg::PositionAttitudeTransform* transform)
{
    return toBtTransform(transform->getAttitude(), osg::Vec3f(transform->getPosition()));
}
