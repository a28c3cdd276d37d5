#pragma once

#include <osg/Image>
#include <osg/Vec2>
#include <osg/Vec4>
#include <osg/ref_ptr>

#include <functional>
#include <vector>

// Paints anti-aliased layers onto a transparent RGBA canvas. Coordinates are pixels from the
// canvas centre, y up; rows run bottom to top as in every osg::Image, so the image's t
// coordinate grows with y.
class ImagePainter {
public:
    ImagePainter(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Lays colour over the canvas, its alpha scaled by opacity(point), 0..1 for each pixel
    // centre.
    void paint(const osg::Vec4& colour, const std::function<float(const osg::Vec2&)>& opacity);

    osg::ref_ptr<osg::Image> toImage() const;

private:
    int width_, height_;
    std::vector<osg::Vec4> pixels_;
};

// Opacity of a shape given by its signed distance in pixels (negative inside): one pixel of
// smoothing across the edge.
float coverage(float signedDistance);
// Signed distance to a polygon, negative inside.
float polygonDistance(const osg::Vec2& point, const std::vector<osg::Vec2>& corners);
// Distance to the segment from a to b.
float segmentDistance(const osg::Vec2& point, const osg::Vec2& a, const osg::Vec2& b);
