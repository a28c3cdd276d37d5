#pragma once

#include <string>

#include <osg/Camera>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/Image>
#include <osg/Vec3f>
#include <osg/Vec4f>
#include <osg/Viewport>

// Each builder answers a new, unreferenced object: whoever attaches it owns it.

// Overlays built where no window gives a viewport take this size.
inline constexpr int kFallbackViewportWidth = 800;
inline constexpr int kFallbackViewportHeight = 600;
// The viewport's size in pixels; the fallback size when there is none.
osg::Vec2 viewportSize(const osg::Viewport* viewport);

// A 2D overlay in pixels, origin bottom left, drawn after the scene (higher orders later)
// without clearing its colour.
osg::Camera* createHudCamera(float width, float height, int order);
// Sized to the viewport, and drawn into it; the fallback size and no viewport of its own when
// viewport is null.
osg::Camera* createHudCamera(osg::Viewport* viewport, int order);

// A quad centre ± halfWidth ± halfHeight, counter-clockwise from centre - halfWidth - halfHeight.
// When image is given it is textured with linear or nearest filtering.
osg::Geometry* createQuadGeometry(const osg::Vec3f& centre, const osg::Vec3f& halfWidth,
                                  const osg::Vec3f& halfHeight, osg::Image* image, bool linear);

// A white quad in the x-z plane, its half extents truncated to whole units; image may be null.
osg::Geometry* createTexturedQuad(float width, float height, osg::Image* image);

// Hangs model under parent twice: filled (pushed back by a polygon offset) and as lines in
// one flat colour, lit or unlit as outlineLighting says. model may be null: the two groups
// then stay empty.
void hangOutlined(osg::Node* model, osg::Group* parent, const osg::Vec4f& colour,
                  osg::StateAttribute::GLModeValue outlineLighting);
// Its two halves, one group each, added to parent and holding model unless it is null.
void hangFilled(osg::Node* model, osg::Group* parent);
void hangOutline(osg::Node* model, osg::Group* parent, const osg::Vec4f& colour,
                 osg::StateAttribute::GLModeValue outlineLighting);

// Hangs the model (through the reader's cache) under parent twice: filled, and as a wire
// outline in colour. An unreadable file leaves both groups empty.
void loadModelWithOutline(const std::string& file, osg::Group* parent, const osg::Vec4f& colour);
