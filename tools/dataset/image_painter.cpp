/*
 * Keeps the canvas as floating-point colours, so that many faint layers can be stacked without
 * rounding, and converts to bytes only in toImage. The distance functions below supply shapes: a
 * caller's opacity function measures a point's distance and passes it through coverage.
 */
#include "image_painter.h"

#include <algorithm>
#include <cmath>

ImagePainter::ImagePainter(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height))
{
}

void ImagePainter::paint(const osg::Vec4& colour,
                         const std::function<float(const osg::Vec2&)>& opacity)
{
    for (int row = 0; row < height_; ++row)
        for (int column = 0; column < width_; ++column) {
            // Samples pixel centres: a width of 4 gives x = -1.5, -0.5, 0.5 and 1.5.
            const osg::Vec2 point(column + 0.5f - width_ / 2.0f, row + 0.5f - height_ / 2.0f);
            const float a = colour.w() * std::clamp(opacity(point), 0.0f, 1.0f);
            if (a <= 0)
                continue;
            osg::Vec4& pixel = pixels_[static_cast<std::size_t>(row * width_ + column)];
            // "Over" with straight alpha.
            const float below = pixel.w() * (1 - a);
            const float alpha = a + below;
            for (int c = 0; c < 3; ++c)
                pixel[c] = (colour[c] * a + pixel[c] * below) / alpha;
            pixel.w() = alpha;
        }
}

osg::ref_ptr<osg::Image> ImagePainter::toImage() const
{
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(width_, height_, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    unsigned char* out = image->data();
    for (const osg::Vec4& pixel : pixels_)
        for (int c = 0; c < 4; ++c)
            *out++ = static_cast<unsigned char>(std::lround(std::clamp(pixel[c], 0.0f, 1.0f) * 255));
    return image;
}

// A distance of -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float coverage(float signedDistance) { return std::clamp(0.5f - signedDistance, 0.0f, 1.0f); }

float segmentDistance(const osg::Vec2& point, const osg::Vec2& a, const osg::Vec2& b)
{
    const osg::Vec2 ab = b - a;
    const float length2 = ab.length2();
    // If both ends coincide, t stays 0 and the distance to that point results.
    const float t = length2 > 0 ? std::clamp((point - a) * ab / length2, 0.0f, 1.0f) : 0.0f;
    return (point - (a + ab * t)).length();
}

float polygonDistance(const osg::Vec2& point, const std::vector<osg::Vec2>& corners)
{
    float nearest = INFINITY;
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const osg::Vec2 &a = corners[i], &b = corners[j];
        nearest = std::min(nearest, segmentDistance(point, a, b));
        // Counts the edges crossed by a ray towards +x; an odd count means inside. Horizontal
        // edges fail the first test, so the division never meets a zero height.
        if ((a.y() > point.y()) != (b.y() > point.y()) &&
            point.x() < (b.x() - a.x()) * (point.y() - a.y()) / (b.y() - a.y()) + a.x())
            inside = !inside;
    }
    return inside ? -nearest : nearest;
}
