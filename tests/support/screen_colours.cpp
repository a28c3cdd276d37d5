/*
 * Recognises screens by the colours of a few sample pixels, and counts the pixels near a colour
 * inside a box.
 */
#include "support/screen_colours.h"

#include <cstdlib>

namespace {

// Each channel is compared on its own: with a tolerance of 8, an expected 25 accepts 17 to 33.
bool near(const unsigned char* pixel, int r, int g, int b, int tolerance = 8)
{
    return std::abs(pixel[0] - r) <= tolerance && std::abs(pixel[1] - g) <= tolerance &&
           std::abs(pixel[2] - b) <= tolerance;
}

const unsigned char* pixelAt(const osg::Image& image, float x, int y)
{
    // x is a fraction of the width but y a row: 0.05 of 800 pixels is column 40.
    return image.data(static_cast<int>(x * image.s()), y);
}

}  // namespace

bool showsTitle(const osg::Image& image)
{
    return near(pixelAt(image, 0.9f, 20), 25, 25, 25) && near(pixelAt(image, 0.9f, image.t() - 20), 25, 25, 25);
}

bool showsPause(const osg::Image& image)
{
    return near(pixelAt(image, 0.05f, 20), 85, 170, 255);
}

int pixelsNear(const osg::Image& image, const osg::Vec3f& colour, int tolerance, float left, float bottom,
               float right, float top)
{
    int count = 0;
    // The upper edges are excluded, so boxes sharing an edge count no pixel twice.
    for (int y = static_cast<int>(bottom * image.t()); y < static_cast<int>(top * image.t()); ++y)
        for (int x = static_cast<int>(left * image.s()); x < static_cast<int>(right * image.s()); ++x) {
            const unsigned char* p = image.data(x, y);
            bool near = true;
            for (int c = 0; c < 3; ++c)
                near = near && std::abs(p[c] - static_cast<int>(colour[c])) <= tolerance;
            count += near ? 1 : 0;
        }
    return count;
}
