#include "app/direction.h"

#include <algorithm>
#include <cmath>

#include <osg/Math>

osg::Quat quatFromDirection(const osg::Vec3f& direction)
{
    osg::Vec3f horizontal = direction;
    horizontal.normalize();
    horizontal.y() = 0.0f;
    // Turning toward a zero vector would give NaN, which would poison every transform below.
    if (horizontal.x() == 0.0f && horizontal.z() == 0.0f) {
        return osg::Quat();
    }
    osg::Quat heading;
    heading.makeRotate(osg::Vec3f(0.0f, 0.0f, -1.0f), horizontal);
    return heading;
}

osg::Quat pitchFromDirection(const osg::Vec3f& direction)
{
    osg::Vec3f unit = direction;
    unit.normalize();
    // Rounding can put the normalised component just past 1, outside acos's domain.
    const float y = std::clamp(unit.y(), -1.0f, 1.0f);
    const float elevation = osg::PI_2f - std::acos(y);
    return osg::Quat(elevation, osg::Vec3f(1.0f, 0.0f, 0.0f));
}
