/*
 * Collects lines in three arrays that must stay in step: two vertices, two colours and two indices
 * for each line. drawLine only appends, so lines pile up from one drawing to the next until clear
 * is called, directly or by setting mode 0.
 */
#include "world/collision/debug_draw.h"

#include <iostream>

#include <osg/StateSet>

DebugDraw::DebugDraw(osg::Group* parent)
    : geode_(new osg::Geode), geometry_(new osg::Geometry), vertices_(new osg::Vec3Array),
      lines_(new osg::DrawElementsUInt(osg::PrimitiveSet::LINES)), colours_(new osg::Vec4Array)
{
    vertices_->assign(2, osg::Vec3(1, 1, 1));
    colours_->assign(2, osg::Vec4(1, 1, 1, 1));
    geode_->addDrawable(geometry_.get());
    parent->addChild(geode_.get());
    lines_->push_back(0);
    lines_->push_back(1);
    geometry_->addPrimitiveSet(lines_.get());
    geometry_->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    // Rewritten whenever Bullet draws.
    geometry_->setUseDisplayList(false);
    geometry_->setColorArray(colours_.get(), osg::Array::BIND_PER_VERTEX);
    geometry_->setVertexArray(vertices_.get());
}

void DebugDraw::drawLine(const btVector3& from, const btVector3& to, const btVector3& colour)
{
    const osg::Vec4 rgba(colour.x(), colour.y(), colour.z(), 1.0f);
    // The size before the push is the index of the vertex about to be added: 2 and 3 for the first
    // line after construction, 0 and 1 after a clear.
    lines_->push_back(vertices_->size());
    vertices_->push_back(osg::Vec3(from.x(), from.y(), from.z()));
    lines_->push_back(vertices_->size());
    vertices_->push_back(osg::Vec3(to.x(), to.y(), to.z()));
    // Colours are bound per vertex, so both ends need one.
    colours_->push_back(rgba);
    colours_->push_back(rgba);
    dirty();
}

void DebugDraw::drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&)
{
}

void DebugDraw::reportErrorWarning(const char* text)
{
    std::cerr << "error : " << text << std::endl;
}

void DebugDraw::draw3dText(const btVector3&, const char*)
{
}

void DebugDraw::setDebugMode(int mode)
{
    // Bullet reads the mode as flags, and 1 is its wireframe flag: setting 2 is stored as 1 and
    // asks for wireframes.
    enabled_ = mode != 0 ? 1 : 0;
    if (mode == 0)
        clear();
}

int DebugDraw::getDebugMode() const
{
    return enabled_;
}

void DebugDraw::clear()
{
    vertices_->clear();
    lines_->clear();
    colours_->clear();
    dirty();
}

void DebugDraw::dirty()
{
    vertices_->dirty();
    lines_->dirty();
    colours_->dirty();
    // Without this, culling would go on using the extent of the earlier lines.
    geometry_->dirtyBound();
}
