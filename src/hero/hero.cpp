#include "hero/hero.h"

namespace hero {

void Hero::buildNodes()
{
    root = new osg::PositionAttitudeTransform;
    bankNode = new osg::PositionAttitudeTransform;
    pitchNode = new osg::PositionAttitudeTransform;
    leanNode = new osg::PositionAttitudeTransform;
    wobbleNode = new osg::PositionAttitudeTransform;
    mainNode = new osg::PositionAttitudeTransform;
    root->addChild(bankNode);
    bankNode->addChild(pitchNode);
    pitchNode->addChild(leanNode);
    leanNode->addChild(wobbleNode);
    wobbleNode->addChild(mainNode);

    cameraRoot = new osg::PositionAttitudeTransform;
    cameraRollNode = new osg::PositionAttitudeTransform;
    cameraNode = new osg::PositionAttitudeTransform;
    cameraRoot->addChild(cameraRollNode);
    cameraRollNode->addChild(cameraNode);
}

void Hero::setVisible(bool visible)
{
    root->setNodeMask(visible ? 1 : 0);
}

void Hero::attachTo(osg::Group* group)
{
    // Added before the old parent lets go, so attaching to the same group keeps one of each.
    group->addChild(root);
    group->addChild(cameraRoot);
    if (parent) {
        parent->removeChild(root);
        parent->removeChild(cameraRoot);
    }
    parent = group;
}

}  // namespace hero
