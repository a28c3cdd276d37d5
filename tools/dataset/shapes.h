#pragma once

#include <osg/Vec2>
#include <osg/Vec3>

#include <vector>

#include "mesh.h"

// The primitives models are made of, each centred on its own origin, nose toward -z.
// Sizes are full extents (width x, height y, depth z).

Mesh makeBox(const osg::Vec3& size);
// A box whose top slopes down toward the front (-z); tip is the share of the height the
// front keeps (0 gives a sharp edge).
Mesh makeWedge(const osg::Vec3& size, float tip);
// A cylinder along z with an elliptic section; tip scales the front (-z) end's radius, so
// tip 0 is a cone pointing forward.
Mesh makeFrustum(const osg::Vec3& size, int segments, float tip);
// An ellipsoid with its poles on the z axis.
Mesh makeSphere(const osg::Vec3& size, int segments, int rings);
// The outline (radius, z), running from the nose (-z) to the tail, turned about the z axis.
// Ends with a radius above 0 are capped, unless closed: then the outline runs round a
// section (front, outside, back, inside) and joins its first point, making a ring.
Mesh makeLathe(std::vector<osg::Vec2> profile, int segments, bool closed = false);
// The outline (x, y) pushed out along z over depth, centred; capped at both ends.
Mesh makeExtrusion(std::vector<osg::Vec2> outline, float depth);
