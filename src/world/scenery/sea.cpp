/*
 * Draws a grid of points whose heights are a product of sine and cosine that shifts with time.
 * buildGeometry, run from the constructor, sets up the arrays; after that update advances phase_
 * and raiseWaves rewrites the same arrays in place. In a level with a boss, update first lets the
 * sea jump ahead through leapfrog, which moves body_ and leaves the arrays alone.
 */
#include "world/scenery/sea.h"

#include <algorithm>
#include <cmath>

#include <osg/Geode>
#include <osg/PrimitiveSet>

#include "app/scene_builders.h"
#include "world/collision/world_matrix.h"
#include "world/level.h"

namespace {

const osg::Vec4f kBlue(0.1f, 0.2f, 0.5f, 1.0f);
const osg::Vec4f kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const osg::Vec4f kWireGrey(0.8f, 0.8f, 0.8f, 1.0f);
// How far past the far edge the player gets before the sea jumps.
constexpr float kBeyondEdge = 100.0f;

}  // namespace

Sea::Sea(Level* level, osg::Matrixd matrix) : ObLoop(level, matrix)
{
    buildGeometry();
}

void Sea::buildGeometry()
{
    const std::string& name = level_->getName();
    white_ = name.find("Level_building") != std::string::npos || name.find("1_") != std::string::npos;
    phase_ = 0.0f;
    baseColour_ = white_ ? kWhite : kBlue;

    geometry_ = new osg::Geometry;
    // Rewritten every update: drawn from the arrays as they are, never from a stale list.
    geometry_->setUseDisplayList(false);
    geometry_->setDataVariance(osg::Object::DYNAMIC);
    vertices_ = new osg::Vec3Array(columns_ * rows_);
    colours_ = new osg::Vec4Array(columns_ * rows_);
    std::fill(colours_->begin(), colours_->end(), baseColour_);
    // x runs from -125 to 115 and z from -250 to 240, so the grid's middle lies half a cell off
    // the origin.
    for (int j = 0; j < rows_; ++j)
        for (int i = 0; i < columns_; ++i)
            (*vertices_)[columns_ * j + i].set((i - columns_ / 2.0f) * cellSize_, 0.0f,
                                               (j - rows_ / 2.0f) * cellSize_);
    raiseWaves(false);
    geometry_->setVertexArray(vertices_);
    geometry_->setColorArray(colours_, osg::Array::BIND_PER_VERTEX);

    auto* triangles = new osg::DrawElementsUShort(GL_TRIANGLES);
    triangles->reserve(6 * (columns_ - 1) * (rows_ - 1));
    for (int i = 0; i < columns_ - 1; ++i) {
        for (int j = 0; j < rows_ - 1; ++j) {
            // Two triangles per cell share a diagonal: cell (0, 0) gives 0, 1, 26 and 0, 26, 25.
            // The 1250 points fit 16-bit indices.
            const int a = columns_ * j + i;
            for (int corner : {a, a + 1, a + columns_ + 1, a, a + columns_ + 1, a + columns_})
                triangles->push_back(static_cast<GLushort>(corner));
        }
    }
    geometry_->addPrimitiveSet(triangles);

    auto* geode = new osg::Geode;
    geode->addDrawable(geometry_);
    hangFilled(geode, body_);
    if (!white_)
        hangOutline(geode, body_, kWireGrey, osg::StateAttribute::ON);
}

Obj* Sea::clone()
{
    // The copy takes only the level and the matrix: its waves start at phase 0 and its body
    // without any jump.
    return new Sea(level_, getMatrix());
}

void Sea::update(float dt)
{
    if (level_->boss)
        recycle(dt);
    phase_ += dt;
    raiseWaves(!white_);
}

std::string Sea::getType()
{
    return "Sea";
}

void Sea::recycle(float)
{
    Placement own;
    if (!decomposePlacement(getMatrix(), own))
        return;
    // At a z scale of 1 half is 250, so the sea jumps 1000 units once the player is more than 350
    // past the body's origin.
    const float half = 0.5f * cellSize_ * rows_ * own.scale.z();
    leapfrog(half + kBeyondEdge, 4.0f * half);
}

void Sea::raiseWaves(bool tint)
{
    for (int i = 0; i < columns_; ++i)
        columnSines_[i] = std::sin(i + phase_);
    for (int j = 0; j < rows_; ++j)
        rowCosines_[j] = std::cos(j + phase_);
    for (int j = 0; j < rows_; ++j) {
        for (int i = 0; i < columns_; ++i) {
            const int k = columns_ * j + i;
            const float w = columnSines_[i] * rowCosines_[j];
            (*vertices_)[k].y() = amplitude_ * w;
            // w lies between -1 and 1, so the factor runs from 0 to 2: a blue of 0.5 becomes 1.0
            // on a crest and 0 in a trough, and alpha scales with it.
            if (tint)
                (*colours_)[k] = baseColour_ * (w + 1.0f);
        }
    }
    vertices_->dirty();
    if (tint)
        colours_->dirty();
    // Culling relies on the cached bound, which the new heights have made stale.
    geometry_->dirtyBound();
}
