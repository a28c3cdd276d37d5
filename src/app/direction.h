#pragma once

#include <osg/Quat>
#include <osg/Vec3f>

// The heading about y that turns the forward axis (0, 0, -1) toward the direction's
// horizontal part. A direction without one (vertical or zero) gives the identity.
osg::Quat quatFromDirection(const osg::Vec3f& direction);

// The direction's elevation as a rotation about x, positive when it points up. Apply it before
// the heading: pitchFromDirection(d) * quatFromDirection(d).
osg::Quat pitchFromDirection(const osg::Vec3f& direction);
