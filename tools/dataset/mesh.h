#pragma once

#include <osg/Geometry>
#include <osg/Matrix>
#include <osg/Vec3>
#include <osg/ref_ptr>

#include <vector>

// One flat face, its corners counter-clockwise seen from outside. Faces of more than four
// corners must be convex: they are drawn as polygons, so that the game's line pass outlines
// the face and not a fan of triangles.
struct Face {
    std::vector<osg::Vec3> corners;
};

using Mesh = std::vector<Face>;

// The mesh moved by matrix; a mirroring matrix turns the faces back outward.
Mesh transformed(const Mesh& mesh, const osg::Matrix& matrix);
void append(Mesh& to, const Mesh& from);

// Flat-shaded geometry: per-vertex normals of each face, no colours. Triangles, quads and
// polygons each go into one primitive set; faces without area are dropped.
osg::ref_ptr<osg::Geometry> toGeometry(const Mesh& mesh);
