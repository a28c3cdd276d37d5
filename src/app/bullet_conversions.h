#pragma once

#include <LinearMath/btTransform.h>
#include <osg/PositionAttitudeTransform>
#include <osg/Quat>
#include <osg/Vec3f>

btTransform toBtTransform(const osg::Quat& rotation, const osg::Vec3f& position);
// Uses the node's attitude and position; its scale and pivot play no part.
btTransform toBtTransform(const osg::PositionAttitudeTransform* transform);
