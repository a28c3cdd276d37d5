/*
 * Makes the basic solids as lists of outward faces. Two builders do the work: makeExtrusion pushes
 * an outline along z, and makeLathe turns a profile about z. Box and wedge are extrusions; frustum
 * and sphere are unit lathes scaled to size. Outward faces depend on the direction in which the
 * points run, which makeExtrusion corrects itself and makeLathe leaves to its caller.
 */
#include "shapes.h"

#include <osg/Math>

#include <algorithm>
#include <stdexcept>

namespace {

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one.
float signedArea(const std::vector<osg::Vec2>& outline)
{
    float area = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const osg::Vec2& a = outline[i];
        const osg::Vec2& b = outline[(i + 1) % outline.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area / 2;
}

// Expects a counter-clockwise outline, where each corner must turn left; a clockwise one would
// fail at every real corner. The small tolerance lets points on a straight edge pass.
bool isConvex(const std::vector<osg::Vec2>& outline)
{
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const osg::Vec2 e1 = outline[(i + 1) % n] - outline[i];
        const osg::Vec2 e2 = outline[(i + 2) % n] - outline[(i + 1) % n];
        if (e1.x() * e2.y() - e1.y() * e2.x() < -1e-6f)
            return false;
    }
    return true;
}

// One end of an extrusion, facing +z (or -z when reversed). A concave outline becomes a
// fan around its centroid, which holds for the star-like outlines models use.
void addCap(Mesh& mesh, const std::vector<osg::Vec2>& outline, float z, bool facingBack)
{
    std::vector<osg::Vec3> ring;
    for (const osg::Vec2& p : outline)
        ring.emplace_back(p.x(), p.y(), z);
    if (!facingBack)
        std::reverse(ring.begin(), ring.end());
    // The test takes the outline and not the ring, which may have been reversed to clockwise by
    // now.
    if (isConvex(outline)) {
        mesh.push_back({ring});
        return;
    }
    osg::Vec3 centre;
    for (const osg::Vec3& p : ring)
        centre += p;
    // This is the mean of the points, so crowded points pull it to their side. It must still see
    // every edge, or the fan's triangles overlap.
    centre /= static_cast<float>(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i)
        mesh.push_back({{centre, ring[i], ring[(i + 1) % ring.size()]}});
}

} // namespace

Mesh makeExtrusion(std::vector<osg::Vec2> outline, float depth)
{
    if (outline.size() < 3)
        throw std::runtime_error("an extrusion needs at least three outline points");
    // The side faces, isConvex and both caps count on counter-clockwise order from here on.
    if (signedArea(outline) < 0)
        std::reverse(outline.begin(), outline.end());
    // Front is the -z end: a depth of 2 runs from -1 to 1.
    const float front = -depth / 2, back = depth / 2;
    Mesh mesh;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const osg::Vec2& a = outline[i];
        const osg::Vec2& b = outline[(i + 1) % outline.size()];
        mesh.push_back({{{a.x(), a.y(), front},
                         {b.x(), b.y(), front},
                         {b.x(), b.y(), back},
                         {a.x(), a.y(), back}}});
    }
    addCap(mesh, outline, back, true);
    addCap(mesh, outline, front, false);
    return mesh;
}

Mesh makeBox(const osg::Vec3& size)
{
    const float x = size.x() / 2, y = size.y() / 2;
    return makeExtrusion({{-x, -y}, {x, -y}, {x, y}, {-x, y}}, size.z());
}

Mesh makeWedge(const osg::Vec3& size, float tip)
{
    const float h = size.y() / 2, d = size.z() / 2;
    // The side outline in (z, y), pushed out along x, then turned so that its z is x.
    std::vector<osg::Vec2> side = {{-d, -h}, {d, -h}, {d, h}};
    // Tip is the height left at the -z end as a share of the full height: 0 leaves a triangle, 0.5
    // half the height and 1 a box.
    if (tip > 0)
        side.emplace_back(-d, -h + tip * size.y());
    // Swaps x and z. That is a mirroring, so transformed reverses the corners and the faces stay
    // outward.
    const osg::Matrix sideToModel(0, 0, 1, 0, //
                                  0, 1, 0, 0, //
                                  1, 0, 0, 0, //
                                  0, 0, 0, 1);
    return transformed(makeExtrusion(side, size.x()), sideToModel);
}

// Profile points are radius and height along z. An open profile must run from low to high z for
// its faces to look outward; a closed one must rise on its outer side.
Mesh makeLathe(std::vector<osg::Vec2> profile, int segments, bool closed)
{
    if (profile.size() < 2 || segments < 3)
        throw std::runtime_error("a lathe needs two profile points and three segments");
    // Repeating the first point adds the band that leads back to the start, so four points give
    // four bands and no end discs.
    if (closed)
        profile.push_back(profile.front());
    std::vector<std::vector<osg::Vec3>> rings;
    for (const osg::Vec2& point : profile) {
        std::vector<osg::Vec3> ring;
        for (int j = 0; j < segments; ++j) {
            const double angle = 2 * osg::PI * j / segments;
            ring.emplace_back(point.x() * std::cos(angle), point.x() * std::sin(angle), point.y());
        }
        rings.push_back(ring);
    }
    Mesh mesh;
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        // A radius of exactly 0 shrinks a ring to one point. Its quads become triangles, and a
        // stretch along the axis has no surface at all.
        const bool apexBefore = profile[i].x() == 0, apexAfter = profile[i + 1].x() == 0;
        for (int j = 0; j < segments; ++j) {
            // The last segment wraps round to the first, which closes the ring.
            const int k = (j + 1) % segments;
            const osg::Vec3 &a = rings[i][j], &b = rings[i][k];
            const osg::Vec3 &c = rings[i + 1][k], &d = rings[i + 1][j];
            if (apexBefore && apexAfter)
                continue;
            if (apexBefore)
                mesh.push_back({{a, c, d}});
            else if (apexAfter)
                mesh.push_back({{a, b, c}});
            else
                mesh.push_back({{a, b, c, d}});
        }
    }
    // An open end with a radius gets a disc. The lower one is reversed to face -z, while the upper
    // keeps its order and faces +z.
    if (!closed && profile.front().x() > 0)
        mesh.push_back({{rings.front().rbegin(), rings.front().rend()}});
    if (!closed && profile.back().x() > 0)
        mesh.push_back({rings.back()});
    return mesh;
}

Mesh makeFrustum(const osg::Vec3& size, int segments, float tip)
{
    // Tip is the radius at the -z end relative to the other. Radius 1 is scaled by half the size,
    // so a size of 4 gives a width of 4.
    const Mesh unit = makeLathe({{tip, -0.5f}, {1, 0.5f}}, segments);
    return transformed(unit, osg::Matrix::scale(size.x() / 2, size.y() / 2, size.z()));
}

Mesh makeSphere(const osg::Vec3& size, int segments, int rings)
{
    if (rings < 2)
        throw std::runtime_error("a sphere needs at least two rings");
    std::vector<osg::Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const double angle = osg::PI * i / rings;
        // The poles are set to exactly 0 because the computed sine of pi is not, and makeLathe
        // tests for 0 to make triangles there. With 4 rings the radii are 0, 0.707, 1, 0.707 and
        // 0.
        profile.emplace_back(i == 0 || i == rings ? 0.0f : static_cast<float>(std::sin(angle)),
                             static_cast<float>(-std::cos(angle)));
    }
    return transformed(makeLathe(profile, segments),
                       osg::Matrix::scale(size.x() / 2, size.y() / 2, size.z() / 2));
}
