/*
 * Builds a billboard with a sight and a number, and moves it between the body nodes of targets.
 * setTarget hangs it and marks the entry used, setCount changes the number, and release takes it
 * down but keeps target and count, from which the launcher then fires.
 */
#include "hero/lockon/lock_entry.h"

#include <iostream>
#include <string>

#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include "app/scene_builders.h"
#include "world/target.h"

namespace {

// Drawn over the scene, with the crosshairs.
constexpr int kRenderBin = 11;

// Where the marker hangs; null when the target has no body node to carry it.
osg::Group* bodyGroup(Target* target)
{
    osg::Node* body = target ? target->getBodyNode() : nullptr;
    return body ? body->asGroup() : nullptr;
}

}  // namespace

LockEntry::LockEntry(Target* target, int count) : target_(target), count_(count)
{
    countText_ = new osgText::Text;
    countText_->setAlignment(osgText::Text::CENTER_CENTER);
    // Stands until the first setCount replaces it; the constructor's count goes into count_ alone.
    countText_->setText("0123456789");
    countText_->setCharacterSize(5.0f);
    countText_->setFont("data/komatuna-p.ttf");
    countText_->setColor(osg::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    countText_->setBackdropType(osgText::Text::OUTLINE);
    countText_->setBackdropColor(osg::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    countText_->setPosition(osg::Vec3(4.0f, -4.0f, 0.0f));

    marker_ = new osg::Billboard;
    marker_->setMode(osg::Billboard::POINT_ROT_EYE);
    marker_->setNormal(osg::Vec3(0.0f, 0.0f, 1.0f));
    marker_->addDrawable(countText_);
    osg::StateSet* state = marker_->getOrCreateStateSet();
    // PROTECTED keeps a parent state set with OVERRIDE from turning lighting or fog back on for
    // the marker.
    const osg::StateAttribute::GLModeValue offProtected =
        osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED;
    state->setMode(GL_LIGHTING, offProtected);
    state->setMode(GL_FOG, offProtected);
    state->setMode(GL_BLEND, osg::StateAttribute::ON);
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    state->setRenderBinDetails(kRenderBin, "RenderBin");

    osg::ref_ptr<osg::Image> image =
        osgDB::readRefImageFile("data/lock_bevel_red.png", osgDB::Registry::instance()->getOptions());
    marker_->addDrawable(createQuadGeometry(osg::Vec3f(), osg::Vec3f(4.0f, 0.0f, 0.0f),
                                            osg::Vec3f(0.0f, 4.0f, 0.0f), image.get(), true));

    // A null target is allowed and leaves the entry unused, which is how the launcher fills its
    // list.
    if (osg::Group* body = bodyGroup(target)) {
        body->addChild(marker_);
        used_ = true;
    }
}

void LockEntry::setTarget(Target* target)
{
    target_ = target;
    osg::Group* body = bodyGroup(target);
    // target_ is already set here, but used_ is not, so used_ tells whether a marker was hung and
    // not whether the entry has a target.
    if (!body) {
        std::cout << "Lock set target shit" << std::endl;
        return;
    }
    // A target that hid its body's models hid the marker with them.
    marker_->setNodeMask(1);
    body->addChild(marker_);
    used_ = true;
}

void LockEntry::setCount(int n)
{
    count_ = n;
    countText_->setText(std::to_string(n));
}

void LockEntry::release()
{
    used_ = false;
    // An entry that hangs nowhere has no parent, so releasing it again does nothing. The marker
    // survives removal because marker_ holds a reference.
    if (marker_->getNumParents() > 0)
        marker_->getParent(0)->removeChild(marker_);
}
