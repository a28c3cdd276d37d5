/*
 * Moves one door leaf by a tween on positionNode, with its collision box following each update.
 * The door drives it: it calls reset() to close the leaf and slideTo() to open it.
 */
#include "enemies/door/amado.h"

Amado::Amado(Level* level, osg::Matrixd matrix) : Enemy(level, matrix)
{
    // This kind builds positionNode without the other flight nodes, so resetFlight() must not be
    // used on it.
    positionNode = new osg::PositionAttitudeTransform;
    loadModel("data/a.osga/tobira_test.ive", positionNode.get(), osg::Vec4(0.1f, 0.1f, 0.1f, 1.0f));
    addChild(positionNode);
    addMainBox(osg::Vec3f(19.0f, 9.0f, 2.0f), osg::Vec3f(), "amado_main");
    damage = kContactDamage;
}

osg::Node* Amado::getBodyNode()
{
    return this;
}

void Amado::reset()
{
    // With zero hit points isTargetable() stays false, so the leaf is no target.
    hitPoints = 0;
    positionNode->setPosition(osg::Vec3d());
    // A slide still running would otherwise move the leaf away again at the next update().
    slideTween.active = false;
    enableBoxes();
    updateBoxes(positionNode.get());
}

void Amado::restore() {}

void Amado::update(float dt)
{
    if (slideTween.active) {
        slideTween.update(dt);
        positionNode->setPosition(osg::Vec3d(slideTween.current));
    }
    updateBoxes(positionNode.get());
}

std::string Amado::getType()
{
    return "Amado";
}

void Amado::hit(int, int) {}

void Amado::slideTo(const osg::Vec3f& target)
{
    // The slide starts from the closed place, so calling this on an open leaf would make it jump
    // shut first.
    slideTween.start(osg::Vec3f(), target, 1.0f / getSpeedFactor(), Interpolator<osg::Vec3f>::kSmooth);
}
