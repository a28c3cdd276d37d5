#pragma once

#include <osg/Image>
#include <osg/Vec3f>

// The title's dark bands cover the bottom and the top 80 pixels.
bool showsTitle(const osg::Image& image);
// The pause screen clears to its light blue.
bool showsPause(const osg::Image& image);

// Pixels within tolerance (on each channel, 0..255) of a colour, inside a box given in
// fractions of the image's size from its bottom left.
int pixelsNear(const osg::Image& image, const osg::Vec3f& colour, int tolerance, float left = 0.0f,
               float bottom = 0.0f, float right = 1.0f, float top = 1.0f);
