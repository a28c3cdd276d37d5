/*
 * Moves, joins and converts lists of flat faces. The order of a face's corners tells its outer
 * side, so transformed keeps that order right and toGeometry derives the normals from it through
 * areaNormal. toGeometry sorts the faces by corner count, then lays their vertices group after
 * group in one array, so that each primitive set draws one unbroken range.
 */
#include "mesh.h"

#include <algorithm>

namespace {

// Newell's normal: robust for any planar polygon; its length is twice the area.
osg::Vec3 areaNormal(const Face& face)
{
    osg::Vec3 normal;
    const std::size_t n = face.corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const osg::Vec3& a = face.corners[i];
        const osg::Vec3& b = face.corners[(i + 1) % n];
        normal.x() += (a.y() - b.y()) * (a.z() + b.z());
        normal.y() += (a.z() - b.z()) * (a.x() + b.x());
        normal.z() += (a.x() - b.x()) * (a.y() + b.y());
    }
    // A unit square (0,0), (1,0), (1,1), (0,1) at z 0 gives (0, 0, 2): twice its area, towards +z.
    return normal;
}

} // namespace

Mesh transformed(const Mesh& mesh, const osg::Matrix& matrix)
{
    const osg::Vec3d row0(matrix(0, 0), matrix(0, 1), matrix(0, 2));
    const osg::Vec3d row1(matrix(1, 0), matrix(1, 1), matrix(1, 2));
    const osg::Vec3d row2(matrix(2, 0), matrix(2, 1), matrix(2, 2));
    // The triple product of the rows is the determinant: scale(-1, 1, 1) gives -1 and the corners
    // are reversed, while two mirrors together give +1 and keep their order.
    const bool mirrors = (row0 ^ row1) * row2 < 0;
    Mesh result;
    result.reserve(mesh.size());
    for (const Face& face : mesh) {
        Face moved;
        for (const osg::Vec3& corner : face.corners)
            moved.corners.push_back(corner * matrix);
        if (mirrors)
            std::reverse(moved.corners.begin(), moved.corners.end());
        result.push_back(moved);
    }
    return result;
}

// The two meshes must be different objects, because insert may not read from the vector it grows.
void append(Mesh& to, const Mesh& from) { to.insert(to.end(), from.begin(), from.end()); }

osg::ref_ptr<osg::Geometry> toGeometry(const Mesh& mesh)
{
    std::vector<const Face*> triangles, quads, polygons;
    for (const Face& face : mesh) {
        // The length is twice the area, so faces under 5e-7 square units go. Without this their
        // normal would have no direction.
        if (face.corners.size() < 3 || areaNormal(face).length() < 1e-6f)
            continue;
        (face.corners.size() == 3 ? triangles : face.corners.size() == 4 ? quads : polygons)
            .push_back(&face);
    }
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    auto add = [&](const std::vector<const Face*>& faces) {
        // Taken before the group is added. With two triangles and one quad the groups start at 0,
        // 6 and 10.
        const GLint first = static_cast<GLint>(vertices->size());
        for (const Face* face : faces) {
            osg::Vec3 normal = areaNormal(*face);
            normal.normalize();
            // Corners are not shared between faces, so each keeps its own face's normal and edges
            // stay sharp.
            for (const osg::Vec3& corner : face->corners) {
                vertices->push_back(corner);
                normals->push_back(normal);
            }
        }
        return first;
    };
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    const GLint firstTriangle = add(triangles);
    const GLint firstQuad = add(quads);
    const GLint firstPolygon = add(polygons);
    geometry->setVertexArray(vertices);
    geometry->setNormalArray(normals, osg::Array::BIND_PER_VERTEX);
    if (!triangles.empty())
        geometry->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, firstTriangle,
                                                      static_cast<GLsizei>(3 * triangles.size())));
    if (!quads.empty())
        geometry->addPrimitiveSet(
            new osg::DrawArrays(GL_QUADS, firstQuad, static_cast<GLsizei>(4 * quads.size())));
    if (!polygons.empty()) {
        // Polygons differ in corner count, so this set stores one length per face, in the order
        // add laid them.
        osg::ref_ptr<osg::DrawArrayLengths> lengths =
            new osg::DrawArrayLengths(osg::PrimitiveSet::POLYGON, firstPolygon);
        for (const Face* face : polygons)
            lengths->push_back(static_cast<GLsizei>(face->corners.size()));
        geometry->addPrimitiveSet(lengths);
    }
    return geometry;
}
