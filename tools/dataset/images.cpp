/*
 * Draws images from a YAML description: each entry names a target file, its size and a list of
 * layers, painted in order so that later ones cover earlier ones. A layer becomes an opacity
 * function over canvas points, which the painter evaluates for each pixel and blends with a
 * palette colour. Images are written one at a time, so an error in a later entry leaves the
 * earlier files already replaced.
 */
#include "images.h"

#include <osg/Math>
#include <osgDB/WriteFile>
#include <yaml-cpp/yaml.h>

#include <cmath>
#include <stdexcept>

#include "image_painter.h"
#include "palette.h"
#include "yaml_values.h"

namespace {

// A power of two shares no bit with the number below it: 64 & 63 is 0, but 96 & 95 is 64.
bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// For values without a sensible default; where says which image and layer to look at.
float number(const YAML::Node& layer, const char* key, const std::string& where)
{
    if (!layer[key])
        throw std::runtime_error(where + ": " + key + " is missing");
    return layer[key].as<float>();
}

float numberOr(const YAML::Node& layer, const char* key, float fallback)
{
    return layer[key] ? layer[key].as<float>() : fallback;
}

// Rises from 0 at x = 0 to 1 at x = edge, flat at both ends, with 0.5 halfway. An edge of 0 or
// less means no fade, and also avoids dividing by zero.
float smoothStep(float edge, float x)
{
    if (edge <= 0)
        return 1;
    const float t = std::clamp(x / edge, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// An octagon: the rectangle of the given half extents with its corners cut by bevel.
std::vector<osg::Vec2> bevelledRectangle(const osg::Vec2& half, float bevel)
{
    const float x = half.x(), y = half.y(), b = bevel;
    // Without a bevel the octagon's corners would coincide in pairs, so four are enough.
    if (b <= 0)
        return {{-x, -y}, {x, -y}, {x, y}, {-x, y}};
    return {{-x + b, -y}, {x - b, -y}, {x, -y + b}, {x, y - b},
            {x - b, y},   {-x + b, y}, {-x, y - b}, {-x, -y + b}};
}

// Paints one layer, in one or two passes. Shapes are measured from centre, which defaults to the
// middle of the canvas, in pixels with y up.
void paintLayer(ImagePainter& painter, const YAML::Node& layer, const Palette& palette,
                const std::string& where)
{
    const std::string kind = layer["kind"].as<std::string>();
    const osg::Vec4 colour = palette.colour(layer["colour"], where + " colour");
    const osg::Vec2 centre = layer["centre"] ? readVec2(layer["centre"], where) : osg::Vec2();

    if (kind == "glow") {
        // A soft blob fading from the centre to nothing at radius.
        const float radius = number(layer, "radius", where);
        const float power = numberOr(layer, "power", 2);
        painter.paint(colour, [=](const osg::Vec2& p) {
            // With the default power of 2, halfway out leaves a quarter of the colour. The max
            // stops points beyond the radius from going negative and being squared back into view.
            return std::pow(std::max(0.0f, 1 - (p - centre).length() / radius), power);
        });
    } else if (kind == "disc") {
        const float radius = number(layer, "radius", where);
        painter.paint(colour,
                      [=](const osg::Vec2& p) { return coverage((p - centre).length() - radius); });
    } else if (kind == "ring") {
        const float radius = number(layer, "radius", where);
        const float halfWidth = number(layer, "width", where) / 2;
        const float blur = numberOr(layer, "blur", 0);
        painter.paint(colour, [=](const osg::Vec2& p) {
            // Negative inside the band, 0 on either of its edges.
            const float d = std::abs((p - centre).length() - radius) - halfWidth;
            // The blur is centred on the edge: full at d = -blur / 2, half at 0 and gone at blur /
            // 2.
            return blur > 0 ? 1 - smoothStep(blur, d + blur / 2) : coverage(d);
        });
    } else if (kind == "ticks") {
        // Bars pointing at the centre, evenly spread from angle (degrees from +x).
        const int count = layer["count"].as<int>();
        const float inner = number(layer, "inner", where), outer = number(layer, "outer", where);
        const float halfWidth = number(layer, "width", where) / 2;
        const float start = osg::DegreesToRadians(numberOr(layer, "angle", 0));
        std::vector<std::pair<osg::Vec2, osg::Vec2>> bars;
        for (int i = 0; i < count; ++i) {
            // With 4 bars and no start angle they point to 0, 90, 180 and 270 degrees.
            const float angle = start + 2 * osg::PIf * i / count;
            const osg::Vec2 direction(std::cos(angle), std::sin(angle));
            bars.emplace_back(centre + direction * inner, centre + direction * outer);
        }
        painter.paint(colour, [=](const osg::Vec2& p) {
            float nearest = INFINITY;
            for (const auto& [a, b] : bars)
                nearest = std::min(nearest, segmentDistance(p, a, b));
            // Distance to a segment gives each bar round ends, reaching halfWidth beyond inner and
            // outer. With no bars, nearest stays infinite and nothing is painted.
            return coverage(nearest - halfWidth);
        });
    } else if (kind == "frame") {
        // A bevelled rectangle's border of the given width, inside its half extents.
        const std::vector<osg::Vec2> outline =
            bevelledRectangle(readVec2(layer["half"], where + " half"), numberOr(layer, "bevel", 0));
        const float width = number(layer, "width", where);
        // Painted before the border, so that the border blends over the seam.
        if (layer["fill"]) {
            const osg::Vec4 fill = palette.colour(layer["fill"], where + " fill");
            painter.paint(fill, [=](const osg::Vec2& p) {
                // Adding width shrinks the shape to the border's inner edge, so a translucent
                // border does not lie over the fill.
                return coverage(polygonDistance(p - centre, outline) + width);
            });
        }
        painter.paint(colour, [=](const osg::Vec2& p) {
            const float d = polygonDistance(p - centre, outline);
            // Covers what is inside the outline but no deeper than width. For a width of 3, a
            // point 1 deep gives max(-1, -2) = -1, painted; one 5 deep gives max(-5, 2) = 2, left
            // empty.
            return coverage(std::max(d, -d - width));
        });
    } else if (kind == "polygon") {
        const std::vector<osg::Vec2> corners = readPoints(layer["points"], where + " points");
        const float outlineWidth = numberOr(layer, "outline", 0);
        if (outlineWidth > 0) {
            const osg::Vec4 edge = palette.colour(layer["outlineColour"], where + " outlineColour");
            // The outline grows outwards from the corners. It is painted as a whole enlarged shape
            // with the polygon laid on top, so a translucent polygon lets the outline colour show
            // through.
            painter.paint(edge, [=](const osg::Vec2& p) {
                return coverage(polygonDistance(p - centre, corners) - outlineWidth);
            });
        }
        painter.paint(colour, [=](const osg::Vec2& p) {
            return coverage(polygonDistance(p - centre, corners));
        });
    } else if (kind == "streak") {
        // A vertical beam across the whole height, brightest on its axis and gone at
        // half-width `width`; both ends fade in over `taper`, a share of the height. A
        // narrow bright streak over a wide faint one makes a hot core.
        const float halfWidth = number(layer, "width", where);
        // The default on a height of 64 fades over 9.6 pixels at each end.
        const float taper = numberOr(layer, "taper", 0.15f) * painter.height();
        const float half = painter.height() / 2.0f;
        painter.paint(colour, [=](const osg::Vec2& p) {
            // half + y and half - y are the distances from the bottom and top of the canvas. Only
            // the x of centre moves a streak.
            const float ends = smoothStep(taper, half + p.y()) * smoothStep(taper, half - p.y());
            return std::pow(std::max(0.0f, 1 - std::abs(p.x() - centre.x()) / halfWidth), 2) * ends;
        });
    } else {
        throw std::runtime_error(where + ": unknown layer kind " + kind);
    }
}

} // namespace

void writeImages(const DatasetPaths& paths)
{
    const Palette palette(paths.assets / "palette.yaml");
    const YAML::Node source = YAML::LoadFile((paths.assets / "images.yaml").string());
    for (const auto& entry : source) {
        const std::string name = entry.first.as<std::string>();
        const osg::Vec2 size = readVec2(entry.second["size"], name + " size");
        // Fractions are dropped before the check, so 64.5 counts as 64.
        const int width = static_cast<int>(size.x()), height = static_cast<int>(size.y());
        if (!isPowerOfTwo(width) || !isPowerOfTwo(height))
            throw std::runtime_error(name + ": image sides must be powers of two");
        ImagePainter painter(width, height);
        // Layers count from 0 in error messages.
        int index = 0;
        for (const auto& layer : entry.second["layers"])
            paintLayer(painter, layer, palette, name + " layer " + std::to_string(index++));
        const std::filesystem::path target = paths.run / name;
        makeParentFolders(target);
        // OSG picks the file format from the extension in the entry's name.
        if (!osgDB::writeImageFile(*painter.toImage(), target.string()))
            throw std::runtime_error("cannot write " + target.string());
    }
}
