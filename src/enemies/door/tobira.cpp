/*
 * Runs a door made of a frame, four leaves and a switch, which it creates as its own children.
 * update() opens the door once when the switches are on, then updates the children itself.
 * Resetting and removal are passed on to them in the same way, since their own restore() does
 * nothing.
 */
#include "enemies/door/tobira.h"

#include <algorithm>

#include "enemies/door/amado.h"
#include "enemies/door/suicchi.h"

// kLeafSlides is matched to this table by index, so both must keep the same corner order.
const std::array<osg::Vec3f, Tobira::kLeafCount> Tobira::kLeafPlaces = {
    osg::Vec3f(-19.3805f, 9.2215f, 0.0f), osg::Vec3f(19.3805f, 9.2215f, 0.0f),
    osg::Vec3f(19.3805f, -9.2215f, 0.0f), osg::Vec3f(-19.3805f, -9.2215f, 0.0f)};
// The slides are added to the leaves' places: the first leaf goes from about (-19.4, 9.2) to
// (-57.4, 27.2) in the door's frame.
const std::array<osg::Vec3f, Tobira::kLeafCount> Tobira::kLeafSlides = {
    osg::Vec3f(-38.0f, 18.0f, 0.0f), osg::Vec3f(38.0f, 18.0f, 0.0f), osg::Vec3f(38.0f, -18.0f, 0.0f),
    osg::Vec3f(-38.0f, -18.0f, 0.0f)};
const osg::Vec3f Tobira::kSwitchPlace(-39.0f, 0.0f, 5.0f);

Tobira::Tobira(Level* level, osg::Matrixd matrix) : Enemy(level, matrix)
{
    getOrCreateStateSet()->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
    loadModel("data/a.osga/tobira_contour.ive", this, osg::Vec4(0.3f, 0.3f, 0.4f, 1.0f));
    for (const osg::Vec3f& place : kLeafPlaces) {
        auto* leaf = new Amado(level, osg::Matrixd::translate(place));
        leaves.push_back(leaf);
        addChild(leaf);
    }
    auto* lightSwitch = new Suicchi(level, osg::Matrixd::translate(kSwitchPlace));
    switches.push_back(lightSwitch);
    addChild(lightSwitch);
}

osg::Node* Tobira::getBodyNode()
{
    return this;
}

Obj* Tobira::clone()
{
    // The constructor builds new leaves and a new switch, so the copy shares no children with this
    // door.
    return new Tobira(level, getMatrix());
}

void Tobira::reset()
{
    for (Suicchi* lightSwitch : switches)
        lightSwitch->reset();
    for (Amado* leaf : leaves)
        leaf->reset();
    // The member Enemy uses for its flight states holds a DoorState here.
    state = kClosed;
}

void Tobira::restore()
{
    reset();
}

void Tobira::update(float dt)
{
    // The state test lets the slides start only once; without it each frame would restart them
    // from the closed place.
    if (state == kClosed && allSwitchesOn()) {
        state = kOpen;
        for (int i = 0; i < kLeafCount; ++i)
            leaves[i]->slideTo(kLeafSlides[i]);
    }
    for (Suicchi* lightSwitch : switches)
        lightSwitch->update(dt);
    // Coming after slideTo(), this gives the leaves their first step of the slide in the frame the
    // door opens.
    for (Amado* leaf : leaves)
        leaf->update(dt);
}

std::string Tobira::getType()
{
    return "Tobira";
}

void Tobira::removeFromScene()
{
    Enemy::removeFromScene();
    for (Suicchi* lightSwitch : switches)
        lightSwitch->removeFromScene();
    for (Amado* leaf : leaves)
        leaf->removeFromScene();
}

bool Tobira::allSwitchesOn() const
{
    // An empty list counts as all on, so a door without switches would open at its first update.
    return std::all_of(switches.begin(), switches.end(), [](const Suicchi* lightSwitch) { return lightSwitch->on; });
}
