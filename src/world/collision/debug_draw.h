#pragma once

#include <LinearMath/btIDebugDraw.h>
#include <osg/Array>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/PrimitiveSet>
#include <osg/ref_ptr>

// The collision world's debug drawer: the lines Bullet draws collect in one line geometry,
// and Bullet's warnings go to the error stream.
class DebugDraw : public btIDebugDraw {
public:
    // The geometry starts as one point-sized white segment under parent.
    explicit DebugDraw(osg::Group* parent);
    ~DebugDraw() override = default;

    using btIDebugDraw::drawLine;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) override;
    void drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB, btScalar distance, int lifeTime,
                          const btVector3& colour) override;
    // Writes "error : " and the text.
    void reportErrorWarning(const char* text) override;
    void draw3dText(const btVector3& location, const char* text) override;
    // Any mode but 0 is 1; 0 also clears the lines.
    void setDebugMode(int mode) override;
    int getDebugMode() const override;

    // Empties the geometry.
    void clear();

private:
    void dirty();

    int enabled_ = 1;
    osg::ref_ptr<osg::Geode> geode_;
    osg::ref_ptr<osg::Geometry> geometry_;
    osg::ref_ptr<osg::Vec3Array> vertices_;
    osg::ref_ptr<osg::DrawElementsUInt> lines_;
    osg::ref_ptr<osg::Vec4Array> colours_;
};
