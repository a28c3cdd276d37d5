#include "support/screen_colours.h"

#include <cstdlib>

int pixelsNear(const osg::Image& image, const osg::Vec3f& colour, int tolerance, float left, float bottom,
               float right, float top)
{
    int count = 0;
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
